// CVector, XYZ and CMT: normalisation of zero vectors, angles across the x axis, rotation, the tolerance
// boundary of IsSame and the normalisation of angles.
#include "host/math/CVector.h"

#include "host/math/CMT.h"
#include "host/math/XYZ.h"
#include "tests/host/GeomAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks angle normalisation, the tolerances and the basic operations of CVector and XYZ, mostly
// at values where a plain formula goes wrong: negative zero, tiny negative angles, zero vectors,
// underflowing squares and nearly opposite directions. A case table drives the angle tests, and a
// trace names the input that failed. Exact comparisons are used where a definite value is
// promised, such as 0 for an undefined angle, and tolerances where trigonometry rounds. Operations
// that refuse their input must also leave the object as it was.
TEST(CMT, NormalisesAnglesIntoZeroToTwoPi) {
    const struct {
        double given;
        double expected;
    } cases[] = {
        {0.0, 0.0},
        {-0.0, 0.0},
        {CMT::TWO_PI, 0.0},
        {-1e-18, 0.0},
        {-CMT::PI / 2, 3 * CMT::PI / 2},
        {7 * CMT::PI, CMT::PI},
        {Deg(-10), Deg(350)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const double a = CMT::NormAng(c.given);
        EXPECT_NEAR(a, c.expected, 1e-12);
        EXPECT_FALSE(std::signbit(a));
        EXPECT_LT(a, CMT::TWO_PI);
    }
    EXPECT_TRUE(std::isnan(CMT::NormAng(std::numeric_limits<double>::infinity())));
    EXPECT_EQ(CMT::GetTol().GetDist(), 1e-6);
    EXPECT_EQ(CMT::GetTol().GetAng(), 1e-6);
    EXPECT_GT(CMT::GetInfinite(), 1e15);
}

TEST(CTol, RefusesNegativeAndNonNumericTolerances) {
    CTol tol;
    // A refused value returns false and leaves the default in place. Zero is accepted further
    // down, so the lower limit is inclusive.
    EXPECT_FALSE(tol.SetDist(-1e-3));
    EXPECT_FALSE(tol.SetAng(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(tol.GetDist(), CTol::DEFAULT_DIST);
    EXPECT_EQ(tol.GetAng(), CTol::DEFAULT_ANG);
    EXPECT_TRUE(tol.SetDist(0.0));
    EXPECT_EQ(tol.GetDist(), 0.0);
}

TEST(CVector, ZeroVectorStaysZeroWhenNormalised) {
    CVector zero;
    EXPECT_FALSE(zero.Normalize());
    EXPECT_EQ(zero, CVector());
    EXPECT_EQ(CVector().GetNormal(), CVector());
    CVector v(3, 0, -4);
    EXPECT_TRUE(v.Normalize());
    EXPECT_TRUE(VecNear(CVector(0.6, 0, -0.8), v));
    // Components whose squares underflow still normalise.
    CVector tiny(3e-200, 4e-200, 0);
    // The square of 3e-200 is 9e-400, which becomes 0 as a double, so a plain root of the sum of
    // squares would take this for the zero vector.
    EXPECT_TRUE(tiny.Normalize());
    EXPECT_TRUE(VecNear(CVector(0.6, 0.8, 0), tiny));
}

TEST(CVector, Angles) {
    const double xyCases[][2] = {{0, 0}, {45, 45}, {90, 90}, {180, 180}, {200, 200}, {270, 270}, {350, 350}};
    for (const auto& c : xyCases) {
        SCOPED_TRACE(c[0]);
        // The z of 5 must not influence an angle measured in the XY plane.
        EXPECT_NEAR(CVector(std::cos(Deg(c[0])), std::sin(Deg(c[0])), 5).GetXYAng(), Deg(c[1]), 1e-12);
    }
    EXPECT_EQ(CVector(0, 0, 1).GetXYAng(), 0.0);
    EXPECT_EQ(CVector(-1, -0.0).GetXYAng(), CMT::PI); // atan2 would give -pi for the negative zero

    const CVector at350(std::cos(Deg(350)), std::sin(Deg(350)));
    const CVector at10(std::cos(Deg(10)), std::sin(Deg(10)));
    // This angle runs counterclockwise from the object to the argument: 350 to 10 deg is 20 deg
    // across the x axis, and the way back is 340. GetAngTo below is the angle between the
    // directions and stays at 20.
    EXPECT_NEAR(at350.GetXYAngTo(at10), Deg(20), 1e-12);
    EXPECT_NEAR(at10.GetXYAngTo(at350), Deg(340), 1e-12);
    EXPECT_NEAR(at350.GetAngTo(at10), Deg(20), 1e-12);

    EXPECT_EQ(CVector(1, 1, 1).GetAngTo(CVector(2, 2, 2)), 0.0);
    // The cosine here differs from -1 by about 5e-19 and rounds to -1, so an arc cosine would lose
    // the 1e-9. The tight tolerance demands a method that keeps it.
    EXPECT_NEAR(CVector(1, 0, 0).GetAngTo(CVector(-1, 1e-9, 0)), CMT::PI - 1e-9, 1e-15);
    EXPECT_NEAR(CVector(1, 0, 0).GetAngTo(CVector(0, 0, 2)), CMT::PI / 2, 1e-15);
    // The angle to a zero vector is undefined and is answered with 0, not NaN.
    EXPECT_EQ(CVector().GetAngTo(CVector(1, 0, 0)), 0.0);
}

TEST(CVector, RotatesAboutAnAxis) {
    CVector v(1, 0, 0);
    // Without an axis the turn is about z, taking x to y. The next turn is about x and takes y to
    // z.
    EXPECT_TRUE(v.Rotate(CMT::PI / 2));
    EXPECT_TRUE(VecNear(CVector(0, 1, 0), v));
    EXPECT_TRUE(v.Rotate(CMT::PI / 2, CVector(1, 0, 0)));
    EXPECT_TRUE(VecNear(CVector(0, 0, 1), v));
    EXPECT_FALSE(v.Rotate(1.0, CVector()));
    EXPECT_TRUE(VecNear(CVector(0, 0, 1), v));
}

TEST(XYZ, SameWithinTheToleranceBoundaryIncluded) {
    const XYZ p(1, 2, 3);
    // 0.5 and 3.5 are exact in binary, so the distance equals the tolerance to the bit and really
    // tests the boundary.
    EXPECT_TRUE(p.IsSame(XYZ(1, 2, 3.5), 0.5));
    EXPECT_FALSE(p.IsSame(XYZ(1, 2, 3.5), 0.49));
    EXPECT_TRUE(p.IsSame(XYZ(1 + 0.9e-6, 2, 3)));
    EXPECT_FALSE(p.IsSame(XYZ(1 + 1.1e-6, 2, 3)));
    EXPECT_EQ(p.GetDistToPt(XYZ(4, 6, 3)), 5.0);
    CMatrix m;
    m.InitToMove(CVector(1, 1, 1));
    XYZ q = p;
    // Trans changes the point and hands it back, so two moves by (1, 1, 1) chain to (3, 4, 5).
    q.Trans(m).Trans(m);
    EXPECT_EQ(q, XYZ(3, 4, 5));
}

} // namespace
