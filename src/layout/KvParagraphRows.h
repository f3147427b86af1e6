// KvParagraphRows, the working rows of a paragraph compositor, with the row operations that the horizontal,
// vertical and process-planning paragraph compositors share.
//
// The three vectors hold borrowed pointers into the paragraph's child list: the rows (each in reading order;
// a column for the vertical layout), the pending run of glyphs read but not yet put into a row, and the
// height of every row (for the vertical layout the width of every column). Every layout starts with
// InitVectorRow, so that no row of an earlier layout survives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

class CKvGlyph;
class CKvGlyphCompParagraph;

class KvParagraphRows {
public:
    // Empties every row, the row list, the row heights and both given vectors; the pending run is kept.
    void InitVectorRow(std::vector<CKvGlyph*>& rowStarts, std::vector<CKvGlyph*>& rowEnds);
    // Appends an empty row to the row list, reusing the storage of a row of an earlier layout.
    std::vector<CKvGlyph*>& OpenRow();
    // Appends the pending run, in order, to the row of the index and empties the run; an index that names no
    // row keeps the run as it is.
    void AddRowFromCurSub(int row) {
        if (row < 0 || static_cast<std::size_t>(row) >= m_Rows.size())
            return;
        std::vector<CKvGlyph*>& target = m_Rows[static_cast<std::size_t>(row)];
        // Mostly a run of one glyph, where a row may end before every glyph (wide text): inline, while the
        // longer runs are appended out of line.
        if (m_CurSub.size() == 1)
            target.push_back(m_CurSub.front());
        else
            AppendCurSub(target);
        m_CurSub.clear();
    }
    // Appends the first (last) glyph of every row; false for no rows or at the first empty row, the glyphs
    // appended before it staying.
    bool GetRowStartItem(std::vector<CKvGlyph*>& items) const;
    bool GetRowEndItem(std::vector<CKvGlyph*>& items) const;

    // Stores with the paragraph the selection box of its row of the index (from 0), shared by the row's
    // glyphs: its top is the largest relative y among them (starting from -9999.0), its height the given
    // height. An empty row has no box.
    static void CalcRowPerHighlightBox(CKvGlyphCompParagraph* paragraph, std::size_t index,
                                       const std::vector<CKvGlyph*>& row, double height);
    // Widens the ascent and descent to a row's: the greatest height x base ratio and height x (1 - base
    // ratio).
    static void RowExtent(const std::vector<CKvGlyph*>& row, double& ascent, double& descent);
    // Places the paragraph's row of the index by exact spacing: its glyphs stand on the baseline at depth
    // base (the first row, base 0, hangs from the top by its ascent, which becomes base), side by side with
    // the spacing sp between them, the first at minus its left bearing; descent becomes the row's descent.
    static void SortPerRowExactly(CKvGlyphCompParagraph* paragraph, std::size_t index,
                                  std::vector<CKvGlyph*>& row, double& base, double& descent, double sp);

    // Trades storage with the other rows (a thread's layout scratch), this one's rows emptied first: no row
    // is read once its layout is over. A pending run this one holds stays with it.
    void Exchange(KvParagraphRows& other);
    // The glyphs the pending run has room for, or the rows the row list has, whichever is more.
    std::size_t Room() const { return std::max(m_CurSub.capacity(), m_Rows.capacity() + m_SpareRows.size()); }

    std::vector<std::vector<CKvGlyph*>> m_Rows;
    std::vector<CKvGlyph*> m_CurSub;
    std::vector<double> m_RowHeights;

private:
    void AppendCurSub(std::vector<CKvGlyph*>& target) const;

    // Emptied rows of earlier layouts, whose storage OpenRow hands out again: a paragraph is laid out again
    // and again into rows of about the same lengths.
    std::vector<std::vector<CKvGlyph*>> m_SpareRows;
};
