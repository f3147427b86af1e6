// The host's entities (line, arc, circle, polyline, solid): transforms, boxes, drawing on the recording
// device through their attributes, their curve queries, grips, extension data, and their whole record with
// the 25-byte header, read back by class id; every truncation refused.
#include "host/db/DbEntityObjects.h"
#include "host/db/KvEntityBox.h"
#include "host/db/KvHostCurveGeom.h"
#include "host/db/KvHostRecord.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvExtData.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IVector.h"
#include "host/kv/CKvGlobalData.h"
#include "tests/host/db/EntityTestSupport.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/HostFixture.h"

#include <cmath>
#include <string>

namespace {

using namespace pravel::test;

constexpr double kEps = 1e-9;

class HostEntity : public KvHostTest {
protected:
    CComPtr<IKvDbEntity> NewLine(double i_dX1, double i_dY1, double i_dX2, double i_dY2) {
        CComPtr<IGeLineSeg> line = m_host.Db<IGeLineSeg>(DoDbLine);
        EXPECT_EQ(line->SetCoords(i_dX1, i_dY1, 0, i_dX2, i_dY2, 0), S_OK);
        return CComQIPtr<IKvDbEntity>(line).p;
    }
    CComPtr<IKvDbEntity> NewArc(double i_dCx, double i_dCy, double i_dR, double i_dA0, double i_dA1) {
        CComPtr<IGeArc> arc = m_host.Db<IGeArc>(DoDbArc);
        EXPECT_EQ(arc->SetByCenRadAng(Pt(i_dCx, i_dCy), i_dR, i_dA0, i_dA1), S_OK);
        return CComQIPtr<IKvDbEntity>(arc).p;
    }
    static CBox BoxOf(IKvDbEntity* i_ipEnt) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        EXPECT_EQ(i_ipEnt->GetBoxCoord(&x0, &y0, &x1, &y1), S_OK);
        return KvFlatBox(x0, y0, x1, y1);
    }
    static std::vector<BYTE> Record(IKvDbEntity* i_ipEnt) {
        i_ipEnt->SetStatus(0x40000000);
        return SavedBytes([&](IStream* s) { return i_ipEnt->Save(nullptr, s, nullptr); });
    }
    static void ExpectPt(IXYZ* i_ipPt, double i_dX, double i_dY) {
        const XYZ p = Coords(i_ipPt);
        EXPECT_NEAR(p.x, i_dX, kEps);
        EXPECT_NEAR(p.y, i_dY, kEps);
    }
};

TEST_F(HostEntity, LineRecordIsHeaderFlagsAttributesAndGeometry) {
    CComPtr<IKvDbEntity> line = NewLine(1, 2, 3, 4);
    // Not valid: nothing is written.
    EXPECT_EQ(line->Save(nullptr, NewStream(), nullptr), S_FALSE);
    line->SetID(7);
    const std::vector<BYTE> bytes = Record(line);
    ASSERT_EQ(bytes.size(), 25U + 1 + 4 + 40 + 48);
    CKvRecordReader r(bytes);
    GUID clsid{};
    LONG id = 0, owner = -1, length = 0;
    BYTE flag = 0, ext = 9;
    r.Guid(clsid);
    r.I32(id);
    r.I32(owner);
    r.U8(flag);
    r.U8(ext);
    r.I32(length);
    EXPECT_EQ(clsid, CLSID_KvDbLine);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(length, 88);
    r.Skip(40);
    double v[6];
    for (double& d : v)
        r.F64(d);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 2, 0, 3, 4, 0}));

    CComPtr<IKvDbEntity> back = m_host.Db<IKvDbEntity>(DoDbLine);
    ExpectLoads(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    EXPECT_EQ(Record(back).size(), bytes.size());
    ExpectTruncationsRefused(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    // A record of another class, or with a non-finite coordinate, is refused.
    std::vector<BYTE> other = bytes;
    other[0] ^= 1;
    EXPECT_EQ(back->Load(nullptr, NewStream(other), nullptr), E_FAIL);
    std::vector<BYTE> nan = bytes;
    for (int i = 0; i < 8; ++i)
        nan[70 + i] = 0xFF;
    EXPECT_EQ(back->Load(nullptr, NewStream(nan), nullptr), E_FAIL);
}

TEST_F(HostEntity, EveryKindComesBackByClassIdWithItsExtensionData) {
    CComPtr<IKvDbEntity> arc = NewArc(1, 1, 2, 0.5, 2.0);
    CComPtr<IGePolyline> poly = m_host.Db<IGePolyline>(DoDbPolyline);
    poly->SetVertexCount(3);
    poly->SetVertexAt(1, Pt(1, 0));
    poly->SetVertexAt(2, Pt(1, 1));
    poly->SetClosed(VARIANT_TRUE);
    CComPtr<IGeCircle> circle = m_host.Db<IGeCircle>(DoDbCircle);
    circle->SetCenRad(Pt(5, 5), 3);
    CComPtr<IKvDbSolid> solid = m_host.Db<IKvDbSolid>(DoDbSolid);
    CComPtr<IKvGeCurveColl> loops = m_host.Math<IKvGeCurveColl>(MoGeCurveColl);
    loops->AddTail(CComQIPtr<IGeCurve>(poly), nullptr);
    solid->SetLooplist(loops);
    solid->SetPickPt(Pt(0.5, 0.25));
    solid->SetFlag(kKvSolidFlagFill);

    CComPtr<IKvExtDataObj> tag = m_host.Db<IKvExtDataObj>(DoExtDataObj);
    CComBSTR name(u"KV_INNERPATH");
    tag->put_Name(name);
    CComQIPtr<IKvExtDataValue>(tag)->SetLongValue(42);
    const GUID app = CKvGlobalData::GetKvAppID();
    const CComPtr<IKvDbEntity> ents[] = {arc, CComQIPtr<IKvDbEntity>(poly).p,
                                         CComQIPtr<IKvDbEntity>(circle).p, CComQIPtr<IKvDbEntity>(solid).p};
    for (const CComPtr<IKvDbEntity>& ent : ents) {
        ASSERT_EQ(ent->AddExtDataObj(app, tag), S_OK);
        const std::vector<BYTE> bytes = Record(ent);
        GUID clsid{};
        CKvRecordReader(bytes).Guid(clsid);
        CComPtr<IUnknown> unk;
        ASSERT_EQ(m_host.Factory()->CreateByClsid(clsid, nullptr, &unk), S_OK);
        CComQIPtr<IKvDbEntity> back(unk);
        ASSERT_TRUE(back);
        ExpectLoads(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
        EXPECT_EQ(Record(back), bytes);
        CComPtr<IKvExtDataObj> found;
        ASSERT_EQ(back->GetExtDataObj(app, name, &found), S_OK);
        LONG value = 0;
        CComQIPtr<IKvExtDataValue>(found)->GetLongValue(&value);
        EXPECT_EQ(value, 42);
        ExpectTruncationsRefused(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    }
}

TEST_F(HostEntity, TransformsMoveRotateScaleAndMirrorTheGeometry) {
    CComPtr<IKvDbEntity> line = NewLine(1, 0, 2, 0);
    CComQIPtr<IGeCurve> curve(line);
    CComPtr<IXYZ> a, b;
    line->Move(Pt(0, 0), Pt(1, 1));
    curve->GetSAndEPts(&a, &b);
    ExpectPt(a, 2, 1);
    ExpectPt(b, 3, 1);
    a.Release();
    b.Release();
    line->Rotate(Pt(2, 1), std::acos(-1.0) / 2);
    curve->GetSAndEPts(&a, &b);
    ExpectPt(a, 2, 1);
    ExpectPt(b, 2, 2);
    a.Release();
    b.Release();
    line->Scale(Pt(2, 1), 3);
    curve->GetSAndEPts(&a, &b);
    ExpectPt(b, 2, 4);
    a.Release();
    b.Release();
    line->Mirror(Pt(0, 0), Pt(1, 0), nullptr);
    curve->GetSAndEPts(&a, &b);
    ExpectPt(a, 2, -1);
    ExpectPt(b, 2, -4);
    EXPECT_EQ(line->Mirror(Pt(0, 0), Pt(0, 0), nullptr), E_INVALIDARG);

    // An arc mirrored runs the other way round; an arc under unequal scales is refused unchanged.
    CComPtr<IKvDbEntity> arc = NewArc(0, 0, 1, 0, std::acos(-1.0) / 2);
    arc->Mirror(Pt(0, 0), Pt(0, 1), nullptr);
    CComQIPtr<IGeArc> arcForm(arc);
    CComPtr<IVector> normal;
    arcForm->GetNormal(&normal);
    double nz = 0;
    normal->GetXYZ(nullptr, nullptr, &nz);
    EXPECT_EQ(nz, -1.0);
    CComPtr<IXYZ> s, e;
    CComQIPtr<IGeCurve>(arc)->GetSAndEPts(&s, &e);
    ExpectPt(s, -1, 0);
    ExpectPt(e, 0, 1);
    CComPtr<IMatrix> squash = m_host.Math<IMatrix>(MoMatrix);
    squash->SetScaleByPt(Pt(0, 0), 2, 1, 1);
    EXPECT_EQ(arc->Trans(squash), E_INVALIDARG);
    CComPtr<IXYZ> s2;
    CComQIPtr<IGeCurve>(arc)->GetStartPt(&s2);
    ExpectPt(s2, -1, 0);
}

// A transform that would carry a coordinate out of range is refused and leaves the entity as it was: a
// record of it could not be read back.
TEST_F(HostEntity, ATransformOutOfRangeIsRefusedUnchanged) {
    CComPtr<IGePolyline> poly = m_host.Db<IGePolyline>(DoDbPolyline);
    poly->SetVertexCount(3);
    poly->SetVertexAt(0, Pt(1e10, 0));
    poly->SetVertexAt(1, Pt(1, 0));
    poly->SetVertexAt(2, Pt(1, 1));
    CComPtr<IKvDbSolid> solid = m_host.Db<IKvDbSolid>(DoDbSolid);
    CComPtr<IKvGeCurveColl> loops = m_host.Math<IKvGeCurveColl>(MoGeCurveColl);
    loops->AddTail(CComQIPtr<IGeCurve>(poly), nullptr);
    solid->SetLooplist(loops);
    // A uniform scale keeps every kind's shape, so that only the range refuses it.
    CComPtr<IMatrix> huge = m_host.Math<IMatrix>(MoMatrix);
    huge->SetScaleByPt(Pt(0, 0), 1e300, 1e300, 1e300);
    const CComPtr<IKvDbEntity> ents[] = {NewLine(1e10, 0, 1, 1), NewArc(1e10, 0, 1, 0, 1),
                                         CComQIPtr<IKvDbEntity>(poly).p, CComQIPtr<IKvDbEntity>(solid).p};
    for (const CComPtr<IKvDbEntity>& ent : ents) {
        const std::vector<BYTE> before = Record(ent);
        EXPECT_EQ(ent->Trans(huge), E_INVALIDARG);
        EXPECT_EQ(Record(ent), before);
    }
    // A transform in range still applies.
    CComPtr<IMatrix> twice = m_host.Math<IMatrix>(MoMatrix);
    twice->SetScaleByPt(Pt(0, 0), 2, 2, 2);
    EXPECT_EQ(ents[0]->Trans(twice), S_OK);
    CComPtr<IXYZ> s;
    CComQIPtr<IGeCurve>(ents[0])->GetStartPt(&s);
    ExpectPt(s, 2e10, 0);
}

TEST_F(HostEntity, BoxesAreExact) {
    struct Case {
        double a0, a1;
        XYZ lo, hi;
    };
    const double pi = std::acos(-1.0);
    // Arcs about (0, 0), radius 1: the quadrant points inside the sweep bound the box.
    const Case cases[] = {
        {0, pi / 2, XYZ(0, 0, 0), XYZ(1, 1, 0)},
        {pi / 4, 3 * pi / 4, XYZ(-std::sqrt(0.5), std::sqrt(0.5), 0), XYZ(std::sqrt(0.5), 1, 0)},
        {3 * pi / 2, pi / 2, XYZ(0, -1, 0), XYZ(1, 1, 0)},
        {1.0, 1.0, XYZ(-1, -1, 0), XYZ(1, 1, 0)},
    };
    for (const Case& c : cases) {
        const CBox box = BoxOf(NewArc(0, 0, 1, c.a0, c.a1));
        EXPECT_NEAR(box.GetMinPos().x, c.lo.x, kEps) << c.a0;
        EXPECT_NEAR(box.GetMinPos().y, c.lo.y, kEps) << c.a0;
        EXPECT_NEAR(box.GetMaxPos().x, c.hi.x, kEps) << c.a0;
        EXPECT_NEAR(box.GetMaxPos().y, c.hi.y, kEps) << c.a0;
    }
    const CBox line = BoxOf(NewLine(3, 1, -1, 2));
    EXPECT_EQ(line.GetMinPos(), XYZ(-1, 1, 0));
    EXPECT_EQ(line.GetMaxPos(), XYZ(3, 2, 0));
    EXPECT_TRUE(BoxOf(m_host.Db<IKvDbEntity>(DoDbSolid)).IsEmpty());
}

TEST_F(HostEntity, DrawingGoesThroughTheAttributesAndTheScreen) {
    KvTestDevice<CKvRecordingDevice> dev;
    CComPtr<IKvDbEntity> line = NewLine(1, 1, 2, 3);
    CComPtr<IKvAttribData> att;
    line->GetAttData(&att);
    att->put_ColorFlag(kKvColorFlagRGB);
    att->put_RGBColor(0x0000FF);
    ASSERT_EQ(line->Draw(dev.Itf()), S_OK);
    std::vector<std::string> trace;
    for (const std::string& l : dev.Obj().GetTrace())
        trace.push_back(l.substr(0, l.find(" =>")));
    const std::vector<std::string> expected = {"GetDeviceState", "IsInScreen 1 1 2 3", "SetPenColor 0x0000FF",
                                               "SetLineWidth 0", "SetLineType null",   "DrawLine 1 1 2 3"};
    EXPECT_EQ(trace, expected);

    // Off the screen nothing is drawn; hidden nothing either; in drag state the pen is left alone.
    dev.Obj().Clear();
    NewLine(-100, -100, -90, -90)->Draw(dev.Itf());
    for (const std::string& l : dev.Obj().GetTrace())
        EXPECT_EQ(l.rfind("Draw", 0), std::string::npos) << l;
    dev.Obj().Clear();
    dev->SetDeviceState(IKVGI_DRAG);
    line->Draw(dev.Itf());
    for (const std::string& l : dev.Obj().GetTrace())
        EXPECT_EQ(l.find("SetPenColor"), std::string::npos) << l;
    EXPECT_EQ(dev.Obj().GetTrace().back().rfind("DrawLine 1 1 2 3", 0), 0U);
    dev.Obj().Clear();
    dev->SetDeviceState(IKVGI_NORMAL);
    line->SetHideFlag(TRUE);
    line->Draw(dev.Itf());
    EXPECT_EQ(dev.Obj().GetTrace().back().rfind("DrawLine", 0), std::string::npos);

    // A solid fills its loops; an arc is drawn through chords from its start to its end.
    dev.Obj().Clear();
    CComPtr<IKvDbSolid> solid = m_host.Db<IKvDbSolid>(DoDbSolid);
    CComPtr<IGePolyline> square = m_host.Db<IGePolyline>(DoDbPolyline);
    square->SetVertexCount(4);
    square->SetVertexAt(0, Pt(1, 1));
    square->SetVertexAt(1, Pt(2, 1));
    square->SetVertexAt(2, Pt(2, 2));
    square->SetVertexAt(3, Pt(1, 2));
    square->SetClosed(VARIANT_TRUE);
    CComPtr<IKvGeCurveColl> loops = m_host.Math<IKvGeCurveColl>(MoGeCurveColl);
    loops->AddTail(CComQIPtr<IGeCurve>(square), nullptr);
    ASSERT_EQ(solid->SetLooplist(loops), S_OK);
    CComQIPtr<IKvDbEntity>(solid)->Draw(dev.Itf());
    EXPECT_EQ(
        dev.Obj().GetTrace().back().rfind("FillPolyPolygon 4 [4] (1 1 0) (2 1 0) (2 2 0) (1 2 0) =>", 0), 0U)
        << dev.Obj().GetTrace().back();
    dev.Obj().Clear();
    NewArc(5, 5, 1, 0, std::acos(-1.0) / 2)->Draw(dev.Itf());
    const std::string& arcLine = dev.Obj().GetTrace().back();
    EXPECT_EQ(arcLine.rfind("DrawVertexs ", 0), 0U) << arcLine;
    EXPECT_NE(arcLine.find("(6 5 0)"), std::string::npos) << arcLine;
    EXPECT_NE(arcLine.find("(5 6 0) =>"), std::string::npos) << arcLine;
}

// A circle so large that its chord height rounds away once broke the count of its chords.
TEST_F(HostEntity, AHugeCircleOutlinesInTheMostChords) {
    for (double radius : {1e20, 1e300}) {
        CComPtr<IGeCircle> circle = m_host.Db<IGeCircle>(DoDbCircle);
        circle->SetCenRad(Pt(0, 0), radius);
        CComPtr<IKvGeCurveColl> loops = m_host.Math<IKvGeCurveColl>(MoGeCurveColl);
        loops->AddTail(CComQIPtr<IGeCurve>(circle), nullptr);
        CComPtr<IKvDbSolid> solid = m_host.Db<IKvDbSolid>(DoDbSolid);
        ASSERT_EQ(solid->SetLooplist(loops), S_OK) << radius;
        CComPtr<IKvGeCurveColl> back;
        ASSERT_EQ(solid->GetLooplist(&back), S_OK);
        CComPtr<IGeCurve> loop;
        back->GetHead(&loop);
        LONG n = 0;
        CComQIPtr<IGePolyline>(loop)->GetVertexCount(&n);
        EXPECT_EQ(n, kKvMaxArcChords) << radius;
    }
}

TEST_F(HostEntity, CurveQueriesOfAnArc) {
    const double pi = std::acos(-1.0);
    CComPtr<IKvDbEntity> arc = NewArc(0, 0, 2, 0, pi);
    CComPtr<IGeCurve> curve;
    ASSERT_EQ(arc->GetInnerObj(nullptr, &curve), S_OK);
    ASSERT_TRUE(KvIsSameUnknown(curve, arc));
    double len = 0, para = 0, dist = 0;
    curve->GetLength(&len);
    EXPECT_NEAR(len, 2 * pi, kEps);
    CComPtr<IXYZ> mid;
    curve->GetPt(0.5, &mid);
    ExpectPt(mid, 0, 2);
    curve->GetDistToPt(Pt(0, 5), &para, &dist);
    EXPECT_NEAR(para, 0.5, kEps);
    EXPECT_NEAR(dist, 3, kEps);
    CComPtr<IXYZ> foot;
    EXPECT_EQ(curve->GetPerpPt(Pt(0, -5), &foot), S_FALSE);
    EXPECT_EQ(foot, nullptr);
    CComPtr<IVector> tangent;
    curve->GetStaPtVec(&tangent);
    double tx = 0, ty = 0;
    tangent->GetXYZ(&tx, &ty, nullptr);
    EXPECT_NEAR(tx, 0, kEps);
    EXPECT_NEAR(ty, 1, kEps);
    CComPtr<IXYZ> out;
    EXPECT_EQ(curve->GetPt(1.5, &out), E_INVALIDARG);
    CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    EXPECT_EQ(curve->GetEqualLenPts(0, 4, 3, pts, 0.001), S_FALSE);
    ULONG n = 0;
    pts->GetCount(&n);
    EXPECT_EQ(n, 2U);
    curve->Anti();
    CComPtr<IXYZ> start;
    curve->GetStartPt(&start);
    ExpectPt(start, -2, 0);
    // GetCopy is a new arc of the same geometry.
    CComPtr<IGeCurve> copy;
    ASSERT_EQ(curve->GetCopy(&copy), S_OK);
    EXPECT_FALSE(KvIsSameUnknown(copy, curve));
    CComPtr<IXYZ> copyStart;
    copy->GetStartPt(&copyStart);
    ExpectPt(copyStart, -2, 0);
    EXPECT_EQ(copy->CopyFrom(CComQIPtr<IGeCurve>(NewLine(0, 0, 1, 1))), E_INVALIDARG);
    // A solid is no curve: GetInnerObj leaves the out value.
    IGeCurve* untouched = reinterpret_cast<IGeCurve*>(0x1);
    m_host.Db<IKvDbEntity>(DoDbSolid)->GetInnerObj(nullptr, &untouched);
    EXPECT_EQ(untouched, reinterpret_cast<IGeCurve*>(0x1));
}

TEST_F(HostEntity, ArcThroughThreePointsRunsThroughTheSecond) {
    CComPtr<IGeArc> arc = m_host.Db<IGeArc>(DoDbArc);
    ASSERT_EQ(arc->SetBy3Pts(Pt(1, 0), Pt(0, -1), Pt(-1, 0), kKvArcBy3PtsThrough), S_OK);
    CComPtr<IXYZ> mid, cen;
    arc->GetMidPt(&mid);
    arc->GetCenter(&cen);
    ExpectPt(mid, 0, -1);
    ExpectPt(cen, 0, 0);
    EXPECT_EQ(arc->SetBy3Pts(Pt(0, 0), Pt(1, 1), Pt(2, 2), kKvArcBy3PtsThrough), E_FAIL);
    EXPECT_EQ(arc->SetBy3Pts(Pt(1, 0), Pt(0, 1), Pt(-1, 0), 7), E_INVALIDARG);
}

TEST_F(HostEntity, GripsFollowTheGeometryAndMoveIt) {
    CComPtr<IKvDbEntity> line = NewLine(0, 0, 4, 0);
    CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
    ASSERT_EQ(line->GetGrips(nullptr, grips), S_OK);
    ULONG n = 0;
    grips->GetCount(&n);
    ASSERT_EQ(n, 2U);
    CComPtr<IKvGrip> end;
    grips->GetTail(&end);
    LONG id = 0;
    end->get_ID(&id);
    EXPECT_EQ(id, 2);
    CComPtr<IKvDbObject> owner;
    end->get_Object(&owner);
    EXPECT_TRUE(KvIsSameUnknown(owner, line));
    end->put_Position(Pt(4, 3));
    BOOL valid = FALSE;
    ASSERT_EQ(line->UpdateByGrip(nullptr, end, &valid), S_OK);
    EXPECT_EQ(valid, -1);
    double len = 0;
    CComQIPtr<IGeCurve>(line)->GetLength(&len);
    EXPECT_DOUBLE_EQ(len, 5.0);
    line->MoveStrechPointAt(0, Pt(0, 0), Pt(4, 0));
    CComQIPtr<IGeCurve>(line)->GetLength(&len);
    EXPECT_DOUBLE_EQ(len, 3.0);
    CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    line->GetStretchPoints(pts);
    CComPtr<IXYZ> first;
    pts->GetHead(&first);
    ExpectPt(first, 4, 0);
    CComPtr<IKvGrip> stray = m_host.Db<IKvGrip>(DoGrip);
    stray->put_ID(9);
    line->UpdateGripPosition(nullptr, stray, &valid);
    EXPECT_EQ(valid, FALSE);
    EXPECT_EQ(line->GetGrips(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(HostEntity, CloneCopiesGeometryAttributesAndExtensionData) {
    CComPtr<IKvDbEntity> line = NewLine(0, 0, 1, 0);
    CComPtr<IKvAttribData> att;
    line->GetAttData(&att);
    att->put_LineWidthFlag(5);
    CComPtr<IKvExtDataObj> tag = m_host.Db<IKvExtDataObj>(DoExtDataObj);
    CComBSTR name(u"KV_INNERPATH");
    tag->put_Name(name);
    line->AddExtDataObj(CKvGlobalData::GetKvAppID(), tag);
    CComPtr<IKvDbObject> clone;
    ASSERT_EQ(line->Clone(&clone), S_OK);
    CComQIPtr<IKvDbEntity> ent(clone);
    ASSERT_TRUE(ent);
    ent->SetStatus(0x40000000);
    line->SetStatus(0x40000000);
    std::vector<BYTE> a = Record(line), b = Record(ent);
    // The same record but for the id value in the header.
    std::fill(a.begin() + 16, a.begin() + 20, 0);
    std::fill(b.begin() + 16, b.begin() + 20, 0);
    EXPECT_EQ(a, b);
    CComPtr<IKvExtDataObj> mine, theirs;
    line->GetExtDataObj(CKvGlobalData::GetKvAppID(), name, &mine);
    ent->GetExtDataObj(CKvGlobalData::GetKvAppID(), name, &theirs);
    ASSERT_TRUE(mine && theirs);
    EXPECT_FALSE(KvIsSameUnknown(mine, theirs));
}

TEST_F(HostEntity, SnapPointsByMode) {
    CComPtr<IKvDbEntity> line = NewLine(0, 0, 4, 0);
    CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    ASSERT_EQ(line->GetOsnapPoints(kKvSnapEnd | kKvSnapMid | kKvSnapNear, 0, Pt(3, 2), nullptr, nullptr, pts),
              S_OK);
    std::vector<CComPtr<IXYZ>> got;
    KvCollItems<IXYZ>(pts, got);
    ASSERT_EQ(got.size(), 4U);
    ExpectPt(got[0], 0, 0);
    ExpectPt(got[1], 4, 0);
    ExpectPt(got[2], 2, 0);
    ExpectPt(got[3], 3, 0);
    CComPtr<IKvIXYZColl> centres = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    NewArc(1, 2, 3, 0, 1)->GetOsnapPoints(kKvSnapCen, 0, nullptr, nullptr, nullptr, centres);
    CComPtr<IXYZ> cen;
    centres->GetTail(&cen);
    ExpectPt(cen, 1, 2);
    EXPECT_EQ(line->GetOsnapPoints(kKvSnapEnd, 0, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

} // namespace
