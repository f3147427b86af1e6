// The curve intersector: line/line, line/circle, line/arc, arc/arc and polyline cases as a table (crossing,
// parallel, coincident, tangent, none; lines extended or kept to their segments, arcs kept to their sweep),
// the results in order along the first curve with their parameters, and the refusals.
#include "host/idl/CurveIntersector.h"
#include "host/db/DbEntityObjects.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IXYZArray.h"
#include "host/math/CMT.h"
#include "tests/host/mo/MoTestUtil.h"

#include <functional>
#include <vector>

namespace {

using motest::Make;
using motest::Pt;

CComPtr<IGeCurve> LineC(double x1, double y1, double x2, double y2) {
    auto line = Make<IGeLineSeg>(&KvCreateDbLine);
    line->SetCoords(x1, y1, 0.0, x2, y2, 0.0);
    return CComQIPtr<IGeCurve>(line).p;
}
CComPtr<IGeCurve> CircleC(double x, double y, double r) {
    auto c = Make<IGeCircle>(&KvCreateDbCircle);
    c->SetCenRad(Pt(x, y), r);
    return CComQIPtr<IGeCurve>(c).p;
}
CComPtr<IGeCurve> ArcC(double x, double y, double r, double a0, double a1) {
    auto a = Make<IGeArc>(&KvCreateDbArc);
    a->SetByCenRadAng(Pt(x, y), r, a0, a1);
    return CComQIPtr<IGeCurve>(a).p;
}
CComPtr<IGeCurve> SquareC() {
    auto poly = Make<IGePolyline>(&KvCreateDbPolyline);
    poly->SetVertexCount(4);
    const double v[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (LONG i = 0; i < 4; ++i)
        poly->SetVertexAt(i, Pt(v[i][0], v[i][1]));
    poly->SetClosed(VARIANT_TRUE);
    return CComQIPtr<IGeCurve>(poly).p;
}

struct Case {
    const char* name;
    std::function<CComPtr<IGeCurve>()> first;
    std::function<CComPtr<IGeCurve>()> second;
    bool extend;
    std::vector<XYZ> expected;
};

TEST(CurveIntersector, CrossingsOfEachKindOfCurve) {
    constexpr double pi = CMT::PI;
    const Case cases[] = {
        {"lines crossing",
         [] { return LineC(0, 0, 1, 0); },
         [] { return LineC(0.5, -1, 0.5, 1); },
         true,
         {{0.5, 0}}},
        {"lines crossing beyond their ends",
         [] { return LineC(0, 0, 1, 0); },
         [] { return LineC(3, 1, 3, 2); },
         true,
         {{3, 0}}},
        {"segments that do not reach",
         [] { return LineC(0, 0, 1, 0); },
         [] { return LineC(3, 1, 3, 2); },
         false,
         {}},
        {"segments meeting at an end",
         [] { return LineC(0, 0, 1, 0); },
         [] { return LineC(1, 0, 1, 2); },
         false,
         {{1, 0}}},
        {"parallel lines", [] { return LineC(0, 0, 1, 0); }, [] { return LineC(0, 1, 1, 1); }, true, {}},
        {"coincident lines", [] { return LineC(0, 0, 2, 0); }, [] { return LineC(1, 0, 3, 0); }, true, {}},
        {"line through a circle",
         [] { return LineC(10, 0, -10, 0); },
         [] { return CircleC(0, 0, 5); },
         true,
         {{5, 0}, {-5, 0}}},
        {"line tangent to a circle",
         [] { return LineC(-1, 5, 1, 5); },
         [] { return CircleC(0, 0, 5); },
         true,
         {{0, 5}}},
        {"line past a circle", [] { return LineC(-1, 6, 1, 6); }, [] { return CircleC(0, 0, 5); }, true, {}},
        {"short segment inside a circle",
         [] { return LineC(-1, 0, 1, 0); },
         [] { return CircleC(0, 0, 5); },
         false,
         {}},
        {"circle and line, circle first",
         [] { return CircleC(0, 0, 5); },
         [] { return LineC(0, -9, 0, 9); },
         true,
         {{0, 5}, {0, -5}}},
        {"line through an upper half arc",
         [] { return LineC(0, -9, 0, 9); },
         [] { return ArcC(0, 0, 5, 0, pi); },
         true,
         {{0, 5}}},
        {"line through both ends of an arc",
         [] { return LineC(-9, 0, 9, 0); },
         [] { return ArcC(0, 0, 5, 0, pi); },
         true,
         {{-5, 0}, {5, 0}}},
        {"two circles",
         [] { return CircleC(0, 0, 5); },
         [] { return CircleC(6, 0, 5); },
         true,
         {{3, 4}, {3, -4}}},
        {"two arcs crossing once",
         [] { return ArcC(0, 0, 5, 0, pi); },
         [] { return ArcC(6, 0, 5, 0, pi); },
         true,
         {{3, 4}}},
        {"circles touching",
         [] { return CircleC(0, 0, 2); },
         [] { return CircleC(5, 0, 3); },
         true,
         {{2, 0}}},
        {"circles apart", [] { return CircleC(0, 0, 2); }, [] { return CircleC(9, 0, 3); }, true, {}},
        {"concentric circles", [] { return CircleC(0, 0, 2); }, [] { return CircleC(0, 0, 2); }, true, {}},
        {"square and a line",
         [] { return SquareC(); },
         [] { return LineC(-1, 2, 5, 2); },
         true,
         {{4, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        auto x = Make<CurveIntersector>(&KvCreateCurveIntersector);
        auto first = c.first(), second = c.second();
        x->SetCurve1(first);
        x->SetCurve2(second);
        x->SetExtendLines(c.extend ? VARIANT_TRUE : VARIANT_FALSE);
        EXPECT_EQ(x->Calculate(), c.expected.empty() ? S_FALSE : S_OK) << c.name;
        LONG n = -1;
        x->GetCount(&n);
        ASSERT_EQ(n, LONG(c.expected.size())) << c.name;
        CComPtr<IXYZArray> pts;
        ASSERT_EQ(x->GetPts(&pts), S_OK);
        for (LONG i = 0; i < n; ++i) {
            CComPtr<IXYZ> p;
            double t1 = -1, t2 = -1;
            ASSERT_EQ(x->GetResult(i, &p, &t1, &t2), S_OK);
            const XYZ got = motest::CoordsOf<XYZ>(p.p);
            EXPECT_NEAR(got.x, c.expected[std::size_t(i)].x, 1e-9) << c.name << " #" << i;
            EXPECT_NEAR(got.y, c.expected[std::size_t(i)].y, 1e-9) << c.name << " #" << i;
            // The parameters lead back to the point on bounded curves.
            CComPtr<IXYZ> on2;
            if (t2 >= 0.0 && t2 <= 1.0 && SUCCEEDED(second->GetPt(t2, &on2))) {
                const XYZ q = motest::CoordsOf<XYZ>(on2.p);
                EXPECT_NEAR(q.x, got.x, 1e-9) << c.name;
                EXPECT_NEAR(q.y, got.y, 1e-9) << c.name;
            }
            double ax = 0, ay = 0;
            pts->GetXYZ(i, &ax, &ay, nullptr);
            EXPECT_EQ(ax, got.x);
            EXPECT_EQ(ay, got.y);
        }
    }
}

TEST(CurveIntersector, MissingCurvesAndBadIndicesAreRefused) {
    auto x = Make<CurveIntersector>(&KvCreateCurveIntersector);
    EXPECT_EQ(x->Calculate(), E_FAIL);
    x->SetCurve1(LineC(0, 0, 1, 1));
    x->SetCurve2(LineC(0, 1, 1, 0));
    ASSERT_EQ(x->Calculate(), S_OK);
    CComPtr<IXYZ> p;
    EXPECT_EQ(x->GetResult(1, &p, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(x->GetResult(0, nullptr, nullptr, nullptr), E_POINTER);
    x->SetCurve2(nullptr);
    LONG n = -1;
    x->GetCount(&n);
    EXPECT_EQ(n, 0) << "setting a curve drops the results";
}

} // namespace
