// GetGlyphOutlineW of the GDI layer: a glyph's metrics and its outline in the native TrueType layout (polygon
// headers, line and spline records, 16.16 fixed point), from FreeType's unscaled outline taken to the font's
// scale and through the caller's matrix.
#include "platform/win/GdiState.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace pravel::win::gdi;

namespace {

struct PointD {
    double x = 0.0;
    double y = 0.0;
};

PointD Mid(const PointD& a, const PointD& b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

struct CurveRecord {
    WORD m_wType = TT_PRIM_LINE;
    std::vector<PointD> m_Points;
};

struct Contour {
    PointD m_Start;
    std::vector<CurveRecord> m_Records;
};

double FixedToDouble(const FIXED& i_Value) {
    return i_Value.value + i_Value.fract / 65536.0;
}

// The glyph's outline at the font's scale through the matrix: x' = x eM11 + y eM21, y' = x eM12 + y eM22.
class Transform {
public:
    Transform(double i_dScale, const MAT2& i_Mat)
        : m_dScale(i_dScale), m_d11(FixedToDouble(i_Mat.eM11)), m_d12(FixedToDouble(i_Mat.eM12)),
          m_d21(FixedToDouble(i_Mat.eM21)), m_d22(FixedToDouble(i_Mat.eM22)) {}

    PointD operator()(double i_dX, double i_dY) const {
        const double x = i_dX * m_dScale, y = i_dY * m_dScale;
        return {x * m_d11 + y * m_d21, x * m_d12 + y * m_d22};
    }

private:
    double m_dScale, m_d11, m_d12, m_d21, m_d22;
};

// Groups a contour's segments into records as the native layout wants them. An outline whose cubic control
// points do not come in pairs is malformed.
class ContourBuilder {
public:
    explicit ContourBuilder(const PointD& i_Start) { m_Contour.m_Start = i_Start; }

    void On(const PointD& i_Pt) {
        if (m_nPending > 0) {
            // The end point of the pending spline segment. A quadratic record cannot go on past an explicit
            // on-curve point; a cubic record can (its points come in threes).
            if (Current().m_wType == TT_PRIM_CSPLINE && m_nPending != 2)
                m_bValid = false;
            Current().m_Points.push_back(i_Pt);
            m_bCanExtend = Current().m_wType == TT_PRIM_CSPLINE;
            m_nPending = 0;
            return;
        }
        Extend(TT_PRIM_LINE).m_Points.push_back(i_Pt);
        m_bCanExtend = true;
    }
    void Off(const PointD& i_Pt, WORD i_wType) {
        if (m_nPending == 0)
            Extend(i_wType);
        else if (Current().m_wType != i_wType || (i_wType == TT_PRIM_CSPLINE && m_nPending == 2))
            m_bValid = false;
        Current().m_Points.push_back(i_Pt);
        ++m_nPending;
    }
    std::optional<Contour> Finish() {
        if (m_nPending > 0)
            On(m_Contour.m_Start);
        if (!m_bValid)
            return std::nullopt;
        return std::move(m_Contour);
    }

private:
    CurveRecord& Current() { return m_Contour.m_Records.back(); }
    CurveRecord& Extend(WORD i_wType) {
        if (m_Contour.m_Records.empty() || Current().m_wType != i_wType || !m_bCanExtend)
            m_Contour.m_Records.push_back(CurveRecord{i_wType, {}});
        return Current();
    }

    Contour m_Contour;
    int m_nPending = 0; // off-curve points since the last on-curve point
    bool m_bCanExtend = false;
    bool m_bValid = true;
};

std::optional<std::vector<Contour>> BuildContours(const FT_Outline& i_Outline, const Transform& i_Transform) {
    std::vector<Contour> contours;
    int first = 0;
    for (int c = 0; c < i_Outline.n_contours; ++c) {
        const int last = i_Outline.contours[c];
        const int n = last - first + 1;
        if (n < 2) {
            first = last + 1;
            continue;
        }
        // Points of the contour by position, cyclically.
        auto pointAt = [&](int i) {
            const FT_Vector& v = i_Outline.points[first + (i + n) % n];
            return i_Transform(static_cast<double>(v.x), static_cast<double>(v.y));
        };
        auto tagAt = [&](int i) { return FT_CURVE_TAG(i_Outline.tags[first + (i + n) % n]); };
        // Start on an on-curve point: the first, else the last, else the midpoint of the two; the points
        // after the start follow up to the one before it.
        int from = 1, to = n - 1;
        PointD start = pointAt(0);
        if (tagAt(0) != FT_CURVE_TAG_ON) {
            from = 0;
            if (tagAt(n - 1) == FT_CURVE_TAG_ON) {
                start = pointAt(n - 1);
                to = n - 2;
            } else {
                start = Mid(pointAt(n - 1), pointAt(0));
            }
        }
        ContourBuilder builder(start);
        for (int i = from; i <= to; ++i) {
            const PointD p = pointAt(i);
            const int tag = tagAt(i);
            if (tag == FT_CURVE_TAG_ON)
                builder.On(p);
            else
                builder.Off(p, tag == FT_CURVE_TAG_CUBIC ? TT_PRIM_CSPLINE : TT_PRIM_QSPLINE);
        }
        auto contour = builder.Finish();
        if (!contour)
            return std::nullopt;
        contours.push_back(std::move(*contour));
        first = last + 1;
    }
    return contours;
}

// The exact bounding box of the contours (curve extrema included).
class Bounds {
public:
    void Add(const PointD& p) {
        if (m_bEmpty) {
            m_dMinX = m_dMaxX = p.x;
            m_dMinY = m_dMaxY = p.y;
        }
        m_dMinX = std::min(m_dMinX, p.x);
        m_dMaxX = std::max(m_dMaxX, p.x);
        m_dMinY = std::min(m_dMinY, p.y);
        m_dMaxY = std::max(m_dMaxY, p.y);
        m_bEmpty = false;
    }
    void AddQuad(const PointD& p0, const PointD& p1, const PointD& p2) {
        auto at = [&](double t) {
            const double u = 1.0 - t;
            return PointD{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                          u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
        };
        for (const double t : {QuadRoot(p0.x, p1.x, p2.x), QuadRoot(p0.y, p1.y, p2.y)})
            if (t > 0.0 && t < 1.0)
                Add(at(t));
        Add(p2);
    }
    void AddCubic(const PointD& p0, const PointD& p1, const PointD& p2, const PointD& p3) {
        auto at = [&](double t) {
            const double u = 1.0 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            return PointD{a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                          a * p0.y + b * p1.y + c * p2.y + d * p3.y};
        };
        for (const auto& [v0, v1, v2, v3] :
             {std::array{p0.x, p1.x, p2.x, p3.x}, std::array{p0.y, p1.y, p2.y, p3.y}})
            for (const double t : CubicRoots(v0, v1, v2, v3))
                if (t > 0.0 && t < 1.0)
                    Add(at(t));
        Add(p3);
    }
    bool IsEmpty() const { return m_bEmpty; }
    double m_dMinX = 0, m_dMinY = 0, m_dMaxX = 0, m_dMaxY = 0;

private:
    // Where the derivative of the quadratic Bezier of the three values is zero (-1: nowhere).
    static double QuadRoot(double a, double b, double c) {
        const double d = a - 2 * b + c;
        return d != 0.0 ? (a - b) / d : -1.0;
    }
    static std::array<double, 2> CubicRoots(double p0, double p1, double p2, double p3) {
        const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
        if (std::fabs(a) < 1e-12)
            return {b != 0.0 ? -c / b : -1.0, -1.0};
        const double disc = b * b - 4 * a * c;
        if (disc < 0.0)
            return {-1.0, -1.0};
        const double s = std::sqrt(disc);
        return {(-b + s) / (2 * a), (-b - s) / (2 * a)};
    }

    bool m_bEmpty = true;
};

Bounds BoundsOf(const std::vector<Contour>& i_Contours) {
    Bounds box;
    for (const Contour& contour : i_Contours) {
        box.Add(contour.m_Start);
        PointD last = contour.m_Start;
        for (const CurveRecord& r : contour.m_Records) {
            const std::vector<PointD>& pts = r.m_Points;
            if (r.m_wType == TT_PRIM_LINE) {
                for (const PointD& p : pts)
                    box.Add(p);
            } else if (r.m_wType == TT_PRIM_QSPLINE) {
                for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                    const PointD end = i + 2 < pts.size() ? Mid(pts[i], pts[i + 1]) : pts[i + 1];
                    box.AddQuad(last, pts[i], end);
                    last = end;
                }
            } else {
                for (std::size_t i = 0; i + 2 < pts.size(); i += 3) {
                    box.AddCubic(last, pts[i], pts[i + 1], pts[i + 2]);
                    last = pts[i + 2];
                }
            }
            if (!pts.empty())
                last = pts.back();
        }
    }
    return box;
}

// Values within this much of a whole unit count as that unit when the black box is widened.
constexpr double kUnitSlack = 1e-6;

std::optional<GLYPHMETRICS> MetricsOf(const std::vector<Contour>& i_Contours, const PointD& i_Advance) {
    GLYPHMETRICS gm{};
    const Bounds box = BoundsOf(i_Contours);
    if (box.IsEmpty()) {
        gm.gmBlackBoxX = gm.gmBlackBoxY = 1;
    } else {
        const double left = std::floor(box.m_dMinX + kUnitSlack), right = std::ceil(box.m_dMaxX - kUnitSlack);
        const double bottom = std::floor(box.m_dMinY + kUnitSlack), top = std::ceil(box.m_dMaxY - kUnitSlack);
        constexpr double kLimit = static_cast<double>(std::numeric_limits<LONG>::max());
        if (!(std::fabs(left) < kLimit && std::fabs(right) < kLimit && std::fabs(bottom) < kLimit &&
              std::fabs(top) < kLimit))
            return std::nullopt;
        gm.gmBlackBoxX = static_cast<UINT>(std::max(1.0, right - left));
        gm.gmBlackBoxY = static_cast<UINT>(std::max(1.0, top - bottom));
        gm.gmptGlyphOrigin = POINT{static_cast<LONG>(left), static_cast<LONG>(top)};
    }
    const double incX = std::round(i_Advance.x), incY = std::round(i_Advance.y);
    constexpr double kShortMin = std::numeric_limits<SHORT>::min(),
                     kShortMax = std::numeric_limits<SHORT>::max();
    if (!(incX >= kShortMin && incX <= kShortMax && incY >= kShortMin && incY <= kShortMax))
        return std::nullopt;
    gm.gmCellIncX = static_cast<SHORT>(incX);
    gm.gmCellIncY = static_cast<SHORT>(incY);
    return gm;
}

std::optional<FIXED> ToFixed(double i_dValue) {
    const double v = std::round(i_dValue * 65536.0);
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    return FIXED{static_cast<WORD>(bits & 0xFFFF), static_cast<SHORT>(static_cast<std::int32_t>(v) >> 16)};
}

std::optional<POINTFX> ToPointFx(const PointD& i_Pt) {
    auto x = ToFixed(i_Pt.x), y = ToFixed(i_Pt.y);
    if (!x || !y)
        return std::nullopt;
    return POINTFX{*x, *y};
}

constexpr std::size_t kCurveHeaderSize = 2 * sizeof(WORD);

// The native buffer; nullopt when a value does not fit its field.
std::optional<std::vector<BYTE>> Serialize(const std::vector<Contour>& i_Contours) {
    std::vector<BYTE> out;
    auto append = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const BYTE*>(p);
        out.insert(out.end(), b, b + n);
    };
    for (const Contour& contour : i_Contours) {
        std::size_t cb = sizeof(TTPOLYGONHEADER);
        for (const CurveRecord& r : contour.m_Records) {
            if (r.m_Points.size() > std::numeric_limits<WORD>::max())
                return std::nullopt;
            cb += kCurveHeaderSize + r.m_Points.size() * sizeof(POINTFX);
        }
        const auto start = ToPointFx(contour.m_Start);
        if (!start || cb > std::numeric_limits<DWORD>::max())
            return std::nullopt;
        const TTPOLYGONHEADER header{static_cast<DWORD>(cb), TT_POLYGON_TYPE, *start};
        append(&header, sizeof(header));
        for (const CurveRecord& r : contour.m_Records) {
            const WORD head[2] = {r.m_wType, static_cast<WORD>(r.m_Points.size())};
            append(head, sizeof(head));
            for (const PointD& p : r.m_Points) {
                const auto fx = ToPointFx(p);
                if (!fx)
                    return std::nullopt;
                append(&*fx, sizeof(POINTFX));
            }
        }
    }
    return out;
}

// GetGlyphOutlineW for the selected font, the format checked.
DWORD GlyphOutline(const RealFont& i_Font, UINT uChar, UINT fuFormat, GLYPHMETRICS& o_Gm, DWORD cjBuffer,
                   LPVOID pvBuffer, const MAT2& i_Mat) {
    FT_Face face = i_Font.m_Face;
    const FT_UInt glyph = (fuFormat & GGO_GLYPH_INDEX) ? uChar : GlyphOfChar(face, uChar);
    if (glyph >= static_cast<FT_UInt>(face->num_glyphs) ||
        FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return Fail(GDI_ERROR, ERROR_INVALID_PARAMETER);

    const Transform transform(i_Font.m_dScale, i_Mat);
    const auto contours = BuildContours(face->glyph->outline, transform);
    if (!contours)
        return Fail(GDI_ERROR, ERROR_INVALID_DATA);
    const auto metrics =
        MetricsOf(*contours, transform(static_cast<double>(face->glyph->metrics.horiAdvance), 0.0));
    if (!metrics)
        return Fail(GDI_ERROR, ERROR_INVALID_PARAMETER);
    if ((fuFormat & ~(GGO_GLYPH_INDEX | GGO_UNHINTED)) == GGO_METRICS) {
        o_Gm = *metrics;
        return 1;
    }
    const auto bytes = Serialize(*contours);
    if (!bytes || bytes->size() > std::numeric_limits<DWORD>::max() - 1)
        return Fail(GDI_ERROR, ERROR_INVALID_PARAMETER);
    const auto size = static_cast<DWORD>(bytes->size());
    o_Gm = *metrics;
    if (pvBuffer == nullptr || cjBuffer == 0)
        return size;
    if (cjBuffer < size)
        return Fail(GDI_ERROR, ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(pvBuffer, bytes->data(), size);
    return size;
}

} // namespace

DWORD GetGlyphOutlineW(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm, DWORD cjBuffer,
                       LPVOID pvBuffer, const MAT2* lpmat2) {
    const UINT format = fuFormat & ~(GGO_GLYPH_INDEX | GGO_UNHINTED);
    if (lpgm == nullptr || lpmat2 == nullptr || (format != GGO_METRICS && format != GGO_NATIVE))
        return Fail(GDI_ERROR, ERROR_INVALID_PARAMETER);
    return WithSelectedFont(hdc, GDI_ERROR, [&](const RealFont& font) {
        return GlyphOutline(font, uChar, fuFormat, *lpgm, cjBuffer, pvBuffer, *lpmat2);
    });
}
