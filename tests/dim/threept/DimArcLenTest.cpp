// The arc-length dimension as data: creation, the measured length, SetPara, the setters before and after
// generation, the record, copy, transforms, grips, properties, and following a bound arc.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/ICoord.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/threept/ThreePtDimFixture.h"

namespace {

const XYZ kO(0, 0, 0);

class DimArcLenTest : public KvThreePtDimTest {
protected:
    // The arc of radius 10 about the origin from 0 degrees counter-clockwise to the given angle, the
    // location at the given direction and distance.
    CComPtr<IKvDbDimArcLen> Arc(double i_dDeg, double i_dLocDeg, double i_dLocLen, BSTR i_bsText = nullptr) {
        return NewArc(kO, Dir(0, 10), Dir(i_dDeg, 10), Dir(i_dLocDeg, i_dLocLen), i_bsText);
    }
    static std::u16string Base(IKvDbDimension* i_ipDim) {
        CComBSTR base;
        i_ipDim->get_BaseValue(&base);
        return base.m_str == nullptr ? std::u16string() : std::u16string(base.m_str, base.Length());
    }
};

TEST_F(DimArcLenTest, MadeByTheFactoryRefusingNulls) {
    CComPtr<IKvDbDimArcLen> dim = MakeArc();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->get_EPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_TopPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->RegenBaseValue(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->SetPara(RefPt(0, 0), RefPt(1, 0), nullptr, Pt(1, 1), 0, nullptr, m_ipDim, nullptr, nullptr,
                           nullptr, nullptr),
              E_INVALIDARG);
}

// The value is the measured length whatever SetPara is given; the location goes to the middle of the arc at
// its distance, or of the other arc when it lies outside the sweep.
TEST_F(DimArcLenTest, SetParaMeasuresAndPlacesTheLocation) {
    struct Case {
        const char* name;
        double deg, locDeg, locLen, midDeg;
    } const cases[] = {
        {"quarter", 90, 30, 15, 45},
        {"obtuse", 150, 140, 20, 75},
        {"reflex", 270, 100, 14, 135},
        {"outside the sweep", 90, 200, 15, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimArcLen> dim = Arc(c.deg, c.locDeg, c.locLen);
        EXPECT_NEAR(Value(dim), 10 * c.deg * kTestPi / 180, 1e-9);
        EXPECT_NEAR(Loc(dim).x, Dir(c.midDeg, c.locLen).x, 1e-9);
        EXPECT_NEAR(Loc(dim).y, Dir(c.midDeg, c.locLen).y, 1e-9);
        EXPECT_NEAR(TxtLoc(dim).y, Loc(dim).y, 1e-12);
    }
}

// The given text is compared with the formatted measured length, not with the value SetPara was given; the
// given points are copied.
TEST_F(DimArcLenTest, SetParaTellsATypedTextFromTheMeasuredLength) {
    CComPtr<IKvDbDimArcLen> plain = Arc(90, 45, 15);
    const std::u16string formatted = Base(plain);
    EXPECT_FALSE(formatted.empty());
    CComBSTR same(formatted.c_str());
    CComPtr<IKvDbDimArcLen> equal = Arc(90, 45, 15, same);
    VARIANT_BOOL user = VARIANT_TRUE;
    equal->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE);
    CComPtr<IKvDbDimArcLen> typed = Arc(90, 45, 15, CComBSTR(u"long"));
    typed->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_TRUE);
    EXPECT_EQ(Base(typed), u"long");

    CComPtr<IKvDbRefPt> s = RefPt(10, 0);
    CComPtr<IKvDbDimArcLen> dim = MakeArc();
    ASSERT_EQ(dim->SetPara(RefPt(0, 0), s, RefPt(0, 10), Pt(5, 5), 0, nullptr, m_ipDim, nullptr, nullptr,
                           nullptr, nullptr),
              S_OK);
    CComPtr<IKvDbRefPt> mine;
    dim->get_SPt(&mine);
    EXPECT_NE(mine.p, s.p);
    s->SetCalcPt(Pt(-10, 0));
    EXPECT_EQ(dim->ReCalVal(), S_OK);
    EXPECT_NEAR(Value(dim), 5 * kTestPi, 1e-9);
}

TEST_F(DimArcLenTest, SettersOfAGeneratedDimension) {
    struct Case {
        const char* name;
        int which; // 0 centre, 1 start, 2 end, 3 location
        XYZ to;
        bool textSet;
        double value, midDeg, radius;
    };
    const Case cases[] = {
        {"end widens", 2, Dir(180, 10), false, 10 * kTestPi, 90, 15},
        {"end with an own text", 2, Dir(180, 10), true, 5 * kTestPi, 90, 15},
        {"location farther out", 3, Dir(10, 30), false, 5 * kTestPi, 45, 30},
        {"location in the other sector keeps the arc", 3, Dir(225, 20), false, 5 * kTestPi, 45, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimArcLen> dim = Arc(90, 45, 15);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        dim->put_TxtLocPt(Pt(Loc(dim).x, Loc(dim).y));
        if (c.textSet)
            dim->put_Text(CComBSTR(u"x"));
        switch (c.which) {
        case 2:
            EXPECT_EQ(dim->put_EPt(RefPt(c.to.x, c.to.y)), S_OK);
            break;
        default:
            EXPECT_EQ(dim->put_LocPt(Pt(c.to.x, c.to.y)), S_OK);
        }
        EXPECT_NEAR(Value(dim), c.value, 1e-9);
        EXPECT_NEAR(Loc(dim).x, Dir(c.midDeg, c.radius).x, 1e-9);
        EXPECT_NEAR(Loc(dim).y, Dir(c.midDeg, c.radius).y, 1e-9);
        EXPECT_NEAR(TxtLoc(dim).x, Loc(dim).x, 1e-12);
    }
    // A moved centre that leaves the location outside the sweep puts it at the middle of the other arc.
    m_ipDim->SetArcLenStyle(1);
    CComPtr<IKvDbDimArcLen> dim = Arc(90, 45, 5);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(dim->put_TopPt(RefPt(8, 6)), S_OK);
    const XYZ want = OtherMiddleAfterCentreMoved();
    EXPECT_NEAR(Loc(dim).x, want.x, 1e-9);
    EXPECT_NEAR(Loc(dim).y, want.y, 1e-9);
    // Never generated: the setters store only.
    CComPtr<IKvDbDimArcLen> fresh = Arc(90, 45, 15);
    fresh->put_EPt(RefPt(-10, 0));
    fresh->put_LocPt(Pt(3, -3));
    EXPECT_NEAR(Value(fresh), 5 * kTestPi, 1e-9);
    EXPECT_NEAR(Loc(fresh).x, 3, 1e-12);
}

TEST_F(DimArcLenTest, ALockedValueIsNotRemeasured) {
    CComPtr<IKvDbDimArcLen> dim = Arc(90, 45, 15);
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(3.0);
    CComPtr<IKvDbRefPt> e;
    dim->get_EPt(&e);
    e->SetCalcPt(Pt(-10, 0));
    EXPECT_EQ(dim->ReCalVal(), S_FALSE);
    EXPECT_NEAR(Value(dim), 3.0, 1e-12);
    double scale = 0;
    EXPECT_EQ(CComQIPtr<IKvDbDimension>(dim)->GetMesurementValue(&scale), S_OK);
    EXPECT_NEAR(scale, 3.0, 1e-12);
}

// The class's fields written out by hand after the end of the common record (no tolerance, no overrides):
// TopPt, SPt, EPt, each in the reference point's own record.
TEST_F(DimArcLenTest, TheRecordHoldsItsPointsInTableOrder) {
    CComPtr<IKvDbDimArcLen> dim = NewArc(XYZ(1, 2, 0), XYZ(11, 2, 0), XYZ(1, 12, 0), XYZ(9, 9, 0));
    KvRecordBytes tail;
    tail.I32(0).I32(0).FreeRefPt(1, 2).FreeRefPt(11, 2).FreeRefPt(1, 12);
    EXPECT_EQ(KvRecordTail(KvRecordDataBlock(Saved(dim)), tail.Bytes().size()), tail.Bytes());
}

TEST_F(DimArcLenTest, RecordRoundTripsAndTruncationsFailCleanly) {
    CComPtr<IKvDbDimArcLen> dim = Arc(120, 60, 20);
    dim->put_Prefix(CComBSTR(u"~"));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> bytes = Saved(dim);
    CComPtr<IKvDbDimArcLen> copy = MakeArc();
    ASSERT_EQ(LoadInto(copy, bytes), S_OK);
    EXPECT_EQ(Saved(copy), bytes);
    EXPECT_NEAR(Value(copy), 10 * 2 * kTestPi / 3, 1e-9);
    CComPtr<IKvDbDimArcLen> target = Arc(90, 45, 15);
    ExpectEveryCutRefused(target, bytes, Saved(target), 7);
}

TEST_F(DimArcLenTest, CopyTakesEverythingAndRefusesOtherKinds) {
    CComPtr<IKvDbDimArcLen> dim = Arc(120, 60, 20);
    dim->put_Postfix(CComBSTR(u"!"));
    CComPtr<IKvDbDimArcLen> copy = MakeArc();
    ASSERT_EQ(Obj(copy)->CopyFrom(Obj(dim)), S_OK);
    EXPECT_EQ(Saved(copy), Saved(dim));
    EXPECT_EQ(Obj(copy)->CopyFrom(Obj(MakeAng())), S_FALSE);
}

// A mirror keeps the measured arc: its ends are exchanged so that it still runs counter-clockwise.
TEST_F(DimArcLenTest, TransformsKeepTheMeasuredArc) {
    CComPtr<IKvDbDimArcLen> dim = Arc(60, 30, 20);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
    mirror->SetScaleByPt(Pt(0, 0), -1.0, 1.0, 1.0);
    EXPECT_EQ(Ent(dim)->Trans(mirror), S_OK);
    EXPECT_TRUE(Pieces(dim).empty());
    EXPECT_EQ(dim->ReCalVal(), S_OK);
    EXPECT_NEAR(Value(dim), 10 * kTestPi / 3, 1e-9);
    CComPtr<IKvDbRefPt> s;
    dim->get_SPt(&s);
    EXPECT_NEAR(CalcOf(s).x, -Dir(60, 10).x, 1e-9);
    // A uniform scale scales the length.
    CComPtr<IMatrix> twice = m_host.Math<IMatrix>(MoMatrix);
    twice->SetScaleByPt(Pt(0, 0), 2.0, 2.0, 1.0);
    EXPECT_EQ(Ent(dim)->Trans(twice), S_OK);
    EXPECT_NEAR(Value(dim), 20 * kTestPi / 3, 1e-9);
}

TEST_F(DimArcLenTest, GripsMovePointsWithoutMovingTheLocation) {
    CComPtr<IKvDbDimArcLen> dim = Arc(90, 45, 15);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
    ASSERT_EQ(Ent(dim)->GetGrips(nullptr, grips), S_OK);
    ULONG count = 0;
    grips->GetCount(&count);
    ASSERT_EQ(count, 4u);
    CComPtr<IKvGrip> grip = m_host.Db<IKvGrip>(DoGrip);
    ULONG mode = 9;
    for (LONG id : {0, 1, 2, 3}) {
        grip->put_ID(id);
        EXPECT_EQ(dim->GetGripEditAdditionMode(grip, &mode), S_OK);
        EXPECT_EQ(mode, id == 3 ? 1u : 0u);
    }
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, &mode), E_FAIL);
    const XYZ loc = Loc(dim);
    grip->put_ID(2);
    grip->put_Position(Pt(-10, 0));
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, grip, &valid), S_OK);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(Value(dim), 10 * kTestPi, 1e-9);
    EXPECT_NEAR(Loc(dim).x, loc.x, 1e-12);
    EXPECT_FALSE(Pieces(dim).empty());
    grip->put_ID(3);
    grip->put_Position(Pt(0, 30));
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, grip, &valid), S_OK);
    EXPECT_NEAR(Loc(dim).y, 30, 1e-9);
}

TEST_F(DimArcLenTest, PropertiesOfTheArcLength) {
    CComPtr<IKvDbDimArcLen> dim = Arc(90, 45, 15);
    m_ipDim->SetPrec(3);
    CComPtr<IKvDbProperty> prop = m_host.Db<IKvDbProperty>(DoProperty);
    prop->put_PropKey(85);
    ASSERT_EQ(Ent(dim)->GetPropVal(prop), S_OK);
    CComVariant v;
    prop->get_PropValue(&v);
    ASSERT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 3);
    prop->put_PropValue(CComVariant(SHORT(1)));
    EXPECT_EQ(Ent(dim)->SetPropVal(prop, nullptr), S_OK);
    CComVariant prec;
    EXPECT_EQ(dim->GetOverrideProperty(kDimOvrPrec, &prec), S_OK);
    EXPECT_EQ(prec.iVal, 1);
    EXPECT_FALSE(Pieces(dim).empty());
    // The frame and the arrows are carried by match properties, the angle unit is none of its own.
    for (LONG key : {67, 68}) {
        prop->put_PropKey(key);
        EXPECT_EQ(Ent(dim)->FilterMatchProp(prop), S_OK);
    }
    prop->put_PropKey(72);
    EXPECT_NE(Ent(dim)->FilterMatchProp(prop), S_OK);
}

// Bound to an arc entity (the centre by its centre, the ends by their directions), the dimension follows the
// arc when it changes.
TEST_F(DimArcLenTest, BoundToAnArcItFollowsIt) {
    CComPtr<IKvDbObject> arcObj = m_host.Db<IKvDbObject>(DoDbArc);
    CPIDManager::SetSelfPID(arcObj);
    CComQIPtr<IGeArc> arc(arcObj);
    arc->SetByCenRadAng(Pt(0, 0), 10, 0, kTestPi / 2);
    auto bound = [&](XYZ at, bool centre) {
        CComPtr<IKvDbRefPt> ref = RefPt(at.x, at.y);
        VARIANT none;
        VariantInit(&none);
        EXPECT_EQ(ref->SetReltnObj(none, arcObj), S_OK);
        if (centre)
            ref->SetSnap(kKvRefPtSnapCentre);
        return ref;
    };
    CComPtr<IKvDbDimArcLen> dim = MakeArc();
    ASSERT_EQ(dim->SetPara(bound(kO, true), bound(Dir(0, 10), false), bound(Dir(90, 10), false), Pt(15, 15),
                           0, nullptr, m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_NEAR(Value(dim), 5 * kTestPi, 1e-9);
    // The arc grows to radius 20 about (5, 5): the points follow its centre and the directions of its ends.
    arc->SetByCenRadAng(Pt(5, 5), 20, 0, kTestPi / 2);
    LONG state = 0;
    EXPECT_EQ(Obj(dim)->Update(&state), S_OK);
    EXPECT_EQ(state, 1);
    EXPECT_NEAR(Value(dim), 10 * kTestPi, 1e-9);
    // The location keeps its distance from the centre, at the middle of the arc.
    const double r = std::hypot(15.0, 15.0);
    EXPECT_NEAR(Loc(dim).x, 5 + Dir(45, r).x, 1e-6);
    EXPECT_NEAR(Loc(dim).y, 5 + Dir(45, r).y, 1e-6);
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
}

} // namespace
