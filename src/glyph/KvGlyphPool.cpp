#include "src/glyph/KvGlyphPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PRAVEL_GLYPH_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PRAVEL_GLYPH_POOL 0
#endif
#endif
#ifndef PRAVEL_GLYPH_POOL
#define PRAVEL_GLYPH_POOL 1
#endif

namespace {

std::size_t Rounded(std::size_t size) {
    return (size + KvGlyphPool::kGrain - 1) / KvGlyphPool::kGrain * KvGlyphPool::kGrain;
}

#if PRAVEL_GLYPH_POOL
constexpr std::size_t kClasses = KvGlyphPool::kLargest / KvGlyphPool::kGrain;

struct FreeBlock {
    FreeBlock* pNext;
};

// One thread's kept blocks, a list per size. A plain record without a destructor, so that every glyph's way
// in and out reads one thread-local object without a guard, and it stays readable while the thread's other
// objects are destroyed; the drain below empties it once when the thread ends.
struct KeptBlocks {
    FreeBlock* heads[kClasses];
    std::size_t uBytes;
    bool bDrainSet;
    bool bEnded;
};

thread_local KeptBlocks t_Kept{};

// Gives the thread's kept blocks back to the heap when the thread ends; glyphs destroyed after that go to the
// heap at once.
struct Drain {
    ~Drain() {
        t_Kept.bEnded = true;
        for (FreeBlock*& head : t_Kept.heads) {
            while (head != nullptr) {
                FreeBlock* next = head->pNext;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        }
        t_Kept.uBytes = 0;
    }
};
#endif

} // namespace

bool KvGlyphPool::IsPooling() noexcept {
    return PRAVEL_GLYPH_POOL != 0;
}

void* KvGlyphPool::Allocate(std::size_t size) {
    const std::size_t rounded = Rounded(size == 0 ? 1 : size);
#if PRAVEL_GLYPH_POOL
    if (rounded <= kLargest) {
        KeptBlocks& kept = t_Kept;
        FreeBlock*& head = kept.heads[rounded / kGrain - 1];
        if (head != nullptr) {
            FreeBlock* block = head;
            head = block->pNext;
            kept.uBytes -= rounded;
            return block;
        }
    }
#endif
    return ::operator new(rounded);
}

void KvGlyphPool::Release(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return;
#if PRAVEL_GLYPH_POOL
    const std::size_t rounded = Rounded(size == 0 ? 1 : size);
    if (rounded <= kLargest) {
        KeptBlocks& kept = t_Kept;
        if (!kept.bDrainSet) {
            kept.bDrainSet = true;
            thread_local Drain drain;
            (void)drain;
        }
        if (!kept.bEnded && kept.uBytes + rounded <= kKeptBytes) {
            FreeBlock*& head = kept.heads[rounded / kGrain - 1];
            head = ::new (block) FreeBlock{head};
            kept.uBytes += rounded;
            return;
        }
    }
#else
    (void)size;
#endif
    ::operator delete(block);
}
