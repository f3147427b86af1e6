// Text boxes, linear-type text placement, fit tests and the location point, with every expected number worked
// out from the placement rules and the measured box of the text.
#include "src/dim/geom/KvDimFit.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/KvPlaceDimTxt.h"

#include "platform/com/CComBSTR.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-6; // the placement tolerance added to lengths

using DimTxtBoxTest = KvDimGeomTest;
using PlaceDimTxtTest = KvDimGeomTest;
using DimFitTest = KvDimGeomTest;

TEST_F(DimTxtBoxTest, RectangleCornersInCyclicOrder) {
    CComPtr<IXYZ> c1, c2, c3, c4;
    CalRectCorners(Pt(0, 0), 4, 2, 0, &c1, &c2, &c3, &c4);
    EXPECT_TRUE(PtNear(c1, 2, -1));
    EXPECT_TRUE(PtNear(c2, -2, -1));
    EXPECT_TRUE(PtNear(c3, -2, 1));
    EXPECT_TRUE(PtNear(c4, 2, 1));
    c1.Release(), c2.Release(), c3.Release(), c4.Release();
    CalRectCorners(Pt(10, 10), 4, 2, kPi / 2, &c1, &c2, &c3, &c4);
    EXPECT_TRUE(PtNear(c1, 11, 12));
    EXPECT_TRUE(PtNear(c3, 9, 8));
}

TEST_F(DimTxtBoxTest, FrameMarginsOnlyForAFramedText) {
    const Box b = Measure(u"25", 3.5);
    KvBoxCorners box;
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    CalDimTxtBoxCorners(m_ipDim, 1.0, u"25", Pt(0, 0), 0, box);
    EXPECT_TRUE(PtNear(box[0], (b.width + 1.6 * 3.5) / 2, -(b.height + 0.8 * 3.5) / 2));
    CalDimTxtBoxCorners(m_ipDim, 1.0, u"", Pt(0, 0), 0, box);
    EXPECT_TRUE(PtNear(box[0], 0, 0));
    EXPECT_TRUE(PtNear(box[2], 0, 0));
}

TEST_F(DimTxtBoxTest, UnionIsAxisParallelFromTheLowerLeft) {
    KvBoxCorners a, b, u;
    CalRectCorners(Pt(0, 0), 4, 2, kPi / 4, &a[0].p, &a[1].p, &a[2].p, &a[3].p);
    CalRectCorners(Pt(10, 0), 2, 2, 0, &b[0].p, &b[1].p, &b[2].p, &b[3].p);
    UnionTwoBoxCorners(a, b, u);
    const double e = 3 * std::sqrt(2.0) / 2; // the rotated box reaches 1.5 sqrt 2 from its centre
    EXPECT_TRUE(PtNear(u[0], -e, -e));
    EXPECT_TRUE(PtNear(u[1], 11, -e));
    EXPECT_TRUE(PtNear(u[2], 11, e));
    EXPECT_TRUE(PtNear(u[3], -e, e));
}

TEST_F(DimTxtBoxTest, LineLeavesTheBoxAhead) {
    KvBoxCorners box;
    CalRectCorners(Pt(0, 0), 4, 2, 0, &box[0].p, &box[1].p, &box[2].p, &box[3].p);
    CComPtr<IXYZ> r = Pt(99, 99);
    CalLineTxtBoxIntPt(0, Pt(0, 0), Pt(10, 0), box, r);
    EXPECT_TRUE(PtNear(r, 2, 0));
    CalLineTxtBoxIntPt(kPi, Pt(0, 0), Pt(-10, 0), box, r);
    EXPECT_TRUE(PtNear(r, -2, 0));
    // Every crossing behind P: the result keeps what it held.
    r->PutXYZ(99, 99, 0);
    CalLineTxtBoxIntPt(0, Pt(5, 0), Pt(10, 0), box, r);
    EXPECT_TRUE(PtNear(r, 99, 99));
}

TEST_F(DimTxtBoxTest, ArcLengthSignAboveOrBeforeTheText) {
    // The sign is a shallow arc as wide as the text is high (3.5), rising a quarter of that: radius 35/16,
    // its centre 21/16 below the chord.
    const double h = 3.5, radius = 35.0 / 16.0;
    m_ipDim->SetArcLenSymStyle(1);
    CComPtr<IXYZ> c, s, e;
    double sweep = 0;
    EXPECT_EQ(GenArcLenSymbol(m_ipDim, Pt(10, 0), 0, h, 8, &c, &s, &e, &sweep), 1);
    EXPECT_DOUBLE_EQ(sweep, 2.0 * std::asin(0.8));
    // Above the text: the chord h over the text point, the top 1.25 h over it.
    EXPECT_TRUE(PtNear(c, 10, h - (radius - 0.25 * h)));
    EXPECT_TRUE(PtNear(s, 10 + h / 2, h));
    EXPECT_TRUE(PtNear(e, 10 - h / 2, h));
    // Before the text: its chord ends 0.2 h before the text's start (half the width 8 before the point), at
    // the middle of the numerals.
    c.Release();
    s.Release();
    e.Release();
    m_ipDim->SetArcLenSymStyle(0);
    EXPECT_EQ(GenArcLenSymbol(m_ipDim, Pt(10, 0), 0, h, 8, &c, &s, &e, &sweep), 1);
    EXPECT_TRUE(PtNear(s, 10 - 4 - 0.2 * h, -0.125 * h));
    EXPECT_TRUE(PtNear(e, 10 - 4 - 1.2 * h, -0.125 * h));
}

// With no wanted style the held text was once reused without any comparison.
TEST_F(DimTxtBoxTest, TextEntityChangedTests) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"25");
    const std::u16string held = Contents(text);
    double height = 0, rotation = 0;
    text->GetTextHeight(&height);
    text->GetRotation(&rotation);
    EXPECT_EQ(IsTextEntChanged(text, held, height, rotation, m_ipStyle), 0);
    EXPECT_EQ(IsTextEntChanged(text, held, height + 1e-7, rotation, m_ipStyle), 0);
    EXPECT_EQ(IsTextEntChanged(text, held + u"0", height, rotation, m_ipStyle), 1);
    EXPECT_EQ(IsTextEntChanged(text, held, height + 0.5, rotation, m_ipStyle), 1);
    EXPECT_EQ(IsTextEntChanged(text, held, height, rotation + 0.1, m_ipStyle), 1);
    EXPECT_EQ(IsTextEntChanged(text, held, height, rotation, nullptr), 1);
}

TEST_F(PlaceDimTxtTest, ArrowRoomByTypeAndArrows) {
    struct {
        int type, l, r;
        double room;
    } const cases[] = {{0, 1, 1, 6.25}, {0, 1, 0, 3.75},  {0, 0, 0, 0},  {4, 1, 1, 3.75}, {4, 0, 1, 0},
                       {13, 0, 1, 0},   {13, 1, 0, 3.75}, {11, 1, 0, 0}, {11, 0, 1, 3.75}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CalDimArrowRoom(m_ipDim, 1.0, c.type, c.l, c.r), c.room) << c.type << c.l << c.r;
}

TEST_F(PlaceDimTxtTest, AlignedTextBetweenTheEnds) {
    const Box b = Measure(u"1", 3.5);
    const double above = 1.0 + b.height / 2;
    struct {
        double length;
        int keep;
        double wantX;
        int result;
        double x;
    } const cases[] = {
        {6, 0, 3, 3, (6 + kTol) / 2},    // shorter than the arrow room of 6.25
        {40, 0, 10, 0, (40 + kTol) / 2}, // centred
        {40, 1, 10, 0, 10},              // kept where wanted
    };
    for (const auto& c : cases) {
        CComPtr<IXYZ> loc;
        EXPECT_EQ(PlaceDimTxt(m_ipDim, 1.0, kDimTypeLinear, u"1", 0, Pt(0, 0), Pt(c.length, 0),
                              Pt(c.wantX, 5), &loc, c.keep),
                  c.result);
        EXPECT_TRUE(PtNear(loc, c.x, above, 1e-9)) << c.length << " keep " << c.keep;
    }
    // A text longer than the line is centred with result 3.
    CComPtr<IXYZ> loc;
    EXPECT_EQ(
        PlaceDimTxt(m_ipDim, 1.0, kDimTypeLinear, u"1234567890", 0, Pt(0, 0), Pt(10, 0), Pt(5, 0), &loc, 0),
        3);
}

TEST_F(PlaceDimTxtTest, AlignedTextOutsideKeepsClearOfTheArrow) {
    const Box b = Measure(u"25", 3.5);
    const double d = b.width / 2 + 0.1 + 0.4 * 3.5 + 2.5;
    const double above = 1.0 + b.height / 2;
    CComPtr<IXYZ> loc;
    EXPECT_EQ(PlaceDimTxt(m_ipDim, 1.0, kDimTypeLinear, u"25", 0, Pt(0, 0), Pt(40, 0), Pt(-2, 0), &loc, 0),
              1);
    EXPECT_TRUE(PtNear(loc, -d, above));
    loc.Release();
    EXPECT_EQ(PlaceDimTxt(m_ipDim, 1.0, kDimTypeLinear, u"25", 0, Pt(0, 0), Pt(40, 0), Pt(-30, 0), &loc, 0),
              1);
    EXPECT_TRUE(PtNear(loc, -30, above));
    loc.Release();
    // Beyond the end of a half dimension: no arrow size added.
    m_ipDim->SetRArrowStyle(0);
    EXPECT_EQ(PlaceDimTxt(m_ipDim, 1.0, kDimTypeHalf, u"25", 0, Pt(0, 0), Pt(40, 0), Pt(41, 0), &loc, 0), 2);
    EXPECT_TRUE(PtNear(loc, 40 + kTol + b.width / 2 + 0.1, above));
}

TEST_F(PlaceDimTxtTest, TextBesideALineByVerticalPosition) {
    struct {
        double x1, y1, x2, y2;
        short vpos;
        double x, y;
    } const cases[] = {
        {0, 0, 10, 0, 0, 4, 3}, {10, 0, 0, 0, 0, 6, 3},  {0, 0, 0, 10, 0, -3, 4}, {0, 10, 0, 0, 0, -3, 6},
        {0, 0, 10, 0, 1, 4, 0}, {0, 0, 10, 0, 2, 4, -3}, {5, 5, 5, 5, 2, 5, 8},
    };
    for (const auto& c : cases) {
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IXYZ> loc;
        CalDimTxtLocBesideLine(m_ipDim, 1.0, 4.0, Pt(c.x1, c.y1), Pt(c.x2, c.y2), 4, &loc, nullptr);
        EXPECT_TRUE(PtNear(loc, c.x, c.y)) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST_F(PlaceDimTxtTest, HorizontalTextOutsideAHorizontalLineStandsBesideTheWantedPoint) {
    m_ipDim->SetTxtAlign(1);
    const Box b = Measure(u"25", 3.5);
    CComPtr<IXYZ> loc;
    EXPECT_EQ(PlaceDimTxt(m_ipDim, 1.0, kDimTypeLinear, u"25", 0, Pt(0, 0), Pt(40, 0), Pt(50, 0), &loc, 0),
              2);
    EXPECT_TRUE(PtNear(loc, 50, 1.0 + b.height / 2));
}

TEST_F(PlaceDimTxtTest, ExtendedLineLeadsTheTextOut) {
    const Box b = Measure(u"25", 3.5);
    double eWidFac = 1;
    m_ipStyle->get_EWidFac(&eWidFac);
    const double U = 3.5 * eWidFac;
    CComPtr<IXYZ> end, loc;
    ExtendDimLnForTxt(m_ipDim, 1.0, u"25", Pt(40, 0), Pt(0, 0), &end, &loc, nullptr);
    EXPECT_TRUE(PtNear(end, -(U + b.width), 0));
    EXPECT_TRUE(PtNear(loc, -(b.width / 2 + U), 1.0 + b.height / 2));
    end.Release();
    loc.Release();
    m_ipDim->SetTxtVPos(1);
    ExtendDimLnForTxt(m_ipDim, 1.0, u"25", Pt(0, 0), Pt(40, 0), &end, &loc, nullptr);
    EXPECT_TRUE(PtNear(end, 40 + U, 0));
}

TEST_F(DimFitTest, FitRuleDecidesTextAndArrows) {
    const Box b = Measure(u"12345", 3.5);
    // Longer than the arrow room (6.25) and shorter than the text's cut length.
    const double length = std::max(6.5, b.width - 1.0);
    ASSERT_LT(length, b.width);
    int pos = -1, inside = -1;
    EXPECT_EQ(JudgeDimFitOutside(m_ipDim, 1.0, kDimTypeLinear, u"12345", 0, Pt(0, 0), Pt(length, 0),
                                 Pt(length / 2, 0), &pos, &inside),
              1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(inside, 1);
    // Everything fits on a long line.
    JudgeDimFitOutside(m_ipDim, 1.0, kDimTypeLinear, u"12345", 0, Pt(0, 0), Pt(100, 0), Pt(50, 0), &pos,
                       &inside);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(inside, 1);
    // Neither half of the dimension line shown: no arrow room, arrows never inside.
    m_ipDim->SetLDLOn(VARIANT_FALSE);
    m_ipDim->SetRDLOn(VARIANT_FALSE);
    JudgeDimFitOutside(m_ipDim, 1.0, kDimTypeLinear, u"12345", 0, Pt(0, 0), Pt(100, 0), Pt(50, 0), &pos,
                       &inside);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(inside, 0);
}

TEST_F(DimFitTest, HorizontalTextOnASlantedLineNeedsItsWholeWidth) {
    m_ipDim->SetTxtAlign(1);
    const Box b = Measure(u"12345", 3.5);
    // Room for the box's cut of a 30-degree line, but not for the full width plus the arrow room.
    const double length = b.width + 6.25 - 0.5;
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    int pos = -1, inside = -1;
    m_ipDim->SetFit(3);
    JudgeDimFitOutside(m_ipDim, 1.0, kDimTypeLinear, u"12345", 0, Pt(0, 0), Pt(length * c, length * s),
                       Pt(length * c / 2, length * s / 2), &pos, &inside);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(inside, 0);
}

// The radius dimension without an arrow once compared with the bare style size, unscaled.
TEST_F(DimFitTest, ArrowFitScalesTheArrowSize) {
    m_ipDim->SetScale(2.0);
    EXPECT_EQ(JudgeArrowFitInside(m_ipDim, 1.0, kDimTypeRad, 0, 0, Pt(0, 0), Pt(4, 0)), 0);
    EXPECT_EQ(JudgeArrowFitInside(m_ipDim, 1.0, kDimTypeRad, 0, 0, Pt(0, 0), Pt(6, 0)), 1);
    EXPECT_EQ(JudgeArrowFitInside(m_ipDim, 1.0, kDimTypeRad, 1, 0, Pt(0, 0), Pt(7, 0)), 0);
    EXPECT_EQ(JudgeArrowFitInside(m_ipDim, 1.0, kDimTypeLinear, 1, 1, Pt(0, 0), Pt(12.6, 0)), 1);
    m_ipDim->SetLDLOn(VARIANT_FALSE);
    m_ipDim->SetRDLOn(VARIANT_FALSE);
    EXPECT_EQ(JudgeArrowFitInside(m_ipDim, 1.0, kDimTypeLinear, 1, 1, Pt(0, 0), Pt(100, 0)), 0);
}

TEST_F(DimFitTest, LocationPointOfALinearDimension) {
    const Box b = Measure(u"25", 3.5);
    double eWidFac = 1;
    m_ipStyle->get_EWidFac(&eWidFac);
    const double f = b.width / 2 + 3.5 * eWidFac;
    CComPtr<IXYZ> loc;
    m_ipDim->SetTxtHPos(1);
    EXPECT_EQ(CalLinearDimTxtLoc(m_ipDim, 1.0, u"25", Pt(0, 0), Pt(40, 0), Pt(9, 9), Pt(20, 0), 0, &loc, 0),
              1);
    EXPECT_TRUE(PtNear(loc, f, 0));
    loc.Release();
    m_ipDim->SetTxtHPos(2);
    CalLinearDimTxtLoc(m_ipDim, 1.0, u"25", Pt(0, 0), Pt(40, 0), Pt(9, 9), Pt(20, 0), 0, &loc, 0);
    EXPECT_TRUE(PtNear(loc, 40 - f, 0));
    loc.Release();
    // Dragged text, aligned: the foot of the text point.
    EXPECT_EQ(CalLinearDimTxtLoc(m_ipDim, 1.0, u"25", Pt(0, 0), Pt(40, 0), Pt(9, 9), Pt(20, 0), 1, &loc, 0),
              1);
    EXPECT_TRUE(PtNear(loc, 9, 0));
    loc.Release();
    // Dragged horizontal text on a vertical line, text above: at the height of the text point less half the
    // text height and the gap.
    m_ipDim->SetTxtAlign(1);
    EXPECT_EQ(CalLinearDimTxtLoc(m_ipDim, 1.0, u"25", Pt(0, 0), Pt(0, 40), Pt(5, 20), Pt(0, 10), 1, &loc, 0),
              1);
    EXPECT_TRUE(PtNear(loc, 0, 20 - b.height / 2 - 1.0));
}

} // namespace
