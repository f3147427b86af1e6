// CKvCompositorParagraphVer, the vertical paragraph compositor of texts written from top to bottom: it stacks
// a paragraph's glyphs downward into columns, places the columns from right to left and reports the
// paragraph's size, the chapter compositor (CKvCompositorChapterVer) then placing the paragraphs.
//
// Its rows are columns and its row heights the column widths (the widest glyph of each column). A column
// ends when the next glyph would pass the column limit, the chapter's editor height; of the line-break rules
// only one is kept, that a closing mark of the chapter's rule never starts a column (the glyph it closes goes
// on with it), and a paragraph whose line width is 0 keeps all its glyphs in one column. Each glyph of a
// column stands in the middle of the column in a cell and steps down by the cell's height plus the character
// spacing (h x the chapter's spacing factor): the characters of a text share one cell, from their
// greatest ascent to their greatest descent, each on the cell's baseline; any other glyph's cell is as tall
// as the glyph. Every column of a paragraph is as wide as the widest, and the columns stand one pitch apart,
// h x the line-spacing factor, the distance the chapter leaves between paragraphs. In fit mode 1 the
// paragraph is one column pressed into the frame height: its Y press ratio is frame height / natural length
// when it is longer. The first glyph of a paragraph always stays in the first column, however tall, and a
// column that starts with a glyph taller than the columns before still counts towards the paragraph's height.
//
// JudgeCharState is the vertical variant of the product rule; the splitter does not call it.
#pragma once

#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/layout/KvParagraphCompositor.h"

#include <vector>

class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

class CKvCompositorParagraphVer : public KvParagraphCompositor {
public:
    // Its rows are columns.
    bool IsColumnLayout() const override { return true; }

    // Re-aligns the last column of a laid-out paragraph by the chapter's alignment row (top, middle, bottom)
    // inside the paragraph's height; false when the paragraph has no columns.
    bool AdjustAlign(CKvGlyphCompParagraph* paragraph);
    // Restacks the first column with the ratio (composites laid out again at it) and scales the paragraph's
    // width by it: the chapter presses every paragraph by the smallest ratio.
    void CompressAdjustAlign(CKvGlyphCompParagraph* paragraph, double ratio);

    // The vertical variant of the product rule: the break class of a glyph given the classes of the two
    // glyphs before it, the flag set to BreakFlag or left for a glyph given no class. No class marks the
    // start of a paragraph, and the dimension-like composites get class 21 and allow a break.
    int JudgeCharState(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag);

protected:
    void BeginLayout(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) override;
    void SplitCompressed() override { CompressSplitePara2Row(m_Values); }
    // A compressed column has its own placement.
    void PlaceCompressed() override { CompressCalcGlyphPos(m_Values); }
    void SplitRows(Fit fit) override;
    // The columns stand one pitch apart, wrapped or not.
    void PlaceRows(Fit fit) override;

private:
    // What one paragraph layout reads of its paragraph and chapter.
    struct Values : Layout {
        double ls = 0.0;          // the line-spacing factor
        double cellAscent = 0.0;  // a character's cell above its baseline
        double cellDescent = 0.0; // and below
    };

    void SplitePara2Row(const Values& v);
    void CompressSplitePara2Row(const Values& v);
    void NotWrapSplitePara2Row(const Values& v);
    // Places the columns from right to left, the given pitch apart.
    void CalcGlyphPos(const Values& v, double pitch);
    void CompressCalcGlyphPos(const Values& v);
    // Stacks one column of the given width downward from y = 0 at its x, filling the selection boxes of its
    // glyphs from the given one on.
    void SortPerRow(const Values& v, std::vector<CKvGlyph*>& column, double const& x, double width,
                    CKvGlyphCompParagraph::ColumnBox* boxes);
    void CompressSortPerRow(const Values& v, std::vector<CKvGlyph*>& column, double const& x,
                            CKvGlyphCompParagraph::ColumnBox* boxes);

    Values m_Values;
};
