// Editing the radius dimension: its grips (the arc point turned about the centre keeping its own tags and its
// radius, the centre that does not move, the location that pulls the arc point round), the point setters,
// Update after the bound circle or arc moved or on a straight curve, and the edit marks at the arc point.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/ICoord.h"
#include "host/idl/IGeArc.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/SafeArray.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimEditMarks.h"
#include "tests/dim/radial/KvTestRoundCurve.h"
#include "tests/dim/radial/RadDimFixture.h"
#include "tests/support/DeviceTrace.h"

#include "host/gi/CKvRecordingDevice.h"

#include <cmath>
#include <sstream>

namespace {

using RadDimEditTest = KvRadDimTest;

TEST_F(RadDimEditTest, TheThreeGripsAndTheirRelations) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{kRadGripArc, kRadGripCentre, kRadGripLoc}));
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    struct Case {
        LONG id;
        double x, y;
    } places[] = {{kRadGripArc, 20, 0}, {kRadGripCentre, 99, 99}, {kRadGripLoc, 10, 0}};
    for (const Case& c : places) {
        CComPtr<IKvGrip> grip = Grip(c.id, 99, 99);
        ASSERT_EQ(Ent(dim)->UpdateGripPosition(coord, grip, &valid), S_OK);
        EXPECT_TRUE(valid);
        CComPtr<IXYZ> at;
        grip->get_Position(&at);
        EXPECT_TRUE(PtNear(at, c.x, c.y)) << c.id;
    }
    // Grip 0 and grip 1 give the two reference points; grip 2 the arc point unless it is on a circle.
    CComPtr<IKvDbRefPt> l, r;
    dim->get_DimLPt(&l);
    dim->get_DimRPt(&r);
    auto relation = [&](IKvDbDimRad* i_ipDim, LONG i_lId) {
        CComPtr<IKvDbRelation> rel;
        Ent(i_ipDim)->GetReltnByGrip(Grip(i_lId, 0, 0), &rel);
        return static_cast<IUnknown*>(CComQIPtr<IKvDbRefPt>(rel).p);
    };
    EXPECT_EQ(relation(dim, kRadGripArc), static_cast<IUnknown*>(l.p));
    EXPECT_EQ(relation(dim, kRadGripCentre), static_cast<IUnknown*>(r.p));
    EXPECT_EQ(relation(dim, kRadGripLoc), static_cast<IUnknown*>(l.p));
    CComPtr<IKvDbObject> circle = Circle(0, 0, 20);
    CComPtr<IKvDbDimRad> onCircle = NewRadOn(BoundPt(20, 0, circle), RefPt(0, 0), 0, 0, 10, 0);
    EXPECT_EQ(relation(onCircle, kRadGripLoc), nullptr);
    ULONG mode = 9;
    EXPECT_EQ(dim->GetGripEditAdditionMode(Grip(kRadGripLoc, 0, 0), &mode), S_OK);
    EXPECT_EQ(mode, 1u);
}

// The arc grip wrote the arc point's new parameter with the tags of DimRPt; each point now keeps its own.
TEST_F(RadDimEditTest, TheArcGripTurnsTheArcPointAtItsRadiusWithItsOwnTags) {
    CComPtr<IKvDbObject> circle = Circle(0, 0, 20);
    CComPtr<IKvDbRefPt> arc = BoundPt(20, 0, circle), centre = RefPt(0, 0);
    SetTags(arc, {7});
    SetTags(centre, {3, 4});
    CComPtr<IKvDbDimRad> dim = NewRadOn(arc, centre, 0, 0, 10, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(kRadGripArc, 0, 50), &valid), S_OK);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 0, 20)) << "on the circle towards the pointer";
    EXPECT_NEAR(Value(dim), 20.0, 1e-9);
    CComPtr<IKvDbRefPt> l, r;
    dim->get_DimLPt(&l);
    dim->get_DimRPt(&r);
    EXPECT_EQ(TagsOf(l), std::vector<LONG>{7});
    EXPECT_EQ(TagsOf(r), (std::vector<LONG>{3, 4}));
    // The location turns with the line.
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, 10));
    // Onto the centre: refused, nothing changed.
    const std::vector<BYTE> before = Saved(dim);
    ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(kRadGripArc, 0, 0), &valid), S_OK);
    EXPECT_FALSE(valid);
    EXPECT_EQ(Saved(dim), before);
    // The centre grip moves nothing.
    ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(kRadGripCentre, 5, 5), &valid), S_OK);
    EXPECT_TRUE(XYNear(CentreOf(dim), 0, 0));
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 0, 20));
}

// The location grip put the arc point at the distance Value from the centre, off its circle for a locked
// value; it now keeps the radius the points give.
TEST_F(RadDimEditTest, TheLocationGripPullsTheArcPointRoundAtItsRadius) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(7.0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    // Inside the circle on the same ray: the arc point stays.
    ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(kRadGripLoc, 5, 0), &valid), S_OK);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 20, 0));
    // Beyond the radius elsewhere: pulled round, still at 20 from the centre.
    ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(kRadGripLoc, 0, -30), &valid), S_OK);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 0, -20));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, -30));
    EXPECT_DOUBLE_EQ(Value(dim), 7.0) << "locked";
    // Onto the centre: the location stays, the result is false.
    ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(kRadGripLoc, 0, 0), &valid), S_OK);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, -30));
}

TEST_F(RadDimEditTest, SettersStoreUntilGeneratedThenFollow) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
    ASSERT_EQ(dim->put_LocPt(Pt(0, 5)), S_OK);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 20, 0)) << "not generated: only stored";
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    ASSERT_EQ(dim->put_LocPt(Pt(0, 5)), S_OK);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 0, 20)) << "the arc point turns towards the location";
    ASSERT_EQ(dim->put_LocPt(Pt(0, 0)), S_OK);
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 0, 20)) << "a location on the centre does not pull it there";
    ASSERT_EQ(dim->put_DimLPt(RefPt(0, 12)), S_OK);
    EXPECT_NEAR(Value(dim), 12.0, 1e-9);
    ASSERT_EQ(dim->put_DimRPt(RefPt(0, 2)), S_OK);
    EXPECT_TRUE(XYNear(CentreOf(dim), 0, 2)) << "a generated dimension's centre follows DimRPt";
    EXPECT_NEAR(Value(dim), 10.0, 1e-9);
    for (auto put : {&IKvDbDimRad::put_DimLPt, &IKvDbDimRad::put_DimRPt})
        EXPECT_EQ((dim.p->*put)(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetGrips(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(RadDimEditTest, UpdateFollowsTheBoundCircleAndArc) {
    for (bool isArc : {false, true}) {
        SCOPED_TRACE(isArc ? "arc" : "circle");
        CComPtr<IKvDbObject> curve = isArc ? Arc(0, 0, 10, 0, kPi) : Circle(0, 0, 10);
        CComPtr<IKvDbDimRad> dim = NewRadOn(BoundPt(0, 10, curve), RefPt(0, 0), 0, 0, 0, 5);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        if (isArc)
            CComQIPtr<IGeArc>(curve)->SetByCenRadAng(Pt(30, 5), 4, 0, kPi);
        else
            CComQIPtr<IGeCircle>(curve)->SetCenRad(Pt(30, 5), 4);
        LONG state = 0;
        ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
        EXPECT_EQ(state, 1);
        EXPECT_TRUE(XYNear(CentreOf(dim), 30, 5));
        EXPECT_TRUE(XYNear(RPtOf(dim), 30, 5)) << "DimRPt was at the centre and stays there";
        EXPECT_TRUE(XYNear(ArcPtOf(dim), 30, 9));
        EXPECT_NEAR(Value(dim), 4.0, 1e-9);
        EXPECT_EQ(TextOf(dim), u"R4");
    }
}

// The centre of curvature of a straight curve is -1 away: Update moved the centre one unit off the curve. The
// host's polyline is straight, and the centre now stays.
TEST_F(RadDimEditTest, OnAStraightCurveTheCentreStays) {
    CComPtr<IKvDbObject> poly = m_host.Db<IKvDbObject>(DoDbPolyline);
    CPIDManager::SetSelfPID(poly);
    CComQIPtr<IGePolyline> pl(poly);
    pl->SetVertexCount(2);
    pl->SetVertexAt(0, Pt(-10, 10));
    pl->SetVertexAt(1, Pt(10, 10));
    CComPtr<IKvDbDimRad> dim = NewRadOn(BoundPt(0, 10, poly), RefPt(0, 0), 0, 0, 0, 5);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    LONG state = 0;
    ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
    EXPECT_TRUE(XYNear(CentreOf(dim), 0, 0));
    EXPECT_NEAR(Value(dim), 10.0, 1e-9);
}

TEST_F(RadDimEditTest, OnAnotherCurveTheCentreOfCurvatureIsTaken) {
    KvTestRoundGeom* round = nullptr;
    CComPtr<IKvDbObject> curve = KvTestRoundCurve::Create(XYZ(0, 0, 0), 10, &round);
    ASSERT_NE(curve, nullptr);
    CComPtr<IKvDbDimRad> dim = NewRadOn(BoundPt(0, 10, curve), RefPt(0, 0), 0, 0, 0, 5);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    round->m_Centre = XYZ(40, -3, 0);
    round->m_dRadius = 6;
    LONG state = 0;
    ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(XYNear(CentreOf(dim), 40, -3));
    EXPECT_TRUE(XYNear(RPtOf(dim), 40, -3));
    EXPECT_TRUE(XYNear(ArcPtOf(dim), 40, 3));
    EXPECT_NEAR(Value(dim), 6.0, 1e-9);
}

TEST_F(RadDimEditTest, EditMarksAtTheArcPoint) {
    const KvMarkCase cases[] = {
        {"nothing set", false, false, false, false, 0, 0, nullptr},
        {"own text", true, false, false, false, 3, 0, "0xFF00FF"},
        {"typed value", false, true, false, false, 3, 0, "0x00FF00"},
        {"typed value and tolerance", false, true, true, false, 3, 0, "0x0000FF"},
        {"typed tolerance", false, false, true, false, 3, 0, "0x00FFFF"},
        // A single circle sets its pen before its width, so the trace shows no mark colour for it.
        {"locked", false, false, false, true, 0, 1, nullptr},
        {"own text and locked", true, false, false, true, 3, 1, "0xFF00FF"},
    };
    for (const KvMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
        KvSetMarkCauses(dim, c, KvUserDevTol());
        KvExpectMarks(CComQIPtr<IKvDisplay>(dim), c);
    }
    // No marks where the device does not ask for them.
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
    dim->put_Text(CComBSTR(u"X"));
    EXPECT_EQ(KvDrawEditMarks(CComQIPtr<IKvDisplay>(dim), false).lines, 0);
}

TEST_F(RadDimEditTest, TheStarAndTheLockCircleAreSizedByTheTextHeight) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
    dim->put_Text(CComBSTR(u"X"));
    dim->put_IsLockValue(VARIANT_TRUE);
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    device->SetShowMarkFlag(TRUE);
    ASSERT_EQ(CComQIPtr<IKvDisplay>(dim)->Draw(device.Itf()), S_OK);
    const double m = 0.25 * 3.5;
    std::vector<std::pair<double, double>> ends;
    double circleRadius = -1;
    bool mark = false;
    for (const std::string& l : device.Obj().GetTrace()) {
        if (l.rfind("SetLineWidth", 0) == 0)
            mark = l == "SetLineWidth 0.5";
        if (mark && l.rfind("DrawLine", 0) == 0) {
            std::istringstream in(l.substr(8));
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            in >> x1 >> y1 >> x2 >> y2;
            ends.emplace_back(x1 - 20, y1);
        }
        if (mark && l.rfind("DrawVertexs", 0) == 0) {
            std::istringstream in(l.substr(11));
            int n = 0;
            char open = 0;
            double x = 0, y = 0;
            in >> n >> open >> x >> y;
            circleRadius = std::hypot(x - 20, y);
        }
    }
    EXPECT_NEAR(circleRadius, m / 2, 1e-3) << "the lock circle";
    ASSERT_EQ(ends.size(), 3u);
    const double c = m * std::cos(kPi / 4);
    EXPECT_NEAR(ends[0].first, c, 1e-3);
    EXPECT_NEAR(ends[0].second, c, 1e-3);
    EXPECT_NEAR(ends[1].first, c, 1e-3);
    EXPECT_NEAR(ends[1].second, -c, 1e-3);
    EXPECT_NEAR(ends[2].first, 0, 1e-3);
    EXPECT_NEAR(ends[2].second, m, 1e-3);
}

} // namespace
