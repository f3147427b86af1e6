// CKvCappCompositorChapter, the process-planning chapter compositor (compositor flag 3): it stacks the
// paragraphs on the text's row grid, each taking its row count times the row height, with no gap, leading or
// baseline between them, and aligns them in the text's frame.
//
// Outside edit state the frame's corner, edge midpoint or centre named by the alignment is the insertion
// point (as for the horizontal chapter); in edit state the frame's top-left corner is at (0, 0) and left- and
// right-aligned paragraphs move inward by the text's indent. In fit mode 1 paragraphs follow each other by
// their pressed height plus h / 12, and a block taller than the frame is pressed into it.
//
// A chapter without a frame (area width or height not above 0) stacks every paragraph on the grid from
// (0, 0), each at x = 0; it is as high as the block and as wide as its widest paragraph, and its offsets are
// left as they were.
#pragma once

#include "src/glyph/CKvCompositor.h"

class CKvCappCompositorChapter : public CKvCompositor {
public:
    CKvCappCompositorChapter() = default;
    CKvCappCompositorChapter(const CKvCappCompositorChapter&) = default;
    CKvCappCompositorChapter& operator=(const CKvCappCompositorChapter&) = default;
    ~CKvCappCompositorChapter() override = default;

    // False for a node that is no chapter, a chapter without paragraphs or a negative line width.
    using CKvCompositor::Compose;
    bool Compose(CKvGlyphCompExt* chapter) override;
    // The natural height of the paragraphs on the row grid: in fit mode 1 their pressed heights h / 12
    // apart, otherwise the rows of the paragraphs this layout laid out times the row height.
    double GetChapterHeight(CKvGlyphCompExt* chapter);
};
