// The twenty terminator kinds: every kind's pieces read back in its end frame (units of L) at two sizes, both
// directions and both ends; the fit test of the arrowheads; attribute hand-over; drawing.
#include "src/dim/geom/GenLineArrow.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbSolid.h"
#include "tests/dim/geom/DimGeomFixture.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Reads pieces back in the frame of one end: origin on the end point, x towards the other point, in units of L.
struct EndFrame {
    XYZ o;
    double ux, uy, L;
    std::string Local(const XYZ& p) const {
        const double x = ((p.x - o.x) * ux + (p.y - o.y) * uy) / L;
        const double y = (-(p.x - o.x) * uy + (p.y - o.y) * ux) / L;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f,%.4f", std::fabs(x) < 5e-5 ? 0.0 : x, std::fabs(y) < 5e-5 ? 0.0 : y);
        return buf;
    }
    std::string R(double r) const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "r%.4f", r / L);
        return buf;
    }
};

XYZ PtOfItf(IXYZ* i_ipPt) {
    XYZ p;
    if (i_ipPt != nullptr)
        i_ipPt->GetXYZ(&p.x, &p.y, &p.z);
    return p;
}

std::string Curve(const EndFrame& f, IUnknown* i_ipCurve) {
    if (CComQIPtr<IGeLineSeg> line(i_ipCurve); line != nullptr) {
        CComQIPtr<IGeCurve> curve(i_ipCurve);
        CComPtr<IXYZ> s, e;
        curve->GetStartPt(&s);
        curve->GetEndPt(&e);
        return "line " + f.Local(PtOfItf(s)) + " " + f.Local(PtOfItf(e));
    }
    if (CComQIPtr<IGeArc> arc(i_ipCurve); arc != nullptr) {
        CComQIPtr<IGeCurve> curve(i_ipCurve);
        CComPtr<IXYZ> c, s, e;
        arc->GetCenter(&c);
        curve->GetStartPt(&s);
        curve->GetEndPt(&e);
        return "arc " + f.Local(PtOfItf(c)) + " " + f.Local(PtOfItf(s)) + " " + f.Local(PtOfItf(e));
    }
    if (CComQIPtr<IGeCircle> circle(i_ipCurve); circle != nullptr) {
        CComPtr<IXYZ> c;
        double r = 0;
        circle->GetCenter(&c);
        circle->GetRadius(&r);
        return "circle " + f.Local(PtOfItf(c)) + " " + f.R(r);
    }
    if (CComQIPtr<IGePolyline> poly(i_ipCurve); poly != nullptr) {
        LONG n = 0;
        VARIANT_BOOL closed = VARIANT_FALSE;
        poly->GetVertexCount(&n);
        poly->GetClosed(&closed);
        std::string s = closed ? "pline closed" : "pline open";
        for (LONG i = 0; i < n; ++i) {
            CComPtr<IXYZ> v;
            poly->GetVertexAt(i, &v);
            s += " " + f.Local(PtOfItf(v));
        }
        return s;
    }
    return "?";
}

// A solid's boundary as the host keeps it, a closed polyline (circles discretised): a circle when every vertex
// lies at one distance from their centroid, else the vertices without a repeated closing one.
std::string Loop(const EndFrame& f, IGeCurve* i_ipCurve) {
    CComQIPtr<IGePolyline> poly(i_ipCurve);
    if (poly == nullptr)
        return Curve(f, i_ipCurve);
    LONG n = 0;
    poly->GetVertexCount(&n);
    std::vector<XYZ> v;
    for (LONG i = 0; i < n; ++i) {
        CComPtr<IXYZ> pt;
        poly->GetVertexAt(i, &pt);
        v.push_back(PtOfItf(pt));
    }
    if (v.size() > 1 && v.front().GetDistToPt(v.back()) < 1e-9)
        v.pop_back();
    XYZ c;
    for (const XYZ& p : v) {
        c.x += p.x / static_cast<double>(v.size());
        c.y += p.y / static_cast<double>(v.size());
    }
    bool round = v.size() > 8;
    const double r = v.empty() ? 0.0 : c.GetDistToPt(v[0]);
    for (const XYZ& p : v)
        round = round && std::fabs(c.GetDistToPt(p) - r) < 1e-6 * f.L;
    if (round)
        return "circle " + f.Local(c) + " " + f.R(r);
    std::string s = "poly";
    for (const XYZ& p : v)
        s += " " + f.Local(p);
    return s;
}

std::string Piece(const EndFrame& f, IKvDbObject* i_ipObj) {
    if (CComQIPtr<IKvDbSolid> solid(i_ipObj); solid != nullptr) {
        LONG flag = 0;
        solid->GetFlag(&flag);
        CComQIPtr<IKvDbEntity> entity(i_ipObj);
        CComPtr<IKvAttribData> att;
        entity->GetAttData(&att);
        LONG colour = 0;
        att->get_ColorFlag(&colour);
        std::string s = flag == static_cast<LONG>(0x80000000u) && colour == 8 ? "fill flagged" : "fill plain";
        CComPtr<IXYZ> pick;
        if (solid->GetPickPt(&pick) == S_OK && pick != nullptr)
            s += " pick " + f.Local(PtOfItf(pick));
        CComPtr<IKvGeCurveColl> loops;
        solid->GetLooplist(&loops);
        CComPtr<IGeCurve> boundary;
        if (loops != nullptr)
            loops->GetHead(&boundary);
        return s + " " + Loop(f, boundary);
    }
    return Curve(f, i_ipObj);
}

std::vector<CComPtr<IKvDbObject>> Pieces(IKvDbObjColl* i_ipColl) {
    std::vector<CComPtr<IKvDbObject>> out;
    ULONG n = 0;
    if (i_ipColl == nullptr)
        return out;
    i_ipColl->GetCount(&n);
    for (ULONG i = 0; i < n; ++i) {
        LONG_PTR pos = 0;
        CComPtr<IKvDbObject> obj;
        i_ipColl->FindIndex(i, &pos);
        i_ipColl->GetAt(pos, &obj);
        out.push_back(obj);
    }
    return out;
}

std::string F(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
    return buf;
}

// The shapes of the kinds in the end frame, from the kind table; s is +1 for direction flag 1. The triangle's
// first corner lies on the start end's +y side, which is the finish end's -y side.
std::vector<std::string> Expected(int i_iKind, double s, bool i_bStart) {
    auto p = [](double x, double y) { return F(x) + "," + F(y); };
    const double c = i_bStart ? 0.125 : -0.125;
    const std::string tri = p(0, 0) + " " + p(s, c) + " " + p(s, -c);
    const std::vector<std::string> hollow = {"line " + p(0, 0) + " " + p(s, c), "line " + p(s, c) + " " + p(s, -c),
                                             "line " + p(s, -c) + " " + p(0, 0)};
    const std::string square = p(0.5, 0.5) + " " + p(0.5, -0.5) + " " + p(-0.5, -0.5) + " " + p(-0.5, 0.5);
    const double t = std::tan(kPi / 6);
    const std::string triangle = p(s, 0) + " " + p(0, t) + " " + p(0, -t);
    const std::string centre = p(0, 0);
    switch (i_iKind) {
    case 0:
        return {};
    case 2:
    case 7:
        return {"line " + p(0.5, 0.5) + " " + p(-0.5, -0.5)};
    case 3:
        return {"fill plain pick " + centre + " circle " + centre + " r0.5000"};
    case 4:
        return hollow;
    case 5: {
        std::vector<std::string> v = {"fill flagged poly " + tri};
        v.insert(v.end(), hollow.begin(), hollow.end());
        return v;
    }
    case 6:
        return {"line " + centre + " " + p(s / 2, 0.5), "line " + centre + " " + p(s / 2, -0.5)};
    case 8:
    case 11: {
        const double h = std::sin((i_iKind == 8 ? 9.5 : 15.0) * kPi / 180);
        return {"line " + centre + " " + p(s, h), "line " + centre + " " + p(s, -h)};
    }
    case 9:
        return {"circle " + centre + " r0.5000"};
    case 10:
        return {std::string("fill flagged") + (i_bStart ? " pick " + centre : "") + " circle " + centre + " r0.5000",
                "circle " + centre + " r0.5000", "circle " + centre + " r0.2500"};
    case 12:
        return {"fill plain pick " + centre + " circle " + centre + " r0.1250"};
    case 13:
        return {"fill flagged circle " + centre + " r0.5000", "circle " + centre + " r0.5000"};
    case 14:
        return {"fill flagged circle " + centre + " r0.2500", "circle " + centre + " r0.2500"};
    case 15:
        return {"fill flagged poly " + square, "pline closed " + square};
    case 16:
        return {"fill plain poly " + square};
    case 17:
        return {"fill flagged poly " + triangle, "pline closed " + triangle};
    case 18:
        return {"fill plain poly " + triangle};
    case 19:
        return {"arc " + p(0.5, 0) + " " + p(0.5, 0.5) + " " + centre,
                "arc " + p(-0.5, 0) + " " + p(-0.5, -0.5) + " " + centre};
    default:
        return {"fill plain poly " + tri};
    }
}

class GenLineArrowTest : public KvDimGeomTest {
protected:
    void SetUp() override {
        KvDimGeomTest::SetUp();
        m_ipAtt = m_host.Db<IKvAttribData>(DoAttribData);
        ASSERT_NE(m_ipAtt, nullptr);
        m_ipAtt->put_ColorFlag(2);
    }
    void TearDown() override {
        m_ipAtt.Release();
        KvDimGeomTest::TearDown();
    }
    CComPtr<IKvDbObjColl> Gen(int i_iDirect, int i_iStart, int i_iEnd, double i_dSize, double i_dScale, IXYZ* i_ipP1,
                              IXYZ* i_ipP2) {
        IKvDbObjColl* coll = nullptr;
        GenLineArrow(i_iDirect, i_iStart, i_iEnd, i_dSize, 1.0, i_dScale, i_ipP1, i_ipP2, m_ipAtt, &coll);
        CComPtr<IKvDbObjColl> held;
        held.Attach(coll);
        return held;
    }
    std::vector<std::string> Described(IKvDbObjColl* i_ipColl, const XYZ& i_End, const XYZ& i_Other, double i_dL) {
        const double len = std::hypot(i_Other.x - i_End.x, i_Other.y - i_End.y);
        const EndFrame f{i_End, (i_Other.x - i_End.x) / len, (i_Other.y - i_End.y) / len, i_dL};
        std::vector<std::string> out;
        for (const CComPtr<IKvDbObject>& obj : Pieces(i_ipColl))
            out.push_back(Piece(f, obj));
        return out;
    }
    CComPtr<IKvAttribData> m_ipAtt;
};

TEST_F(GenLineArrowTest, EveryKindHasItsShapeAtBothEndsSizesAndDirections) {
    struct {
        double size, scale;
    } const sizes[] = {{2.5, 1.0}, {2.5, 4.0}};
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 255, -3};
    const XYZ p1(3, 4, 0);
    for (const auto& sz : sizes) {
        const double L = sz.size * sz.scale;
        const double ang = 0.5236;
        const XYZ p2(p1.x + 1.5 * L * std::cos(ang), p1.y + 1.5 * L * std::sin(ang), 0);
        for (int direct : {1, 0, 2}) {
            const double s = direct == 1 ? 1.0 : -1.0;
            for (int kind : kinds) {
                for (bool start : {true, false}) {
                    SCOPED_TRACE(::testing::Message() << "kind " << kind << " L " << L << " flag " << direct
                                                      << (start ? " start" : " finish"));
                    CComPtr<IKvDbObjColl> coll =
                        Gen(direct, start ? kind : 0, start ? 0 : kind, sz.size, sz.scale, Pt(p1.x, p1.y),
                            Pt(p2.x, p2.y));
                    ASSERT_NE(coll, nullptr);
                    EXPECT_EQ(Described(coll, start ? p1 : p2, start ? p2 : p1, L), Expected(kind, s, start));
                }
            }
        }
    }
}

TEST_F(GenLineArrowTest, ArrowheadsNeedRoomBetweenThePoints) {
    const double L = 2.5;
    struct {
        int direct, start, end;
        double d;
        size_t pieces;
    } const cases[] = {
        {1, 1, 0, 1.5 * L, 1}, {1, 1, 0, 0.9 * L, 0}, {1, 1, 0, L, 1},
        {1, 1, 1, 1.5 * L, 0}, {0, 1, 1, 1.5 * L, 2}, {1, 1, 1, 2 * L, 2},
        {1, 20, 0, 0.9 * L, 0}, {1, 255, 255, 1.5 * L, 0}, {1, -3, 0, L, 1},
    };
    for (const auto& c : cases) {
        CComPtr<IKvDbObjColl> coll = Gen(c.direct, c.start, c.end, L, 1.0, Pt(0, 0), Pt(c.d, 0));
        EXPECT_EQ(Pieces(coll).size(), c.pieces) << c.start << "/" << c.end << " flag " << c.direct << " d " << c.d;
    }
}

// A filled arrowhead was once dropped next to a circle or dot that left it room, because every kind at the
// other end was counted as a second arrowhead.
TEST_F(GenLineArrowTest, OnlyArrowheadsCompeteForTheRoom) {
    CComPtr<IKvDbObjColl> coll = Gen(1, 1, 9, 2.5, 1.0, Pt(0, 0), Pt(3.75, 0));
    const std::vector<std::string> got = Described(coll, XYZ(0, 0, 0), XYZ(3.75, 0, 0), 2.5);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].rfind("fill plain poly", 0), 0u) << got[0];
    EXPECT_EQ(got[1].rfind("circle", 0), 0u) << got[1];
}

TEST_F(GenLineArrowTest, HeavyStrokeWidthIsAFixedShareOfTheSize) {
    // The second row once divided zero by zero.
    struct {
        double size, scale;
    } const cases[] = {{2.5, 4.0}, {2.5, 1.0}, {2.5, 0.0}};
    for (const auto& c : cases) {
        CComPtr<IKvDbObjColl> coll = Gen(1, 7, 0, c.size, c.scale, Pt(0, 0), Pt(10, 0));
        const auto pieces = Pieces(coll);
        ASSERT_EQ(pieces.size(), 1u);
        CComQIPtr<IKvDbEntity> line(pieces[0]);
        CComPtr<IKvAttribData> att;
        line->GetAttData(&att);
        float width = 0;
        LONG flag = 0;
        att->get_LineWidth(&width);
        att->get_LineWidthFlag(&flag);
        EXPECT_EQ(flag, 2);
        EXPECT_NEAR(width, 0.375f, 1e-6f) << "scale " << c.scale;
    }
}

// Coincident points have no end frame; the kinds drawn in one once came out as NaN geometry.
TEST_F(GenLineArrowTest, CoincidentPointsBuildOnlyTheCentredKinds) {
    for (int kind = 0; kind <= 19; ++kind) {
        for (int direct : {0, 1}) {
            CComPtr<IKvDbObjColl> coll = Gen(direct, kind, kind, 2.5, 1.0, Pt(5, 5), Pt(5, 5));
            const auto pieces = Pieces(coll);
            const bool centred = kind == 3 || kind == 9 || kind == 10 || kind == 12 || kind == 13 || kind == 14;
            EXPECT_EQ(!pieces.empty(), centred) << "kind " << kind;
            for (const CComPtr<IKvDbObject>& obj : pieces) {
                CComQIPtr<IKvDbEntity> entity(obj);
                CComPtr<IBox> box;
                double x = 0, y = 0, z = 0;
                if (entity != nullptr && SUCCEEDED(entity->GetBox(&box)) && box != nullptr) {
                    box->GetMaxPosCoord(&x, &y, &z);
                    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << "kind " << kind;
                }
            }
        }
    }
}

TEST_F(GenLineArrowTest, StartPiecesPrecedeFinishPiecesAndAttributesStay) {
    m_ipAtt->put_ColorFlag(1);
    CComPtr<IKvDbObjColl> coll = Gen(0, 15, 2, 2.5, 1.0, Pt(0, 0), Pt(10, 0));
    const auto pieces = Pieces(coll);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NE(CComQIPtr<IKvDbSolid>(pieces[0]), nullptr);
    EXPECT_EQ(Curve(EndFrame{XYZ(10, 0, 0), -1, 0, 2.5}, pieces[2]),
              "line 0.5000,0.5000 -0.5000,-0.5000");
    LONG flag = 0;
    m_ipAtt->get_ColorFlag(&flag);
    EXPECT_EQ(flag, 1);
    // The outline over the flagged fill carries the caller's own colour flag.
    CComQIPtr<IKvDbEntity> outline(pieces[1]);
    CComPtr<IKvAttribData> att;
    outline->GetAttData(&att);
    att->get_ColorFlag(&flag);
    EXPECT_EQ(flag, 1);
}

TEST_F(GenLineArrowTest, OutlineIsIndependentOfTheWidth) {
    IKvDbObjColl* a = nullptr;
    IKvDbObjColl* b = nullptr;
    GenLineArrow(0, 5, 5, 2.5, 1.0, 1.0, Pt(0, 0), Pt(10, 0), m_ipAtt, &a);
    GenLineArrow(0, 5, 5, 2.5, 40.0, 1.0, Pt(0, 0), Pt(10, 0), m_ipAtt, &b);
    CComPtr<IKvDbObjColl> ha, hb;
    ha.Attach(a);
    hb.Attach(b);
    EXPECT_EQ(Described(ha, XYZ(0, 0, 0), XYZ(10, 0, 0), 2.5), Described(hb, XYZ(0, 0, 0), XYZ(10, 0, 0), 2.5));
}

TEST_F(GenLineArrowTest, EveryKindDrawsOnTheRecordingDevice) {
    for (int kind = 1; kind <= 19; ++kind) {
        KvTestDevice<CKvRecordingDevice> device;
        CComPtr<IKvDbObjColl> coll = Gen(1, kind, 0, 2.5, 1.0, Pt(0, 0), Pt(10, 0));
        for (const CComPtr<IKvDbObject>& obj : Pieces(coll)) {
            CComQIPtr<IKvDisplay> display(obj);
            ASSERT_NE(display, nullptr);
            EXPECT_EQ(display->Draw(device.Itf()), S_OK) << "kind " << kind;
        }
        EXPECT_FALSE(device.Obj().GetTrace().empty()) << "kind " << kind;
    }
}

} // namespace
