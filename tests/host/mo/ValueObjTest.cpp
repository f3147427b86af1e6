// The host's value objects: points, vectors, lines, planes, boxes, coordinate systems, point arrays and the
// constants object, with what their callers rely on and the refusals that leave them unchanged.
#include "host/idl/IBox.h"
#include "host/idl/ICoord.h"
#include "host/idl/IPlane.h"
#include "host/idl/IXYZArray.h"
#include "host/idl/MathConstService.h"
#include "host/math/CBox.h"
#include "tests/host/GeomAssert.h"
#include "tests/host/mo/MoTestUtil.h"

namespace {

using namespace motest;

TEST(XYZObj, NewPointIsOriginAndCopiesAndComparesWithinTheTolerance) {
    CComPtr<IXYZ> pt = Make<IXYZ>(&KvCreateXYZ);
    EXPECT_TRUE(PtNear(XYZ(0, 0, 0), ValueOf(pt), 0.0));
    ASSERT_EQ(pt->PutIXYZ(Pt(1, 2, 3)), S_OK);
    EXPECT_TRUE(PtNear(XYZ(1, 2, 3), ValueOf(pt), 0.0));
    ASSERT_EQ(pt->PutIVect(Vec(4, 5, 6)), S_OK);
    EXPECT_TRUE(PtNear(XYZ(4, 5, 6), ValueOf(pt), 0.0));

    VARIANT_BOOL same = VARIANT_FALSE;
    // The two points differ in z alone, by 0.9 and then by 2 tolerances. Both stay clear of the
    // limit itself, where rounding of the sum could decide the answer.
    ASSERT_EQ(pt->IsSame(Pt(4, 5, 6 + 0.9 * CTol::DEFAULT_DIST), &same), S_OK);
    EXPECT_EQ(same, VARIANT_TRUE);
    ASSERT_EQ(pt->IsSame(Pt(4, 5, 6 + 2 * CTol::DEFAULT_DIST), &same), S_OK);
    EXPECT_EQ(same, VARIANT_FALSE);
    double dist = 0.0;
    // The offsets are 0, 4 and 3, so the distance is 5 and z counts towards it.
    ASSERT_EQ(pt->GetDistToPt(Pt(4, 1, 3), &dist), S_OK);
    EXPECT_DOUBLE_EQ(dist, 5.0);

    // Only the wanted coordinates are written.
    double y = 0.0;
    // A null pointer skips its coordinate. Only a call that wants none of the three is an error.
    EXPECT_EQ(pt->GetXYZ(nullptr, &y, nullptr), S_OK);
    EXPECT_EQ(y, 5.0);
    EXPECT_EQ(pt->GetXYZ(nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(pt->PutIXYZ(nullptr), E_INVALIDARG);
    EXPECT_EQ(pt->GetDistToPt(nullptr, &dist), E_INVALIDARG);
    EXPECT_TRUE(PtNear(XYZ(4, 5, 6), ValueOf(pt), 0.0));
}

TEST(XYZObj, RotateTurnsCounterclockwiseAboutTheAxisThroughTheDatum) {
    CComPtr<IXYZ> pt = Pt(3, 1, 2);
    // The offset from the datum is (2, 0). A quarter turn makes it (0, 2), and adding the datum
    // back gives (1, 3). The height 2 lies along the axis and stays.
    ASSERT_EQ(pt->Rotate(Deg(90), Vec(0, 0, 1), Pt(1, 1)), S_OK);
    EXPECT_TRUE(PtNear(XYZ(1, 3, 2), ValueOf(pt)));
    EXPECT_EQ(pt->Rotate(Deg(90), Vec(0, 0, 0), Pt(1, 1)), E_INVALIDARG);
    EXPECT_EQ(pt->Rotate(Deg(90), Vec(0, 0, 1), nullptr), E_INVALIDARG);
    EXPECT_TRUE(PtNear(XYZ(1, 3, 2), ValueOf(pt)));
}

TEST(VectorObj, BuildsCrossesNormalisesTurnsAndIgnoresTranslation) {
    CComPtr<IVector> vec = Make<IVector>(&KvCreateVector);
    // The vector runs from the first point to the second: (3, 4), of length 5, so its unit vector
    // is (0.6, 0.8).
    ASSERT_EQ(vec->PutByTwoPt(Pt(1, 1), Pt(4, 5)), S_OK);
    double len = 0.0;
    ASSERT_EQ(vec->GetLength(&len), S_OK);
    EXPECT_DOUBLE_EQ(len, 5.0);
    ASSERT_EQ(vec->Unit(), S_OK);
    EXPECT_TRUE(VecNear(CVector(0.6, 0.8), ValueOf(vec)));

    CComPtr<IVector> cross;
    ASSERT_EQ(Vec(1, 0)->GetCrossProd(Vec(0, 1), &cross), S_OK);
    EXPECT_TRUE(VecNear(CVector(0, 0, 1), ValueOf(cross), 0.0));

    ASSERT_EQ(vec->Rotate(Deg(90), Vec(0, 0, 1)), S_OK);
    EXPECT_TRUE(VecNear(CVector(-0.8, 0.6), ValueOf(vec)));
    ASSERT_EQ(vec->AntiDir(), S_OK);
    EXPECT_TRUE(VecNear(CVector(0.8, -0.6), ValueOf(vec)));

    CComPtr<IMatrix> mat = Make<IMatrix>(&KvCreateMatrix);
    // A matrix that only moves must leave a vector as it is, since a vector has a direction and a
    // length but no place.
    ASSERT_EQ(mat->Move(Pt(100, 100)), S_OK);
    ASSERT_EQ(vec->Trans(mat), S_OK);
    EXPECT_TRUE(VecNear(CVector(0.8, -0.6), ValueOf(vec)));

    CComPtr<IVector> zero = Vec(0, 0, 0);
    // S_FALSE is a success code, so SUCCEEDED doesn't reveal that a zero vector was left as it
    // was. A caller has to compare with S_OK.
    EXPECT_EQ(zero->Unit(), S_FALSE);
    EXPECT_TRUE(VecNear(CVector(0, 0, 0), ValueOf(zero), 0.0));
}

TEST(LineObj, KeepsItsVectorWhenMovedAndAnswersDirectionQueries) {
    CComPtr<ILine> line = Make<ILine>(&KvCreateLine);
    CComPtr<IXYZ> end;
    ASSERT_EQ(line->GetEndPt(&end), S_OK);
    EXPECT_TRUE(PtNear(XYZ(1, 0, 0), ValueOf(end), 0.0));

    // The axis line of a turn: point, then direction.
    ASSERT_EQ(line->SetPt(Pt(2, 3)), S_OK);
    ASSERT_EQ(line->SetDir(Vec(0, 2)), S_OK);
    end.Release();
    ASSERT_EQ(line->GetEndPt(&end), S_OK);
    EXPECT_TRUE(PtNear(XYZ(2, 5), ValueOf(end), 0.0));

    // Against the x axis, the angle to it is the line's direction angle.
    double ang = -1.0;
    // The angle runs counterclockwise from the argument to the line it is called on, so swapping
    // the two gives 270 degrees and not -90.
    ASSERT_EQ(line->GetAngTo(Line(XYZ(0, 0), XYZ(1, 0)), &ang), S_OK);
    EXPECT_NEAR(ang, Deg(90), 1e-12);
    ASSERT_EQ(Line(XYZ(0, 0), XYZ(1, 0))->GetAngTo(line, &ang), S_OK);
    EXPECT_NEAR(ang, Deg(270), 1e-12);

    double para = 0.0;
    // The parameter is the foot of the perpendicular as a fraction of the line. (7, 4) falls on
    // (2, 4), halfway between (2, 3) and (2, 5), and its distance of 5 from the line plays no
    // part.
    ASSERT_EQ(line->GetPara(Pt(7, 4), &para), S_OK);
    EXPECT_DOUBLE_EQ(para, 0.5);
    CComPtr<IVector> norm;
    // The normal is the direction turned a quarter counterclockwise and brought to length 1: (0,
    // 2) gives (-1, 0).
    ASSERT_EQ(line->GetNorm(0.0, &norm), S_OK);
    EXPECT_TRUE(VecNear(CVector(-1, 0), ValueOf(norm)));

    // Turned clockwise about its own start, the vector (0, 2) becomes (2, 0), so the end goes to
    // (4, 3).
    ASSERT_EQ(line->Rotate(Deg(-90), Vec(0, 0, 1), Pt(2, 3)), S_OK);
    end.Release();
    ASSERT_EQ(line->GetEndPt(&end), S_OK);
    EXPECT_TRUE(PtNear(XYZ(4, 3), ValueOf(end)));

    // A line along z has no direction in the drawing plane and so no normal there, though it does
    // have a length.
    CComPtr<ILine> vertical = Line(XYZ(1, 1, 0), XYZ(1, 1, 5));
    norm.Release();
    EXPECT_EQ(vertical->GetNorm(0.0, &norm), E_FAIL);
    EXPECT_EQ(norm, nullptr);
    // With start and end equal there is neither a direction nor a length to measure a parameter
    // by.
    CComPtr<ILine> point = Line(XYZ(1, 1), XYZ(1, 1));
    EXPECT_EQ(point->GetPara(Pt(0, 0), &para), E_FAIL);
    CComPtr<IVector> dir;
    EXPECT_EQ(point->GetDir(&dir), E_FAIL);
}

TEST(PlaneObj, StoresAUnitNormalAndRefusesAZeroOne) {
    CComPtr<IPlane> plane = Make<IPlane>(&KvCreatePlane);
    CComPtr<IVector> normal;
    ASSERT_EQ(plane->GetNormal(&normal), S_OK);
    EXPECT_TRUE(VecNear(CVector(0, 0, 1), ValueOf(normal), 0.0));
    ASSERT_EQ(plane->Set(Pt(1, 2), Vec(0, 3)), S_OK);
    // The refusal covers the whole call: the origin must not become (9, 9) although that argument
    // was valid.
    EXPECT_EQ(plane->Set(Pt(9, 9), Vec(0, 0)), E_INVALIDARG);
    CComPtr<IXYZ> origin;
    normal.Release();
    ASSERT_EQ(plane->GetOrigin(&origin), S_OK);
    ASSERT_EQ(plane->GetNormal(&normal), S_OK);
    EXPECT_TRUE(PtNear(XYZ(1, 2), ValueOf(origin), 0.0));
    EXPECT_TRUE(VecNear(CVector(0, 1), ValueOf(normal), 0.0));
}

TEST(BoxObj, StartsEmptyGrowsByRectanglesAndBoxesAndTellsOutside) {
    CComPtr<IBox> box = Make<IBox>(&KvCreateBox);
    double minX = 0.0, maxX = 0.0;
    ASSERT_EQ(box->GetMinPosCoord(&minX, nullptr, nullptr), S_OK);
    ASSERT_EQ(box->GetMaxPosCoord(&maxX, nullptr, nullptr), S_OK);
    // The empty box has its bounds inverted, so the first real extent united with it wins every
    // comparison and no flag is needed in these values.
    EXPECT_EQ(minX, CMT::GetInfinite());
    EXPECT_EQ(maxX, -CMT::GetInfinite());

    // An entity box never generated is empty and adds nothing.
    const double inf = CMT::GetInfinite();
    ASSERT_EQ(box->UnionByBoxCoord(inf, inf, -inf, -inf), S_OK);
    VARIANT_BOOL empty = VARIANT_FALSE;
    ASSERT_EQ(box->IsEmpty(&empty), S_OK);
    EXPECT_EQ(empty, VARIANT_TRUE);

    ASSERT_EQ(box->UnionByBoxCoord(0, 0, 4, 2), S_OK);
    CComPtr<IBox> other = Make<IBox>(&KvCreateBox);
    ASSERT_EQ(other->SetMinPosCoord(-1, 1, 0), S_OK);
    ASSERT_EQ(other->SetMaxPosCoord(1, 5, 3), S_OK);
    // Lower bounds take the smaller value and upper bounds the larger: x from 0..4 and -1..1 gives
    // -1..4, y from 0..2 and 1..5 gives 0..5.
    ASSERT_EQ(box->UnionByBox(other), S_OK);
    CComPtr<IXYZ> lo, hi;
    ASSERT_EQ(box->GetMinPos(&lo), S_OK);
    ASSERT_EQ(box->GetMaxPos(&hi), S_OK);
    EXPECT_TRUE(PtNear(XYZ(-1, 0, 0), ValueOf(lo), 0.0));
    EXPECT_TRUE(PtNear(XYZ(4, 5, 3), ValueOf(hi), 0.0));
    CBox cbox;
    ASSERT_EQ(box->GetCBox(&cbox), S_OK);
    // This point lies in neither of the two parts, only in the box around both.
    EXPECT_TRUE(cbox.IfPtIn(XYZ(3, 4, 1)));

    struct Case {
        double minX, minY, maxX, maxY;
        BOOL out;
    };
    // The box now spans -1..4 in x and 0..5 in y. A shared corner such as (4, 5) counts as
    // contact, while an inverted rectangle is outside even with both its corners within the box.
    const Case cases[] = {
        {5, 0, 6, 1, TRUE},    // right of the box
        {-3, -3, -2, 9, TRUE}, // left of it
        {4, 5, 8, 8, FALSE},   // touching a corner
        {1, 1, 2, 2, FALSE},   // inside
        {-9, -9, 9, 9, FALSE}, // around it
        {2, 2, 1, 1, TRUE},    // an empty rectangle
    };
    for (const Case& c : cases) {
        // Neither TRUE nor FALSE, so an answer that was never written fails the comparison.
        BOOL out = -1;
        ASSERT_EQ(box->IsOutBoxByCoord(c.minX, c.minY, c.maxX, c.maxY, &out), S_OK);
        EXPECT_EQ(out, c.out) << c.minX << " " << c.minY << " " << c.maxX << " " << c.maxY;
    }
}

TEST(CoordObj, ConvertsBetweenWorldAndATurnedMovedSystem) {
    CComPtr<ICoord> coord = Make<ICoord>(&KvCreateCoord);
    ASSERT_EQ(coord->SetOrigin(Pt(10, 5)), S_OK);
    // The z part of the given vector is dropped: (0, 3, 7) makes the x axis (0, 1), and the y axis
    // follows as (-1, 0).
    ASSERT_EQ(coord->ChangeXAxTo(Vec(0, 3, 7)), S_OK);
    CComPtr<IVector> y;
    ASSERT_EQ(coord->GetYAxis(&y), S_OK);
    EXPECT_TRUE(VecNear(CVector(-1, 0), ValueOf(y)));

    CComPtr<IXYZ> pt = Pt(10, 7, 1);
    // Converts the point in place. Its offset from the origin is (0, 2), which is 2 along the x
    // axis (0, 1) and 0 along the y axis, and z passes through unchanged.
    ASSERT_EQ(coord->WCSToUCS(pt), S_OK);
    EXPECT_TRUE(PtNear(XYZ(2, 0, 1), ValueOf(pt)));
    ASSERT_EQ(coord->UCSToWCS(pt), S_OK);
    EXPECT_TRUE(PtNear(XYZ(10, 7, 1), ValueOf(pt)));

    CComPtr<IMatrix> toWorld;
    ASSERT_EQ(coord->GetMatrix(&toWorld), S_OK);
    EXPECT_TRUE(PtNear(XYZ(10, 8), Transformed(toWorld, XYZ(3, 0))));
    // Without its z part this vector is zero, so it gives no x axis and the old one must remain.
    EXPECT_EQ(coord->ChangeXAxTo(Vec(0, 0, 2)), E_INVALIDARG);
    CComPtr<IVector> x;
    ASSERT_EQ(coord->GetXAxis(&x), S_OK);
    EXPECT_TRUE(VecNear(CVector(0, 1), ValueOf(x)));
}

TEST(XYZArrayObj, HoldsTheNamedNumberOfPointsAndRefusesIndicesOutsideIt) {
    CComPtr<IXYZArray> arr = Make<IXYZArray>(&KvCreateXYZArray);
    EXPECT_EQ(arr->SetXYZ(0, 1, 1, 1), E_INVALIDARG);
    // Setting the size only notes it. The count stays 0 until NewXYZArray makes the points, so the
    // two calls are needed in this order before an index is valid.
    ASSERT_EQ(arr->SetXYZArraySize(3), S_OK);
    LONG size = -1;
    ASSERT_EQ(arr->GetXYZArraySize(&size), S_OK);
    EXPECT_EQ(size, 0);
    ASSERT_EQ(arr->NewXYZArray(), S_OK);
    ASSERT_EQ(arr->GetXYZArraySize(&size), S_OK);
    EXPECT_EQ(size, 3);
    ASSERT_EQ(arr->SetXYZ(2, 7, 8, 9), S_OK);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(arr->GetXYZ(2, &x, &y, &z), S_OK);
    EXPECT_TRUE(PtNear(XYZ(7, 8, 9), XYZ(x, y, z), 0.0));
    ASSERT_EQ(arr->GetXYZ(0, &x, &y, &z), S_OK);
    EXPECT_TRUE(PtNear(XYZ(0, 0, 0), XYZ(x, y, z), 0.0));
    // The nearest indices on either side of the valid range 0..2.
    for (LONG bad : {-1, 3})
        EXPECT_EQ(arr->SetXYZ(bad, 1, 1, 1), E_INVALIDARG) << bad;
    EXPECT_EQ(arr->GetXYZ(3, &x, &y, &z), E_INVALIDARG);
    EXPECT_EQ(arr->SetXYZArraySize(-1), E_INVALIDARG);
    EXPECT_EQ(arr->SetXYZArraySize(IXYZArray::kMaxSize + 1), E_INVALIDARG);
}

TEST(MathConstObj, GivesTheHostConstantsAndTolerances) {
    CComPtr<MathConstService> mc = Make<MathConstService>(&KvCreateMathConst);
    double pi = 0.0, inf = 0.0;
    ASSERT_EQ(mc->GetPI(&pi), S_OK);
    ASSERT_EQ(mc->GetInfinite(&inf), S_OK);
    EXPECT_EQ(pi, CMT::PI);
    EXPECT_EQ(inf, CMT::GetInfinite());
    // Being larger than a full turn, the infinite value can't be mistaken for an angle within one.
    EXPECT_GT(inf, 2 * CMT::PI);
    CComPtr<ITol> tol;
    ASSERT_EQ(mc->GetTol(&tol), S_OK);
    double dist = 0.0, ang = 0.0;
    ASSERT_EQ(tol->GetDist(&dist), S_OK);
    ASSERT_EQ(tol->GetAng(&ang), S_OK);
    EXPECT_EQ(dist, CMT::GetTol().GetDist());
    EXPECT_EQ(ang, CMT::GetTol().GetAng());
    EXPECT_EQ(mc->GetPI(nullptr), E_POINTER);
    EXPECT_EQ(mc->GetTol(nullptr), E_POINTER);
}

TEST(MathConstObj, PiAndTheToleranceObjectSitInSlotsSevenAndFifteen) {
    // Callers reach these two by vtable slot; this pins the order of the interface.
    CComPtr<MathConstService> mc = Make<MathConstService>(&KvCreateMathConst);
    // A COM object starts with the pointer to its method table, whose slots count from 0 with
    // IUnknown in the first three. A method inserted or moved ahead of these slots would still
    // compile for callers by name, but would send callers by slot to the wrong function.
    void** vtbl = *reinterpret_cast<void***>(mc.p);
    using GetDouble = HRESULT (*)(MathConstService*, double*);
    using GetTolFn = HRESULT (*)(MathConstService*, ITol**);
    double pi = 0.0;
    // Called through a plain function pointer, the method needs its object passed explicitly as
    // the first argument.
    ASSERT_EQ(reinterpret_cast<GetDouble>(vtbl[7])(mc, &pi), S_OK);
    EXPECT_EQ(pi, CMT::PI);
    CComPtr<ITol> tol;
    ASSERT_EQ(reinterpret_cast<GetTolFn>(vtbl[15])(mc, &tol), S_OK);
    double dist = 0.0;
    ASSERT_EQ(tol->GetDist(&dist), S_OK);
    EXPECT_EQ(dist, CMT::GetTol().GetDist());
}

} // namespace
