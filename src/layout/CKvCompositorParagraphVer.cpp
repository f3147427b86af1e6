#include "src/layout/CKvCompositorParagraphVer.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvParagraphsOf.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/KvLineBreak.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// A composite lays its own children out at natural size before the column measures it.
void PrepareGlyph(CKvGlyph* glyph) {
    if (CKvCompChar* comp = KvGlyphCast<CKvCompChar>(glyph))
        comp->Compose(0, 1.0, 1.0);
}

void RemoveStoredRatio(CKvGlyphCompParagraph* paragraph) {
    const KvGlyphChildren& children = paragraph->GetChildList();
    if (!children.empty())
        children.front()->DeletAttribute(GAID_RATIO);
}

// Every character of a text stands in a cell of one height, from the greatest ascent of its characters above
// their baselines to their greatest descent, its baseline where the cell's is; any other glyph in a cell of
// its own height. So the characters of a column follow each other by one advance, whatever their ink, and
// stand level with those of the other columns.
struct ColumnCell {
    double ascent = 0.0;
    double descent = 0.0;
};

ColumnCell ColumnCellOf(const CKvGlyphCompChapter* chapter) {
    ColumnCell cell;
    for (const CKvGlyphCompParagraph* paragraph : KvParagraphsOf(chapter)) {
        for (const CKvGlyph* g : paragraph->GetChildList()) {
            if (!CKvGlyphTools::IsChar(g))
                continue;
            cell.ascent = std::max(cell.ascent, g->GetHeight() * g->GetBaseRatio());
            cell.descent = std::max(cell.descent, g->GetHeight() * (1.0 - g->GetBaseRatio()));
        }
    }
    return cell;
}

double CellOf(const CKvGlyph* glyph, const ColumnCell& cell) {
    return CKvGlyphTools::IsChar(glyph) ? cell.ascent + cell.descent : glyph->GetHeight();
}

// How far below its cell's top a glyph's box stands.
double DropInCell(const CKvGlyph* glyph, const ColumnCell& cell) {
    return CKvGlyphTools::IsChar(glyph) ? cell.ascent - glyph->GetHeight() * glyph->GetBaseRatio() : 0.0;
}

bool In(std::initializer_list<int> classes, int value) {
    return std::find(classes.begin(), classes.end(), value) != classes.end();
}

int StayWhen(bool stays) {
    return stays ? BREAKFLAG_STAY : BREAKFLAG_BREAK;
}

} // namespace

void CKvCompositorParagraphVer::BeginLayout(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) {
    ReadLayout(m_Values, paragraph, chapter);
    m_Values.ls = chapter->GetTxtLineSpace();
    const ColumnCell cell = ColumnCellOf(chapter);
    m_Values.cellAscent = cell.ascent;
    m_Values.cellDescent = cell.descent;
}

void CKvCompositorParagraphVer::SplitRows(Fit fit) {
    if (fit == Fit::OneRow)
        NotWrapSplitePara2Row(m_Values);
    else
        SplitePara2Row(m_Values);
}

void CKvCompositorParagraphVer::PlaceRows(Fit) {
    // One pitch, the chapter's line distance, between the columns of a paragraph and between paragraphs.
    const Values& v = m_Values;
    CalcGlyphPos(v, v.h * v.ls);
}

void CKvCompositorParagraphVer::SplitePara2Row(const Values& v) {
    const ColumnCell cell{v.cellAscent, v.cellDescent};
    std::vector<std::vector<CKvGlyph*>>& columns = m_Rows.m_Rows;
    std::vector<double>& widths = m_Rows.m_RowHeights;
    columns.emplace_back();
    widths.push_back(0.0);
    RemoveStoredRatio(v.paragraph);
    const bool breaks = !(std::fabs(v.paragraph->GetLineWidth()) < kKvLayoutZero);
    const bool acad = v.chapter->GetCompositorFlag() == COMPOSITOR_ACAD;
    const double limit = v.chapter->GetEditorHeight();
    // The length of every column, the spacing after its last glyph included.
    std::vector<double> lengths{0.0};
    std::size_t i = 0;
    for (CKvGlyph* g : v.paragraph->GetChildList()) {
        PrepareGlyph(g);
        const double d = CellOf(g, cell) + v.sp;
        const double next = lengths[i] + d;
        // The first glyph stays in the first column even when it alone passes the limit.
        bool stays = !breaks || next <= limit || (i == 0 && columns[0].empty());
        // The next column takes the glyphs of this one from here on, and g.
        std::size_t from = columns[i].size();
        // A closing mark never starts a column: the run it closes goes on with it, unless that run is all the
        // column holds; then the mark stays, beyond the limit.
        if (!stays && KvIsClosingMark(g, acad)) {
            from = KvClosedRunStart(columns[i], acad);
            stays = from == 0;
        }
        if (stays) {
            lengths[i] = next;
            columns[i].push_back(g);
            widths[i] = std::max(widths[i], g->GetWidth());
            continue;
        }
        std::vector<CKvGlyph*> column(columns[i].begin() + static_cast<std::ptrdiff_t>(from),
                                      columns[i].end());
        column.push_back(g);
        if (from < columns[i].size()) {
            columns[i].resize(from);
            lengths[i] = 0.0;
            widths[i] = 0.0;
            for (const CKvGlyph* kept : columns[i]) {
                lengths[i] += CellOf(kept, cell) + v.sp;
                widths[i] = std::max(widths[i], kept->GetWidth());
            }
        }
        double length = 0.0;
        double width = 0.0;
        for (const CKvGlyph* moved : column) {
            length += CellOf(moved, cell) + v.sp;
            width = std::max(width, moved->GetWidth());
        }
        columns.push_back(std::move(column));
        lengths.push_back(length);
        widths.push_back(width);
        ++i;
    }
    v.paragraph->SetHeight(*std::max_element(lengths.begin(), lengths.end()) - v.sp);
}

void CKvCompositorParagraphVer::NotWrapSplitePara2Row(const Values& v) {
    const ColumnCell cell{v.cellAscent, v.cellDescent};
    m_Rows.OpenRow();
    m_Rows.m_RowHeights.push_back(0.0);
    RemoveStoredRatio(v.paragraph);
    std::vector<CKvGlyph*>& column = m_Rows.m_Rows[0];
    double& width = m_Rows.m_RowHeights[0];
    double y = 0.0;
    for (CKvGlyph* g : v.paragraph->GetChildList()) {
        PrepareGlyph(g);
        y += CellOf(g, cell) + v.sp;
        column.push_back(g);
        width = std::max(width, g->GetWidth());
    }
    v.paragraph->SetHeight(y - v.sp);
}

void CKvCompositorParagraphVer::CompressSplitePara2Row(const Values& v) {
    const ColumnCell cell{v.cellAscent, v.cellDescent};
    m_Rows.OpenRow();
    m_Rows.m_RowHeights.push_back(0.0);
    std::vector<CKvGlyph*>& column = m_Rows.m_Rows[0];
    double& width = m_Rows.m_RowHeights[0];
    const KvGlyphChildren& children = v.paragraph->GetChildList();
    // A paragraph without a line width has no frame to be pressed into: it keeps its natural length rather
    // than dropping its glyphs out of the layout.
    double ratio = 1.0;
    if (v.paragraph->GetLineWidth() > 0.0) {
        double natural = 0.0;
        for (CKvGlyph* g : children) {
            PrepareGlyph(g);
            natural += CellOf(g, cell) + v.sp;
        }
        natural -= v.sp;
        double frameHeight = 0.0;
        if (IKvDbText* text = v.chapter->GetDbText())
            text->GetAreaHeight(&frameHeight);
        if (natural > frameHeight && natural > 0.0)
            ratio = frameHeight / natural;
    }
    v.paragraph->SetYPressRatio(ratio);
    double length = 0.0;
    for (CKvGlyph* g : children) {
        if (CKvCompChar* comp = KvGlyphCast<CKvCompChar>(g))
            comp->Compose(1, 1.0, ratio);
        length += CellOf(g, cell) * ratio + v.h * v.cs * ratio;
        column.push_back(g);
        width = std::max(width, g->GetWidth() * ratio);
    }
    v.paragraph->SetHeight(length - v.h * v.cs * ratio);
}

void CKvCompositorParagraphVer::CalcGlyphPos(const Values& v, double pitch) {
    std::vector<std::vector<CKvGlyph*>>& columns = m_Rows.m_Rows;
    const std::vector<double>& widths = m_Rows.m_RowHeights;
    // Every column is as wide as the widest, so that the columns stand one pitch apart.
    const double width = widths.empty() ? 0.0 : *std::max_element(widths.begin(), widths.end());
    double total = 0.0;
    if (!widths.empty())
        total = static_cast<double>(widths.size()) * width + static_cast<double>(widths.size() - 1) * pitch;
    // The first column stands at the right, the last at x = 0.
    double x = total;
    CKvGlyphCompParagraph::ColumnBox* boxes = v.paragraph->SetColumnSelectionBoxes(columns);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        x -= width;
        SortPerRow(v, columns[k], x, width, boxes);
        boxes += columns[k].size();
        x -= pitch;
    }
    v.paragraph->SetWidth(total);
    v.paragraph->SetRelativePos(0.0, 0.0);
}

void CKvCompositorParagraphVer::CompressCalcGlyphPos(const Values& v) {
    if (!m_Rows.m_Rows.empty()) {
        CompressSortPerRow(v, m_Rows.m_Rows[0], 0.0, v.paragraph->SetColumnSelectionBoxes(m_Rows.m_Rows));
        v.paragraph->SetWidth(m_Rows.m_RowHeights[0]);
    }
    v.paragraph->SetRelativePos(0.0, 0.0);
}

void CKvCompositorParagraphVer::SortPerRow(const Values& v, std::vector<CKvGlyph*>& column, double const& x,
                                           double width, CKvGlyphCompParagraph::ColumnBox* boxes) {
    const ColumnCell cell{v.cellAscent, v.cellDescent};
    double depth = 0.0;
    for (CKvGlyph* g : column) {
        // Each glyph stands in the middle of the column, on its cell's baseline.
        g->SetRelativePos(x + (width - g->GetWidth()) / 2.0, -depth - DropInCell(g, cell));
        // A selection in a column is drawn as one band down the column.
        const double step = CellOf(g, cell) + v.sp;
        *boxes++ = {{-depth, step}, g};
        depth += step;
    }
}

void CKvCompositorParagraphVer::CompressSortPerRow(const Values& v, std::vector<CKvGlyph*>& column,
                                                   double const& x, CKvGlyphCompParagraph::ColumnBox* boxes) {
    const ColumnCell cell{v.cellAscent, v.cellDescent};
    const double r = v.paragraph->GetYPressRatio();
    double depth = 0.0;
    for (CKvGlyph* g : column) {
        const double height = CellOf(g, cell);
        g->SetRelativePos(x, -depth - DropInCell(g, cell) * r);
        *boxes++ = {{-depth, (height + v.sp) * r}, g};
        depth += height * r + v.sp * r;
    }
}

bool CKvCompositorParagraphVer::AdjustAlign(CKvGlyphCompParagraph* paragraph) {
    std::vector<CKvGlyph*> column;
    double sp = 0.0;
    const CKvGlyphCompChapter* chapter = LastRow(paragraph, column, sp);
    if (chapter == nullptr)
        return false;
    if (column.empty())
        return true;
    const ColumnCell cell = ColumnCellOf(chapter);
    double length = -sp;
    for (const CKvGlyph* g : column)
        length += CellOf(g, cell) + sp;
    const int row = chapter->GetTxtAlign() / 3;
    double offset = 0.0;
    if (row == 1)
        offset = (length - paragraph->GetHeight()) / 2.0;
    else if (row == 2)
        offset = length - paragraph->GetHeight();
    double depth = 0.0;
    // The last column's glyphs are the last the layout stored boxes for.
    std::size_t place =
        paragraph->GetColumnBoxCount() - std::min(column.size(), paragraph->GetColumnBoxCount());
    for (CKvGlyph* g : column) {
        double x = 0.0;
        double y = 0.0;
        g->GetRelativePos(x, y);
        g->SetRelativePos(x, offset - depth - DropInCell(g, cell));
        if (CKvGlyphCompParagraph::SelectionBox* box = paragraph->ColumnSelectionBox(place++, g))
            box->top = offset - depth;
        depth += CellOf(g, cell) + sp;
    }
    return true;
}

void CKvCompositorParagraphVer::CompressAdjustAlign(CKvGlyphCompParagraph* paragraph, double ratio) {
    if (paragraph == nullptr)
        return;
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(paragraph);
    if (chapter == nullptr)
        return;
    const double sp = chapter->GetTxtHeight() * chapter->GetPaperScale() * chapter->GetTxtCharSpace();
    std::vector<CKvGlyph*> column;
    paragraph->GetRowItem(1, column);
    const ColumnCell cell = ColumnCellOf(chapter);
    double depth = 0.0;
    std::size_t place = 0;
    for (CKvGlyph* g : column) {
        if (CKvCompChar* comp = KvGlyphCast<CKvCompChar>(g))
            comp->Compose(1, 1.0, ratio);
        double x = 0.0;
        double y = 0.0;
        g->GetRelativePos(x, y);
        g->SetRelativePos(x, -depth - DropInCell(g, cell) * ratio);
        if (CKvGlyphCompParagraph::SelectionBox* box = paragraph->ColumnSelectionBox(place++, g))
            box->top = -depth;
        depth += ratio * CellOf(g, cell) + sp * ratio;
    }
    paragraph->SetWidth(ratio * paragraph->GetWidth());
}

int CKvCompositorParagraphVer::JudgeCharState(CKvGlyph* glyph, int prev, int prevPrev, int& flag) {
    if (glyph == nullptr)
        return BREAKCLASS_NONE;
    // Columns keep no fraction or roughness symbol at their start.
    if (!CKvGlyphTools::IsChar(glyph))
        return KvJudgeCompositeBreak(glyph, prev, false, false, flag);
    CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(glyph);
    if (ch == nullptr)
        return BREAKCLASS_NONE;
    WCHAR c = 0;
    ch->GetChar(c);
    auto in = [c](std::u16string_view set) { return set.find(c) != std::u16string_view::npos; };
    if (ch->GetCharType() != 2) {
        if (in(kKvClosingSet)) {
            flag = StayWhen(prev != BREAKCLASS_CLOSING);
            return BREAKCLASS_CLOSING;
        }
        if (in(kKvOpeningSet)) {
            flag = BREAKFLAG_BREAK;
            return BREAKCLASS_OPENING;
        }
        flag = StayWhen(prev == BREAKCLASS_OPENING);
        return BREAKCLASS_WIDE;
    }
    if (c >= u'0' && c <= u'9') {
        if (prev == BREAKCLASS_POINT)
            flag = StayWhen(prevPrev == BREAKCLASS_DIGIT);
        else
            flag = StayWhen(In({2, 5, 6, 7, 8, 10, 11}, prev));
        return BREAKCLASS_DIGIT;
    }
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
        flag = StayWhen(In({BREAKCLASS_LETTER, BREAKCLASS_RADIUS, BREAKCLASS_OPENING}, prev));
        return c == u'R' ? BREAKCLASS_RADIUS : BREAKCLASS_LETTER;
    }
    if (c == u'%') {
        flag = StayWhen(In({BREAKCLASS_DIGIT, BREAKCLASS_OPENING}, prev));
        return BREAKCLASS_PERCENT;
    }
    if (c == u'.') {
        flag = BREAKFLAG_STAY;
        return BREAKCLASS_POINT;
    }
    if (c == u'+' || c == u'-') {
        flag = StayWhen(prev == BREAKCLASS_OPENING);
        return c == u'+' ? BREAKCLASS_PLUS : BREAKCLASS_MINUS;
    }
    if (c == u' ' || c == u'\t') {
        flag = BREAKFLAG_BREAK;
        return BREAKCLASS_SPACE;
    }
    if (in(kKvWesternOpeningSet)) {
        flag = BREAKFLAG_BREAK;
        return BREAKCLASS_OPENING;
    }
    if (in(kKvWesternClosingSet)) {
        flag = StayWhen(prev != BREAKCLASS_CLOSING);
        return BREAKCLASS_CLOSING;
    }
    int symbol = 0;
    if (KvManageSpeCharOut(glyph, symbol)) {
        switch (symbol) {
        case DRAFTSYMBOL_DEGREE:
            flag = BREAKFLAG_STAY;
            return BREAKCLASS_DEGREE;
        case DRAFTSYMBOL_DIAMETER:
            flag = StayWhen(prev == BREAKCLASS_OPENING);
            return BREAKCLASS_DIAMETER;
        case DRAFTSYMBOL_PLUSMINUS:
            flag = StayWhen(In({BREAKCLASS_DIGIT, BREAKCLASS_OPENING}, prev));
            return BREAKCLASS_PLUSMINUS;
        case DRAFTSYMBOL_MULTIPLY:
            flag = BREAKFLAG_STAY;
            return BREAKCLASS_MULTIPLY;
        default:
            return BREAKCLASS_NONE;
        }
    }
    flag = BREAKFLAG_BREAK;
    return BREAKCLASS_OTHER;
}
