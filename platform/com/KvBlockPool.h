// KvBlockPool, the memory of the small objects made and destroyed by the thousand (glyphs, the objects of the
// ATL layer): each thread keeps the blocks of the objects it destroyed, by size, for the next objects it
// makes, so that reading a text of thousands of glyphs, or generating an entity of a hundred host objects,
// and destroying it again does not go through the heap's bookkeeping for each one.
//
// A thread keeps at most kKeptBytes (with the address it keeps of each block); blocks beyond that, blocks
// larger than kLargest and every block once the thread is ending go back to the heap. A block freed by
// another thread than the one that made it joins that thread's blocks. Builds with the address sanitizer keep
// nothing, so that it still sees every use of a destroyed object.
#pragma once

#include <cstddef>
#include <new>

class KvBlockPool {
public:
    // Sizes are rounded up to a multiple of the grain; larger sizes are not kept.
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 512;
    static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;

    // A block of at least the size, aligned for any object of default alignment; std::bad_alloc when the
    // heap has none.
    static void* Allocate(std::size_t size);
    // Gives back a block that Allocate made for the same size.
    static void Release(void* block, std::size_t size) noexcept;
    // Whether blocks are kept at all (not in a sanitizer build).
    static bool IsPooling() noexcept;
};

// The pool as the allocator of a container (list and map nodes, small arrays).
template <class T>
struct KvBlockPoolAllocator {
    using value_type = T;

    KvBlockPoolAllocator() noexcept = default;
    template <class U>
    KvBlockPoolAllocator(const KvBlockPoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(KvBlockPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { KvBlockPool::Release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const KvBlockPoolAllocator<U>&) const noexcept {
        return true;
    }
};
