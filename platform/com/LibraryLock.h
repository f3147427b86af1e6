// The library lock: one recursive mutex for the process-wide state the library and its platform layer keep
// (the font engine's current fonts and shape-font state, the static draw and merge lists, the class-factory
// cache of the object map, the in-process class table). The objects are apartment-threaded, but the
// apartments of one host share that state; each public call that touches it holds the lock for its whole
// length, taken once at the entry point (recursive, since public calls call each other), never in inner
// loops.
#pragma once

#include <mutex>

std::recursive_mutex& KvLibraryMutex();

class CKvLibraryLock {
public:
    CKvLibraryLock() { KvLibraryMutex().lock(); }
    ~CKvLibraryLock() { KvLibraryMutex().unlock(); }
    CKvLibraryLock(const CKvLibraryLock&) = delete;
    CKvLibraryLock& operator=(const CKvLibraryLock&) = delete;
};
