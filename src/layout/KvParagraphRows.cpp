/*
 * Holds the working rows of a layout, hands out their first and last glyphs, and places a row's
 * glyphs on a common baseline. Rows dropped by InitVectorRow or Exchange go to a spare list from
 * which OpenRow takes them again, so their allocated memory is reused. SortPerRowExactly measures
 * a row through RowExtent, positions its glyphs and stores its selection box.
 */
#include "src/layout/KvParagraphRows.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompositor.h"
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphCompParagraph.h"

#include <algorithm>
#include <cmath>
#include <utility>

void KvParagraphRows::InitVectorRow(std::vector<CKvGlyph*>& rowStarts, std::vector<CKvGlyph*>& rowEnds) {
    for (std::vector<CKvGlyph*>& row : m_Rows) {
        row.clear();
        m_SpareRows.push_back(std::move(row));
    }
    m_Rows.clear();
    m_RowHeights.clear();
    rowStarts.clear();
    rowEnds.clear();
}

// Leaves other without rows and gives it this object's spares, including the rows just retired.
// With 2 rows and 1 spare here against no rows and 5 spares there, this object ends with 5 spares
// and other with 3.
void KvParagraphRows::Exchange(KvParagraphRows& other) {
    for (std::vector<CKvGlyph*>& row : m_Rows) {
        row.clear();
        m_SpareRows.push_back(std::move(row));
    }
    m_Rows.clear();
    m_RowHeights.clear();
    m_Rows.swap(other.m_Rows);
    m_RowHeights.swap(other.m_RowHeights);
    m_SpareRows.swap(other.m_SpareRows);
    // A pending m_CurSub is not overwritten; each side then keeps its own.
    if (m_CurSub.empty())
        m_CurSub.swap(other.m_CurSub);
}

// The reference points into m_Rows, so opening another row may invalidate it.
std::vector<CKvGlyph*>& KvParagraphRows::OpenRow() {
    if (m_SpareRows.empty())
        return m_Rows.emplace_back();
    m_Rows.push_back(std::move(m_SpareRows.back()));
    m_SpareRows.pop_back();
    return m_Rows.back();
}

void KvParagraphRows::AppendCurSub(std::vector<CKvGlyph*>& target) const {
    target.insert(target.end(), m_CurSub.begin(), m_CurSub.end());
}

namespace {

// Stops at the first empty row, so after false items may already hold glyphs of the rows before
// it.
template <class Pick>
bool CollectRowItems(const std::vector<std::vector<CKvGlyph*>>& rows, std::vector<CKvGlyph*>& items,
                     Pick pick) {
    if (rows.empty())
        return false;
    for (const std::vector<CKvGlyph*>& row : rows) {
        if (row.empty())
            return false;
        items.push_back(pick(row));
    }
    return true;
}

} // namespace

bool KvParagraphRows::GetRowStartItem(std::vector<CKvGlyph*>& items) const {
    return CollectRowItems(m_Rows, items, [](const std::vector<CKvGlyph*>& row) { return row.front(); });
}

bool KvParagraphRows::GetRowEndItem(std::vector<CKvGlyph*>& items) const {
    return CollectRowItems(m_Rows, items, [](const std::vector<CKvGlyph*>& row) { return row.back(); });
}

void KvParagraphRows::CalcRowPerHighlightBox(CKvGlyphCompParagraph* paragraph, std::size_t index,
                                             const std::vector<CKvGlyph*>& row, double height) {
    if (row.empty())
        return;
    double top = -9999.0;
    for (const CKvGlyph* glyph : row) {
        if (glyph == nullptr)
            continue;
        double x = 0.0;
        double y = 0.0;
        glyph->GetRelativePos(x, y);
        top = std::max(top, y);
    }
    paragraph->SetRowSelectionBox(index, top, height);
}

// The values passed in act as lower bounds. A glyph of height 10 and base ratio 0.8 reaches 8
// above the baseline and 2 below.
void KvParagraphRows::RowExtent(const std::vector<CKvGlyph*>& row, double& ascent, double& descent) {
    // Kept in registers: through the references every store would wait for the one before.
    double up = ascent;
    double down = descent;
    for (const CKvGlyph* glyph : row) {
        up = std::max(up, glyph->GetHeight() * glyph->GetBaseRatio());
        down = std::max(down, glyph->GetHeight() * (1.0 - glyph->GetBaseRatio()));
    }
    ascent = up;
    descent = down;
}

void KvParagraphRows::SortPerRowExactly(CKvGlyphCompParagraph* paragraph, std::size_t index,
                                        std::vector<CKvGlyph*>& row, double& base, double& descent,
                                        double sp) {
    double ascent = 0.0;
    double rowDescent = 0.0;
    RowExtent(row, ascent, rowDescent);
    const bool firstRow = std::fabs(base) < kKvLayoutZero;
    double x = 0.0;
    if (!row.empty()) {
        // Shifts the row by the first character's left bearing, so that its ink rather than its
        // advance box starts at 0.
        if (const CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(row.front()))
            x = -ch->GetLeftBearing();
    }
    // The selection box's top as CalcRowPerHighlightBox would find it, taken while placing.
    double boxTop = -9999.0;
    for (CKvGlyph* g : row) {
        // In a first row of ascent 8, a glyph reaching 4 above the baseline gets y -4 and the
        // tallest gets 0. In a later row with base 20 the same glyph gets 4 - 20 = -16.
        const double top = g->GetHeight() * g->GetBaseRatio() - base;
        const double y = firstRow ? top - ascent : top;
        g->SetRelativePos(x, y);
        boxTop = std::max(boxTop, y);
        x += g->GetWidth() + sp;
    }
    // Hands the first baseline back to the caller; later rows leave base alone, so the caller has
    // to move it on between rows.
    if (firstRow)
        base = ascent;
    descent = rowDescent;
    if (!row.empty())
        paragraph->SetRowSelectionBox(index, boxTop, ascent + rowDescent);
}
