// CKvGlyphCompParagraph, one paragraph of a text: its glyphs and, after the paragraph compositor has run,
// their division into rows with the metrics the chapter compositor stacks paragraphs by. It answers the row
// questions of caret movement, selection, hit testing and the markup writers.
//
// A row is the run of children from its row start through its row end; the two vectors have one entry per row
// and hold what the last layout stored: inserting or removing children leaves them stale until the next
// Repair. Row queries for rows that are gone answer safely: a row whose start or end is no longer a child has
// no glyphs and contains no glyph.
//
// The selection boxes are kept with the rows, not in the glyphs: every glyph of a row shares its row's box,
// so the layout stores one box per row; in columns (a vertical text) each glyph has a band of its own, one
// box per glyph in child order.
#pragma once

#include "src/glyph/CKvGlyphCompExt.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CKvGlyphCompParagraph : public CKvGlyphCompExt {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_PARAGRAPH;
    // An empty paragraph without a compositor.
    CKvGlyphCompParagraph() : CKvGlyphCompExt(kGlyphKind) {}
    // An empty paragraph laid out by the given compositor, which it does not own.
    explicit CKvGlyphCompParagraph(CKvCompositor* compositor) : CKvGlyphCompExt(kGlyphKind) {
        m_pCompositor = compositor;
    }
    ~CKvGlyphCompParagraph() override = default;
    // The compositor the paragraph is laid out by from now on, which it does not own; null for none.
    void LendCompositor(CKvCompositor* compositor) { m_pCompositor = compositor; }

    // A new, empty paragraph: nothing of this one is copied.
    CKvGlyph* Copy() override;
    // The attributes of the last child; the chapter's when the paragraph is empty.
    void GetAllAttribute(GlyphAtt& att) override;
    // Whether the point (in the chapter's root coordinates) falls in the paragraph.
    bool HitTest(const double& x, const double& y) override;
    // Runs the paragraph compositor when the compositor is one of the paragraph compositors.
    void Repair() override;
    void GetText(std::u16string& text) override;
    // Always enters the paragraph: its first child, or for an empty paragraph the glyph after it.
    CKvGlyph* Right(const bool& enter) override;
    // The glyph of the first (UpDoor) or last (DownDoor) row nearest to the given coordinate (x in rows, y in
    // the columns of a vertical text); the paragraph itself when empty, null when it has children but no
    // rows.
    CKvGlyph* UpDoor(const double& x, const bool& enter) override;
    CKvGlyph* DownDoor(const double& x, const bool& enter) override;
    // The paragraph itself for its first child; otherwise the child before, entered from its right door.
    CKvGlyph* GetLeftBrother(CKvGlyph* child) override;
    // The glyph of the row above (below) nearest in x; null in the first (last) row, for a glyph in no row
    // and for an empty paragraph. In a vertical text the rows are columns and the nearest glyph is the one
    // nearest in y.
    CKvGlyph* GetUpBrother(CKvGlyph* child) override;
    CKvGlyph* GetDownBrother(CKvGlyph* child) override;
    bool GetItemListByPos(const double& x, const double& y, KvGlyphList& items) override;

    void SetXPressRatio(double ratio) { m_dXPressRatio = ratio; }
    double GetXPressRatio() const { return m_dXPressRatio; }
    void SetYPressRatio(double ratio) { m_dYPressRatio = ratio; }
    double GetYPressRatio() const { return m_dYPressRatio; }
    void SetBaseYStart(double value) { m_dBaseYStart = value; }
    double GetBaseYStart() const { return m_dBaseYStart; }
    void SetBaseYEnd(double value) { m_dBaseYEnd = value; }
    double GetBaseYEnd() const { return m_dBaseYEnd; }
    void SetDescentEnd(double value) { m_dDescentEnd = value; }
    double GetDescentEnd() const { return m_dDescentEnd; }
    void SetMaxWideRowLeftSpace(double value) { m_dMaxWideRowLeftSpace = value; }
    double GetMaxWideRowLeftSpace() const { return m_dMaxWideRowLeftSpace; }
    void SetExtLeading(double value) { m_dExtLeading = value; }
    double GetExtLeading() const { return m_dExtLeading; }

    // Whether the paragraph is laid out in columns (a vertical text): its rows are columns then.
    bool IsColumnLayout() const;
    // The coordinate along which a glyph of the next row is chosen: root x in rows, root y in columns.
    double AcrossOf(const CKvGlyph* glyph) const;

    LONG GetRowCount() const { return static_cast<LONG>(m_RowStarts.size()); }
    bool IsRowStartItem(CKvGlyph* glyph) const;
    bool IsRowEndItem(CKvGlyph* glyph) const;
    bool IsParaStartItem(CKvGlyph* glyph) const;
    bool IsParaEndItem(CKvGlyph* glyph) const;
    // Whether this paragraph is the last child of its parent; false without a parent.
    bool IsLastParagraph() const;
    // The row (from 1) whose run holds the glyph; 0 when there are no rows or no row holds it.
    LONG GetRowOrder(CKvGlyph* glyph) const;
    // GetRowOrder of every child, in child order: for a walk over the children, which reads each row in turn
    // instead of looking it up.
    std::vector<LONG> RowOrders() const;
    // Appends the children of the row (from 1) to the vector without clearing it.
    void GetRowItem(const int& row, std::vector<CKvGlyph*>& items) const;
    // GetRowItem of every row, row after row, in one walk of the children: for a walk over the rows, which
    // would otherwise look each row up from the paragraph's start.
    std::vector<std::vector<CKvGlyph*>> EveryRowItems() const;

    // The row vectors that the paragraph compositor fills.
    std::vector<CKvGlyph*>& GetRowStarts() {
        ++m_uRowEdits;
        return m_RowStarts;
    }
    std::vector<CKvGlyph*>& GetRowEnds() {
        ++m_uRowEdits;
        return m_RowEnds;
    }
    const std::vector<CKvGlyph*>& GetRowStarts() const { return m_RowStarts; }
    const std::vector<CKvGlyph*>& GetRowEnds() const { return m_RowEnds; }
    // The row ends of the last layout that are still children (not null): the glyphs deleted since then are
    // left out, so that the rest can be read.
    std::vector<CKvGlyph*> GetLiveRowEnds() const;

    // The selection box the last layout stored for a glyph: its top relative to the paragraph and its height.
    struct SelectionBox {
        double top = 0.0;
        double height = 0.0;
    };
    // The box of a glyph of a column, with the glyph: compared, never followed.
    struct ColumnBox {
        SelectionBox box;
        const CKvGlyph* glyph = nullptr;
    };
    // Drops the row boxes of the last layout as a new one starts, and the column boxes unless it lays the
    // paragraph out in columns (which stores every glyph's box anew, SetColumnSelectionBoxes).
    void ClearSelectionBoxes(bool columns) {
        m_RowBoxes.clear();
        if (!columns)
            m_ColumnBoxes.clear();
    }
    // Stores the box of the row (from 0). A layout stores its rows in order, each one past the last.
    void SetRowSelectionBox(std::size_t row, double top, double height) {
        if (row == m_RowBoxes.size())
            m_RowBoxes.push_back(SelectionBox{top, height});
        else
            PutRowSelectionBox(row, top, height);
    }
    // The boxes of the columns, which hold the children in order, for the layout to fill: one for each glyph,
    // column after column.
    ColumnBox* SetColumnSelectionBoxes(const std::vector<std::vector<CKvGlyph*>>& columns);
    // How many column boxes the last layout stored.
    std::size_t GetColumnBoxCount() const { return m_ColumnBoxes.size(); }
    // The column box stored at the place when it is the glyph's (as it is while no child was inserted or
    // removed since the layout), otherwise FindSelectionBox's.
    SelectionBox* ColumnSelectionBox(std::size_t place, const CKvGlyph* glyph) {
        if (place < m_ColumnBoxes.size() && m_ColumnBoxes[place].glyph == glyph)
            return &m_ColumnBoxes[place].box;
        return FindSelectionBox(glyph);
    }
    // The box of the child's row, or in columns of the child; null for a glyph in no row or without a box. A
    // glyph of a column keeps its box until the next layout, whatever was inserted or removed around it.
    const SelectionBox* FindSelectionBox(const CKvGlyph* child) const;
    SelectionBox* FindSelectionBox(const CKvGlyph* child) {
        return const_cast<SelectionBox*>(std::as_const(*this).FindSelectionBox(child));
    }

private:
    // The glyph of the vector nearest to the coordinate by AcrossOf; of equal distances the earlier wins;
    // null when empty.
    CKvGlyph* GetNearestItem(std::vector<CKvGlyph*> items, const double& at) const;
    bool ColumnHitTest(const double& x, const double& y) const;
    // The children of a row as a range of the child list; false when the row is unknown or stale.
    bool FindRow(std::size_t index, KvGlyphChildren::const_iterator& first,
                 KvGlyphChildren::const_iterator& last) const;
    std::vector<CKvGlyph*> RowItems(LONG row) const;
    // The first and last child places of each row; kNoRow for a row whose start or end is no longer a child
    // or whose end comes before its start.
    static constexpr std::size_t kNoRow = ~std::size_t{0};
    // Up to this many rows, RowSpans compares instead of looking up.
    static constexpr std::size_t kFewRows = 4;
    std::vector<std::pair<std::size_t, std::size_t>> RowSpans(std::size_t& o_nChildren) const;

    // The row of every child as GetRowOrder answers it, and the child's place among the children, kept from
    // one question to the next while neither the children nor the rows change, so that walking a paragraph
    // asks for rows in constant time. Made at the first question: a held text whose rows nobody asks for
    // keeps none.
    struct RowPlace {
        LONG row = 0;
        LONG child = 0;
    };
    struct RowIndex {
        std::uint64_t childEdits = ~std::uint64_t{0};
        std::uint64_t rowEdits = ~std::uint64_t{0};
        std::size_t starts = 0;
        std::size_t ends = 0;
        std::unordered_map<const CKvGlyph*, RowPlace> rows;
    };
    const RowIndex& CurrentRowIndex() const;

    std::vector<CKvGlyph*> m_RowStarts;
    std::vector<CKvGlyph*> m_RowEnds;
    std::uint64_t m_uRowEdits = 0;
    mutable std::unique_ptr<RowIndex> m_pRowIndex;
    // The selection boxes of the last layout: one for each row, or in columns one for each glyph.
    std::vector<SelectionBox> m_RowBoxes;
    std::vector<ColumnBox> m_ColumnBoxes;
    void PutRowSelectionBox(std::size_t row, double top, double height);

    double m_dXPressRatio = 1.0;
    double m_dYPressRatio = 1.0;
    double m_dBaseYStart = 0.0;
    double m_dBaseYEnd = 0.0;
    double m_dDescentEnd = 0.0;
    double m_dMaxWideRowLeftSpace = 0.0;
    double m_dExtLeading = 0.0;
};
