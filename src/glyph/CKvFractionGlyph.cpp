/*
 * Lays out and draws a two-row composite whose strings sit one above the other or side by side
 * across a slanted stroke. Generate turns both strings into child characters, numerator first, and
 * Compose later splits that one child list back into two rows by the numerator's length, so the
 * strings and the children must stay in step. MeasureTwoRows yields the row offsets and, as a side
 * effect, sets the bar; PlaceTwoRows then fixes the size. Mode 1 instead scales the layout already
 * there, so it needs an earlier normal layout to work on.
 */
#include "src/glyph/CKvFractionGlyph.h"

#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/KvCompCharText.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>

namespace {

// Numerator and denominator are built in a text whose area is this many character heights each way.
constexpr double kBuildAreaFactor = 40.0;
// They are measured in a text whose area is this many character heights each way.
constexpr double kMeasureAreaFactor = 20.0;
constexpr int kStackedType = 3;
constexpr int kSlantedType = 4;

} // namespace

// Stores the inputs and leaves the children alone, so Generate must follow before the next layout
// splits them. The memo is dropped because its measures belong to the old strings.
void CKvFractionGlyph::SetUpDownStr(CString up, CString down, int type) {
    m_sUpStr = up;
    m_sDownStr = down;
    m_iType = type;
    m_MeasureMemo.Clear();
}

// The bar is not copied here: Copy adds it for a fraction. The copy starts with an empty memo,
// since SetUpDownStr clears it.
void CKvFractionGlyph::CopyTwoStringFieldsTo(CKvFractionGlyph& copy) const {
    CopyCompFieldsTo(copy);
    copy.SetUpDownStr(m_sUpStr, m_sDownStr, m_iType);
    CopyChildrenAndOverridesTo(copy);
}

CKvGlyph* CKvFractionGlyph::Copy() {
    auto* copy = new CKvFractionGlyph();
    CopyTwoStringFieldsTo(*copy);
    copy->m_dLineStartX = m_dLineStartX;
    copy->m_dLineStartY = m_dLineStartY;
    copy->m_dLineEndX = m_dLineEndX;
    copy->m_dLineEndY = m_dLineEndY;
    return copy;
}

int CKvFractionGlyph::Generate(IKvTxtStyle*, GlyphAtt att, BYTE flags, double scale, int listSelector) {
    m_MeasureMemo.Clear();
    if (m_sUpStr.IsEmpty() && m_sDownStr.IsEmpty())
        return 0;
    const double h = m_dHeightRatio * m_dHeight;
    att.dHeight = h;
    CComPtr<IKvDbText> text = KvNewBuildText(h, kBuildAreaFactor, flags, listSelector);
    if (!text)
        return 0;
    // A zero scale counts as no scaling, which avoids the division. With h = 5 and scale = 0.5 the
    // numerator's run is given 10, while the denominator's run gets no such height.
    const double firstHeight = scale != 0.0 ? h / scale : h;
    CKvGlyph* last = nullptr;
    // The same `last` runs through both calls, so the denominator's characters follow the
    // numerator's. A failed numerator ends the build before the denominator is tried.
    if (!KvInsertCharRun(text, this, m_sUpStr, att, last, &firstHeight) ||
        !KvInsertCharRun(text, this, m_sDownStr, att, last, nullptr))
        return 0;
    return -1;
}

void CKvFractionGlyph::MeasureTwoRows(double& x1, double& x2, double& gap, double& base) {
    x1 = x2 = gap = base = 0.0;
    // An empty side is measured as "1", so that its row still takes up room and the bar keeps a
    // sensible length.
    const CString u = m_sUpStr.IsEmpty() ? CString(u"1") : m_sUpStr;
    const CString l = m_sDownStr.IsEmpty() ? CString(u"1") : m_sDownStr;
    const KvCompMeasureScope scope(this, &m_MeasureMemo);
    const GlyphAtt& att = scope.m_Att;
    const double dt = scope.DescentShare();
    const double H = att.dHeight;
    const double ps = scope.m_dPaperScale;
    const double F = ps * H * m_dHeightRatio;
    const KvTextMeasure up = scope.Measure(u, F, kMeasureAreaFactor);
    const KvTextMeasure down = scope.Measure(l, F, kMeasureAreaFactor);
    const double w1 = up.dWidth;
    const double w2 = down.dWidth;
    const double h1 = up.BoxHeight();
    const double h2 = down.BoxHeight();
    if (m_iType == kStackedType) {
        // Leaves 0.1 F free on both sides of the bar. With F = 10 and h1 = 8 the bar lies at y =
        // -9 and the lower row starts 10 below the top. The bar spans the wider row and the
        // narrower one is centred: widths 6 and 10 give x1 = 2.
        const double a = 0.1 * F + h1;
        m_dLineStartX = 0.0;
        m_dLineStartY = -a;
        m_dLineEndX = std::max(w1, w2);
        m_dLineEndY = -a;
        if (w1 <= w2)
            x1 = (w2 - w1) / 2.0;
        else
            x2 = (w1 - w2) / 2.0;
        gap = 0.1 * F + a;
        base = a + ps * H * (0.5 - dt) + 0.4 * F;
    } else if (m_iType == kSlantedType) {
        // The stroke runs from the lower right to the upper left end in these coordinates: w1 = 6,
        // h1 = 8 and F = 10 give (11, -3.5) to (1, -18). The denominator then starts at x2 = 8.
        m_dLineStartX = w1 + 0.5 * F;
        m_dLineStartY = -0.35 * F;
        m_dLineEndX = w1 - 0.5 * F;
        m_dLineEndY = -h1 - F;
        // The font of the numerator's text decides for both rows. With a TrueType font the descent
        // share is taken off the row offsets; otherwise a share of F is added below the numerator.
        // Compose replaces this base whenever the denominator has characters.
        if (CKvGlyphTools::IsHaveTrueType(u, att.sEFontName, att.sCFontName)) {
            const double q = dt * ps * H;
            gap = h1 - q;
            base = gap + h2 - q;
        } else {
            gap = h1 + dt * F;
            base = gap + h2;
        }
        x2 = 0.2 * F + w1;
    }
}

// The width and depth gathered by the two placements are local and dropped, so this method does
// not itself assign the glyph's size from them. Horizontal starts take both factors, vertical ones
// yScale alone.
void CKvFractionGlyph::ComposeRowsScaled(double xScale, double yScale) {
    SplitTwoRowsScaled(m_sUpStr.GetLength(), xScale, yScale, true);
    const double x1 = RowStartX(m_Rows[0], xScale * yScale);
    const double x2 = RowStartX(m_Rows[1], xScale * yScale);
    const double top = m_Rows[1].empty() ? 0.0 : yScale * RowMinDepth(m_Rows[1]);
    double width = 0.0;
    double depth = 0.0;
    PlaceRowScaled(m_Rows[0], 0.0, x1, xScale, yScale, width, depth);
    PlaceRowScaled(m_Rows[1], top, x2, xScale, yScale, width, depth);
    ClearRows();
}

void CKvFractionGlyph::Compose(int mode, double xScale, double yScale) {
    if (mode == 1) {
        ComposeRowsScaled(xScale, yScale);
        // The bar must follow the rows by the same factors: with xScale = 0.8 and yScale = 0.5 its
        // x values shrink by 0.4 and its y values by 0.5. The scaling is cumulative, so a second
        // call presses the bar again.
        m_dLineStartX *= xScale * yScale;
        m_dLineEndX *= xScale * yScale;
        m_dLineStartY *= yScale;
        m_dLineEndY *= yScale;
        return;
    }
    SplitTwoRows(m_sUpStr.GetLength(), true);
    double x1 = 0.0;
    double x2 = 0.0;
    double gap = 0.0;
    double base = 0.0;
    MeasureTwoRows(x1, x2, gap, base);
    // A slanted fraction stands on its denominator's baseline, and its box holds the whole stroke, so that
    // it lies on the row's baseline and inside the row.
    const bool slanted = m_iType == kSlantedType && !m_Rows[1].empty();
    // Has to come before PlaceTwoRows, which empties the rows that the ascent is read from.
    if (slanted)
        base = gap + RowAscent(m_Rows[1]);
    PlaceTwoRows(x1, x2, gap, false);
    // Comes after PlaceTwoRows, which assigns the height, and before the base ratio, which divides
    // by it. A stroke reaching to y = -18 makes the box at least 18 high.
    if (slanted)
        m_dHeight = std::max(m_dHeight, -std::min(m_dLineStartY, m_dLineEndY));
    m_dBaseRatio = KvSafeDiv(base, m_dHeight);
}

// The rows are consumed here, so anything a caller needs from them must be read first.
void CKvFractionGlyph::PlaceTwoRows(double x1, double x2, double lowerTop, bool emptyKeepsStart) {
    double w1 = 0.0;
    double w2 = 0.0;
    double d1 = 0.0;
    double d2 = 0.0;
    PlaceRow(m_Rows[0], 0.0, x1, w1, d1, emptyKeepsStart);
    PlaceRow(m_Rows[1], lowerTop, x2, w2, d2, emptyKeepsStart);
    m_dHeight = m_RowHeights[1] + lowerTop + d2;
    m_dWidth = std::max(w1, w2);
    SetRelativePos(0.0, 0.0);
    ClearRows();
}

void CKvFractionGlyph::DrawOwn(IKvGiDevice* device) {
    if (device == nullptr)
        return;
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(this);
    // In this state the line's ends are used as they stand; otherwise they are relative to the
    // glyph and need its root position added. Translating in both cases would shift the bar twice.
    if (chapter != nullptr && chapter->GetDrawDataState()) {
        device->DrawLine(m_dLineStartX, m_dLineStartY, m_dLineEndX, m_dLineEndY);
        return;
    }
    double x = 0.0;
    double y = 0.0;
    GetRootPos(x, y);
    device->PushTransMatrix(0);
    device->AddTranslate(x, y);
    device->DrawLine(m_dLineStartX, m_dLineStartY, m_dLineEndX, m_dLineEndY);
    device->PopTransMatrix(0);
}

void CKvFractionGlyph::GetLinePos(double& startX, double& startY, double& endX, double& endY) const {
    startX = m_dLineStartX;
    startY = m_dLineStartY;
    endX = m_dLineEndX;
    endY = m_dLineEndY;
}

void CKvFractionGlyph::OffsetLine(double dx, double dy) {
    m_dLineStartX += dx;
    m_dLineStartY += dy;
    m_dLineEndX += dx;
    m_dLineEndY += dy;
}

// Children that are not characters are left as they are, and so are the bar's y values. Turning
// twice restores the relative x and the bar.
int CKvFractionGlyph::Turn() {
    for (CKvGlyph* child : m_Children) {
        if (CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(child))
            character->Turn();
    }
    m_dRelX = -m_dRelX;
    m_dLineStartX = -m_dLineStartX;
    m_dLineEndX = -m_dLineEndX;
    return -1;
}
