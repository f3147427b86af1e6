/*
 * Measures one UTF-16 character in the engine's current fonts, keeps its outline as closed strokes
 * when needed, and draws it. GenerateCharStrokes takes the engine's answer, turns the outline into
 * polylines, scales and slants them, and then derives the box, bearings, advance and decoration
 * lines. It reads the wanted height from m_dHeight and replaces it with the character's own, so a
 * caller sets the fonts and the height before each run, as ModifyOwner does. TransformStrokes
 * makes the stored geometry absolute. Draw paints stored strokes, or has the device draw the code
 * when there are none.
 */
#include "src/glyph/CKvCharGlyph.h"

#include "host/ge/KvGePolyLn.h"
#include "host/idl/IKvGiDevice.h"
#include "host/math/CMatrix.h"
#include "platform/com/CComBSTR.h"
#include "platform/win/Gdi.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvFontAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const std::vector<double> kKvNoDecorationLines;

// Works with y 0 at the glyph's top and negative values below it, so the baseline lies at
// -topToBase.
std::vector<double> KvBuildDecorationLines(const GlyphAtt& att, double d, double width, double height,
                                           double topToBase, double slant, double k, const FontMetric& M) {
    std::vector<double> lines;
    const double u = std::fabs(M.m_dUnderscorePosition);
    const double t = std::fabs(M.m_dStrikeoutPosition);
    if (att.iIfDownLine != 0) {
        // An underline position inside the descent is taken from the baseline; otherwise the line
        // sits one hundredth of the height above the box's bottom. With height 10, topToBase 8, k
        // 0.01 and a descent of 200, position 100 gives -(8 + 1) = -9, and position 250 gives 0.1
        // - 10 = -9.9.
        const double y = u < M.m_dDescent ? -(topToBase + u * k) : 0.01 * height - height;
        lines.insert(lines.end(), {-d, y, width + d, y});
    }
    if (att.iIfMidLine != 0) {
        // The strikeout position counts upwards from the baseline: position 300 with k 0.01 and
        // topToBase 8 gives 3 - 8 = -5.
        const double y = t * k - topToBase;
        lines.insert(lines.end(), {slant - d, y, slant + width, y});
    }
    if (att.iIfOverLine != 0) {
        const double y = -0.01 * height;
        lines.insert(lines.end(), {slant - d, y, slant + width, y});
    }
    return lines;
}

double KvGetCharHWScale(double height, const FontItemInfo* font, const std::u16string& text) {
    CKvFontManager* engine = KvGetFontManager();
    // Only the first unit of the text is measured, so an empty text has to leave here before
    // text[0] is read.
    if (engine == nullptr || font == nullptr || text.empty())
        return 0.0;
    return engine->GetCharHWScale(height, *font, text[0]);
}

void CKvCharGlyph::GetText(std::u16string& text) {
    text.assign(1, m_wCode);
}

int CKvCharGlyph::GetCharType() const {
    return KvIsECharCode(m_wCode) ? 2 : 1;
}

int CKvCharGlyph::Turn() {
    m_dRelX = -m_dRelX;
    return -1;
}

namespace {

// The engine's answer for the code in the font (the metrics, and the outline when wanted). Without a device
// or a font the glyph counts as missing.
// The bold attribute is a font weight (0 unset, 400 normal, 700 bold); italic is a flag.
bool IsBold(const GlyphAtt& att) {
    // FW_SEMIBOLD is 600, so unset and 400 stay regular while 700 selects the bold face.
    return att.iIfThick >= FW_SEMIBOLD;
}

const KvCharOutline& OutlineOf(CKvFontManager& engine, const FontItemInfo* font, WCHAR code, bool wantStrokes,
                               const GlyphAtt& att) {
    // Carries the result -1 that GenerateCharStrokes tests for, so no font, no answer and a
    // missing glyph all take the same path.
    static const KvCharOutline kMissing{-1, {}, {}};
    const KvCharOutline* answer =
        font != nullptr ? engine.GetCharOutline(*font, code, wantStrokes, IsBold(att), att.iIfOblique > 0)
                        : nullptr;
    return answer != nullptr ? *answer : kMissing;
}

// The character's share of the height, from the face it is drawn in (bold and italic faces are wider).
double CharHWScale(CKvFontManager& engine, double height, const FontItemInfo* font, WCHAR code,
                   const GlyphAtt& att) {
    return font != nullptr ? engine.GetCharHWScale(height, *font, code, IsBold(att), att.iIfOblique > 0)
                           : 0.0;
}

double FixedToDouble(const FIXED& f) {
    // The whole part is signed and the fraction is not, so -0.25 is stored as -1 and 49152 and
    // comes out as -1 + 0.75.
    return static_cast<double>(f.value) + static_cast<double>(f.fract) / 65536.0;
}

KvGePt PointOf(const BYTE* p) {
    POINTFX fx;
    // Copied rather than cast, because a record's place in the byte buffer does not guarantee the
    // alignment of POINTFX.
    std::memcpy(&fx, p, sizeof(fx));
    return KvGePt(FixedToDouble(fx.x), FixedToDouble(fx.y), 0.0);
}

KvGePt Mid(const XYZ& a, const XYZ& b) {
    return KvGePt((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0);
}

} // namespace

// Walks the contours, and in each contour its line and curve records, checking each size before
// reading. A null or empty buffer is a success without polylines. On -2 the contours read so far
// remain in the vector, so a caller must not use it then.
int CKvCharGlyph::BuildStrokePolylines(WCHAR, const BYTE* buffer, LONG length,
                                       std::vector<KvGePolyLn>& polylines) {
    if (buffer == nullptr || length <= 0)
        return -1;
    const std::size_t total = static_cast<std::size_t>(length);
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= total) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, buffer + at, sizeof(header));
        // A size below the header's, such as 0, would keep the loop from moving on; one above the
        // remaining bytes would read past the buffer.
        if (header.cb < sizeof(TTPOLYGONHEADER) || header.cb > total - at)
            return -2;
        const std::size_t end = at + header.cb;
        std::vector<KvGePt> pts;
        const KvGePt start(FixedToDouble(header.pfxStart.x), FixedToDouble(header.pfxStart.y), 0.0);
        pts.push_back(start);
        std::size_t rec = at + sizeof(TTPOLYGONHEADER);
        while (rec + 4 <= end) {
            WORD type = 0;
            WORD count = 0;
            std::memcpy(&type, buffer + rec, 2);
            std::memcpy(&count, buffer + rec + 2, 2);
            const std::size_t pointsAt = rec + 4;
            // Compared with the bytes left in this contour, which cannot go negative because the
            // loop condition keeps pointsAt within end.
            if (static_cast<std::size_t>(count) * sizeof(POINTFX) > end - pointsAt)
                return -2;
            if (type == TT_PRIM_LINE) {
                for (WORD i = 0; i < count; ++i)
                    pts.push_back(PointOf(buffer + pointsAt + i * sizeof(POINTFX)));
            } else if (count > 0) {
                // P0 the last point, P1 .. Pn-1 the control points, Pn the end point.
                std::vector<KvGePt> P;
                P.push_back(pts.back());
                for (WORD i = 0; i < count; ++i)
                    P.push_back(PointOf(buffer + pointsAt + i * sizeof(POINTFX)));
                const std::size_t n = count;
                // The curve pieces run between the midpoints of neighbouring points, with straight
                // halves at both ends. For P0 (0,0), P1 (0,4) and P2 (4,4) the points added are
                // (0,2), the curve point (0.5,3.5), (2,4) and (4,4).
                pts.push_back(Mid(P[0], P[1]));
                for (std::size_t i = 1; i < n; ++i) {
                    // A copy, since the emplace_back below may move the vector's storage.
                    const XYZ A = pts.back();
                    const KvGePt Q = Mid(P[i], P[i + 1]);
                    for (int j = 1; j < kCurveChords; ++j) {
                        const double t = static_cast<double>(j) / kCurveChords;
                        // The quadratic Bezier from A to Q with control point P[i], multiplied
                        // out: t 0 gives A and t 1 gives Q. With two chords the only inner point
                        // is at t 0.5, a quarter of A, half of P[i] and a quarter of Q.
                        pts.emplace_back(A.x + 2 * t * (P[i].x - A.x) + t * t * (A.x - 2 * P[i].x + Q.x),
                                         A.y + 2 * t * (P[i].y - A.y) + t * t * (A.y - 2 * P[i].y + Q.y),
                                         0.0);
                    }
                    pts.push_back(Q);
                }
                pts.push_back(P[n]);
            }
            rec = pointsAt + static_cast<std::size_t>(count) * sizeof(POINTFX);
        }
        // The contour counts as closed without its repeated start point; StorePolylinesAsStrokes
        // adds that point again.
        if (pts.size() > 1 && pts.back().IsSame(start))
            pts.pop_back();
        polylines.emplace_back(std::move(pts));
        at = end;
    }
    return -1;
}

void CKvCharGlyph::ScaleAndSlantPolylines(double eWidFac, double cWidFac, double oblique,
                                          std::vector<KvGePolyLn>& polylines, const FontMetric& ME,
                                          const FontMetric& MC) const {
    const bool east = GetCharType() == 2;
    // m_dHeight must still be the wanted height here, so this has to run before
    // GenerateCharStrokes replaces it with the character's own. Height 10 over a metric height of
    // 1000 gives sy 0.01, and a width factor of 0.8 then gives sx 0.008.
    const double sy = KvSafeDiv(m_dHeight, east ? ME.m_dHeight : MC.m_dHeight);
    const double sx = sy * (east ? eWidFac : cWidFac);
    CMatrix m;
    m.SetAt(0, 0, sx);
    // The shear uses sy without the width factor, so narrowing the characters does not change the
    // slant angle.
    m.SetAt(0, 1, std::tan(oblique) * sy);
    m.SetAt(1, 1, sy);
    for (KvGePolyLn& polyline : polylines)
        polyline.Trans(m);
}

CKvCharGlyph::Geometry& CKvCharGlyph::MakeGeometry() {
    if (m_pGeometry == nullptr)
        m_pGeometry = std::make_unique<Geometry>();
    return *m_pGeometry;
}

void CKvCharGlyph::ReleaseEmptyGeometry() {
    if (m_pGeometry != nullptr && m_pGeometry->m_StrokePoints.empty() &&
        m_pGeometry->m_StrokeCounts.empty() && m_pGeometry->m_DecorationLines.empty())
        m_pGeometry.reset();
}

void CKvCharGlyph::SetDecorationLines(std::vector<double> lines) {
    // Clearing lines that were never there must not allocate a geometry, since a null pointer is
    // how a plain character says it has none.
    if (lines.empty() && m_pGeometry == nullptr)
        return;
    MakeGeometry().m_DecorationLines = std::move(lines);
    ReleaseEmptyGeometry();
}

void CKvCharGlyph::TransformDecorationLines(double X, double Y, double xFac, double yFac) {
    if (m_pGeometry == nullptr)
        return;
    std::vector<double>& lines = m_pGeometry->m_DecorationLines;
    // Written as i + 1 < size so that an empty vector ends the loop at once; size - 1 would wrap
    // round.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        lines[i] = xFac * lines[i] + X;
        lines[i + 1] = yFac * lines[i + 1] + Y;
    }
}

// Flattens the polylines into one x, y, z array plus a point count per stroke, replacing earlier
// strokes; an empty list clears them. A triangle of 3 points becomes 4 points, 12 values and the
// count 4.
void CKvCharGlyph::StorePolylinesAsStrokes(const std::vector<KvGePolyLn>& polylines) {
    if (polylines.empty() && m_pGeometry == nullptr)
        return;
    std::size_t total = 0;
    for (const KvGePolyLn& p : polylines)
        total += p.GetPtCount() + 1;
    Geometry& g = MakeGeometry();
    g.m_StrokePoints.assign(total * 3, 0.0);
    g.m_StrokeCounts.assign(polylines.size(), 0);
    g.m_lPointTotal = static_cast<LONG>(total);
    std::size_t point = 0;
    std::size_t stroke = 0;
    for (const KvGePolyLn& p : polylines) {
        if (p.GetPtCount() < 2)
            continue;
        const auto& pts = p.GetPts();
        // Runs one step past the last point, where the modulo returns to the first one and closes
        // the stroke.
        for (std::size_t i = 0; i <= pts.size(); ++i) {
            const KvGePt& v = pts[i % pts.size()];
            g.m_StrokePoints[point * 3] = v.x;
            g.m_StrokePoints[point * 3 + 1] = v.y;
            g.m_StrokePoints[point * 3 + 2] = v.z;
            ++point;
        }
        g.m_StrokeCounts[stroke++] = static_cast<int>(pts.size() + 1);
    }
    ReleaseEmptyGeometry();
}

void CKvCharGlyph::SetAdvanceFromSpacing(CKvFontManager& engine, const GlyphAtt& att,
                                         const FontItemInfo* font) {
    const double s = std::clamp(att.dXIntFac, -0.25, 3.0);
    double b = 1.0;
    // The spacing is a share of the attribute's height, not of m_dHeight, which differs from
    // character to character. With width 5, height 10, b 0.2 and s 0.5 the advance is 5 + 1 = 6;
    // without a configured base it is 5 * 1.5 = 7.5.
    if (font != nullptr && engine.GetFontCharXIntFac(font->m_sName, b) != 0)
        m_dAdvance = m_dWidth + b * att.dHeight * s;
    else
        m_dAdvance = m_dWidth * (1.0 + s);
}

int CKvCharGlyph::GenerateBlank(CKvFontManager& engine, double h0, const GlyphAtt& att, double eWidFac,
                                double cWidFac) {
    // Without a height nothing is measured: the fields keep their values and the call still
    // reports success.
    if (h0 == 0.0)
        return -1;
    const bool east = KvIsEUnitCode(m_wCode);
    const FontItemInfo* record = east ? engine.GetCurEFont() : engine.GetCurCFont();
    const FontMetric& M = east ? engine.GetCurEFontMetric() : engine.GetCurCFontMetric();
    const double widFac = east ? eWidFac : cWidFac;
    // A space, tab or ideographic space is measured as itself; any other code gets here because
    // its glyph is missing, and takes the width of a space.
    const WCHAR blank = m_wCode == 32 || m_wCode == 9 || m_wCode == 0x3000 ? m_wCode : u' ';
    m_dBaseRatio = 1.0;
    const double s = CharHWScale(engine, M.m_dHeight, record, blank, att);
    // A tab takes its width straight from the attribute, whatever the font or the width factor.
    m_dWidth = m_wCode == 9 ? att.dTableWide : KvSafeDiv(h0 * widFac, s);
    m_dHeight = KvSafeDiv(h0, record != nullptr ? record->m_dHeightRatio : 1.0);
    SetAdvanceFromSpacing(engine, att, record);
    return -1;
}

int CKvCharGlyph::GenerateCharStrokes(double eWidFac, double cWidFac, double oblique, double charSpace,
                                      const GlyphAtt& att, BYTE, int listSelector) {
    // Saved first, because m_dHeight is overwritten below while the later steps still need the
    // wanted height.
    const double h0 = m_dHeight;
    m_dGenHeight = att.dHeight;
    CKvFontManager* engine = KvGetFontManager();
    if (engine == nullptr)
        return 0;
    const FontMetric ME = engine->GetCurEFontMetric();
    const FontMetric MC = engine->GetCurCFontMetric();
    const bool east = GetCharType() == 2;
    const FontItemInfo* FE = engine->GetCurEFont();
    const FontItemInfo* F = east ? FE : engine->GetCurCFont();
    // Upright text outside the shape list needs metrics only, as Draw lets the device draw the
    // character. The angle is in radians, so 0.0001 is about 0.006 degrees.
    const bool wantStrokes = std::fabs(oblique) > 0.0001 || listSelector == 1;

    const KvCharOutline& out = OutlineOf(*engine, F, m_wCode, wantStrokes, att);
    // A glyph reported missing is measured as a space even when the device handed out an outline: the
    // character stays in the text (see the header).
    if (out.lResult == -1)
        return GenerateBlank(*engine, h0, att, eWidFac, cWidFac);
    // Taken before the next question to the engine, which may empty the cache that holds the answer.
    const GLYPHMETRICS metric = out.metric;

    // The outline still belongs to the engine's answer, so it is converted before CharHWScale is
    // asked below.
    if (wantStrokes) {
        std::vector<KvGePolyLn> polylines;
        if (BuildStrokePolylines(m_wCode, out.outline.empty() ? nullptr : out.outline.data(),
                                 static_cast<LONG>(out.outline.size()), polylines) == -1) {
            ScaleAndSlantPolylines(eWidFac, cWidFac, oblique, polylines, ME, MC);
            StorePolylinesAsStrokes(polylines);
        } else {
            // Removes strokes of an earlier run, so that Draw falls back to the device's own
            // character.
            StorePolylinesAsStrokes({});
        }
    }

    const FontMetric& M = east ? ME : MC;
    const double widFac = east ? eWidFac : cWidFac;
    // The scale is height over width: height 10, width factor 0.8 and scale 2 give a width of 4.
    m_dWidth = KvSafeDiv(h0 * widFac, CharHWScale(*engine, M.m_dHeight, F, m_wCode, att));
    const double BBX = metric.gmBlackBoxX;
    const double BBY = metric.gmBlackBoxY;
    const double ox = metric.gmptGlyphOrigin.x;
    const double oy = metric.gmptGlyphOrigin.y;
    const double ci = metric.gmCellIncX;
    // Widened to a signed type, because comparing the unsigned box height with a negative origin
    // would turn the origin into a huge number. A box of 14 with its top 10 above the baseline
    // reaches 4 below it.
    const bool descends = static_cast<std::int64_t>(metric.gmBlackBoxY) > metric.gmptGlyphOrigin.y;
    // With an overline the box follows the font's ascent instead of the character's top, so the
    // lines of neighbouring characters join at one level. Both branches put the baseline equally
    // far down: height 10 and ascent 800 of 1000 give 8 either way.
    if (att.iIfOverLine != 0) {
        if (descends) {
            m_dHeight = h0;
            m_dBaseRatio = KvSafeDiv(M.m_dAscent, M.m_dHeight);
        } else {
            m_dHeight = h0 * KvSafeDiv(M.m_dAscent, M.m_dHeight);
            m_dBaseRatio = 1.0;
        }
    } else if (descends) {
        double B = BBY;
        // A C character that reaches less far down than the font's descent gets the whole descent:
        // origin 800, box 900 and descent 150 make B 950.
        if (!east && MC.m_dDescent > BBY - oy)
            B = MC.m_dDescent + oy;
        m_dHeight = h0 * KvSafeDiv(B, east ? ME.m_dHeight : MC.m_dHeight);
        m_dBaseRatio = KvSafeDiv(oy, BBY);
    } else {
        // A low E character such as a hyphen gets at least the height GenerateBlank gives a space:
        // with metric height 1000, ratio 1.25 and h0 10, the floor is 800 and the height 8. A C
        // character keeps its own top.
        const double top =
            east ? std::max(oy, KvSafeDiv(ME.m_dHeight, FE != nullptr ? FE->m_dHeightRatio : 1.0)) : oy;
        m_dHeight = h0 * KvSafeDiv(top, east ? ME.m_dHeight : MC.m_dHeight);
        m_dBaseRatio = 1.0;
    }
    // A zero-advance glyph (a combining mark) has no cell to share out: its bearings are 0 and the width.
    m_dLeftBearing = m_dWidth * KvSafeDiv(ox, ci);
    // What the cell leaves to the right of the black box: width 5, cell 500, origin 50 and box 400
    // give 5 * (1 - 0.9) = 0.5. A zero cell is handled apart, since a zero quotient would make the
    // bearing the whole width.
    m_dRightBearing = ci == 0.0 ? 0.0 : m_dWidth * (1.0 - KvSafeDiv(ox + BBX, ci));

    SetAdvanceFromSpacing(*engine, att, F);
    // The E font's metrics place the lines of C characters too, which keeps an underline at one
    // distance from the baseline through mixed text. The call needs the final width, height and
    // base ratio, so it comes last.
    const double k = KvSafeDiv(h0, ME.m_dHeight);
    SetDecorationLines(KvBuildDecorationLines(att, charSpace * h0, m_dWidth, m_dHeight,
                                              m_dBaseRatio * m_dHeight, 0.5 * std::tan(oblique) * m_dHeight,
                                              k, ME));
    return -1;
}

void CKvCharGlyph::TransformStrokes(double xFac, double yFac) {
    if (m_pGeometry == nullptr)
        return;
    double X = 0.0;
    double Y = 0.0;
    GetRootPos(X, Y);
    const double dy = m_dBaseRatio * m_dHeight;
    std::vector<double>& points = m_pGeometry->m_StrokePoints;
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        points[i] = xFac * points[i] + X;
        // Strokes start at the baseline and lines at the top, so only strokes are raised by dy.
        // With Y 100, dy 8 and factors of 1, a stroke point 3 above the baseline and a line at -5
        // both land on 95. A second call would scale and shift everything again.
        points[i + 1] = yFac * points[i + 1] + Y - dy;
        points[i + 2] = 0.0;
    }
    TransformDecorationLines(X, Y, xFac, yFac);
}

int CKvCharGlyph::ModifyOwner() {
    GlyphAtt att;
    GetAllAttribute(att);
    CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(this);
    // GenerateCharStrokes reads the engine's current fonts, so they must be those of this glyph's
    // attributes before it runs.
    KvSetCurEAndCFont(att.sEFontName, att.sCFontName);
    if (chapter == nullptr)
        return 2;
    // The last run left the character's own height here; without the reset each run would start
    // from the previous result, for instance 10, then 8, then 6.4.
    m_dHeight = att.dHeight;
    GenerateCharStrokes(chapter->GetTxtEWidFac(), chapter->GetTxtCWidFac(), chapter->GetTxtOblique(),
                        chapter->GetTxtCharSpace(), att, 0, 0);
    return 0;
}

CKvCharGlyph::CKvCharGlyph() : CKvGlyph(kGlyphKind) {}

CKvCharGlyph::CKvCharGlyph(unsigned kinds) : CKvGlyph(kinds | kGlyphKind) {}

void CKvCharGlyph::CopyCharStateTo(CKvCharGlyph& copy) const {
    copy.m_dRelX = m_dRelX;
    copy.m_dRelY = m_dRelY;
    copy.m_dRootX = m_dRootX;
    copy.m_dRootY = m_dRootY;
    copy.m_dWidth = m_dWidth;
    copy.m_dHeight = m_dHeight;
    copy.m_dBaseRatio = m_dBaseRatio;
    // The copy only points at the parent; nothing here enters it among the parent's children.
    copy.m_pParent = m_pParent;
    copy.m_wCode = m_wCode;
    copy.SetDecorationLines(GetDecorationLines());
    copy.m_iSpecificType = m_iSpecificType;
    copy.m_dLeftBearing = m_dLeftBearing;
    copy.m_dRightBearing = m_dRightBearing;
    copy.m_dAdvance = m_dAdvance;
    if (m_pAttMap != nullptr)
        for (const auto& [id, value] : *m_pAttMap)
            copy.SetAttribute(id, value);
}

CKvGlyph* CKvCharGlyph::Copy() {
    auto* copy = new CKvCharGlyph();
    CopyCharStateTo(*copy);
    // Replaces the geometry that CopyCharStateTo made for the lines alone with a full copy,
    // strokes included, so the two glyphs share no arrays.
    if (m_pGeometry != nullptr)
        copy->m_pGeometry = std::make_unique<Geometry>(*m_pGeometry);
    return copy;
}

bool KvPushGlyphFrame(const CKvGlyph* glyph, IKvGiDevice* device, double dy) {
    CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(glyph);
    // Absolute draw data already contains the root position, and a frame on top would shift it
    // twice. A caller pops the matrix only after true.
    if (chapter != nullptr && chapter->GetDrawDataState())
        return false;
    double X = 0.0;
    double Y = 0.0;
    glyph->GetRootPos(X, Y);
    device->PushTransMatrix(0);
    device->AddTranslate(X, Y - dy);
    if (chapter != nullptr && chapter->GetTxtFitMode() == 1) {
        const CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(glyph);
        device->AddScale(paragraph != nullptr ? paragraph->GetXPressRatio() : 1.0, 1.0);
    }
    return true;
}

void KvDrawDeviceChar(IKvGiDevice* device, WCHAR code, double x, double y, double baseRatio) {
    const char16_t text[1] = {code};
    // The length is passed explicitly because the array has no terminator.
    CComBSTR ch(1, text);
    device->DrawChar(ch.m_str, x, y, 0.0, baseRatio);
}

void KvDrawDecorationLines(IKvGiDevice* device, const std::vector<double>& lines) {
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
        device->MoveTo(lines[i], lines[i + 1]);
        device->LineTo(lines[i + 2], lines[i + 3]);
    }
}

void CKvCharGlyph::Draw(IKvGiDevice* device) {
    if (device == nullptr)
        return;
    // A space or tab puts nothing on the device itself, not even decoration lines, but the base
    // class's Draw below still runs.
    if (m_wCode != 32 && m_wCode != 9) {
        bool pushed = false;
        const double dy = m_dBaseRatio * m_dHeight;
        if (m_pGeometry != nullptr && !m_pGeometry->m_StrokeCounts.empty()) {
            const Geometry& g = *m_pGeometry;
            LONG n = 0;
            device->LogToScrLen(m_dHeight, &n);
            pushed = KvPushGlyphFrame(this, device, dy);
            KVGIDEVICESTATE state = IKVGI_NORMAL;
            device->GetDeviceState(&state);
            const LONG strokes = static_cast<LONG>(g.m_StrokeCounts.size());
            const LONG* counts = g.m_StrokeCounts.data();
            const double* points = g.m_StrokePoints.data();
            // Chosen by the height on the device: printing or a height above 60 fills only, 6 to
            // 60 fills and also draws the contours, and below 6 only the contours are drawn.
            if (state == IKVGI_PRINT || n > 60) {
                device->FillPolyPolygon(points, g.m_lPointTotal, counts, strokes);
            } else if (n >= 6) {
                device->FillPolyPolygon(points, g.m_lPointTotal, counts, strokes);
                device->DrawPolyPolygon(points, g.m_lPointTotal, counts, strokes);
            } else {
                device->DrawPolyPolygon(points, g.m_lPointTotal, counts, strokes);
            }
            // The frame was pushed at the baseline for the strokes; the lines count from the
            // glyph's top, so it moves back by dy before they are drawn.
            if (pushed)
                device->AddTranslate(0.0, dy);
        } else {
            double x = m_dRootX;
            double y = m_dRootY;
            // The pair (-1, -1) stands for a root position not yet stored, so it is worked out
            // from the tree; a stored position is used as it is.
            if (x == -1.0 && y == -1.0) {
                GetRootPos(x, y);
                const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(this);
                y -= dy * (chapter != nullptr ? chapter->GetYPressRatio() : 1.0);
            }
            KvDrawDeviceChar(device, m_wCode, x, y, m_dBaseRatio);
            // The device character needs no frame, so one is pushed only for lines, with dy 0
            // because they start at the glyph's top.
            if (!GetDecorationLines().empty())
                pushed = KvPushGlyphFrame(this, device, 0.0);
        }
        KvDrawDecorationLines(device, GetDecorationLines());
        if (pushed)
            device->PopTransMatrix(0);
    }
    CKvGlyph::Draw(device);
}
