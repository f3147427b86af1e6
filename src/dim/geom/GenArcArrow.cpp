#include "src/dim/geom/GenArcArrow.h"

#include "src/dim/geom/KvArrowShapes.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>
#include <optional>
#include <vector>

using namespace KvDimGeom;

namespace {

struct ArcEnds {
    XYZ c, p1, p2;
};

// The tangent frame of an end: origin on the end point, x along the arc's tangent into the arc (out of it
// when i_bInto is false), y a quarter turn counter-clockwise. None when the end point lies on the centre.
std::optional<LineFrame> TangentFrame(const ArcEnds& i_Arc, bool i_bStart, bool i_bInto) {
    const XYZ& p = i_bStart ? i_Arc.p1 : i_Arc.p2;
    const double r = p.GetDistToPt(i_Arc.c);
    if (r <= SysTol())
        return std::nullopt;
    // The counter-clockwise tangent, the arc's running sense.
    double tx = -(p.y - i_Arc.c.y) / r, ty = (p.x - i_Arc.c.x) / r;
    if (i_bStart != i_bInto) {
        tx = -tx;
        ty = -ty;
    }
    return LineFrame(p, XYZ(p.x + tx, p.y + ty, p.z));
}

// The chord frame of an end: origin on the end point, x towards the point where the circle of radius L about
// it meets the arc (the one into the arc when both do). None when the circle misses the arc.
std::optional<LineFrame> ChordFrame(const ArcEnds& i_Arc, bool i_bStart, double i_dL) {
    const XYZ& e = i_bStart ? i_Arc.p1 : i_Arc.p2;
    const double R = i_Arc.p1.GetDistToPt(i_Arc.c);
    const double d = e.GetDistToPt(i_Arc.c);
    const double tol = SysTol();
    if (R <= tol || d <= tol || i_dL <= tol)
        return std::nullopt;
    const double a = (d * d - i_dL * i_dL + R * R) / (2.0 * d);
    const double h2 = R * R - a * a;
    if (h2 < 0.0)
        return std::nullopt;
    const double h = std::sqrt(h2);
    const double ux = (e.x - i_Arc.c.x) / d, uy = (e.y - i_Arc.c.y) / d;
    const XYZ m(i_Arc.c.x + a * ux, i_Arc.c.y + a * uy, e.z);
    const double sweep = SweepAngle(i_Arc.c, i_Arc.p1, i_Arc.p2);
    const double angTol = tol / R;
    std::optional<XYZ> q;
    double best = 0.0;
    for (double side : {1.0, -1.0}) {
        const XYZ x(m.x - side * h * uy, m.y + side * h * ux, e.z);
        const double at = SweepAngle(i_Arc.c, i_Arc.p1, x);
        if (at > sweep + angTol && at < 2.0 * kPi - angTol)
            continue;
        // The start takes the crossing nearest along the arc, the end the one nearest going back.
        const double along = at >= 2.0 * kPi - angTol ? 0.0 : at;
        if (!q || (i_bStart ? along < best : along > best)) {
            q = x;
            best = along;
        }
    }
    if (!q)
        return std::nullopt;
    return LineFrame(e, *q);
}

// Builds the terminator of one end.
void BuildEnd(const ArrowBuild& b, int i_iDirect, int i_iStartKind, int i_iEndKind, const ArcEnds& i_Arc,
              IXYZ* i_ipCentre, IXYZ* i_ipPt1, IXYZ* i_ipPt2, double i_dRadius, double i_dSweep,
              bool i_bStart, double i_dWidth) {
    const int kind = i_bStart ? i_iStartKind : i_iEndKind;
    if (kind == kDimArrowNone)
        return;
    const XYZ p = i_bStart ? i_Arc.p1 : i_Arc.p2;
    const double L = b.L;
    const double s = i_iDirect == 1 ? 1.0 : -1.0;
    // The S-curve at the end is laid with x out of the arc, which gives the start's two arcs in the other
    // order.
    const std::optional<LineFrame> f = TangentFrame(i_Arc, i_bStart, i_bStart || kind != kDimArrowSCurve);
    // Only this end goes without its triangle when the circle of radius L misses the arc; the other end is
    // built as usual.
    const bool triangle = kind == kDimArrowOutlinedTriangle || kind == kDimArrowFilledTriangle;
    const std::optional<LineFrame> chord = triangle ? ChordFrame(i_Arc, i_bStart, L) : std::nullopt;
    if (AddFramedArrowKind(b, kind, p, f ? &*f : nullptr, chord ? &*chord : nullptr, s, i_bStart))
        return;
    // The arrowheads: 1, 4, 5 and every other code.
    CComPtr<IKvIXYZColl> startPts, endPts;
    if (GenArcArrowOutline(i_iDirect, i_iStartKind, i_iEndKind, i_ipCentre, i_dRadius, i_dSweep, i_ipPt1,
                           i_ipPt2, L, i_dWidth, &startPts, &endPts) == 0)
        return;
    const std::vector<XYZ> tri = PointsOf(i_bStart ? startPts : endPts);
    if (tri.size() != 4)
        return;
    if (kind == kDimArrowHollow) {
        AddArrowPolyline(b, tri, false);
        return;
    }
    AddArrowFill(b, p, 0, tri, false, nullptr,
                 kind == kDimArrowOutlined ? ArrowAtt::Flagged : ArrowAtt::Plain);
    if (kind == kDimArrowOutlined) {
        AddArrowLine(b, tri[0], tri[1]);
        AddArrowLine(b, tri[1], tri[2]);
        AddArrowLine(b, tri[2], tri[3]);
    }
}

} // namespace

int GenArcArrowOutline(int i_iDirect, int i_iStartKind, int i_iEndKind, IXYZ* i_ipCentre, double i_dRadius,
                       double i_dSweep, IXYZ* i_ipPt1, IXYZ* i_ipPt2, double i_dLen, double /*i_dWidth*/,
                       IKvIXYZColl** o_ppStartPts, IKvIXYZColl** o_ppEndPts) {
    if (i_iStartKind == 0 && i_iEndKind == 0)
        return 0;
    if (!ArrowheadsFit(i_iDirect, i_iStartKind, i_iEndKind, i_dLen, std::fabs(i_dSweep) * i_dRadius))
        return 0;
    const double tol = SysTol();
    const double r = i_dRadius <= tol ? i_dRadius + tol : i_dRadius;
    const double G = i_dLen / r;
    const XYZ c = PtOf(i_ipCentre);
    CComPtr<IKvIXYZColl> first, second;
    if (FAILED(KvCreateMathObject(MoIXYZColl, &first)) || FAILED(KvCreateMathObject(MoIXYZColl, &second)) ||
        first == nullptr || second == nullptr)
        return 0;
    // The base centre J is the tip turned about the centre by the turn; the inner corner is turned back about
    // J by half of it, so that it stands on the perpendicular to the chord from the tip to J.
    auto triangle = [&](IKvIXYZColl* coll, const XYZ& tip, double turn) {
        const XYZ j = RotateAbout(c, tip, turn);
        const XYZ inner = RotateAbout(j, AlongDir(c, j, j, -i_dLen / 8.0), -turn / 2.0);
        const XYZ outer = AlongDir(c, j, j, i_dLen / 8.0);
        AddNewPt(coll, tip);
        AddNewPt(coll, inner);
        AddNewPt(coll, outer);
        AddNewPt(coll, tip);
    };
    if (i_iStartKind != 0)
        triangle(first, PtOf(i_ipPt1), i_iDirect == 1 ? G : -G);
    if (i_iEndKind != 0)
        triangle(second, PtOf(i_ipPt2), i_iDirect == 1 ? -G : G);
    if (o_ppStartPts != nullptr)
        *o_ppStartPts = first.Detach();
    if (o_ppEndPts != nullptr)
        *o_ppEndPts = second.Detach();
    return 1;
}

void GenArcArrow(int i_iDirect, int i_iStartKind, int i_iEndKind, double i_dSize, double i_dWidth,
                 double i_dScale, IXYZ* i_ipCentre, IXYZ* i_ipPt1, IXYZ* i_ipPt2, double i_dRadius,
                 double i_dSweep, IKvAttribData* i_ipAttData, IKvDbObjColl** o_ppColl) {
    if (o_ppColl == nullptr)
        return;
    *o_ppColl = nullptr;
    CComPtr<IKvDbObjColl> coll;
    if (FAILED(KvCreateDbObject(DoObjColl, &coll)) || coll == nullptr)
        return;
    const ArrowBuild b{i_ipAttData, coll, i_dSize * i_dScale, i_dScale, i_dSize, false};
    const ArcEnds arc{PtOf(i_ipCentre), PtOf(i_ipPt1), PtOf(i_ipPt2)};
    for (bool start : {true, false})
        BuildEnd(b, i_iDirect, i_iStartKind, i_iEndKind, arc, i_ipCentre, i_ipPt1, i_ipPt2, i_dRadius,
                 i_dSweep, start, i_dWidth * i_dScale);
    *o_ppColl = coll.Detach();
}
