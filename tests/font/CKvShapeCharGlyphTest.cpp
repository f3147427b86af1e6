// Shape characters drawn from shape font files written for the tests: every command of the shape programs
// read from a shapes file, subshapes of the three layouts (one-byte numbers, extended big-font subshapes,
// Unicode subshapes), big-font double-byte codes and their lead-byte ranges, the fallback shapes, the codes
// mapped to the degree, plus-minus and diameter shapes, the box, bearings and advance of a shape character,
// its drawing and its absolute draw data.
#include "src/glyph/CKvShapeCharGlyph.h"

#include "tests/font/CharGlyphCopyAssert.h"
#include "tests/font/FontEngineFixture.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <cmath>
#include <memory>

namespace {

using pravel::test::ShxFont;
using pravel::test::ShxProgram;
using pravel::test::ShxWriter;

using Points = std::vector<std::pair<double, double>>;

// The shapes file of the tests (above 8, below 2: drawn at height 8, one shape unit is one drawing unit).
ShxFont CommandFont() {
    ShxFont font;
    // One vector of length 4 in each direction: 'h' + d draws direction d.
    for (std::uint8_t d = 0; d < 16; ++d)
        font.Add(static_cast<std::uint16_t>(u'h' + d), ShxProgram({static_cast<std::uint8_t>(0x40 | d)}));
    font.Add('"', ShxProgram({2, 0x10, 1, 0x24}));
    font.Add('#', ShxProgram({3, 2, 0x20, 4, 4, 0x14}));
    font.Add('$', ShxProgram({0x10, 5, 0x14, 6, 0x10}));
    font.Add('%', ShxProgram({8, 3, 0xFE, 9, 1, 1, 0xFF, 0, 0, 0}));
    // Every command with operands skipped after a 14, then one vector drawn.
    font.Add('&', ShxProgram({14,   2,  14, 0x14, 14, 3, 2,  14, 4,  3, 14, 5,  14, 6,  14, 8,   5,
                              5,    14, 9,  1,    1,  0, 0,  14, 10, 2, 0,  14, 11, 0,  0,  0,   2,
                              0x01, 14, 12, 3,    0,  0, 14, 13, 1,  1, 0,  0,  0,  14, 7,  '.', 0x10}));
    font.Add('\'', ShxProgram({10, 4, 0x20}));
    font.Add('(', ShxProgram({10, 1, 0xA2}));
    font.Add(')', ShxProgram({11, 200, 0, 0, 10, 0x01}));
    font.Add('*', ShxProgram({12, 10, 0, 127}));
    font.Add('+', ShxProgram({13, 10, 0, 0x81, 0, 0}));
    font.Add('/', ShxProgram({0x20, 7, '.', 0x20}));
    font.Add('.', ShxProgram({0x24}));
    font.Add('0', ShxProgram({0x20, 7, '1', 0x20}));
    font.Add('1', ShxProgram({5, 0x24, 0x20}));
    font.Add(':', ShxProgram({0x10, 7, ':'}));
    font.Add(';', ShxProgram({7, '<'}));
    font.Add('<', ShxProgram({7, ';'}));
    font.Add('=', ShxProgram({15, 0x10}));
    font.Add(' ', ShxProgram({2, 0x40}));
    font.Add('?', ShxProgram({0x30}));
    font.Add('A', ShxProgram({2, 0x10, 1, 0x24}));
    for (std::uint16_t code : {u'g', u'G', u','})
        font.Add(code, ShxProgram({0x1C, 0x10}));
    font.Add(176, ShxProgram({0x10}));
    font.Add(177, ShxProgram({0x30}));
    font.Add(256, ShxProgram({0x20}));
    font.Add(257, ShxProgram({0x40}));
    font.Add(258, ShxProgram({0x50}));
    return font;
}

// A Unicode font with its own degree shape and no U+2205.
ShxFont UnicodeFont() {
    ShxFont font;
    font.Add('A', ShxProgram({0x24}));
    font.Add('B', ShxProgram({0x20, 7, 0, 'C', 0x20}));
    font.Add('C', ShxProgram({0x24}));
    font.Add(176, ShxProgram({0x10}));
    return font;
}

// A big font of height 10 with extended width 10.
ShxFont BigFont(std::vector<std::pair<int, int>> ranges, bool replacement, int secondByte = 2) {
    ShxFont font;
    font.height = 10;
    font.secondByte = secondByte;
    font.width = 10;
    font.ranges = std::move(ranges);
    font.Add(0xB0A1, ShxProgram({0x20, 0x24}));
    font.Add(0xB0A2, ShxProgram({0x10, 7, 0, 0xB0, 0xA1, 3, 4, 5, 20, 0x10}));
    font.Add(0xB0A3, ShxProgram({0x10, 7, 0, 0xB0, 0xA4, 0, 0, 10, 10, 0x10}));
    font.Add(0xB0A4, ShxProgram({5, 0x40, 6, 0x44}));
    font.Add(0xB0A5, ShxProgram({14, 7, 0, 0xB0, 0xA1, 1, 1, 10, 10, 0x10}));
    font.Add(0xB0, ShxProgram({0x30}));
    if (replacement)
        font.Add('?', ShxProgram({0x22}));
    return font;
}

class ShapeGlyphTest : public FontEngineTest {
protected:
    void SetUp() override {
        m_fonts.Write(m_fonts.Extra() / "cmds.shx", ShxWriter::Shapes(CommandFont()));
        ShxFont noQuestion;
        noQuestion.Add('A', ShxProgram({0x24}));
        m_fonts.Write(m_fonts.Extra() / "noq.shx", ShxWriter::Shapes(noQuestion));
        m_fonts.Write(m_fonts.Extra() / "uni.shx", ShxWriter::Unicode(UnicodeFont()));
        m_fonts.Write(m_fonts.Extra() / "big.shx", ShxWriter::BigFont(BigFont({{0x81, 0xFE}}, true)));
        m_fonts.Write(m_fonts.Extra() / "narrow.shx", ShxWriter::BigFont(BigFont({{0xB1, 0xFE}}, false)));
        m_fonts.Write(m_fonts.Extra() / "flat.shx", ShxWriter::BigFont(BigFont({{0x81, 0xFE}}, false, 0)));
        FontEngineTest::SetUp();
        MakeCurrent(u"cmds.shx", u"big.shx");
    }

    // An attribute of height 8 with the current fonts.
    GlyphAtt Att(double spacing = 0.0) const {
        GlyphAtt att;
        att.dHeight = 8.0;
        if (const FontItemInfo* e = m_engine->GetCurEFont())
            att.sEFontName = e->m_sName;
        if (const FontItemInfo* c = m_engine->GetCurCFont())
            att.sCFontName = c->m_sName;
        att.dXIntFac = spacing;
        return att;
    }

    static std::unique_ptr<CKvShapeCharGlyph> Make(char16_t code, double h0, const GlyphAtt& att,
                                                   double oblique = 0.0, double widFac = 1.0,
                                                   double charSpace = 0.0) {
        auto glyph = std::make_unique<CKvShapeCharGlyph>();
        glyph->SetHeight(h0);
        glyph->SetChar(code);
        EXPECT_EQ(glyph->GenerateShapeStrokes(widFac, widFac, oblique, charSpace, att, 0), -1);
        return glyph;
    }
};

::testing::AssertionResult PolylinesAre(const std::vector<KvGePolyLn>& polylines,
                                        const std::vector<Points>& expected) {
    if (polylines.size() != expected.size())
        return ::testing::AssertionFailure()
               << polylines.size() << " polylines, expected " << expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& pts = polylines[i].GetPts();
        if (pts.size() != expected[i].size())
            return ::testing::AssertionFailure()
                   << "polyline " << i << ": " << pts.size() << " points, expected " << expected[i].size();
        for (std::size_t j = 0; j < pts.size(); ++j)
            if (std::fabs(pts[j].x - expected[i][j].first) > 1e-9 ||
                std::fabs(pts[j].y - expected[i][j].second) > 1e-9)
                return ::testing::AssertionFailure()
                       << "polyline " << i << " point " << j << ": (" << pts[j].x << ", " << pts[j].y
                       << ") != (" << expected[i][j].first << ", " << expected[i][j].second << ")";
    }
    return ::testing::AssertionSuccess();
}

struct ShapeCase {
    const char* what;
    char16_t code;
    std::vector<Points> polylines;
    double advance; // the pen's final x at scale 1
};

TEST_F(ShapeGlyphTest, ShapesFileProgramsDrawTheirCommands) {
    const std::vector<ShapeCase> cases = {
        {"pen up, move, pen down", u'"', {{{1, 0}, {1, 2}}}, 1},
        {"divide, then multiply the scale", u'#', {{{0, 0}, {1, 0}, {1, 2}}}, 1},
        {"push and pop", u'$', {{{0, 0}, {1, 0}, {1, 1}}, {{1, 0}, {2, 0}}}, 2},
        {"one displacement, displacements up to (0, 0)", u'%', {{{0, 0}, {3, -2}, {4, -1}, {3, -1}}}, 3},
        {"skipping every command", u'&', {{{0, 0}, {1, 0}}}, 1},
        {"code 15 is ignored", u'=', {{{0, 0}, {1, 0}}}, 1},
        {"a subshape continues from the pen",
         u'/',
         {{{0, 0}, {2, 0}}, {{2, 0}, {2, 2}}, {{2, 2}, {4, 2}}},
         4},
        {"a subshape's unpopped position is where the caller continues",
         u'0',
         {{{0, 0}, {2, 0}}, {{2, 0}, {2, 2}, {4, 2}}, {{2, 0}, {4, 0}}},
         4},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto glyph = Make(c.code, 8.0, Att());
        EXPECT_TRUE(PolylinesAre(glyph->GetPolylines(), c.polylines));
        // The advance is the final x, widened to the box when the shape reaches further left.
        EXPECT_NEAR(glyph->GetAdvance(), glyph->GetWidth(), 1e-9);
        double minX = 0.0;
        for (const KvGePolyLn& p : glyph->GetPolylines())
            for (const KvGePt& v : p.GetPts())
                minX = std::min(minX, v.x);
        double maxX = c.advance;
        for (const KvGePolyLn& p : glyph->GetPolylines())
            for (const KvGePt& v : p.GetPts())
                maxX = std::max(maxX, v.x);
        EXPECT_NEAR(glyph->GetWidth(), maxX - minX, 1e-9);
    }
}

TEST_F(ShapeGlyphTest, VectorBytesMoveAlongTheDirectionTable) {
    const std::pair<double, double> vectors[16] = {
        {1, 0},  {1, 0.5},   {1, 1},   {0.5, 1},   {0, 1},  {-0.5, 1}, {-1, 1}, {-1, 0.5},
        {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1}, {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5}};
    for (int d = 0; d < 16; ++d) {
        SCOPED_TRACE(d);
        const auto glyph = Make(static_cast<char16_t>(u'h' + d), 8.0, Att());
        EXPECT_TRUE(
            PolylinesAre(glyph->GetPolylines(), {{{0, 0}, {4 * vectors[d].first, 4 * vectors[d].second}}}));
    }
}

TEST_F(ShapeGlyphTest, ArcsOfAShapesFileRunFromThePen) {
    // Code 11 from octant 0 at 200 / 256 of an octant, radius 10, to the end of octant 0.
    const double a0 = 200 * 45.0 / 256 * M_PI / 180;
    const std::pair<double, double> centre11 = {-10 * std::cos(a0), -10 * std::sin(a0)};
    // The first and last points of the arc's polyline (counterclockwise: a clockwise arc runs from its end).
    const struct {
        char16_t code;
        std::pair<double, double> first, last, centre;
        double radius;
    } cases[] = {
        {u'\'', {0, 0}, {0, 0}, {0, -4}, 4}, // 8 octants from octant 2
        {u'(', {1, -1}, {0, 0}, {0, -1}, 1}, // clockwise from octant 2 over 2 octants
        {u')',
         {0, 0},
         {centre11.first + 10 * std::cos(M_PI / 4), centre11.second + 10 * std::sin(M_PI / 4)},
         centre11,
         10},
        {u'*', {0, 0}, {10, 0}, {5, 0}, 5}, // bulge 127
        {u'+', {10, 0}, {0, 0}, {5, 0}, 5}, // bulge -127
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        const auto glyph = Make(c.code, 8.0, Att());
        ASSERT_EQ(glyph->GetPolylines().size(), 1u);
        const auto& pts = glyph->GetPolylines()[0].GetPts();
        ASSERT_GE(pts.size(), 2u);
        EXPECT_NEAR(pts.front().x, c.first.first, 1e-9);
        EXPECT_NEAR(pts.front().y, c.first.second, 1e-9);
        EXPECT_NEAR(pts.back().x, c.last.first, 1e-9);
        EXPECT_NEAR(pts.back().y, c.last.second, 1e-9);
        for (const KvGePt& p : pts)
            EXPECT_NEAR(std::hypot(p.x - c.centre.first, p.y - c.centre.second), c.radius, 1e-9);
    }
}

TEST_F(ShapeGlyphTest, SelfCallingSubshapesEnd) {
    // ':' draws one unit and calls itself: each nesting level draws once, up to the nesting limit.
    const auto self = Make(u':', 8.0, Att());
    EXPECT_EQ(self->GetPolylines().size(), static_cast<std::size_t>(CKvShapeCharGlyph::kMaxShapeNesting));
    EXPECT_NEAR(self->GetWidth(), CKvShapeCharGlyph::kMaxShapeNesting, 1e-9);
    // ';' and '<' call each other without drawing.
    const auto pair = Make(u';', 8.0, Att());
    EXPECT_TRUE(pair->GetPolylines().empty());
}

TEST_F(ShapeGlyphTest, DegreePlusMinusAndDiameterMapToTheirShapesInAShapesFile) {
    const struct {
        const char16_t* font;
        char16_t code;
        std::vector<Points> polylines;
    } cases[] = {
        {u"cmds.shx", 176, {{{0, 0}, {2, 0}}}},    // shape 256
        {u"cmds.shx", 177, {{{0, 0}, {4, 0}}}},    // shape 257
        {u"cmds.shx", 0x2205, {{{0, 0}, {5, 0}}}}, // shape 258
        {u"uni.shx", 176, {{{0, 0}, {1, 0}}}},     // a Unicode font's own shape 176
        {u"uni.shx", 0x2205, {}},                  // none: nothing drawn, no advance
        {u"cmds.shx", u'x', {{{0, 0}, {3, 0}}}},   // missing: drawn as '?'
        {u"noq.shx", u'x', {}},                    // '?' missing too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.code) << " in " << pravel::win::Utf16ToUtf8(c.font));
        MakeCurrent(c.font, u"big.shx");
        const auto glyph = Make(c.code, 8.0, Att());
        EXPECT_EQ(glyph->GetCharType(), 2);
        EXPECT_TRUE(PolylinesAre(glyph->GetPolylines(), c.polylines));
        if (c.polylines.empty()) {
            EXPECT_DOUBLE_EQ(glyph->GetAdvance(), 0.0);
        }
    }
}

TEST_F(ShapeGlyphTest, BoxBearingsAndHeightOfShapeCharacters) {
    // At height 16 one shape unit is 2 drawing units; the metric block has ascent 6.4 and descent 1.6 of 8.
    const struct {
        char16_t code;
        bool overline;
        double left, right, extLeading, width, height, baseRatio;
    } cases[] = {
        {u'A', false, 2, 0, 12.8 - 4, 2, 12.8, 1},
        // 'g' reaches down to the font's descent at least; 'G' and ',' stop at the baseline.
        {u'g', false, 0, 0, 12.8, 2, 16, 0.8},
        {u'G', false, 0, 0, 12.8, 2, 12.8, 1},
        {u',', false, 0, 0, 12.8, 2, 12.8, 1},
        // With an overline the top is at least the height.
        {u'g', true, 0, 0, 12.8, 2, 19.2, 16 / 19.2},
        {u'G', true, 0, 0, 12.8, 2, 16, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.code) << (c.overline ? " overline" : ""));
        GlyphAtt att = Att();
        att.iIfOverLine = c.overline;
        const auto glyph = Make(c.code, 16.0, att);
        EXPECT_NEAR(glyph->GetLeftBearing(), c.left, 1e-9);
        EXPECT_NEAR(glyph->GetRightBearing(), c.right, 1e-9);
        EXPECT_NEAR(glyph->GetExtLeading(), c.extLeading, 1e-9);
        EXPECT_NEAR(glyph->GetWidth(), c.width, 1e-9);
        EXPECT_NEAR(glyph->GetHeight(), c.height, 1e-9);
        EXPECT_NEAR(glyph->GetBaseRatio(), c.baseRatio, 1e-9);
        EXPECT_NEAR(glyph->GetAdvance(), c.width, 1e-9);
        EXPECT_DOUBLE_EQ(glyph->GetGenHeight(), 8.0);
    }
}

TEST_F(ShapeGlyphTest, WidthFactorAndObliqueAngleScaleAndSlantTheStrokes) {
    const auto glyph = Make(u'A', 16.0, Att(), 0.5, 1.5);
    // 'A' is (1, 0) to (1, 2) in shape units: x scaled by 2 x 1.5, then slanted by tan(0.5) y.
    EXPECT_TRUE(PolylinesAre(glyph->GetPolylines(), {{{3, 0}, {3 + 4 * std::tan(0.5), 4}}}));
    // The box keeps its unslanted extent.
    EXPECT_NEAR(glyph->GetLeftBearing(), 3, 1e-9);
    EXPECT_NEAR(glyph->GetWidth(), 3, 1e-9);
}

TEST_F(ShapeGlyphTest, SymbolFontsReachDownToTheirDescentWithoutExternalLeading) {
    const struct {
        const char16_t* font;
        double extLeading, height, baseRatio;
    } cases[] = {{u"RIROR.shx", 0, 8, 0.8}, {u"uni.shx", 4.4, 6.4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(pravel::win::Utf16ToUtf8(c.font));
        MakeCurrent(c.font, u"big.shx");
        const auto glyph = Make(u'A', 8.0, Att());
        EXPECT_TRUE(PolylinesAre(glyph->GetPolylines(), {{{0, 0}, {0, 2}}}));
        EXPECT_NEAR(glyph->GetExtLeading(), c.extLeading, 1e-9);
        EXPECT_NEAR(glyph->GetHeight(), c.height, 1e-9);
        EXPECT_NEAR(glyph->GetBaseRatio(), c.baseRatio, 1e-9);
    }
}

TEST_F(ShapeGlyphTest, DecorationLinesFollowTheMetricBlockOfTheCharacterType) {
    const double oblique = 0.2;
    GlyphAtt att = Att();
    att.iIfDownLine = att.iIfMidLine = att.iIfOverLine = 1;
    // 'A' at 16 with an overline: 2 wide, 16 high, base ratio 1; the E block at k = 2 has underscore 0.64,
    // strikeout 2; the spacing share d is 1.6; midline and overline are shifted by half the slant.
    const auto e = Make(u'A', 16.0, att, oblique, 1.0, 0.1);
    ASSERT_NEAR(e->GetHeight(), 16.0, 1e-9);
    const double s = 0.5 * std::tan(oblique) * 16;
    const std::vector<double> expected = {-1.6,    -17.28, 3.6,     -17.28, s - 1.6, -12.0,
                                          s + 2.0, -12.0,  s - 1.6, -0.16,  s + 2.0, -0.16};
    ASSERT_EQ(e->GetDecorationLines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(e->GetDecorationLines()[i], expected[i], 1e-9) << i;

    // A big font without a second byte has no descent: its underline lies a hundredth of the height above
    // the glyph's bottom.
    MakeCurrent(u"cmds.shx", u"flat.shx");
    att.iIfMidLine = att.iIfOverLine = 0;
    const auto c = Make(u'\u554A', 10.0, att, 0.0, 1.0, 0.1);
    ASSERT_NEAR(c->GetHeight(), 10.0, 1e-9);
    const std::vector<double> under = {-1.0, -9.9, 3.0, -9.9};
    ASSERT_EQ(c->GetDecorationLines().size(), under.size());
    for (std::size_t i = 0; i < under.size(); ++i)
        EXPECT_NEAR(c->GetDecorationLines()[i], under[i], 1e-9) << i;
}

TEST_F(ShapeGlyphTest, UnicodeSubshapesTakeTheirNumberFromTheSecondByte) {
    MakeCurrent(u"uni.shx", u"big.shx");
    const auto glyph = Make(u'B', 8.0, Att());
    EXPECT_TRUE(PolylinesAre(glyph->GetPolylines(), {{{0, 0}, {2, 0}}, {{2, 0}, {2, 2}}, {{2, 2}, {4, 2}}}));
}

TEST_F(ShapeGlyphTest, BigFontCharactersDrawFromTheirDoubleByteCodes) {
    // The big font has height 10: at height 10 one shape unit is one drawing unit.
    const struct {
        const char* what;
        const char16_t* font;
        char16_t code;
        std::vector<Points> polylines;
    } cases[] = {
        {"0xB0A1", u"big.shx", u'\u554A', {{{0, 0}, {2, 0}, {2, 2}}}},
        // 7, 0, B0A1 at (3, 4), 5 of 10 wide and 20 of 10 high: the pen returns to (1, 0) afterwards.
        {"extended subshape",
         u"big.shx",
         u'\u963F',
         {{{0, 0}, {1, 0}}, {{3, 4}, {4, 4}, {4, 8}}, {{1, 0}, {2, 0}}}},
        {"extended subshape that pushes and pops",
         u"big.shx",
         u'\u57C3',
         {{{0, 0}, {1, 0}}, {{0, 0}, {4, 0}}, {{0, 0}, {0, 4}}, {{1, 0}, {2, 0}}}},
        {"skipped extended subshape", u"big.shx", u'\u54CE', {{{0, 0}, {1, 0}}}},
        {"missing: the replacement character", u"big.shx", u'\u4E2D', {{{0, 0}, {2, 2}}}},
        {"lead byte outside the ranges: the single byte", u"narrow.shx", u'\u554A', {{{0, 0}, {3, 0}}}},
        {"missing, without a replacement", u"narrow.shx", u'\u4E2D', {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCurrent(u"cmds.shx", c.font);
        const auto glyph = Make(c.code, 10.0, Att());
        EXPECT_EQ(glyph->GetCharType(), 1);
        EXPECT_TRUE(PolylinesAre(glyph->GetPolylines(), c.polylines));
    }

    // A C character's box stops at the baseline and reaches up to the ascent of the C block (25 / 3 of 10).
    MakeCurrent(u"cmds.shx", u"big.shx");
    const auto glyph = Make(u'\u554A', 10.0, Att());
    EXPECT_NEAR(glyph->GetHeight(), 25.0 / 3, 1e-9);
    EXPECT_NEAR(glyph->GetBaseRatio(), 1.0, 1e-9);
    EXPECT_NEAR(glyph->GetWidth(), 2.0, 1e-9);
    EXPECT_NEAR(glyph->GetExtLeading(), 25.0 / 3 - 2, 1e-9);
}

TEST_F(ShapeGlyphTest, ShapeCharacterTypes) {
    // Codes above 256 but U+2205 are C characters; 176 and 177 are E characters although the C code page
    // writes them in two bytes; other codes by the length of their bytes in that code page.
    const struct {
        char16_t code;
        int type;
    } cases[] = {{u'A', 2}, {176, 2}, {177, 2}, {0x2205, 2}, {0x0101, 1}, {u'\u554A', 1}, {0xD7, 1}};
    for (const auto& c : cases) {
        CKvShapeCharGlyph glyph;
        glyph.SetChar(c.code);
        EXPECT_EQ(glyph.GetCharType(), c.type) << int(c.code);
    }
}

TEST_F(ShapeGlyphTest, SpaceAdvancesHalfItsShapeBesideAShapeCFont) {
    EXPECT_NEAR(Make(u' ', 8.0, Att())->GetAdvance(), 2.0, 1e-9);
    if (Record(CString(u"WenQuanYi Micro Hei"), FONTKIND_C) == nullptr)
        GTEST_SKIP() << "the CJK test font is not installed (fonts-wqy-microhei)";
    MakeCurrent(u"cmds.shx", u"WenQuanYi Micro Hei");
    EXPECT_NEAR(Make(u' ', 8.0, Att())->GetAdvance(), 4.0, 1e-9);
}

TEST_F(ShapeGlyphTest, SpacingWidensTheAdvanceWithinItsRange) {
    const struct {
        double spacing, factor;
    } cases[] = {{-0.3, 1}, {-0.2, 1}, {0, 1}, {0.5, 1.5}, {3, 4}, {4, 4}, {10, 4}};
    for (const auto& c : cases) {
        const auto glyph = Make(u'A', 16.0, Att(c.spacing));
        EXPECT_NEAR(glyph->GetAdvance(), glyph->GetWidth() * c.factor, 1e-9) << c.spacing;
    }
}

TEST_F(ShapeGlyphTest, CachedStrokesGiveTheSameGlyph) {
    // Letters come from the stroke cache after their first generation, at any height.
    const auto first = Make(u'A', 16.0, Att());
    const auto second = Make(u'A', 16.0, Att());
    EXPECT_TRUE(PolylinesAre(second->GetPolylines(), {{{2, 0}, {2, 4}}}));
    EXPECT_EQ(second->GetAdvance(), first->GetAdvance());
    EXPECT_EQ(second->GetWidth(), first->GetWidth());
    EXPECT_TRUE(PolylinesAre(Make(u'A', 8.0, Att())->GetPolylines(), {{{1, 0}, {1, 2}}}));
}

TEST_F(ShapeGlyphTest, CopyKeepsMetricsPolylinesAndOverrides) {
    GlyphAtt att = Att(0.5);
    att.iIfDownLine = 1;
    const auto glyph = Make(u'A', 16.0, att);
    glyph->SetSpecificGlyphType(4);
    const std::unique_ptr<CKvGlyph> copied(glyph->Copy());
    auto* copy = dynamic_cast<CKvShapeCharGlyph*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(KvIsCharGlyphCopy(*copy, *glyph));
    EXPECT_TRUE(PolylinesAre(copy->GetPolylines(), {{{2, 0}, {2, 4}}}));
}

TEST_F(ShapeGlyphTest, DrawsPolylinesInItsFrameThenVertexRecordsOnceMerged) {
    GlyphAtt att = Att();
    att.iIfDownLine = 1;
    const auto glyph = Make(u'A', 16.0, att);
    glyph->SetRelativePos(4.0, 30.0);
    const double dy = glyph->GetBaseRatio() * glyph->GetHeight();
    const std::vector<double> line = glyph->GetDecorationLines();
    ASSERT_EQ(line.size(), 4u);
    const auto N = [](double v) { return CKvGiTraceLine::Number(v); };
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().Clear();
    glyph->Draw(device.Itf());
    EXPECT_TRUE(
        KvCallsAre(device.Obj(), {"IsDrawSimpleText " + N(glyph->GetHeight()), "PushTransMatrix 0",
                                  "AddTranslate 4 " + N(30 - dy), "MoveTo 2 0", "LineTo 2 4",
                                  "AddTranslate 0 " + N(dy), "MoveTo " + N(line[0]) + " " + N(line[1]),
                                  "LineTo " + N(line[2]) + " " + N(line[3]), "PopTransMatrix 0"}));

    // Merged: the polylines become absolute vertex records, the lines absolute too.
    glyph->TransformPolylines(0.5, 2.0);
    EXPECT_TRUE(glyph->GetPolylines().empty());
    const auto* records = glyph->GetShapeList();
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ((*records)[0].m_lCount, 2);
    const std::vector<double> expected = {0.5 * 2 + 4, 2 * (0 + 30 - dy), 0,
                                          0.5 * 2 + 4, 2 * (4 + 30 - dy), 0};
    ASSERT_EQ((*records)[0].m_Points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR((*records)[0].m_Points[i], expected[i], 1e-9) << i;
    const std::vector<double>& moved = glyph->GetDecorationLines();
    EXPECT_NEAR(moved[0], 0.5 * line[0] + 4, 1e-9);
    EXPECT_NEAR(moved[1], 2 * line[1] + 30, 1e-9);
    EXPECT_NEAR(moved[2], 0.5 * line[2] + 4, 1e-9);
    device.Obj().Clear();
    glyph->Draw(device.Itf());
    const std::vector<std::string> calls = KvTraceCalls(device.Obj());
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[3].rfind("DrawVertexs 2", 0), 0u) << calls[3];

    // A copy of merged draw data keeps its vertex records.
    const std::unique_ptr<CKvGlyph> copy(glyph->Copy());
    EXPECT_EQ(static_cast<CKvShapeCharGlyph*>(copy.get())->GetShapeList()->size(), 1u);
}

TEST_F(ShapeGlyphTest, TooSmallTextDrawsOneLine) {
    KvTestDevice<CKvRecordingDevice> device;
    // 1000 pixels across 10,000 units: a height of 2.5 is a quarter of a pixel.
    ASSERT_EQ(device.Obj().SetWorldWindow(0, 0, 10000, 7500), S_OK);
    for (char16_t code : {u'A', u' '}) {
        const auto glyph = Make(code, 8.0, Att());
        glyph->SetHeight(2.5);
        glyph->SetRootCache(10.0, 20.0);
        device.Obj().Clear();
        glyph->Draw(device.Itf());
        if (code == u' ')
            EXPECT_TRUE(KvCallsAre(device.Obj(), {"IsDrawSimpleText 2.5"}));
        else
            EXPECT_TRUE(KvCallsAre(device.Obj(), {"IsDrawSimpleText 2.5", "DrawLine 10 20 10 17.5"}));
    }
}

// Characters whose shape font cannot be opened, and glyphs made before any font is current, keep their place
// in the text: blank, with finite metrics.
TEST_F(ShapeGlyphTest, CharacterWithoutAShapeFontIsKeptBlank) {
    if (Record(CString(u"DejaVu Sans"), FONTKIND_E) == nullptr)
        GTEST_SKIP() << "the test fonts are not installed (DejaVu)";
    MakeCurrent(u"DejaVu Sans", u"big.shx");
    const FontMetric& ME = m_engine->GetCurEFontMetric();
    const auto glyph = Make(u'A', 8.0, Att());
    EXPECT_TRUE(glyph->GetPolylines().empty());
    EXPECT_NEAR(glyph->GetAdvance(), ME.m_dAveCharWidth * 8.0 / ME.m_dHeight, 1e-9);
    EXPECT_GT(glyph->GetAdvance(), 0.0);

    Open(); // a new engine: no font is current
    for (char16_t code : {u'A', u'g', u'\u554A'}) {
        GlyphAtt att = Att(0.5);
        att.iIfDownLine = att.iIfMidLine = att.iIfOverLine = 1;
        const auto blank = Make(code, 8.0, att, 0.2);
        for (double v : {blank->GetWidth(), blank->GetHeight(), blank->GetBaseRatio(), blank->GetAdvance(),
                         blank->GetLeftBearing(), blank->GetRightBearing(), blank->GetExtLeading()})
            EXPECT_TRUE(std::isfinite(v)) << int(code);
        for (double v : blank->GetDecorationLines())
            EXPECT_TRUE(std::isfinite(v)) << int(code);
    }
}

} // namespace
