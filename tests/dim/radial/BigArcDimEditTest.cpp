// Editing the jogged radius dimension: its three grips and four point setters (the first bend sliding along
// the first leg once generated, the last leg kept parallel to it), Update after the bound arc or curve moved,
// changed its radius or runs straight, and the edit mark at the arc point.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/ICoord.h"
#include "host/idl/IGeArc.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimEditMarks.h"
#include "tests/dim/radial/BigArcDimFixture.h"
#include "tests/dim/radial/KvTestRoundCurve.h"

namespace {

using BigArcDimEditTest = KvBigArcDimTest;

CComPtr<IKvDbRefPt> HeldR(IKvDbDimBigArc* i_ipDim) {
    CComPtr<IKvDbRefPt> r;
    i_ipDim->get_DimRPt(&r);
    return r;
}

TEST_F(BigArcDimEditTest, ThreeGripsAtTheEndAndTheBendsAllWithTheAdditionMode) {
    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{1, 2, 3}));
    struct Case {
        LONG id;
        double x, y;
        ULONG mode;
    } cases[] = {{1, 10, 20, 1}, {2, 0, 60, 1}, {3, 10, 50, 1}, {4, -7, -7, 0}};
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CComPtr<IKvGrip> grip = Grip(c.id, -7, -7);
        ULONG mode = 9;
        EXPECT_EQ(dim->GetGripEditAdditionMode(grip, &mode), S_OK);
        EXPECT_EQ(mode, c.mode);
        // The answer is written as a whole BOOL.
        BOOL valid = 0x5A5A0000;
        ASSERT_EQ(Ent(dim)->UpdateGripPosition(coord, grip, &valid), S_OK);
        EXPECT_EQ(valid, BOOL(VARIANT_TRUE));
        CComPtr<IXYZ> at;
        grip->get_Position(&at);
        EXPECT_TRUE(XYNear(At(at), c.x, c.y));
    }
    ULONG mode = 0;
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, &mode), E_FAIL);
    // A missing grip was read all the same; it is refused now, and nothing is written.
    const std::vector<BYTE> before = Saved(dim);
    BOOL valid = 0x5A5A0000;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(valid, 0x5A5A0000);
    EXPECT_EQ(Saved(dim), before);
}

// Once generated, the first bend slides along the first leg and the last leg stays parallel to it.
TEST_F(BigArcDimEditTest, GripsKeepTheLegsInLine) {
    struct Case {
        const char* name;
        LONG id;
        double x, y;
        XYZ fst, snd, r, loc;
    } cases[] = {
        {"first bend slides along the leg", 2, 7, 70, {0, 70, 0}, {10, 50, 0}, {10, 20, 0}, {0, 85, 0}},
        {"second bend carries the end across", 3, 25, 45, {0, 60, 0}, {25, 45, 0}, {25, 20, 0}, {0, 80, 0}},
        {"the end carries the second bend across",
         1,
         30,
         10,
         {0, 60, 0},
         {30, 50, 0},
         {30, 10, 0},
         {0, 80, 0}},
    };
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimBigArc> dim = NewBigArc();
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        BOOL valid = FALSE;
        ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(c.id, c.x, c.y), &valid), S_OK);
        EXPECT_TRUE(valid);
        EXPECT_TRUE(XYNear(FstOf(dim), c.fst.x, c.fst.y));
        EXPECT_TRUE(XYNear(SndOf(dim), c.snd.x, c.snd.y));
        EXPECT_TRUE(XYNear(RPtOf(dim), c.r.x, c.r.y));
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), c.loc.x, c.loc.y));
        EXPECT_FALSE(Pieces(dim).empty()) << "generated again";
    }
}

TEST_F(BigArcDimEditTest, SettersStoreUntilGeneratedThenFollowTheFirstLeg) {
    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    ASSERT_EQ(dim->put_MidFstPt(Pt(7, 70)), S_OK);
    ASSERT_EQ(dim->put_MidSndPt(Pt(25, 45)), S_OK);
    EXPECT_TRUE(XYNear(FstOf(dim), 7, 70)) << "stored as given";
    EXPECT_TRUE(XYNear(RPtOf(dim), 10, 20));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // The first leg now runs from (0, 100) through (7, 70).
    ASSERT_EQ(dim->put_MidFstPt(Pt(17, 40)), S_OK);
    const XYZ fst = FstOf(dim);
    EXPECT_NEAR(fst.x / 7.0, (100.0 - fst.y) / 30.0, 1e-9) << "on the first leg";
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), fst.x / 2, (100 + fst.y) / 2));
    // The own end handed back keeps its binding and its place; another point is copied in.
    CComPtr<IKvDbObject> line = Line(-100, 20, 100, 20);
    CComPtr<IKvDbRefPt> bound = BoundPt(10, 20, line);
    ASSERT_EQ(dim->put_DimRPt(bound), S_OK);
    EXPECT_NE(HeldR(dim).p, bound.p);
    const XYZ r = RPtOf(dim);
    ASSERT_EQ(dim->put_DimRPt(HeldR(dim)), S_OK);
    BOOL isBound = FALSE;
    HeldR(dim)->JudgeStatus(kKvRefPtStatusBound, &isBound);
    EXPECT_TRUE(isBound);
    EXPECT_TRUE(XYNear(RPtOf(dim), r.x, r.y));
    const XYZ snd = SndOf(dim), l = ArcPtOf(dim);
    const double cross = (fst.x - l.x) * (r.y - snd.y) - (fst.y - l.y) * (r.x - snd.x);
    EXPECT_NEAR(cross, 0.0, 1e-9) << "the last leg parallel to the first";
    const std::vector<BYTE> before = Saved(dim);
    EXPECT_EQ(dim->put_MidFstPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_MidSndPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_DimRPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_DimLPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_MidFstPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetGrips(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->Trans(nullptr), E_INVALIDARG);
    EXPECT_EQ(Obj(dim)->CopyFrom(nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
}

// A moved arc carries the whole line by the centre's offset; a grown one moves the arc point along the radial
// line through the first bend.
TEST_F(BigArcDimEditTest, UpdateFollowsTheBoundArc) {
    struct Case {
        const char* name;
        double cx, cy, radius;
        XYZ l, fst, snd, r;
    } cases[] = {
        {"moved", 30, -5, 100, {30, 95, 0}, {30, 55, 0}, {40, 45, 0}, {40, 15, 0}},
        {"grown", 0, 0, 150, {0, 150, 0}, {0, 60, 0}, {10, 50, 0}, {10, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbObject> arc;
        CComPtr<IKvDbDimBigArc> dim = NewBigArcOnArc(arc);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        CComQIPtr<IGeArc>(arc)->SetByCenRadAng(Pt(c.cx, c.cy), c.radius, 0.25 * kPi, 0.75 * kPi);
        LONG state = 0;
        ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
        EXPECT_EQ(state, 1);
        EXPECT_TRUE(XYNear(CentreOf(dim), c.cx, c.cy));
        EXPECT_TRUE(XYNear(ArcPtOf(dim), c.l.x, c.l.y));
        EXPECT_TRUE(XYNear(FstOf(dim), c.fst.x, c.fst.y));
        EXPECT_TRUE(XYNear(SndOf(dim), c.snd.x, c.snd.y));
        EXPECT_TRUE(XYNear(RPtOf(dim), c.r.x, c.r.y));
        EXPECT_NEAR(Value(dim), c.radius, 1e-9);
        EXPECT_FALSE(Pieces(dim).empty());
    }
}

// On another curve the line turns with the direction from the centre of curvature to the arc point; on a
// straight stretch the centre was put at -1 along the normal, and now the centre and the line stay.
TEST_F(BigArcDimEditTest, UpdateTurnsWithACurveAndKeepsAStraightOne) {
    KvTestRoundGeom* round = nullptr;
    CComPtr<IKvDbObject> curve = KvTestRoundCurve::Create(XYZ(0, 0, 0), 100, &round);
    CComPtr<IKvDbDimBigArc> dim =
        NewBigArcOn(BoundPt(0, 100, curve), XYZ(0, 60, 0), XYZ(10, 50, 0), RefPt(10, 20), XYZ(0, 0, 0));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    round->m_Centre = XYZ(40, -3, 0);
    round->m_dRadius = 80;
    // The point now stands at the curve's start, a quarter turn on: east of the centre.
    CComPtr<IKvDbRefPt> l;
    dim->get_DimLPt(&l);
    l->SetPara(nullptr, 0.0);
    LONG state = 0;
    ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
    EXPECT_TRUE(XYNear(CentreOf(dim), 40, -3));
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 120, -3));
    EXPECT_TRUE(XYNear(FstOf(dim), 100, -3));
    EXPECT_TRUE(XYNear(SndOf(dim), 90, -13));
    EXPECT_TRUE(XYNear(RPtOf(dim), 60, -13));
    EXPECT_NEAR(Value(dim), 80.0, 1e-9);

    CComPtr<IKvDbObject> poly = StraightCurve();
    CComPtr<IKvDbDimBigArc> flat =
        NewBigArcOn(BoundPt(0, 100, poly), XYZ(0, 60, 0), XYZ(10, 50, 0), RefPt(10, 20), XYZ(0, 0, 0));
    ASSERT_EQ(Ent(flat)->Generate(), S_OK);
    ASSERT_EQ(Obj(flat)->Update(&state), S_OK);
    EXPECT_TRUE(XYNear(CentreOf(flat), 0, 0));
    EXPECT_TRUE(XYNear(FstOf(flat), 0, 60));
    EXPECT_TRUE(XYNear(SndOf(flat), 10, 50));
    EXPECT_TRUE(XYNear(RPtOf(flat), 10, 20));
}

TEST_F(BigArcDimEditTest, EditMarksAtTheArcPoint) {
    const KvMarkCase cases[] = {
        {"nothing set", false, false, false, false, 0, 0, nullptr},
        {"own text", true, false, false, false, 3, 0, "0xFF00FF"},
        {"typed value", false, true, false, false, 3, 0, "0x00FF00"},
        {"typed value and tolerance", false, true, true, false, 3, 0, "0x0000FF"},
        {"typed tolerance", false, false, true, false, 3, 0, "0x00FFFF"},
        {"locked only", false, false, false, true, 0, 0, nullptr},
    };
    for (const KvMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimBigArc> dim = NewBigArc();
        KvSetMarkCauses(dim, c, KvUserDevTol());
        KvExpectMarks(CComQIPtr<IKvDisplay>(dim), c);
    }
    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    dim->put_Text(CComBSTR(u"X"));
    EXPECT_EQ(KvDrawEditMarks(CComQIPtr<IKvDisplay>(dim), false).lines, 0);
}

} // namespace
