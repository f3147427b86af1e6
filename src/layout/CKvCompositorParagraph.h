// CKvCompositorParagraph, the horizontal paragraph compositor: it splits a paragraph into rows, places every
// glyph of every row, fills the paragraph's row vectors and metrics, and stores each glyph's selection box.
//
// The splitter follows the text's fit mode: 0 wraps at the chapter's area width (plus 0.01 h of slack; no
// wrapping when the width is 0), 1 compresses the paragraph into one row, any other value keeps one row
// without wrapping. Wrapping follows the chapter's compositor flag: 1 the AutoCAD rule (Western text breaks
// at spaces only), any other value the product rule. Rows are placed exactly one pitch (h x line spacing)
// apart, or (line-spacing style 0, and always with the product rule) one pitch apart or, when the rows need
// more room, descent + ascent + 0.333 h apart, changed by (factor - 1.667) h: a factor below 1.667 lets such
// rows come closer than the room they need.
//
// Where rows are concerned h is the chapter's text height times its paper scale and the character spacing is
// h times the chapter's spacing factor; a glyph's top is its position, its baseline lies height x base ratio
// below it. A glyph that no rule classifies as the first glyph of a paragraph stays in the first row, like a
// glyph that stays with the one before it. The AutoCAD splitter measures a row by the advances it moved by:
// a character glyph by its advance, any other glyph by its width plus the spacing, the spacing after the
// row's last glyph not counted. The product splitter takes its widest width also from a row position that a
// glyph reached before its run moved to the next row, so a paragraph can be wider than its widest row.
#pragma once

#include "src/layout/KvParagraphCompositor.h"
#include "src/layout/KvRowCells.h"

#include <vector>

class CKvCharGlyph;
class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

class CKvCompositorParagraph : public KvParagraphCompositor {
public:
    // Re-aligns the last row of a laid-out paragraph by the chapter's alignment column inside the paragraph's
    // width (the chapter aligns the paragraph as a whole); false when the paragraph has no rows.
    bool AdjustAlign(CKvGlyphCompParagraph* paragraph);
    // The break class of a glyph by the AutoCAD rule (compositor flag 1) or the product rule, given the
    // classes of the two glyphs before it; the flag is set to BreakFlag, or left for a glyph given no class.
    int JudgeCharState(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag, int compositorFlag);

    // Stores with the paragraph the selection box of its row of the index (from 0), which the row's glyphs
    // share: its top is the largest relative y among them (starting from -9999.0), its height the given
    // height.
    void CalcRowPerHighlightBox(CKvGlyphCompParagraph* paragraph, std::size_t index,
                                const std::vector<CKvGlyph*>& row, double height);

    // Whether the wrapping splitters walk the cells (the default) or the glyphs themselves, the reference
    // the cell walk must agree with to the last bit.
    void SetCellWalk(bool on) { m_bCellWalk = on; }

protected:
    void BeginLayout(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) override;
    KvRowCells* LayoutCells() override { return &m_Cells; }
    void SplitCompressed() override { CompressSplitePara2Row(m_Values); }
    // A compressed row has its own placement.
    void PlaceCompressed() override { CompressCalcGlyphPos(m_Values); }
    // Wrapping follows the compositor flag's rule; one row has its own splitter.
    void SplitRows(Fit fit) override;
    // The AutoCAD rule places rows exactly or at least one pitch apart by the line-spacing style, the product
    // rule by its own gap.
    void PlaceRows(Fit fit) override;

private:
    // What one paragraph layout reads of its paragraph and chapter.
    struct Values : Layout {
        double ls = 0.0;    // the line-spacing factor
        double pitch = 0.0; // h x ls
        double wrap = 0.0;  // the wrapping width, slack included
        bool wraps = false; // false when the area width is 0
        int flag = 0;       // the compositor flag
    };
    Values ReadValues(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) const;
    struct Walk;
    struct AcadGlyph;
    // Opens the first row; the first glyph loses its stored compression ratio.
    void BeginRows(const Values& v);
    // The steps that the splitters take for every glyph are inline and defined beside the splitters, their
    // only users: a member of the shared library that is not inline is called through its symbol table and
    // never inlined.
    //
    // Classifies the next glyph of a walk (ch: the glyph as a character glyph, null when it is none) and
    // shifts the classes; without wrapping it also adds the glyph to the one pending run.
    inline int ClassifyNext(const Values& v, Walk& walk, CKvGlyph* glyph, CKvCharGlyph* ch, double adv,
                            double gh);
    // Without wrapping: the glyph joins the pending run, which becomes the one row.
    void AddUnwrapped(Walk& walk, CKvGlyph* glyph, double adv, double gh);

    void SplitePara2RowNORV(const Values& v);
    void SplitePara2RowACAD(const Values& v);
    // The same splitters over the cells of the paragraph's glyphs, for a paragraph that wraps.
    struct CellGlyph;
    void SplitCellsNORV(const Values& v);
    // The rare steps of the cell walks, out of line and with what they change by value, so that the common
    // step keeps the walk in registers: a tab's stop (its width, once the glyph has it); a row closed, its
    // cells and height stored for the rows' vectors and the next row opened with the height given.
    struct CellTab {
        bool stop = false;
        double width = 0.0;
    };
    [[gnu::noinline]] CellTab CellTabStop(const Values& v, std::size_t k, double x);
    // How far the run of cells from first up to last moves a row on that it opens, by the product rule.
    double NorvCellRunX(const Values& v, std::size_t first, std::size_t last) const;
    [[gnu::noinline]] void StoreCellRow(std::size_t i, KvRowSpan row, double height, double nextHeight);
    void SplitCellsACAD(const Values& v);
    inline CellGlyph MeasureAcadCell(const Values& v, Walk& walk, std::size_t k, const KvRowCell& c);
    inline void AcadCellBreakBefore(const Values& v, Walk& walk, const CellGlyph& glyph);
    inline void AcadCellStayWith(const Values& v, Walk& walk, const CellGlyph& glyph, int before, int cls);
    void AcadCellFinishRows(const Values& v, Walk& walk);
    inline void AcadCellStartRowWith(Walk& walk, const CellGlyph& glyph);
    // The cell walks' row being filled: closing it (the rows' vectors get it) opens the next, of the height,
    // empty; the pending run, up to the cell before last, moves into it.
    inline void CloseCellRow(Walk& walk, double nextHeight);
    inline void AddPendingCells(Walk& walk, std::size_t last);
    // GetRowWide of a run of cells. The run by value: a walk that passes its open row then gives no call its
    // address, and the compiler keeps the walk in registers.
    void GetCellsWide(const Values& v, KvRowSpan run, double& width, bool withoutBearing,
                      bool withoutTrailingSpaces) const;
    // The steps of the AutoCAD splitter: what the next glyph measures and moves the row on by; the glyph
    // after which a row may end (it joins the row or opens the next); the glyph that stays with the one
    // before it (the pending run moves on to the next row, the row ends after hanging spaces, or the glyph
    // joins the run); the pending run at the paragraph's end.
    inline AcadGlyph MeasureAcadGlyph(const Values& v, Walk& walk, CKvGlyph* glyph);
    inline void AcadBreakBefore(const Values& v, Walk& walk, const AcadGlyph& glyph);
    inline void AcadStayWith(const Values& v, Walk& walk, const AcadGlyph& glyph, int before, int cls);
    void AcadFinishRows(const Values& v, Walk& walk);
    // Closes the row being filled and opens the next with the glyph alone.
    void AcadStartRowWith(Walk& walk, const AcadGlyph& glyph);
    // Widens the paragraph to the row as the AutoCAD splitter measures it.
    void AcadWidenByRow(const Values& v, Walk& walk, std::size_t row) const;
    void CompressSplitePara2Row(const Values& v);
    void NotWrapSplitePara2Row(const Values& v);
    // The width of a row as the AutoCAD splitter measures it, less the first glyph's left bearing when asked
    // and without its trailing spaces (" " and U+3000) when asked; the width is left as it was for an empty
    // row.
    void GetRowWide(const Values& v, const std::vector<CKvGlyph*>& row, double& width, bool withoutBearing,
                    bool withoutTrailingSpaces) const;
    // The splitters' end: the widest row's left bearing, the paragraph's width and its line width.
    void SetParagraphWidth(const Values& v, double widest, std::size_t widestRow, double width) const;

    // The placements. The row functions take a row, the running baseline depth and the previous row's
    // descent, which they replace by the row's.
    enum class RowRule { Exactly, AtLeast, ByOYRRule };
    void CalcGlyphPos(const Values& v, RowRule rule);
    // The placement the paragraph's rule and line spacing style ask for.
    static RowRule PlacementRule(const Values& v);
    // Where a placement stands: the rows placed, the running baseline depth and the previous row's descent,
    // and the last placed row's baseline and descent.
    struct Placement {
        std::size_t placed = 0;
        double base = 0.0;
        double descent = 0.0;
        double rowBase = 0.0;
        double rowDescent = 0.0;
    };
    // Places the next row (from its cells or from its glyphs) and moves the placement on.
    void PlaceRow(const Values& v, RowRule rule, bool cells, Placement& at);
    // The cell walks place every row they have closed as they go, the glyphs still in the cache; the
    // placement after the split goes on from there.
    void PlaceClosedCellRows(const Values& v, std::size_t closed);
    void CompressCalcGlyphPos(const Values& v);
    // The row of the index (from 0), whose selection box they store with the paragraph.
    void SortPerRowExactly(const Values& v, std::size_t index, std::vector<CKvGlyph*>& row, double& base,
                           double& descent);
    void SortPerRowAtLeast(const Values& v, std::size_t index, std::vector<CKvGlyph*>& row, double& base,
                           double& descent, RowRule rule);
    // SortPerRowAtLeast of the row of the index from its cells, the glyphs written once.
    void SortCellsAtLeast(const Values& v, std::size_t row, double& base, double& descent, RowRule rule);
    // SortPerRowExactly of the row of the index from its cells, the glyphs written once.
    void SortCellsExactly(const Values& v, std::size_t row, double& base, double& descent);
    void CompressSortPerRow(const Values& v, std::vector<CKvGlyph*>& row, double& base, double& descent);

    int OYRJudgeRule(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag);
    int AutoCadJudgeRule(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag);

    Values m_Values;
    KvRowCells m_Cells;
    // The rows the last cell walk placed.
    Placement m_CellPlacement;
    bool m_bCellWalk = true;
};
