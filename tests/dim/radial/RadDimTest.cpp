// The radius dimension as an entity: made by class id with its defaults, set all at once (a refused call
// changes nothing), measured with the fits lookup at the shown value, scaled inside a block, its record,
// copy, transforms, validity and property group.
#include "host/db/DbEntityObjects.h"
#include "host/db/RefPtObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/dorrin/PID.h"
#include "host/idl/ICoord.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/SafeArray.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/entity/KvHostObjects.h"
#include "src/tolerance/CKvDbDimSymTol.h"
#include "tests/dim/radial/RadDimFixture.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using RadDimTest = KvRadDimTest;

TEST_F(RadDimTest, ANewRadiusIsTypeFourWithPrefixR) {
    CComPtr<IKvDbDimRad> dim;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimRad, &dim), S_OK);
    LONG type = 0, drag = -1;
    EXPECT_EQ(dim->GetType(&type), S_OK);
    EXPECT_EQ(type, kDimTypeRad);
    CComBSTR prefix;
    dim->get_Prefix(&prefix);
    EXPECT_EQ(std::u16string(prefix.m_str), u"R");
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 0);
    QelObject* wrapper = nullptr;
    ASSERT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(&wrapper), S_OK);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetWrapperClassID(), QelDbRadiusDim::kWrapperClassID);
    delete wrapper;
}

TEST_F(RadDimTest, SetParaMeasuresFromTheCentreAndTellsAUserText) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 30, 40, 15, 20);
    EXPECT_DOUBLE_EQ(Value(dim), 50.0);
    EXPECT_EQ(TextOf(dim), u"R50");
    VARIANT_BOOL user = VARIANT_TRUE;
    dim->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE);
    CComPtr<IKvDbDimRad> typed;
    KvCreateByClsid(CLSID_KvDbDimRad, &typed);
    ASSERT_EQ(typed->SetPara(RefPt(30, 40), RefPt(0, 0), Pt(15, 20), Pt(0, 0), 0, 0.0, CComBSTR(u"50"),
                             m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    typed->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE) << "the formatted value itself";
    ASSERT_EQ(typed->SetPara(RefPt(30, 40), RefPt(0, 0), Pt(15, 20), Pt(0, 0), 0, 0.0, CComBSTR(u"49"),
                             m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    typed->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_TRUE);
    // A locked value stays through SetPara and is shown unscaled.
    typed->put_IsLockValue(VARIANT_TRUE);
    typed->put_IsUserText(VARIANT_FALSE);
    ASSERT_EQ(typed->SetPara(RefPt(3, 4), RefPt(0, 0), Pt(1, 1), Pt(0, 0), 0, 12.0, nullptr, m_ipDim, nullptr,
                             nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_DOUBLE_EQ(Value(typed), 12.0);
    EXPECT_EQ(typed->ReCalVal(), S_FALSE);
}

// SetPara with a text and no style failed after it had set the points, the value and the texts; it now
// refuses before anything changes, as it does for missing points.
TEST_F(RadDimTest, ARefusedSetParaLeavesTheDimensionAsItWas) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 10, 0, 5, 0);
    CComPtr<IKvDbDimRad> bare;
    KvCreateByClsid(CLSID_KvDbDimRad, &bare);
    Obj(bare)->Validate(TRUE, nullptr);
    for (IKvDbDimRad* target : {dim.p, bare.p}) {
        const std::vector<BYTE> before = Saved(target);
        EXPECT_EQ(target->SetPara(nullptr, RefPt(0, 0), Pt(1, 1), Pt(0, 0), 0, 1.0, nullptr, m_ipDim, nullptr,
                                  nullptr, nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(target->SetPara(RefPt(1, 0), RefPt(0, 0), Pt(1, 1), nullptr, 0, 1.0, nullptr, m_ipDim,
                                  nullptr, nullptr, nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(target->SetPara(RefPt(1, 0), RefPt(0, 0), nullptr, Pt(0, 0), 0, 1.0, nullptr, m_ipDim,
                                  nullptr, nullptr, nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(Saved(target), before);
    }
    const std::vector<BYTE> before = Saved(bare);
    EXPECT_EQ(bare->SetPara(RefPt(7, 0), RefPt(0, 0), Pt(3, 0), Pt(0, 0), 1, 2.0, CComBSTR(u"7"), nullptr,
                            nullptr, CComBSTR(u"P"), nullptr, CComBSTR(u"n")),
              E_FAIL);
    EXPECT_EQ(Saved(bare), before);
    // Without a text, no style is needed.
    EXPECT_EQ(bare->SetPara(RefPt(7, 0), RefPt(0, 0), Pt(3, 0), Pt(0, 0), 1, 2.0, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_DOUBLE_EQ(Value(bare), 7.0);
}

CComPtr<IKvDbDimSymTol> HeldSym(IKvDbDimension* i_ipDim) {
    CComPtr<IKvDbDimTol> held;
    i_ipDim->get_Tolerance(&held);
    return CComQIPtr<IKvDbDimSymTol>(held);
}

// The fits lookup wrote the upper deviation into DownTol and the lower into UpTol, and ran before the
// out-pointer and the style were checked; now the upper goes up, at the value the text shows, and a refused
// call changes nothing.
TEST_F(RadDimTest, AFitIsLookedUpAtTheShownRadiusUpperIntoUpTol) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 25, 0, 12, 0);
    CComPtr<IKvDbDimSymTol> sym;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimSymTol, &sym), S_OK);
    sym->SetPara(0.0, CComBSTR(u"H7"), 0.0, 0.0, 1);
    dim->put_Tolerance(CComQIPtr<IKvDbDimTol>(sym));
    sym = HeldSym(dim);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(dim->RegenBaseValue(nullptr), E_INVALIDARG);
    double up = -1, down = -1, size = -1;
    sym->get_UpTol(&up);
    EXPECT_DOUBLE_EQ(up, 0.0) << "a refused call looks nothing up";
    CComBSTR base;
    ASSERT_EQ(dim->RegenBaseValue(&base), S_OK);
    EXPECT_EQ(std::u16string(base.m_str), u"25");
    sym->get_UpTol(&up);
    sym->get_DownTol(&down);
    sym->get_BaseVal(&size);
    EXPECT_NEAR(up, 0.021, 1e-12);
    EXPECT_NEAR(down, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(size, 25.0);
    // A user text leaves the tolerance alone.
    sym->put_UpTol(1.0);
    dim->put_Text(CComBSTR(u"R25"));
    base.Empty();
    dim->RegenBaseValue(&base);
    sym->get_UpTol(&up);
    EXPECT_DOUBLE_EQ(up, 1.0);
}

// A block insertion scaled by 2 holding the circle: the text shows half the measured radius, unless the
// value is locked.
TEST_F(RadDimTest, InsideAScaledBlockTheTextShowsTheBlocksRadius) {
    CComPtr<IKvDbObject> circle = Circle(0, 0, 5);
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
    CComPtr<IKvDbRefPt> arc = RefPt(10, 0);
    ASSERT_EQ(arc->SetReltnObj(path, circle), S_OK);
    VariantClear(&path);
    CComPtr<IKvDbDimRad> dim = NewRadOn(arc, RefPt(0, 0), 0, 0, 5, 0);
    EXPECT_DOUBLE_EQ(Value(dim), 10.0);
    EXPECT_EQ(TextOf(dim), u"R5");
    dim->put_IsLockValue(VARIANT_TRUE);
    EXPECT_EQ(TextOf(dim), u"R10");
}

TEST_F(RadDimTest, TheRecordIsTheRadialOneInItsOrderAndRoundTrips) {
    CComPtr<IKvDbDimRad> dim = NewRad(1, 2, 11, 2, 6, 2);
    dim->put_NoteText(CComBSTR(u"note"));
    dim->put_DragTxtLoc(1);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> first = Saved(dim);
    CComPtr<IKvDbDimRad> probe = NewRad(7, 8, 9, 10, 0, 0);
    // The radial part closes the data block: the arc point's record, DimRPt's, then the centre's.
    CComPtr<IKvDbDimRad> order = NewRadOn(RefPt(11.25, 2), RefPt(5.75, 2), 1.125, 2, 6, 2);
    const std::vector<BYTE> ordered = Saved(order);
    auto lastAt = [&](double i_dX) {
        BYTE b[8];
        std::memcpy(b, &i_dX, 8);
        const auto it = std::find_end(ordered.begin(), ordered.end(), b, b + 8);
        return it == ordered.end() ? -1 : static_cast<int>(it - ordered.begin());
    };
    EXPECT_LT(lastAt(11.25), lastAt(5.75));
    EXPECT_LT(lastAt(5.75), lastAt(1.125));
    EXPECT_GT(lastAt(11.25), 0);

    CComPtr<IKvDbDimRad> fresh;
    KvCreateByClsid(CLSID_KvDbDimRad, &fresh);
    Obj(fresh)->Validate(TRUE, nullptr);
    const std::vector<BYTE> pristine = Saved(fresh);
    ASSERT_EQ(LoadInto(fresh, first), S_OK);
    EXPECT_EQ(Saved(fresh), first);
    LONG drag = -1;
    fresh->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 0) << "the drag state is not part of the record";
    EXPECT_TRUE(XYNear(CentreOf(fresh), 1, 2));
    EXPECT_TRUE(XYNear(ArcPtOf(fresh), 11, 2));
    // Loading into an existing dimension keeps its drag state.
    probe->put_DragTxtLoc(2);
    ASSERT_EQ(LoadInto(probe, first), S_OK);
    probe->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 2);

    CComPtr<IKvDbDimRad> target;
    KvCreateByClsid(CLSID_KvDbDimRad, &target);
    Obj(target)->Validate(TRUE, nullptr);
    ExpectEveryCutRefused(target, first, pristine, 5, 96);
    // Flipped bytes: a record that loads changes the dimension; one that fails leaves it byte-identical.
    std::mt19937 random(42);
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

TEST_F(RadDimTest, NullArgumentsAreRefusedWithTheRecordUnchanged) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 10, 0, 5, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> before = Saved(dim);
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    EXPECT_EQ(dim->put_CenPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_DimLPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_DimRPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->RegenBaseValue(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_CenPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->Trans(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetReltnByGrip(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetGrips(coord, nullptr), E_INVALIDARG);
    EXPECT_EQ(Obj(dim)->CopyFrom(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetPropGroupColl(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetPropVal(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->FilterMatchProp(nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
}

TEST_F(RadDimTest, CopiesComeFromRadialDimensions) {
    CComPtr<IKvDbDimRad> src = NewRad(1, 1, 1, 9, 1, 5);
    src->put_DragTxtLoc(2);
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 3, 0, 1, 0);
    ASSERT_EQ(Obj(dim)->CopyFrom(Obj(src)), S_OK);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 1, 9));
    EXPECT_TRUE(XYNear(CentreOf(dim), 1, 1));
    LONG drag = 0;
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 2);
    EXPECT_DOUBLE_EQ(Value(dim), 8.0);
    // Another kind gives only the dimension's common part.
    CComPtr<IKvDbDimLinear> linear = NewLinear(0, 0, 20, 0, 10, 5);
    EXPECT_EQ(Obj(dim)->CopyFrom(Obj(linear)), S_OK);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 1, 9));
    EXPECT_DOUBLE_EQ(Value(dim), 20.0);
}

TEST_F(RadDimTest, TransformsMoveEveryPointAndOnlyAScaleRemeasures) {
    struct Case {
        const char* name;
        double scale, angle, dx;
        bool mirror;
        double arcX, arcY, value;
        bool overridden;
    } cases[] = {
        {"move", 1.0, 0.0, 5.0, false, 15, 0, 10, false},
        {"rotate", 1.0, kHalfPi, 0.0, false, 0, 10, 10, false},
        {"mirror", 1.0, 0.0, 0.0, true, -10, 0, 10, false},
        {"almost one", 1.0 + 1e-11, 0.0, 0.0, false, 10, 0, 10, false},
        {"scale", 2.0, 0.0, 0.0, false, 20, 0, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 10, 0, 5, 0);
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
        EXPECT_TRUE(DispPieces(dim).empty()) << "generated again at the next draw";
        EXPECT_TRUE(XYNear(ArcPtOf(dim), c.arcX, c.arcY));
        EXPECT_TRUE(XYNear(CentreOf(dim), c.dx, 0));
        EXPECT_NEAR(Value(dim), c.value, 1e-9);
        CComVariant over;
        EXPECT_EQ(dim->GetOverrideProperty(kDimOvrScale, &over) == S_OK, c.overridden);
        if (c.overridden) {
            EXPECT_DOUBLE_EQ(over.dblVal, 2.0);
        }
    }
}

// AssertValid answered S_OK whatever the reference points' check found; it now tells a dangling binding
// with S_FALSE, after both points were checked and cleared.
TEST_F(RadDimTest, AssertValidTellsADanglingBinding) {
    CComPtr<IKvDbObject> circle = Circle(0, 0, 10);
    CComPtr<IKvDbDimRad> dim = NewRadOn(BoundPt(10, 0, circle), RefPt(0, 0), 0, 0, 5, 0);
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
    // The circle's identity record stays while its object is gone, as a deleted entity's does.
    PID* pid = CPIDManager::GetSelfPID(circle);
    IKvDbObject* object = pid->m_pObject;
    pid->m_pObject = nullptr;
    EXPECT_EQ(Obj(dim)->AssertValid(), S_FALSE);
    pid->m_pObject = object;
    CComPtr<IKvDbRefPt> l;
    dim->get_DimLPt(&l);
    BOOL bound = TRUE;
    l->JudgeStatus(kKvRefPtStatusBound, &bound);
    EXPECT_FALSE(bound);
}

TEST_F(RadDimTest, ThePropertyGroupShowsAndSetsItsFourKeys) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 12.5, 0, 6, 0);
    const OwnPropGroup group = LastPropGroup(dim);
    CComBSTR category;
    Ent(dim)->GetCategoryName(&category);
    EXPECT_EQ(group.name, std::u16string(category.m_str));
    std::vector<LONG> choiceCounts;
    for (const CComPtr<IKvDbProperty>& p : group.props) {
        LONG count = 0;
        if (CComQIPtr<IKvDbEnumProperty> e(p); e != nullptr)
            e->GetItemCount(&count);
        choiceCounts.push_back(count);
    }
    EXPECT_EQ(group.Keys(), (std::vector<LONG>{85, 66, 67, 68}));
    EXPECT_EQ(choiceCounts, (std::vector<LONG>{0, 3, 2, 2}));

    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(85, CComVariant(SHORT(1))), nullptr), S_OK);
    EXPECT_FALSE(Pieces(dim).empty()) << "set and generated";
    EXPECT_EQ(TextOf(dim), u"R12.5");
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(68, CComVariant(SHORT(1))), nullptr), S_OK);
    struct Read {
        LONG key;
        SHORT value;
    } reads[] = {{85, 1}, {66, 0}, {67, 0}, {68, 1}};
    for (const Read& r : reads) {
        CComPtr<IKvDbProperty> read = Prop(r.key, CComVariant());
        ASSERT_EQ(Ent(dim)->GetPropVal(read), S_OK);
        CComVariant v;
        read->get_PropValue(&v);
        EXPECT_EQ(v.vt, VT_I2) << r.key;
        EXPECT_EQ(v.iVal, r.value) << r.key;
    }
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(66, CComVariant(SHORT(2))), nullptr), S_OK);
    for (LONG key : {66, 67, 68})
        EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(key, CComVariant())), S_OK) << key;
    EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(87, CComVariant())), S_FALSE);
}

// The own keys took the low 16 bits of whatever the VARIANT held; a value that does not convert to a 16-bit
// integer, and an alignment outside 0 to 2, are refused with the dimension unchanged.
TEST_F(RadDimTest, PropertyValuesThatDoNotConvertAreRefused) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 10, 0, 5, 0);
    const std::vector<BYTE> before = Saved(dim);
    struct Case {
        LONG key;
        CComVariant value;
    } cases[] = {
        {85, CComVariant(CComBSTR(u"many"))},
        {66, CComVariant(LONG(65536 + 1))},
        {66, CComVariant(SHORT(3))},
        {66, CComVariant(SHORT(-1))},
        {67, CComVariant(1e9)},
        {68, CComVariant(CComBSTR(u"many"))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ent(dim)->SetPropVal(Prop(c.key, c.value), nullptr), E_INVALIDARG) << c.key;
        EXPECT_EQ(Saved(dim), before) << c.key;
    }
    EXPECT_EQ(Ent(dim)->SetPropVal(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->SetPropVal(Prop(66, CComVariant(LONG(1))), nullptr), S_OK) << "a long that fits";
}

} // namespace
