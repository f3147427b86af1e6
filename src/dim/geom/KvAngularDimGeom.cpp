/*
 * Works out the points, arcs and angles from which angular, diameter and radius dimensions are
 * drawn. Points come in as IXYZ objects, are read into plain XYZ values for the arithmetic, and go
 * out as new points or numbers. CalAngularDimLine settles the vertex and the radius first and
 * leaves the choice of the arc ends to CalAngularDimArcEnds, which also works alone on a known
 * centre. No state is kept between calls, and lengths are compared against SysTol.
 */
#include "src/dim/geom/KvAngularDimGeom.h"

#include "host/idl/IVector.h"
#include "host/math/CVector.h"
#include "src/dim/geom/KvDimGeomHost.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace KvDimGeom;

namespace {

// The crossing of the whole lines AB and CD; none for parallel or degenerate lines.
std::optional<XYZ> CrossLines(const XYZ& a, const XYZ& b, const XYZ& c, const XYZ& d) {
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = d.x - c.x, sy = d.y - c.y;
    // The cross product equals lr * ls times the sine of the angle between the lines, so the limit
    // 1e-12 * lr * ls below tests the angle alone, however long the lines are.
    const double den = rx * sy - ry * sx;
    const double lr = std::hypot(rx, ry), ls = std::hypot(sx, sy);
    if (lr <= SysTol() || ls <= SysTol() || std::fabs(den) <= 1e-12 * lr * ls)
        return std::nullopt;
    // t is the position of the crossing as a fraction of AB and may fall outside 0 to 1. For A
    // (0,0), B (2,0), C (1,1) and D (1,3), den is 4, t is 2 / 4 = 0.5 and the crossing is (1,0).
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
    return XYZ(a.x + t * rx, a.y + t * ry, a.z);
}

// Where the whole line AB crosses the circle, in the order of the line's running sense.
std::vector<XYZ> CrossLineCircle(const XYZ& a, const XYZ& b, const XYZ& centre, double i_dRadius) {
    std::vector<XYZ> out;
    const double len = a.GetDistToPt(b);
    if (len <= SysTol())
        return out;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    // The foot of the perpendicular from the centre and the half chord either side of it.
    const double t = (centre.x - a.x) * ux + (centre.y - a.y) * uy;
    const XYZ foot(a.x + t * ux, a.y + t * uy, a.z);
    // The centre is moved to the height of A, so a difference in z does not count towards the
    // distance.
    const double dist = foot.GetDistToPt(XYZ(centre.x, centre.y, a.z));
    const double tol = SysTol();
    if (dist > i_dRadius + tol)
        return out;
    // A tangent line gives one point instead of two nearly equal ones. Taking this case out first
    // also keeps the square root below from a negative argument when dist is just over the radius.
    if (std::fabs(dist - i_dRadius) <= tol) {
        out.push_back(foot);
        return out;
    }
    // For the line through (0,3) along x and a circle of radius 5 about the origin, dist is 3 and
    // half is 4, which gives (-4,3) and then (4,3).
    const double half = std::sqrt(i_dRadius * i_dRadius - dist * dist);
    out.emplace_back(foot.x - half * ux, foot.y - half * uy, a.z);
    out.emplace_back(foot.x + half * ux, foot.y + half * uy, a.z);
    return out;
}

// The point lies on the arc of the centre and radius that sweeps counter-clockwise from the start.
bool IsOnArc(const XYZ& i_Pt, const XYZ& i_Centre, double i_dRadius, double i_dSweep, const XYZ& i_Start) {
    return std::fabs(i_Pt.GetDistToPt(i_Centre) - i_dRadius) <= SysTol() &&
           IsWithinSweep(i_Centre, i_Start, i_dSweep, i_Pt);
}

CVector VecOf(IXYZ* i_ipPt) {
    const XYZ p = PtOf(i_ipPt);
    return CVector(p.x, p.y, p.z);
}

CVector VecOf(IVector* i_ipVec) {
    CVector v;
    if (i_ipVec != nullptr)
        i_ipVec->GetXYZ(&v.x, &v.y, &v.z);
    return v;
}

} // namespace

int GetDiameterDimLine(IXYZ* i_ipCentre, IXYZ* i_ipArcStaPt, IXYZ* /*i_ipArcEndPt*/, double i_dRadius,
                       double i_dSweep, IXYZ* i_ipPickPt, IXYZ** o_ppFirstPt, IXYZ** o_ppSecondPt) {
    const XYZ c = PtOf(i_ipCentre);
    const XYZ pick = PtOf(i_ipPickPt);
    XYZ first, second;
    // Two coinciding points have no direction between them, so this case must be split off before
    // AlongDir is used.
    if (pick.IsSame(c, SysTol())) {
        first = Polar(c, 0.0, i_dRadius);
        second = Polar(c, 0.0, -i_dRadius);
    } else {
        first = AlongDir(c, pick, c, i_dRadius);
        second = AlongDir(c, pick, c, -i_dRadius);
    }
    // Both ends go out before the arc is tested, so the caller has them even when the result is 0.
    // When both lie on the arc, the first one decides.
    PutNewPt(first, o_ppFirstPt);
    PutNewPt(second, o_ppSecondPt);
    const XYZ start = PtOf(i_ipArcStaPt);
    if (IsOnArc(first, c, i_dRadius, i_dSweep, start))
        return 1;
    if (IsOnArc(second, c, i_dRadius, i_dSweep, start))
        return 2;
    return 0;
}

int CalAngularDimLine(IXYZ* i_ipL1StaPt, IXYZ* i_ipL1EndPt, IXYZ* i_ipL2StaPt, IXYZ* i_ipL2EndPt,
                      IXYZ* i_ipLocPt, IXYZ** o_ppCentre, IXYZ** o_ppArcStaPt, IXYZ** o_ppArcEndPt,
                      double* o_pdRadius, double* o_pdAngle) {
    // Measured lines need not reach their vertex: they are crossed as whole lines.
    const std::optional<XYZ> vertex =
        CrossLines(PtOf(i_ipL1StaPt), PtOf(i_ipL1EndPt), PtOf(i_ipL2StaPt), PtOf(i_ipL2EndPt));
    if (!vertex)
        return 0;
    double radius = vertex->GetDistToPt(PtOf(i_ipLocPt));
    // A location point on the vertex would leave a circle of no size that cannot be crossed at
    // distinct points, so a small fixed radius takes over.
    if (SysTol() >= radius)
        radius = 0.1;
    CComPtr<IXYZ> centre = NewPt(*vertex);
    CComPtr<IXYZ> start, end;
    if (CalAngularDimArcEnds(i_ipL1StaPt, i_ipL1EndPt, i_ipL2StaPt, i_ipL2EndPt, i_ipLocPt, centre, radius,
                             &start, &end) == 0)
        return 0;
    const double angle = SweepAngle(*vertex, PtOf(start), PtOf(end));
    // The caller's pointers are first written here, after every step that can fail. Detach hands
    // the reference over to the caller; a point that is not asked for is released with its
    // CComPtr.
    if (o_ppCentre != nullptr)
        *o_ppCentre = centre.Detach();
    if (o_ppArcStaPt != nullptr)
        *o_ppArcStaPt = start.Detach();
    if (o_ppArcEndPt != nullptr)
        *o_ppArcEndPt = end.Detach();
    if (o_pdRadius != nullptr)
        *o_pdRadius = radius;
    if (o_pdAngle != nullptr)
        *o_pdAngle = angle;
    return 1;
}

int CalAngularDimArcEnds(IXYZ* i_ipL1StaPt, IXYZ* i_ipL1EndPt, IXYZ* i_ipL2StaPt, IXYZ* i_ipL2EndPt,
                         IXYZ* i_ipLocPt, IXYZ* i_ipCentre, double i_dRadius, IXYZ** o_ppArcStaPt,
                         IXYZ** o_ppArcEndPt) {
    const XYZ c = PtOf(i_ipCentre);
    const XYZ loc = PtOf(i_ipLocPt);
    // Both lists must hold a point before the searches below, since an empty one would leave the
    // start or the end unset.
    const std::vector<XYZ> on1 = CrossLineCircle(PtOf(i_ipL1StaPt), PtOf(i_ipL1EndPt), c, i_dRadius);
    if (on1.empty())
        return 0;
    const std::vector<XYZ> on2 = CrossLineCircle(PtOf(i_ipL2StaPt), PtOf(i_ipL2EndPt), c, i_dRadius);
    if (on2.empty())
        return 0;
    // The start: the crossing reached last before the location point going counter-clockwise; ties keep the
    // first found.
    double best = std::numeric_limits<double>::max();
    XYZ start, end;
    int side = 0;
    for (int line : {1, 2})
        for (const XYZ& m : line == 1 ? on1 : on2) {
            const double a = SweepAngle(c, m, loc);
            if (a < best) {
                best = a;
                start = m;
                side = line;
            }
        }
    // The end: on the other line, the crossing reached first after the location point.
    best = std::numeric_limits<double>::max();
    for (const XYZ& m : side == 2 ? on1 : on2) {
        const double a = SweepAngle(c, loc, m);
        if (a < best) {
            best = a;
            end = m;
        }
    }
    PutNewPt(start, o_ppArcStaPt);
    PutNewPt(end, o_ppArcEndPt);
    return 1;
}

void CalAngBorderLineOutPt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                           IXYZ** o_ppOutPt) {
    const double L = ScaledLen(i_ipStyle, &IKvDimStyle::GetBLOutLen, i_dAnnoScale);
    const XYZ p1 = PtOf(i_ipPt1), p2 = PtOf(i_ipPt2);
    // The negative length steps back from the second point, against the direction from the first
    // to the second.
    PutNewPt(AlongDir(p1, p2, p2, -L), o_ppOutPt);
}

double CalLineTxtAngle(IXYZ* i_ipP, IXYZ* i_ipQ) {
    const double tol = SysTol();
    double a = LineAngle(PtOf(i_ipP), PtOf(i_ipQ));
    // The tolerance on both bounds makes vertical text read one way: pi / 2 stays as it is, while
    // 3 pi / 2 is turned to pi / 2. An angle of 120 degrees becomes -60 and is then brought to
    // 300.
    if (kPi / 2.0 + tol <= a && a <= 3.0 * kPi / 2.0 + tol)
        a -= kPi;
    if (a < 0.0)
        a += 2.0 * kPi;
    return a;
}

void CalEndPtOfAngLine(IXYZ* i_ipBasePt, IXYZ* i_ipRefPt, double i_dDirX, double i_dDirY, IXYZ** o_ppPt) {
    const XYZ base = PtOf(i_ipBasePt);
    const XYZ ref = PtOf(i_ipRefPt);
    const double len = std::hypot(i_dDirX, i_dDirY);
    XYZ foot = base;
    // A zero direction defines no line and would divide by zero, so the base point itself is the
    // answer then.
    if (len > 0.0) {
        const double ux = i_dDirX / len, uy = i_dDirY / len;
        const double t = (ref.x - base.x) * ux + (ref.y - base.y) * uy;
        foot = XYZ(base.x + t * ux, base.y + t * uy, 0.0);
    }
    PutNewPt(foot, o_ppPt);
}

void GetDimAngTolDFM(double i_dAngle, int* o_piDeg, int* o_piMin, int* o_piSec) {
    const double t = SysTol();
    const double v = std::fabs(i_dAngle);
    // The tolerance is added before each truncation, so that a value a rounding error below a
    // whole number still counts as that number.
    int deg = static_cast<int>(v + t);
    const double m = (v - deg) * 60.0;
    int min = static_cast<int>(m + t);
    const double s = (m - min) * 60.0;
    int sec = static_cast<int>(s + t);
    // Seconds round up only above one half, and the carry runs upwards. 12.9999 degrees splits
    // into 12, 59 and 59.64; the seconds become 60, then 0, the minutes follow, and the result is
    // 13, 0, 0.
    if (s - sec > 0.5) {
        if (++sec == 60) {
            sec = 0;
            if (++min == 60) {
                min = 0;
                ++deg;
            }
        }
    }
    // The split ran on the absolute value, so the sign is put back here on one part only: -0.5
    // degrees gives 0, -30, 0.
    if (i_dAngle < t) {
        if (deg > 0)
            deg = -deg;
        else if (min > 0)
            min = -min;
        else if (sec > 0)
            sec = -sec;
    }
    if (o_piDeg != nullptr)
        *o_piDeg = deg;
    if (o_piMin != nullptr)
        *o_piMin = min;
    if (o_piSec != nullptr)
        *o_piSec = sec;
}

double CalculCurvatureOfCurve(IXYZ* i_ipD1, IXYZ* i_ipD2) {
    const CVector d1 = VecOf(i_ipD1);
    const CVector d2 = VecOf(i_ipD2);
    const double d = d1.GetLength();
    // The radius is the cube of the first derivative's length over the length of the cross
    // product. A circle of radius 2 with derivatives (0,2,0) and (-2,0,0) gives 8 / 4 = 2. The
    // test below also keeps a vanishing first derivative from dividing by zero.
    const double c = d1.GetCrossProd(d2).GetLength();
    if (c < SysTol())
        return -1.0;
    return d * d * d / c;
}

void GeneratorCurveMainValue(IGeCurve* i_ipCurve, double i_dPara, IXYZ** o_ppPt, IXYZ** o_ppD1, IXYZ** o_ppD2,
                             IXYZ** o_ppNormal) {
    if (i_ipCurve == nullptr)
        return;
    CComPtr<IXYZ> pt = NewPt(XYZ());
    CComPtr<IVector> d1, d2, normal;
    // A failed evaluation returns before any output is written, so callers should start with null
    // pointers to be able to tell.
    if (pt == nullptr || FAILED(i_ipCurve->GetAllVals(i_dPara, pt, &d1, &d2, &normal)))
        return;
    const CVector v1 = VecOf(d1), v2 = VecOf(d2);
    CVector n = VecOf(normal);
    // The principal normal points towards the centre of curvature; a straight stretch keeps the curve's own.
    CVector b = v1.GetCrossProd(v2);
    // Crossing the binormal with the tangent gives the normal on the side to which the curve
    // bends. For v1 (0,1,0) and v2 (-1,0,0), b is (0,0,1) and the result is (-1,0,0).
    if (b.Normalize()) {
        CVector principal = b.GetCrossProd(v1);
        if (principal.Normalize())
            n = principal;
    }
    if (o_ppPt != nullptr)
        *o_ppPt = pt.Detach();
    PutNewPt(XYZ(v1.x, v1.y, v1.z), o_ppD1);
    PutNewPt(XYZ(v2.x, v2.y, v2.z), o_ppD2);
    PutNewPt(XYZ(n.x, n.y, n.z), o_ppNormal);
}
