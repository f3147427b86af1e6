// The glyph pool: blocks kept by size for the thread's next glyphs, large blocks and other threads' blocks
// through the heap.
#include "src/glyph/KvGlyphPool.h"
#include "src/glyph/CKvCharGlyph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

namespace {

TEST(GlyphPool, ADestroyedGlyphsBlockServesTheNextGlyphOfItsSize) {
    if (!KvGlyphPool::IsPooling())
        GTEST_SKIP() << "the sanitizer build keeps no blocks";
    void* const kept = KvGlyphPool::Allocate(100);
    KvGlyphPool::Release(kept, 100);
    void* const other = KvGlyphPool::Allocate(200);
    EXPECT_NE(kept, other) << "another size is another list";
    EXPECT_EQ(kept, KvGlyphPool::Allocate(97)) << "the same size once rounded";
    KvGlyphPool::Release(other, 200);
    KvGlyphPool::Release(kept, 97);

    auto* first = new CKvCharGlyph();
    void* const block = first;
    delete first;
    auto* second = new CKvCharGlyph();
    EXPECT_EQ(block, static_cast<void*>(second));
    // A reused block is a glyph like any other: its fields are its own initial values.
    EXPECT_EQ(0.0, second->GetWidth());
    EXPECT_EQ(nullptr, second->GetAttributeMap());
    delete second;
}

TEST(GlyphPool, BlocksOfEverySizeAndThreadAreUsable) {
    // Above the largest kept size, at its edge, and a block that another thread gives back.
    for (const std::size_t size : {std::size_t{1}, KvGlyphPool::kLargest, KvGlyphPool::kLargest + 1}) {
        void* block = KvGlyphPool::Allocate(size);
        std::memset(block, 0xA5, size);
        KvGlyphPool::Release(block, size);
    }
    void* block = KvGlyphPool::Allocate(64);
    std::thread([block] { KvGlyphPool::Release(block, 64); }).join();
    auto glyph = std::make_unique<CKvCharGlyph>();
    std::thread([&glyph] { glyph.reset(); }).join();
    EXPECT_EQ(nullptr, glyph);
}

} // namespace
