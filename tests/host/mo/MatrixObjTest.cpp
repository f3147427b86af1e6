// The host matrix object: the composition order its callers rely on (a turn about a base point, stepping
// polar copies, frames placed and turned), mirrors, products, inverse and the read-back of its angles.
#include "host/idl/GeomCalcService.h"
#include "host/idl/IPlane.h"
#include "tests/host/GeomAssert.h"
#include "tests/host/mo/MoTestUtil.h"

namespace {

using namespace motest;

class MatrixObjTest : public ::testing::Test {
protected:
    CComPtr<IMatrix> m_Mat = Make<IMatrix>(&KvCreateMatrix);
};

TEST_F(MatrixObjTest, MoveThenRotRndZTurnsAboutTheBasePoint) {
    // The entity turn: a fresh matrix moved by the base point, then turned.
    ASSERT_EQ(m_Mat->Move(Pt(5, 3)), S_OK);
    ASSERT_EQ(m_Mat->RotRndZ(Deg(90)), S_OK);
    EXPECT_TRUE(PtNear(XYZ(5, 3), Transformed(m_Mat, XYZ(5, 3))));
    EXPECT_TRUE(PtNear(XYZ(5, 4), Transformed(m_Mat, XYZ(6, 3))));
    EXPECT_TRUE(PtNear(XYZ(3, 1, 7), Transformed(m_Mat, XYZ(3, 5, 7))));
    double ang = -1.0;
    ASSERT_EQ(m_Mat->GetRotZAng(&ang), S_OK);
    EXPECT_NEAR(ang, Deg(90), 1e-12);
}

TEST_F(MatrixObjTest, RotRndZWithoutTranslationAppendsTheTurnAboutTheOrigin) {
    ASSERT_EQ(m_Mat->SetScaleByPt(Pt(0, 0), 2, 2, 2), S_OK);
    ASSERT_EQ(m_Mat->RotRndZ(Deg(90)), S_OK);
    EXPECT_TRUE(PtNear(XYZ(0, 2), Transformed(m_Mat, XYZ(1, 0))));
}

TEST_F(MatrixObjTest, GetRotMatOnOneMatrixAdvancesOneStepPerCall) {
    // Polar copies: each call turns the running matrix one more step about the centre.
    const XYZ centre(10, 0);
    for (int step = 1; step <= 4; ++step) {
        ASSERT_EQ(m_Mat->GetRotMat(Pt(centre.x, centre.y), 0.0, 0.0, Deg(30)), S_OK);
        const double a = Deg(30.0 * step);
        EXPECT_TRUE(PtNear(XYZ(10 + 2 * std::cos(a), 2 * std::sin(a)), Transformed(m_Mat, XYZ(12, 0))))
            << "step " << step;
    }
}

TEST_F(MatrixObjTest, MoveThenRotateAboutALineThroughTheNewOriginTurnsLocalGeometryThere) {
    // A frame placed at O and turned upward about the vertical line through O.
    ASSERT_EQ(m_Mat->InitToXYPlnMat(), S_OK);
    ASSERT_EQ(m_Mat->Move(Pt(4, 1)), S_OK);
    ASSERT_EQ(m_Mat->Rotate(Deg(90), Line(XYZ(4, 1), XYZ(4, 1, 1))), S_OK);
    EXPECT_TRUE(PtNear(XYZ(4, 1), Transformed(m_Mat, XYZ(0, 0))));
    EXPECT_TRUE(PtNear(XYZ(4, 3), Transformed(m_Mat, XYZ(2, 0))));

    // A line without direction is refused and the matrix stays as it was.
    const CMatrix before = ValueOf(m_Mat);
    EXPECT_EQ(m_Mat->Rotate(Deg(90), Line(XYZ(1, 1), XYZ(1, 1))), E_INVALIDARG);
    EXPECT_TRUE(MatEqual(before, ValueOf(m_Mat)));
}

TEST_F(MatrixObjTest, PlaneMirrorReflectsPointsAndReportsItsAxis) {
    // The entity mirror: the line's normal and its first point make the plane.
    CComPtr<ILine> axis = Line(XYZ(0, 0), XYZ(2, 2));
    CComPtr<IVector> normal;
    ASSERT_EQ(axis->GetNorm(0.0, &normal), S_OK);
    CComPtr<IPlane> plane = Make<IPlane>(&KvCreatePlane);
    ASSERT_EQ(plane->Set(Pt(0, 0), normal), S_OK);
    ASSERT_EQ(m_Mat->InitToPlnMirrorMat(plane), S_OK);
    EXPECT_TRUE(PtNear(XYZ(0, 1), Transformed(m_Mat, XYZ(1, 0))));
    EXPECT_TRUE(PtNear(XYZ(-3, 5, 2), Transformed(m_Mat, XYZ(5, -3, 2))));

    double ang = -1.0;
    ASSERT_EQ(m_Mat->GetMirrorAngle(&ang), S_OK);
    EXPECT_NEAR(ang, Deg(45), 1e-12);
    CComPtr<GeomCalcService> calc = Make<GeomCalcService>(&KvCreateGeomCalc);
    VARIANT_BOOL mirror = VARIANT_FALSE;
    ASSERT_EQ(calc->IsMirror(m_Mat, &mirror), S_OK);
    EXPECT_EQ(mirror, VARIANT_TRUE);
}

TEST_F(MatrixObjTest, PointMirrorIsTheHalfTurnInTheDrawingPlane) {
    ASSERT_EQ(m_Mat->InitToPtMirrorMat(Pt(2, 3, 9)), S_OK);
    EXPECT_TRUE(
        MatEqual(CMatrix({{-1, 0, 0, 4}, {0, -1, 0, 6}, {0, 0, 1, 0}, {0, 0, 0, 1}}), ValueOf(m_Mat)));
    CComPtr<GeomCalcService> calc = Make<GeomCalcService>(&KvCreateGeomCalc);
    VARIANT_BOOL mirror = VARIANT_TRUE;
    ASSERT_EQ(calc->IsMirror(m_Mat, &mirror), S_OK);
    EXPECT_EQ(mirror, VARIANT_FALSE);
}

TEST_F(MatrixObjTest, ScalesAboutABasePointReplaceTheMatrix) {
    ASSERT_EQ(m_Mat->Move(Pt(100, 100)), S_OK);
    ASSERT_EQ(m_Mat->SetScaleByPt(Pt(1, 1), 2, 3, 1), S_OK);
    EXPECT_TRUE(PtNear(XYZ(3, 4, 5), Transformed(m_Mat, XYZ(2, 2, 5))));
    ASSERT_EQ(m_Mat->InitToScaleMat(Pt(1, 1), 2.5), S_OK);
    EXPECT_TRUE(PtNear(XYZ(3.5, 1), Transformed(m_Mat, XYZ(2, 1))));
    double scale = 0.0;
    ASSERT_EQ(m_Mat->GetScale(&scale), S_OK);
    EXPECT_DOUBLE_EQ(scale, 2.5);
}

TEST_F(MatrixObjTest, MultiTransformsByTheArgumentFirstAndLeavesBothFactors) {
    ASSERT_EQ(m_Mat->Move(Pt(10, 0)), S_OK);
    CComPtr<IMatrix> turn = Make<IMatrix>(&KvCreateMatrix);
    ASSERT_EQ(turn->RotRndZ(Deg(90)), S_OK);
    CComPtr<IMatrix> prod;
    ASSERT_EQ(m_Mat->Multi(turn, &prod), S_OK);
    EXPECT_TRUE(PtNear(XYZ(10, 1), Transformed(prod, XYZ(1, 0))));
    EXPECT_TRUE(PtNear(XYZ(11, 0), Transformed(m_Mat, XYZ(1, 0))));
    EXPECT_TRUE(PtNear(XYZ(0, 1), Transformed(turn, XYZ(1, 0))));
    IMatrix* none = reinterpret_cast<IMatrix*>(0x1);
    EXPECT_EQ(m_Mat->Multi(nullptr, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

TEST_F(MatrixObjTest, InverseUndoesTheTransformAndRefusesASingularMatrix) {
    ASSERT_EQ(m_Mat->Move(Pt(3, -2)), S_OK);
    ASSERT_EQ(m_Mat->GetRotMat(Pt(1, 1), 0, 0, Deg(40)), S_OK);
    const XYZ moved = Transformed(m_Mat, XYZ(7, 8, 9));
    ASSERT_EQ(m_Mat->Inverse(), S_OK);
    EXPECT_TRUE(PtNear(XYZ(7, 8, 9), Transformed(m_Mat, moved), 1e-12));

    ASSERT_EQ(m_Mat->SetScaleByPt(Pt(0, 0), 1, 0, 1), S_OK);
    const CMatrix singular = ValueOf(m_Mat);
    EXPECT_EQ(m_Mat->Inverse(), E_FAIL);
    EXPECT_TRUE(MatEqual(singular, ValueOf(m_Mat)));
}

} // namespace
