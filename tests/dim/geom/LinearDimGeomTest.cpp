// Construction points of linear and ordinate dimensions: intersections, extension lines, text direction,
// distances and quadrants in a local system, worked out by hand from the construction rules.
#include "src/dim/geom/KvLinearDimGeom.h"

#include "host/idl/ICoord.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <cmath>

namespace {

// Checks the functions that work out the construction points of linear and ordinate dimensions
// against coordinates found by hand. The linear ones find where the dimension line meets the
// extension lines, how far those lines run and which way the text reads. The ordinate ones work in
// a local system supplied by Coord, measuring distances, leaders and quadrants from its origin.
// Results come back through output parameters, so the refusal cases also check that the outputs
// stay untouched.
constexpr double kPi = 3.14159265358979323846;

class LinearDimGeomTest : public KvDimGeomTest {
protected:
    // Only the origin is moved; the expected values take the axes as parallel to those of the
    // drawing. With origin (10, 5) the drawing point (12, 7) is (2, 2) locally.
    CComPtr<ICoord> Coord(double i_dX, double i_dY) const {
        CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
        if (coord != nullptr)
            coord->SetOrigin(Pt(i_dX, i_dY));
        return coord;
    }
};

// One row: the angles of the dimension line and the extension lines in radians, the left and right
// derive points, a point on the dimension line, and the two expected intersections.
struct IntCase {
    const char* name;
    double dimAng, borderAng;
    double lx, ly, rx, ry, locx, locy;
    double ilx, ily, irx, iry;
};

TEST_F(LinearDimGeomTest, DimensionLineMeetsBothExtensionLines) {
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    const double c120 = std::cos(2 * kPi / 3), s120 = std::sin(2 * kPi / 3);
    const IntCase cases[] = {
        {"horizontal", 0, kPi / 2, 0, 0, 30, 0, 10, 10, 0, 10, 30, 10},
        {"vertical", kPi / 2, 0, 0, 0, 0, 20, -8, 5, -8, 0, -8, 20},
        {"slanted", kPi / 6, 2 * kPi / 3, 0, 0, 10 * c30, 10 * s30, 4 * c120, 4 * s120, 4 * c120, 4 * s120,
         10 * c30 + 4 * c120, 10 * s30 + 4 * s120},
        // Far beyond the 200-unit construction length, on both sides of the location point.
        {"far derive points", 0, kPi / 2, 500, 0, -300, 0, 0, 10, 500, 10, -300, 10},
    };
    for (const IntCase& c : cases) {
        // In the slanted row the location point lies 4 units from the left derive point along the
        // extension direction, so it is itself the left intersection; the right one is the right
        // derive point moved by the same offset.
        SCOPED_TRACE(c.name);
        CComPtr<IXYZ> left, right;
        EXPECT_EQ(CalLinearDimIntPts(c.dimAng, c.borderAng, Pt(c.lx, c.ly), Pt(c.rx, c.ry),
                                     Pt(c.locx, c.locy), &left, &right),
                  1);
        EXPECT_TRUE(PtNear(left, c.ilx, c.ily, 1e-9));
        EXPECT_TRUE(PtNear(right, c.irx, c.iry, 1e-9));
    }
}

TEST_F(LinearDimGeomTest, ParallelLinesGiveNoIntersection) {
    CComPtr<IXYZ> left, right;
    // Angles 0 and kPi are the same line in opposite senses. The sine of the floating-point kPi is
    // about 1.2e-16 and not 0, so parallel lines have to be recognised with a tolerance.
    EXPECT_EQ(CalLinearDimIntPts(0, kPi, Pt(0, 0), Pt(10, 0), Pt(0, 5), &left, &right), 0);
    EXPECT_EQ(left, nullptr);
    EXPECT_EQ(right, nullptr);
}

TEST_F(LinearDimGeomTest, TextDirectionReadsUpright) {
    // Directions of 180, 135 and 270 degrees come back less a half turn, as 0, -45 and 90. 315
    // degrees already reads upright and stays 7 pi / 4, so two lines of the same slope can give
    // values a full turn apart.
    struct {
        double x1, y1, x2, y2, angle;
    } const cases[] = {
        {0, 0, 10, 0, 0},       {10, 0, 0, 0, 0},          {0, 0, 0, 10, kPi / 2},
        {0, 10, 0, 0, kPi / 2}, {0, 0, -10, 10, -kPi / 4}, {0, 0, 10, -10, 7 * kPi / 4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalLinearDimTextDir(m_ipDim, Pt(c.x1, c.y1), Pt(c.x2, c.y2)), c.angle, 1e-12)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    m_ipDim->SetTxtAlign(1);
    // The same points gave -pi / 4 above; with this alignment the slope is ignored.
    EXPECT_EQ(CalLinearDimTextDir(m_ipDim, Pt(0, 0), Pt(-10, 10)), 0.0);
}

TEST_F(LinearDimGeomTest, ExtensionLinesKeepGapAndOvershoot) {
    m_ipDim->SetScale(2.0);
    CComPtr<IXYZ> ls, rs, le, re;
    // The right derive point lies on the dimension line: a zero-length line at it.
    CalBorderLinePts(m_ipDim, 1.5, Pt(0, 0), Pt(30, 10), Pt(0, 10), Pt(30, 10), &ls, &rs, &le, &re);
    // The scale 2 and the factor 1.5 multiply to 3. The gap is 0.625 * 3 = 1.875 from the derive
    // point, and the overshoot 1.25 * 3 = 3.75 past the dimension line, ending at y = 13.75.
    EXPECT_TRUE(PtNear(ls, 0, 0.625 * 3));
    EXPECT_TRUE(PtNear(le, 0, 10 + 1.25 * 3));
    EXPECT_TRUE(PtNear(rs, 30, 10));
    EXPECT_TRUE(PtNear(re, 30, 10));
}

TEST_F(LinearDimGeomTest, DistancesInTheLocalSystem) {
    CComPtr<ICoord> coord = Coord(10, 5);
    double d = 0;
    // Locally the points are (2, 2) and (-6, -2). The distance is second minus first, -8 along X;
    // mode 1 drops the sign, while modes 2 here and 0 below keep it.
    EXPECT_EQ(DimCalTwoPtXDistInLc(coord, Pt(12, 7), Pt(4, 3), 2, d), Norv::eOk);
    EXPECT_DOUBLE_EQ(d, -8);
    EXPECT_EQ(DimCalTwoPtXDistInLc(coord, Pt(12, 7), Pt(4, 3), 1, d), Norv::eOk);
    EXPECT_DOUBLE_EQ(d, 8);
    EXPECT_EQ(DimCalTwoPtYDistInLc(coord, Pt(12, 7), Pt(4, 3), 0, d), Norv::eOk);
    EXPECT_DOUBLE_EQ(d, -4);
}

TEST_F(LinearDimGeomTest, OrdinateLeaderByTypeAndMode) {
    CComPtr<ICoord> coord = Coord(10, 5);
    // Type 1 runs the leader along X and type 2 along Y; type 0 takes the axis with the larger
    // separation, and kind reports the one used. Mode 1 goes the given 200 units towards the
    // second point, as in 20 - 200 = -180; modes 0 and 2 stop level with that point.
    struct {
        int type, mode;
        double x1, y1, x2, y2, ex, ey;
        int kind;
    } const cases[] = {
        {1, 1, 20, 10, 20, 30, 20 + 200, 10, 1}, // x1 equal to x2 extends towards +X
        {1, 1, 20, 10, 5, 30, 20 - 200, 10, 1},  {1, 2, 20, 10, 50, 30, 50, 10, 1},
        {2, 1, 20, 10, 50, 0, 20, 10 - 200, 2},  {2, 0, 20, 10, 50, 40, 20, 40, 2},
        {0, 2, 20, 10, 60, 15, 60, 10, 1}, // farther apart along X: the leader runs along X
        {0, 2, 20, 10, 25, 60, 20, 60, 2},
    };
    for (const auto& c : cases) {
        CComPtr<IXYZ> start, end;
        int kind = 0;
        EXPECT_EQ(DimCalCoorOriginLine(coord, c.type, c.mode, 0, 200, Pt(c.x1, c.y1), Pt(c.x2, c.y2), &start,
                                       &end, kind),
                  Norv::eOk);
        EXPECT_TRUE(PtNear(start, c.x1, c.y1)) << "type " << c.type << " mode " << c.mode;
        EXPECT_TRUE(PtNear(end, c.ex, c.ey)) << "type " << c.type << " mode " << c.mode;
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(LinearDimGeomTest, DoubledLeaderRunsThroughTheFirstPoint) {
    CComPtr<ICoord> coord = Coord(0, 0);
    CComPtr<IXYZ> start, end;
    int kind = 0;
    EXPECT_EQ(DimCalCoorOriginLine(coord, 1, 2, 1, 200, Pt(20, 10), Pt(50, 30), &start, &end, kind),
              Norv::eOk);
    // The leader reaches 30 units from x = 20 to x = 50, and doubling it extends it as far the
    // other way, to 20 - 30 = -10.
    EXPECT_TRUE(PtNear(start, -10, 10));
    EXPECT_TRUE(PtNear(end, 50, 10));
    // Emptied before their addresses are passed as outputs again, since a reference still held
    // could be overwritten without being released.
    start.Release();
    end.Release();
    // Coincident points leave the leader no length to double.
    EXPECT_EQ(DimCalCoorOriginLine(coord, 2, 2, 1, 200, Pt(20, 10), Pt(20, 10), &start, &end, kind),
              Norv::eDegenerate);
}

// An unknown type once returned success with its outputs unset; it is refused and writes nothing.
TEST_F(LinearDimGeomTest, UnknownOrdinateTypeIsRefused) {
    CComPtr<ICoord> coord = Coord(0, 0);
    CComPtr<IXYZ> start, end;
    // Neither 1 nor 2, the values reported for the two axes, so any write to it would show.
    int kind = 77;
    EXPECT_EQ(DimCalCoorOriginLine(coord, 3, 1, 0, 200, Pt(20, 10), Pt(50, 30), &start, &end, kind),
              Norv::eDegenerate);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(kind, 77);
}

// The quadrant once subtracted the origin from coordinates already local to it; a system away from the
// drawing origin shows it.
TEST_F(LinearDimGeomTest, QuadrantAboutTheLocalOrigin) {
    CComPtr<ICoord> coord = Coord(10, 5);
    // A coordinate of exactly 0 counts with the negative side: the origin is in quadrant 3, (15,
    // 5) in 4 and (10, 8) in 2. Taking the origin off twice would turn (15, 8) from local (5, 3)
    // into (-5, -2), quadrant 3 instead of 1.
    struct {
        double x, y;
        int quadrant;
    } const cases[] = {{15, 8, 1}, {5, 8, 2}, {5, 2, 3}, {15, 2, 4}, {10, 5, 3}, {15, 5, 4}, {10, 8, 2}};
    for (const auto& c : cases) {
        int q = 0;
        EXPECT_EQ(DimIfPtInLc(coord, Pt(c.x, c.y), q), Norv::eOk);
        EXPECT_EQ(q, c.quadrant) << c.x << ", " << c.y;
    }
}

} // namespace
