// The three-point angular dimension as data: creation, the sector chosen by the location, the setters before
// and after generation, the typed text, the record, copy, transforms, grips, relations and properties.
#include "host/idl/ICoord.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/threept/ThreePtDimFixture.h"

namespace {

const XYZ kO(0, 0, 0);

using Dim3PtsAngTest = KvThreePtDimTest;

TEST_F(Dim3PtsAngTest, MadeByTheFactoryRefusingNulls) {
    CComPtr<IKvDbDim3PtsAng> dim = MakeAng();
    ASSERT_NE(dim, nullptr);
    // Null out-pointers and null points are refused.
    EXPECT_EQ(dim->get_TopPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_SPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->RegenBaseValue(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->SetPara(nullptr, RefPt(1, 0), RefPt(0, 1), Pt(1, 1), 0, nullptr, m_ipDim, nullptr, nullptr,
                           nullptr, nullptr, 0),
              E_INVALIDARG);
}

// Sides along 0 and the given angle from the origin, the location at a direction and distance.
TEST_F(Dim3PtsAngTest, TheLocationChoosesTheSector) {
    struct Case {
        const char* name;
        double eDeg, locDeg;
        double angleDeg, bisDeg;
        bool swapped;
    };
    const Case cases[] = {
        {"acute, inside", 60, 20, 60, 30, false},
        {"obtuse, inside", 135, 100, 135, 67.5, false},
        {"acute, outside", 60, 200, 300, 210, true},
        {"reflex side order, inside", 300, 200, 300, 150, false},
        {"reflex side order, outside", 300, 330, 60, 330, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(c.eDeg, 10), Dir(c.locDeg, 25));
        ASSERT_NE(dim, nullptr);
        EXPECT_NEAR(Value(dim), c.angleDeg * kTestPi / 180.0, 1e-9);
        // On the bisector of the measured sector, at the given distance, the text location with it.
        EXPECT_NEAR(Loc(dim).x, Dir(c.bisDeg, 25).x, 1e-9);
        EXPECT_NEAR(Loc(dim).y, Dir(c.bisDeg, 25).y, 1e-9);
        EXPECT_NEAR(TxtLoc(dim).x, Loc(dim).x, 1e-12);
        CComPtr<IKvDbRefPt> s;
        dim->get_SPt(&s);
        const XYZ first = CalcOf(s);
        EXPECT_NEAR(first.x, c.swapped ? Dir(c.eDeg, 10).x : 10, 1e-9);
    }
}

TEST_F(Dim3PtsAngTest, SetParaCopiesTheGivenPoints) {
    CComPtr<IKvDbRefPt> top = RefPt(0, 0), s = RefPt(10, 0), e = RefPt(0, 10);
    CComPtr<IKvDbDim3PtsAng> dim = MakeAng();
    ASSERT_EQ(dim->SetPara(top, s, e, Pt(5, 5), 0, nullptr, m_ipDim, nullptr, nullptr, nullptr, nullptr, 0),
              S_OK);
    CComPtr<IKvDbRefPt> mine;
    dim->get_SPt(&mine);
    EXPECT_NE(mine.p, s.p);
    s->SetCalcPt(Pt(-10, 0));
    EXPECT_NEAR(CalcOf(mine).x, 10, 1e-12);
    EXPECT_NEAR(Value(dim), kTestPi / 2, 1e-12);
}

TEST_F(Dim3PtsAngTest, SetParaTellsATypedTextFromTheFormattedAngle) {
    struct Case {
        const char16_t* text;
        bool user;
        const char16_t* base;
    } const cases[] = {
        {u"90.00%d", false, u"90.00%d"}, {u"right", true, u"right"}, {nullptr, false, u"90.00%d"}};
    for (const Case& c : cases) {
        CComBSTR text(c.text);
        CComPtr<IKvDbDim3PtsAng> dim =
            NewAng(kO, Dir(0, 10), Dir(90, 10), Dir(45, 20), c.text ? text.m_str : nullptr);
        VARIANT_BOOL user = VARIANT_TRUE;
        dim->get_IsUserText(&user);
        EXPECT_EQ(user == VARIANT_TRUE, c.user);
        CComBSTR base;
        dim->get_BaseValue(&base);
        EXPECT_EQ(std::u16string(base.m_str, base.Length()), c.base);
    }
}

TEST_F(Dim3PtsAngTest, SettersStoreOnlyUntilGenerated) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(30, 20));
    const XYZ loc = Loc(dim);
    EXPECT_EQ(dim->put_EPt(RefPt(0, 10)), S_OK);
    EXPECT_EQ(dim->put_LocPt(Pt(-20, -20)), S_OK);
    EXPECT_NEAR(Value(dim), kTestPi / 3, 1e-12);
    EXPECT_NEAR(Loc(dim).x, -20, 1e-12);
    EXPECT_NE(Loc(dim).x, loc.x);
}

// On a generated dimension the setters keep the location on the bisector of its sector at its radius, the
// text location with it when the two were together, and the value with the sweep unless a text holds it.
TEST_F(Dim3PtsAngTest, SettersOfAGeneratedDimensionFollowTheSector) {
    struct Case {
        const char* name;
        int which; // 0 vertex, 1 start, 2 end, 3 location
        XYZ to;
        const char16_t* text;
        bool userText;
        double valueDeg, locDeg, radius;
    };
    const Case cases[] = {
        {"end widens", 2, Dir(90, 10), nullptr, false, 90, 45, 20},
        {"start with an own text", 1, Dir(-30, 10), u"x", false, 90, 15, 20},
        {"start held by own and typed text", 1, Dir(-30, 10), u"x", true, 60, 15, 20},
        {"vertex held by an own text", 0, XYZ(0, -1, 0), u"x", false, 60, 30, 0},
        {"location in the other sector", 3, Dir(200, 15), nullptr, false, 300, 210, 15},
        {"location inside, farther out", 3, Dir(50, 30), nullptr, false, 60, 30, 30},
    };
    // The text on the arc: generation leaves the text location on the location.
    m_ipDim->SetAngTxtVPos(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(30, 20));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        if (c.text != nullptr)
            dim->put_Text(CComBSTR(c.text));
        dim->put_IsUserText(c.userText ? VARIANT_TRUE : VARIANT_FALSE);
        switch (c.which) {
        case 0:
            EXPECT_EQ(dim->put_TopPt(RefPt(c.to.x, c.to.y)), S_OK);
            break;
        case 1:
            EXPECT_EQ(dim->put_SPt(RefPt(c.to.x, c.to.y)), S_OK);
            break;
        case 2:
            EXPECT_EQ(dim->put_EPt(RefPt(c.to.x, c.to.y)), S_OK);
            break;
        default:
            EXPECT_EQ(dim->put_LocPt(Pt(c.to.x, c.to.y)), S_OK);
        }
        EXPECT_NEAR(Value(dim), c.valueDeg * kTestPi / 180.0, 1e-9);
        if (c.radius > 0) {
            EXPECT_NEAR(Loc(dim).x, Dir(c.locDeg, c.radius).x, 1e-9);
            EXPECT_NEAR(Loc(dim).y, Dir(c.locDeg, c.radius).y, 1e-9);
        }
        EXPECT_NEAR(TxtLoc(dim).x, Loc(dim).x, 1e-12);
    }
    // A text location moved away from the location stays where it is.
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(30, 20));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    dim->put_TxtLocPt(Pt(40, 40));
    dim->put_EPt(RefPt(0, 10));
    EXPECT_NEAR(TxtLoc(dim).x, 40, 1e-12);
}

// A vertex moved so that the location falls outside the sector from the start to the end: the location goes
// to the middle of the other sector, the sides keep their order.
TEST_F(Dim3PtsAngTest, AMovedVertexKeepsTheLocationInItsSector) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, XYZ(10, 0, 0), XYZ(0, 10, 0), Dir(45, 5));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // From (8, 6) the sector from (10, 0) to (0, 10) runs counter-clockwise through the far side: the
    // location at 45 degrees from the origin lies in the other one.
    EXPECT_EQ(dim->put_TopPt(RefPt(8, 6)), S_OK);
    const XYZ want = OtherMiddleAfterCentreMoved();
    EXPECT_NEAR(Loc(dim).x, want.x, 1e-9);
    EXPECT_NEAR(Loc(dim).y, want.y, 1e-9);
    CComPtr<IKvDbRefPt> s;
    dim->get_SPt(&s);
    EXPECT_NEAR(CalcOf(s).x, 10, 1e-12);
}

TEST_F(Dim3PtsAngTest, ALockedValueIsNotRemeasured) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(30, 20));
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(1.0);
    CComPtr<IKvDbRefPt> e;
    dim->get_EPt(&e);
    e->SetCalcPt(Pt(0, 10));
    EXPECT_EQ(dim->ReCalVal(), S_FALSE);
    EXPECT_NEAR(Value(dim), 1.0, 1e-12);
}

// The class's fields written out by hand after the end of the common record (no tolerance, no overrides):
// TopPt, SPt, EPt, each in the reference point's own record.
TEST_F(Dim3PtsAngTest, TheRecordHoldsItsPointsInTableOrder) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(XYZ(1, 2, 0), XYZ(11, 2, 0), XYZ(1, 12, 0), XYZ(9, 9, 0));
    KvRecordBytes tail;
    tail.I32(0).I32(0).FreeRefPt(1, 2).FreeRefPt(11, 2).FreeRefPt(1, 12);
    EXPECT_EQ(KvRecordTail(KvRecordDataBlock(Saved(dim)), tail.Bytes().size()), tail.Bytes());
}

TEST_F(Dim3PtsAngTest, RecordRoundTripsAndTruncationsFailCleanly) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(200, 20));
    dim->put_DragTxtLoc(1);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> bytes = Saved(dim);
    CComPtr<IKvDbDim3PtsAng> copy = MakeAng();
    ASSERT_EQ(LoadInto(copy, bytes), S_OK);
    EXPECT_EQ(Saved(copy), bytes);
    LONG drag = -1;
    copy->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 0);
    EXPECT_NEAR(Value(copy), 5 * kTestPi / 3, 1e-12);
    CComPtr<IKvDbRefPt> s;
    copy->get_SPt(&s);
    EXPECT_NEAR(CalcOf(s).x, Dir(60, 10).x, 1e-12);
    // Every cut of the record fails and leaves the object as it was.
    CComPtr<IKvDbDim3PtsAng> target = NewAng(kO, Dir(0, 1), Dir(90, 1), Dir(45, 3));
    ExpectEveryCutRefused(target, bytes, Saved(target), 7);
}

TEST_F(Dim3PtsAngTest, CopyTakesEverythingAndRefusesOtherKinds) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(200, 20));
    dim->put_Prefix(CComBSTR(u"<"));
    dim->put_DragTxtLoc(1);
    CComPtr<IKvDbDim3PtsAng> copy = MakeAng();
    ASSERT_EQ(Obj(copy)->CopyFrom(Obj(dim)), S_OK);
    EXPECT_EQ(Saved(copy), Saved(dim));
    LONG drag = 0;
    copy->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 1);
    CComPtr<IKvDbDim2LnsAng> other;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDim2LnsAng, &other), S_OK);
    EXPECT_EQ(Obj(copy)->CopyFrom(Obj(other)), S_FALSE);
}

TEST_F(Dim3PtsAngTest, AMirrorKeepsTheMeasuredAngle) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(30, 20));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
    ASSERT_NE(mirror, nullptr);
    mirror->SetScaleByPt(Pt(0, 0), -1.0, 1.0, 1.0);
    EXPECT_EQ(Ent(dim)->Trans(mirror), S_OK);
    EXPECT_TRUE(Pieces(dim).empty());
    EXPECT_EQ(dim->ReCalVal(), S_OK);
    EXPECT_NEAR(Value(dim), kTestPi / 3, 1e-9);
    // The sides exchanged: the start now lies on the mirrored end side.
    CComPtr<IKvDbRefPt> s;
    dim->get_SPt(&s);
    EXPECT_NEAR(CalcOf(s).x, -Dir(60, 10).x, 1e-9);
    EXPECT_NEAR(Loc(dim).x, -Dir(30, 20).x, 1e-9);
}

TEST_F(Dim3PtsAngTest, GripsMoveThePointsAndTheLocation) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(30, 20));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
    ASSERT_EQ(Ent(dim)->GetGrips(nullptr, grips), S_OK);
    std::vector<CComPtr<IKvGrip>> list;
    LONG_PTR pos = 0;
    grips->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvGrip> g;
        grips->GetNext(&pos, &g);
        list.push_back(g);
    }
    ASSERT_EQ(list.size(), 4u);
    const XYZ at[] = {kO, Dir(0, 10), Dir(60, 10), Dir(30, 20)};
    for (LONG i = 0; i < 4; ++i) {
        const CComPtr<IKvGrip>& g = list[static_cast<std::size_t>(i)];
        LONG id = -1;
        g->get_ID(&id);
        EXPECT_EQ(id, i);
        CComPtr<IXYZ> p;
        g->get_Position(&p);
        EXPECT_TRUE(PtNear(p, at[i].x, at[i].y, 1e-9));
        ULONG mode = 9;
        EXPECT_EQ(dim->GetGripEditAdditionMode(g, &mode), S_OK);
        EXPECT_EQ(mode, i == 3 ? 1u : 0u);
    }
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, nullptr), E_FAIL);
    // The end grip to 90 degrees: the value and the location follow.
    list[2]->put_Position(Pt(0, 10));
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, list[2], &valid), S_OK);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(Value(dim), kTestPi / 2, 1e-9);
    EXPECT_NEAR(Loc(dim).x, Dir(45, 20).x, 1e-9);
    // The location grip into the other sector.
    list[3]->put_Position(Pt(-10, -10));
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, list[3], &valid), S_OK);
    EXPECT_NEAR(Value(dim), 3 * kTestPi / 2, 1e-9);
    EXPECT_FALSE(Pieces(dim).empty());
    // An unknown grip changes nothing but regenerates.
    CComPtr<IKvGrip> odd = m_host.Db<IKvGrip>(DoGrip);
    odd->put_ID(7);
    odd->put_Position(Pt(99, 99));
    Ent(dim)->ClearDispData();
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, odd, &valid), S_OK);
    EXPECT_FALSE(Pieces(dim).empty());
    CComPtr<IKvDbRelation> reln;
    EXPECT_EQ(Ent(dim)->GetReltnByGrip(list[0], &reln), S_OK);
    CComPtr<IKvDbRefPt> top;
    dim->get_TopPt(&top);
    EXPECT_EQ(CComQIPtr<IKvDbRefPt>(reln).p, top.p);
}

TEST_F(Dim3PtsAngTest, RelationsListTheThreePoints) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(60, 10), Dir(30, 20));
    CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_EQ(Obj(dim)->GetRelations(kKvRelnTypePointBinding, coll), S_OK);
    ULONG count = 0;
    coll->GetCount(&count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
}

TEST_F(Dim3PtsAngTest, ThePropertiesReadDegrees) {
    CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, 10), Dir(90, 10), Dir(45, 20));
    CComPtr<IKvDbProperty> prop = m_host.Db<IKvDbProperty>(DoProperty);
    prop->put_PropKey(62);
    ASSERT_EQ(Ent(dim)->GetPropVal(prop), S_OK);
    CComVariant v;
    prop->get_PropValue(&v);
    ASSERT_EQ(v.vt, VT_R8);
    EXPECT_NEAR(v.dblVal, 90.0, 1e-2);
    // The frame setting becomes an override and regenerates.
    prop->put_PropKey(67);
    prop->put_PropValue(CComVariant(SHORT(1)));
    EXPECT_EQ(Ent(dim)->SetPropVal(prop, nullptr), S_OK);
    CComVariant frame;
    EXPECT_EQ(dim->GetOverrideProperty(kDimOvrDrawTxtFrm, &frame), S_OK);
    EXPECT_EQ(frame.vt, VT_I2);
    EXPECT_EQ(frame.iVal, -1);
    EXPECT_FALSE(Pieces(dim).empty());
    EXPECT_EQ(Ent(dim)->FilterMatchProp(prop), S_OK);
}

} // namespace
