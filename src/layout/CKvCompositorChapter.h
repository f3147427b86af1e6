// CKvCompositorChapter, the horizontal chapter compositor: it stacks the laid-out paragraphs of a chapter
// downward inside the owning text's frame, aligns the block and each paragraph by the text's alignment, and
// compresses the block vertically into the frame in fit mode 1. KvChapterFrame holds what every chapter
// layout reads of the chapter and its text, with the frame's anchor and the block's aligned top.
//
// Paragraphs are laid out before the chapter: the chapter reads their metrics (first and last baseline, last
// descent, external leading, widest row's left space) and re-aligns the last row of a multi-row paragraph
// through its paragraph compositor. With exact spacing (line-spacing style not 0) paragraphs follow one line
// distance (line-spacing factor x h) apart; with minimum spacing (of an uncompressed chapter) that far, or
// when the paragraphs need more room the previous descent + the next ascent + 0.333 h, changed by (factor -
// 1.667) h (KvMinimumGap). Outside edit state the insertion point (the chapter's own
// position) is the frame's corner, edge midpoint or centre that the alignment names; in edit state the
// frame's top-left corner is at (0, 0).
//
// A chapter without a frame (area width or height not above 0) stacks every paragraph by the same spacing
// rules from (0, 0), with its rows as the paragraph compositor placed them; the chapter is as high as the
// block (the bottom of its last paragraph) and as wide as its widest paragraph (its width plus its widest
// row's left space), each paragraph standing in that width flush left, centred or flush right by the
// alignment's column, and its offsets are left as they were.
#pragma once

#include "src/glyph/CKvCompositor.h"

class CKvGlyphCompChapter;

struct KvChapterFrame {
    // Reads the settings of the chapter and of its owning text (no frame without one).
    explicit KvChapterFrame(CKvGlyphCompChapter* chapter);

    bool HasFrame() const { return areaWidth > 0.0 && areaHeight > 0.0; }
    // The top of a block of the given height aligned in the frame by the alignment's row.
    double AlignedTop(double blockHeight) const;

    int align = 0;
    int column = 0; // align mod 3: 0 left, 1 centre, 2 right
    int row = 0;    // align div 3: 0 top, 1 middle, 2 bottom
    double h = 0.0;
    double ls = 0.0;
    double lineDist = 0.0;
    int yIntStyle = 0;
    int fitMode = 0;
    double areaWidth = 0.0;
    double areaHeight = 0.0;
    bool editState = false;
    // The frame's top-left corner.
    double left = 0.0;
    double top = 0.0;
};

// In fit mode 1 a block taller than the frame is compressed: the chapter's Y press ratio becomes frame height
// / block height, and every paragraph with glyphs loses its stored compression and is laid out again. Returns
// the ratio, 1 when nothing was compressed.
double KvPressChapterIntoFrame(CKvGlyphCompChapter* chapter, const KvChapterFrame& frame, double blockHeight);

class CKvCompositorChapter : public CKvCompositor {
public:
    CKvCompositorChapter() = default;
    CKvCompositorChapter(const CKvCompositorChapter&) = default;
    CKvCompositorChapter& operator=(const CKvCompositorChapter&) = default;
    ~CKvCompositorChapter() override = default;

    // The AutoCAD rule for compositor flag 1, the product rule otherwise. False for a node that is no
    // chapter, a chapter without paragraphs or a negative line width.
    using CKvCompositor::Compose;
    bool Compose(CKvGlyphCompExt* chapter) override;
    bool ComposeByAcadRule(CKvGlyphCompExt* chapter);
    bool ComposeByOYRRule(CKvGlyphCompExt* chapter);
    // The natural height of the laid-out paragraphs. With minimum spacing one paragraph's external leading is
    // taken off: by the product rule always, by the AutoCAD rule when it has one row and is centred.
    double GetChapterHeightByAcadRule(CKvGlyphCompExt* chapter);
    double GetChapterHeightByOYRRule(CKvGlyphCompExt* chapter);

private:
    bool ComposeByRule(CKvGlyphCompExt* node, bool acad);
    double GetChapterHeight(CKvGlyphCompExt* node, bool acad);
};
