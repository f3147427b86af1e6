// Freezing a laid-out text for drawing (UniteGlyph): the corner points of every row into the border and the
// entity box, the root chapter placed at the insertion point by the alignment, runs merged by the chapter,
// the merged glyphs flattened into one of the chapter's draw lists, and the compositors dropped.
//
// Decisions:
// - A frameless text of several rows is placed as one block: the block of all rows (as the layout put them)
//   is aligned at the insertion point and every row keeps its place in it. For one row this is the row
//   placed by the alignment table.
// - A mirrored text is mirrored once, after all rows, about the axis that its first row gives.
#include "src/entity/CKvDbText.h"

#include "platform/com/LibraryLock.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvGlyphUniteMaj.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvParagraphsOf.h"
#include "src/layout/CKvGlyphSelection.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <span>
#include <utility>
#include <vector>

// One laid-out row in the root's coordinates: its left and top, length along and across the writing
// direction, the parts above and below the base line, and its paragraph's horizontal press ratio.
struct KvTextRowBox {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double depth = 0.0;
    double above = 0.0;
    double below = 0.0;
    double xPress = 1.0;
    double firstBase = 0.0;
};

namespace {

constexpr double kNoFrame = 0.001;
constexpr double kNoRotation = 1e-9;

double LeftBearingOf(const CKvGlyph* i_pGlyph) {
    if (const auto* ch = KvGlyphCast<CKvCharGlyph>(i_pGlyph))
        return ch->GetLeftBearing();
    if (const auto* run = KvGlyphCast<CKvStringGlyph>(i_pGlyph))
        return run->GetLeftBearing();
    return 0.0;
}

// The rows of every paragraph, measured as the layout left them.
template <class Measure>
std::vector<KvTextRowBox> MeasureRows(CKvGlyphCompChapter* i_pRoot, Measure&& i_Measure) {
    std::vector<KvTextRowBox> rows;
    for (CKvGlyphCompParagraph* paragraph : KvParagraphsOf(i_pRoot)) {
        double px = 0.0, py = 0.0;
        paragraph->GetRelativePos(px, py);
        for (const std::vector<CKvGlyph*>& items : paragraph->EveryRowItems()) {
            if (items.empty())
                continue;
            KvTextRowBox box = i_Measure(items);
            box.left += px;
            box.top += py;
            box.xPress = paragraph->GetXPressRatio();
            rows.push_back(box);
        }
    }
    return rows;
}

// Where a box of the given size goes at (X, Y) by the alignment code; false for a code outside 0 to 11.
// Codes 9 to 11 put the base line at Y, with `above` over it.
bool AlignedCorner(INT i_iAlign, double X, double Y, double W, double D, double above, double& o_dLeft,
                   double& o_dTop) {
    if (i_iAlign < 0 || i_iAlign > 11)
        return false;
    const int column = i_iAlign % 3;
    o_dLeft = column == 0 ? X : (column == 1 ? X - W / 2.0 : X - W);
    switch (i_iAlign / 3) {
    case 0:
        o_dTop = Y;
        break;
    case 1:
        o_dTop = Y + D / 2.0;
        break;
    case 2:
        o_dTop = Y + D;
        break;
    default:
        o_dTop = Y + above;
        break;
    }
    return true;
}

// Reflects p about the line through a and b.
XYZ Reflected(const XYZ& p, const XYZ& a, const XYZ& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0))
        return p;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    const double fx = a.x + t * dx;
    const double fy = a.y + t * dy;
    return XYZ(2.0 * fx - p.x, 2.0 * fy - p.y, 0.0);
}

bool IsVisibleUnit(char16_t c) {
    return std::iswgraph(static_cast<wint_t>(c)) != 0 || (c >= 33 && c <= 65276) ||
           (c >= 65281 && c <= 65509);
}

} // namespace

HRESULT CKvDbText::UniteGlyph() {
    return UniteKeeping(nullptr);
}

KvMergedPieces CKvDbText::PiecesToMerge() const {
    KvMergedPieces pieces;
    for (const CKvGlyphCompParagraph* paragraph : KvParagraphsOf(m_pRoot)) {
        KvMergedPieces::Paragraph& place = pieces.paragraphs.emplace_back();
        paragraph->GetRelativePos(place.x, place.y);
        place.xPress = paragraph->GetXPressRatio();
        place.yPress = paragraph->GetYPressRatio();
        place.rowStarts = paragraph->GetRowStarts().size();
        place.rowEnds = paragraph->GetRowEnds().size();
    }
    m_pRoot->GetRelativePos(pieces.rootX, pieces.rootY);
    m_pRoot->GetRootCache(pieces.cacheX, pieces.cacheY);
    pieces.yPress = m_pRoot->GetYPressRatio();
    pieces.shapeList = m_pRoot->GetUseShapeList();
    return pieces;
}

namespace {

constexpr std::size_t kNoParagraph = static_cast<std::size_t>(-1);

// The paragraphs that take the merged glyphs kept from the last merge: the first ones and the last ones
// read from what the kept ones were merged from, standing where they stood.
struct KvKeptParagraphs {
    std::size_t count = 0;
    std::size_t from = kNoParagraph;
};

// The row entries of the paragraphs from the first given to the end.
std::pair<std::size_t, std::size_t> RowsFrom(const KvMergedPieces& i_Pieces, std::size_t i_uFirst) {
    std::pair<std::size_t, std::size_t> rows(0, 0);
    for (std::size_t i = i_uFirst; i < i_Pieces.paragraphs.size(); ++i) {
        rows.first += i_Pieces.paragraphs[i].rowStarts;
        rows.second += i_Pieces.paragraphs[i].rowEnds;
    }
    return rows;
}

KvKeptParagraphs KeptCount(const KvMergeKeep& i_Keep, const KvMergedPieces& i_Now) {
    const KvMergedPieces* before = i_Keep.before;
    if (before == nullptr || !before->IsMarked() || !before->SamePlace(i_Now) ||
        before->bounds.front() != 0 || i_Keep.glyphs.size() != before->bounds.back())
        return {};
    const std::size_t most = std::min({i_Keep.keepable, before->paragraphs.size(), i_Now.paragraphs.size()});
    KvKeptParagraphs kept;
    std::size_t starts = 0;
    std::size_t ends = 0;
    while (kept.count < most && before->paragraphs[kept.count] == i_Now.paragraphs[kept.count]) {
        starts += before->paragraphs[kept.count].rowStarts;
        ends += before->paragraphs[kept.count].rowEnds;
        ++kept.count;
    }
    // The row entries the last merge left must be those of its paragraphs.
    if (starts > i_Keep.rowStarts.size() || ends > i_Keep.rowEnds.size())
        return {};
    // The last paragraphs stand where they stood only while every one of them does; their row entries are
    // the last of the last merge's, which must be all of its paragraphs' own.
    const std::size_t from = i_Keep.keepableFrom;
    if (from < kept.count || from >= i_Now.paragraphs.size() ||
        before->paragraphs.size() != i_Now.paragraphs.size() ||
        !std::equal(i_Now.paragraphs.begin() + static_cast<std::ptrdiff_t>(from), i_Now.paragraphs.end(),
                    before->paragraphs.begin() + static_cast<std::ptrdiff_t>(from)))
        return kept;
    if (RowsFrom(*before, 0) == std::pair(i_Keep.rowStarts.size(), i_Keep.rowEnds.size()))
        kept.from = from;
    return kept;
}

} // namespace

HRESULT CKvDbText::UniteKeeping(KvMergeKeep* io_pKeep) {
    const CKvLibraryLock lock;
    if (m_pRoot != nullptr && m_pRoot->HasSelection() && !GenerateDisplayData())
        return S_FALSE;
    if (m_pRoot == nullptr)
        return S_OK;
    bool marked = false;
    KvMergedPieces pieces;
    if (m_byUnited == 0) {
        const auto paragraphs = KvParagraphsOf(m_pRoot);
        if (paragraphs.size() == 1 && paragraphs.front()->GetRowCount() == 1)
            m_pRoot->SetSingleLine(true);
        INT direction = 0;
        GetTextDirection(&direction);
        const std::pair<double, double> block =
            direction == 0 ? BuildRowBorderHorizontal() : BuildRowBorderVertical();
        PlaceRoot(direction != 0, block);
        const bool merges = !m_pRoot->GetDrawDataState() && m_pRoot->GetChildCount() != 0;
        if (io_pKeep != nullptr && merges)
            pieces = PiecesToMerge();
        const KvKeptParagraphs kept =
            io_pKeep != nullptr && merges ? KeptCount(*io_pKeep, pieces) : KvKeptParagraphs{};
        const bool keeps = kept.count != 0 || kept.from != kNoParagraph;
        CKvGlyphUniteMaj::KeptParagraphs keptGlyphs;
        if (keeps) {
            keptGlyphs.glyphs = &io_pKeep->glyphs;
            keptGlyphs.bounds = &io_pKeep->before->bounds;
            keptGlyphs.walks = &io_pKeep->before->walks;
            keptGlyphs.count = kept.count;
            keptGlyphs.from = kept.from;
            keptGlyphs.held = &io_pKeep->held;
        }
        CKvGlyphUniteMaj::KeepParagraphs(keeps ? &keptGlyphs : nullptr);
        m_pRoot->UniteGlyph();
        ++m_uMergeSerial;
        // Only a replace-all that goes on marks the pieces for its next call.
        if (io_pKeep != nullptr) {
            pieces.bounds = CKvGlyphUniteMaj::ParagraphBounds();
            pieces.walks = CKvGlyphUniteMaj::ParagraphWalks();
            pieces.serial = m_uMergeSerial;
        }
        CKvGlyphUniteMaj::KeepParagraphs(nullptr);
        if (keeps) {
            // The merge owns the kept glyphs it put out; the row entries of their paragraphs are the last
            // merge's.
            const auto first = RowsFrom(pieces, 0);
            const auto after = RowsFrom(pieces, kept.count);
            const auto last =
                keptGlyphs.tookLast ? RowsFrom(pieces, kept.from) : std::pair<std::size_t, std::size_t>();
            const std::span<CKvGlyph* const> starts(io_pKeep->rowStarts);
            const std::span<CKvGlyph* const> ends(io_pKeep->rowEnds);
            m_pRoot->KeepRowItems(starts.first(first.first - after.first),
                                  ends.first(first.second - after.second), starts.last(last.first),
                                  ends.last(last.second));
        }
        marked = io_pKeep != nullptr && merges && pieces.IsMarked();
        DestroyCompositors();
        m_byUnited = 1;
        m_pRoot->SetDrawDataState(true);
    }
    // Only glyphs this call puts into the draw list are packed: those already there may be held by a
    // caller that read the list.
    const bool flattens = m_pRoot->GetChildCount() != 0;
    // The pieces lie in the draw list as the merge put them out only when it took them whole.
    if (FlattenIntoDrawList() && marked)
        io_pKeep->after = std::move(pieces);
    else if (flattens)
        // Held from here on, read again only when the text changes: the list is kept packed. A replace-all
        // that goes on takes the glyphs out again at its next call.
        m_pRoot->PackTextList();
    return S_OK;
}

std::vector<KvTextRowBox> CKvDbText::MeasureHorizontalRows() {
    const double s = m_pRoot->GetTxtCharSpace();
    const double H = m_pRoot->GetTxtHeight() * m_pRoot->GetPaperScale();
    const bool acad = m_pRoot->GetCompositorFlag() == COMPOSITOR_ACAD;
    return MeasureRows(m_pRoot, [&](const std::vector<CKvGlyph*>& items) {
        KvTextRowBox box;
        double x = 0.0, y = 0.0;
        items.front()->GetRelativePos(x, y);
        box.left = x + (CKvGlyphTools::IsChar(items.front()) ? LeftBearingOf(items.front()) : 0.0);
        box.top = y;
        bool spaced = false;
        for (CKvGlyph* glyph : items) {
            glyph->GetRelativePos(x, y);
            box.top = std::max(box.top, y);
            box.above = std::max(box.above, glyph->GetHeight() * glyph->GetBaseRatio());
            box.below = std::max(box.below, glyph->GetHeight() * (1.0 - glyph->GetBaseRatio()));
            const auto* ch = KvGlyphCast<CKvCharGlyph>(glyph);
            if (acad && ch != nullptr) {
                box.width += ch->GetAdvance();
            } else {
                box.width += H * s + glyph->GetWidth();
                spaced = true;
            }
        }
        if (spaced)
            box.width -= H * s;
        box.depth = box.above + box.below;
        return box;
    });
}

std::pair<double, double> CKvDbText::BuildRowBorderHorizontal() {
    m_Border.clear();
    const std::vector<KvTextRowBox> rows = MeasureHorizontalRows();
    const std::pair<double, double> block = AppendRowCorners(rows, false);
    if ((m_byTextFlags & KVTEXT_MIRROR) != 0)
        MirrorBorder(0);
    BoxFromBorder();
    return block;
}

// Laid out alone at the origin with the top left alignment, a row's corners are (0, 0), (width, 0),
// (width, -depth) and (0, -depth), whose box is the row's size: the row is measured as the merging measures
// it, which depends on the glyphs alone.
bool CKvDbText::UnmergedSingleRowExtents(double& o_dWidth, double& o_dDepth) {
    const CKvLibraryLock lock;
    if (m_pRoot == nullptr || m_byUnited != 0 || m_pRoot->GetDrawDataState() ||
        (m_byTextFlags & KVTEXT_MIRROR) != 0 || !(std::fabs(m_dAreaHeight) < kNoFrame) ||
        !(std::fabs(m_dAreaWidth) < kNoFrame))
        return false;
    INT direction = 0;
    GetTextDirection(&direction);
    if (direction != 0)
        return false;
    const std::vector<KvTextRowBox> rows = MeasureHorizontalRows();
    if (rows.size() != 1)
        return false;
    o_dWidth = std::fabs(rows.front().width);
    o_dDepth = std::fabs(rows.front().depth);
    return true;
}

void CKvDbText::MirrorBorder(std::size_t i_nFirst) {
    if (m_Border.size() < i_nFirst + 4 || m_iTextAlign > 11 || m_iTextAlign < 0)
        return;
    const XYZ* p = &m_Border[i_nFirst];
    XYZ a, b;
    switch (m_iTextAlign % 3) {
    case 1:
        a = XYZ((p[0].x + p[1].x) / 2.0, (p[0].y + p[1].y) / 2.0, 0.0);
        b = XYZ((p[3].x + p[2].x) / 2.0, (p[3].y + p[2].y) / 2.0, 0.0);
        break;
    case 2:
        a = p[1];
        b = p[2];
        break;
    default:
        a = p[0];
        b = p[3];
        break;
    }
    for (XYZ& point : m_Border)
        point = Reflected(point, a, b);
}

std::pair<double, double> CKvDbText::BuildRowBorderVertical() {
    m_Border.clear();
    const double s = m_pRoot->GetTxtCharSpace();
    const double H = m_pRoot->GetTxtHeight() * m_pRoot->GetPaperScale();
    INT fitMode = 0;
    GetFitMode(&fitMode);
    const std::vector<KvTextRowBox> columns = MeasureRows(m_pRoot, [&](const std::vector<CKvGlyph*>& items) {
        KvTextRowBox box;
        double x = 0.0, y = 0.0;
        items.front()->GetRelativePos(x, y);
        box.left = x;
        box.top = y;
        box.firstBase = items.front()->GetBaseRatio();
        double right = x;
        for (CKvGlyph* glyph : items) {
            glyph->GetRelativePos(x, y);
            box.top = std::max(box.top, y);
            box.left = std::min(box.left, x);
            right = std::max(right, x + glyph->GetWidth());
            box.depth += H * s + glyph->GetHeight();
        }
        box.depth -= H * s;
        box.width = right - box.left;
        // A wrapped column's glyphs stand in the middle of their cells, which the column spans from the top
        // of its first to the foot of its last.
        if (fitMode != 1) {
            box.top = items.front()->GetHighlightTop();
            box.depth = -H * s;
            for (const CKvGlyph* glyph : items)
                box.depth += glyph->GetHighlightHeight();
        }
        return box;
    });

    const std::pair<double, double> block = AppendRowCorners(columns, true);
    BoxFromBorder();
    return block;
}

std::pair<double, double> CKvDbText::AppendRowCorners(const std::vector<KvTextRowBox>& i_Rows,
                                                      bool i_bVertical) {
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (m_ipInsertPt != nullptr)
        m_ipInsertPt->GetXYZ(&X, &Y, &Z);
    const bool framed = !(std::fabs(m_dAreaHeight) < kNoFrame && std::fabs(m_dAreaWidth) < kNoFrame);
    INT fitMode = 0;
    GetFitMode(&fitMode);
    const double yPress = m_pRoot->GetYPressRatio();

    // The block of all rows, for placing a frameless text.
    double blockLeft = 0.0, blockTop = 0.0, placedLeft = 0.0, placedTop = 0.0;
    std::pair<double, double> block(0.0, 0.0);
    if (!i_Rows.empty()) {
        double right = -CMT::GetInfinite(), bottom = CMT::GetInfinite();
        blockLeft = CMT::GetInfinite();
        blockTop = -CMT::GetInfinite();
        for (const KvTextRowBox& row : i_Rows) {
            blockLeft = std::min(blockLeft, row.left);
            blockTop = std::max(blockTop, row.top);
            right = std::max(right, row.left + row.width);
            bottom = std::min(bottom, row.top - row.depth);
        }
        const double depth = blockTop - bottom;
        block = {right - blockLeft, depth};
        // Codes 9 to 11 put the base line at the insertion point: a row's part above it, a column's share.
        const double above = i_bVertical ? i_Rows.front().firstBase * depth : i_Rows.front().above;
        if (!AlignedCorner(m_iTextAlign, X, Y, right - blockLeft, depth, above, placedLeft, placedTop)) {
            placedLeft = blockLeft;
            placedTop = blockTop;
        }
    }

    const double c = std::cos(m_dRotation), sn = std::sin(m_dRotation);
    const bool rotated = std::fabs(m_dRotation) >= kNoRotation;
    // The text keeps its border as long as it is held: room for the corners alone, not a doubled capacity.
    m_Border.reserve(m_Border.size() + 4 * i_Rows.size());
    for (const KvTextRowBox& row : i_Rows) {
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
        if (framed) {
            left = row.left + X;
            top = row.top + Y;
            right = left + (fitMode == 1 ? row.width * row.xPress * yPress : row.width);
            bottom = top - (fitMode == 1 ? row.depth * yPress : row.depth);
        } else {
            left = placedLeft + (row.left - blockLeft);
            top = placedTop + (row.top - blockTop);
            right = left + row.width;
            bottom = top - row.depth;
        }
        XYZ corners[4] = {XYZ(left, top, 0.0), XYZ(right, top, 0.0), XYZ(right, bottom, 0.0),
                          XYZ(left, bottom, 0.0)};
        // A framed column starts at its top right corner.
        if (i_bVertical && framed)
            std::rotate(std::begin(corners), std::begin(corners) + 1, std::end(corners));
        for (const XYZ& corner : corners) {
            const double dx = corner.x - X, dy = corner.y - Y;
            m_Border.push_back(rotated ? XYZ(X + dx * c - dy * sn, Y + dx * sn + dy * c, 0.0) : corner);
        }
    }
    return block;
}

void CKvDbText::BoxFromBorder() {
    if (m_Border.empty())
        return;
    KvEntityBox box;
    for (const XYZ& p : m_Border) {
        box.dMinX = std::min(box.dMinX, p.x);
        box.dMinY = std::min(box.dMinY, p.y);
        box.dMaxX = std::max(box.dMaxX, p.x);
        box.dMaxY = std::max(box.dMaxY, p.y);
    }
    m_Box = box;
}

void CKvDbText::PlaceRoot(bool i_bVertical, std::pair<double, double> i_Block) {
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (m_ipInsertPt != nullptr)
        m_ipInsertPt->GetXYZ(&X, &Y, &Z);
    const bool framed = !(std::fabs(m_dAreaHeight) < kNoFrame && std::fabs(m_dAreaWidth) < kNoFrame);
    if (framed) {
        m_pRoot->SetRelativePos(0.0, 0.0);
        m_pRoot->SetRootCache(X, Y);
        return;
    }
    if (m_Border.size() < 4)
        return;
    // The block's size; for one row the distances from its first corner to its second and to its last.
    auto [w, h] = i_Block;
    if (m_Border.size() == 4) {
        w = m_Border[0].GetDistToPt(m_Border[1]);
        h = m_Border[0].GetDistToPt(m_Border[3]);
    }
    const auto paragraphs = KvParagraphsOf(m_pRoot);
    CKvGlyphCompParagraph* first = paragraphs.empty() ? nullptr : paragraphs.front();
    const double e = first != nullptr && !i_bVertical ? first->GetMaxWideRowLeftSpace() : 0.0;
    double dx = 0.0, dy = 0.0;
    if (m_iTextAlign >= 0 && m_iTextAlign <= 11) {
        const int column = m_iTextAlign % 3;
        const int row = m_iTextAlign / 3;
        const double centred = i_bVertical || row == 3 ? -w / 2.0 : e - w / 2.0;
        dx = column == 0 ? 0.0 : (column == 1 ? centred : -w);
        if (row == 1)
            dy = h / 2.0;
        else if (row == 2)
            dy = h;
        else if (row == 3 && first != nullptr && first->GetChildCount() != 0)
            dy = i_bVertical ? first->GetChildList().front()->GetBaseRatio() * h : first->GetBaseYStart();
        else if (row == 3)
            dx = 0.0;
    }
    m_pRoot->SetRelativePos(dx, dy);
    m_pRoot->SetRootCache(X + dx, Y + dy);
}

bool CKvDbText::FlattenIntoDrawList() {
    for (CKvGlyph* child : m_pRoot->GetChildList()) {
        if (CKvGlyphTools::CompCharType(child) != 0) {
            m_iVisiable = 1;
            break;
        }
        std::u16string text;
        child->GetText(text);
        if (std::any_of(text.begin(), text.end(), IsVisibleUnit))
            m_iVisiable = 1;
    }
    const bool shapes = m_pRoot->GetUseShapeList() == 1;
    KvDrawList& target = shapes ? m_pRoot->GetShapeList() : m_pRoot->GetTextList();
    const std::size_t first = target.size();
    bool whole = first == 0;
    // The text keeps its draw list as long as it is held: room for its glyphs alone.
    target.reserve(first + m_pRoot->GetChildList().size());
    // The chapter's draw list owns its glyphs.
    m_pRoot->ReleaseChildren(
        [&target](std::unique_ptr<CKvGlyph> child) { target.push_back(child.release()); });
    if (!shapes) {
        // The fractions and deviations of a tolerance glyph draw with it; as entries of their own they would
        // be drawn twice. The tolerance glyph owns its parts.
        std::vector<const CKvGlyph*> parts;
        for (std::size_t i = first; i < target.size(); ++i) {
            if (CKvGlyphTools::CompCharType(target[i]) != COMPCHAR_TOL)
                continue;
            if (const auto* tol = KvGlyphCast<CKvGlyphComp>(target[i])) {
                for (const CKvGlyph* part : tol->GetChildList()) {
                    const int kind = CKvGlyphTools::CompCharType(part);
                    if (kind == COMPCHAR_FRACTION || kind == COMPCHAR_DEVIATION)
                        parts.push_back(part);
                }
            }
        }
        if (!parts.empty() && std::erase_if(target, [&parts](const CKvGlyph* glyph) {
                                  return std::find(parts.begin(), parts.end(), glyph) != parts.end();
                              }) != 0)
            whole = false;
    }
    m_pRoot->SetDrawDataState(true);
    return whole;
}
