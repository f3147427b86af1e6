// The diameter dimension as an entity: made by class id with its defaults, set all at once (a refused call
// changes nothing, a user text told against the shown value), its record, copy, transforms, relations and
// the property group it shares with the radius dimension.
#include "host/dorrin/CPIDManager.h"
#include "host/dorrin/PID.h"
#include "host/idl/ICoord.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "host/qel/QelDbDimensions.h"
#include "src/dim/radial/CKvDbDimDia.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/radial/DiaDimFixture.h"

#include <random>

namespace {

using DiaDimTest = KvDiaDimTest;

LONG StatusBits(IKvDbRefPt* i_ipPt, LONG i_lBits) {
    BOOL has = FALSE;
    i_ipPt->JudgeStatus(i_lBits, &has);
    return has ? i_lBits : 0;
}

TEST_F(DiaDimTest, ANewDiameterIsTypeThreeWithTheDiameterSign) {
    CComPtr<IKvDbDimDia> dim;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimDia, &dim), S_OK);
    LONG type = 0, drag = -1;
    EXPECT_EQ(dim->GetType(&type), S_OK);
    EXPECT_EQ(type, kDimTypeDia);
    CComBSTR prefix;
    dim->get_Prefix(&prefix);
    EXPECT_EQ(std::u16string(prefix.m_str), u"%c");
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 0);
    for (auto get : {&IKvDbDimDia::get_DimLPt, &IKvDbDimDia::get_DimRPt}) {
        CComPtr<IKvDbRefPt> pt;
        ASSERT_EQ((dim.p->*get)(&pt), S_OK);
        EXPECT_EQ(StatusBits(pt, 0x4000), 0x4000);
    }
    QelObject* wrapper = nullptr;
    ASSERT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(&wrapper), S_OK);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetWrapperClassID(), QelDbDiameterDim::kWrapperClassID);
    delete wrapper;
    EXPECT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(nullptr), E_INVALIDARG);
}

// A text the dimension shows itself is not the user's: on a dimension inside a scaled block the shown value
// is the measured one divided by the scale, and SetPara now compares with that.
TEST_F(DiaDimTest, SetParaMeasuresTheEndsAndTellsAUserTextByTheShownValue) {
    CComPtr<IKvDbDimDia> dim = NewDia(-15, -20, 15, 20, 5, 0);
    EXPECT_DOUBLE_EQ(Value(dim), 50.0);
    EXPECT_EQ(TextOf(dim), u"%c50");
    struct Case {
        const char16_t* text;
        double scale;
        VARIANT_BOOL user;
    } cases[] = {
        {u"50", 1.0, VARIANT_FALSE},
        {u"49", 1.0, VARIANT_TRUE},
        {u"50", 2.0, VARIANT_FALSE},
        {u"100", 2.0, VARIANT_TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        CComPtr<IKvDbObject> circle = CircleInTurnedBlock(0, 0, 25, 0.0);
        if (c.scale != 1.0) {
            CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
            mat->InitToScaleMat(Pt(0, 0), c.scale);
            CComQIPtr<InsertedObject>(m_ipInsert)->SetMatrix(mat);
        }
        // Inside a block scaled by 2 the measured 100 shows as 50.
        const double r = 25.0 * c.scale;
        CComPtr<IKvDbDimDia> typed;
        KvCreateByClsid(CLSID_KvDbDimDia, &typed);
        ASSERT_EQ(typed->SetPara(BoundInBlock(-r, 0, circle), BoundInBlock(r, 0, circle), Pt(0, 0), 0, 0.0,
                                 CComBSTR(c.text), m_ipDim, nullptr, CComBSTR(u"%c"), nullptr, nullptr),
                  S_OK);
        VARIANT_BOOL user = VARIANT_FALSE;
        typed->get_IsUserText(&user);
        EXPECT_EQ(user, c.user);
    }
    // An empty prefix is stored as given.
    CComPtr<IKvDbDimDia> bare;
    KvCreateByClsid(CLSID_KvDbDimDia, &bare);
    ASSERT_EQ(bare->SetPara(RefPt(0, 0), RefPt(8, 0), Pt(4, 0), 0, 0.0, nullptr, m_ipDim, nullptr, nullptr,
                            nullptr, nullptr),
              S_OK);
    EXPECT_EQ(TextOf(bare), u"8");
    // A locked value stays and is not measured again.
    bare->put_IsLockValue(VARIANT_TRUE);
    EXPECT_EQ(CComQIPtr<IKvDbDimension>(bare)->ReCalVal(), S_FALSE);
}

// SetPara with a text it cannot format stopped with E_FAIL after it had stored the points and texts; it now
// refuses before anything changes, as it does for missing points.
TEST_F(DiaDimTest, ARefusedSetParaLeavesTheDimensionAsItWas) {
    CComPtr<IKvDbDimDia> dim = NewDia(0, 0, 10, 0, 5, 0);
    CComPtr<IKvDbDimDia> bare;
    KvCreateByClsid(CLSID_KvDbDimDia, &bare);
    Obj(bare)->Validate(TRUE, nullptr);
    for (IKvDbDimDia* target : {dim.p, bare.p}) {
        const std::vector<BYTE> before = Saved(target);
        EXPECT_EQ(target->SetPara(nullptr, RefPt(0, 0), Pt(1, 1), 0, 1.0, nullptr, m_ipDim, nullptr, nullptr,
                                  nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(target->SetPara(RefPt(1, 0), nullptr, Pt(1, 1), 0, 1.0, nullptr, m_ipDim, nullptr, nullptr,
                                  nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(target->SetPara(RefPt(1, 0), RefPt(0, 0), nullptr, 0, 1.0, nullptr, m_ipDim, nullptr,
                                  nullptr, nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(Saved(target), before);
    }
    const std::vector<BYTE> before = Saved(bare);
    EXPECT_EQ(bare->SetPara(RefPt(7, 0), RefPt(0, 0), Pt(3, 0), 1, 2.0, CComBSTR(u"7"), nullptr, nullptr,
                            CComBSTR(u"P"), nullptr, CComBSTR(u"n")),
              E_FAIL);
    EXPECT_EQ(Saved(bare), before);
}

TEST_F(DiaDimTest, TheRecordIsTheTwoEndsAfterTheCommonOneAndRoundTrips) {
    CComPtr<IKvDbDimDia> dim = NewDia(-10.25, 2, 10.75, 2, 1, 2);
    dim->put_NoteText(CComBSTR(u"note"));
    dim->put_DragTxtLoc(1);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> first = Saved(dim);
    auto lastAt = [&](double i_dX) {
        BYTE b[8];
        std::memcpy(b, &i_dX, 8);
        const auto it = std::find_end(first.begin(), first.end(), b, b + 8);
        return it == first.end() ? -1 : static_cast<int>(it - first.begin());
    };
    EXPECT_GT(lastAt(-10.25), 0);
    EXPECT_LT(lastAt(-10.25), lastAt(10.75));
    // The second end's record closes the block: its x is followed by y, z, the ids, path and tags.
    EXPECT_EQ(first.size() - static_cast<std::size_t>(lastAt(10.75)), 8u + 8 + 8 + 4 + 4 + 4);

    CComPtr<IKvDbDimDia> fresh;
    KvCreateByClsid(CLSID_KvDbDimDia, &fresh);
    Obj(fresh)->Validate(TRUE, nullptr);
    const std::vector<BYTE> pristine = Saved(fresh);
    ASSERT_EQ(LoadInto(fresh, first), S_OK);
    EXPECT_EQ(Saved(fresh), first);
    LONG drag = -1;
    fresh->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 0) << "the drag state is not part of the record";
    EXPECT_TRUE(XYNear(LOf(fresh), -10.25, 2));
    EXPECT_TRUE(XYNear(ROf(fresh), 10.75, 2));

    CComPtr<IKvDbDimDia> target;
    KvCreateByClsid(CLSID_KvDbDimDia, &target);
    Obj(target)->Validate(TRUE, nullptr);
    ExpectEveryCutRefused(target, first, pristine, 5, 96);
    std::mt19937 random(43);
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

// The getters did not check their out-pointers; they answer E_INVALIDARG. A null DimRPt stays S_FALSE.
TEST_F(DiaDimTest, NullArgumentsAreRefusedWithTheRecordUnchanged) {
    CComPtr<IKvDbDimDia> dim = NewDia(-5, 0, 5, 0, 2, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> before = Saved(dim);
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    EXPECT_EQ(dim->get_DimLPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_DimRPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_DragTxtLoc(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_DimLPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_DimRPt(nullptr), S_FALSE);
    EXPECT_EQ(dim->RegenBaseValue(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->GetType(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->Trans(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetReltnByGrip(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetGrips(coord, nullptr), E_INVALIDARG);
    EXPECT_EQ(Obj(dim)->CopyFrom(nullptr), E_INVALIDARG);
    EXPECT_EQ(Obj(dim)->GetClassID(nullptr), E_INVALIDARG);
    EXPECT_EQ(Obj(dim)->GetRelations(0, nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetCategoryName(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetPropGroupColl(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetPropVal(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->SetPropVal(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->FilterMatchProp(nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
}

TEST_F(DiaDimTest, CopiesComeFromDiameters) {
    CComPtr<IKvDbDimDia> src = NewDia(1, -4, 1, 6, 1, 3);
    src->put_DragTxtLoc(2);
    CComPtr<IKvDbDimDia> dim = NewDia(-3, 0, 3, 0, 1, 0);
    ASSERT_EQ(Obj(dim)->CopyFrom(Obj(src)), S_OK);
    EXPECT_TRUE(XYNear(LOf(dim), 1, -4));
    EXPECT_TRUE(XYNear(ROf(dim), 1, 6));
    LONG drag = 0;
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 2);
    EXPECT_DOUBLE_EQ(Value(dim), 10.0);
    // A radius dimension gives only the dimension's common part.
    CComPtr<IKvDbDimRad> rad = NewRad(0, 0, 7, 0, 3, 0);
    EXPECT_EQ(Obj(dim)->CopyFrom(Obj(rad)), S_OK);
    EXPECT_TRUE(XYNear(LOf(dim), 1, -4));
    EXPECT_DOUBLE_EQ(Value(dim), 7.0);
}

TEST_F(DiaDimTest, TransformsMoveBothEndsAndKeepTheDiameter) {
    struct Case {
        const char* name;
        double scale, angle, dx;
        bool mirror;
        double lx, ly, rx, ry, value;
    } cases[] = {
        {"move", 1.0, 0.0, 5.0, false, 0, 0, 10, 0, 10},
        {"rotate", 1.0, kHalfPi, 0.0, false, 0, -5, 0, 5, 10},
        {"mirror", 1.0, 0.0, 0.0, true, 5, 0, -5, 0, 10},
        {"scale", 2.0, 0.0, 0.0, false, -10, 0, 10, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimDia> dim = NewDia(-5, 0, 5, 0, 2, 0);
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
        ASSERT_EQ(Ent(dim)->Trans(mat), S_OK);
        EXPECT_TRUE(XYNear(LOf(dim), c.lx, c.ly));
        EXPECT_TRUE(XYNear(ROf(dim), c.rx, c.ry));
        EXPECT_NEAR(Value(dim), c.value, 1e-9);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_FALSE(Pieces(dim).empty());
    }
}

TEST_F(DiaDimTest, BothEndsAreItsRelations) {
    CComPtr<IKvDbObject> circle = Circle(0, 0, 5);
    CComPtr<IKvDbDimDia> dim = NewDiaOn(BoundPt(-5, 0, circle), BoundPt(5, 0, circle), 2, 0);
    CComPtr<IKvDbReltnColl> rels = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_EQ(Obj(dim)->GetRelations(static_cast<LONG>(0x80000000u), rels), S_OK);
    ULONG count = 0;
    rels->GetCount(&count);
    EXPECT_GE(count, 2u);
    BOOL relate = FALSE;
    ASSERT_EQ(Obj(dim)->IsDirectRelateTo(static_cast<LONG>(0x80000000u), circle, &relate), S_OK);
    EXPECT_TRUE(relate);
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
    PID* pid = CPIDManager::GetSelfPID(circle);
    IKvDbObject* object = pid->m_pObject;
    pid->m_pObject = nullptr;
    EXPECT_EQ(Obj(dim)->AssertValid(), S_FALSE);
    pid->m_pObject = object;
}

// The radius dimension uses the same four keys; the diameter offers them in its own group.
TEST_F(DiaDimTest, TheSharedPropertiesInTheDiametersGroup) {
    CComPtr<IKvDbDimDia> dim = NewDia(-6.25, 0, 6.25, 0, 3, 0);
    const OwnPropGroup group = LastPropGroup(dim);
    CComBSTR category;
    Ent(dim)->GetCategoryName(&category);
    EXPECT_EQ(group.name, std::u16string(category.m_str));
    EXPECT_EQ(group.Keys(), (std::vector<LONG>{85, 66, 67, 68}));
    CLSID clsid{};
    Obj(dim)->GetClassID(&clsid);
    EXPECT_TRUE(clsid == CLSID_KvDbDimDia);

    struct Set {
        LONG key;
        CComVariant value;
        LONG override;
        SHORT stored;
    } sets[] = {
        {85, CComVariant(SHORT(1)), kDimOvrPrec, 1},
        {66, CComVariant(SHORT(1)), kDimOvrTxtAlign, 1},
        {67, CComVariant(SHORT(5)), kDimOvrDrawTxtFrm, -1},
        {67, CComVariant(SHORT(0)), kDimOvrDrawTxtFrm, 0},
    };
    for (const Set& s : sets) {
        SCOPED_TRACE(s.key);
        ASSERT_EQ(Ent(dim)->SetPropVal(Prop(s.key, s.value), nullptr), S_OK);
        CComVariant over;
        ASSERT_EQ(dim->GetOverrideProperty(s.override, &over), S_OK);
        EXPECT_EQ(over.vt, VT_I2);
        EXPECT_EQ(over.iVal, s.stored);
        EXPECT_FALSE(Pieces(dim).empty()) << "set and generated";
    }
    EXPECT_EQ(TextOf(dim), u"%c12.5");
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(68, CComVariant(SHORT(1))), nullptr), S_OK);
    VARIANT_BOOL reverse = VARIANT_FALSE;
    dim->get_IsArrowReverse(&reverse);
    EXPECT_EQ(reverse, VARIANT_TRUE);
    CComPtr<IKvDbProperty> read = Prop(68, CComVariant());
    ASSERT_EQ(Ent(dim)->GetPropVal(read), S_OK);
    CComVariant v;
    read->get_PropValue(&v);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 1);
    CComPtr<IKvDbDimRad> rad = NewRad(0, 0, 5, 0, 2, 0);
    for (IUnknown* any : {static_cast<IUnknown*>(dim.p), static_cast<IUnknown*>(rad.p)})
        for (LONG key : {66, 67, 68})
            EXPECT_EQ(Ent(any)->FilterMatchProp(Prop(key, CComVariant())), S_OK) << key;
    // Values that do not convert, and an alignment out of range, change nothing.
    const std::vector<BYTE> before = Saved(dim);
    EXPECT_EQ(Ent(dim)->SetPropVal(Prop(66, CComVariant(SHORT(3))), nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->SetPropVal(Prop(85, CComVariant(CComBSTR(u"many"))), nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
}

} // namespace
