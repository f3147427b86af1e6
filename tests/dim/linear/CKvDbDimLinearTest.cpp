// The linear dimension as an entity: its defaults and interfaces, the intersection points and the measured
// value, the fit deviations looked up from the value the text shows, the setters in both states, SetPara and
// the run-time extension wrapper.
#include "src/dim/linear/CKvDbDimLinear.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/CComBSTR.h"
#include "src/tolerance/CKvDbDimSymTol.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <cmath>

namespace {

using LinearDimTest = KvLinearDimTest;

TEST_F(LinearDimTest, AFreshDimensionHoldsTheDefaults) {
    CComPtr<IKvDbDimLinear> dim = m_host.Db<IKvDbDimLinear>(DoDbDimLinear);
    ASSERT_NE(dim, nullptr);
    // The mode, drag and edit variables start from values other than the expected ones, so a
    // getter that answers S_OK without writing fails its check.
    ULONG mode = 0;
    double d = -1.0;
    LONG drag = -1, type = -1;
    VARIANT_BOOL edit = -1;
    EXPECT_EQ(dim->get_DimLnDirMode(&mode), S_OK);
    EXPECT_EQ(mode, 1u);
    dim->get_DimLnAngle(&d);
    EXPECT_EQ(d, 0.0);
    dim->get_BorderLnAngle(&d);
    EXPECT_EQ(d, 0.0);
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 0);
    dim->get_IsEditLeadLn(&edit);
    EXPECT_EQ(edit, VARIANT_FALSE);
    dim->GetType(&type);
    EXPECT_EQ(type, kDimTypeLinear);
    CLSID clsid{};
    Obj(dim)->GetClassID(&clsid);
    // The id is spelled out here and not read from the class, so a change of the class's own
    // constant fails the test.
    EXPECT_EQ(clsid, pravel::com::GuidLiteral("{1DA848B5-8C84-4C11-80D6-45CF9B26AA48}"));
    for (const IID& iid :
         {uuidof<IKvDbDimLinear>(), uuidof<IKvDbDimLinearBase>(), uuidof<IKvDbDimension>(),
          uuidof<IKvDbEntity>(), uuidof<IKvDbObject>(), uuidof<IKvDisplay>(), uuidof<IKvQelObject>()}) {
        CComPtr<IUnknown> unk;
        EXPECT_EQ(dim->QueryInterface(iid, reinterpret_cast<void**>(&unk)), S_OK);
    }
    // Null out-pointers are refused, never written through.
    EXPECT_EQ(dim->get_DimLnAngle(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_BorderLnAngle(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_DeriveLPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_DimLnDirMode(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_IntLPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->RegenBaseValue(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_DeriveLPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_IntRPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetCategoryName(nullptr), E_INVALIDARG);
}

// The extension lines stand upright at x = 0 and x = 10, and the dimension line runs level through
// LocPt at y = 7. They cross at (0, 7) and (10, 7), and the value is the distance of 10 between
// them.
TEST_F(LinearDimTest, IntersectionPointsAndMeasuredValue) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 7));
    CComPtr<IXYZ> l, r;
    ASSERT_EQ(dim->get_IntLPt(&l), S_OK);
    ASSERT_EQ(dim->get_IntRPt(&r), S_OK);
    EXPECT_TRUE(PtNear(l, 0, 7));
    EXPECT_TRUE(PtNear(r, 10, 7));
    EXPECT_EQ(dim->ReCalVal(), S_OK);
    double v = 0;
    dim->get_Value(&v);
    EXPECT_DOUBLE_EQ(v, 10.0);
    // Locked: the value stays.
    dim->put_Value(3.0);
    dim->put_IsLockValue(VARIANT_TRUE);
    EXPECT_EQ(dim->ReCalVal(), S_FALSE);
    dim->GetMesurementValue(&v);
    EXPECT_DOUBLE_EQ(v, 3.0);
    // Parallel lines: no intersection points.
    dim->put_BorderLnAngle(0.0);
    CComPtr<IXYZ> none;
    EXPECT_EQ(dim->get_IntLPt(&none), S_FALSE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(LinearDimTest, EditLeadLineFlagTakesOnlyBooleans) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    VARIANT_BOOL vb = 0;
    // 5 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0). The put still answers S_OK, so only
    // reading the flag back shows that it was not set.
    EXPECT_EQ(dim->put_IsEditLeadLn(5), S_OK);
    dim->get_IsEditLeadLn(&vb);
    EXPECT_EQ(vb, VARIANT_FALSE);
    dim->put_IsEditLeadLn(VARIANT_TRUE);
    dim->get_IsEditLeadLn(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);
}

// The mode at the time of GetQelWrapper picks the wrapper's class: 0 gives the linear one, 1 the
// ordinate one. From then on the mode is fixed, since a change would leave the wrapper with the
// wrong class.
TEST_F(LinearDimTest, TheWrapperFollowsAndFreezesTheMode) {
    for (ULONG mode : {0u, 1u}) {
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
        dim->put_DimLnDirMode(mode);
        CComQIPtr<IKvQelObject> qel(dim);
        QelObject* wrapper = nullptr;
        ASSERT_EQ(qel->GetQelWrapper(&wrapper), S_OK);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->GetWrapperClassID(),
                  mode == 0 ? QelDbLinearDim::kWrapperClassID : QelDbOrdinateDim::kWrapperClassID);
        dim->put_DimLnDirMode(3);
        // Starts from 9, which is neither the frozen mode nor the refused 3.
        ULONG now = 9;
        dim->get_DimLnDirMode(&now);
        EXPECT_EQ(now, mode);
    }
}

TEST_F(LinearDimTest, SetParaTakesOneTurnOffTheAngles) {
    CComPtr<IKvDbDimLinear> dim = m_host.Db<IKvDbDimLinear>(DoDbDimLinear);
    const double turn = 2.0 * kPi;
    struct Case {
        double in, out;
    } cases[] = {{turn + 0.5, 0.5}, {turn, turn}, {-0.5, -0.5}, {2.0 * turn + 0.5, turn + 0.5}};
    for (const Case& c : cases) {
        // The result is not checked: a border angle of a whole turn is parallel to the dimension
        // line at 0, and for parallel lines SetPara sets the values but answers S_FALSE.
        dim->SetPara(RefPt(0, 0), RefPt(10, 0), Pt(5, 5), c.in, 0.0, 0, 0.0, nullptr, m_ipDim, nullptr,
                     nullptr, nullptr, nullptr);
        double b = 0;
        dim->get_BorderLnAngle(&b);
        EXPECT_DOUBLE_EQ(b, c.out) << c.in;
    }
    EXPECT_EQ(dim->SetPara(nullptr, RefPt(10, 0), Pt(5, 5), 0, 0, 0, 0, nullptr, m_ipDim, nullptr, nullptr,
                           nullptr, nullptr),
              E_INVALIDARG);
}

// The points are 10 apart, so the text 10 only repeats what the dimension would show and stays its
// own. The text 12 differs and becomes the user's.
TEST_F(LinearDimTest, SetParaMarksOnlyAnOtherTextAsTheUsers) {
    CComPtr<IKvDbDimLinear> dim = m_host.Db<IKvDbDimLinear>(DoDbDimLinear);
    VARIANT_BOOL user = -1;
    ASSERT_EQ(dim->SetPara(RefPt(0, 0), RefPt(10, 0), Pt(5, 5), kHalfPi, 0.0, 0, 0.0, CComBSTR(u"10"),
                           m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    dim->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE);
    ASSERT_EQ(dim->SetPara(RefPt(0, 0), RefPt(10, 0), Pt(5, 5), kHalfPi, 0.0, 0, 0.0, CComBSTR(u"12"),
                           m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    dim->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_TRUE);
    // Parallel lines: the values are set, the text is not placed.
    EXPECT_EQ(dim->SetPara(RefPt(0, 0), RefPt(10, 0), Pt(5, 5), 0.0, 0.0, 0, 0.0, nullptr, m_ipDim, nullptr,
                           nullptr, nullptr, nullptr),
              S_FALSE);
}

// The fit lookup once stored the deviations swapped and looked up the raw value instead of the shown one.
TEST_F(LinearDimTest, FitDeviationsComeFromTheShownValueUpperIntoUpTol) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 50, 0, 25, 10);
    dim->ReCalVal();
    CComPtr<IKvDbDimSymTol> sym;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimSymTol, &sym), S_OK);
    sym->SetPara(0.0, CComBSTR(u"H7"), 0.0, 0.0, 1);
    dim->put_Tolerance(CComQIPtr<IKvDbDimTol>(sym));
    CComBSTR base;
    ASSERT_EQ(dim->RegenBaseValue(&base), S_OK);
    CComPtr<IKvDbDimTol> held;
    dim->get_Tolerance(&held);
    // This pointer is kept for the rest of the test. Later lookups write into the same held
    // tolerance, so their results are read through it without fetching it again.
    CComQIPtr<IKvDbDimSymTol> got(held);
    ASSERT_NE(got, nullptr);
    double up = 0, down = 0, size = 0;
    got->get_UpTol(&up);
    got->get_DownTol(&down);
    got->get_BaseVal(&size);
    EXPECT_NEAR(up, 0.025, 1e-9);
    EXPECT_NEAR(down, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(size, 50.0);
    // The text shows 100 under a measurement scale of 2: the lookup is at 100.
    CComPtr<IKvDbObject> clone;
    // The scale is changed on a clone because m_ipDim is the style the fixture hands to its
    // dimensions.
    CComQIPtr<IKvDbObject>(m_ipDim)->Clone(&clone);
    CComQIPtr<IKvDimStyle> doubled(clone);
    ASSERT_NE(doubled, nullptr);
    doubled->SetMScale(2.0);
    dim->put_RefDimStyle(doubled);
    base.Empty();
    dim->RegenBaseValue(&base);
    got->get_UpTol(&up);
    got->get_BaseVal(&size);
    // The measured value is still 50, and 50 * 2 = 100 is what the text shows. H7 gives 0.035 at
    // 100 but 0.025 at 50, so both checks fail if the raw value is looked up.
    EXPECT_DOUBLE_EQ(size, 100.0);
    EXPECT_NEAR(up, 0.035, 1e-9);
    // An unknown code leaves the deviations.
    got->put_Symbol(CComBSTR(u"Q99"));
    base.Empty();
    dim->RegenBaseValue(&base);
    got->get_UpTol(&up);
    EXPECT_NEAR(up, 0.035, 1e-9);
}

// Before Generate the put only stores LocPt, and the text stays where it was. Afterwards the text
// follows the line.
TEST_F(LinearDimTest, LocPtPutStoresOnlyUntilGenerated) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    const XYZ txt = Get(dim, &IKvDbDimension::get_TxtLocPt);
    EXPECT_EQ(dim->put_LocPt(Pt(5, 9)), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), txt.x, txt.y));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(dim->put_LocPt(Pt(5, 12)), S_OK);
    const XYZ moved = Get(dim, &IKvDbDimension::get_TxtLocPt);
    // Measured from the text's place at y = 7, so the offset is 12 - 7 = 5, and the 9 stored in
    // between plays no part.
    EXPECT_NEAR(moved.y - txt.y, 5.0, 1e-6);
    // A dragged text stays where it was dragged.
    dim->put_DragTxtLoc(1);
    dim->put_TxtLocPt(Pt(30, 30));
    dim->put_LocPt(Pt(5, 2));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), 30, 30));
    LONG drag = 0;
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 1);
}

// A LocPt put whose intersection points cannot be computed once left LocPt moved.
TEST_F(LinearDimTest, AFailedPutLeavesTheDimensionAsItWas) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // Turns the extension lines parallel to the dimension line, so the puts below have no
    // intersection points to work with. Both must answer S_FALSE and put back what they had
    // changed: LocPt stays at (5, 7) and the left derive point at (0, 0).
    dim->put_BorderLnAngle(0.0);
    EXPECT_EQ(dim->put_LocPt(Pt(5, 20)), S_FALSE);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 7));
    EXPECT_EQ(dim->put_DeriveLPt(RefPt(-3, 0)), S_FALSE);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 7));
    CComPtr<IKvDbRefPt> left;
    dim->get_DeriveLPt(&left);
    CComPtr<IXYZ> at;
    left->GetCalcPt(VARIANT_FALSE, &at);
    EXPECT_TRUE(PtNear(at, 0, 0));
}

// The extension lines are upright, so only the x of a derive point counts. The left point at x =
// -10 gives the value 20 and LocPt at x = 0; the right one at x = 20 then gives 30 and x = 5.
// LocPt's y stays 7 throughout.
TEST_F(LinearDimTest, DeriveLPtPutKeepsTheOtherSideAndCentresLocPt) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    // Not generated: only stored.
    EXPECT_EQ(dim->put_DeriveLPt(RefPt(-2, 0)), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 7));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(dim->put_DeriveLPt(RefPt(-10, 3)), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, 7));
    double v = 0;
    dim->get_Value(&v);
    EXPECT_DOUBLE_EQ(v, 20.0);
    EXPECT_EQ(dim->put_DeriveRPt(RefPt(20, -4)), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 7));
    dim->get_Value(&v);
    EXPECT_DOUBLE_EQ(v, 30.0);
}

// Only the step across the dimension line counts. For (3, 4) the line moves by 4 - 7 = -3 and the
// x of 3 is ignored, because the ends slide along the extension lines. LocPt and the text move by
// the same step, and the value stays 10.
TEST_F(LinearDimTest, IntPtPutSlidesTheDimensionLine) {
    struct Case {
        double px, py, dy;
    } cases[] = {{3, 4, -3}, {3, 12, 5}, {0, 0, -7}};
    for (const Case& c : cases) {
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
        EXPECT_EQ(dim->put_IntLPt(Pt(c.px, c.py)), S_OK);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 7)) << "not generated: nothing moves";
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const XYZ txt = Get(dim, &IKvDbDimension::get_TxtLocPt);
        EXPECT_EQ(dim->put_IntLPt(Pt(c.px, c.py)), S_OK);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 7 + c.dy));
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), txt.x, txt.y + c.dy));
        double v = 0;
        dim->ReCalVal();
        dim->get_Value(&v);
        EXPECT_DOUBLE_EQ(v, 10.0);
    }
}

} // namespace
