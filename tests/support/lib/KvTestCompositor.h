// Test doubles of the compositors for the glyph engine's tests, laying glyphs out by their stored metrics so
// that rows, positions and selection boxes are known exactly without fonts.
//
// KvTestParagraphCompositor: the paragraph Compose contract of the layout: false for a negative line width;
// otherwise the rows are filled left to right with each glyph's advance (a character glyph's) or width,
// wrapping before a glyph that would pass the line width in fit mode 0 with a line width above 0 (one row
// otherwise). Each row's glyphs stand on a common baseline, rows follow downward without gaps, every glyph's
// selection box is its row (CalcRowPerHighlightBox); the paragraph gets its height and width (a paragraph
// without children keeps its height), its baseline metrics and both row vectors. Composites are composed with
// Compose(0, 1, 1) first.
//
// KvTestChapterCompositor: stacks the paragraphs downward from (0, 0) without gaps and gives the chapter the
// block's height and width.
#pragma once

#include "src/glyph/CKvCompositor.h"
#include "src/layout/CKvCompositorParagraph.h"

class KvTestParagraphCompositor : public CKvCompositorParagraph {
public:
    using CKvCompositorParagraph::Compose;
    bool Compose(CKvGlyphCompExt* paragraph, std::vector<CKvGlyph*>& rowStarts,
                 std::vector<CKvGlyph*>& rowEnds) override;
};

class KvTestChapterCompositor : public CKvCompositor {
public:
    using CKvCompositor::Compose;
    bool Compose(CKvGlyphCompExt* chapter) override;
};
