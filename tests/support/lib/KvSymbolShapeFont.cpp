#include "tests/support/lib/KvSymbolShapeFont.h"

#include "platform/com/CComBSTR.h"
#include "platform/com/CString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pravel::test {

namespace {

// The font's height: 40 units are one text height h.
constexpr int kUnitsPerH = 40;
// The advance of a shape that gives none.
constexpr int kAdvance = 44;
// The room kept on either side of a characteristic symbol, in font units.
constexpr int kSymbolSide = 4;
// How far the letters the layout takes for descending ones reach below the baseline: 10 of the 50 units.
constexpr int kDescent = 8;
// The ascent the layout gives the font's letters: 40 of its 50 units of a text height.
constexpr int kAscent = 32;

// A shape drawn from absolute points in font units: pen moves as displacements of at most 127.
class ShapeProgram {
public:
    // A polyline through the points.
    ShapeProgram& Lines(std::initializer_list<std::pair<int, int>> i_Pts) {
        bool first = true;
        for (const auto& [x, y] : i_Pts) {
            if (first)
                PenUpTo(x, y);
            else
                PenDownTo(x, y);
            first = false;
        }
        return *this;
    }
    ShapeProgram& MoveTo(int i_iX, int i_iY) {
        PenUpTo(i_iX, i_iY);
        return *this;
    }
    ShapeProgram& LineTo(int i_iX, int i_iY) {
        PenDownTo(i_iX, i_iY);
        return *this;
    }
    // A full circle (counter-clockwise from angle 0).
    ShapeProgram& Circle(int i_iCx, int i_iCy, int i_iR) { return Arc(i_iCx, i_iCy, i_iR, 0, 0); }
    // An arc of i_iOctants octants (0 for a full turn) counter-clockwise from octant i_iStart.
    ShapeProgram& Arc(int i_iCx, int i_iCy, int i_iR, int i_iStart, int i_iOctants) {
        const double a = i_iStart * 3.14159265358979323846 / 4.0;
        PenUpTo(i_iCx + static_cast<int>(std::lround(i_iR * std::cos(a))),
                i_iCy + static_cast<int>(std::lround(i_iR * std::sin(a))));
        m_Bytes.insert(m_Bytes.end(), {1, 10, static_cast<std::uint8_t>(i_iR),
                                       static_cast<std::uint8_t>((i_iStart << 4) | i_iOctants)});
        // The pen ends where the arc ends.
        const double e = (i_iStart + (i_iOctants == 0 ? 8 : i_iOctants)) * 3.14159265358979323846 / 4.0;
        m_iX = i_iCx + static_cast<int>(std::lround(i_iR * std::cos(e)));
        m_iY = i_iCy + static_cast<int>(std::lround(i_iR * std::sin(e)));
        return *this;
    }
    Bytes Done(int i_iAdvance = kAdvance) {
        PenUpTo(i_iAdvance, 0);
        Bytes bytes = m_Bytes;
        bytes.push_back(0);
        return bytes;
    }

private:
    void Move(int i_iX, int i_iY) {
        while (m_iX != i_iX || m_iY != i_iY) {
            const int dx = std::clamp(i_iX - m_iX, -127, 127), dy = std::clamp(i_iY - m_iY, -127, 127);
            m_Bytes.insert(m_Bytes.end(), {8, static_cast<std::uint8_t>(static_cast<std::int8_t>(dx)),
                                           static_cast<std::uint8_t>(static_cast<std::int8_t>(dy))});
            m_iX += dx;
            m_iY += dy;
        }
    }
    void PenUpTo(int i_iX, int i_iY) {
        m_Bytes.push_back(2);
        Move(i_iX, i_iY);
    }
    void PenDownTo(int i_iX, int i_iY) {
        m_Bytes.push_back(1);
        Move(i_iX, i_iY);
    }

    Bytes m_Bytes;
    int m_iX = 0, m_iY = 0;
};

// A characteristic symbol drawn in text heights about its own middle, then placed in font units so that the
// text layout centres it in its cell. The layout centres the symbol's strokes, from the leftmost to the
// rightmost, across the cell; the room kept on either side keeps it off its neighbours. Upwards it centres
// the glyph's height from the baseline (from kDescent below it for the letters it takes for descending ones)
// to the top of the strokes, at least the ascent kAscent, less the room a shorter symbol leaves under the
// ascent: a symbol at least kAscent high stands on the baseline, a flatter one of height d from (2 kAscent -
// 2 d) / 3.
class SymbolShape {
public:
    SymbolShape& Lines(std::initializer_list<std::pair<double, double>> i_Pts) {
        m_Ops.push_back({Op::kLines, std::vector<std::pair<double, double>>(i_Pts), 0, 0, 0});
        for (const auto& pt : i_Pts)
            Extend(pt.first, pt.second);
        return *this;
    }
    SymbolShape& Circle(double i_dCx, double i_dCy, double i_dR) { return Arc(i_dCx, i_dCy, i_dR, 0, 0); }
    // An arc of i_iOctants octants (0 for a full turn) counter-clockwise from octant i_iStart.
    SymbolShape& Arc(double i_dCx, double i_dCy, double i_dR, int i_iStart, int i_iOctants) {
        m_Ops.push_back({Op::kArc, {{i_dCx, i_dCy}}, i_dR, i_iStart, i_iOctants});
        const int n = i_iOctants == 0 ? 8 : i_iOctants;
        for (int k = 0; k <= 8 * n; ++k) {
            const double a = (i_iStart + k / 8.0) * 3.14159265358979323846 / 4.0;
            Extend(i_dCx + i_dR * std::cos(a), i_dCy + i_dR * std::sin(a));
        }
        return *this;
    }
    // An arrow from the tail to the tip with an outlined head.
    SymbolShape& Arrow(double i_dX1, double i_dY1, double i_dX2, double i_dY2) {
        const double dx = i_dX2 - i_dX1, dy = i_dY2 - i_dY1, len = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / len, uy = dy / len, head = 0.35, half = 0.12;
        const double bx = i_dX2 - ux * head, by = i_dY2 - uy * head;
        Lines({{i_dX1, i_dY1}, {bx, by}});
        return Lines({{i_dX2, i_dY2},
                      {bx - uy * half, by + ux * half},
                      {bx + uy * half, by - ux * half},
                      {i_dX2, i_dY2}});
    }
    Bytes Done(char i_cCode) const {
        const bool descends = i_cCode == 'g' || i_cCode == 'j' || i_cCode == 'p';
        const double x0 = kSymbolSide / double(kUnitsPerH) - m_dMinX;
        const double d = (m_dMaxY - m_dMinY) * kUnitsPerH;
        const double bottom = descends ? -kDescent : d >= kAscent ? 0.0 : (2.0 * kAscent - 2.0 * d) / 3.0;
        const double y0 = bottom / kUnitsPerH - m_dMinY;
        const auto X = [&](double x) { return static_cast<int>(std::lround((x + x0) * kUnitsPerH)); };
        const auto Y = [&](double y) { return static_cast<int>(std::lround((y + y0) * kUnitsPerH)); };
        ShapeProgram shape;
        for (const Op& op : m_Ops) {
            if (op.kind == Op::kArc) {
                shape.Arc(X(op.pts[0].first), Y(op.pts[0].second),
                          static_cast<int>(std::lround(op.r * kUnitsPerH)), op.start, op.octants);
                continue;
            }
            bool first = true;
            for (const auto& [x, y] : op.pts) {
                if (first)
                    shape.MoveTo(X(x), Y(y));
                else
                    shape.LineTo(X(x), Y(y));
                first = false;
            }
        }
        return shape.Done(X(m_dMaxX) + kSymbolSide);
    }

private:
    struct Op {
        enum Kind { kLines, kArc } kind;
        std::vector<std::pair<double, double>> pts;
        double r;
        int start, octants;
    };
    void Extend(double i_dX, double i_dY) {
        m_dMinX = std::min(m_dMinX, i_dX);
        m_dMaxX = std::max(m_dMaxX, i_dX);
        m_dMinY = std::min(m_dMinY, i_dY);
        m_dMaxY = std::max(m_dMaxY, i_dY);
    }
    std::vector<Op> m_Ops;
    double m_dMinX = 1e9, m_dMaxX = -1e9, m_dMinY = 1e9, m_dMaxY = -1e9;
};

} // namespace

ShxFont KvSymbolShapeFont() {
    ShxFont font;
    font.name = "pravel drafting symbols";
    font.above = kUnitsPerH;
    font.below = 10;
    // The characteristics, in text heights about the symbol's middle, in the proportions ISO 1101 draws them
    // at: the tallest 1.5 text heights high. Straightness, flatness (a parallelogram of 60 degrees),
    // circularity, cylindricity (a circle between two tangents at 60 degrees).
    font.Add('u', SymbolShape().Lines({{-0.75, 0}, {0.75, 0}}).Done('u'));
    font.Add('c',
             SymbolShape()
                 .Lines({{-0.75, -0.375}, {0.317, -0.375}, {0.75, 0.375}, {-0.317, 0.375}, {-0.75, -0.375}})
                 .Done('c'));
    font.Add('e', SymbolShape().Circle(0, 0, 0.75).Done('e'));
    font.Add('g', SymbolShape()
                      .Circle(0, 0, 0.45)
                      .Lines({{-0.866, -0.6}, {-0.173, 0.6}})
                      .Lines({{0.173, -0.6}, {0.866, 0.6}})
                      .Done('g'));
    // Profile of a line and of a surface: a half circle, closed by its base for the surface.
    font.Add('k', SymbolShape().Arc(0, -0.375, 0.75, 0, 4).Done('k'));
    font.Add('d',
             SymbolShape().Arc(0, -0.375, 0.75, 0, 4).Lines({{-0.75, -0.375}, {0.75, -0.375}}).Done('d'));
    // Parallelism (two lines at 60 degrees), perpendicularity, angularity (30 degrees).
    font.Add('f', SymbolShape()
                      .Lines({{-0.683, -0.75}, {0.183, 0.75}})
                      .Lines({{-0.183, -0.75}, {0.683, 0.75}})
                      .Done('f'));
    font.Add('b',
             SymbolShape().Lines({{-0.75, -0.75}, {0.75, -0.75}}).Lines({{0, -0.75}, {0, 0.75}}).Done('b'));
    font.Add('a', SymbolShape().Lines({{0.75, -0.425}, {-0.75, -0.425}, {0.72, 0.425}}).Done('a'));
    // Position, concentricity (coaxiality), symmetry.
    font.Add('j', SymbolShape()
                      .Circle(0, 0, 0.5)
                      .Lines({{0, -0.75}, {0, 0.75}})
                      .Lines({{-0.75, 0}, {0.75, 0}})
                      .Done('j'));
    font.Add('r', SymbolShape().Circle(0, 0, 0.75).Circle(0, 0, 0.375).Done('r'));
    font.Add('i', SymbolShape()
                      .Lines({{-0.5, 0.4}, {0.5, 0.4}})
                      .Lines({{-0.75, 0}, {0.75, 0}})
                      .Lines({{-0.5, -0.4}, {0.5, -0.4}})
                      .Done('i'));
    // Circular run-out (one arrow) and total run-out (two arrows standing on a base line).
    font.Add('h', SymbolShape().Arrow(-0.6, -0.6, 0.6, 0.6).Done('h'));
    font.Add('t', SymbolShape()
                      .Arrow(-0.75, -0.6, -0.05, 0.6)
                      .Arrow(0.05, -0.6, 0.75, 0.6)
                      .Lines({{-0.75, -0.6}, {0.05, -0.6}})
                      .Done('t'));
    // The modifiers in their circles and the diameter sign, centred on the numerals' middle (half a text
    // height above the baseline) and taller than them: a circle of 1.3 h around a letter of 0.75 h; a circle
    // of h crossed by a stroke at about 73 degrees that reaches beyond it.
    const auto circled = [](std::initializer_list<std::pair<int, int>> i_Letter) {
        return ShapeProgram().Circle(kSymbolSide + 26, 20, 26).Lines(i_Letter).Done(2 * kSymbolSide + 52);
    };
    font.Add('m', circled({{18, 5}, {18, 35}, {30, 17}, {42, 35}, {42, 5}}));
    font.Add('l', circled({{22, 35}, {22, 5}, {38, 5}}));
    font.Add('s', circled({{39, 35}, {21, 35}, {21, 20}, {39, 20}, {39, 5}, {21, 5}}));
    font.Add('p', circled({{22, 5}, {22, 35}, {38, 35}, {38, 20}, {22, 20}}));
    font.Add('n', ShapeProgram()
                      .Circle(kSymbolSide + 20, 20, 20)
                      .Lines({{kSymbolSide + 12, -6}, {kSymbolSide + 28, 46}})
                      .Done(2 * kSymbolSide + 40));
    // The blank.
    font.Add(' ', ShapeProgram().Done());
    return font;
}

bool KvInstallSymbolFont(IKvFontLib* i_ipLib, const std::filesystem::path& i_Folder) {
    if (i_ipLib == nullptr)
        return false;
    const std::filesystem::path file = i_Folder / "KVGDT.shx";
    WriteShxFile(file, ShxWriter::Shapes(KvSymbolShapeFont()));
    const CString path(file.string().c_str());
    bool listed = true;
    for (const char16_t* name : {u"KVGDT.shx", u"RIROR", u"RIROR.shx"}) {
        const HRESULT hr = i_ipLib->AddOtherFont(FONTKIND_E, CComBSTR(name), CComBSTR(path.GetString()));
        // A name listed already keeps its font.
        listed = listed && (hr == S_OK || std::u16string_view(name) == u"RIROR.shx");
    }
    return listed;
}

} // namespace pravel::test
