#include "tests/support/lib/KvSymbolShapeFont.h"

#include "platform/com/CComBSTR.h"
#include "platform/com/CString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pravel::test {

namespace {

constexpr int kAdvance = 44;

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
    Bytes Done() {
        PenUpTo(kAdvance, 0);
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

// An arrow from the tail to the tip with an outlined head.
ShapeProgram& Arrow(ShapeProgram& io_Shape, int i_iX1, int i_iY1, int i_iX2, int i_iY2) {
    const double dx = i_iX2 - i_iX1, dy = i_iY2 - i_iY1, len = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / len, uy = dy / len, head = 10.0, half = 3.5;
    const int bx = static_cast<int>(std::lround(i_iX2 - ux * head)),
              by = static_cast<int>(std::lround(i_iY2 - uy * head));
    const int lx = static_cast<int>(std::lround(bx - uy * half)),
              ly = static_cast<int>(std::lround(by + ux * half));
    const int rx = static_cast<int>(std::lround(bx + uy * half)),
              ry = static_cast<int>(std::lround(by - ux * half));
    io_Shape.Lines({{i_iX1, i_iY1}, {bx, by}});
    return io_Shape.Lines({{i_iX2, i_iY2}, {lx, ly}, {rx, ry}, {i_iX2, i_iY2}});
}

} // namespace

ShxFont KvSymbolShapeFont() {
    ShxFont font;
    font.name = "pravel drafting symbols";
    font.above = 40;
    font.below = 10;
    // Straightness, flatness, circularity, cylindricity.
    font.Add('u', ShapeProgram().Lines({{2, 20}, {38, 20}}).Done());
    font.Add('c', ShapeProgram().Lines({{0, 8}, {28, 8}, {40, 32}, {12, 32}, {0, 8}}).Done());
    font.Add('e', ShapeProgram().Circle(20, 20, 18).Done());
    font.Add('g',
             ShapeProgram().Circle(20, 20, 12).Lines({{2, 2}, {16, 38}}).Lines({{24, 2}, {38, 38}}).Done());
    // Profile of a line and of a surface.
    font.Add('k', ShapeProgram().Arc(20, 10, 18, 0, 4).Done());
    font.Add('d', ShapeProgram().Arc(20, 10, 18, 0, 4).Lines({{2, 10}, {38, 10}}).Done());
    // Parallelism, perpendicularity, angularity.
    font.Add('f', ShapeProgram().Lines({{4, 2}, {18, 38}}).Lines({{22, 2}, {36, 38}}).Done());
    font.Add('b', ShapeProgram().Lines({{2, 2}, {38, 2}}).Lines({{20, 2}, {20, 38}}).Done());
    font.Add('a', ShapeProgram().Lines({{38, 2}, {2, 2}, {36, 24}}).Done());
    // Position, concentricity, symmetry.
    font.Add('j',
             ShapeProgram().Circle(20, 20, 12).Lines({{20, 0}, {20, 40}}).Lines({{0, 20}, {40, 20}}).Done());
    font.Add('r', ShapeProgram().Circle(20, 20, 18).Circle(20, 20, 9).Done());
    font.Add(
        'i',
        ShapeProgram().Lines({{8, 32}, {32, 32}}).Lines({{0, 20}, {40, 20}}).Lines({{8, 8}, {32, 8}}).Done());
    // Circular and total run-out.
    {
        ShapeProgram shape;
        font.Add('h', Arrow(shape, 4, 4, 36, 36).Done());
    }
    {
        ShapeProgram shape;
        Arrow(shape, 2, 4, 24, 36);
        Arrow(shape, 16, 4, 38, 36);
        font.Add('t', shape.Lines({{2, 4}, {16, 4}}).Done());
    }
    // The modifiers in their circles, and the diameter sign.
    font.Add(
        'm',
        ShapeProgram().Circle(20, 20, 19).Lines({{10, 8}, {10, 32}, {20, 16}, {30, 32}, {30, 8}}).Done());
    font.Add('l', ShapeProgram().Circle(20, 20, 19).Lines({{14, 32}, {14, 8}, {28, 8}}).Done());
    font.Add('s', ShapeProgram()
                      .Circle(20, 20, 19)
                      .Lines({{28, 30}, {12, 30}, {12, 20}, {28, 20}, {28, 10}, {12, 10}})
                      .Done());
    font.Add(
        'p',
        ShapeProgram().Circle(20, 20, 19).Lines({{14, 8}, {14, 32}, {28, 32}, {28, 20}, {14, 20}}).Done());
    font.Add('n', ShapeProgram().Circle(20, 20, 14).Lines({{4, 4}, {36, 36}}).Done());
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
