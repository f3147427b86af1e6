// The outline tracer: the outer boundary of the line pieces of a frame with overshooting lines and a divider,
// of a closed frame with texts (objects that are no curves) inside, of a circle with a line through it, and
// of open line pieces (their hull), each checked by its area and by points inside and outside; the refusals.
#include "host/db/CKvTxtStyle.h"
#include "host/db/DbEntityObjects.h"
#include "host/db/DbObjects.h"
#include "host/ge/CGA.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvOutlineTracer.h"
#include "host/math/CMT.h"
#include "tests/host/mo/MoTestUtil.h"

#include <cmath>
#include <utility>

namespace {

using motest::Make;
using motest::Pt;

class OutlineTracerTest : public ::testing::Test {
protected:
    CComPtr<IKvDbObjColl> m_Objs = Make<IKvDbObjColl>(&KvCreateObjColl);

    void AddLine(double x1, double y1, double x2, double y2) {
        auto line = Make<IGeLineSeg>(&KvCreateDbLine);
        line->SetCoords(x1, y1, 0, x2, y2, 0);
        m_Objs->AddTail(CComQIPtr<IKvDbObject>(line), nullptr);
    }
    void AddCircle(double x, double y, double r) {
        auto c = Make<IGeCircle>(&KvCreateDbCircle);
        c->SetCenRad(Pt(x, y), r);
        m_Objs->AddTail(CComQIPtr<IKvDbObject>(c), nullptr);
    }
    // Traces from the outside point; the loop as a polygon, empty when there is none.
    KvGePolyLn Trace(double x, double y, HRESULT expected = S_OK) {
        auto tracer = Make<IKvOutlineTracer>(&KvCreateOutlineTracer);
        EXPECT_EQ(tracer->SetObjects(m_Objs), S_OK);
        CComPtr<IKvGeCurveColl> boundary;
        EXPECT_EQ(tracer->TraceOutline(Pt(x, y), kKvOutlineOuter, &boundary), expected);
        KvGePolyLn loop;
        if (boundary == nullptr)
            return loop;
        ULONG n = 0;
        boundary->GetCount(&n);
        EXPECT_EQ(n, 1u);
        LONG_PTR pos = 0;
        boundary->GetHeadPosition(&pos);
        CComPtr<IGeCurve> curve;
        boundary->GetNext(&pos, &curve);
        CComQIPtr<IGePolyline> poly(curve);
        LONG count = 0;
        poly->GetVertexCount(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IXYZ> p;
            poly->GetVertexAt(i, &p);
            loop.AddPt(motest::CoordsOf<XYZ>(p.p));
        }
        loop.SetClosed(true);
        return loop;
    }
};

double Area(const KvGePolyLn& i_Loop) {
    const auto& pts = i_Loop.GetPts();
    double twice = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

void ExpectIn(const KvGePolyLn& i_Loop, double x, double y, int32_t where) {
    EXPECT_EQ(CGA::IsInLoop(XYZ(x, y), i_Loop), where) << x << ", " << y;
}

TEST_F(OutlineTracerTest, LinePiecesOfAFrameGiveTheFrame) {
    // Four separate sides that run on beyond the corners, a divider between two cells, and a leader.
    AddLine(-2, 0, 22, 0);
    AddLine(-2, 8, 22, 8);
    AddLine(0, -2, 0, 10);
    AddLine(20, -2, 20, 10);
    AddLine(12, 0, 12, 8);
    AddLine(20, 4, 40, 30);
    const KvGePolyLn loop = Trace(200, 4);
    EXPECT_NEAR(Area(loop), 160.0, 1e-9) << "counterclockwise, the cells united";
    ExpectIn(loop, 10, 4, CGA::PT_IN_LOOP);
    ExpectIn(loop, 12, 4, CGA::PT_IN_LOOP);   // the divider is inside
    ExpectIn(loop, 21, 4, CGA::PT_OUT_LOOP);  // overshoots shape nothing
    ExpectIn(loop, 30, 17, CGA::PT_OUT_LOOP); // nor does the leader
}

TEST_F(OutlineTracerTest, ClosedFrameWithTextsInside) {
    auto frame = Make<IGePolyline>(&KvCreateDbPolyline);
    frame->SetVertexCount(4);
    const double v[4][2] = {{0, 0}, {30, 0}, {30, 10}, {0, 10}};
    for (LONG i = 0; i < 4; ++i)
        frame->SetVertexAt(i, Pt(v[i][0], v[i][1]));
    frame->SetClosed(VARIANT_TRUE);
    m_Objs->AddTail(CComQIPtr<IKvDbObject>(frame), nullptr);
    AddLine(10, 0, 10, 10);
    AddLine(20, 0, 20, 10);
    // Texts are not curves: they are passed over.
    for (int i = 0; i < 3; ++i) {
        CComPtr<IUnknown> text;
        ASSERT_EQ(KvCreateTxtStyle(nullptr, &text), S_OK);
        m_Objs->AddTail(CComQIPtr<IKvDbObject>(text), nullptr);
    }
    const KvGePolyLn loop = Trace(-50, 5);
    EXPECT_NEAR(Area(loop), 300.0, 1e-9);
    ExpectIn(loop, 5, 5, CGA::PT_IN_LOOP);
    ExpectIn(loop, 25, 9, CGA::PT_IN_LOOP);
    ExpectIn(loop, 31, 5, CGA::PT_OUT_LOOP);
}

TEST_F(OutlineTracerTest, CircleWithALineThroughIt) {
    AddCircle(0, 0, 5);
    AddLine(-10, 0, 10, 0);
    const KvGePolyLn loop = Trace(0, 50);
    const double disc = CMT::PI * 25.0;
    // The chords lie within kKvArcChordHeight of the circle: the area falls short by less than that height
    // times the circumference.
    EXPECT_LT(Area(loop), disc);
    EXPECT_GT(Area(loop), disc - 0.01 * 2.0 * CMT::PI * 5.0);
    ExpectIn(loop, 0, 0, CGA::PT_IN_LOOP);
    ExpectIn(loop, 0, 4.9, CGA::PT_IN_LOOP);
    ExpectIn(loop, 0, -4.9, CGA::PT_IN_LOOP); // both halves united
    ExpectIn(loop, 8, 0, CGA::PT_OUT_LOOP);   // the line beyond the circle shapes nothing
    ExpectIn(loop, 0, 5.1, CGA::PT_OUT_LOOP);
}

TEST_F(OutlineTracerTest, OpenPiecesGiveTheirHullAndNothingGivesNoOutline) {
    AddLine(0, 0, 0, 12);
    AddLine(20, 0, 20, 12);
    AddLine(0, 10, 20, 10);
    const KvGePolyLn loop = Trace(50, 50);
    EXPECT_NEAR(Area(loop), 240.0, 1e-9);
    ExpectIn(loop, 10, 5, CGA::PT_IN_LOOP);

    m_Objs->RemoveAll();
    Trace(0, 0, E_FAIL);
    AddLine(0, 0, 10, 0);
    Trace(0, 5, E_FAIL); // a single line encloses no area

    auto tracer = Make<IKvOutlineTracer>(&KvCreateOutlineTracer);
    CComPtr<IKvGeCurveColl> boundary;
    EXPECT_EQ(tracer->TraceOutline(nullptr, kKvOutlineOuter, &boundary), E_INVALIDARG);
    EXPECT_EQ(tracer->TraceOutline(Pt(0, 0), 2, &boundary), E_INVALIDARG);
    EXPECT_EQ(tracer->TraceOutline(Pt(0, 0), kKvOutlineOuter, nullptr), E_POINTER);
}

} // namespace
