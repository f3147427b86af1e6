#include "src/glyph/KvGlyphPool.h"

#include <cstdint>
#include <cstdlib>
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

// One size's kept blocks: their addresses on a stack. Taking a block reads the stack, not the block, so that
// making the glyphs of a large text does not wait on the memory of each block in turn, as a list threaded
// through the blocks would; the next block to go out is prefetched for the constructor's writes.
struct KeptStack {
    void** pBlocks;
    std::uint32_t uCount;
    std::uint32_t uCapacity;
};

// One thread's kept blocks, a stack per size. A plain record without a destructor, so that every glyph's way
// in and out reads one thread-local object without a guard, and it stays readable while the thread's other
// objects are destroyed; the drain below empties it once when the thread ends.
struct KeptBlocks {
    KeptStack stacks[kClasses];
    // The kept blocks' bytes and their places on the stacks.
    std::size_t uBytes;
    bool bDrainSet;
    bool bEnded;
};

thread_local KeptBlocks t_Kept{};

// Room for one more address on the stack; false when the heap has none.
bool MakeRoom(KeptStack& stack) noexcept {
    if (stack.uCount < stack.uCapacity)
        return true;
    const std::uint32_t capacity = stack.uCapacity == 0 ? 256 : stack.uCapacity * 2;
    void* grown = std::realloc(static_cast<void*>(stack.pBlocks), capacity * sizeof(void*));
    if (grown == nullptr)
        return false;
    stack.pBlocks = static_cast<void**>(grown);
    stack.uCapacity = capacity;
    return true;
}

// Gives the thread's kept blocks back to the heap when the thread ends; glyphs destroyed after that go to the
// heap at once.
struct Drain {
    ~Drain() {
        t_Kept.bEnded = true;
        for (KeptStack& stack : t_Kept.stacks) {
            for (std::uint32_t i = 0; i < stack.uCount; ++i)
                ::operator delete(stack.pBlocks[i]);
            std::free(static_cast<void*>(stack.pBlocks));
            stack = KeptStack{};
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
        KeptStack& stack = kept.stacks[rounded / kGrain - 1];
        if (stack.uCount != 0) {
            void* const block = stack.pBlocks[--stack.uCount];
            if (stack.uCount != 0)
                __builtin_prefetch(stack.pBlocks[stack.uCount - 1], 1);
            kept.uBytes -= rounded + sizeof(void*);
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
        KeptStack& stack = kept.stacks[rounded / kGrain - 1];
        if (!kept.bEnded && kept.uBytes + rounded + sizeof(void*) <= kKeptBytes && MakeRoom(stack)) {
            stack.pBlocks[stack.uCount++] = block;
            kept.uBytes += rounded + sizeof(void*);
            return;
        }
    }
#else
    (void)size;
#endif
    ::operator delete(block);
}
