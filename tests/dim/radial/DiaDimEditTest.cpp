// Editing the diameter dimension: its grips (either end turned about the centre with the length and each
// point's own tags kept), the location and end setters that turn it, also bound through a turned block,
// Update after the bound circle moved, and the edit marks at each shown end.
#include "host/idl/ICoord.h"
#include "host/idl/IGeArc.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/radial/CKvDbDimDia.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimEditMarks.h"
#include "tests/dim/radial/DiaDimFixture.h"

#include <cmath>

namespace {

using DiaDimEditTest = KvDiaDimTest;

TEST_F(DiaDimEditTest, TheThreeGripsAndTheirRelations) {
    CComPtr<IKvDbDimDia> dim = NewDia(-20, 0, 20, 0, 5, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{kDiaGripL, kDiaGripR, kDiaGripLoc}));
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    struct Case {
        LONG id;
        double x, y;
    };
    const XYZ loc = Get(dim, &IKvDbDimension::get_LocPt);
    const Case places[] = {{kDiaGripL, -20, 0}, {kDiaGripR, 20, 0}, {kDiaGripLoc, loc.x, loc.y}, {7, 99, 99}};
    for (const Case& c : places) {
        CComPtr<IKvGrip> grip = Grip(c.id, 99, 99);
        ASSERT_EQ(Ent(dim)->UpdateGripPosition(coord, grip, &valid), S_OK);
        CComPtr<IXYZ> at;
        grip->get_Position(&at);
        EXPECT_TRUE(PtNear(at, c.x, c.y)) << c.id;
    }
    CComPtr<IKvDbRefPt> l, r;
    dim->get_DimLPt(&l);
    dim->get_DimRPt(&r);
    auto relation = [&](LONG i_lId) {
        CComPtr<IKvDbRelation> rel;
        Ent(dim)->GetReltnByGrip(Grip(i_lId, 0, 0), &rel);
        return static_cast<IUnknown*>(CComQIPtr<IKvDbRefPt>(rel).p);
    };
    EXPECT_EQ(relation(kDiaGripL), static_cast<IUnknown*>(l.p));
    EXPECT_EQ(relation(kDiaGripR), static_cast<IUnknown*>(r.p));
    EXPECT_EQ(relation(kDiaGripLoc), nullptr);
}

// Grip 0 gave both points the tags of DimLPt and grip 1 those of DimRPt; each point now keeps its own.
TEST_F(DiaDimEditTest, AnEndGripTurnsTheDiameterAboutTheCentre) {
    struct Case {
        const char* name;
        LONG id;
        double gx, gy;
        double lx, ly, rx, ry;
    } cases[] = {
        {"first end up", kDiaGripL, 3, 50, 3, 12, 3, -8},
        {"second end up", kDiaGripR, 3, 50, 3, -8, 3, 12},
        {"first end onto the centre", kDiaGripL, 3, 2, -7, 2, 13, 2},
        {"second end onto the centre", kDiaGripR, 3, 2, -7, 2, 13, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbObject> circle = Circle(3, 2, 10);
        CComPtr<IKvDbRefPt> l = BoundPt(3, 12, circle), r = BoundPt(3, -8, circle);
        SetTags(l, {7});
        SetTags(r, {3, 4});
        CComPtr<IKvDbDimDia> dim = NewDiaOn(l, r, 3, 5);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
        BOOL valid = FALSE;
        ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(c.id, c.gx, c.gy), &valid), S_OK);
        EXPECT_TRUE(valid);
        EXPECT_TRUE(XYNear(LOf(dim), c.lx, c.ly));
        EXPECT_TRUE(XYNear(ROf(dim), c.rx, c.ry));
        EXPECT_NEAR(Value(dim), 20.0, 1e-9);
        CComPtr<IKvDbRefPt> dl, dr;
        dim->get_DimLPt(&dl);
        dim->get_DimRPt(&dr);
        EXPECT_EQ(TagsOf(dl), std::vector<LONG>{7});
        EXPECT_EQ(TagsOf(dr), (std::vector<LONG>{3, 4}));
        EXPECT_FALSE(Pieces(dim).empty()) << "generated";
    }
}

// The location setter sized the diameter from Value: a locked or typed value resized it and a value never
// measured collapsed it. It now keeps the length of the ends.
TEST_F(DiaDimEditTest, TheLocationTurnsTheDiameterWithItsLengthKept) {
    struct Case {
        const char* name;
        bool lock;
        double value;
    } cases[] = {{"measured", false, -1}, {"locked at 99", true, 99}, {"locked at 0", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimDia> dim = NewDia(-10, 0, 10, 0, 4, 0);
        if (c.lock) {
            dim->put_IsLockValue(VARIANT_TRUE);
            dim->put_Value(c.value);
        }
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        ASSERT_EQ(dim->put_LocPt(Pt(0, 30)), S_OK);
        EXPECT_TRUE(XYNear(LOf(dim), 0, 10)) << "towards the location";
        EXPECT_TRUE(XYNear(ROf(dim), 0, -10));
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, 30));
    }
    // On the centre only LocPt changes.
    CComPtr<IKvDbDimDia> dim = NewDia(-10, 0, 10, 0, 4, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const XYZ txt = Get(dim, &IKvDbDimension::get_TxtLocPt);
    ASSERT_EQ(dim->put_LocPt(Pt(0, 0)), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, 0));
    EXPECT_TRUE(XYNear(LOf(dim), -10, 0));
    EXPECT_TRUE(XYNear(ROf(dim), 10, 0));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), txt.x, txt.y));
}

// DimLPt and DimRPt once generated take only the direction of the given point; LocPt keeps its signed
// distance from the centre, on its side of it (a text led out beyond R leaves it on the side of R).
TEST_F(DiaDimEditTest, AnEndSetterTurnsTheDiameterAndLocPtKeepsItsSide) {
    struct Case {
        const char* name;
        bool first;
        double locX;
    } cases[] = {
        {"DimLPt, text beyond L", true, -30},
        {"DimLPt, text beyond R", true, 30},
        {"DimRPt, text beyond L", false, -30},
        {"DimRPt, text beyond R", false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimDia> dim = NewDia(-10, 0, 10, 0, c.locX, 0);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const XYZ loc = Get(dim, &IKvDbDimension::get_LocPt);
        ASSERT_GT(loc.x * c.locX, 100.0) << "led out on its side";
        CComPtr<IKvDbRefPt> towards = RefPt(0, 40);
        ASSERT_EQ(c.first ? dim->put_DimLPt(towards) : dim->put_DimRPt(towards), S_OK);
        EXPECT_TRUE(XYNear(LOf(dim), 0, 10)) << "the end towards the given point";
        EXPECT_TRUE(XYNear(ROf(dim), 0, -10));
        EXPECT_NEAR(Value(dim), 20.0, 1e-9);
        const double s0 = c.locX < 0 ? std::fabs(loc.x) : -std::fabs(loc.x);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, s0));
    }
    // Before the first generation a setter copies the point.
    CComPtr<IKvDbDimDia> fresh = NewDia(-10, 0, 10, 0, 4, 0);
    ASSERT_EQ(fresh->put_DimLPt(RefPt(-3, 1)), S_OK);
    EXPECT_TRUE(XYNear(LOf(fresh), -3, 1));
    const std::vector<BYTE> before = Saved(fresh);
    EXPECT_EQ(fresh->put_DimRPt(nullptr), S_FALSE);
    EXPECT_EQ(Saved(fresh), before);
}

TEST_F(DiaDimEditTest, UpdateFollowsTheBoundCircle) {
    CComPtr<IKvDbObject> circle = Circle(0, 0, 10);
    CComPtr<IKvDbDimDia> dim = NewDiaOn(BoundPt(-10, 0, circle), BoundPt(10, 0, circle), 4, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    ASSERT_EQ(dim->put_LocPt(Pt(-4, 0)), S_OK);
    CComQIPtr<IGeCircle>(circle)->SetCenRad(Pt(30, 5), 12);
    LONG state = 0;
    ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(XYNear(LOf(dim), 18, 5));
    EXPECT_TRUE(XYNear(ROf(dim), 42, 5));
    EXPECT_NEAR(Value(dim), 24.0, 1e-9);
    EXPECT_EQ(TextOf(dim), u"%c24");
    EXPECT_FALSE(Pieces(dim).empty());
}

// Bound to a circle inside a block turned by 90 degrees, the setters turn the ends in the block's own
// coordinates: they stay where they were turned when evaluated again.
TEST_F(DiaDimEditTest, InATurnedBlockTheSettersTurnTheEndsInTheBlock) {
    // The block's circle about (10, 0) stands about (0, 10) in the drawing.
    CComPtr<IKvDbObject> circle = CircleInTurnedBlock(10, 0, 5, kHalfPi);
    CComPtr<IKvDbDimDia> dim = NewDiaOn(BoundInBlock(-5, 10, circle), BoundInBlock(5, 10, circle), 2, 10);
    EXPECT_NEAR(Value(dim), 10.0, 1e-9);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    ASSERT_EQ(dim->put_LocPt(Pt(0, 30)), S_OK);
    EXPECT_TRUE(XYNear(LOf(dim), 0, 15));
    EXPECT_TRUE(XYNear(ROf(dim), 0, 5));
    ASSERT_EQ(dim->put_DimRPt(RefPt(-20, 10)), S_OK);
    EXPECT_TRUE(XYNear(LOf(dim), -5, 10));
    EXPECT_TRUE(XYNear(ROf(dim), 5, 10));
    LONG state = 0;
    ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
    EXPECT_TRUE(XYNear(LOf(dim), -5, 10));
    EXPECT_TRUE(XYNear(ROf(dim), 5, 10));
    CComPtr<IKvDbRefPt> l;
    dim->get_DimLPt(&l);
    LONG type = 0;
    l->get_type(&type);
    EXPECT_EQ(type, kKvRefPtBoundInInsert);
}

TEST_F(DiaDimEditTest, EditMarksAtEachShownEnd) {
    const KvMarkCase cases[] = {
        {"nothing set", false, false, false, false, 0, 0, nullptr},
        {"own text", true, false, false, false, 6, 0, "0xFF00FF"},
        {"typed value", false, true, false, false, 6, 0, "0x00FF00"},
        {"typed value and tolerance", false, true, true, false, 6, 0, "0x0000FF"},
        {"typed tolerance", false, false, true, false, 6, 0, "0x00FFFF"},
        {"locked", false, false, false, true, 0, 2, "0x00FF00"},
        {"own text and locked", true, false, false, true, 6, 2, "0xFF00FF"},
    };
    for (const KvMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimDia> dim = NewDia(-20, 0, 20, 0, 5, 0);
        KvSetMarkCauses(dim, c, KvUserDevTol());
        KvExpectMarks(CComQIPtr<IKvDisplay>(dim), c);
    }
    // An end whose extension line and dimension-line half are both off gets none.
    m_ipDim->SetLBLOn(VARIANT_FALSE);
    m_ipDim->SetLDLOn(VARIANT_FALSE);
    const KvMarkCase oneEnd{"one end", true, false, false, true, 3, 1, "0xFF00FF"};
    CComPtr<IKvDbDimDia> dim = NewDia(-20, 0, 20, 0, 5, 0);
    KvSetMarkCauses(dim, oneEnd, KvUserDevTol());
    KvExpectMarks(CComQIPtr<IKvDisplay>(dim), oneEnd);
    dim->put_Text(CComBSTR(u"X"));
    EXPECT_EQ(KvDrawEditMarks(CComQIPtr<IKvDisplay>(dim), false).lines, 0);
}

} // namespace
