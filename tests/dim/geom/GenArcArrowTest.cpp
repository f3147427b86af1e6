// The terminators at the ends of a dimension arc: every kind read back in its end's tangent or chord frame at
// two sizes, both directions and both ends; the bent arrowheads of the worked example; the fit of the
// arrowheads on the arc; the triangles on an arc too short for them; attribute hand-over; drawing.
#include "src/dim/geom/GenArcArrow.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbSolid.h"
#include "tests/dim/geom/ArrowShapeReader.h"
#include "tests/dim/geom/DimGeomFixture.h"
#include "tests/support/DeviceTrace.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

XYZ OnCircle(const XYZ& c, double r, double ang) {
    return XYZ(c.x + r * std::cos(ang), c.y + r * std::sin(ang), 0);
}

class GenArcArrowTest : public KvArrowTest {
protected:
    CComPtr<IKvDbObjColl> Gen(int i_iDirect, int i_iStart, int i_iEnd, double i_dSize, double i_dScale,
                              const XYZ& c, const XYZ& p1, const XYZ& p2, double i_dRadius, double i_dSweep,
                              double i_dWidth = 1.0) {
        IKvDbObjColl* coll = nullptr;
        GenArcArrow(i_iDirect, i_iStart, i_iEnd, i_dSize, i_dWidth, i_dScale, Pt(c.x, c.y), Pt(p1.x, p1.y),
                    Pt(p2.x, p2.y), i_dRadius, i_dSweep, m_ipAtt, &coll);
        CComPtr<IKvDbObjColl> held;
        held.Attach(coll);
        return held;
    }
    static std::vector<std::string> Described(IKvDbObjColl* i_ipColl, const ArrowEndFrame& f) {
        std::vector<std::string> out;
        for (const CComPtr<IKvDbObject>& obj : PiecesOf(i_ipColl))
            out.push_back(DescribePiece(f, obj));
        return out;
    }
    // The pieces' boundary or vertices in drawing coordinates.
    static std::vector<XYZ> Vertices(IKvDbObject* i_ipObj) {
        std::vector<XYZ> out;
        CComPtr<IGePolyline> poly;
        if (CComQIPtr<IKvDbSolid> solid(i_ipObj); solid != nullptr) {
            CComPtr<IKvGeCurveColl> loops;
            solid->GetLooplist(&loops);
            CComPtr<IGeCurve> boundary;
            loops->GetHead(&boundary);
            boundary.QueryInterface(&poly);
        } else {
            CComQIPtr<IGePolyline>(i_ipObj).CopyTo(&poly);
        }
        LONG n = 0;
        if (poly != nullptr)
            poly->GetVertexCount(&n);
        for (LONG i = 0; i < n; ++i) {
            CComPtr<IXYZ> v;
            poly->GetVertexAt(i, &v);
            out.push_back(At(v));
        }
        return out;
    }
};

TEST_F(GenArcArrowTest, EveryKindHasItsShapeInItsEndFrame) {
    const XYZ c(2, 1, 0);
    const double R = 10, a1 = 20 * kPi / 180, a2 = 110 * kPi / 180;
    const XYZ p1 = OnCircle(c, R, a1), p2 = OnCircle(c, R, a2);
    const int kinds[] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (double scale : {1.0, 1.6}) {
        const double L = 2.5 * scale;
        // The chord frame's x axis reaches the arc at chord distance L from the end.
        const double beta = 2 * std::asin(L / (2 * R));
        for (int direct : {1, 0, 2}) {
            const double s = direct == 1 ? 1.0 : -1.0;
            for (int kind : kinds) {
                for (bool start : {true, false}) {
                    SCOPED_TRACE(::testing::Message() << "kind " << kind << " L " << L << " flag " << direct
                                                      << (start ? " start" : " end"));
                    const XYZ e = start ? p1 : p2;
                    ArrowEndFrame f{e, start ? -std::sin(a1) : std::sin(a2),
                                    start ? std::cos(a1) : -std::cos(a2), L};
                    if (kind == 17 || kind == 18) {
                        const XYZ q = OnCircle(c, R, start ? a1 + beta : a2 - beta);
                        f.ux = (q.x - e.x) / L;
                        f.uy = (q.y - e.y) / L;
                    }
                    CComPtr<IKvDbObjColl> coll =
                        Gen(direct, start ? kind : 0, start ? 0 : kind, 2.5, scale, c, p1, p2, R, kPi / 2);
                    ASSERT_NE(coll, nullptr);
                    std::vector<std::string> want = ExpectedArrowPieces(kind, s, start, false);
                    // At the end the S-curve is laid in the frame turned by a half turn: the same arcs, the
                    // other way round.
                    if (kind == 19 && !start)
                        std::reverse(want.begin(), want.end());
                    EXPECT_EQ(Described(coll, f), want);
                }
            }
        }
    }
}

TEST_F(GenArcArrowTest, ArrowheadsAreBentToFollowTheArc) {
    // The arc of radius 10 about the origin from (10, 0) to (0, 10), L = 2: G = 0.2 and the base centre lies
    // on the arc, 1.99667 from the tip. The end's triangle mirrors the start's in the line y = x; direction 0
    // mirrors it in the end's radius.
    struct {
        int direct;
        bool start;
        double ix, iy, ox, oy;
    } const cases[] = {
        {1, true, 9.55191, 1.96173, 10.04568, 2.03636},
        {1, false, 1.96173, 9.55191, 2.03636, 10.04568},
        {0, true, 9.55191, -1.96173, 10.04568, -2.03636},
        {0, false, -1.96173, 9.55191, -2.03636, 10.04568},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flag " << c.direct << (c.start ? " start" : " end"));
        CComPtr<IKvIXYZColl> first, second;
        ASSERT_EQ(GenArcArrowOutline(c.direct, c.start ? 1 : 0, c.start ? 0 : 1, Pt(0, 0), 10, kPi / 2,
                                     Pt(10, 0), Pt(0, 10), 2, 1, &first, &second),
                  1);
        IKvIXYZColl* mine = c.start ? first : second;
        IKvIXYZColl* other = c.start ? second : first;
        ULONG n = 0;
        other->GetCount(&n);
        EXPECT_EQ(n, 0u);
        mine->GetCount(&n);
        ASSERT_EQ(n, 4u);
        const double tx = c.start ? 10 : 0, ty = c.start ? 0 : 10;
        auto at = [&](ULONG i) {
            LONG_PTR pos = 0;
            CComPtr<IXYZ> pt;
            mine->FindIndex(i, &pos);
            mine->GetAt(pos, &pt);
            return pt;
        };
        EXPECT_TRUE(PtNear(at(0), tx, ty));
        EXPECT_TRUE(PtNear(at(1), c.ix, c.iy, 1e-5));
        EXPECT_TRUE(PtNear(at(2), c.ox, c.oy, 1e-5));
        EXPECT_TRUE(PtNear(at(3), tx, ty));
        // The base centre, midway between the corners before the inner one is turned, on the arc.
        const XYZ o = At(at(2));
        const XYZ j(o.x - 0.25 * o.x / 10.25, o.y - 0.25 * o.y / 10.25, 0);
        EXPECT_NEAR(std::hypot(j.x, j.y), 10, 1e-9);
        EXPECT_NEAR(std::hypot(j.x - tx, j.y - ty), 1.99667, 1e-5);
    }
}

TEST_F(GenArcArrowTest, TheArrowheadKindsBuildTheirPiecesFromTheBentTriangle) {
    const XYZ c(0, 0, 0), p1(10, 0, 0), p2(0, 10, 0);
    const std::vector<XYZ> tri{p1, XYZ(9.55191, 1.96173, 0), XYZ(10.04568, 2.03636, 0), p1};
    auto near = [](const std::vector<XYZ>& a, const std::vector<XYZ>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].GetDistToPt(b[i]) > 1e-5)
                return false;
        return true;
    };
    const ArrowEndFrame f{p1, 0, 1, 2};
    // Kind 1: one plain fill.
    auto pieces = PiecesOf(Gen(1, 1, 0, 2, 1, c, p1, p2, 10, kPi / 2));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(DescribePiece(f, pieces[0]).rfind("fill plain poly", 0), 0u);
    EXPECT_TRUE(near(Vertices(pieces[0]), {tri[0], tri[1], tri[2]}));
    // Kind 4: one polyline of four vertices, not closed.
    pieces = PiecesOf(Gen(1, 4, 0, 2, 1, c, p1, p2, 10, kPi / 2));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(DescribePiece(f, pieces[0]).rfind("pline open", 0), 0u);
    EXPECT_TRUE(near(Vertices(pieces[0]), tri));
    // Kind 5: a flagged fill without the solid flag, then tip to inner, inner to outer, outer to tip.
    pieces = PiecesOf(Gen(1, 5, 0, 2, 1, c, p1, p2, 10, kPi / 2));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(DescribePiece(f, pieces[0]).rfind("fill flagged poly", 0), 0u);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(DescribePiece(f, pieces[i]), "line " + f.Local(tri[i - 1]) + " " + f.Local(tri[i]));
    // An out-of-range kind at the end is the filled arrowhead from the end's own triangle.
    const auto kind1 = Described(Gen(1, 0, 1, 2, 1, c, p1, p2, 10, kPi / 2), f);
    for (int kind : {20, 255, -3})
        EXPECT_EQ(Described(Gen(1, 0, kind, 2, 1, c, p1, p2, 10, kPi / 2), f), kind1) << kind;
}

TEST_F(GenArcArrowTest, ArrowheadsNeedTheArcsLength) {
    const double L = 2.5, R = 10;
    const XYZ c(0, 0, 0), p1(10, 0, 0);
    struct {
        int direct, start, end;
        double length;
        size_t pieces;
    } const cases[] = {
        {1, 1, 0, 1.5 * L, 1},
        {1, 1, 0, 0.9 * L, 0},
        {1, 1, 0, L, 1},
        {1, 1, 1, 1.5 * L, 0},
        {0, 1, 1, 1.5 * L, 2},
        {1, 1, 1, 2 * L, 2},
        {1, 5, 4, 2 * L, 5},
        // Only arrowheads compete for the length: a circle at the other end stands on its own point.
        {1, 1, 9, 1.5 * L, 2},
        {1, 20, 3, 0.9 * L, 1},
    };
    for (const auto& k : cases) {
        const double sweep = k.length / R;
        CComPtr<IKvDbObjColl> coll =
            Gen(k.direct, k.start, k.end, L, 1, c, p1, OnCircle(c, R, sweep), R, sweep);
        EXPECT_EQ(PiecesOf(coll).size(), k.pieces)
            << k.start << "/" << k.end << " flag " << k.direct << " length " << k.length;
    }
    // The sweep's sign does not matter, a radius of 0 does not divide by zero.
    EXPECT_EQ(PiecesOf(Gen(1, 1, 0, L, 1, c, p1, OnCircle(c, R, 0.375), R, -0.375)).size(), 1u);
    EXPECT_EQ(PiecesOf(Gen(0, 1, 1, L, 1, c, c, c, 0, 1)).size(), 2u);
}

// An arc too short for the circle of radius L about an end to meet it once lost the terminator of the other
// end as well.
TEST_F(GenArcArrowTest, ATriangleThatFindsNoChordLeavesTheOtherEndBuilt) {
    const XYZ c(0, 0, 0), p1(10, 0, 0), p2 = OnCircle(c, 10, 0.1);
    const ArrowEndFrame f2{p2, std::sin(0.1), -std::cos(0.1), 2.5};
    const ArrowEndFrame f1{p1, 0, 1, 2.5};
    EXPECT_EQ(Described(Gen(0, 17, 9, 2.5, 1, c, p1, p2, 10, 0.1), f2),
              ExpectedArrowPieces(9, -1, false, false));
    EXPECT_EQ(Described(Gen(0, 9, 18, 2.5, 1, c, p1, p2, 10, 0.1), f1),
              ExpectedArrowPieces(9, -1, true, false));
    EXPECT_TRUE(PiecesOf(Gen(1, 17, 18, 2.5, 1, c, p1, p2, 10, 0.1)).empty());
    // Both crossings on an arc of nearly a full turn: each end takes the one into the arc.
    const XYZ far = OnCircle(c, 10, 2 * kPi - 0.01);
    const double beta = 2 * std::asin(2.5 / 20);
    auto pieces = PiecesOf(Gen(1, 18, 18, 2.5, 1, c, p1, far, 10, 2 * kPi - 0.01));
    ASSERT_EQ(pieces.size(), 2u);
    const std::vector<XYZ> startTri = Vertices(pieces[0]), endTri = Vertices(pieces[1]);
    ASSERT_FALSE(startTri.empty());
    ASSERT_FALSE(endTri.empty());
    const XYZ q1 = OnCircle(c, 10, beta), q2 = OnCircle(c, 10, 2 * kPi - 0.01 - beta);
    EXPECT_LT(startTri[0].GetDistToPt(q1), 1e-9);
    EXPECT_LT(endTri[0].GetDistToPt(q2), 1e-9);
}

TEST_F(GenArcArrowTest, EndPiecesFollowStartPiecesAndTheCallersAttributesStay) {
    m_ipAtt->put_ColorFlag(1);
    const XYZ c(0, 0, 0), p1(10, 0, 0), p2(0, 10, 0);
    const auto pieces = PiecesOf(Gen(1, 15, 2, 2.5, 1, c, p1, p2, 10, kPi / 2));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NE(CComQIPtr<IKvDbSolid>(pieces[0]), nullptr);
    EXPECT_EQ(DescribeCurve(ArrowEndFrame{p2, 1, 0, 2.5}, pieces[2]), "line 0.5000,0.5000 -0.5000,-0.5000");
    LONG flag = 0;
    m_ipAtt->get_ColorFlag(&flag);
    EXPECT_EQ(flag, 1);
    // The width changes no piece.
    const ArrowEndFrame f{p1, 0, 1, 2.5};
    for (int kind : {1, 5, 10, 17})
        EXPECT_EQ(Described(Gen(0, kind, kind, 2.5, 1, c, p1, p2, 10, kPi / 2, 1.0), f),
                  Described(Gen(0, kind, kind, 2.5, 1, c, p1, p2, 10, kPi / 2, 40.0), f))
            << kind;
}

TEST_F(GenArcArrowTest, TheHeavyStrokeIsAFixedShareOfTheSizeAtEachEnd) {
    const XYZ c(0, 0, 0), p1(10, 0, 0), p2(0, 10, 0);
    const auto pieces = PiecesOf(Gen(1, 7, 7, 2.5, 4, c, p1, p2, 10, kPi / 2));
    ASSERT_EQ(pieces.size(), 2u);
    for (const CComPtr<IKvDbObject>& piece : pieces) {
        CComPtr<IKvAttribData> att;
        CComQIPtr<IKvDbEntity>(piece)->GetAttData(&att);
        float width = 0;
        att->get_LineWidth(&width);
        EXPECT_NEAR(width, 0.375f, 1e-6f);
    }
}

TEST_F(GenArcArrowTest, EveryKindDrawsAndBothKindsNoneStillGiveACollection) {
    const XYZ c(0, 0, 0), p1(10, 0, 0), p2(0, 10, 0);
    CComPtr<IKvDbObjColl> none = Gen(1, 0, 0, 2.5, 1, c, p1, p2, 10, kPi / 2);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(PiecesOf(none).empty());
    for (int kind = 1; kind <= 19; ++kind) {
        KvTestDevice<CKvRecordingDevice> device;
        const auto pieces = PiecesOf(Gen(1, kind, kind, 2.5, 1, c, p1, p2, 10, kPi / 2));
        EXPECT_FALSE(pieces.empty()) << "kind " << kind;
        for (const CComPtr<IKvDbObject>& obj : pieces) {
            CComQIPtr<IKvDisplay> display(obj);
            ASSERT_NE(display, nullptr);
            EXPECT_EQ(display->Draw(device.Itf()), S_OK) << "kind " << kind;
        }
        EXPECT_FALSE(device.Obj().GetTrace().empty()) << "kind " << kind;
    }
}

} // namespace
