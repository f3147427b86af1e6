// The SHX shape interpreter of CKvShapeCharGlyph: the shape reader LoadShape, the interpreter of one shape
// program and the pieces it draws.
#include "src/glyph/CKvShapeCharGlyph.h"

#include "host/ge/KvGeArc.h"
#include "host/math/CMT.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/KvFontResource.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr UINT IDS_BIGFONT_REPLACEMENT = 42672;
constexpr double kArcChordHeight = 0.1;

// The process-wide pen of the interpreter.
struct ShxPen {
    XYZ m_Pen;
    XYZ m_Saved;
    int m_iDepth = 0;
};

ShxPen& Pen() {
    static ShxPen pen;
    return pen;
}

constexpr double kVectors[16][2] = {{1, 0},  {1, 0.5},  {1, 1},  {0.5, 1},   {0, 1},   {-0.5, 1},
                                    {-1, 1}, {-1, 0.5}, {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                    {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5}};

double Rad(double degrees) {
    return degrees * CMT::PI / 180.0;
}

// Reads the program bytes within their length: every operand read is checked once here.
class ShxReader {
public:
    ShxReader(const BYTE* bytes, int length, int at) : m_pBytes(bytes), m_iLength(length), m_iAt(at) {}
    bool Has(int n) const { return m_iAt + n <= m_iLength; }
    bool More() const { return m_iAt < m_iLength && m_pBytes[m_iAt] != 0; }
    BYTE U8() { return m_pBytes[m_iAt++]; }
    int S8() { return static_cast<signed char>(m_pBytes[m_iAt++]); }
    void Skip(int n) { m_iAt += n; }

private:
    const BYTE* m_pBytes;
    int m_iLength;
    int m_iAt;
};

} // namespace

void CKvShapeCharGlyph::FlushPolyline(std::vector<KvGePt>& points) {
    if (points.size() >= 2)
        m_Polylines.emplace_back(points);
    points.clear();
}

void CKvShapeCharGlyph::AddArcPolyline(const XYZ& centre, const XYZ& from, const XYZ& to) {
    KvGeArc arc;
    if (!arc.SetByCenPts(centre, from, to) || arc.GetRadius() <= 0.0)
        return;
    KvGePolyLn polyline;
    if (arc.DscrtByHeight(kArcChordHeight, polyline))
        m_Polylines.push_back(std::move(polyline));
}

void CKvShapeCharGlyph::AddLinePolyline(const XYZ& from, const XYZ& to) {
    if (!from.IsSame(to))
        m_Polylines.emplace_back(std::vector<KvGePt>{from, to});
}

double CKvShapeCharGlyph::BulgeArcStartAngle(double dx, double dy, double theta, double bulge) {
    if (bulge == 0.0)
        return 0.0;
    const double m = theta / 2.0;
    const bool ccw = bulge > 0.0;
    const double x = ccw ? -dx : dx;
    const double y = ccw ? dy : -dy;
    if (y == 0.0) {
        const double a = x >= 0.0 ? 90.0 : 270.0;
        return ccw ? a - m : a + m;
    }
    double a = std::atan(x / y) * 180.0 / CMT::PI;
    if (y <= 0.0)
        a += 180.0;
    return ccw ? a - m : a + m;
}

double CKvShapeCharGlyph::RunShapeProgram(const BYTE* bytes, int length) {
    ShapeState state;
    ShapeState* previous = m_pState;
    m_pState = &state;
    m_Polylines.clear();
    Pen().m_iDepth = 0;
    ShxShapeInterpreter(bytes, length);
    m_pState = previous;
    return state.m_dFinalX;
}

void CKvShapeCharGlyph::LoadShape(int code, int second, int fallback) {
    if (m_pState == nullptr)
        return;
    const ShapeFontState& font = KvCurShapeFontState();
    std::int32_t offset = 0;
    if (second == kNoSecondByte) {
        if (code == 0x2205) {
            offset = font.m_lOffset2205;
            if (offset == -1) {
                m_pState->m_dFinalX = 0.0;
                return;
            }
        } else {
            if (code > 258 || code < 0)
                code = '?';
            offset = font.m_lOffsets[code];
            if (offset == -1)
                m_pState->m_dFinalX = 0.0;
        }
    } else if (code >= 128 && second >= 128) {
        offset = font.DoubleOffset(code, second);
    } else {
        const auto it = font.m_OtherCodes.find(second != 0 ? code * 256 + second : code);
        offset = it != font.m_OtherCodes.end() ? it->second : 0;
    }

    if (offset > 0) {
        if (font.m_lMaxShapeLength < 1 || m_pState->m_pFile == nullptr)
            return;
        // The largest length is read from the offset; what lies beyond the file's end reads as 0 bytes.
        const KvShxFileImage& image = *m_pState->m_pFile;
        const auto length = static_cast<std::size_t>(font.m_lMaxShapeLength);
        const auto at = static_cast<std::size_t>(offset);
        if (at <= image.size() && length <= image.size() - at) {
            ShxShapeInterpreter(image.data() + at, static_cast<int>(length));
            return;
        }
        std::vector<BYTE> buffer(length, 0);
        if (at < image.size())
            std::copy(image.begin() + static_cast<std::ptrdiff_t>(at), image.end(), buffer.begin());
        ShxShapeInterpreter(buffer.data(), static_cast<int>(length));
        return;
    }
    if (second == kNoSecondByte) {
        if (fallback == 1)
            m_pState->m_pFile = nullptr;
        else if (code != '?')
            LoadShape('?', kNoSecondByte, 1);
        return;
    }
    if (fallback == 1) {
        m_pState->m_pFile = nullptr;
        return;
    }
    const CString replacement = [] {
        const CKvMirrolResourceScope mirrol;
        return CString(KvLoadResString(IDS_BIGFONT_REPLACEMENT));
    }();
    if (replacement.IsEmpty())
        return;
    const std::string bytes = KvCharToCurCFontBytes(replacement[0]);
    if (bytes.empty())
        return;
    LoadShape(static_cast<BYTE>(bytes[0]), bytes.size() > 1 ? static_cast<BYTE>(bytes[1]) : 0, 1);
}

// One run of the interpreter over one shape program: the pen's path so far, the position stack and the pen
// and skip flags of the program. Each special code has its handler; the decoder in Run reads the fixed
// operands of a code (kOperandLengths) before its handler runs, and the handlers of codes 7, 9 and 13 read
// the further operands their first ones announce. A handler returns false when an operand is missing, which
// ends the program.
class CKvShapeCharGlyph::ShxRun {
public:
    ShxRun(CKvShapeCharGlyph& glyph, ShxReader& in)
        : m_Glyph(glyph), S(*glyph.m_pState), P(Pen()), m_In(in), m_Points{P.m_Pen} {}

    void Run();
    void Finish();

private:
    // The operand bytes each special code 0 ... 15 reads before its handler runs.
    static constexpr int kOperandLengths[16] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 2, 5, 3, 0, 0, 0};
    static constexpr int kMaxOperands = 5;
    using Handler = bool (ShxRun::*)(const BYTE* operands);
    static const Handler kHandlers[16];

    static int Signed(BYTE b) { return static_cast<signed char>(b); }

    bool Vector(int length, int direction);
    bool NoOp(const BYTE*) { return true; }
    bool PenDown(const BYTE*);
    bool PenUp(const BYTE*);
    bool DivideScale(const BYTE* operands);
    bool MultiplyScale(const BYTE* operands);
    bool PushPosition(const BYTE*);
    bool PopPosition(const BYTE*);
    bool Subshape(const BYTE* operands);
    bool Displacement(const BYTE* operands);
    bool Displacements(const BYTE*);
    bool OctantArc(const BYTE* operands);
    bool FractionalArc(const BYTE* operands);
    bool BulgeArc(const BYTE* operands);
    bool BulgeArcs(const BYTE*);
    bool SkipNext(const BYTE*);

    bool BigFontSubshape();
    void Append() { m_Points.emplace_back(P.m_Pen); }
    void Move(double dx, double dy);
    void ArcFromPen(double R, double a0, double w);
    void BulgeSegment(int dx, int dy, int q);
    void CallSubshape(int code, int second);

    CKvShapeCharGlyph& m_Glyph;
    ShapeState& S;
    ShxPen& P;
    ShxReader& m_In;
    std::vector<KvGePt> m_Points;
    std::vector<XYZ> m_Stack;
    bool m_bDown = true;
    bool m_bSkip = false;
    // Whether the command being handled draws: false for the one after a code 14.
    bool m_bExecute = true;
};

const CKvShapeCharGlyph::ShxRun::Handler CKvShapeCharGlyph::ShxRun::kHandlers[16] = {
    &ShxRun::NoOp,          &ShxRun::PenDown,       &ShxRun::PenUp,       &ShxRun::DivideScale,
    &ShxRun::MultiplyScale, &ShxRun::PushPosition,  &ShxRun::PopPosition, &ShxRun::Subshape,
    &ShxRun::Displacement,  &ShxRun::Displacements, &ShxRun::OctantArc,   &ShxRun::FractionalArc,
    &ShxRun::BulgeArc,      &ShxRun::BulgeArcs,     &ShxRun::SkipNext,    &ShxRun::NoOp,
};

void CKvShapeCharGlyph::ShxRun::Run() {
    BYTE operands[kMaxOperands] = {};
    while (m_In.More()) {
        const BYTE b = m_In.U8();
        const int L = b >> 4;
        const int d = b & 0x0F;
        // A code 14 makes the next command read its operands without drawing; code 15 does not count as that
        // command.
        m_bExecute = !m_bSkip;
        if (L > 0 || d != 15)
            m_bSkip = false;
        if (L > 0) {
            Vector(L, d);
            continue;
        }
        const int n = kOperandLengths[d];
        if (!m_In.Has(n))
            break;
        for (int i = 0; i < n; ++i)
            operands[i] = m_In.U8();
        if (!(this->*kHandlers[d])(operands))
            break;
    }
}

void CKvShapeCharGlyph::ShxRun::Finish() {
    if (P.m_iDepth > 1 && !m_Stack.empty()) {
        P.m_Pen = m_Stack.front();
        P.m_Saved = m_Stack.front();
    }
    --P.m_iDepth;
    if (m_bDown)
        m_Glyph.FlushPolyline(m_Points);
    S.m_dFinalX = P.m_Pen.x;
}

void CKvShapeCharGlyph::ShxRun::Move(double dx, double dy) {
    P.m_Pen.x += dx * S.m_dScale * S.m_dXFactor;
    P.m_Pen.y += dy * S.m_dScale * S.m_dYFactor;
    if (m_bDown)
        Append();
}

// The arc of codes 10, 11 and 12 from the pen: radius R, start angle a0 and sweep w in degrees.
void CKvShapeCharGlyph::ShxRun::ArcFromPen(double R, double a0, double w) {
    const XYZ old = P.m_Pen;
    const XYZ centre(old.x - R * std::cos(Rad(a0)), old.y - R * std::sin(Rad(a0)), 0.0);
    P.m_Pen = XYZ(centre.x + R * std::cos(Rad(a0 + w)), centre.y + R * std::sin(Rad(a0 + w)), 0.0);
    if (!m_bDown)
        return;
    m_Glyph.FlushPolyline(m_Points);
    if (w >= 0.0)
        m_Glyph.AddArcPolyline(centre, old, P.m_Pen);
    else
        m_Glyph.AddArcPolyline(centre, P.m_Pen, old);
    Append();
}

void CKvShapeCharGlyph::ShxRun::BulgeSegment(int dx, int dy, int q) {
    if (q == 0) {
        const XYZ old = P.m_Pen;
        P.m_Pen.x += dx * S.m_dScale * S.m_dXFactor;
        P.m_Pen.y += dy * S.m_dScale * S.m_dYFactor;
        if (m_bDown) {
            m_Glyph.FlushPolyline(m_Points);
            m_Glyph.AddLinePolyline(old, P.m_Pen);
            Append();
        }
        return;
    }
    const double c = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    if (c == 0.0)
        return;
    const double aq = std::abs(q);
    const double h = c * aq / 254.0;
    const double r = (c * c / 4.0 + h * h) * 127.0 / (c * aq);
    const double theta = 2.0 * std::asin(std::min(1.0, c / (2.0 * r))) * 180.0 / CMT::PI;
    const double a0 = BulgeArcStartAngle(dx, dy, theta, q);
    ArcFromPen(r * S.m_dScale, a0, q < 0 ? -theta : theta);
}

void CKvShapeCharGlyph::ShxRun::CallSubshape(int code, int second) {
    if (m_bDown)
        m_Glyph.FlushPolyline(m_Points);
    S.m_iInSubshape = 1;
    m_Glyph.LoadShape(code, second, 0);
    S.m_iInSubshape = 0;
    if (m_bDown)
        Append();
}

// A byte whose high nibble is not 0: a vector of that length in one of 16 directions.
bool CKvShapeCharGlyph::ShxRun::Vector(int length, int direction) {
    if (m_bExecute)
        Move(length * kVectors[direction][0], length * kVectors[direction][1]);
    return true;
}

// 1: pen down.
bool CKvShapeCharGlyph::ShxRun::PenDown(const BYTE*) {
    if (m_bExecute) {
        if (!m_bDown)
            Append();
        m_bDown = true;
    }
    return true;
}

// 2: pen up.
bool CKvShapeCharGlyph::ShxRun::PenUp(const BYTE*) {
    if (m_bExecute) {
        if (m_bDown)
            m_Glyph.FlushPolyline(m_Points);
        m_bDown = false;
    }
    return true;
}

// 3: divide the scale by the operand (a divisor of 0 is ignored).
bool CKvShapeCharGlyph::ShxRun::DivideScale(const BYTE* operands) {
    if (m_bExecute && operands[0] != 0)
        S.m_dScale /= operands[0];
    return true;
}

// 4: multiply the scale by the operand.
bool CKvShapeCharGlyph::ShxRun::MultiplyScale(const BYTE* operands) {
    if (m_bExecute)
        S.m_dScale *= operands[0];
    return true;
}

// 5: push the pen's position.
bool CKvShapeCharGlyph::ShxRun::PushPosition(const BYTE*) {
    if (m_bExecute) {
        P.m_Saved = P.m_Pen;
        m_Stack.push_back(P.m_Pen);
    }
    return true;
}

// 6: pop the pen's position.
bool CKvShapeCharGlyph::ShxRun::PopPosition(const BYTE*) {
    if (m_bExecute) {
        if (!m_Stack.empty()) {
            P.m_Saved = m_Stack.back();
            m_Stack.pop_back();
        }
        P.m_Pen = P.m_Saved;
        if (m_bDown) {
            m_Glyph.FlushPolyline(m_Points);
            Append();
        }
    }
    return true;
}

// 7: a subshape. A code of 0 in a big font is followed by the two-byte code and the box it is drawn in; in a
// Unicode font by the code's byte.
bool CKvShapeCharGlyph::ShxRun::Subshape(const BYTE* operands) {
    const BYTE n = operands[0];
    const std::int16_t type = KvCurShapeFontState().m_nShapeType;
    if (n != 0) {
        if (m_bExecute)
            CallSubshape(n, m_Glyph.GetCharType() == 1 ? 0 : kNoSecondByte);
        return true;
    }
    if (type == SHAPEFONT_BIGFONT)
        return BigFontSubshape();
    if (type == SHAPEFONT_UNIFONT) {
        if (!m_In.Has(1))
            return false;
        const int m = m_In.U8();
        if (m_bExecute)
            CallSubshape(m, kNoSecondByte);
    }
    return true;
}

bool CKvShapeCharGlyph::ShxRun::BigFontSubshape() {
    if (!m_In.Has(6))
        return false;
    const int p1 = m_In.U8();
    const int p2 = m_In.U8();
    const int x = m_In.U8();
    const int y = m_In.U8();
    const int w = m_In.U8();
    const int h = m_In.U8();
    if (!m_bExecute)
        return true;
    const ShapeFontState& font = KvCurShapeFontState();
    const double fx = S.m_dXFactor;
    const double fy = S.m_dYFactor;
    const XYZ before = P.m_Pen;
    P.m_Saved = P.m_Pen;
    P.m_Pen = XYZ(x, y, 0.0);
    if (font.m_iExtWidth > 0)
        S.m_dXFactor = fx * w / font.m_iExtWidth;
    if (font.m_iExtHeight > 0)
        S.m_dYFactor = fy * h / font.m_iExtHeight;
    if (m_bDown)
        m_Glyph.FlushPolyline(m_Points);
    S.m_iInSubshape = 1;
    m_Glyph.LoadShape(p1, p2, 0);
    S.m_iInSubshape = 0;
    S.m_dXFactor = fx;
    S.m_dYFactor = fy;
    P.m_Pen = before;
    P.m_Saved = before;
    if (m_bDown)
        Append();
    return true;
}

// 8: one displacement (dx, dy).
bool CKvShapeCharGlyph::ShxRun::Displacement(const BYTE* operands) {
    if (m_bExecute)
        Move(Signed(operands[0]), Signed(operands[1]));
    return true;
}

// 9: displacements up to the pair (0, 0).
bool CKvShapeCharGlyph::ShxRun::Displacements(const BYTE*) {
    for (;;) {
        if (!m_In.Has(2))
            return false;
        const int dx = m_In.S8();
        const int dy = m_In.S8();
        if (dx == 0 && dy == 0)
            return true;
        if (m_bExecute)
            Move(dx, dy);
    }
}

// 10: an octant arc: radius, then start octant, octant count and direction.
bool CKvShapeCharGlyph::ShxRun::OctantArc(const BYTE* operands) {
    if (!m_bExecute)
        return true;
    const int r = operands[0];
    const int o = operands[1];
    const int n = o & 0x0F;
    const double w = (n == 0 ? 360.0 : 45.0 * n) * ((o & 0x80) != 0 ? -1.0 : 1.0);
    ArcFromPen(r * S.m_dScale, 45.0 * ((o >> 4) & 0x07), w);
    return true;
}

// 11: a fractional arc: start and end offsets, a two-byte radius, then octants as for code 10.
bool CKvShapeCharGlyph::ShxRun::FractionalArc(const BYTE* operands) {
    if (!m_bExecute)
        return true;
    const int s0 = operands[0];
    const int e0 = operands[1];
    const int rh = operands[2];
    const int rl = operands[3];
    const int o = operands[4];
    const int n = o & 0x0F;
    const int s = (o >> 4) & 0x07;
    const double w = (n == 0 ? 360.0 : 45.0 * n) * ((o & 0x80) != 0 ? -1.0 : 1.0);
    const double a0 = 45.0 * s + s0 * 45.0 / 256.0;
    const double a1 = 45.0 * s + w + e0 * 45.0 / 256.0;
    ArcFromPen((rh * 256 + rl) * S.m_dScale, a0, a1 - a0);
    return true;
}

// 12: one bulge arc (dx, dy, bulge).
bool CKvShapeCharGlyph::ShxRun::BulgeArc(const BYTE* operands) {
    if (m_bExecute)
        BulgeSegment(Signed(operands[0]), Signed(operands[1]), Signed(operands[2]));
    return true;
}

// 13: bulge arcs up to the pair (0, 0).
bool CKvShapeCharGlyph::ShxRun::BulgeArcs(const BYTE*) {
    for (;;) {
        if (!m_In.Has(2))
            return false;
        const int dx = m_In.S8();
        const int dy = m_In.S8();
        if (dx == 0 && dy == 0)
            return true;
        if (!m_In.Has(1))
            return false;
        const int q = m_In.S8();
        if (m_bExecute)
            BulgeSegment(dx, dy, q);
    }
}

// 14: the next command reads its operands and draws nothing.
bool CKvShapeCharGlyph::ShxRun::SkipNext(const BYTE*) {
    m_bSkip = true;
    return true;
}

void CKvShapeCharGlyph::ShxShapeInterpreter(const BYTE* bytes, int length) {
    ShapeState& S = *m_pState;
    ShxPen& P = Pen();
    if (S.m_iInSubshape == 0) {
        S.m_dScale = 1.0;
        S.m_dXFactor = 1.0;
        S.m_dYFactor = 1.0;
    }
    if (bytes == nullptr || length <= 0 || P.m_iDepth >= kMaxShapeNesting || S.m_iCalls >= kMaxShapeCalls)
        return;
    ++S.m_iCalls;
    int start = 0;
    while (start < length && bytes[start] != 0)
        ++start;
    ShxReader in(bytes, length, start + 1);

    ++P.m_iDepth;
    if (P.m_iDepth == 1) {
        P.m_Pen = XYZ();
        P.m_Saved = XYZ();
    }
    ShxRun run(*this, in);
    run.Run();
    run.Finish();
}
