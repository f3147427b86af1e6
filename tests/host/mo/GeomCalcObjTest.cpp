// The host geometry service: the points, angles and codes that the dimensions branch on (side 1505, end side
// 3, segment positions -1/1/2, sector tests), the two-line angle in each sector, frames, line crossings,
// mirror planes, the fit of an angular text, the mirror test and number formatting.
#include "host/idl/GeomCalcService.h"
#include "host/idl/IPlane.h"
#include "tests/host/GeomAssert.h"
#include "tests/host/mo/MoTestUtil.h"

#include <cmath>
#include <string>

namespace {

using namespace motest;

class GeomCalcObjTest : public ::testing::Test {
protected:
    CComPtr<GeomCalcService> m_Calc = Make<GeomCalcService>(&KvCreateGeomCalc);
};

XYZ OnCircle(double i_dRadius, double i_dDeg) {
    return XYZ(i_dRadius * std::cos(Deg(i_dDeg)), i_dRadius * std::sin(Deg(i_dDeg)));
}

CComPtr<IXYZ> Pt(const XYZ& i_Pt) {
    return motest::Pt(i_Pt.x, i_Pt.y, i_Pt.z);
}

TEST_F(GeomCalcObjTest, ConstructedPointsLieWhereTheCallersPutThem) {
    CComPtr<IXYZ> out;
    ASSERT_EQ(m_Calc->PolarPt(Pt(XYZ(1, 1, 2)), Deg(90), 3, &out), S_OK);
    EXPECT_TRUE(PtNear(XYZ(1, 4, 2), ValueOf(out)));
    out.Release();
    ASSERT_EQ(m_Calc->PolarPt(Pt(XYZ(1, 1)), 0.0, -2, &out), S_OK);
    EXPECT_TRUE(PtNear(XYZ(-1, 1), ValueOf(out)));

    struct RayCase {
        XYZ from, towards, origin;
        double dist;
        XYZ expected;
    };
    const RayCase rays[] = {
        {XYZ(0, 0), XYZ(3, 4), XYZ(10, 10), 5, XYZ(13, 14)},
        {XYZ(0, 0), XYZ(3, 4), XYZ(10, 10), -5, XYZ(7, 6)},
        {XYZ(2, 2), XYZ(2, 2), XYZ(10, 10), 5, XYZ(10, 10)},
    };
    for (const RayCase& c : rays) {
        out.Release();
        ASSERT_EQ(m_Calc->PtOnRayAtDist(Pt(c.from), Pt(c.towards), Pt(c.origin), c.dist, &out), S_OK);
        EXPECT_TRUE(PtNear(c.expected, ValueOf(out))) << c.dist;
    }

    out.Release();
    ASSERT_EQ(m_Calc->RotatePt(Pt(XYZ(1, 1)), Pt(XYZ(3, 1, 4)), Deg(90), &out), S_OK);
    EXPECT_TRUE(PtNear(XYZ(1, 3, 4), ValueOf(out)));
    out.Release();
    ASSERT_EQ(m_Calc->PtByLineAngle(Pt(XYZ(5, 5)), Line(XYZ(0, 0), XYZ(0, 2)), Deg(-90), 2, &out), S_OK);
    EXPECT_TRUE(PtNear(XYZ(7, 5), ValueOf(out)));
    out.Release();
    EXPECT_EQ(m_Calc->PtByLineAngle(Pt(XYZ(5, 5)), Line(XYZ(1, 1), XYZ(1, 1)), 0, 2, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(m_Calc->PolarPt(nullptr, 0, 1, &out), E_INVALIDARG);
    EXPECT_EQ(m_Calc->PolarPt(Pt(XYZ(0, 0)), 0, 1, nullptr), E_POINTER);
}

TEST_F(GeomCalcObjTest, SideOfLineIs1505OnTheLeft) {
    struct Case {
        XYZ pt, a, b;
        LONG side;
    };
    const Case cases[] = {
        {XYZ(0, 1), XYZ(0, 0), XYZ(1, 0), kPtLeftOfLine},  {XYZ(0, -1), XYZ(0, 0), XYZ(1, 0), kPtRightOfLine},
        {XYZ(0, 1), XYZ(1, 0), XYZ(0, 0), kPtRightOfLine}, {XYZ(-4, 7), XYZ(3, 3), XYZ(3, 9), kPtLeftOfLine},
        {XYZ(5, 0), XYZ(0, 0), XYZ(1, 0), kPtOnLine},      {XYZ(5, 5), XYZ(1, 1), XYZ(1, 1), kPtOnLine},
    };
    EXPECT_EQ(kPtLeftOfLine, 1505);
    for (const Case& c : cases) {
        LONG side = 0;
        ASSERT_EQ(m_Calc->GetPtSideOfLine(Pt(c.pt), Pt(c.a), Pt(c.b), &side), S_OK);
        EXPECT_EQ(side, c.side) << PtText(c.pt) << " " << PtText(c.a) << " " << PtText(c.b);
    }
}

TEST_F(GeomCalcObjTest, ArcEndSideIs3BeyondTheFirstEnd) {
    struct Case {
        XYZ e1, e2, pt;
        LONG side;
    };
    const Case cases[] = {
        // The ends of an arc from 0 to 90 degrees about the origin, the point outside the sweep.
        {OnCircle(2, 0), OnCircle(2, 90), OnCircle(3, 300), kArcEndSide1},
        {OnCircle(2, 0), OnCircle(2, 90), OnCircle(3, 200), kArcEndSide2},
        {OnCircle(2, 0), OnCircle(2, 90), OnCircle(3, 225), kArcEndNeither},
        // The ends of a dimension line.
        {XYZ(0, 0), XYZ(10, 0), XYZ(-3, 2), kArcEndSide1},
        {XYZ(0, 0), XYZ(10, 0), XYZ(13, 2), kArcEndSide2},
        {XYZ(4, 4), XYZ(4, 4), XYZ(13, 2), kArcEndNeither},
    };
    EXPECT_EQ(kArcEndSide1, 3);
    for (const Case& c : cases) {
        LONG side = -1;
        ASSERT_EQ(m_Calc->GetArcEndSide(Pt(c.e1), Pt(c.e2), Pt(c.pt), &side), S_OK);
        EXPECT_EQ(side, c.side) << PtText(c.pt);
    }
}

TEST_F(GeomCalcObjTest, LocatePtOnSegmentGivesMinusOneOneOrTwo) {
    struct Case {
        XYZ pt, a, b;
        LONG pos;
    };
    const Case cases[] = {
        {XYZ(-1, 3), XYZ(0, 0), XYZ(10, 0), kPtBeforeSeg},
        {XYZ(5, 3), XYZ(0, 0), XYZ(10, 0), kPtOnSeg},
        {XYZ(0, 0), XYZ(0, 0), XYZ(10, 0), kPtOnSeg},
        {XYZ(10, -2), XYZ(0, 0), XYZ(10, 0), kPtOnSeg},
        {XYZ(11, 0), XYZ(0, 0), XYZ(10, 0), kPtBeyondSeg},
        {XYZ(1, 1), XYZ(2, 2), XYZ(2, 2), kPtSegDegenerate},
    };
    for (const Case& c : cases) {
        LONG pos = 99;
        ASSERT_EQ(m_Calc->LocatePtOnSegment(Pt(c.pt), Pt(c.a), Pt(c.b), &pos), S_OK);
        EXPECT_EQ(pos, c.pos) << PtText(c.pt);
    }
    EXPECT_EQ(kPtBeforeSeg, -1);
    EXPECT_EQ(kPtOnSeg, 1);
    EXPECT_EQ(kPtBeyondSeg, 2);
}

TEST_F(GeomCalcObjTest, IsPtInAngleIsPositiveInsideTheCounterclockwiseSector) {
    struct Case {
        XYZ pt, first, second;
        LONG pos;
    };
    const Case cases[] = {
        {XYZ(1, 0.2), XYZ(1, 0), XYZ(0, 1), kPtInAngleFirstHalf},
        {XYZ(0.2, 1), XYZ(1, 0), XYZ(0, 1), kPtInAngleSecondHalf},
        {XYZ(2, 0), XYZ(1, 0), XYZ(0, 1), kPtInAngleFirstHalf},
        {XYZ(0, 3), XYZ(1, 0), XYZ(0, 1), kPtInAngleSecondHalf},
        {XYZ(-1, -1), XYZ(1, 0), XYZ(0, 1), kPtOutAngle},
        // The same sides in the other order sweep the other three quarters.
        {XYZ(0.3, -1), XYZ(0, 1), XYZ(1, 0), kPtInAngleSecondHalf},
        // A sector across the x axis.
        {XYZ(1, -0.2), XYZ(0, -1), XYZ(0, 1), kPtInAngleFirstHalf},
        {XYZ(-1, 0), XYZ(0, -1), XYZ(0, 1), kPtOutAngle},
        {XYZ(0, 0), XYZ(1, 0), XYZ(0, 1), kPtOutAngle},
    };
    for (const Case& c : cases) {
        LONG pos = -1;
        ASSERT_EQ(m_Calc->IsPtInAngle(Pt(c.pt), Pt(XYZ(0, 0)), Pt(c.first), Pt(c.second), &pos), S_OK);
        EXPECT_EQ(pos, c.pos) << PtText(c.pt) << " " << PtText(c.first) << " " << PtText(c.second);
    }
}

TEST_F(GeomCalcObjTest, TwoLineAngleTakesTheSectorOfTheLocation) {
    // The x axis and the line y = x cross at the origin; the location chooses one of the four angles.
    struct Case {
        double locDeg, startDeg, endDeg, angDeg;
    };
    const Case cases[] = {{20, 0, 45, 45}, {100, 45, 180, 135}, {200, 180, 225, 45}, {300, 225, 360, 135}};
    for (const Case& c : cases) {
        CComPtr<IXYZ> cen, start, end;
        double radius = 0.0, ang = 0.0;
        ASSERT_EQ(m_Calc->CalcTwoLineAngle(Pt(XYZ(-5, 0)), Pt(XYZ(5, 0)), Pt(XYZ(-3, -3)), Pt(XYZ(4, 4)),
                                           Pt(OnCircle(2, c.locDeg)), &cen, &start, &end, &radius, &ang),
                  S_OK);
        EXPECT_TRUE(PtNear(XYZ(0, 0), ValueOf(cen))) << c.locDeg;
        EXPECT_TRUE(PtNear(OnCircle(2, c.startDeg), ValueOf(start))) << c.locDeg;
        EXPECT_TRUE(PtNear(OnCircle(2, c.endDeg), ValueOf(end))) << c.locDeg;
        EXPECT_NEAR(radius, 2.0, 1e-12);
        EXPECT_NEAR(ang, Deg(c.angDeg), 1e-12) << c.locDeg;
    }

    // The location on the vertex gives the radius 0.1; only the wanted results are made.
    double radius = 0.0;
    ASSERT_EQ(m_Calc->CalcTwoLineAngle(Pt(XYZ(-5, 0)), Pt(XYZ(5, 0)), Pt(XYZ(-3, -3)), Pt(XYZ(4, 4)),
                                       Pt(XYZ(0, 0)), nullptr, nullptr, nullptr, &radius, nullptr),
              S_OK);
    EXPECT_EQ(radius, 0.1);

    // Parallel lines have no angle: failure, nothing written.
    CComPtr<IXYZ> cen;
    double ang = -7.0;
    EXPECT_EQ(m_Calc->CalcTwoLineAngle(Pt(XYZ(0, 0)), Pt(XYZ(5, 0)), Pt(XYZ(0, 1)), Pt(XYZ(5, 1)),
                                       Pt(XYZ(1, 1)), &cen, nullptr, nullptr, nullptr, &ang),
              E_FAIL);
    EXPECT_EQ(cen, nullptr);
    EXPECT_EQ(ang, -7.0);
}

TEST_F(GeomCalcObjTest, AnglesRunCounterclockwiseFromZeroToTwoPi) {
    double ang = -1.0;
    ASSERT_EQ(m_Calc->CalcAngle(Vec(1, 0), Vec(0, 1), &ang), S_OK);
    EXPECT_NEAR(ang, Deg(90), 1e-12);
    ASSERT_EQ(m_Calc->CalcAngle(Vec(0, 1), Vec(1, 0), &ang), S_OK);
    EXPECT_NEAR(ang, Deg(270), 1e-12);
    ASSERT_EQ(m_Calc->CalcAngle(Vec(0, 0), Vec(1, 0), &ang), S_OK);
    EXPECT_EQ(ang, 0.0);
    ASSERT_EQ(m_Calc->CalcLineAngle(Pt(XYZ(1, 1)), Pt(XYZ(1, 0)), &ang), S_OK);
    EXPECT_NEAR(ang, Deg(270), 1e-12);
    ASSERT_EQ(m_Calc->CalcLineAngle(Pt(XYZ(1, 1)), Pt(XYZ(1, 1)), &ang), S_OK);
    EXPECT_EQ(ang, 0.0);
}

TEST_F(GeomCalcObjTest, FrameOfTwoPtsPutsTheLeftSideAtPositiveY) {
    for (auto frame : {&GeomCalcService::FrameOfTwoPts, &GeomCalcService::FrameMatrixOfTwoPts}) {
        CComPtr<IMatrix> mat;
        ASSERT_EQ((m_Calc->*frame)(Pt(XYZ(2, 1, 1)), Pt(XYZ(2, 5, 1)), &mat), S_OK);
        EXPECT_TRUE(PtNear(XYZ(0, 0), Transformed(mat, XYZ(2, 1, 1))));
        EXPECT_TRUE(PtNear(XYZ(2, 2), Transformed(mat, XYZ(0, 3, 1))));
        EXPECT_TRUE(PtNear(XYZ(2, -1, 3), Transformed(mat, XYZ(3, 3, 4))));
        ASSERT_EQ(mat->Inverse(), S_OK);
        EXPECT_TRUE(PtNear(XYZ(3, 3, 4), Transformed(mat, XYZ(2, -1, 3))));
    }
}

TEST_F(GeomCalcObjTest, IntersectLinesCrossesInfiniteLinesAndFailsForParallelOnes) {
    CComPtr<IXYZ> pt;
    ASSERT_EQ(m_Calc->IntersectLines(Line(XYZ(0, 0), XYZ(1, 1)), Line(XYZ(10, 0), XYZ(9, 1)), &pt), S_OK);
    EXPECT_TRUE(PtNear(XYZ(5, 5), ValueOf(pt)));
    pt.Release();
    EXPECT_EQ(m_Calc->IntersectLines(Line(XYZ(0, 0), XYZ(1, 1)), Line(XYZ(0, 1), XYZ(2, 3)), &pt), E_FAIL);
    EXPECT_EQ(pt, nullptr);
    EXPECT_EQ(m_Calc->IntersectLines(Line(XYZ(0, 0), XYZ(0, 0)), Line(XYZ(0, 1), XYZ(2, 3)), &pt), E_FAIL);
    EXPECT_EQ(m_Calc->IntersectLines(nullptr, Line(XYZ(0, 1), XYZ(2, 3)), &pt), E_INVALIDARG);
}

TEST_F(GeomCalcObjTest, MirrorPlaneOfALineReflectsAboutTheLineAndDistancesAreToTheInfiniteLine) {
    CComPtr<IPlane> plane;
    ASSERT_EQ(m_Calc->LineMirrorPlane(Line(XYZ(0, 1), XYZ(4, 1)), &plane), S_OK);
    CComPtr<IMatrix> mirror = Make<IMatrix>(&KvCreateMatrix);
    ASSERT_EQ(mirror->InitToPlnMirrorMat(plane), S_OK);
    EXPECT_TRUE(PtNear(XYZ(7, -1, 2), Transformed(mirror, XYZ(7, 3, 2))));
    plane.Release();
    EXPECT_EQ(m_Calc->LineMirrorPlane(Line(XYZ(1, 1, 0), XYZ(1, 1, 3)), &plane), E_FAIL);
    EXPECT_EQ(plane, nullptr);

    double dist = 0.0;
    ASSERT_EQ(m_Calc->DistPtToLine(Pt(XYZ(10, 3)), Pt(XYZ(0, 0)), Pt(XYZ(1, 0)), &dist), S_OK);
    EXPECT_DOUBLE_EQ(dist, 3.0);
    ASSERT_EQ(m_Calc->DistPtToLine(Pt(XYZ(3, 4)), Pt(XYZ(0, 0)), Pt(XYZ(0, 0)), &dist), S_OK);
    EXPECT_DOUBLE_EQ(dist, 5.0);
}

TEST_F(GeomCalcObjTest, FindArcTxtPtGivesThePointOnTheArcOnlyWhenTheLocationIsWithinIt) {
    struct Case {
        XYZ loc;
        double sweepDeg;
        double startDeg, endDeg;
        bool fits;
    };
    const Case cases[] = {
        {XYZ(1, 1), 90, 0, 90, true},
        {XYZ(1, -1), 90, 0, 90, false},
        {XYZ(3, 0), 90, 0, 90, true},
        {XYZ(0, 0), 90, 0, 90, false},
        {XYZ(1, 1), 0, 0, 90, false},
        // An arc across the x axis.
        {XYZ(7, 0), 90, 300, 30, true},
        {XYZ(-7, 0), 90, 300, 30, false},
    };
    for (const Case& c : cases) {
        CComPtr<IXYZ> pt;
        const HRESULT hr = m_Calc->FindArcTxtPt(Pt(c.loc), Pt(XYZ(0, 0)), 5, Deg(c.sweepDeg),
                                                Pt(OnCircle(5, c.startDeg)), Pt(OnCircle(5, c.endDeg)), &pt);
        if (c.fits) {
            ASSERT_EQ(hr, S_OK) << PtText(c.loc);
            EXPECT_TRUE(PtNear(OnCircle(5, std::atan2(c.loc.y, c.loc.x) * 180 / CMT::PI), ValueOf(pt)));
        } else {
            EXPECT_EQ(hr, S_FALSE) << PtText(c.loc);
            EXPECT_EQ(pt, nullptr);
        }
    }
}

TEST_F(GeomCalcObjTest, IsMirrorTestsTheDrawingPlane) {
    struct Case {
        double sx, sy, sz;
        VARIANT_BOOL mirror;
    };
    // Flipping z alone does not mirror the drawing; flipping one of x and y does.
    const Case cases[] = {{1, 1, 1, VARIANT_FALSE},
                          {-1, 1, 1, VARIANT_TRUE},
                          {1, 1, -1, VARIANT_FALSE},
                          {-1, -1, 1, VARIANT_FALSE},
                          {2, -3, -1, VARIANT_TRUE}};
    for (const Case& c : cases) {
        CComPtr<IMatrix> mat = Make<IMatrix>(&KvCreateMatrix);
        ASSERT_EQ(mat->SetScaleByPt(Pt(XYZ(1, 2)), c.sx, c.sy, c.sz), S_OK);
        VARIANT_BOOL mirror = 7;
        ASSERT_EQ(m_Calc->IsMirror(mat, &mirror), S_OK);
        EXPECT_EQ(mirror, c.mirror) << c.sx << " " << c.sy << " " << c.sz;
    }
}

TEST_F(GeomCalcObjTest, FormatNumberWritesFixedDecimalsWithAPoint) {
    struct Case {
        double value;
        SHORT prec;
        double round;
        const char16_t* text;
    };
    const Case cases[] = {
        {1234.5678, 3, 0.0, u"1234.568"},
        {0.1, 4, 0.0, u"0.1000"},
        {7, 0, 0.0, u"7"},
        {-2.5, 1, 0.0, u"-2.5"},
        {-0.0004, 3, 0.0, u"0.000"},
        {1.13, 2, 0.25, u"1.25"},
        {17, 0, 5, u"15"},
    };
    for (const Case& c : cases) {
        BSTR text = nullptr;
        ASSERT_EQ(m_Calc->FormatNumber(c.value, 1, c.prec, c.round, &text), S_OK) << c.value;
        EXPECT_EQ(std::u16string(text, SysStringLen(text)), c.text) << c.value;
        SysFreeString(text);
    }
    BSTR text = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(m_Calc->FormatNumber(1.0, 1, -1, 0.0, &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(m_Calc->FormatNumber(1.0, 1, GeomCalcService::kMaxPrec + 1, 0.0, &text), E_INVALIDARG);
    EXPECT_EQ(m_Calc->FormatNumber(std::nan(""), 1, 2, 0.0, &text), E_INVALIDARG);
    EXPECT_EQ(m_Calc->FormatNumber(1.0, 1, 2, -0.5, &text), E_INVALIDARG);
    EXPECT_EQ(m_Calc->FormatNumber(1.0, 1, 2, 0.0, nullptr), E_POINTER);
}

TEST_F(GeomCalcObjTest, ProjectedDistanceIsSignedAlongTheAngle) {
    struct Case {
        XYZ from, to;
        double deg, dist;
    };
    const Case cases[] = {
        {XYZ(1, 1), XYZ(4, 5), 0, 3},     {XYZ(1, 1), XYZ(4, 5), 90, 4},
        {XYZ(1, 1), XYZ(4, 5), 180, -3},  {XYZ(0, 0), XYZ(3, 4), 53.13010235415598, 5},
        {XYZ(2, 2, 9), XYZ(2, 2), 30, 0}, {XYZ(0, 0), XYZ(1, 1), 45, std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        double d = 99;
        ASSERT_EQ(m_Calc->ProjectedDistance(Pt(c.from), Pt(c.to), Deg(c.deg), &d), S_OK);
        EXPECT_NEAR(d, c.dist, 1e-9) << c.deg;
    }
    double d = 0;
    EXPECT_EQ(m_Calc->ProjectedDistance(nullptr, Pt(XYZ(1, 1)), 0, &d), E_INVALIDARG);
    EXPECT_EQ(m_Calc->ProjectedDistance(Pt(XYZ()), Pt(XYZ(1, 1)), 0, nullptr), E_POINTER);
}

TEST_F(GeomCalcObjTest, OrdinateLineRunsAlongTheAxisOfTheGreaterSpread) {
    struct Case {
        XYZ p1, p2;
        LONG mode;
        LONG kind;
        XYZ end;
    };
    const Case cases[] = {
        {XYZ(10, 5), XYZ(50, 20), 2, 1, XYZ(50, 5)},   {XYZ(10, 5), XYZ(15, 50), 2, 2, XYZ(10, 50)},
        {XYZ(10, 5), XYZ(20, 15), 2, 1, XYZ(20, 5)},   {XYZ(10, 5), XYZ(-50, 20), 1, 1, XYZ(-190, 5)},
        {XYZ(10, 5), XYZ(12, 50), 1, 2, XYZ(10, 205)}, {XYZ(10, 5), XYZ(10, 5), 1, 1, XYZ(210, 5)},
    };
    for (const Case& c : cases) {
        LONG kind = 0;
        CComPtr<IXYZ> end;
        ASSERT_EQ(m_Calc->OrdinateLine(Pt(c.p1), Pt(c.p2), c.mode, 200, &kind, &end), S_OK);
        EXPECT_EQ(kind, c.kind) << PtText(c.p2);
        EXPECT_TRUE(PtNear(c.end, ValueOf(end))) << PtText(c.p2);
    }
    LONG kind = 7;
    CComPtr<IXYZ> end;
    EXPECT_EQ(m_Calc->OrdinateLine(nullptr, Pt(XYZ()), 2, 200, &kind, &end), E_INVALIDARG);
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(m_Calc->OrdinateLine(Pt(XYZ()), Pt(XYZ()), 2, 200, nullptr, &end), E_POINTER);
}

TEST_F(GeomCalcObjTest, PointOfFrameTurnsLocalCoordinatesWithTheFrame) {
    struct Case {
        XYZ origin;
        double deg, x, y;
        XYZ expected;
    } cases[] = {
        {XYZ(1, 2, 3), 0, 4, 5, XYZ(5, 7, 3)},
        {XYZ(1, 2), 90, 4, 5, XYZ(-4, 6)},
        {XYZ(0, 0), 180, -2.5, 0.7, XYZ(2.5, -0.7)},
        {XYZ(10, 0), 30, 2, 0, XYZ(10 + std::sqrt(3.0), 1)},
    };
    for (const Case& c : cases) {
        CComPtr<IXYZ> out;
        ASSERT_EQ(m_Calc->PointOfFrame(Pt(c.origin), Deg(c.deg), c.x, c.y, &out), S_OK) << c.deg;
        EXPECT_TRUE(PtNear(c.expected, ValueOf(out))) << c.deg;
    }
    EXPECT_EQ(m_Calc->PointOfFrame(Pt(XYZ()), 0, 1, 1, nullptr), E_POINTER);
    CComPtr<IXYZ> out;
    EXPECT_EQ(m_Calc->PointOfFrame(nullptr, 0, 1, 1, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
}

} // namespace
