// The library lock: one mutex for the process-wide state the library and its platform layer keep
// (the font engine's current fonts and shape-font state, the static draw and merge lists, the class-factory
// cache of the object map, the in-process class table). The objects are apartment-threaded, but the
// apartments of one host share that state; each public call that touches it holds the lock for its whole
// length, taken once at the entry point (public calls call each other: the thread's depth below lets the
// inner ones through), never in inner loops.
#pragma once

#include <mutex>

std::mutex& KvLibraryMutex();

// How deep the calling thread is inside the lock: only the outermost entry point takes and gives back the
// mutex, so that the calls a public call makes pay no more than a count (a symbol inside a text makes
// hundreds of them). Initial thread storage, one load, as the block pool reads its own.
extern constinit thread_local int t_iKvLibraryLockDepth [[gnu::tls_model("initial-exec")]];

class CKvLibraryLock {
public:
    CKvLibraryLock() {
        if (t_iKvLibraryLockDepth == 0)
            KvLibraryMutex().lock();
        ++t_iKvLibraryLockDepth;
    }
    ~CKvLibraryLock() {
        if (--t_iKvLibraryLockDepth == 0)
            KvLibraryMutex().unlock();
    }
    CKvLibraryLock(const CKvLibraryLock&) = delete;
    CKvLibraryLock& operator=(const CKvLibraryLock&) = delete;
};
