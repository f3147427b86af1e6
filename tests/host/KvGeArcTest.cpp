// KvGeArc: arcs that cross the x axis, full circles, and the discretisation within a chord height.
#include "host/ge/KvGeArc.h"

#include "host/ge/KvGePolyLn.h"
#include "tests/host/GeomAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks how arcs are defined, queried and turned into polylines. The helper builds an arc from
// degrees, and FollowsArc judges a polyline against the arc by recomputing where each vertex
// should be from the centre, radius, start angle and sweep. The discretisation tests pass their
// results through it and then check the segment count, which must be the smallest that keeps the
// chord height. Refused calls are followed by checks that the arc or the output polyline kept its
// old contents.
KvGeArc Arc(const XYZ& i_Cen, double i_dRadius, double i_dStartDeg, double i_dEndDeg) {
    KvGeArc arc;
    EXPECT_TRUE(arc.SetByCenRadAng(i_Cen, i_dRadius, Deg(i_dStartDeg), Deg(i_dEndDeg)));
    return arc;
}

// Checks a discretisation against its arc: ends exact, the vertices on the circle at equal counterclockwise
// steps over the sweep, and the sagitta of every chord within the height.
::testing::AssertionResult FollowsArc(const KvGeArc& i_Arc, const KvGePolyLn& i_Poly, double i_dStartPar,
                                      double i_dEndPar, double i_dHeight) {
    const auto& pts = i_Poly.GetPts();
    // At least two points are needed before front and back are read, and the division by size - 1
    // below relies on it too.
    if (pts.size() < 2 || i_Poly.IsClosed())
        return ::testing::AssertionFailure() << pts.size() << " points, closed " << i_Poly.IsClosed();
    // The ends are compared with ==, without slack, so that a polyline joins exactly onto whatever
    // else uses the arc's own end points.
    if (!(pts.front() == i_Arc.GetPtAtPar(i_dStartPar)) || !(pts.back() == i_Arc.GetPtAtPar(i_dEndPar)))
        return ::testing::AssertionFailure() << "ends " << PtText(pts.front()) << " " << PtText(pts.back());
    const XYZ& c = i_Arc.GetCenter();
    const double r = i_Arc.GetRadius();
    // Rounding errors in the coordinates grow with the radius, so the slack does too; the 1 keeps
    // it above zero for a zero radius.
    const double slack = 1e-12 * (1.0 + r);
    // Parameters 0 to 1 run linearly over the sweep. An arc from 300 deg with a 120 deg sweep has
    // parameter 0.25 at 300 + 30 = 330 deg. The angle may pass 2 pi here, which sine and cosine do
    // not mind.
    const double first = i_Arc.GetStartAng() + i_Arc.GetSweepAng() * i_dStartPar;
    const double step = i_Arc.GetSweepAng() * (i_dEndPar - i_dStartPar) / static_cast<double>(pts.size() - 1);
    for (size_t i = 0; i < pts.size(); ++i) {
        const double ang = first + step * static_cast<double>(i);
        if (!PtNear(c + CVector(r * std::cos(ang), r * std::sin(ang)), pts[i], slack))
            return ::testing::AssertionFailure()
                   << "point " << i << " " << PtText(pts[i]) << " not at step " << i;
        if (i == 0)
            continue;
        // The arc point farthest from a chord is the one halfway between its ends.
        const double mid = ang - step / 2;
        const XYZ arcMid = c + CVector(r * std::cos(mid), r * std::sin(mid));
        // The distance from the middle of the arc piece to the middle of its chord is the sagitta,
        // the largest gap between the two for pieces up to half a turn.
        const double sagitta = arcMid.GetDistToPt(pts[i - 1].GetMidPt(pts[i]));
        if (sagitta > i_dHeight + slack)
            return ::testing::AssertionFailure()
                   << "chord " << i << " sagitta " << sagitta << " > " << i_dHeight;
    }
    return ::testing::AssertionSuccess();
}

TEST(KvGeArc, ArcAcrossTheXAxis) {
    const XYZ c(10, 20, 3);
    // The four pairs describe the same arc. For instance, 710 - 360 = 350 and -350 + 360 = 10, so
    // the read-back angles must agree whatever turn the input was in.
    for (const auto& [start, end] :
         {std::pair{350.0, 10.0}, {-10.0, 10.0}, {350.0, 370.0}, {710.0, -350.0}}) {
        SCOPED_TRACE(start);
        const KvGeArc arc = Arc(c, 2, start, end);
        EXPECT_NEAR(arc.GetStartAng(), Deg(350), 1e-12);
        EXPECT_NEAR(arc.GetEndAng(), Deg(10), 1e-12);
        EXPECT_NEAR(arc.GetSweepAng(), Deg(20), 1e-12);
        EXPECT_NEAR(arc.GetLength(), 2 * Deg(20), 1e-12);
        EXPECT_FALSE(arc.IsFullCircle());
        // The middle is at 0 deg, giving x = 10 + 2 = 12. Averaging 350 and 10 would give 180 deg,
        // the opposite side of the circle.
        EXPECT_TRUE(PtNear(XYZ(12, 20, 3), arc.GetMidPt()));
        EXPECT_TRUE(
            PtNear(XYZ(10 + 2 * std::cos(Deg(5)), 20 + 2 * std::sin(Deg(5)), 3), arc.GetPtAtAng(Deg(5))));
        // Both ends count as on the arc, and -5 has to be treated like 355.
        for (const auto& [ang, on] : {std::pair{0.0, true},
                                      {5.0, true},
                                      {355.0, true},
                                      {10.0, true},
                                      {350.0, true},
                                      {11.0, false},
                                      {349.0, false},
                                      {180.0, false},
                                      {-5.0, true}}) {
            SCOPED_TRACE(ang);
            EXPECT_EQ(arc.IsAngOn(Deg(ang)), on);
        }
    }
}

TEST(KvGeArc, ByCentreAndPoints) {
    KvGeArc arc;
    // The end point lies at distance 5, but the radius must come from the start point at distance
    // 2; the end point contributes its direction.
    ASSERT_TRUE(arc.SetByCenPts(XYZ(1, 1), XYZ(1 + 2 * std::cos(Deg(350)), 1 + 2 * std::sin(Deg(350))),
                                XYZ(1 + 5 * std::cos(Deg(10)), 1 + 5 * std::sin(Deg(10)))));
    EXPECT_NEAR(arc.GetRadius(), 2.0, 1e-12);
    EXPECT_NEAR(arc.GetSweepAng(), Deg(20), 1e-12);

    // Coinciding points give the full circle, also when they are a tolerance apart.
    ASSERT_TRUE(arc.SetByCenPts(XYZ(), XYZ(0, 3), XYZ(0.5e-6, 3)));
    // The points are 0.5e-6 apart, within the default distance tolerance of 1e-6, so the arc
    // closes. The sweep and the end point are then compared exactly, without leaving that small
    // gap.
    EXPECT_TRUE(arc.IsFullCircle());
    EXPECT_EQ(arc.GetSweepAng(), CMT::TWO_PI);
    EXPECT_EQ(arc.GetStartPt(), arc.GetEndPt());
    EXPECT_NEAR(arc.GetLength(), 6 * CMT::PI, 1e-12);
    EXPECT_TRUE(arc.IsAngOn(Deg(123)));
}

TEST(KvGeArc, BadDefinitionsLeaveTheArc) {
    KvGeArc arc = Arc(XYZ(1, 2), 3, 10, 80);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The refused inputs are a negative radius, a NaN radius, an infinite angle and NaN in the
    // centre or a point. Centre, radius and sweep are read afterwards to show that no part of a
    // refused definition was stored.
    EXPECT_FALSE(arc.SetByCenRadAng(XYZ(), -1, 0, 1));
    EXPECT_FALSE(arc.SetByCenRadAng(XYZ(), nan, 0, 1));
    EXPECT_FALSE(arc.SetByCenRadAng(XYZ(), 1, std::numeric_limits<double>::infinity(), 1));
    EXPECT_FALSE(arc.SetByCenRadAng(XYZ(nan, 0), 1, 0, 1));
    EXPECT_FALSE(arc.SetByCenPts(XYZ(), XYZ(nan, 1), XYZ(1, 0)));
    EXPECT_EQ(arc.GetCenter(), XYZ(1, 2));
    EXPECT_EQ(arc.GetRadius(), 3.0);
    EXPECT_NEAR(arc.GetSweepAng(), Deg(70), 1e-12);
}

TEST(KvGeArc, DiscretisationStaysWithinTheChordHeightWithTheFewestSegments) {
    // Equal start and end angles, as in 0 to 0, mean a full circle, while 45 to 44 sweeps 359 deg.
    // Some heights reach or exceed the radius, where the usual chord formula has to cope with very
    // wide steps.
    const struct {
        double radius;
        double startDeg;
        double endDeg;
        double height;
    } cases[] = {
        {1, 0, 90, 0.01}, {10, 350, 10, 0.001}, {5, 0, 0, 0.1}, {1, 0, 180, 0.1},      {100, 10, 300, 1e-4},
        {4, 45, 44, 0.1}, {1, 30, 60, 1.0},     {1, 0, 0, 1.5}, {1e3, 200, 160, 1e-3}, {0.05, 0, 0, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "r " << c.radius << " " << c.startDeg << ".." << c.endDeg << " h " << c.height);
        const KvGeArc arc = Arc(XYZ(-3, 7, 2), c.radius, c.startDeg, c.endDeg);
        // The old polyline is closed on purpose: FollowsArc rejects a closed one, so the closed
        // flag has to be replaced along with the points.
        KvGePolyLn poly({KvGePt(XYZ(99, 99))}, true); // old contents are replaced
        ASSERT_TRUE(arc.DscrtByHeight(c.height, poly));
        EXPECT_TRUE(FollowsArc(arc, poly, 0.0, 1.0, c.height));
        const int32_t segs = static_cast<int32_t>(poly.GetPtCount()) - 1;
        EXPECT_EQ(segs, arc.GetDscrtSegCount(arc.GetSweepAng(), c.height));
        // For radius 1, 90 deg and height 0.01 the answer is 6 segments. With 5, the step would be
        // 18 deg and the sagitta 1 - cos 9 deg = 0.0123, above the height. A single segment cannot
        // be reduced further and is skipped.
        if (segs > 1) { // one segment fewer would leave a chord too far from the arc
            const double step = arc.GetSweepAng() / (segs - 1);
            EXPECT_GT(c.radius * (1 - std::cos(step / 2)), c.height);
        }
    }
}

TEST(KvGeArc, TinyOrMeaninglessHeightsAreCapped) {
    const KvGeArc arc = Arc(XYZ(1, 1), 50, 350, 10);
    // Zero, negative, NaN and extremely small heights would ask for an endless or undefined number
    // of segments, so the count has to stop at the maximum.
    for (double h : {1e-300, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(h);
        KvGePolyLn poly;
        ASSERT_TRUE(arc.DscrtByHeight(h, poly));
        EXPECT_EQ(poly.GetPtCount(), static_cast<size_t>(KvGeArc::MAX_DSCRT_SEGS) + 1);
        // At the cap the requested height is not met, so an infinite one is passed to switch off
        // the sagitta check; the ends and the equal spacing are still tested.
        EXPECT_TRUE(FollowsArc(arc, poly, 0.0, 1.0, CMT::GetInfinite()));
    }
    // A huge height still gives one segment; a zero radius one segment on the centre.
    KvGePolyLn poly;
    ASSERT_TRUE(arc.DscrtByHeight(std::numeric_limits<double>::infinity(), poly));
    EXPECT_EQ(poly.GetPtCount(), 2u);
    // A radius of zero is a valid definition, and its polyline still has two points, both equal to
    // the centre.
    const KvGeArc dot = Arc(XYZ(4, 5), 0, 0, 90);
    ASSERT_TRUE(dot.DscrtByHeight(0.1, poly));
    ASSERT_EQ(poly.GetPtCount(), 2u);
    EXPECT_EQ(poly.GetPts()[0], XYZ(4, 5));
    EXPECT_EQ(poly.GetPts()[1], XYZ(4, 5));
}

TEST(KvGeArc, DiscretisesAPartOfTheArcByParameters) {
    // The middle half of this arc runs from 300 + 30 = 330 deg to 300 + 90 = 390, that is 30 deg,
    // so the part still crosses the x axis.
    const KvGeArc arc = Arc(XYZ(), 3, 300, 60); // 120 deg across the x axis
    KvGePolyLn poly;
    ASSERT_TRUE(arc.DscrtByHeight(0.25, 0.75, 0.01, poly));
    EXPECT_TRUE(FollowsArc(arc, poly, 0.25, 0.75, 0.01));
    EXPECT_TRUE(PtNear(XYZ(3 * std::cos(Deg(330)), 3 * std::sin(Deg(330))), poly.GetPts().front()));
    EXPECT_TRUE(PtNear(XYZ(3 * std::cos(Deg(30)), 3 * std::sin(Deg(30))), poly.GetPts().back()));

    const KvGePolyLn before = poly;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rejected ranges are an empty one, a reversed one, one starting below 0, one ending above
    // 1 and one with NaN. The polyline still holds the earlier result and must keep it.
    for (const auto& [t0, t1] : {std::pair{0.5, 0.5}, {0.7, 0.2}, {-0.1, 1.0}, {0.0, 1.5}, {nan, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << t0 << ".." << t1);
        EXPECT_FALSE(arc.DscrtByHeight(t0, t1, 0.01, poly));
        EXPECT_EQ(poly.GetPts(), before.GetPts());
    }
}

} // namespace
