#include "platform/win/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    void* data = nullptr;
    SIZE_T size = 0;
    UINT flags = 0;
    UINT locks = 0;
};

struct Heap {
    std::mutex lock;
    std::unordered_map<HGLOBAL, Block> blocks;
};

Heap& TheHeap() {
    static auto* s_pHeap = new Heap(); // never destroyed: blocks may be freed from static destructors
    return *s_pHeap;
}

// Movable blocks need a handle distinct from their memory; any unique address will do.
struct MovableTag {
    char unused;
};

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    // One byte at least, so that a zero-sized block still has an address of its own.
    void* data = (uFlags & GMEM_ZEROINIT) != 0 ? std::calloc(dwBytes == 0 ? 1 : dwBytes, 1)
                                               : std::malloc(dwBytes == 0 ? 1 : dwBytes);
    if (data == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HGLOBAL handle = (uFlags & GMEM_MOVEABLE) != 0 ? static_cast<HGLOBAL>(new MovableTag()) : data;
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    heap.blocks.emplace(handle, Block{data, dwBytes, uFlags, 0});
    return handle;
}

namespace {

// Runs f on the live block of hMem under the heap's lock; without one, gives failure and
// ERROR_INVALID_HANDLE.
template <class R, class F>
R OnBlock(HGLOBAL hMem, R failure, F&& f) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    auto it = heap.blocks.find(hMem);
    if (it == heap.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return f(heap, it);
}

using BlockIt = std::unordered_map<HGLOBAL, Block>::iterator;

} // namespace

LPVOID GlobalLock(HGLOBAL hMem) {
    return OnBlock(hMem, LPVOID(nullptr), [](Heap&, BlockIt it) {
        if ((it->second.flags & GMEM_MOVEABLE) != 0)
            ++it->second.locks;
        return it->second.data;
    });
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    return OnBlock(hMem, FALSE, [](Heap&, BlockIt it) {
        if (it->second.locks == 0) {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
        if (--it->second.locks > 0)
            return TRUE;
        SetLastError(NO_ERROR);
        return FALSE;
    });
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    return OnBlock(hMem, hMem, [hMem](Heap& heap, BlockIt it) {
        std::free(it->second.data);
        if ((it->second.flags & GMEM_MOVEABLE) != 0)
            delete static_cast<MovableTag*>(hMem);
        heap.blocks.erase(it);
        return HGLOBAL(nullptr);
    });
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    return OnBlock(hMem, SIZE_T(0), [](Heap&, BlockIt it) { return it->second.size; });
}

namespace pravel::win {

bool IsGlobalHandle(HGLOBAL hMem) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    return heap.blocks.count(hMem) != 0;
}

} // namespace pravel::win
