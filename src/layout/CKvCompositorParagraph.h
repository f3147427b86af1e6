// CKvCompositorParagraph, the horizontal paragraph compositor: it splits a paragraph into rows, places every
// glyph of every row, fills the paragraph's row vectors and metrics, and stores each glyph's selection box.
//
// The row layout is built with the layout compositors. Until it is built, the paragraph Compose lays nothing
// out: it changes neither the paragraph nor its vectors and returns false, so a paragraph keeps its previous
// layout (none for a new one). CalcRowPerHighlightBox is built.
#pragma once

#include "src/layout/CKvCompositor.h"

#include <vector>

class CKvGlyph;

class CKvCompositorParagraph : public CKvCompositor {
public:
    CKvCompositorParagraph() = default;
    CKvCompositorParagraph(const CKvCompositorParagraph&) = default;
    CKvCompositorParagraph& operator=(const CKvCompositorParagraph&) = default;
    ~CKvCompositorParagraph() override = default;

    using CKvCompositor::Compose;
    // Lays the paragraph out, filling the first vector with the first glyph and the second with the last
    // glyph of every row; false when nothing was laid out.
    virtual bool Compose(CKvGlyphCompExt* paragraph, std::vector<CKvGlyph*>& rowStarts,
                         std::vector<CKvGlyph*>& rowEnds);

    // Stores in each glyph of one row the selection box: its top is the largest relative y among the row's
    // glyphs (starting from -9999.0), its height the given height.
    void CalcRowPerHighlightBox(std::vector<CKvGlyph*> row, double height);
};
