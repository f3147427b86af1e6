// KvGlyphPool, the memory of the glyph objects: each thread keeps the blocks of the glyphs it destroyed, by
// size, for the next glyphs it makes, so that reading a text of thousands of glyphs and destroying it again
// does not go through the heap's bookkeeping for each one.
//
// A thread keeps at most kKeptBytes (with the address it keeps of each block); blocks beyond that, blocks
// larger than kLargest and every block once the thread is ending go back to the heap. A block freed by
// another thread than the one that made it joins that thread's blocks. Builds with the address sanitizer keep
// nothing, so that it still sees every use of a destroyed glyph.
#pragma once

#include <cstddef>

class KvGlyphPool {
public:
    // Sizes are rounded up to a multiple of the grain; larger sizes are not kept.
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 512;
    static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;

    // A block of at least the size, aligned for any glyph.
    static void* Allocate(std::size_t size);
    // Gives back a block that Allocate made for the same size.
    static void Release(void* block, std::size_t size) noexcept;
    // Whether blocks are kept at all (not in a sanitizer build).
    static bool IsPooling() noexcept;
};
