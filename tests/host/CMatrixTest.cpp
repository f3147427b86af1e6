// CMatrix: the multiplication order, mirrors, rotations, scales, inverse and the read-back of transforms.
#include "host/math/CMatrix.h"

#include "tests/host/GeomAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Checks CMatrix by what its matrices do to points and vectors and by the values read back from
// them. Small helpers fill a fresh matrix and return it by value, so a test can write a product
// such as a move times a turn in one line. The mirror helpers report a refused definition through
// EXPECT_TRUE but still return the matrix, so the test runs on. Results of real arithmetic are
// compared within a tolerance, while tests that demand an untouched matrix compare its elements
// exactly. The tests share no state and can run in any order.
CMatrix Move(double i_dX, double i_dY, double i_dZ = 0.0) {
    CMatrix m;
    m.InitToMove(CVector(i_dX, i_dY, i_dZ));
    return m;
}

CMatrix RotZ(double i_dAng, const XYZ& i_Centre = XYZ()) {
    CMatrix m;
    m.InitToRotZ(i_dAng, i_Centre);
    return m;
}

CMatrix Scale(double i_dScale) {
    CMatrix m;
    m.InitToScale(i_dScale);
    return m;
}

CMatrix LineMirror(const XYZ& i_Pt1, const XYZ& i_Pt2) {
    CMatrix m;
    EXPECT_TRUE(m.InitToLnMirrorMat(i_Pt1, i_Pt2));
    return m;
}

CMatrix PlaneMirror(const XYZ& i_Pt, const CVector& i_Normal) {
    CMatrix m;
    EXPECT_TRUE(m.InitToPlnMirrorMat(i_Pt, i_Normal));
    return m;
}

// With t * r the point (1, 0, 0) is first turned to (0, 1, 0) and then moved to (10, 1, 0). With r
// * t it is first moved to (11, 0, 0) and then turned to (0, 11, 0).
TEST(CMatrix, ProductAppliesTheRightFactorFirst) {
    const CMatrix t = Move(10, 0);
    const CMatrix r = RotZ(CMT::PI / 2);
    EXPECT_TRUE(PtNear(XYZ(10, 1, 0), (t * r).TransPt(XYZ(1, 0, 0))));
    EXPECT_TRUE(PtNear(XYZ(0, 11, 0), (r * t).TransPt(XYZ(1, 0, 0))));
    // Vectors take the linear part only.
    EXPECT_TRUE(VecNear(CVector(0, 1, 0), (t * r).TransVec(CVector(1, 0, 0))));
}

// The matrix is built while the case table is initialised, so a refused mirror definition is
// reported before the trace with the case name is set.
struct MirrorCase {
    const char* name;
    CMatrix mat;
    XYZ pt;
    XYZ image;
    double mirrorAng; // of the XY part; 0 when only z flips
};

TEST(CMatrix, MirrorsMapPointsTurnHandednessAndUndoThemselves) {
    // This is sin 120 deg, and cos 120 deg is -0.5, so the second point of that line lies one unit
    // from (1, 1). The tested point sits at offset (1, 0) from there; mirrored, the offset points
    // to 240 deg, which gives (0.5, 1 - s3).
    const double s3 = std::sqrt(3.0) / 2.0;
    // The normals (0, 0, 3) and (1, 1, 0) are not of unit length on purpose of the check: the
    // image is right only if the length drops out. For the plane x + y = 0 the mirror axis in XY
    // runs at 135 deg, at right angles to the normal.
    const MirrorCase cases[] = {
        {"x axis", LineMirror(XYZ(0, 0), XYZ(1, 0)), XYZ(3, 4, 5), XYZ(3, -4, 5), 0.0},
        {"x axis, points reversed", LineMirror(XYZ(5, 0), XYZ(-2, 0)), XYZ(3, 4, 5), XYZ(3, -4, 5), 0.0},
        {"y axis", LineMirror(XYZ(0, 0), XYZ(0, 1)), XYZ(3, 4), XYZ(-3, 4), CMT::PI / 2},
        {"y = x + 1", LineMirror(XYZ(0, 1), XYZ(1, 2)), XYZ(2, 0), XYZ(-1, 3), CMT::PI / 4},
        {"120 deg through (1, 1)", LineMirror(XYZ(1, 1, 7), XYZ(1 - 0.5, 1 + s3, 7)), XYZ(2, 1),
         XYZ(0.5, 1 - s3), Deg(120)},
        {"plane z = 2", PlaneMirror(XYZ(0, 0, 2), CVector(0, 0, 3)), XYZ(1, 2, 3), XYZ(1, 2, 1), 0.0},
        {"plane x + y = 0", PlaneMirror(XYZ(), CVector(1, 1, 0)), XYZ(1, 0, 4), XYZ(0, -1, 4), Deg(135)},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(PtNear(c.image, c.mat.TransPt(c.pt)));
        // A reflection keeps volumes but swaps handedness, hence -1. The scale must still read as
        // plus 1, so the sign shows up in IsMirror and not in GetScale.
        EXPECT_NEAR(c.mat.GetDet(), -1.0, 1e-12);
        EXPECT_TRUE(c.mat.IsMirror());
        EXPECT_NEAR(c.mat.GetScale(), 1.0, 1e-12);
        EXPECT_NEAR(c.mat.GetMirrorAngle(), c.mirrorAng, 1e-12);
        // A default CMatrix is the identity, and a mirror applied twice brings each point back.
        EXPECT_TRUE(MatNear(CMatrix(), c.mat * c.mat));
    }
}

TEST(CMatrix, MirrorAngleOfAMirrorCombinedWithRotationAndScale) {
    // Rotating by 30 deg after mirroring about the x axis mirrors about the 15 deg axis; scale 2 leaves the
    // axis.
    const CMatrix m = Scale(2) * RotZ(Deg(30)) * LineMirror(XYZ(), XYZ(1, 0));
    EXPECT_TRUE(m.IsMirror());
    // The uniform scale acts on three axes and the mirror flips the sign: 2 * 2 * 2 * -1 = -8.
    EXPECT_NEAR(m.GetDet(), -8.0, 1e-12);
    EXPECT_NEAR(m.GetScale(), 2.0, 1e-12);
    EXPECT_NEAR(m.GetMirrorAngle(), Deg(15), 1e-12);
    // A direction at angle a goes to 2 m - a: 50 deg to -20 deg.
    EXPECT_NEAR(m.TransVec(CVector(std::cos(Deg(50)), std::sin(Deg(50)))).GetXYAng(), Deg(340), 1e-12);
    // The x axis goes to 30 deg.
    EXPECT_NEAR(m.GetRotZAng(), Deg(30), 1e-12);

    // A pure rotation has no mirror axis, and the angle reported for it is exactly 0, so callers
    // must ask IsMirror to tell it from a mirror about the x axis.
    EXPECT_FALSE(RotZ(Deg(30)).IsMirror());
    EXPECT_EQ(RotZ(Deg(30)).GetMirrorAngle(), 0.0);
}

TEST(CMatrix, RotationAngleReadBackInEveryQuadrant) {
    struct Case {
        double given;
        double read;
    };
    // Given and expected angles are in degrees. The last two lie outside one turn and read back
    // normalised: -45 + 360 = 315 and 400 - 360 = 40.
    const Case cases[] = {{0, 0},     {30, 30},   {90, 90},   {135, 135}, {180, 180},
                          {225, 225}, {270, 270}, {315, 315}, {-45, 315}, {400, 40}};
    const XYZ centre(3, -2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const CMatrix plain = RotZ(Deg(c.given));
        EXPECT_NEAR(plain.GetRotZAng(), Deg(c.read), 1e-12);
        // A centre, a uniform scale and a move leave the direction of the turned x axis alone, so
        // the angle must read the same as for the plain rotation.
        const CMatrix combined = Move(5, 6) * Scale(3) * RotZ(Deg(c.given), centre);
        EXPECT_NEAR(combined.GetRotZAng(), Deg(c.read), 1e-12);
        EXPECT_NEAR(combined.GetScale(), 3.0, 1e-12);
        EXPECT_FALSE(combined.IsMirror());
        EXPECT_TRUE(PtNear(centre, RotZ(Deg(c.given), centre).TransPt(centre)));
    }
    // Just below a whole turn the angle stays in [0, 2pi).
    const double almost = RotZ(-1e-17).GetRotZAng();
    // Adding 2 pi to about -1e-17 rounds to 2 pi itself, because doubles of that size are almost
    // 9e-16 apart. The strict upper bound below catches a normalisation that stops there.
    EXPECT_GE(almost, 0.0);
    EXPECT_LT(almost, CMT::TWO_PI);
}

TEST(CMatrix, RotationAboutAnAxisThroughAPoint) {
    CMatrix m;
    const XYZ p(1, 2, 3);
    // A third of a turn about (1, 1, 1) carries x to y to z.
    ASSERT_TRUE(m.InitToRotate(Deg(120), CVector(2, 2, 2), p));
    // Relative to p the point is (1, 0, 0) and goes to (0, 1, 0); the next check carries that on
    // to (0, 0, 1). The axis (2, 2, 2) is not a unit vector, so its length must not matter.
    EXPECT_TRUE(PtNear(XYZ(1, 3, 3), m.TransPt(XYZ(2, 2, 3))));
    EXPECT_TRUE(PtNear(XYZ(1, 2, 4), m.TransPt(XYZ(1, 3, 3))));
    // This point lies on the axis and has to stay where it is.
    EXPECT_TRUE(PtNear(p + CVector(5, 5, 5), m.TransPt(p + CVector(5, 5, 5))));
    EXPECT_NEAR(m.GetDet(), 1.0, 1e-12);
}

TEST(CMatrix, ScalesAboutAPoint) {
    CMatrix m;
    m.InitToScale(2, XYZ(1, 1, 0));
    // The offset from the fixed point is (2, 0, 0) and doubles to (4, 0, 0), giving x = 1 + 4 = 5.
    EXPECT_TRUE(PtNear(XYZ(5, 1, 0), m.TransPt(XYZ(3, 1, 0))));
    EXPECT_EQ(m.GetScale(), 2.0);
    EXPECT_EQ(m.GetDet(), 8.0);
    m.InitToScaleByPt(XYZ(1, 1, 1), 2, 3, 4);
    // The offset (1, 1, 1) becomes (2, 3, 4), and adding the fixed point gives (3, 4, 5). The
    // determinant is the product of the factors, 2 * 3 * 4 = 24.
    EXPECT_TRUE(PtNear(XYZ(3, 4, 5), m.TransPt(XYZ(2, 2, 2))));
    EXPECT_EQ(m.GetDet(), 24.0);
}

TEST(CMatrix, DegenerateDefinitionsAreRefusedAndLeaveTheMatrix) {
    // Starting from a matrix other than the identity makes a reset show up as well as a partial
    // write.
    const CMatrix before = Move(1, 2, 3) * RotZ(0.5);
    CMatrix m = before;
    EXPECT_FALSE(m.InitToLnMirrorMat(XYZ(1, 1, 0), XYZ(1, 1, 9))); // same point in XY
    EXPECT_FALSE(m.InitToPlnMirrorMat(XYZ(1, 1, 0), CVector()));
    EXPECT_FALSE(m.InitToRotate(1.0, CVector(), XYZ()));
    EXPECT_TRUE(MatEqual(before, m));
}

TEST(CMatrix, InverseUndoesTheTransform) {
    CMatrix axisTurn;
    ASSERT_TRUE(axisTurn.InitToRotate(0.7, CVector(1, -2, 0.5), XYZ(4, 5, 6)));
    CMatrix stretch;
    // The factors multiply to 0.5 * 4 * -3 = -6, so this case also covers a matrix that changes
    // handedness.
    stretch.InitToScaleByPt(XYZ(-1, 2, 3), 0.5, 4, -3);
    CMatrix shear;
    shear.SetAt(0, 1, std::tan(Deg(15)));
    // Element (1, 3) is the move in y. Near 1e6 doubles are about 1e-10 apart, which is why the
    // checks below allow 1e-9 instead of the default 1e-12.
    shear.SetAt(1, 3, 1e6);
    const std::pair<const char*, CMatrix> cases[] = {
        {"turn about an axis", axisTurn},
        {"non-uniform scale", stretch},
        {"slanted mirror", LineMirror(XYZ(0, 1), XYZ(3, 2))},
        {"product", Move(1e3, -2e3, 5) * RotZ(2.0) * Scale(1e-2)},
        {"shear with a far move", shear},
    };
    const XYZ p(0.25, -7, 3);
    for (const auto& [name, mat] : cases) {
        SCOPED_TRACE(name);
        CMatrix inv = mat;
        ASSERT_TRUE(inv.Invert());
        // Both orders are checked, so the result has to undo the transform whether it is applied
        // before or after it.
        EXPECT_TRUE(MatNear(CMatrix(), mat * inv, 1e-9));
        EXPECT_TRUE(MatNear(CMatrix(), inv * mat, 1e-9));
        EXPECT_TRUE(PtNear(p, inv.TransPt(mat.TransPt(p)), 1e-9));
        EXPECT_NEAR(mat.GetDet() * inv.GetDet(), 1.0, 1e-9);
    }
}

TEST(CMatrix, SingularMatricesAreNotInverted) {
    CMatrix flat;
    flat.InitToScaleByPt(XYZ(1, 2, 3), 2, 3, 0);
    const double zeros[4][4] = {};
    CMatrix withNan = Move(1, 2);
    withNan.SetAt(0, 1, std::numeric_limits<double>::quiet_NaN());
    // The last case has a determinant near 1e-60, which a double can still hold, so refusing it
    // takes a threshold and not just a comparison with zero.
    const std::pair<const char*, CMatrix> cases[] = {
        {"flattened z", flat},
        {"zero", CMatrix(zeros)},
        {"not a number", withNan},
        {"scale 1e-20", Scale(1e-20)},
    };
    for (const auto& [name, mat] : cases) {
        SCOPED_TRACE(name);
        CMatrix m = mat;
        EXPECT_FALSE(m.Invert());
        // MatEqual accepts NaN against NaN in the same place; with a plain comparison the NaN case
        // would fail although nothing changed.
        EXPECT_TRUE(MatEqual(mat, m));
    }
    EXPECT_EQ(flat.GetDet(), 0.0);
}

TEST(CMatrix, ElementAccessOutsideTheMatrix) {
    CMatrix m;
    const CMatrix before = m;
    EXPECT_EQ(m.GetAt(3, 3), 1.0);
    // Reading outside the matrix gives 0 and writing there returns false. In a flat array of 16
    // values, row 0 column 4 would land on element (1, 0), so the column needs its own bounds
    // check.
    EXPECT_EQ(m.GetAt(4, 0), 0.0);
    EXPECT_EQ(m.GetAt(0, -1), 0.0);
    EXPECT_FALSE(m.SetAt(-1, 0, 5.0));
    EXPECT_FALSE(m.SetAt(0, 4, 5.0));
    EXPECT_TRUE(MatEqual(before, m));
}

TEST(CMatrix, ProjectiveRowDividesPoints) {
    CMatrix m;
    m.SetAt(3, 3, 2.0);
    // The bottom row gives w = 2, and (2, 4, 6) / 2 = (1, 2, 3).
    EXPECT_TRUE(PtNear(XYZ(1, 2, 3), m.TransPt(XYZ(2, 4, 6))));
    m.SetAt(3, 3, 0.0); // w = 0 is left undivided rather than giving infinities
    EXPECT_TRUE(PtNear(XYZ(2, 4, 6), m.TransPt(XYZ(2, 4, 6))));
}

} // namespace
