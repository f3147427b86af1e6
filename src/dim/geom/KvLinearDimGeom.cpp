/*
 * Computes the points, angles and distances from which linear and ordinate dimensions are built.
 * The construction functions work on plain XYZ values, and their overloads for host points convert
 * on the way in and create new host points for the results. The functions that take a coordinate
 * system copy their points into it through ToLocal and compute there; the ordinate leader's end is
 * then taken back to world coordinates. Lengths along the extension lines are scaled by the style
 * and the annotation scale.
 */
#include "src/dim/geom/KvLinearDimGeom.h"

#include "host/idl/GeomCalcService.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

// The crossing of two unbounded lines, each through a point at an angle; false when they are parallel.
bool CrossLines(const XYZ& i_P, double i_dAngP, const XYZ& i_Q, double i_dAngQ, XYZ& o_X) {
    // The distance 200 only serves to get a direction from the angle. It cancels out of the
    // crossing, so it sets no limit on how far away that may lie.
    const XYZ p2 = Polar(i_P, i_dAngP, 200.0);
    const XYZ q2 = Polar(i_Q, i_dAngQ, 200.0);
    const double d1x = p2.x - i_P.x, d1y = p2.y - i_P.y;
    const double d2x = q2.x - i_Q.x, d2y = q2.y - i_Q.y;
    const double den = d1x * d2y - d1y * d2x;
    // The cross product is the product of both lengths and the sine of the angle between the
    // lines. Dividing out the lengths makes this a test of the sine alone, whatever the size of
    // the drawing.
    if (std::fabs(den) <= 1e-12 * std::hypot(d1x, d1y) * std::hypot(d2x, d2y))
        return false;
    // The crossing as a fraction of the first direction. For P (0,0) at 0 degrees and Q (5,3) at
    // 90 degrees, t is 1000 / 40000 = 0.025, and 0.025 x 200 gives (5,0).
    const double t = ((i_Q.x - i_P.x) * d2y - (i_Q.y - i_P.y) * d2x) / den;
    o_X = XYZ(i_P.x + t * d1x, i_P.y + t * d1y, i_P.z);
    return true;
}

XYZ ToLocal(ICoord* i_ipCoord, IXYZ* i_ipPt) {
    // WCSToUCS changes the point in place, so it works on a copy and the caller's point stays in
    // world coordinates. Without a coordinate system the world coordinates are used as they are.
    CComPtr<IXYZ> pt = NewPt(PtOf(i_ipPt));
    if (pt != nullptr && i_ipCoord != nullptr)
        i_ipCoord->WCSToUCS(pt);
    return PtOf(pt);
}

Norv::ERR TwoPtDist(ICoord* i_ipCoord, IXYZ* i_ipPt1, IXYZ* i_ipPt2, LONG i_lAbs, bool i_bX,
                    double& o_dDist) {
    const XYZ l1 = ToLocal(i_ipCoord, i_ipPt1);
    const XYZ l2 = ToLocal(i_ipCoord, i_ipPt2);
    // Signed from the first point to the second: local x values 8 and 3 give -5, or 5 when i_lAbs
    // is 1.
    const double d = i_bX ? l2.x - l1.x : l2.y - l1.y;
    o_dDist = i_lAbs == 1 ? std::fabs(d) : d;
    return Norv::eOk;
}

} // namespace

int CalLinearDimIntPts(double i_dDimLnAng, double i_dBorderLnAng, IXYZ* i_ipLPt, IXYZ* i_ipRPt,
                       IXYZ* i_ipLocPt, IXYZ** o_ppIntLPt, IXYZ** o_ppIntRPt) {
    XYZ left, right;
    if (!CrossLines(PtOf(i_ipLocPt), i_dDimLnAng, PtOf(i_ipLPt), i_dBorderLnAng, left))
        return 0;
    PutNewPt(left, o_ppIntLPt);
    if (!CrossLines(PtOf(i_ipLocPt), i_dDimLnAng, PtOf(i_ipRPt), i_dBorderLnAng, right))
        return 0;
    PutNewPt(right, o_ppIntRPt);
    return 1;
}

bool CalLinearDimIntPts(double i_dDimLnAng, double i_dBorderLnAng, const XYZ& i_LPt, const XYZ& i_RPt,
                        const XYZ& i_LocPt, XYZ& o_IntLPt, XYZ& o_IntRPt) {
    // Both crossings are held in locals until the end, so a failure leaves the outputs untouched
    // and an output may be the same variable as an input.
    XYZ left, right;
    if (!CrossLines(i_LocPt, i_dDimLnAng, i_LPt, i_dBorderLnAng, left) ||
        !CrossLines(i_LocPt, i_dDimLnAng, i_RPt, i_dBorderLnAng, right))
        return false;
    o_IntLPt = left;
    o_IntRPt = right;
    return true;
}

double CalLinearDimTextDir(IKvDimStyle* i_ipStyle, IXYZ* i_ipPt1, IXYZ* i_ipPt2) {
    return CalLinearDimTextDir(i_ipStyle, PtOf(i_ipPt1), PtOf(i_ipPt2));
}

double CalLinearDimTextDir(IKvDimStyle* i_ipStyle, const XYZ& i_Pt1, const XYZ& i_Pt2) {
    if (StyleShort(i_ipStyle, &IKvDimStyle::GetTxtAlign) != 0)
        return 0.0;
    double angle = LineAngle(i_Pt1, i_Pt2);
    const double tol = SysTol();
    // Directions in the left half turn by 180 degrees: 135 becomes -45. The tolerance keeps 90 as
    // it is and takes in 270, which becomes 90, so a vertical line reads the same whichever way it
    // was drawn.
    if (angle >= kPi / 2.0 + tol && angle <= 3.0 * kPi / 2.0 + tol)
        angle -= kPi;
    return angle;
}

void CalBorderLinePts(IKvDimStyle* i_ipStyle, double i_dAnnoScale, IXYZ* i_ipLPt, IXYZ* i_ipRPt,
                      IXYZ* i_ipIntLPt, IXYZ* i_ipIntRPt, IXYZ** o_ppLStaPt, IXYZ** o_ppRStaPt,
                      IXYZ** o_ppLEndPt, IXYZ** o_ppREndPt) {
    KvBorderLinePts pts;
    CalBorderLinePts(i_ipStyle, i_dAnnoScale, PtOf(i_ipLPt), PtOf(i_ipRPt), PtOf(i_ipIntLPt),
                     PtOf(i_ipIntRPt), pts);
    PutNewPt(pts.lSta, o_ppLStaPt);
    PutNewPt(pts.lEnd, o_ppLEndPt);
    PutNewPt(pts.rSta, o_ppRStaPt);
    PutNewPt(pts.rEnd, o_ppREndPt);
}

void CalBorderLinePts(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const XYZ& i_LPt, const XYZ& i_RPt,
                      const XYZ& i_IntLPt, const XYZ& i_IntRPt, KvBorderLinePts& o_Pts) {
    const double gap = ScaledLen(i_ipStyle, &IKvDimStyle::GetDistOffDeriv, i_dAnnoScale);
    const double over = ScaledLen(i_ipStyle, &IKvDimStyle::GetBLOutLen, i_dAnnoScale);
    const double tol = SysTol();
    auto side = [&](const XYZ& d, const XYZ& i, XYZ& start, XYZ& end) {
        // A derive point that lies on the dimension line gives no direction, so the extension line
        // shrinks to that point, without gap or overshoot.
        if (d.IsSame(i, tol)) {
            start = end = d;
            return;
        }
        // Both lengths run in the direction from the derive point to the intersection. From (0,0)
        // to (0,10) with gap 1 and overshoot 2, the line goes from (0,1) to (0,12).
        start = AlongDir(d, i, d, gap);
        end = AlongDir(d, i, i, over);
    };
    side(i_LPt, i_IntLPt, o_Pts.lSta, o_Pts.lEnd);
    side(i_RPt, i_IntRPt, o_Pts.rSta, o_Pts.rEnd);
}

Norv::ERR DimCalTwoPtXDistInLc(ICoord* i_ipCoord, IXYZ* i_ipPt1, IXYZ* i_ipPt2, LONG i_lAbs,
                               double& o_dDist) {
    return TwoPtDist(i_ipCoord, i_ipPt1, i_ipPt2, i_lAbs, true, o_dDist);
}

Norv::ERR DimCalTwoPtYDistInLc(ICoord* i_ipCoord, IXYZ* i_ipPt1, IXYZ* i_ipPt2, LONG i_lAbs,
                               double& o_dDist) {
    return TwoPtDist(i_ipCoord, i_ipPt1, i_ipPt2, i_lAbs, false, o_dDist);
}

Norv::ERR DimCalCoorOriginLine(ICoord* i_ipCoord, int i_iType, int i_iMode, LONG i_lDouble, double i_dLength,
                               IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ** o_ppStaPt, IXYZ** o_ppEndPt,
                               int& o_iDistKind) {
    // An unknown type has no leader: refused before any output is written.
    if (i_iType < 0 || i_iType > 2)
        return Norv::eDegenerate;
    const XYZ start = PtOf(i_ipPt1);
    const XYZ l1 = ToLocal(i_ipCoord, i_ipPt1);
    const XYZ l2 = ToLocal(i_ipCoord, i_ipPt2);
    CComPtr<IXYZ> end;
    if (i_iType == 0) {
        // The host's ordinate-line rule chooses the axis, so that every ordinate measures alike.
        CComPtr<GeomCalcService> geom;
        CComPtr<IXYZ> a = NewPt(l1), b = NewPt(l2);
        LONG kind = 0;
        // Any failure returns before the kind or either point is written.
        if (FAILED(KvCreateMathObject(MoGeomCalc, &geom)) || geom == nullptr ||
            FAILED(geom->OrdinateLine(a, b, i_iMode, i_dLength, &kind, &end)) || end == nullptr)
            return Norv::eDegenerate;
        o_iDistKind = kind;
    } else if (i_iType == 1) {
        o_iDistKind = 1;
        // Mode 1 goes the given length towards the side of the second point, and to positive x
        // when both are level; other modes go as far as its x. From (2,5) with the second point
        // (9,8) and length 4, the end is (6,5) or (9,5).
        end = NewPt(i_iMode == 1 ? XYZ(l1.x <= l2.x ? l1.x + i_dLength : l1.x - i_dLength, l1.y, 0.0)
                                 : XYZ(l2.x, l1.y, 0.0));
    } else {
        o_iDistKind = 2;
        end = NewPt(i_iMode == 1 ? XYZ(l1.x, l1.y <= l2.y ? l1.y + i_dLength : l1.y - i_dLength, 0.0)
                                 : XYZ(l1.x, l2.y, 0.0));
    }
    // The end was built in local coordinates, while the start is still in world coordinates; both
    // must agree before the distance between them is taken.
    if (end != nullptr && i_ipCoord != nullptr)
        i_ipCoord->UCSToWCS(end);
    const XYZ endPt = PtOf(end);
    XYZ startPt = start;
    Norv::ERR result = Norv::eOk;
    if (i_lDouble == 1) {
        const double d = startPt.GetDistToPt(endPt);
        // Too short a leader gives no direction to extend it in. The start stays where it is, and
        // both points are still handed out along with the error code.
        if (SysTol() >= d)
            result = Norv::eDegenerate;
        else
            startPt = AlongDir(endPt, startPt, startPt, d);
    }
    PutNewPt(startPt, o_ppStaPt);
    if (o_ppEndPt != nullptr)
        *o_ppEndPt = end.Detach();
    return result;
}

Norv::ERR DimIfPtInLc(ICoord* i_ipCoord, IXYZ* i_ipPt, int& o_iQuadrant) {
    // The point and the origin both taken in local coordinates, so the origin is subtracted once.
    const XYZ local = ToLocal(i_ipCoord, i_ipPt);
    const double t = SysTol();
    const bool xPos = local.x >= t;
    const bool yPos = local.y >= t;
    // A coordinate below the tolerance counts as negative, so (5,0) is in quadrant 4, (0,5) in 2
    // and the origin itself in 3.
    o_iQuadrant = xPos ? (yPos ? 1 : 4) : (yPos ? 2 : 3);
    return Norv::eOk;
}
