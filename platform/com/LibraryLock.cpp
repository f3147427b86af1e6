#include "platform/com/LibraryLock.h"

std::recursive_mutex& KvLibraryMutex() {
    // Never destroyed: objects released by static destructors at exit still take it.
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}
