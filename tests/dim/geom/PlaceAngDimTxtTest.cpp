// Where an angular or arc-length dimension arc is broken for its text, and how far it runs on past its ends
// when the text and its arrowheads do not fit in the sweep.
#include "src/dim/geom/KvPlaceAngDimTxt.h"

#include "tests/dim/geom/DimGeomFixture.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

XYZ OnCircle(double r, double ang) {
    return XYZ(r * std::cos(ang), r * std::sin(ang), 0);
}

class PlaceAngDimTxtTest : public KvDimGeomTest {
protected:
    void SetUp() override {
        KvDimGeomTest::SetUp();
        m_ipDim->SetDLExtLen(1.25);
    }
    // The angular text on the arc of the radius about the origin from angle a to a + sweep, centred on its
    // middle and along its tangent.
    int Ang(const std::u16string& i_Text, double i_dRadius, double i_dStart, double i_dSweep,
            CComPtr<IXYZ>& o_First, CComPtr<IXYZ>& o_Second, double i_dTxtRadius = -1) {
        const double mid = i_dStart + i_dSweep / 2;
        const XYZ loc = OnCircle(i_dTxtRadius < 0 ? i_dRadius : i_dTxtRadius, mid);
        const XYZ s = OnCircle(i_dRadius, i_dStart), e = OnCircle(i_dRadius, i_dStart + i_dSweep);
        return CalAngDimTxtLoc(m_ipDim, 1.0, i_Text, Pt(loc.x, loc.y), mid - kPi / 2, Pt(0, 0), Pt(s.x, s.y),
                               Pt(e.x, e.y), i_dRadius, i_dSweep, &o_First, &o_Second);
    }
    static double AngleOf(IXYZ* i_ipPt) {
        const XYZ p = At(i_ipPt);
        return std::atan2(p.y, p.x);
    }
};

TEST_F(PlaceAngDimTxtTest, TheArcBreaksWhereTheTextBoxCrossesIt) {
    const double h = 3.5;
    const Box b = Measure(u"30", h);
    struct {
        bool framed;
        double width;
    } const cases[] = {{false, b.width}, {true, b.width + 1.6 * h}};
    for (const auto& c : cases) {
        m_ipDim->SetDrawTxtFrm(c.framed ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IXYZ> first, second;
        ASSERT_EQ(Ang(u"30", 50, 0, kPi / 2, first, second), 1) << c.framed;
        // The short edges stand half the width either side of the text point along the tangent.
        const double d = std::asin(c.width / 100);
        EXPECT_TRUE(PtNear(first, OnCircle(50, kPi / 4 - d).x, OnCircle(50, kPi / 4 - d).y, 1e-9))
            << c.framed;
        EXPECT_TRUE(PtNear(second, OnCircle(50, kPi / 4 + d).x, OnCircle(50, kPi / 4 + d).y, 1e-9))
            << c.framed;
    }
}

TEST_F(PlaceAngDimTxtTest, ATextThatDoesNotFitExtendsTheArc) {
    // The extension is the dimension line's extension as an angle, never more than meets the other extension
    // opposite the arc and never back into an arc of more than half a turn.
    struct {
        double radius, sweep, ext, arrow, e;
    } const cases[] = {
        {5, kPi / 2, 1.25, 2.5, 0.25},
        {5, 170 * kPi / 180, 1.25, 10, 10 * kPi / 180},
        {5, 200 * kPi / 180, 1.25, 10, 0},
        {5, kPi / 6, 40, 2.5, std::fmod(8.0, 2 * kPi)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sweep " << c.sweep << " ext " << c.ext);
        m_ipDim->SetDLExtLen(c.ext);
        m_ipDim->SetArrowSize(c.arrow);
        CComPtr<IXYZ> first, second;
        ASSERT_EQ(Ang(u"123", c.radius, 0.3, c.sweep, first, second), 0);
        EXPECT_NEAR(At(first).GetDistToPt(XYZ(0, 0, 0)), c.radius, 1e-9);
        EXPECT_NEAR(AngleOf(first), 0.3 - c.e, 1e-9);
        const XYZ end = OnCircle(c.radius, 0.3 + c.sweep + c.e);
        EXPECT_TRUE(PtNear(second, end.x, end.y, 1e-9));
    }
}

TEST_F(PlaceAngDimTxtTest, OnlyArrowheadsAddToTheNeededAngle) {
    const Box b = Measure(u"30", 3.5);
    const double text = 2 * std::asin(b.width / 100);
    // Room for the text and half the two arrow sizes (2 x 2.5 / 50 = 0.1).
    const double sweep = text + 0.05;
    struct {
        int left, right, result;
    } const cases[] = {{1, 1, 0},  {1, 0, 0}, {0, 4, 0}, {5, 9, 0},
                       {20, 0, 0}, {9, 9, 1}, {2, 3, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        m_ipDim->SetLArrowStyle(static_cast<SHORT>(c.left));
        m_ipDim->SetRArrowStyle(static_cast<SHORT>(c.right));
        CComPtr<IXYZ> first, second;
        EXPECT_EQ(Ang(u"30", 50, 0.2, sweep, first, second), c.result) << c.left << "/" << c.right;
    }
}

TEST_F(PlaceAngDimTxtTest, ATextOffTheArcLeavesItWholeAndARadiusOfZeroStaysFinite) {
    CComPtr<IXYZ> first, second;
    ASSERT_EQ(Ang(u"30", 50, 0, kPi / 2, first, second, 80), 1);
    const XYZ mid = OnCircle(50, kPi / 4);
    EXPECT_TRUE(PtNear(first, mid.x, mid.y, 1e-9));
    EXPECT_TRUE(PtNear(second, mid.x, mid.y, 1e-9));

    CComPtr<IXYZ> z1, z2;
    CalAngDimTxtLoc(m_ipDim, 1.0, u"30", Pt(0, 0), 0, Pt(0, 0), Pt(0, 0), Pt(0, 0), 0, 1, &z1, &z2);
    ASSERT_NE(z1, nullptr);
    ASSERT_NE(z2, nullptr);
    EXPECT_TRUE(std::isfinite(At(z1).x) && std::isfinite(At(z2).y));
    CComPtr<IXYZ> l1, l2;
    CalArcLenDimTxtLoc(m_ipDim, 1.0, u"30", Pt(0, 0), 0, Pt(0, 0), Pt(0, 0), Pt(0, 0), 0, 1, &l1, &l2);
    EXPECT_TRUE(std::isfinite(At(l1).x) && std::isfinite(At(l2).y));
}

TEST_F(PlaceAngDimTxtTest, TheArcLengthBoxHoldsTheSign) {
    const double h = 3.5;
    // The sign: as wide as the text is high, on a circle of radius 5 h / 8.
    const double radius = 5.0 * h / 8.0;
    const Box b = Measure(u"78.5", h);
    struct {
        SHORT symStyle, align;
        double width, raise, height;
    } const cases[] = {
        {0, 0, h + b.width + 0.4 * h, 0, b.height}, // the sign before the text
        {1, 0, b.width + 0.4 * h, 0, b.height},     // the sign above the text
        // Horizontal: the box grows upwards.
        {1, 1, b.width + 0.4 * h, (0.5 * h + radius) / 2, b.height + 0.5 * h + radius},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sign " << c.symStyle << " align " << c.align);
        m_ipDim->SetArcLenSymStyle(c.symStyle);
        m_ipDim->SetTxtAlign(c.align);
        // The text at the top of the arc from 45 to 135 degrees, horizontal.
        const XYZ s = OnCircle(50, kPi / 4), e = OnCircle(50, 3 * kPi / 4);
        CComPtr<IXYZ> first, second;
        ASSERT_EQ(CalArcLenDimTxtLoc(m_ipDim, 1.0, u"78.5", Pt(0, 50), 0, Pt(0, 0), Pt(s.x, s.y),
                                     Pt(e.x, e.y), 50, kPi / 2, &first, &second),
                  1);
        // The circle leaves the box through its upright edges, below the text point.
        const double x = c.width / 2, y = std::sqrt(2500 - x * x);
        ASSERT_GT(y, 50 + c.raise - c.height / 2);
        EXPECT_TRUE(PtNear(first, x, y, 1e-9));
        EXPECT_TRUE(PtNear(second, -x, y, 1e-9));
    }
}

TEST_F(PlaceAngDimTxtTest, TheArcLengthFitIsMeasuredAlongTheArc) {
    const XYZ s = OnCircle(5, 0.3), e = OnCircle(5, 0.3 + kPi / 2);
    CComPtr<IXYZ> first, second;
    // An arc of 7.85 cannot hold the sign, the text and two arrowheads.
    ASSERT_EQ(CalArcLenDimTxtLoc(
                  m_ipDim, 1.0, u"78.5", Pt(OnCircle(5, 0.3 + kPi / 4).x, OnCircle(5, 0.3 + kPi / 4).y),
                  0.3 + kPi / 4 - kPi / 2, Pt(0, 0), Pt(s.x, s.y), Pt(e.x, e.y), 5, kPi / 2, &first, &second),
              0);
    EXPECT_NEAR(AngleOf(first), 0.3 - 0.25, 1e-9);
    EXPECT_NEAR(AngleOf(second), 0.3 + kPi / 2 + 0.25, 1e-9);
    // A box off the arc leaves it whole: both points on its middle, where its two halves meet.
    CComPtr<IXYZ> a, b;
    const XYZ s2 = OnCircle(50, 0), e2 = OnCircle(50, kPi / 2);
    ASSERT_EQ(CalArcLenDimTxtLoc(m_ipDim, 1.0, u"78.5", Pt(0, 0), 0, Pt(0, 0), Pt(s2.x, s2.y), Pt(e2.x, e2.y),
                                 50, kPi / 2, &a, &b),
              1);
    const XYZ middle = OnCircle(50, kPi / 4);
    EXPECT_TRUE(PtNear(a, middle.x, middle.y, 1e-9));
    EXPECT_TRUE(PtNear(b, middle.x, middle.y, 1e-9));
}

} // namespace
