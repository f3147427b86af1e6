/*
 * Turns terminator pieces into short strings and builds the strings a test expects, so that shapes
 * are compared as text. PiecesOf copies a collection into a vector, DescribePiece reads an object
 * as a solid or a curve, and its points pass through ArrowEndFrame into the frame of the end.
 * ExpectedArrowPieces writes the same notation from plain numbers. Both sides print four decimals
 * and fold tiny values to zero, so a change of format on one side needs the same change on the
 * other.
 */
#include "tests/dim/geom/ArrowShapeReader.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IXYZ.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A null pointer gives a default-constructed point, so a missing point shows up as a wrong
// coordinate in the text.
XYZ PtOfItf(IXYZ* i_ipPt) {
    XYZ p;
    if (i_ipPt != nullptr)
        i_ipPt->GetXYZ(&p.x, &p.y, &p.z);
    return p;
}

// Without the fold to zero, -0.00001 would print as "-0.0000" and differ from "0.0000".
std::string F(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
    return buf;
}

} // namespace

void KvArrowTest::SetUp() {
    KvDimGeomTest::SetUp();
    m_ipAtt = m_host.Db<IKvAttribData>(DoAttribData);
    ASSERT_NE(m_ipAtt, nullptr);
    m_ipAtt->put_ColorFlag(2);
}

void KvArrowTest::TearDown() {
    // Released before the base fixture goes down, the reverse of the order in SetUp.
    m_ipAtt.Release();
    KvDimGeomTest::TearDown();
}

// Projects the offset from o on (ux, uy) and on its left normal (-uy, ux), then divides by L; (ux,
// uy) must have length 1 and z is ignored. With o (10, 0), direction (0, 1) and L 2.5, the point
// (9.6875, 2.5) gives "1.0000,0.1250".
std::string ArrowEndFrame::Local(const XYZ& p) const {
    const double x = ((p.x - o.x) * ux + (p.y - o.y) * uy) / L;
    const double y = (-(p.x - o.x) * uy + (p.y - o.y) * ux) / L;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f,%.4f", std::fabs(x) < 5e-5 ? 0.0 : x, std::fabs(y) < 5e-5 ? 0.0 : y);
    return buf;
}

// A length is only scaled, since moving and turning the frame leave it unchanged.
std::string ArrowEndFrame::R(double r) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "r%.4f", r / L);
    return buf;
}

std::string DescribeCurve(const ArrowEndFrame& f, IUnknown* i_ipCurve) {
    if (CComQIPtr<IGeLineSeg> line(i_ipCurve); line != nullptr) {
        CComQIPtr<IGeCurve> curve(i_ipCurve);
        CComPtr<IXYZ> s, e;
        curve->GetStartPt(&s);
        curve->GetEndPt(&e);
        return "line " + f.Local(PtOfItf(s)) + " " + f.Local(PtOfItf(e));
    }
    // The arc is asked for before the circle, so an object that answers to both reads as an arc.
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
        // Vertices follow in stored order, so the first vertex and the sense of rotation are part
        // of the comparison.
        std::string s = closed ? "pline closed" : "pline open";
        for (LONG i = 0; i < n; ++i) {
            CComPtr<IXYZ> v;
            poly->GetVertexAt(i, &v);
            s += " " + f.Local(PtOfItf(v));
        }
        return s;
    }
    // Matches no expected string, so an unknown curve fails the comparison.
    return "?";
}

// A solid's boundary as the host keeps it, a closed polyline (circles discretised): a circle when every
// vertex lies at one distance from their centroid, else the vertices without a repeated closing one.
std::string DescribeLoop(const ArrowEndFrame& f, IGeCurve* i_ipCurve) {
    CComQIPtr<IGePolyline> poly(i_ipCurve);
    if (poly == nullptr)
        return DescribeCurve(f, i_ipCurve);
    LONG n = 0;
    poly->GetVertexCount(&n);
    std::vector<XYZ> v;
    for (LONG i = 0; i < n; ++i) {
        CComPtr<IXYZ> pt;
        poly->GetVertexAt(i, &pt);
        v.push_back(PtOfItf(pt));
    }
    // A repeated closing vertex would count twice in the centroid and pull it off the centre.
    if (v.size() > 1 && v.front().GetDistToPt(v.back()) < 1e-9)
        v.pop_back();
    XYZ c;
    for (const XYZ& p : v) {
        c.x += p.x / static_cast<double>(v.size());
        c.y += p.y / static_cast<double>(v.size());
    }
    // The corners of a square, and of the equilateral triangle of kinds 17 and 18, also lie at one
    // distance from their centroid; the vertex count keeps them from reading as circles.
    bool round = v.size() > 8;
    const double r = v.empty() ? 0.0 : c.GetDistToPt(v[0]);
    // The tolerance grows with L, so large and small ends are judged alike.
    for (const XYZ& p : v)
        round = round && std::fabs(c.GetDistToPt(p) - r) < 1e-6 * f.L;
    if (round)
        return "circle " + f.Local(c) + " " + f.R(r);
    std::string s = "poly";
    for (const XYZ& p : v)
        s += " " + f.Local(p);
    return s;
}

std::string DescribePiece(const ArrowEndFrame& f, IKvDbObject* i_ipObj) {
    if (CComQIPtr<IKvDbSolid> solid(i_ipObj); solid != nullptr) {
        LONG flag = 0;
        solid->GetFlag(&flag);
        CComQIPtr<IKvDbEntity> entity(i_ipObj);
        CComPtr<IKvAttribData> att;
        entity->GetAttData(&att);
        LONG colour = 0;
        att->get_ColorFlag(&colour);
        std::string s = colour == 8 ? "fill flagged" : "fill plain";
        // The whole value is compared, so a flag with further bits set does not read as "+flag".
        if (flag == static_cast<LONG>(0x80000000u))
            s += "+flag";
        CComPtr<IXYZ> pick;
        // The pick point is named only when the solid has one, so its absence is compared too.
        if (solid->GetPickPt(&pick) == S_OK && pick != nullptr)
            s += " pick " + f.Local(PtOfItf(pick));
        // Only the head loop is described; without one the boundary stays null.
        CComPtr<IKvGeCurveColl> loops;
        solid->GetLooplist(&loops);
        CComPtr<IGeCurve> boundary;
        if (loops != nullptr)
            loops->GetHead(&boundary);
        return s + " " + DescribeLoop(f, boundary);
    }
    return DescribeCurve(f, i_ipObj);
}

std::vector<CComPtr<IKvDbObject>> PiecesOf(IKvDbObjColl* i_ipColl) {
    std::vector<CComPtr<IKvDbObject>> out;
    ULONG n = 0;
    // Gives the same empty list that kind 0 expects.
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

// The shapes of the kinds in the end frame, from the kind table; s is +1 for direction flag 1. The triangle's
// first corner lies on the start end's +y side, which is the finish end's -y side.
std::vector<std::string> ExpectedArrowPieces(int i_iKind, double s, bool i_bStart, bool i_bSolidFlag) {
    const std::string flagged = i_bSolidFlag ? "fill flagged+flag" : "fill flagged";
    auto p = [](double x, double y) { return F(x) + "," + F(y); };
    // The triangle is L long and a quarter of L wide, half of it on either side of the axis.
    const double c = i_bStart ? 0.125 : -0.125;
    const std::string tri = p(0, 0) + " " + p(s, c) + " " + p(s, -c);
    const std::vector<std::string> hollow = {"line " + p(0, 0) + " " + p(s, c),
                                             "line " + p(s, c) + " " + p(s, -c),
                                             "line " + p(s, -c) + " " + p(0, 0)};
    const std::string square = p(0.5, 0.5) + " " + p(0.5, -0.5) + " " + p(-0.5, -0.5) + " " + p(-0.5, 0.5);
    // Half the base of an equilateral triangle of height 1: 0.5774, so each side is 1.1547.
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
        // The fill comes before its outline; the order of the pieces counts when the lists are
        // compared.
        std::vector<std::string> v = {flagged + " poly " + tri};
        v.insert(v.end(), hollow.begin(), hollow.end());
        return v;
    }
    case 6:
        return {"line " + centre + " " + p(s / 2, 0.5), "line " + centre + " " + p(s / 2, -0.5)};
    case 8:
    case 11: {
        // The far ends lie at a full L along the axis and the sine of the angle beside it: 0.1650
        // for kind 8, 0.2588 for kind 11.
        const double h = std::sin((i_iKind == 8 ? 9.5 : 15.0) * kPi / 180);
        return {"line " + centre + " " + p(s, h), "line " + centre + " " + p(s, -h)};
    }
    case 9:
        return {"circle " + centre + " r0.5000"};
    case 10:
        // Only the start end's fill carries a pick point here.
        return {flagged + (i_bStart ? " pick " + centre : "") + " circle " + centre + " r0.5000",
                "circle " + centre + " r0.5000", "circle " + centre + " r0.2500"};
    case 12:
        return {"fill plain pick " + centre + " circle " + centre + " r0.1250"};
    case 13:
        return {flagged + " circle " + centre + " r0.5000", "circle " + centre + " r0.5000"};
    case 14:
        return {flagged + " circle " + centre + " r0.2500", "circle " + centre + " r0.2500"};
    case 15:
        return {flagged + " poly " + square, "pline closed " + square};
    case 16:
        return {"fill plain poly " + square};
    case 17:
        return {flagged + " poly " + triangle, "pline closed " + triangle};
    case 18:
        return {"fill plain poly " + triangle};
    case 19:
        // Two quarter arcs of radius 0.5 that both end on the end point and together form an S.
        return {"arc " + p(0.5, 0) + " " + p(0.5, 0.5) + " " + centre,
                "arc " + p(-0.5, 0) + " " + p(-0.5, -0.5) + " " + centre};
    // Kind 1 and any number not listed give the filled triangle without an outline.
    default:
        return {"fill plain poly " + tri};
    }
}
