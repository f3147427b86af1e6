#include "platform/com/LibraryLock.h"

#include <new>

constinit thread_local int t_iKvLibraryLockDepth [[gnu::tls_model("initial-exec")]] = 0;

std::mutex& KvLibraryMutex() {
    // Never destroyed: objects released by static destructors at exit still take it. It is built in static
    // storage rather than on the heap, so that a module unloaded after its first use (a server whose
    // finalisers take the lock) leaves no block behind for the leak checker.
    alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
    static auto* mutex = new (storage) std::mutex;
    return *mutex;
}
