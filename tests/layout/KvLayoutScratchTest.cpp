// The thread's layout scratch: a long paragraph's buffers are the thread's while layouts run, and go back to
// the allocator when the layouts are over, whatever buffer of the walk grew with the paragraph.
#include "tests/layout/LayoutFixture.h"

#include "src/layout/KvLayoutScratch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The room of the buffers the thread's next layout would borrow.
std::size_t ScratchRoom() {
    KvParagraphRows rows;
    KvRowCells cells;
    const KvLayoutScratchLease lease(rows, &cells);
    return cells.Room();
}

TEST(LayoutScratch, ALongParagraphsBuffersGoBackWhenTheLayoutsAreOver) {
    constexpr std::size_t kGlyphs = 20000;
    LayoutSettings settings;
    settings.areaWidth = 400.0;
    settings.areaHeight = 100.0;
    LayoutText text(settings);
    std::u16string words;
    while (words.size() < kGlyphs)
        words += u"word ";
    text.AddText(words);
    text.Layout();
    // The walk kept only a row's worth of cells, but a slot for every glyph of the paragraph.
    EXPECT_GE(ScratchRoom(), kGlyphs);
    KvReleaseLargeLayoutScratch();
    EXPECT_LE(ScratchRoom(), 1024u);
}

} // namespace
