// Roughness symbols generated and drawn: the V with its three variants, the values, captions, minimum
// roughness and machining allowance, the lay marks, the same-requirement circle, the text angle rule, the
// leader with its arrow, a tip bound to a line (with the extension line beyond its end) and to an arc, and
// the blanking border drawn first.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbSolid.h"
#include "tests/support/DeviceTrace.h"
#include "tests/symbol/rough/RoughFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Piece = KvFrameLayoutTest::Piece;

constexpr double kPi = std::numbers::pi;
constexpr double h = 3.5, H1 = 5.0, H2 = 11.0;
const double s3 = std::sqrt(3.0);
constexpr int L = Piece::Line, C = Piece::Circle, X = Piece::Text;

struct Want {
    int kind;
    double x1, y1, x2, y2; // a line's ends, a circle's centre and radius (x2), a text's point and alignment
    std::u16string text = u"";
};

::testing::AssertionResult Matches(const Piece& i_Got, const Want& i_Want) {
    if (i_Got.kind != i_Want.kind)
        return ::testing::AssertionFailure() << "kind " << i_Got.kind << ", expected " << i_Want.kind;
    if (i_Want.kind == C && std::fabs(i_Got.dRadius - i_Want.x2) > 1e-9)
        return ::testing::AssertionFailure() << "radius " << i_Got.dRadius << ", expected " << i_Want.x2;
    if (i_Want.kind == X && (i_Got.iAlign != static_cast<int>(i_Want.x2) || i_Got.text != i_Want.text))
        return ::testing::AssertionFailure() << "alignment " << i_Got.iAlign << ", expected " << i_Want.x2;
    if (auto r = Near(i_Got.a, i_Want.x1, i_Want.y1); !r)
        return r;
    if (i_Want.kind == L)
        return Near(i_Got.b, i_Want.x2, i_Want.y2);
    return ::testing::AssertionSuccess();
}

class RoughGenerateTest : public KvRoughTest {
protected:
    static double Rotation(const Piece& i_Piece) {
        double rot = -1;
        CComQIPtr<IKvDbText>(i_Piece.ipEnt)->GetRotation(&rot);
        return rot;
    }
    static double AngleOf(IKvDbDimRough* i_ipRough) {
        double a = -1;
        i_ipRough->get_Angle(&a);
        return a;
    }
    static void Bind(IKvDbDimRough* i_ipRough, IKvDbObject* i_ipCurve) {
        CComPtr<IKvDbRefPt> tip;
        i_ipRough->get_LocPt(&tip);
        VARIANT none;
        VariantInit(&none);
        ASSERT_EQ(tip->SetReltnObj(none, i_ipCurve), S_OK);
    }
};

// The named points of the symbol at the origin, angle 0, h 3.5, H1 5, H2 11.
const double E1x = -H1 / std::sqrt(3.0), E2x = H2 / std::sqrt(3.0), Kx = H1 / std::sqrt(3.0);

// The texts stand on the complete symbol as a drafter writes them: the values and the further lines under
// the horizontal line on the long leg, the upper caption above it, in one column that starts clear of the
// leg (X0) or of the same-requirement circle (Xs).
TEST_F(RoughGenerateTest, TheSymbolsPieces) {
    const double w2 = 0.6 * h * 2; // a two-character text
    const double X0 = (H2 - 0.3 * h) / s3 + 0.3 * h, Xs = E2x + 0.7 * h;
    // Both values and a lay mark need 4.3h under the line: the long leg grows to that.
    const double G = 4.3 * h, G2x = G / s3, G0 = (G - 0.3 * h) / s3 + 0.3 * h;
    struct Case {
        const char* name;
        SHORT symbol;
        BYTE same;
        std::u16string up, down, upCap, downCap, minRough, excess;
        std::vector<Want> pieces;
        SHORT vein = 7;
    } const cases[] = {
        {"the default symbol: the legs and the bar",
         0,
         0,
         u"",
         u"",
         u"",
         u"",
         u"",
         u"",
         {{L, 0, 0, E1x, H1}, {L, 0, 0, E2x, H2}, {L, E1x, H1, Kx, H1}}},
        {"removal not permitted: the circle inside",
         1,
         0,
         u"",
         u"",
         u"",
         u"",
         u"",
         u"",
         {{L, 0, 0, E1x, H1}, {L, 0, 0, E2x, H2}, {C, 0, 2 * H1 / 3, H1 / 3, 0}}},
        {"the open V", 2, 0, u"", u"", u"", u"", u"", u"", {{L, 0, 0, E1x, H1}, {L, 0, 0, E2x, H2}}},
        {"the upper value alone under the horizontal line",
         0,
         0,
         u"Ra",
         u"",
         u"",
         u"",
         u"",
         u"",
         {{L, 0, 0, E1x, H1},
          {L, 0, 0, E2x, H2},
          {L, E1x, H1, Kx, H1},
          {X, X0 + w2 / 2, H2 - 0.8 * h, 4, 0, u"Ra"},
          {L, E2x, H2, X0 + w2 + 0.3 * h, H2}}},
        {"both values, the upper first",
         0,
         0,
         u"Ra",
         u"Rz",
         u"",
         u"",
         u"",
         u"",
         {{L, 0, 0, E1x, H1},
          {L, 0, 0, E2x, H2},
          {L, E1x, H1, Kx, H1},
          {X, X0 + w2 / 2, H2 - 0.8 * h, 4, 0, u"Ra"},
          {X, X0 + w2 / 2, H2 - 2.1 * h, 4, 0, u"Rz"},
          {L, E2x, H2, X0 + w2 + 0.3 * h, H2}}},
        {"both values above a lay mark lengthen the long leg",
         2,
         0,
         u"Ra",
         u"Rz",
         u"",
         u"",
         u"",
         u"",
         {{L, 0, 0, E1x, H1},
          {L, 0, 0, G2x, G},
          {X, G0 + w2 / 2, G - 0.8 * h, 4, 0, u"Ra"},
          {X, G0 + w2 / 2, G - 2.1 * h, 4, 0, u"Rz"},
          {L, G2x, G, G0 + w2 + 0.3 * h, G},
          {L, 1.1 * h, 0.55 * h, 2.1 * h, 0.55 * h},
          {L, 1.1 * h, 1.05 * h, 2.1 * h, 1.05 * h}},
         0},
        {"the captions above and under the horizontal line",
         2,
         0,
         u"",
         u"",
         u"ab",
         u"cd",
         u"",
         u"",
         {{L, 0, 0, E1x, H1},
          {L, 0, 0, E2x, H2},
          {X, X0 + w2 / 2, H2 + 0.8 * h, 4, 0, u"ab"},
          {X, X0 + w2 / 2, H2 - 0.8 * h, 4, 0, u"cd"},
          {L, E2x, H2, X0 + w2 + 0.3 * h, H2}}},
        {"the minimum roughness under the lower caption",
         2,
         0,
         u"",
         u"",
         u"",
         u"cd",
         u"Ra",
         u"",
         {{L, 0, 0, E1x, H1},
          {L, 0, 0, E2x, H2},
          {X, X0 + w2 / 2, H2 - 0.8 * h, 4, 0, u"cd"},
          {X, X0 + w2 / 2, H2 - 2.1 * h, 4, 0, u"Ra"},
          {L, E2x, H2, X0 + w2 + 0.3 * h, H2}}},
        {"the minimum roughness without a lower caption takes its place",
         2,
         0,
         u"",
         u"",
         u"ab",
         u"",
         u"Ra",
         u"",
         {{L, 0, 0, E1x, H1},
          {L, 0, 0, E2x, H2},
          {X, X0 + w2 / 2, H2 + 0.8 * h, 4, 0, u"ab"},
          {X, X0 + w2 / 2, H2 - 0.8 * h, 4, 0, u"Ra"},
          {L, E2x, H2, X0 + w2 + 0.3 * h, H2}}},
        {"same requirement: the circle and a line of 3h",
         2,
         1,
         u"",
         u"",
         u"",
         u"",
         u"",
         u"",
         {{L, 0, 0, E1x, H1}, {L, 0, 0, E2x, H2}, {C, E2x, H2, h / 2, 0}, {L, E2x, H2, E2x + 3 * h, H2}}},
        {"same requirement with the minimum roughness: the texts clear of the circle",
         2,
         1,
         u"",
         u"",
         u"",
         u"",
         u"Ra",
         u"",
         {{L, 0, 0, E1x, H1},
          {L, 0, 0, E2x, H2},
          {C, E2x, H2, h / 2, 0},
          {X, Xs + w2 / 2, H2 - 0.8 * h, 4, 0, u"Ra"},
          {L, E2x, H2, Xs + w2 + 0.3 * h, H2}}},
        {"same requirement with a caption",
         2,
         1,
         u"",
         u"",
         u"ab",
         u"",
         u"",
         u"",
         {{L, 0, 0, E1x, H1},
          {L, 0, 0, E2x, H2},
          {C, E2x, H2, h / 2, 0},
          {X, Xs + w2 / 2, H2 + 0.8 * h, 4, 0, u"ab"},
          {L, E2x, H2, Xs + w2 + 0.3 * h, H2}}},
        {"the machining allowance left of the short leg",
         2,
         0,
         u"",
         u"",
         u"",
         u"",
         u"",
         u"3",
         {{L, 0, 0, E1x, H1}, {L, 0, 0, E2x, H2}, {X, E1x - 0.8 * h, H1 - 0.5 * h, 5, 0, u"3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2));
        rough->put_Symbol(c.symbol);
        rough->put_Vein(c.vein);
        rough->put_SameReqirement(c.same ? VARIANT_TRUE : VARIANT_FALSE);
        rough->put_UpVal(CComBSTR(c.up.c_str()));
        rough->put_DownVal(CComBSTR(c.down.c_str()));
        rough->put_UpCaption(CComBSTR(c.upCap.c_str()));
        rough->put_DownCaption(CComBSTR(c.downCap.c_str()));
        rough->put_MinRough(CComBSTR(c.minRough.c_str()));
        rough->put_Excess(CComBSTR(c.excess.c_str()));
        ASSERT_EQ(Ent(rough)->Generate(), S_OK);
        const std::vector<Piece> got = DispPieces(rough);
        ASSERT_EQ(got.size(), c.pieces.size());
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_TRUE(Matches(got[i], c.pieces[i])) << "piece " << i;
        CComPtr<IKvDbSolid> border;
        EXPECT_EQ(rough->get_HideBorder(&border), S_OK);
    }
}

TEST_F(RoughGenerateTest, TheLayMarks) {
    const double cx = 1.6 * h, cy = 0.9 * h;
    struct Case {
        SHORT vein;
        std::vector<Want> mark;
    } const cases[] = {
        {0,
         {{L, cx - h / 2, cy - 0.35 * h, cx + h / 2, cy - 0.35 * h},
          {L, cx - h / 2, cy + 0.15 * h, cx + h / 2, cy + 0.15 * h}}},
        {1,
         {{L, cx, cy - 0.5 * h, cx, cy + 0.5 * h}, {L, cx - h / 2, cy - 0.5 * h, cx + h / 2, cy - 0.5 * h}}},
        {2, {{X, cx, cy, 4, 0, u"X"}}},
        {3, {{X, cx, cy, 4, 0, u"M"}}},
        {4, {{X, cx, cy, 4, 0, u"C"}}},
        {5, {{X, cx, cy, 4, 0, u"R"}}},
        {6, {{X, cx, cy, 4, 0, u"P"}}},
        {7, {}},
        {-3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vein);
        CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2));
        rough->put_Symbol(2);
        rough->put_Vein(c.vein);
        ASSERT_EQ(Ent(rough)->Generate(), S_OK);
        const std::vector<Piece> got = DispPieces(rough);
        ASSERT_EQ(got.size(), 2 + c.mark.size());
        for (std::size_t i = 0; i < c.mark.size(); ++i)
            EXPECT_TRUE(Matches(got[2 + i], c.mark[i])) << "piece " << i;
    }
}

TEST_F(RoughGenerateTest, TextsReadFromBelowOrFromTheRight) {
    struct Case {
        double deg, textDeg;
        int align;
        bool footLow; // the perpendicular mark's foot on the lower end of its stroke
    } const cases[] = {
        {0, 0, 5, true},     {90, 90, 5, true},   {120, 300, 3, false}, {200, 20, 3, false},
        {280, 280, 5, true}, {310, 310, 5, true}, {480, 300, 3, false}, {-60, 300, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deg);
        CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2));
        rough->put_Symbol(2);
        rough->put_Angle(c.deg * kPi / 180);
        rough->put_Excess(CComBSTR(u"3"));
        rough->put_Vein(1);
        ASSERT_EQ(Ent(rough)->Generate(), S_OK);
        const std::vector<Piece> got = DispPieces(rough);
        ASSERT_EQ(got.size(), 5u);
        ASSERT_EQ(got[4].kind, X);
        EXPECT_NEAR(Rotation(got[4]), c.textDeg * kPi / 180, 1e-9);
        EXPECT_EQ(got[4].iAlign, c.align);
        const double a = c.deg * kPi / 180, ux = -std::sin(a), uy = std::cos(a);
        const XYZ c0(1.6 * h * std::cos(a) + 0.9 * h * ux, 1.6 * h * std::sin(a) + 0.9 * h * uy, 0);
        const double end = c.footLow ? -0.5 * h : 0.5 * h;
        const XYZ foot(c0.x + end * ux, c0.y + end * uy, 0);
        const XYZ mid((got[3].a.x + got[3].b.x) / 2, (got[3].a.y + got[3].b.y) / 2, 0);
        EXPECT_TRUE(Near(mid, foot.x, foot.y));
    }
}

TEST_F(RoughGenerateTest, TheBorderIsThatOfTheGeneratedPieces) {
    // The blanking border drawn after the pieces were pressed, or after a generation that builds none, is
    // the one traced from the pieces the symbol generated: what the border hides does not follow the row.
    // The border is the first solid painted (an arrow's comes after it).
    auto border = [](IKvDbDimRough* i_ipRough) {
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().SetWorldWindow(-100, -100, 100, 100);
        device.Obj().Clear();
        CComQIPtr<IKvDisplay>(i_ipRough)->Draw(device.Itf());
        for (const std::string& line : device.Obj().GetTrace())
            if (line.rfind("FillPolyPolygon", 0) == 0)
                return line;
        return std::string();
    };
    struct Case {
        const char* name;
        SHORT symbol, vein;
        bool same, leader;
    } const cases[] = {
        {"bar, lay mark =", 1, 0, false, false},
        {"circle, same requirement", 2, 7, true, false},
        {"open, lay mark foot", 0, 1, false, false},
        {"bar on a leader", 1, 7, false, true},
    };
    struct Action {
        const char* name;
        void (*apply)(IKvDbDimRough*);
    } const actions[] = {
        {"pressed", [](IKvDbDimRough* r) { r->Press(0.5, 2.0); }},
        {"hidden regeneration",
         [](IKvDbDimRough* r) {
             r->SetHideFlag(1);
             Ent(r)->Generate();
             r->SetHideFlag(0);
         }},
    };
    for (const Case& c : cases) {
        auto make = [&] {
            CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2), 20, 10);
            rough->put_Symbol(c.symbol);
            rough->put_Vein(c.vein);
            rough->put_SameReqirement(c.same ? VARIANT_TRUE : VARIANT_FALSE);
            rough->put_UpVal(CComBSTR(u"Ra 1.6"));
            if (c.leader) {
                CComPtr<IKvDbRefPt> start;
                rough->get_StaRefPt(&start);
                start->SetCalcPt(Pt(0, 0));
                rough->put_LeaderPts(Points({{10, 10}, {20, 10}}));
                rough->put_HasLeaderLn(VARIANT_TRUE);
            }
            EXPECT_EQ(Ent(rough)->Generate(), S_OK);
            return rough;
        };
        const std::string want = border(make());
        ASSERT_FALSE(want.empty()) << c.name;
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(c.name) + ", " + a.name);
            CComPtr<IKvDbDimRough> rough = make();
            a.apply(rough);
            EXPECT_EQ(border(rough), want);
        }
    }
}

TEST_F(RoughGenerateTest, OnALeaderTheSymbolIsUprightWithAnArrow) {
    CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2), 20, 10);
    CComPtr<IKvDbRefPt> start;
    rough->get_StaRefPt(&start);
    start->SetCalcPt(Pt(0, 0));
    rough->put_LeaderPts(Points({{10, 10}, {20, 10}}));
    rough->put_HasLeaderLn(VARIANT_TRUE);
    rough->put_Angle(1.0);
    ASSERT_EQ(Ent(rough)->Generate(), S_OK);
    const std::vector<Piece> got = DispPieces(rough);
    ASSERT_GT(got.size(), 5u);
    EXPECT_TRUE(Matches(got[0], {L, 0, 0, 10, 10}));
    EXPECT_TRUE(Matches(got[1], {L, 10, 10, 20, 10}));
    EXPECT_TRUE(Matches(got[2], {L, 20, 10, 20 + E1x, 10 + H1}));
    EXPECT_TRUE(Matches(got[4], {L, 20 + E1x, 10 + H1, 20 + Kx, 10 + H1}));
    // The arrow's pieces come last, at the start.
    EXPECT_NE(got[5].kind, X);
    EXPECT_EQ(AngleOf(rough), 1.0);
}

TEST_F(RoughGenerateTest, BoundToALineOrAnArcItStandsOnTheNormal) {
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0);
    CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2), 15, 0);
    rough->put_Symbol(2);
    Bind(rough, line);
    ASSERT_EQ(Ent(rough)->Generate(), S_OK);
    std::vector<Piece> got = DispPieces(rough);
    ASSERT_EQ(got.size(), 3u);
    // The extension line leaves the gap 1 at the line's end and overshoots the tip by 2.
    EXPECT_TRUE(Matches(got[0], {L, 11, 0, 17, 0}));
    EXPECT_TRUE(Matches(got[1], {L, 15, 0, 15 + E1x, H1}));
    EXPECT_NEAR(AngleOf(rough), 0.0, 1e-12);
    // The other side: the angle + pi/2 points down.
    rough->put_Angle(kPi);
    ASSERT_EQ(Ent(rough)->Generate(), S_OK);
    got = DispPieces(rough);
    EXPECT_TRUE(Matches(got[1], {L, 15, 0, 15 - E1x, -H1}));
    EXPECT_NEAR(AngleOf(rough), kPi, 1e-12);
    // The line moves: the symbol follows it, perpendicular to it, on the side the angle + pi/2 points to.
    rough->put_Angle(kPi / 2);
    CComQIPtr<IGeLineSeg>(line)->SetCoords(0, 0, 0, 0, 10, 0);
    ASSERT_EQ(Ent(rough)->Generate(), S_OK);
    got = DispPieces(rough);
    EXPECT_TRUE(Near(TipOf(rough), 0, 15));
    EXPECT_NEAR(AngleOf(rough), kPi / 2, 1e-12);
    EXPECT_TRUE(Matches(got[0], {L, 0, 11, 0, 17}));
    EXPECT_TRUE(Matches(got[1], {L, 0, 15, -H1, 15 + E1x}));
    // On an arc about the origin the symbol stands on the radius, outside.
    CComPtr<IKvDbObject> arc = m_host.Db<IKvDbObject>(DoDbArc);
    CPIDManager::SetSelfPID(arc);
    CComQIPtr<IGeArc>(arc)->SetByCenRadAng(Pt(0, 0), 10, 0, kPi);
    const double r2 = std::sqrt(0.5);
    CComPtr<IKvDbDimRough> onArc = NewRough(RoughStyle(h, H1, H2), 10 * r2, 10 * r2);
    Bind(onArc, arc);
    ASSERT_EQ(Ent(onArc)->Generate(), S_OK);
    EXPECT_NEAR(AngleOf(onArc), 1.75 * kPi, 1e-12);
    got = DispPieces(onArc);
    ASSERT_GE(got.size(), 2u);
    // The long leg at 60 degrees to the tangent, on the outer side.
    const double a = 1.75 * kPi + kPi / 3, l2 = 2 * H2 / s3;
    EXPECT_TRUE(
        Matches(got[1], {L, 10 * r2, 10 * r2, 10 * r2 + l2 * std::cos(a), 10 * r2 + l2 * std::sin(a)}));
}

// The leader's pen draws the leader lines and the extension line beyond a line's end to the bound point
// (the start point on a leader, else the tip); a symbol without a leader whose tip is free draws neither,
// and every case keeps the lines of the leader's colour in their places.
TEST_F(RoughGenerateTest, TheLeaderLinesAndTheExtensionLineTakeTheLeadersColour) {
    constexpr LONG kLeaderRgb = 0x00FF00, kSymbolRgb = 0x0000FF;
    CComPtr<IKvRoughStyle> style = RoughStyle(h, H1, H2);
    CComPtr<IKvLeaderStyle> leaderStyle;
    ASSERT_EQ(style->get_LeaderStyle(&leaderStyle), S_OK);
    leaderStyle->put_LnColor(NewColorOf(kLeaderRgb));
    style->put_LeaderStyle(leaderStyle);
    style->put_SymbolColor(NewColorOf(kSymbolRgb));
    struct Case {
        const char* name;
        bool leader, bound;
        // The lines drawn in the leader's colour, first in the pieces, then the symbol's first leg.
        std::vector<Want> leaderLines;
        Want firstLeg;
    };
    const Case cases[] = {
        {"a free tip", false, false, {}, {L, 15, 0, 15 + E1x, H1}},
        {"a tip beyond the line's end", false, true, {{L, 11, 0, 17, 0}}, {L, 15, 0, 15 + E1x, H1}},
        {"a leader from a free start",
         true,
         false,
         {{L, 15, 0, 25, 10}, {L, 25, 10, 35, 10}},
         {L, 35, 10, 35 + E1x, 10 + H1}},
        {"a leader from a start beyond the line's end",
         true,
         true,
         {{L, 15, 0, 25, 10}, {L, 25, 10, 35, 10}, {L, 11, 0, 17, 0}},
         {L, 35, 10, 35 + E1x, 10 + H1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimRough> rough = NewRough(style, c.leader ? 35 : 15, c.leader ? 10 : 0);
        CComPtr<IKvDbRefPt> bound;
        if (c.leader) {
            rough->get_StaRefPt(&bound);
            bound->SetCalcPt(Pt(15, 0));
            rough->put_LeaderPts(Points({{25, 10}, {35, 10}}));
            rough->put_HasLeaderLn(VARIANT_TRUE);
        } else {
            rough->get_LocPt(&bound);
        }
        // The line lives as long as the generation that follows it.
        CComPtr<IKvDbObject> line;
        if (c.bound) {
            line = RegisteredLine(0, 0, 10, 0);
            VARIANT none;
            VariantInit(&none);
            ASSERT_EQ(bound->SetReltnObj(none, line), S_OK);
        }
        ASSERT_EQ(Ent(rough)->Generate(), S_OK);
        const std::vector<Piece> got = DispPieces(rough);
        ASSERT_GT(got.size(), c.leaderLines.size());
        for (std::size_t i = 0; i <= c.leaderLines.size(); ++i) {
            SCOPED_TRACE(i);
            const bool ofLeader = i < c.leaderLines.size();
            EXPECT_TRUE(Matches(got[i], ofLeader ? c.leaderLines[i] : c.firstLeg));
            CComPtr<IKvAttribData> att;
            CComPtr<IKvColor> colour;
            LONG rgb = -1;
            ASSERT_EQ(got[i].ipEnt->GetAttData(&att), S_OK);
            ASSERT_EQ(att->get_Color(&colour), S_OK);
            colour->get_Color(&rgb);
            EXPECT_EQ(rgb, ofLeader ? kLeaderRgb : kSymbolRgb);
        }
    }
}

TEST_F(RoughGenerateTest, TheBorderIsDrawnFirst) {
    CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2));
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    device.Obj().Clear();
    // Drawing generates first.
    EXPECT_EQ(CComQIPtr<IKvDisplay>(rough)->Draw(device.Itf()), S_OK);
    const auto& trace = device.Obj().GetTrace();
    const auto fill = std::find_if(trace.begin(), trace.end(),
                                   [](const std::string& l) { return l.rfind("FillPolyPolygon", 0) == 0; });
    const auto line = std::find_if(trace.begin(), trace.end(), [](const std::string& l) {
        return l.rfind("Polyline", 0) == 0 || l.rfind("Line", 0) == 0;
    });
    ASSERT_NE(fill, trace.end());
    EXPECT_LT(fill - trace.begin(), line - trace.begin());
    // The hide flag: no border.
    rough->SetHideFlag(1);
    rough->put_HideBorder(nullptr);
    ASSERT_EQ(Ent(rough)->Generate(), S_OK);
    CComPtr<IKvDbSolid> border;
    EXPECT_EQ(rough->get_HideBorder(&border), E_FAIL);
    EXPECT_EQ(Impl(rough).BlankingEnabled(), 0);
}

// Every text of a generation takes the override commands of the first one, less the width factors the style
// already gives; each must come out as a text made on its own with every override applied to it as a command:
// the same markup, box and drawing.
TEST_F(RoughGenerateTest, EveryTextTakesTheOverridesOfAFreshText) {
    struct Case {
        const char* name;
        std::vector<std::pair<LONG, CComVariant>> overrides;
    } const cases[] = {
        {"no overrides", {}},
        {"the style's own fonts and widths",
         {{kRoughOvrFontEName, CComVariant(u"DejaVu Sans")},
          {kRoughOvrFontCName, CComVariant(u"WenQuanYi Micro Hei")},
          {kRoughOvrEWidFac, CComVariant(1.0)},
          {kRoughOvrCWidFac, CComVariant(1.0)}}},
        {"other widths and a Western font only",
         {{kRoughOvrFontEName, CComVariant(u"DejaVu Sans")},
          {kRoughOvrEWidFac, CComVariant(0.7)},
          {kRoughOvrCWidFac, CComVariant(1.25)}}},
    };
    // The texts in the order the generation makes them: the upper caption, the values, the lower caption,
    // the minimum roughness, the lay letter, the machining allowance.
    const std::u16string texts[] = {u"a", u"Ra 1.6", u"Rz 6.3", u"b", u"c", u"M", u"0.2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2));
        rough->put_UpCaption(CComBSTR(texts[0].c_str()));
        rough->put_UpVal(CComBSTR(texts[1].c_str()));
        rough->put_DownVal(CComBSTR(texts[2].c_str()));
        rough->put_DownCaption(CComBSTR(texts[3].c_str()));
        rough->put_MinRough(CComBSTR(texts[4].c_str()));
        rough->put_Vein(3);
        rough->put_Excess(CComBSTR(texts[6].c_str()));
        for (const auto& [key, value] : c.overrides)
            ASSERT_EQ(rough->SetOverrideProperty(key, value), S_OK) << key;
        ASSERT_EQ(Ent(rough)->Generate(), S_OK);
        std::vector<Piece> got;
        for (const Piece& p : DispPieces(rough))
            if (p.kind == X)
                got.push_back(p);
        ASSERT_EQ(got.size(), std::size(texts));
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            CComQIPtr<IKvDbText> piece(got[i].ipEnt);
            CComPtr<IKvDbText> alone = m_host.Db<IKvDbText>(DoDbText);
            CComPtr<IXYZ> at;
            CComPtr<IKvTxtStyle> style;
            double height = 0, rotation = 0;
            piece->GetInsertPt(&at);
            piece->GetTextHeight(&height);
            piece->GetTxtStyle(&style);
            piece->GetRotation(&rotation);
            alone->SetInsertPt(at);
            alone->SetTextHeight(height);
            alone->SetAreaHeight(0.0);
            alone->SetAreaWidth(0.0);
            alone->SetTxtStyle(style);
            alone->SetTextAlign(got[i].iAlign);
            alone->SetRotation(rotation);
            INT mirror = -1, shown = -1;
            piece->GetMirrState(&mirror);
            piece->GetHideFlag(&shown);
            alone->SetMirrState(mirror);
            alone->SetHideFlag(shown);
            // Every override as a command, also a width factor the style already gives, which the generation
            // leaves out.
            for (const auto& [key, value] : c.overrides) {
                if (key == kRoughOvrFontEName)
                    alone->SetCurFontEName(value.bstrVal);
                else if (key == kRoughOvrFontCName)
                    alone->SetCurFontCName(value.bstrVal);
                else if (key == kRoughOvrEWidFac)
                    alone->SetCurTxtEWidFac(value.dblVal);
                else if (key == kRoughOvrCWidFac)
                    alone->SetCurTxtCWidFac(value.dblVal);
            }
            alone->AddString(CComBSTR(texts[i].c_str()));
            CComPtr<IKvAttribData> att;
            got[i].ipEnt->GetAttData(&att);
            Ent(alone)->SetAttData(att);
            ASSERT_EQ(Ent(alone)->Generate(), S_OK);
            EXPECT_EQ(Read(Ent(alone)).text, got[i].text);
            double a[4] = {}, b[4] = {};
            got[i].ipEnt->GetBoxCoord(&a[0], &a[1], &a[2], &a[3]);
            Ent(alone)->GetBoxCoord(&b[0], &b[1], &b[2], &b[3]);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(a[k], b[k]) << k;
            KvTestDevice<CKvRecordingDevice> one, other;
            for (auto* device : {&one, &other}) {
                device->Obj().SetWorldWindow(-100, -100, 100, 100);
                device->Obj().Clear();
            }
            CComQIPtr<IKvDisplay>(got[i].ipEnt)->Draw(one.Itf());
            CComQIPtr<IKvDisplay>(alone)->Draw(other.Itf());
            EXPECT_EQ(one.Obj().GetTrace(), other.Obj().GetTrace());
        }
    }
}

} // namespace
