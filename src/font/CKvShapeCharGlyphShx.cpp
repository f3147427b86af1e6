// The SHX shape interpreter of CKvShapeCharGlyph: the shape reader LoadShape, the interpreter of one shape
// program and the pieces it draws.
#include "src/font/CKvShapeCharGlyph.h"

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
    // Both positions are shared by a program and its subshapes, so a subshape starts from the pen
    // its caller left in place.
    XYZ m_Pen;
    XYZ m_Saved;
    int m_iDepth = 0;
};

ShxPen& Pen() {
    static ShxPen pen;
    return pen;
}

// One unit of length in each direction, counter-clockwise from +x. The steps end on a square, not
// a circle: length 4 moves (4, 2) in direction 1 and (4, 4) in direction 2.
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
    // A zero ends the program only where a code is expected; among operands it is read as a value.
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

// A lone point draws nothing and is dropped. The list is emptied either way, so a caller that goes
// on drawing must append the pen again.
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

// Gives the angle in degrees, seen from the centre, at which the arc over the chord (dx, dy)
// starts. The middle of the arc lies at right angles to the chord, on the side chosen by the
// bulge's sign; half of the sweep theta leads from there back to the start. For the chord (10, 0),
// a positive bulge and theta 180, the middle is at 270 and the start at 180.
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

// Runs a program as the outermost one and returns the pen's final x. The state lives in this call,
// so m_pState must get its previous value back before returning. Depth 0 makes the interpreter
// start the pen at the origin.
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

// Finds a shape's offset in the current font and runs its program on the state already in
// m_pState. The second byte picks the lookup: the single-code table, the double-byte offsets or
// the map of other codes. A shape that is not found is replaced through one more call with
// fallback 1, which keeps a missing replacement from being looked up again.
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
        // A pair becomes one key, so 1 and 65 give 321; a second byte of 0 leaves the code itself
        // as the key.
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
        // Comparing with the room left after the offset, once the offset is known to be within the
        // file, avoids overflow in a sum.
        if (at <= image.size() && length <= image.size() - at) {
            ShxShapeInterpreter(image.data() + at, static_cast<int>(length));
            return;
        }
        // The zero fill also acts as an end mark: a cut-off program stops at the first padding
        // byte read as a code.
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
    const CString replacement = CKvMirrolResource::LoadOne(IDS_BIGFONT_REPLACEMENT);
    if (replacement.IsEmpty())
        return;
    // A replacement of one byte is passed with 0 as its second byte, so it is looked up in
    // m_OtherCodes and not in the single-code table.
    const std::string bytes = KvCharToCurCFontBytes(replacement[0]);
    if (bytes.empty())
        return;
    LoadShape(static_cast<BYTE>(bytes[0]), bytes.size() > 1 ? static_cast<BYTE>(bytes[1]) : 0, 1);
}

// Runs one program on the state in m_pState, which must be set. Points gather while the pen is
// down and go to m_Polylines at each break. A subshape comes back here through LoadShape: it
// shares the pen, the scale and the factors with its caller but has its own point list, position
// stack, pen-down flag and skip flag.
void CKvShapeCharGlyph::ShxShapeInterpreter(const BYTE* bytes, int length) {
    ShapeState& S = *m_pState;
    ShxPen& P = Pen();
    if (S.m_iInSubshape == 0) {
        S.m_dScale = 1.0;
        S.m_dXFactor = 1.0;
        S.m_dYFactor = 1.0;
    }
    // The nesting limit stops a shape that calls itself, and the call limit bounds the total work.
    // Neither counter has been raised yet, so returning needs no undoing.
    if (bytes == nullptr || length <= 0 || P.m_iDepth >= kMaxShapeNesting || S.m_iCalls >= kMaxShapeCalls)
        return;
    ++S.m_iCalls;
    int start = 0;
    // The program starts after the first zero byte. Without one, the reader begins past the end
    // and no code is run.
    while (start < length && bytes[start] != 0)
        ++start;
    ShxReader in(bytes, length, start + 1);

    ++P.m_iDepth;
    if (P.m_iDepth == 1) {
        P.m_Pen = XYZ();
        P.m_Saved = XYZ();
    }
    std::vector<KvGePt> points{P.m_Pen};
    std::vector<XYZ> stack;
    bool down = true;
    // Set by code 14. The code it suppresses still reads its operands, or the reader would take
    // them for codes.
    bool skip = false;

    const auto append = [&] { points.emplace_back(P.m_Pen); };
    const auto move = [&](double dx, double dy) {
        P.m_Pen.x += dx * S.m_dScale * S.m_dXFactor;
        P.m_Pen.y += dy * S.m_dScale * S.m_dYFactor;
        if (down)
            append();
    };
    // The arc of codes 10, 11 and 12 from the pen: radius R, start angle a0 and sweep w in degrees.
    const auto arcFromPen = [&](double R, double a0, double w) {
        // The pen lies on the circle at angle a0, so the centre is R back from it. From (0, 0)
        // with R 5, a0 180 and w 180, the centre is (5, 0) and the end (10, 0).
        const XYZ old = P.m_Pen;
        const XYZ centre(old.x - R * std::cos(Rad(a0)), old.y - R * std::sin(Rad(a0)), 0.0);
        P.m_Pen = XYZ(centre.x + R * std::cos(Rad(a0 + w)), centre.y + R * std::sin(Rad(a0 + w)), 0.0);
        if (!down)
            return;
        FlushPolyline(points);
        if (w >= 0.0)
            AddArcPolyline(centre, old, P.m_Pen);
        else
            AddArcPolyline(centre, P.m_Pen, old);
        append();
    };
    const auto bulgeSegment = [&](int dx, int dy, int q) {
        // Without a bulge the radius below would divide by zero, so the segment is drawn as a
        // straight line.
        if (q == 0) {
            const XYZ old = P.m_Pen;
            P.m_Pen.x += dx * S.m_dScale * S.m_dXFactor;
            P.m_Pen.y += dy * S.m_dScale * S.m_dYFactor;
            if (down) {
                FlushPolyline(points);
                AddLinePolyline(old, P.m_Pen);
                append();
            }
            return;
        }
        const double c = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        if (c == 0.0)
            return;
        const double aq = std::abs(q);
        // The arc's height is q/127 of half the chord, and the radius follows from height and
        // chord. A chord of 10 with q 127 gives h 5, r 5 and a sweep of 180 degrees, a half
        // circle.
        const double h = c * aq / 254.0;
        const double r = (c * c / 4.0 + h * h) * 127.0 / (c * aq);
        const double theta = 2.0 * std::asin(std::min(1.0, c / (2.0 * r))) * 180.0 / CMT::PI;
        const double a0 = BulgeArcStartAngle(dx, dy, theta, q);
        arcFromPen(r * S.m_dScale, a0, q < 0 ? -theta : theta);
    };
    const auto subshape = [&](int code, int second) {
        // The subshape draws with its own list, so the line so far is closed first and a new one
        // begins wherever the subshape leaves the pen.
        if (down)
            FlushPolyline(points);
        S.m_iInSubshape = 1;
        LoadShape(code, second, 0);
        S.m_iInSubshape = 0;
        if (down)
            append();
    };

    while (in.More()) {
        const BYTE b = in.U8();
        // The high four bits are a length and the low four a direction: 0x34 moves 3 units along
        // (0, 1). With length 0 the low bits are a command.
        const int L = b >> 4;
        const int d = b & 0x0F;
        if (L > 0) {
            if (skip)
                skip = false;
            else
                move(L * kVectors[d][0], L * kVectors[d][1]);
            continue;
        }
        // A break inside the switch cannot leave the loop over the codes, so cut-off operands are
        // reported through this flag.
        bool ended = false;
        switch (d) {
        case 1:
            if (!skip) {
                if (!down)
                    append();
                down = true;
            }
            skip = false;
            break;
        case 2:
            if (!skip) {
                if (down)
                    FlushPolyline(points);
                down = false;
            }
            skip = false;
            break;
        case 3:
        case 4: {
            if (!in.Has(1)) {
                ended = true;
                break;
            }
            const BYTE n = in.U8();
            if (!skip) {
                if (d == 4)
                    S.m_dScale *= n;
                else if (n != 0)
                    S.m_dScale /= n;
            }
            skip = false;
            break;
        }
        case 5:
            if (!skip) {
                P.m_Saved = P.m_Pen;
                stack.push_back(P.m_Pen);
            }
            skip = false;
            break;
        case 6:
            if (!skip) {
                // With this level's stack empty, the pen returns to m_Saved, which another level
                // may have set last.
                if (!stack.empty()) {
                    P.m_Saved = stack.back();
                    stack.pop_back();
                }
                P.m_Pen = P.m_Saved;
                if (down) {
                    FlushPolyline(points);
                    append();
                }
            }
            skip = false;
            break;
        case 7: {
            if (!in.Has(1)) {
                ended = true;
                break;
            }
            const BYTE n = in.U8();
            const std::int16_t type = KvCurShapeFontState().m_nShapeType;
            if (n != 0) {
                if (!skip)
                    subshape(n, GetCharType() == 1 ? 0 : kNoSecondByte);
            } else if (type == SHAPEFONT_BIGFONT) {
                if (!in.Has(6)) {
                    ended = true;
                    break;
                }
                const int p1 = in.U8();
                const int p2 = in.U8();
                const int x = in.U8();
                const int y = in.U8();
                const int w = in.U8();
                const int h = in.U8();
                if (!skip) {
                    const ShapeFontState& font = KvCurShapeFontState();
                    const double fx = S.m_dXFactor;
                    const double fy = S.m_dYFactor;
                    const XYZ before = P.m_Pen;
                    P.m_Saved = P.m_Pen;
                    P.m_Pen = XYZ(x, y, 0.0);
                    // The subshape is stretched to w by h relative to the font's extents: w 8
                    // against an extent of 16 halves the x factor. An extent that is not positive
                    // leaves its factor alone and avoids a division by zero.
                    if (font.m_iExtWidth > 0)
                        S.m_dXFactor = fx * w / font.m_iExtWidth;
                    if (font.m_iExtHeight > 0)
                        S.m_dYFactor = fy * h / font.m_iExtHeight;
                    if (down)
                        FlushPolyline(points);
                    S.m_iInSubshape = 1;
                    LoadShape(p1, p2, 0);
                    S.m_iInSubshape = 0;
                    S.m_dXFactor = fx;
                    S.m_dYFactor = fy;
                    P.m_Pen = before;
                    P.m_Saved = before;
                    if (down)
                        append();
                }
            } else if (type == SHAPEFONT_UNIFONT) {
                if (!in.Has(1)) {
                    ended = true;
                    break;
                }
                const int m = in.U8();
                if (!skip)
                    subshape(m, kNoSecondByte);
            }
            skip = false;
            break;
        }
        case 8: {
            if (!in.Has(2)) {
                ended = true;
                break;
            }
            const int dx = in.S8();
            const int dy = in.S8();
            if (!skip)
                move(dx, dy);
            skip = false;
            break;
        }
        case 9:
        case 13:
            // Pairs (and bulges for 13) up to the pair (0, 0).
            for (;;) {
                if (!in.Has(2)) {
                    ended = true;
                    break;
                }
                const int dx = in.S8();
                const int dy = in.S8();
                // The end pair is recognised before a bulge is read, so the list of code 13 also
                // ends with two bytes.
                if (dx == 0 && dy == 0)
                    break;
                if (d == 9) {
                    if (!skip)
                        move(dx, dy);
                    continue;
                }
                if (!in.Has(1)) {
                    ended = true;
                    break;
                }
                const int q = in.S8();
                if (!skip)
                    bulgeSegment(dx, dy, q);
            }
            skip = false;
            break;
        case 10: {
            if (!in.Has(2)) {
                ended = true;
                break;
            }
            const int r = in.U8();
            const int o = in.U8();
            if (!skip) {
                const int n = o & 0x0F;
                // The low four bits count octants, 0 meaning a full circle, and the top bit makes
                // the sweep clockwise: 0x92 starts at 45 degrees and sweeps -90.
                const double w = (n == 0 ? 360.0 : 45.0 * n) * ((o & 0x80) != 0 ? -1.0 : 1.0);
                arcFromPen(r * S.m_dScale, 45.0 * ((o >> 4) & 0x07), w);
            }
            skip = false;
            break;
        }
        case 11: {
            if (!in.Has(5)) {
                ended = true;
                break;
            }
            const int s0 = in.U8();
            const int e0 = in.U8();
            const int rh = in.U8();
            const int rl = in.U8();
            const int o = in.U8();
            if (!skip) {
                const int n = o & 0x0F;
                const int s = (o >> 4) & 0x07;
                const double w = (n == 0 ? 360.0 : 45.0 * n) * ((o & 0x80) != 0 ? -1.0 : 1.0);
                // s0 counts 256ths of an octant past the starting one: 128 with octant 1 gives
                // 67.5 degrees.
                const double a0 = 45.0 * s + s0 * 45.0 / 256.0;
                const double a1 = 45.0 * s + w + e0 * 45.0 / 256.0;
                arcFromPen((rh * 256 + rl) * S.m_dScale, a0, a1 - a0);
            }
            skip = false;
            break;
        }
        case 12: {
            if (!in.Has(3)) {
                ended = true;
                break;
            }
            const int dx = in.S8();
            const int dy = in.S8();
            const int q = in.S8();
            if (!skip)
                bulgeSegment(dx, dy, q);
            skip = false;
            break;
        }
        case 14:
            skip = true;
            break;
        default: // 15
            break;
        }
        if (ended)
            break;
    }

    // A subshape that leaves saved positions on its stack hands the pen back at the oldest of
    // them.
    if (P.m_iDepth > 1 && !stack.empty()) {
        P.m_Pen = stack.front();
        P.m_Saved = stack.front();
    }
    --P.m_iDepth;
    if (down)
        FlushPolyline(points);
    // Each level writes this on ending; the outermost ends last, so its value remains.
    S.m_dFinalX = P.m_Pen.x;
}
