// CKvCappCompositorParagraph, the process-planning paragraph compositor (compositor flag 3): it splits a
// paragraph into rows and lays the rows on the text's fixed row grid instead of by font metrics and line
// spacing.
//
// Every row takes the text's row height R; a row's glyphs are centred on it by their vertical extents, the
// row's upper extent starting at the text's own height. The drafting symbols sit inside the row instead of
// stretching it: a roughness symbol reaches 0.9 of its height above the row's middle and nothing below, a
// geometric tolerance frame with notes and a weld symbol reach above by what they show there. A composite is
// measured 1/7 wider than it is and placed 1/14 of its width in, so that it has room on both sides. The
// text's indent widens the first glyph of every paragraph by twice the indent. Breaks follow the chapter's
// line-break rule (the AutoCAD rule for flag 1, the product rule otherwise), with the dimension-like
// composites always allowing a break in front of them; a glyph that must stay with the one before it but
// passes the wrapping width breaks the row right in front of itself, even inside a word. A tab reaches the
// next multiple of 4 h. Fit mode 1 presses the paragraph into one row of the area width less twice the
// indent; other non-zero fit modes keep one row.
//
// A first glyph that no rule classifies stays in the first row, and no row is opened in front of the first
// glyph of a paragraph.
#pragma once

#include "src/layout/KvParagraphCompositor.h"

#include <vector>

struct IKvDbText;
class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

class CKvCappCompositorParagraph : public KvParagraphCompositor {
public:
    // Re-aligns the last row by the chapter's alignment column inside the paragraph's width, measuring every
    // glyph by its width plus the spacing; false when the paragraph has no rows.
    bool AdjustAlign(CKvGlyphCompParagraph* paragraph);

    // The break classes of this layout: those of the line-break rules for characters, and class 21 with a
    // break allowed for the dimension-like composites (dimension, special sign, weld, tolerance, geometric
    // tolerance).
    int OYRJudgeRule(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag);
    int AutoCadJudgeRule(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag);

    // The upper and lower extent of a glyph in a row (by default its ascent and descent; the symbol kinds
    // their own).
    static void GetRowExtent(CKvGlyph* glyph, double& up, double& down);
    // The extent a glyph takes on the row grid: a character its own text height above the baseline and
    // nothing below, whatever its ink; any other glyph its row extent.
    static void GetCellExtent(CKvGlyph* glyph, double& up, double& down);

protected:
    void BeginLayout(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) override;
    void SplitCompressed() override { CompressSplitePara2Row(m_Values); }
    // A compressed row has its own placement.
    void PlaceCompressed() override { CompressCalcGlyphPos(m_Values); }
    void SplitRows(Fit fit) override;
    // Wrapped rows sit on the row grid; one row follows the line-spacing style.
    void PlaceRows(Fit fit) override;

private:
    // What one paragraph layout reads of its paragraph, chapter and text.
    struct Values : Layout {
        IKvDbText* text = nullptr;
        double R = 0.0;      // the row height
        double indent = 0.0; // the text's indent
        double wrap = 0.0;   // the wrapping width, slack included
        bool wraps = false;  // false when the area width is 0
        int flag = 0;        // the compositor flag
    };
    Values ReadValues(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) const;

    void SplitePara2RowNORV(const Values& v);
    void CompressSplitePara2Row(const Values& v);
    void NotWrapSplitePara2Row(const Values& v);

    void CalcGlyphPosAtLeast(const Values& v);
    void CalcGlyphPosExactly(const Values& v);
    void CompressCalcGlyphPos(const Values& v);
    // The row functions take a row, the row's y (in and out) and the row's descent (out); the grid's also
    // the row's index (from 0), under which its selection box is stored, and where the row starts.
    void SortPerRowAtLeast(const Values& v, std::size_t index, std::vector<CKvGlyph*>& row, double start,
                           double& y, double& descent);
    void CompressSortPerRow(const Values& v, std::vector<CKvGlyph*>& row, double& y, double& descent);

    Values m_Values;
};
