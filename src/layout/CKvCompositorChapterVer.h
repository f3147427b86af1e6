// CKvCompositorChapterVer, the vertical chapter compositor of texts written from top to bottom: it places
// the laid-out paragraphs (CKvCompositorParagraphVer) side by side from right to left, one line distance
// (line-spacing factor x h) apart, and aligns the block by the text's alignment.
//
// The alignment's column places the block's right edge: a left-aligned block starts at x = 0, a centred one
// is centred on x = 0 and a right-aligned one ends at x = 0. Its row places each paragraph against the top,
// the middle or the bottom of the frame, whose top is the insertion point (the chapter's own y) moved by the
// alignment's row outside edit state, and 0 in edit state. In fit mode 1 every paragraph is pressed by the
// smallest Y press ratio of the paragraphs, which becomes the chapter's.
//
// A chapter without a frame (area width or height not above 0) places every paragraph the same way from its
// right edge at the block's width, the block starting at x = 0 with each paragraph's top at y = 0; the
// chapter is as high as its tallest paragraph and as wide as the block.
#pragma once

#include "src/glyph/CKvCompositor.h"

class CKvCompositorChapterVer : public CKvCompositor {
public:
    CKvCompositorChapterVer() = default;
    CKvCompositorChapterVer(const CKvCompositorChapterVer&) = default;
    CKvCompositorChapterVer& operator=(const CKvCompositorChapterVer&) = default;
    ~CKvCompositorChapterVer() override = default;

    // False for a node that is no chapter or whose line width is negative.
    using CKvCompositor::Compose;
    bool Compose(CKvGlyphCompExt* chapter) override;
};
