// The jogged radius dimension as an entity: made by class id, set all at once (a refused call changes
// nothing, the given points are copied), measured from the bound arc or curve (a locked value and a straight
// stretch keep it), scaled inside a block, its record, copies, transforms and property group.
#include "host/db/RefPtObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/SafeArray.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/radial/BigArcDimFixture.h"
#include "tests/dim/radial/KvTestRoundCurve.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using BigArcDimTest = KvBigArcDimTest;

TEST_F(BigArcDimTest, ANewJoggedRadiusIsTypeTenWithItsOwnWrapper) {
    CComPtr<IKvDbDimBigArc> dim;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimBigArc, &dim), S_OK);
    LONG type = 0;
    EXPECT_EQ(dim->GetType(&type), S_OK);
    EXPECT_EQ(type, kDimTypeBigArc);
    CComBSTR category;
    ASSERT_EQ(Ent(dim)->GetCategoryName(&category), S_OK);
    EXPECT_EQ(std::u16string(category.m_str), u"Large radius");
    QelObject* wrapper = nullptr;
    ASSERT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(&wrapper), S_OK);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetWrapperClassID(), QelDbJoggedRadiusDim::kWrapperClassID);
    delete wrapper;
    EXPECT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(nullptr), E_INVALIDARG);
}

// SetPara took the given reference points themselves, so two dimensions could share one; they are copied.
TEST_F(BigArcDimTest, SetParaCopiesThePointsAndPlacesTheLocationOnTheFirstLeg) {
    CComPtr<IKvDbRefPt> l = RefPt(0, 100), r = RefPt(10, 20);
    CComPtr<IKvDbDimBigArc> dim = NewBigArcOn(l, XYZ(0, 60, 0), XYZ(10, 50, 0), r, XYZ(0, 0, 0));
    CComPtr<IKvDbRefPt> heldL, heldR;
    dim->get_DimLPt(&heldL);
    dim->get_DimRPt(&heldR);
    EXPECT_NE(heldL.p, l.p);
    EXPECT_NE(heldR.p, r.p);
    l->SetCalcPt(Pt(5, 5));
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 0, 100)) << "the given point is the caller's";
    EXPECT_TRUE(XYNear(FstOf(dim), 0, 60));
    EXPECT_TRUE(XYNear(SndOf(dim), 10, 50));
    EXPECT_TRUE(XYNear(RPtOf(dim), 10, 20));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, 80));
    // The bends are handed out as copies.
    CComPtr<IXYZ> fst;
    dim->get_MidFstPt(&fst);
    fst->PutXYZ(1, 2, 3);
    EXPECT_TRUE(XYNear(FstOf(dim), 0, 60));
    // The note point is the text point mirrored in the first leg; a text on the leg leaves it.
    for (SHORT vpos : {0, 1}) {
        m_ipDim->SetTxtVPos(vpos);
        CComPtr<IKvDbDimBigArc> noted;
        KvCreateByClsid(CLSID_KvDbDimBigArc, &noted);
        noted->put_TxtLocPt(Pt(7, 80));
        noted->put_NoteLocPt(Pt(1, 2));
        ASSERT_EQ(noted->SetPara(RefPt(0, 100), Pt(0, 60), Pt(10, 50), RefPt(10, 20), Pt(0, 0), 100.0,
                                 nullptr, m_ipDim, nullptr, nullptr, nullptr, CComBSTR(u"n")),
                  S_OK);
        EXPECT_TRUE(vpos == 0 ? XYNear(Get(noted, &IKvDbDimension::get_NoteLocPt), -7, 80)
                              : XYNear(Get(noted, &IKvDbDimension::get_NoteLocPt), 1, 2))
            << vpos;
    }
    m_ipDim->SetTxtVPos(0);
    // A free arc point is not measured: the given value stays.
    CComPtr<IKvDbDimBigArc> typed;
    KvCreateByClsid(CLSID_KvDbDimBigArc, &typed);
    ASSERT_EQ(typed->SetPara(RefPt(0, 100), Pt(0, 60), Pt(10, 50), RefPt(10, 20), Pt(0, 0), 100.0, nullptr,
                             m_ipDim, nullptr, CComBSTR(u"R"), nullptr, nullptr),
              S_OK);
    EXPECT_DOUBLE_EQ(Value(typed), 100.0);
    EXPECT_EQ(TextOf(typed), u"R100");
}

// The user-text test compared with the style's text of Value, while the text shows Value over the value
// scale: it compares with the shown value now.
TEST_F(BigArcDimTest, ATextEqualToTheShownValueIsNoUserText) {
    struct Case {
        const char16_t* text;
        bool user;
    } cases[] = {{u"100", false}, {u"99", true}, {u"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        CComPtr<IKvDbDimBigArc> dim;
        KvCreateByClsid(CLSID_KvDbDimBigArc, &dim);
        ASSERT_EQ(dim->SetPara(RefPt(0, 100), Pt(0, 60), Pt(10, 50), RefPt(10, 20), Pt(0, 0), 100.0,
                               CComBSTR(c.text), m_ipDim, nullptr, nullptr, nullptr, nullptr),
                  S_OK);
        VARIANT_BOOL user = VARIANT_FALSE;
        dim->get_IsUserText(&user);
        EXPECT_EQ(user == VARIANT_TRUE, c.user);
    }
}

// SetPara failed with E_FAIL for a text it could not compare after it had stored the points and texts; now
// every refusal comes first.
TEST_F(BigArcDimTest, ARefusedSetParaLeavesTheDimensionAsItWas) {
    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    CComPtr<IKvDbDimBigArc> bare;
    KvCreateByClsid(CLSID_KvDbDimBigArc, &bare);
    Obj(bare)->Validate(TRUE, nullptr);
    for (IKvDbDimBigArc* target : {dim.p, bare.p}) {
        const std::vector<BYTE> before = Saved(target);
        for (int missing = 0; missing < 5; ++missing) {
            CComPtr<IKvDbRefPt> l = missing == 0 ? nullptr : RefPt(1, 1),
                                r = missing == 3 ? nullptr : RefPt(2, 2);
            CComPtr<IXYZ> f = missing == 1 ? nullptr : Pt(3, 3), s = missing == 2 ? nullptr : Pt(4, 4),
                          c = missing == 4 ? nullptr : Pt(5, 5);
            EXPECT_EQ(
                target->SetPara(l, f, s, r, c, 1.0, nullptr, m_ipDim, nullptr, nullptr, nullptr, nullptr),
                E_INVALIDARG)
                << missing;
        }
        EXPECT_EQ(Saved(target), before);
    }
    const std::vector<BYTE> before = Saved(bare);
    EXPECT_EQ(bare->SetPara(RefPt(0, 100), Pt(0, 60), Pt(10, 50), RefPt(10, 20), Pt(0, 0), 2.0,
                            CComBSTR(u"7"), nullptr, nullptr, CComBSTR(u"P"), nullptr, CComBSTR(u"n")),
              E_FAIL);
    EXPECT_EQ(Saved(bare), before);
}

// The measured value: the bound arc's radius, the radius of curvature of another curve; a free point, a
// straight stretch and a locked value keep it. A curve's radius was stored with S_FALSE and a straight one
// as -1.
TEST_F(BigArcDimTest, TheValueIsTheRadiusOfWhatTheArcPointIsBoundTo) {
    KvTestRoundGeom* round = nullptr;
    CComPtr<IKvDbObject> curve = KvTestRoundCurve::Create(XYZ(0, 0, 0), 80, &round);
    CComPtr<IKvDbObject> poly = StraightCurve();
    struct Case {
        const char* name;
        CComPtr<IKvDbObject> bound;
        bool locked;
        HRESULT hr;
        double value;
    } cases[] = {
        {"arc", Arc(0, 0, 100, 0, kPi), false, S_OK, 100.0},
        {"round curve", curve, false, S_OK, 80.0},
        {"straight", poly, false, S_FALSE, 7.0},
        {"free", nullptr, false, S_FALSE, 7.0},
        {"locked arc", Arc(0, 0, 100, 0, kPi), true, S_FALSE, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbRefPt> l = c.bound != nullptr ? BoundPt(0, 100, c.bound) : RefPt(0, 100);
        CComPtr<IKvDbDimBigArc> dim =
            NewBigArcOn(l, XYZ(0, 60, 0), XYZ(10, 50, 0), RefPt(10, 20), XYZ(0, 0, 0));
        dim->put_Value(7.0);
        dim->put_IsLockValue(c.locked ? VARIANT_TRUE : VARIANT_FALSE);
        EXPECT_EQ(dim->ReCalVal(), c.hr);
        EXPECT_DOUBLE_EQ(Value(dim), c.value);
        // The arc point's setter, Update and a scaling transform remeasure only what is not locked.
        dim->put_Value(7.0);
        dim->put_DimLPt(l);
        LONG state = 0;
        Obj(dim)->Update(&state);
        EXPECT_DOUBLE_EQ(Value(dim), c.value);
    }
}

// A block insertion scaled by 2 holding an arc of radius 50: the value was the arc's own radius, which the
// text then halved again; it is the radius on the sheet now, and the text shows the block's radius unless
// the value is locked.
TEST_F(BigArcDimTest, InsideAScaledBlockTheTextShowsTheBlocksRadius) {
    CComPtr<IKvDbObject> arc = Arc(0, 0, 50, 0, kPi);
    CComPtr<InsertedObject> insert;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvBlockInsert, &insert), S_OK);
    CPIDManager::SetSelfPID(CComQIPtr<IKvDbObject>(insert));
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    mat->InitToScaleMat(Pt(0, 0), 2.0);
    insert->SetMatrix(mat);
    LONG insertId = 0;
    CComQIPtr<IKvDbObject>(insert)->GetID(&insertId);
    SAFEARRAY* ids = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG at = 0;
    SafeArrayPutElement(ids, &at, &insertId);
    VARIANT path;
    VariantInit(&path);
    path.vt = VT_ARRAY | VT_I4;
    path.parray = ids;
    CComPtr<IKvDbRefPt> l = RefPt(0, 100);
    ASSERT_EQ(l->SetReltnObj(path, arc), S_OK);
    VariantClear(&path);
    CComPtr<IKvDbDimBigArc> dim = NewBigArcOn(l, XYZ(0, 60, 0), XYZ(10, 50, 0), RefPt(10, 20), XYZ(0, 0, 0));
    EXPECT_DOUBLE_EQ(Value(dim), 100.0) << "measured where the block puts the arc";
    EXPECT_EQ(TextOf(dim), u"R50");
    dim->put_IsLockValue(VARIANT_TRUE);
    EXPECT_EQ(TextOf(dim), u"R100");
}

TEST_F(BigArcDimTest, TheRecordIsTheRadialOneThenTheBendsAndRoundTrips) {
    CComPtr<IKvDbDimBigArc> order = NewBigArcOn(RefPt(0.5, 100.25), XYZ(0.75, 60.5, 0), XYZ(10.125, 50.75, 0),
                                                RefPt(10.375, 20.25), XYZ(0.0625, 1.5, 0));
    const std::vector<BYTE> ordered = Saved(order);
    auto lastAt = [&](double i_dX) {
        BYTE b[8];
        std::memcpy(b, &i_dX, 8);
        const auto it = std::find_end(ordered.begin(), ordered.end(), b, b + 8);
        return it == ordered.end() ? -1 : static_cast<int>(it - ordered.begin());
    };
    EXPECT_GT(lastAt(100.25), 0);
    EXPECT_LT(lastAt(100.25), lastAt(20.25));
    EXPECT_LT(lastAt(20.25), lastAt(1.5));
    EXPECT_LT(lastAt(1.5), lastAt(60.5));
    EXPECT_LT(lastAt(60.5), lastAt(50.75));
    EXPECT_EQ(lastAt(50.75) + 16, static_cast<int>(ordered.size())) << "the second bend closes the record";

    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    dim->put_NoteText(CComBSTR(u"note"));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> first = Saved(dim);
    CComPtr<IKvDbDimBigArc> fresh;
    KvCreateByClsid(CLSID_KvDbDimBigArc, &fresh);
    Obj(fresh)->Validate(TRUE, nullptr);
    const std::vector<BYTE> pristine = Saved(fresh);
    ASSERT_EQ(LoadInto(fresh, first), S_OK);
    EXPECT_EQ(Saved(fresh), first);
    EXPECT_TRUE(XYNear(FstOf(fresh), 0, 60));
    EXPECT_TRUE(XYNear(SndOf(fresh), 10, 50));
    fresh->put_RefDimStyle(m_ipDim);
    ASSERT_EQ(Ent(fresh)->Generate(), S_OK);
    EXPECT_EQ(TextPoints(fresh).size(), 2u) << "the texts are rebuilt by the next generation";

    CComPtr<IKvDbDimBigArc> target;
    KvCreateByClsid(CLSID_KvDbDimBigArc, &target);
    Obj(target)->Validate(TRUE, nullptr);
    ExpectEveryCutRefused(target, first, pristine, 5, 96);
    std::mt19937 random(44);
    int failed = 0;
    for (int variant = 0; variant < 400; ++variant) {
        std::vector<BYTE> bytes = first;
        const int flips = 1 + static_cast<int>(random() % 3);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] ^= static_cast<BYTE>(1 + random() % 255);
        if (SUCCEEDED(LoadInto(target, bytes))) {
            ASSERT_EQ(LoadInto(target, pristine), S_OK);
            continue;
        }
        ++failed;
        ASSERT_EQ(Saved(target), pristine) << "variant " << variant;
    }
    EXPECT_GT(failed, 0);
}

TEST_F(BigArcDimTest, CopiesComeOnlyFromJoggedRadiusDimensions) {
    CComPtr<IKvDbDimBigArc> src =
        NewBigArcOn(RefPt(50, 0), XYZ(30, 0, 0), XYZ(25, 5, 0), RefPt(5, 5), XYZ(-1000, 0, 0));
    src->put_DragTxtLoc(2);
    src->put_NoteText(CComBSTR(u"n"));
    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    ASSERT_EQ(Obj(dim)->CopyFrom(Obj(src)), S_OK);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 50, 0));
    EXPECT_TRUE(XYNear(FstOf(dim), 30, 0));
    EXPECT_TRUE(XYNear(SndOf(dim), 25, 5));
    EXPECT_TRUE(XYNear(RPtOf(dim), 5, 5));
    EXPECT_TRUE(XYNear(CentreOf(dim), -1000, 0));
    LONG drag = 0;
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 2);
    EXPECT_EQ(Saved(dim), Saved(src));
    // A radius dimension has no bends: nothing is copied.
    CComPtr<IKvDbDimRad> rad = NewRad(0, 0, 30, 40, 15, 20);
    const std::vector<BYTE> before = Saved(dim);
    EXPECT_EQ(Obj(dim)->CopyFrom(Obj(rad)), S_FALSE);
    EXPECT_EQ(Saved(dim), before);
    // The radius dimension takes the points, the centre and the common part from a jogged one.
    ASSERT_EQ(Obj(rad)->CopyFrom(Obj(src)), S_OK);
    EXPECT_TRUE(XYNear(ArcPtOf(rad), 50, 0));
    EXPECT_TRUE(XYNear(CentreOf(rad), -1000, 0));
    EXPECT_EQ(TextOf(rad), TextOf(src));
}

TEST_F(BigArcDimTest, TransformsMoveEveryPointAndOnlyAScaleRemeasures) {
    struct Case {
        const char* name;
        double scale, angle, dx;
        bool mirror;
        double arcX, arcY, fstX, fstY, value;
        bool overridden;
    } cases[] = {
        {"move", 1.0, 0.0, 5.0, false, 5, 100, 5, 60, 100, false},
        {"rotate", 1.0, kHalfPi, 0.0, false, -100, 0, -60, 0, 100, false},
        {"mirror", 1.0, 0.0, 0.0, true, 0, 100, 0, 60, 100, false},
        // Bound to its arc, which the editor scales with it: measured again from the arc.
        {"scale", 2.0, 0.0, 0.0, false, 0, 200, 0, 120, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbObject> arc;
        CComPtr<IKvDbDimBigArc> dim = c.overridden ? NewBigArcOnArc(arc) : NewBigArc();
        dim->put_Value(100.0);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
        mat->InitToXYPlnMat();
        if (c.scale != 1.0)
            mat->InitToScaleMat(Pt(0, 0), c.scale);
        if (c.angle != 0.0)
            mat->RotRndZ(c.angle);
        if (c.mirror)
            mat->SetScaleByPt(Pt(0, 0), -1.0, 1.0, 1.0);
        if (c.dx != 0.0)
            mat->Move(Pt(c.dx, 0));
        if (arc != nullptr)
            CComQIPtr<IKvDbEntity>(arc)->Trans(mat);
        ASSERT_EQ(Ent(dim)->Trans(mat), S_OK);
        EXPECT_TRUE(DispPieces(dim).empty()) << "generated again at the next draw";
        EXPECT_TRUE(XYNear(ArcPtOf(dim), c.arcX, c.arcY));
        EXPECT_TRUE(XYNear(FstOf(dim), c.fstX, c.fstY));
        EXPECT_TRUE(XYNear(CentreOf(dim), c.dx, 0));
        EXPECT_NEAR(Value(dim), c.value, 1e-9);
        CComVariant over;
        EXPECT_EQ(dim->GetOverrideProperty(kDimOvrScale, &over) == S_OK, c.overridden);
        if (c.overridden) {
            EXPECT_DOUBLE_EQ(over.dblVal, 2.0);
        }
    }
}

TEST_F(BigArcDimTest, ThePropertyGroupShowsThePrecisionAndTheFrame) {
    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    dim->put_Value(100.0);
    const OwnPropGroup group = LastPropGroup(dim);
    EXPECT_EQ(group.name, u"Large radius");
    EXPECT_EQ(group.Keys(), (std::vector<LONG>{85, 67}));
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(85, CComVariant(SHORT(2))), nullptr), S_OK);
    EXPECT_FALSE(Pieces(dim).empty()) << "set and generated";
    const int unframed = UntaggedLines(dim);
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(67, CComVariant(SHORT(1))), nullptr), S_OK);
    EXPECT_EQ(UntaggedLines(dim), unframed + 4) << "the frame's four sides";
    for (auto [key, value] : {std::pair{85L, SHORT(2)}, std::pair{67L, SHORT(1)}}) {
        CComPtr<IKvDbProperty> read = Prop(key, CComVariant());
        ASSERT_EQ(Ent(dim)->GetPropVal(read), S_OK);
        CComVariant v;
        read->get_PropValue(&v);
        EXPECT_EQ(v.vt, VT_I2) << key;
        EXPECT_EQ(v.iVal, value) << key;
    }
    EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(67, CComVariant())), S_OK);
    for (LONG key : {66L, 68L})
        EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(key, CComVariant())), S_FALSE) << key;
    // The radius dimension's other keys are not this one's.
    EXPECT_NE(Ent(dim)->GetPropVal(Prop(66, CComVariant())), S_OK);
    const std::vector<BYTE> before = Saved(dim);
    for (LONG key : {85L, 67L})
        EXPECT_EQ(Ent(dim)->SetPropVal(Prop(key, CComVariant(CComBSTR(u"many"))), nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
}

} // namespace
