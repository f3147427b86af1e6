/*
 * Keeps one paragraph's children in rows and answers which row, neighbour or selection box belongs
 * to a glyph or point. Repair has the compositor fill the row-start and row-end vectors; a row is
 * the run of children from its start through its end. FindRow and RowSpans turn those entries into
 * places among the children, and CurrentRowIndex caches the outcome for GetRowOrder and
 * FindSelectionBox until children or rows change. In a column layout a row is a column, and x and
 * y swap roles.
 */
#include "src/glyph/CKvGlyphCompParagraph.h"

#include "src/glyph/CKvCompositor.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <unordered_set>

namespace {

double RootX(const CKvGlyph* glyph) {
    double x = 0.0;
    double y = 0.0;
    glyph->GetRootPos(x, y);
    return x;
}

double RootY(const CKvGlyph* glyph) {
    double x = 0.0;
    double y = 0.0;
    glyph->GetRootPos(x, y);
    return y;
}

} // namespace

CKvGlyph* CKvGlyphCompParagraph::Copy() {
    // Nothing of this paragraph is handed to the new one, so children, rows and compositor have to
    // be supplied afterwards.
    return new CKvGlyphCompParagraph();
}

// The last child's attributes stand for the whole paragraph. An empty one takes the chapter's
// text-wide values, and with no chapter either, att stays as it was passed.
void CKvGlyphCompParagraph::GetAllAttribute(GlyphAtt& att) {
    if (!m_Children.empty()) {
        m_Children.back()->GetAllAttribute(att);
        return;
    }
    if (CKvGlyphCompChapter* chapter = FindChapter())
        chapter->GetAllAttribute(att);
}

void CKvGlyphCompParagraph::Repair() {
    // Raised before Compose as well as after it: a lookup during the layout does not use the
    // previous layout's index, and an index built during the layout is out of date once it ends.
    ++m_uRowEdits;
    if (m_pCompositor != nullptr)
        m_pCompositor->Compose(this, m_RowStarts, m_RowEnds);
    // The compositors write the rows through the vectors they are given.
    ++m_uRowEdits;
}

// Replaces what the string held by the paragraph break alone; the children's text is not gathered
// here.
void CKvGlyphCompParagraph::GetText(std::u16string& text) {
    text = u"\r\n";
}

CKvGlyph* CKvGlyphCompParagraph::Right(const bool&) {
    return CKvGlyphComp::Right(true);
}

CKvGlyph* CKvGlyphCompParagraph::UpDoor(const double& x, const bool&) {
    if (m_Children.empty())
        return this;
    // GetNearestItem measures by AcrossOf, so in a column layout the value passed as x is compared
    // with the items' root y.
    return GetNearestItem(RowItems(1), x);
}

CKvGlyph* CKvGlyphCompParagraph::DownDoor(const double& x, const bool&) {
    if (m_Children.empty())
        return this;
    // Rows are numbered from 1, so the row count is also the number of the last row.
    return GetNearestItem(RowItems(GetRowCount()), x);
}

CKvGlyph* CKvGlyphCompParagraph::GetLeftBrother(CKvGlyph* child) {
    if (m_Children.empty() || child == m_Children.front())
        return this;
    auto it = FindChild(child);
    // A glyph that is not among the children is treated as standing after the last one. std::prev
    // cannot step before the first child, since that case has returned above.
    CKvGlyph* before = it == m_Children.end() ? m_Children.back() : *std::prev(it);
    return before->RightDoor(true);
}

CKvGlyph* CKvGlyphCompParagraph::GetUpBrother(CKvGlyph* child) {
    if (m_Children.empty())
        return nullptr;
    const LONG row = GetRowOrder(child);
    // Covers the first row as well as order 0, which GetRowOrder gives for a glyph in no row.
    if (row <= 1)
        return nullptr;
    return GetNearestItem(RowItems(row - 1), AcrossOf(child));
}

CKvGlyph* CKvGlyphCompParagraph::GetDownBrother(CKvGlyph* child) {
    if (m_Children.empty() || m_RowStarts.empty())
        return nullptr;
    const LONG row = GetRowOrder(child);
    // A child in no row has order 0 and passes this test while there are rows, so moving down from
    // it leads to row 1.
    if (row >= GetRowCount())
        return nullptr;
    return GetNearestItem(RowItems(row + 1), AcrossOf(child));
}

bool CKvGlyphCompParagraph::IsColumnLayout() const {
    return m_pCompositor != nullptr && m_pCompositor->IsColumnLayout();
}

// The coordinate that changes from glyph to glyph along a row: x in rows, y in columns.
double CKvGlyphCompParagraph::AcrossOf(const CKvGlyph* glyph) const {
    return IsColumnLayout() ? RootY(glyph) : RootX(glyph);
}

bool CKvGlyphCompParagraph::ColumnHitTest(const double& x, const double& y) const {
    // The paragraph's columns with half the gap to the neighbouring paragraphs on either side, from its top
    // down to the end of its longest column.
    const CKvGlyphCompChapter* chapter = FindChapter();
    // HitTest calls this only after finding a chapter, hence no null test. Text height 10, paper
    // scale 1 and line space 0.4 give a gap of 2.
    const double gap = chapter->GetTxtHeight() * chapter->GetPaperScale() * chapter->GetTxtLineSpace() * 0.5;
    const double sp = chapter->GetTxtHeight() * chapter->GetPaperScale() * chapter->GetTxtCharSpace();
    double rx = 0.0;
    double ry = 0.0;
    GetRootPos(rx, ry);
    // y grows upwards, so the block runs from ry down. With rx 100, width 30 and gap 2, x from 98
    // to 132 hits.
    return rx - gap <= x && x <= rx + m_dWidth + gap && ry - m_dHeight - sp <= y && y <= ry;
}

// After the column case there are three boxes: without a row height one from the measured height,
// in a fit mode an equal share of the row height per paragraph, otherwise one of row count times
// row height.
bool CKvGlyphCompParagraph::HitTest(const double& x, const double& y) {
    CKvGlyphCompChapter* chapter = FindChapter();
    if (chapter == nullptr)
        return false;
    if (IsColumnLayout())
        return ColumnHitTest(x, y);
    const double H = chapter->GetTxtHeight() * chapter->GetPaperScale();
    const double W = std::max(chapter->GetReportedAreaWidth(), m_dLineWidth);
    double rx = 0.0;
    double ry = 0.0;
    GetRootPos(rx, ry);
    INT fitMode = 0;
    double rowHeight = 0.0;
    if (IKvDbText* text = chapter->GetDbText()) {
        text->GetFitMode(&fitMode);
        text->GetRowHeight(&rowHeight);
    }

    if (rowHeight <= 0.0) {
        const double ratio = chapter->GetYPressRatio();
        double gapAbove = 0.0;
        // For the first paragraph the chapter gives back this paragraph, whose bottom lies below
        // ry when it has a height, so no gap is added above.
        if (const CKvGlyph* previous = chapter->GetLeftBrother(this)) {
            const double bottom = RootY(previous) - previous->GetHeight();
            if (bottom >= ry)
                gapAbove = (bottom - ry) / 2.0;
        }
        const double bottom = ry - m_dHeight * ratio;
        double gapBelow = 0.0;
        if (const CKvGlyph* next = chapter->GetRightBrother(this); next != nullptr && next != this) {
            const double nextTop = RootY(next);
            // Each neighbour gets half of the space between them, leaving no dead strip. With this
            // bottom at -24 and the next top at -28, the box reaches down to -26.
            if (nextTop <= bottom)
                gapBelow = (bottom - nextTop) / 2.0;
        }
        // There is no limit on the right: a point far beyond the end of a row still hits the
        // paragraph.
        return rx <= x && bottom - gapBelow <= y && y <= ry + gapAbove;
    }

    if (fitMode != 0) {
        // The lower bound of 1 keeps the division below from dividing by zero.
        const std::size_t count = std::max<std::size_t>(1, chapter->GetChildCount());
        // A row height of 30 shared by three paragraphs gives slices of 10, each hanging down from
        // its paragraph's ry and shifted up by off.
        const double s = rowHeight / static_cast<double>(count);
        const double off = chapter->GetYPressRatio() * (H / 12.0) * 0.5;
        // The slice equals the full row height when there is one paragraph. It is then also tested
        // against the origin instead of ry, and a miss falls through to the test below.
        if (s == rowHeight && 0.0 <= x && x <= W && -s <= y && y <= 0.0)
            return true;
        return 0.0 <= x && x <= W && ry - s + off <= y && y <= ry + off;
    }

    const std::vector<CKvGlyph*> first = RowItems(1);
    double A = -1000000.0;
    double B = -1000000.0;
    for (const CKvGlyph* item : first) {
        // A collects the largest part above the base line and B the largest below it, so a row of
        // mixed heights is measured by its extremes.
        A = std::max(A, item->GetHeight() * item->GetBaseRatio());
        B = std::max(B, item->GetHeight() * (1.0 - item->GetBaseRatio()));
    }
    // The distance from the base line up to the middle of the row: A 8 and B 2 give 3. With no
    // items both keep the same start value and c is 0.
    const double c = A - (A + B) / 2.0;
    double d = 0.0;
    if (!first.empty()) {
        first.back()->GetRootPos(rx, ry);
        d = first.back()->GetHeight() * first.back()->GetBaseRatio();
    }
    // ry - d is the last item's base line, and adding c gives the first row's middle. With ry 0, d
    // 8 and c 3 it is -5; two rows of 20 then span from 5 down to -35.
    const double base = ry - d + c;
    const double u = rowHeight * chapter->GetPaperScale();
    // The hit test also stores the height, so later readers of it see rows times row height.
    // Without rows the former height is kept.
    if (GetRowCount() > 0)
        m_dHeight = u * static_cast<double>(GetRowCount());
    return 0.0 <= x && x <= W && base + u / 2.0 - m_dHeight <= y && y <= base + u / 2.0;
}

bool CKvGlyphCompParagraph::GetItemListByPos(const double& x, const double& y, KvGlyphList& items) {
    const bool hit = CKvGlyphComp::GetItemListByPos(x, y, items);
    if (items.empty() || items.front() == nullptr)
        return hit;
    // A row end is looked for only when the point led to a paragraph. With another glyph in front
    // the list stays as filled and the result is false.
    if (!CKvGlyphTools::IsParagraph(items.front()) && items.front() != this)
        return false;
    if (m_RowEnds.empty() || m_Children.empty())
        return hit;
    // The end of the row nearest to the point: by y across rows, by x across the columns of a vertical text.
    const bool columns = IsColumnLayout();
    CKvGlyph* nearest = nullptr;
    double best = 1e20;
    for (CKvGlyph* end : GetLiveRowEnds()) {
        // A column is measured at its middle: an end at x 50 that is 10 wide counts as 55. A row
        // is measured at its end's root y.
        const double distance =
            columns ? std::fabs(RootX(end) + end->GetWidth() * 0.5 - x) : std::fabs(RootY(end) - y);
        if (distance < best) {
            best = distance;
            nearest = end;
        }
    }
    if (nearest == nullptr)
        return hit;
    // Put before the paragraph, so that the row end is the first item the caller finds, and
    // reported as a hit even if the base class found none.
    items.push_front(nearest);
    return true;
}

// GetItemListByPos dereferences what it gets from here, so only entries still among the children
// pass. The result keeps row order but can be shorter than the row count, so its indexes are not
// row numbers.
std::vector<CKvGlyph*> CKvGlyphCompParagraph::GetLiveRowEnds() const {
    const std::unordered_set<const CKvGlyph*> live(m_Children.begin(), m_Children.end());
    std::vector<CKvGlyph*> ends;
    ends.reserve(m_RowEnds.size());
    for (CKvGlyph* end : m_RowEnds)
        if (end != nullptr && live.count(end) != 0)
            ends.push_back(end);
    return ends;
}

bool CKvGlyphCompParagraph::IsRowStartItem(CKvGlyph* glyph) const {
    return std::find(m_RowStarts.begin(), m_RowStarts.end(), glyph) != m_RowStarts.end();
}

bool CKvGlyphCompParagraph::IsRowEndItem(CKvGlyph* glyph) const {
    return std::find(m_RowEnds.begin(), m_RowEnds.end(), glyph) != m_RowEnds.end();
}

bool CKvGlyphCompParagraph::IsParaStartItem(CKvGlyph* glyph) const {
    return !m_Children.empty() && m_Children.front() == glyph;
}

bool CKvGlyphCompParagraph::IsParaEndItem(CKvGlyph* glyph) const {
    return !m_Children.empty() && m_Children.back() == glyph;
}

bool CKvGlyphCompParagraph::IsLastParagraph() const {
    const CKvGlyphComp* parent = KvGlyphCast<CKvGlyphComp>(m_pParent);
    return parent != nullptr && !parent->GetChildList().empty() && parent->GetChildList().back() == this;
}

// The index counts from 0. On success last points at the row's end glyph itself, not past it; on
// failure neither iterator may be used.
bool CKvGlyphCompParagraph::FindRow(std::size_t index, KvGlyphChildren::const_iterator& first,
                                    KvGlyphChildren::const_iterator& last) const {
    if (index >= m_RowStarts.size() || index >= m_RowEnds.size())
        return false;
    // Row entries may name glyphs destroyed since the last layout: they are compared, never followed. A
    // glyph stands in the children once, so a row of the second half is looked for from the end (the
    // layout asks for the last row of every paragraph).
    if (2 * index >= m_RowStarts.size()) {
        const auto from = std::find(m_Children.rbegin(), m_Children.rend(), m_RowStarts[index]);
        if (from == m_Children.rend())
            return false;
        // base() of a reverse iterator points one past the element found, hence the step back.
        first = std::prev(from.base());
    } else {
        first = std::find(m_Children.begin(), m_Children.end(), m_RowStarts[index]);
    }
    if (first == m_Children.end())
        return false;
    // Searching from the start onwards rejects a row whose end now stands before its start.
    last = std::find(first, m_Children.end(), m_RowEnds[index]);
    return last != m_Children.end();
}

std::vector<std::pair<std::size_t, std::size_t>>
CKvGlyphCompParagraph::RowSpans(std::size_t& o_nChildren) const {
    // A row runs from its start through the first child after it that is its end; rows whose start or end
    // is no longer a child hold nothing. Only the rows' ends are looked up, by their first place among the
    // children.
    const std::size_t rows = std::min(m_RowStarts.size(), m_RowEnds.size());
    // The places are inclusive. Children a, b, c, d with rows a to b and c to d give {0, 1} and
    // {2, 3}.
    std::vector<std::pair<std::size_t, std::size_t>> spans(rows, {kNoRow, kNoRow});
    if (rows <= kFewRows) {
        // A paragraph of a few rows (a short text has one) compares each child with the rows' ends instead
        // of building a map of them.
        std::array<std::size_t, kFewRows> starts;
        std::array<std::size_t, kFewRows> ends;
        starts.fill(kNoRow);
        ends.fill(kNoRow);
        std::size_t count = 0;
        for (const CKvGlyph* child : m_Children) {
            for (std::size_t r = 0; r < rows; ++r) {
                // There is no early exit after a match, since one child can be both start and end
                // of a one-glyph row or appear in several rows.
                if (starts[r] == kNoRow && m_RowStarts[r] == child)
                    starts[r] = count;
                if (ends[r] == kNoRow && m_RowEnds[r] == child)
                    ends[r] = count;
            }
            ++count;
        }
        o_nChildren = count;
        for (std::size_t r = 0; r < rows; ++r) {
            if (starts[r] != kNoRow && ends[r] != kNoRow && ends[r] >= starts[r])
                spans[r] = {starts[r], ends[r]};
        }
        return spans;
    }
    std::unordered_map<const CKvGlyph*, std::size_t> position;
    position.reserve(2 * rows);
    for (std::size_t r = 0; r < rows; ++r) {
        // emplace leaves an existing key alone, so a glyph that is both start and end shares one
        // entry and both lookups give the same place.
        position.emplace(m_RowStarts[r], kNoRow);
        position.emplace(m_RowEnds[r], kNoRow);
    }
    std::size_t count = 0;
    for (const CKvGlyph* child : m_Children) {
        if (const auto found = position.find(child); found != position.end() && found->second == kNoRow)
            found->second = count;
        ++count;
    }
    o_nChildren = count;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t start = position.at(m_RowStarts[r]);
        const std::size_t end = position.at(m_RowEnds[r]);
        if (start != kNoRow && end != kNoRow && end >= start)
            spans[r] = {start, end};
    }
    return spans;
}

std::vector<LONG> CKvGlyphCompParagraph::RowOrders() const {
    // A glyph belongs to the first row that holds it.
    std::size_t count = 0;
    const auto spans = RowSpans(count);
    std::vector<LONG> orders(count, 0);
    for (std::size_t r = 0; r < spans.size(); ++r) {
        if (spans[r].first == kNoRow)
            continue;
        for (std::size_t i = spans[r].first; i <= spans[r].second; ++i) {
            // Order 0 means in no row, so the first row to claim a glyph keeps it. Spans {0, 2}
            // and {2, 3} give orders 1, 1, 1, 2.
            if (orders[i] == 0)
                orders[i] = static_cast<LONG>(r + 1);
        }
    }
    return orders;
}

std::vector<std::vector<CKvGlyph*>> CKvGlyphCompParagraph::EveryRowItems() const {
    std::size_t count = 0;
    const auto spans = RowSpans(count);
    std::vector<std::vector<CKvGlyph*>> rows(spans.size());
    // Each row's run is read off the children where it starts, walking on from the row before (rows come in
    // order; one that starts further back walks from the first child): no copy of the children is made.
    auto at = m_Children.begin();
    std::size_t place = 0;
    for (std::size_t r = 0; r < spans.size(); ++r) {
        // The row's list stays empty instead of being left out, so that position r still means row
        // r.
        if (spans[r].first == kNoRow)
            continue;
        if (spans[r].first < place) {
            at = m_Children.begin();
            place = 0;
        }
        // The iterator and place have to move together; the distance is counted from the last
        // row's start, not its end.
        std::advance(at, static_cast<std::ptrdiff_t>(spans[r].first - place));
        place = spans[r].first;
        auto last = at;
        // One more than the span's length, because assign stops before its second iterator.
        std::advance(last, static_cast<std::ptrdiff_t>(spans[r].second - spans[r].first) + 1);
        rows[r].assign(at, last);
    }
    return rows;
}

const CKvGlyphCompParagraph::RowIndex& CKvGlyphCompParagraph::CurrentRowIndex() const {
    if (m_pRowIndex == nullptr)
        m_pRowIndex = std::make_unique<RowIndex>();
    RowIndex& index = *m_pRowIndex;
    // The vector lengths catch rows added or dropped without a raised edit count. Code that
    // overwrites entries in place has to raise m_uRowEdits, or equal lengths keep the old index in
    // use.
    if (index.childEdits == GetChildEdits() && index.rowEdits == m_uRowEdits &&
        index.starts == m_RowStarts.size() && index.ends == m_RowEnds.size())
        return index;
    index.rows.clear();
    index.childEdits = GetChildEdits();
    index.rowEdits = m_uRowEdits;
    index.starts = m_RowStarts.size();
    index.ends = m_RowEnds.size();
    const std::vector<LONG> orders = RowOrders();
    LONG place = 0;
    for (const CKvGlyph* child : m_Children) {
        // Children in no row get no entry, yet they still count in place, which is a position
        // among all children.
        if (const LONG order = orders[static_cast<std::size_t>(place)]; order != 0)
            index.rows.emplace(child, RowPlace{order, place});
        ++place;
    }
    return index;
}

// The glyph serves only as a key and is not dereferenced. The result counts from 1, with 0 for a
// glyph in no row.
LONG CKvGlyphCompParagraph::GetRowOrder(CKvGlyph* glyph) const {
    const RowIndex& index = CurrentRowIndex();
    const auto found = index.rows.find(glyph);
    return found == index.rows.end() ? 0 : found->second.row;
}

void CKvGlyphCompParagraph::PutRowSelectionBox(std::size_t row, double top, double height) {
    // Rows may be stored in any order: the vector grows up to the highest row given, and this
    // method does not shrink it.
    if (row >= m_RowBoxes.size())
        m_RowBoxes.resize(row + 1);
    m_RowBoxes[row] = SelectionBox{top, height};
}

CKvGlyphCompParagraph::ColumnBox*
CKvGlyphCompParagraph::SetColumnSelectionBoxes(const std::vector<std::vector<CKvGlyph*>>& columns) {
    std::size_t count = 0;
    for (const std::vector<CKvGlyph*>& column : columns)
        count += column.size();
    // A paragraph laid out again has as many glyphs as before, mostly: the vector stays as it is.
    m_ColumnBoxes.resize(count);
    // One slot per glyph, for the caller to fill. Reused slots hold their former contents until
    // overwritten, and the pointer is good only until the vector is resized again.
    return m_ColumnBoxes.data();
}

const CKvGlyphCompParagraph::SelectionBox*
CKvGlyphCompParagraph::FindSelectionBox(const CKvGlyph* child) const {
    // Only direct children have a box; a glyph nested inside a child gives null.
    if ((m_RowBoxes.empty() && m_ColumnBoxes.empty()) || child == nullptr || child->GetParent() != this)
        return nullptr;
    const RowIndex& index = CurrentRowIndex();
    const auto found = index.rows.find(child);
    if (m_ColumnBoxes.empty()) {
        if (found == index.rows.end())
            return nullptr;
        // Row orders count from 1 and boxes from 0, so a glyph of row 3 reads m_RowBoxes[2].
        const auto row = static_cast<std::size_t>(found->second.row - 1);
        return row < m_RowBoxes.size() ? &m_RowBoxes[row] : nullptr;
    }
    // A glyph stands where the layout placed it until children are inserted or removed before it; then it is
    // looked for among the glyphs the layout placed.
    const std::size_t place =
        found != index.rows.end() ? static_cast<std::size_t>(found->second.child) : kNoRow;
    // The glyph comparison notices a shift: after one insertion at the front, the glyph of slot 4
    // has place 5, where the slot names another glyph.
    if (place < m_ColumnBoxes.size() && m_ColumnBoxes[place].glyph == child)
        return &m_ColumnBoxes[place].box;
    const auto at = std::find_if(m_ColumnBoxes.begin(), m_ColumnBoxes.end(),
                                 [child](const ColumnBox& box) { return box.glyph == child; });
    // Null for a glyph inserted since the layout, which has no slot yet.
    return at != m_ColumnBoxes.end() ? &at->box : nullptr;
}

// Appends to items without clearing them, and adds nothing for a row below 1 or one that cannot be
// found.
void CKvGlyphCompParagraph::GetRowItem(const int& row, std::vector<CKvGlyph*>& items) const {
    KvGlyphChildren::const_iterator first;
    KvGlyphChildren::const_iterator last;
    if (row < 1 || !FindRow(static_cast<std::size_t>(row - 1), first, last))
        return;
    items.insert(items.end(), first, std::next(last));
}

std::vector<CKvGlyph*> CKvGlyphCompParagraph::RowItems(LONG row) const {
    std::vector<CKvGlyph*> items;
    GetRowItem(static_cast<int>(row), items);
    return items;
}

// Null for an empty list, which is how a row that no longer exists reaches the callers. The first
// of equally near items wins: for 15 among items at 0, 10 and 20 it is the one at 10.
CKvGlyph* CKvGlyphCompParagraph::GetNearestItem(std::vector<CKvGlyph*> items, const double& at) const {
    CKvGlyph* nearest = nullptr;
    double best = 100000000000.0;
    for (CKvGlyph* item : items) {
        const double distance = std::fabs(at - AcrossOf(item));
        if (distance < best) {
            best = distance;
            nearest = item;
        }
    }
    return nearest;
}
