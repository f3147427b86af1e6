// Angular, diameter and curve geometry: the arc of an angle in each sector between two lines, the ends of a
// diameter, the outer ends of extension lines, text angles along lines, feet on lines,
// degrees-minutes-seconds and the radius of curvature of host curves.
#include "src/dim/geom/KvAngularDimGeom.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

using AngularDimGeomTest = KvDimGeomTest;

XYZ Polar(const XYZ& c, double deg, double r) {
    return XYZ(c.x + r * std::cos(deg * kPi / 180), c.y + r * std::sin(deg * kPi / 180), 0);
}

TEST_F(AngularDimGeomTest, TheArcOfAnAngleHoldsTheLocationPointInEverySector) {
    // Two lines through the vertex (3, -2) at 0 and 45 degrees that stop short of it; the location point at
    // radius 10 in each of the four sectors.
    const XYZ v(3, -2, 0);
    struct {
        double locDeg, startDeg, endDeg;
    } const cases[] = {{20, 0, 45}, {100, 45, 180}, {200, 180, 225}, {300, 225, 360}, {45, 45, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locDeg);
        const XYZ loc = Polar(v, c.locDeg, 10);
        CComPtr<IXYZ> centre, start, end;
        double radius = 0, angle = 0;
        ASSERT_EQ(CalAngularDimLine(Pt(5, -2), Pt(13, -2), Pt(4, -1), Pt(8, 3), Pt(loc.x, loc.y), &centre,
                                    &start, &end, &radius, &angle),
                  1);
        EXPECT_TRUE(PtNear(centre, 3, -2));
        EXPECT_NEAR(radius, 10, 1e-9);
        const XYZ s = Polar(v, c.startDeg, 10), e = Polar(v, c.endDeg, 10);
        EXPECT_TRUE(PtNear(start, s.x, s.y, 1e-9));
        EXPECT_TRUE(PtNear(end, e.x, e.y, 1e-9));
        EXPECT_NEAR(angle, (c.endDeg - c.startDeg) * kPi / 180, 1e-9);
        EXPECT_LT(angle, kPi);
    }
}

TEST_F(AngularDimGeomTest, ParallelLinesGiveNoArcAndALocationOnTheVertexARadiusOfOneTenth) {
    CComPtr<IXYZ> centre, start, end;
    double radius = -7, angle = -7;
    EXPECT_EQ(CalAngularDimLine(Pt(0, 0), Pt(10, 0), Pt(0, 5), Pt(10, 5), Pt(3, 3), &centre, &start, &end,
                                &radius, &angle),
              0);
    EXPECT_EQ(centre, nullptr);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(radius, -7);
    EXPECT_EQ(angle, -7);
    // Lines of a single point have no direction either.
    EXPECT_EQ(CalAngularDimLine(Pt(1, 1), Pt(1, 1), Pt(0, 5), Pt(10, 5), Pt(3, 3), &centre, &start, &end,
                                &radius, &angle),
              0);

    ASSERT_EQ(CalAngularDimLine(Pt(0, 0), Pt(10, 0), Pt(0, 0), Pt(0, 10), Pt(0, 0), &centre, &start, &end,
                                &radius, &angle),
              1);
    EXPECT_DOUBLE_EQ(radius, 0.1);
    EXPECT_NEAR(angle, kPi / 2, 1e-9);
}

TEST_F(AngularDimGeomTest, ArcEndsNeedBothLinesToMeetTheCircle) {
    CComPtr<IXYZ> start, end;
    // The second line passes 20 from the centre of a circle of radius 10.
    EXPECT_EQ(CalAngularDimArcEnds(Pt(0, 0), Pt(10, 0), Pt(0, 20), Pt(10, 20), Pt(5, 5), Pt(0, 0), 10, &start,
                                   &end),
              0);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(end, nullptr);
}

TEST_F(AngularDimGeomTest, DiameterEndsThroughThePickPoint) {
    struct {
        double pickX, pickY, sweep;
        int result;
        double x1, y1;
    } const cases[] = {
        {0, 0, 2 * kPi, 1, 5, 0}, // pick on the centre: the horizontal diameter
        {0, 3, 2 * kPi, 1, 0, 5}, // a full circle holds every end
        {0, 3, kPi, 1, 0, 5},     // the upper half from (5, 0)
        {0, -3, kPi, 2, 0, -5},   // the first end is off the upper half, the second on it
        {0, 3, kPi / 4, 0, 0, 5}, // neither end on the eighth circle
    };
    for (const auto& c : cases) {
        CComPtr<IXYZ> first, second;
        EXPECT_EQ(GetDiameterDimLine(Pt(0, 0), Pt(5, 0), Pt(5, 0), 5, c.sweep, Pt(c.pickX, c.pickY), &first,
                                     &second),
                  c.result)
            << c.pickX << "," << c.pickY << " sweep " << c.sweep;
        EXPECT_TRUE(PtNear(first, c.x1, c.y1));
        EXPECT_TRUE(PtNear(second, -c.x1, -c.y1));
    }
}

TEST_F(AngularDimGeomTest, ExtensionLinesFromOutsideOvershootTheArcTowardsTheCentre) {
    m_ipDim->SetBLOutLen(1.25);
    m_ipDim->SetScale(2.0);
    CComPtr<IXYZ> out;
    CalAngBorderLineOutPt(m_ipDim, 1.5, Pt(0, 0), Pt(6, 8), &out);
    // 1.25 x 2 x 1.5 = 3.75 short of (6, 8), on the centre's side of the arc.
    EXPECT_TRUE(PtNear(out, 6 - 0.6 * 3.75, 8 - 0.8 * 3.75));
}

TEST_F(AngularDimGeomTest, TextAlongALineNeverReadsUpsideDown) {
    struct {
        double lineDeg, textDeg;
    } const cases[] = {{30, 30},  {90, 90},  {120, 300}, {180, 0},
                       {200, 20}, {269, 89}, {271, 271}, {330, 330}};
    for (const auto& c : cases) {
        const XYZ q = Polar(XYZ(2, 2, 0), c.lineDeg, 10);
        EXPECT_NEAR(CalLineTxtAngle(Pt(2, 2), Pt(q.x, q.y)), c.textDeg * kPi / 180, 1e-9) << c.lineDeg;
    }
}

TEST_F(AngularDimGeomTest, TheFootOnTheLineThroughTheBasePoint) {
    struct {
        double refX, refY, dx, dy, x, y;
    } const cases[] = {
        {3, 4, 1, 0, 3, 0},     {3, 4, std::cos(kPi / 4), std::sin(kPi / 4), 3.5, 3.5},
        {-5, 1, 1, 0, -5, 0},   // behind the base point: still on the line
        {500, 7, 1, 0, 500, 0}, // far beyond any construction segment
        {3, 4, 0, 0, 1, 1},     // no direction: the base point
    };
    for (const auto& c : cases) {
        CComPtr<IXYZ> foot;
        CalEndPtOfAngLine(c.dx == 0 && c.dy == 0 ? Pt(1, 1) : Pt(0, 0), Pt(c.refX, c.refY), c.dx, c.dy,
                          &foot);
        EXPECT_TRUE(PtNear(foot, c.x, c.y, 1e-9)) << c.refX << "," << c.refY;
    }
}

TEST_F(AngularDimGeomTest, DegreesMinutesAndSeconds) {
    struct {
        double angle;
        int d, m, s;
    } const cases[] = {
        {30.5, 30, 30, 0},
        {-0.25, 0, -15, 0},
        {59.99999, 60, 0, 0},
        {-30.5, -30, 30, 0},
        {45.5083333333, 45, 30, 30},
        {0.0, 0, 0, 0},
        {12.0 + 59.0 / 60 + 59.7 / 3600, 13, 0, 0},
        {-1.0 / 3600, 0, 0, -1},
    };
    for (const auto& c : cases) {
        int d = 99, m = 99, s = 99;
        GetDimAngTolDFM(c.angle, &d, &m, &s);
        EXPECT_EQ(d, c.d) << c.angle;
        EXPECT_EQ(m, c.m) << c.angle;
        EXPECT_EQ(s, c.s) << c.angle;
    }
}

TEST_F(AngularDimGeomTest, RadiusOfCurvatureFromTwoDerivatives) {
    // A circle of radius 5 parametrised by its angle, at t = 0.3; parallel derivatives have no radius.
    const double r = 5, t = 0.3;
    EXPECT_NEAR(
        CalculCurvatureOfCurve(Pt(-r * std::sin(t), r * std::cos(t)), Pt(-r * std::cos(t), -r * std::sin(t))),
        r, 1e-9);
    EXPECT_EQ(CalculCurvatureOfCurve(Pt(1, 0), Pt(2, 0)), -1);
    EXPECT_EQ(CalculCurvatureOfCurve(Pt(1, 1), Pt(0, 0)), -1);
}

TEST_F(AngularDimGeomTest, CurvatureOfALineAnArcAndAPolylineVertex) {
    CComPtr<IGeLineSeg> line = m_host.Math<IGeLineSeg>(MoGeLine);
    ASSERT_NE(line, nullptr);
    line->SetEndPts(Pt(0, 0), Pt(10, 0));
    CComPtr<IGeArc> arc = m_host.Math<IGeArc>(MoGeArc);
    ASSERT_NE(arc, nullptr);
    arc->SetByCenPts(Pt(1, 2), Pt(9, 2), Pt(1, 10));
    CComPtr<IGePolyline> poly = m_host.Math<IGePolyline>(MoGePolyline);
    ASSERT_NE(poly, nullptr);
    poly->SetVertexCount(3);
    poly->SetVertexAt(0, Pt(0, 0));
    poly->SetVertexAt(1, Pt(4, 0));
    poly->SetVertexAt(2, Pt(4, 4));
    struct {
        IUnknown* curve;
        double para, radius, x, y;
    } const cases[] = {
        {line, 0.4, -1, 4, 0},
        {arc, 0.5, 8, 1 + 8 * std::cos(kPi / 4), 2 + 8 * std::sin(kPi / 4)},
        {poly, 0.5, -1, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        CComQIPtr<IGeCurve> curve(c.curve);
        CComPtr<IXYZ> pt, d1, d2, normal;
        GeneratorCurveMainValue(curve, c.para, &pt, &d1, &d2, &normal);
        ASSERT_NE(d2, nullptr);
        EXPECT_TRUE(PtNear(pt, c.x, c.y, 1e-9));
        EXPECT_NEAR(CalculCurvatureOfCurve(d1, d2), c.radius, 1e-9);
        if (c.radius > 0) {
            // The normal points to the centre of curvature.
            const XYZ n = At(normal);
            EXPECT_NEAR(n.x, -std::cos(kPi / 4), 1e-9);
            EXPECT_NEAR(n.y, -std::sin(kPi / 4), 1e-9);
        }
    }
    CComPtr<IXYZ> untouched;
    GeneratorCurveMainValue(nullptr, 0.5, &untouched, nullptr, nullptr, nullptr);
    EXPECT_EQ(untouched, nullptr);
}

} // namespace
