/*
 * Offers stateless geometry services to COM callers: points, angles, sides, frames, line crossings
 * and number text. A typical method checks its out pointer, reads its interface arguments into
 * local values through ReadPts or the KvGet helpers, computes, and creates a new object for the
 * result. No method touches a member, so calls do not depend on one another. Much of the work
 * happens in the XY plane by way of XYVec, while LocatePtOnSegment and PtOnRayAtDist measure with
 * z. Angles are in radians, and lengths at or below the distance tolerance count as no direction.
 */
#include "host/mo/CKvGeomCalcObj.h"

#include "host/idl/IPlane.h"
#include "host/math/KvNumberText.h"
#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

HRESULT KvCreateGeomCalc(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvGeomCalcObj>(i_ipOuter, o_ppObj);
}

namespace {

double DistTol() {
    return CMT::GetTol().GetDist();
}

double AngTol() {
    return CMT::GetTol().GetAng();
}

// Reads every point, stopping at the first failure.
HRESULT ReadPts(std::initializer_list<std::pair<IXYZ*, XYZ*>> i_Pts) {
    for (const auto& [ipPt, pPt] : i_Pts) {
        const HRESULT hr = KvGetPt(ipPt, *pPt);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The part of i_To - i_From in the XY plane.
CVector XYVec(const XYZ& i_From, const XYZ& i_To) {
    return CVector(i_To.x - i_From.x, i_To.y - i_From.y, 0.0);
}

// Strictly longer than the tolerance, and z counts: callers working in the plane pass vectors with
// z already zero.
bool HasDir(const CVector& i_Vec) {
    return i_Vec.GetLength() > DistTol();
}

// The counterclockwise angle from i_From's direction to i_To's in [0, 2pi), where an angle within the angle
// tolerance below 2pi counts as 0 (the same direction).
double CcwAng(const CVector& i_From, const CVector& i_To) {
    const double a = i_From.GetXYAngTo(i_To);
    // Without this, a direction a hair clockwise of the start would read as almost a full turn and
    // lose a smallest-angle choice.
    return a > CMT::TWO_PI - AngTol() ? 0.0 : a;
}

// The matrix into the frame with origin i_A and x axis towards i_B.
CMatrix FrameInto(const XYZ& i_A, const XYZ& i_B) {
    const CVector dir = XYVec(i_A, i_B);
    CMatrix move, rot;
    move.InitToMove(CVector(-i_A.x, -i_A.y, -i_A.z));
    rot.InitToRotZ(HasDir(dir) ? -dir.GetXYAng() : 0.0);
    // The move acts first and the turn second. For A = (1, 1), B = (1, 3) the direction is at
    // pi/2, so B moves to (0, 2) and turns by -pi/2 to (2, 0), on the x axis.
    return rot * move;
}

// Shared by FrameOfTwoPts and FrameMatrixOfTwoPts, which therefore give equal matrices for equal
// points.
HRESULT NewFrame(IXYZ* i_ipA, IXYZ* i_ipB, IMatrix** o_ppMat) {
    if (o_ppMat == nullptr)
        return E_POINTER;
    *o_ppMat = nullptr;
    XYZ a, b;
    const HRESULT hr = ReadPts({{i_ipA, &a}, {i_ipB, &b}});
    if (FAILED(hr))
        return hr;
    return KvNewMat(FrameInto(a, b), o_ppMat);
}

// Reads the line and its XY direction: E_FAIL for a line without one.
HRESULT ReadLineDir(ILine* i_ipLine, KvGeLnSeg& o_Seg, CVector& o_Dir) {
    const HRESULT hr = KvGetLine(i_ipLine, o_Seg);
    if (FAILED(hr))
        return hr;
    return KvGetXYDir(o_Seg, o_Dir) ? S_OK : E_FAIL;
}

void ClearOut(IXYZ** o_ppPt) {
    if (o_ppPt != nullptr)
        *o_ppPt = nullptr;
}

// Hands out a new point for an out-pointer that was given.
HRESULT NewOptionalPt(const XYZ& i_Pt, IXYZ** o_ppPt) {
    return o_ppPt == nullptr ? S_OK : KvNewPt(i_Pt, o_ppPt);
}

} // namespace

HRESULT CKvGeomCalcObj::PolarPt(IXYZ* i_ipPt, double i_dAng, double i_dDist, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    XYZ pt;
    const HRESULT hr = KvGetPt(i_ipPt, pt);
    if (FAILED(hr))
        return hr;
    return KvNewPt(pt + CVector(std::cos(i_dAng), std::sin(i_dAng), 0.0) * i_dDist, o_ppPt);
}

HRESULT CKvGeomCalcObj::GetPtSideOfLine(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, LONG* o_plSide) {
    if (o_plSide == nullptr)
        return E_POINTER;
    XYZ pt, a, b;
    const HRESULT hr = ReadPts({{i_ipPt, &pt}, {i_ipA, &a}, {i_ipB, &b}});
    if (FAILED(hr))
        return hr;
    // For a = (0, 0), b = (10, 0) and the point (3, 2), the cross product is 10 * 2 - 0 * 3 = 20;
    // divided by the length 10 it gives 2, so the point lies left. Coincident a and b give 0 and
    // thus kPtOnLine.
    const CVector dir = XYVec(a, b);
    const CVector to = XYVec(a, pt);
    // The signed distance from the line, positive on the left.
    const double dist = HasDir(dir) ? (dir.x * to.y - dir.y * to.x) / dir.GetLength() : 0.0;
    *o_plSide = dist > DistTol() ? kPtLeftOfLine : dist < -DistTol() ? kPtRightOfLine : kPtOnLine;
    return S_OK;
}

// Chooses, of the sectors between two crossing lines, the one holding the location point, and
// describes its arc. With lines along the x and y axes and location (2, 2), the start is on +x (45
// degrees before the location), the end on +y (45 degrees after), the radius about 2.83 and the
// angle pi/2.
HRESULT CKvGeomCalcObj::CalcTwoLineAngle(IXYZ* i_ipLSPt, IXYZ* i_ipLEPt, IXYZ* i_ipRSPt, IXYZ* i_ipREPt,
                                         IXYZ* i_ipLocPt, IXYZ** o_ppCenPt, IXYZ** o_ppStaPt,
                                         IXYZ** o_ppEndPt, double* o_pdRadius, double* o_pdAng) {
    ClearOut(o_ppCenPt);
    ClearOut(o_ppStaPt);
    ClearOut(o_ppEndPt);
    XYZ ls, le, rs, re, loc;
    HRESULT hr =
        ReadPts({{i_ipLSPt, &ls}, {i_ipLEPt, &le}, {i_ipRSPt, &rs}, {i_ipREPt, &re}, {i_ipLocPt, &loc}});
    if (FAILED(hr))
        return hr;
    const KvGeLnSeg lines[2] = {KvGeLnSeg(ls, le), KvGeLnSeg(rs, re)};
    CVector dirs[2];
    XYZ cen;
    if (!KvGetXYDir(lines[0], dirs[0]) || !KvGetXYDir(lines[1], dirs[1]) ||
        !lines[0].IntWith(lines[1], cen, true))
        return E_FAIL;
    const CVector toLoc = XYVec(cen, loc);
    double radius = toLoc.GetLength();
    if (!(radius > DistTol()))
        radius = 0.1;
    // The circle crosses each line at the centre plus and minus the radius along the line.
    auto crossing = [&](int i_iLine, int i_iSign) { return cen + dirs[i_iLine] * (radius * i_iSign); };
    // The arc start: the crossing from which the location is reached by the smallest counterclockwise
    // turn; the first found wins a tie.
    double best = CMT::GetInfinite();
    XYZ start;
    int startLine = 0;
    for (int line = 0; line < 2; ++line)
        for (int sign : {1, -1}) {
            const XYZ m = crossing(line, sign);
            const double a = CcwAng(XYVec(cen, m), toLoc);
            if (a < best) {
                best = a;
                start = m;
                startLine = line;
            }
        }
    // The arc end: the crossing of the other line reached from the location by the smallest turn.
    best = CMT::GetInfinite();
    XYZ end;
    for (int sign : {1, -1}) {
        const XYZ m = crossing(1 - startLine, sign);
        // Measured from the location onwards, the opposite order to the start search, so start,
        // location and end follow counterclockwise.
        const double a = CcwAng(toLoc, XYVec(cen, m));
        if (a < best) {
            best = a;
            end = m;
        }
    }
    // The points are held here until all were made; a failure releases them and leaves the
    // caller's pointers null.
    CComPtr<IXYZ> cenPt, staPt, endPt;
    hr = NewOptionalPt(cen, o_ppCenPt == nullptr ? nullptr : &cenPt);
    if (SUCCEEDED(hr))
        hr = NewOptionalPt(start, o_ppStaPt == nullptr ? nullptr : &staPt);
    if (SUCCEEDED(hr))
        hr = NewOptionalPt(end, o_ppEndPt == nullptr ? nullptr : &endPt);
    if (FAILED(hr))
        return hr;
    if (o_ppCenPt != nullptr)
        *o_ppCenPt = cenPt.Detach();
    if (o_ppStaPt != nullptr)
        *o_ppStaPt = staPt.Detach();
    if (o_ppEndPt != nullptr)
        *o_ppEndPt = endPt.Detach();
    if (o_pdRadius != nullptr)
        *o_pdRadius = radius;
    if (o_pdAng != nullptr)
        *o_pdAng = CcwAng(XYVec(cen, start), XYVec(cen, end));
    return S_OK;
}

HRESULT CKvGeomCalcObj::GetArcEndSide(IXYZ* i_ipEnd1, IXYZ* i_ipEnd2, IXYZ* i_ipPt, LONG* o_plSide) {
    if (o_plSide == nullptr)
        return E_POINTER;
    XYZ e1, e2, pt;
    const HRESULT hr = ReadPts({{i_ipEnd1, &e1}, {i_ipEnd2, &e2}, {i_ipPt, &pt}});
    if (FAILED(hr))
        return hr;
    const double d1 = XYVec(e1, pt).GetLength();
    const double d2 = XYVec(e2, pt).GetLength();
    // Ends that coincide in XY cannot be told apart. Otherwise an end must be nearer by more than
    // the tolerance: for ends (0, 0) and (10, 0) and the point (3, 0), distances 3 and 7 give
    // kArcEndSide1; equal distances give kArcEndNeither.
    if (!HasDir(XYVec(e1, e2)))
        *o_plSide = kArcEndNeither;
    else
        *o_plSide = d1 < d2 - DistTol() ? kArcEndSide1 : d2 < d1 - DistTol() ? kArcEndSide2 : kArcEndNeither;
    return S_OK;
}

HRESULT CKvGeomCalcObj::LocatePtOnSegment(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, LONG* o_plPos) {
    if (o_plPos == nullptr)
        return E_POINTER;
    XYZ pt, a, b;
    const HRESULT hr = ReadPts({{i_ipPt, &pt}, {i_ipA, &a}, {i_ipB, &b}});
    if (FAILED(hr))
        return hr;
    // Full vectors are used, so z takes part. The position along the segment is judged, not the
    // distance from it: for a = (0, 0, 0), b = (10, 0, 0), the point (4, 5, 0) has along = 4 and
    // is kPtOnSeg, while (12, 5, 0) is kPtBeyondSeg.
    const CVector dir = b - a;
    const double len = dir.GetLength();
    if (!(len > DistTol())) {
        *o_plPos = kPtSegDegenerate;
        return S_OK;
    }
    // The distance of the foot from a, along a -> b.
    const double along = (pt - a).GetDotProd(dir) / len;
    *o_plPos = along < -DistTol() ? kPtBeforeSeg : along > len + DistTol() ? kPtBeyondSeg : kPtOnSeg;
    return S_OK;
}

HRESULT CKvGeomCalcObj::IsPtInAngle(IXYZ* i_ipPt, IXYZ* i_ipVertex, IXYZ* i_ipFirst, IXYZ* i_ipSecond,
                                    LONG* o_plPos) {
    if (o_plPos == nullptr)
        return E_POINTER;
    XYZ pt, vertex, first, second;
    const HRESULT hr =
        ReadPts({{i_ipPt, &pt}, {i_ipVertex, &vertex}, {i_ipFirst, &first}, {i_ipSecond, &second}});
    if (FAILED(hr))
        return hr;
    const CVector toPt = XYVec(vertex, pt);
    const CVector toFirst = XYVec(vertex, first);
    const CVector toSecond = XYVec(vertex, second);
    *o_plPos = kPtOutAngle;
    if (!HasDir(toPt) || !HasDir(toFirst) || !HasDir(toSecond))
        return S_OK;
    // Both angles run counterclockwise from the first arm, so swapping the arms selects the other
    // sector. With a sweep of 90 degrees, a point at 30 is in the first half, 60 is in the second
    // and 120 stays outside.
    const double sweep = CcwAng(toFirst, toSecond);
    const double a = CcwAng(toFirst, toPt);
    if (a <= sweep + AngTol())
        *o_plPos = a <= sweep / 2.0 ? kPtInAngleFirstHalf : kPtInAngleSecondHalf;
    return S_OK;
}

HRESULT CKvGeomCalcObj::PtOnRayAtDist(IXYZ* i_ipFrom, IXYZ* i_ipTowards, IXYZ* i_ipOrigin, double i_dDist,
                                      IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    XYZ from, towards, origin;
    const HRESULT hr = ReadPts({{i_ipFrom, &from}, {i_ipTowards, &towards}, {i_ipOrigin, &origin}});
    if (FAILED(hr))
        return hr;
    const CVector dir = towards - from;
    // The direction comes from one pair of points and is applied at a third; a negative i_dDist
    // goes backwards. Without a direction the result is the origin itself.
    return KvNewPt(HasDir(dir) ? origin + dir.GetNormal() * i_dDist : origin, o_ppPt);
}

HRESULT CKvGeomCalcObj::RotatePt(IXYZ* i_ipCentre, IXYZ* i_ipPt, double i_dAng, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    XYZ centre, pt;
    const HRESULT hr = ReadPts({{i_ipCentre, &centre}, {i_ipPt, &pt}});
    if (FAILED(hr))
        return hr;
    CMatrix rot;
    rot.InitToRotZ(i_dAng, centre);
    return KvNewPt(rot.TransPt(pt), o_ppPt);
}

HRESULT CKvGeomCalcObj::CalcAngle(IVector* i_ipVec1, IVector* i_ipVec2, double* o_pdAng) {
    if (o_pdAng == nullptr)
        return E_POINTER;
    CVector v1, v2;
    HRESULT hr = KvGetVec(i_ipVec1, v1);
    if (SUCCEEDED(hr))
        hr = KvGetVec(i_ipVec2, v2);
    if (FAILED(hr))
        return hr;
    // Flattens the local copies, so vectors parallel to z have no direction and give 0.
    v1.z = 0.0;
    v2.z = 0.0;
    *o_pdAng = HasDir(v1) && HasDir(v2) ? v1.GetXYAngTo(v2) : 0.0;
    return S_OK;
}

HRESULT CKvGeomCalcObj::FrameOfTwoPts(IXYZ* i_ipA, IXYZ* i_ipB, IMatrix** o_ppMat) {
    return NewFrame(i_ipA, i_ipB, o_ppMat);
}

HRESULT CKvGeomCalcObj::IntersectLines(ILine* i_ipLine1, ILine* i_ipLine2, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    KvGeLnSeg line1, line2;
    CVector dir1, dir2;
    HRESULT hr = ReadLineDir(i_ipLine1, line1, dir1);
    if (SUCCEEDED(hr))
        hr = ReadLineDir(i_ipLine2, line2, dir2);
    if (FAILED(hr))
        return hr;
    XYZ pt;
    if (!line1.IntWith(line2, pt, true))
        return E_FAIL;
    return KvNewPt(pt, o_ppPt);
}

HRESULT CKvGeomCalcObj::PtByLineAngle(IXYZ* i_ipOrigin, ILine* i_ipLine, double i_dAng, double i_dDist,
                                      IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    XYZ origin;
    KvGeLnSeg line;
    CVector dir;
    HRESULT hr = KvGetPt(i_ipOrigin, origin);
    if (SUCCEEDED(hr))
        hr = ReadLineDir(i_ipLine, line, dir);
    if (FAILED(hr))
        return hr;
    // The angle is added to the line's own direction; i_dDist is a true distance as long as dir
    // has unit length.
    dir.Rotate(i_dAng);
    return KvNewPt(origin + dir * i_dDist, o_ppPt);
}

HRESULT CKvGeomCalcObj::CalcLineAngle(IXYZ* i_ipFrom, IXYZ* i_ipTo, double* o_pdAng) {
    if (o_pdAng == nullptr)
        return E_POINTER;
    XYZ from, to;
    const HRESULT hr = ReadPts({{i_ipFrom, &from}, {i_ipTo, &to}});
    if (FAILED(hr))
        return hr;
    // Points that coincide in XY give 0 with success, the same answer as a line along +x.
    const CVector dir = XYVec(from, to);
    *o_pdAng = HasDir(dir) ? dir.GetXYAng() : 0.0;
    return S_OK;
}

HRESULT CKvGeomCalcObj::FrameMatrixOfTwoPts(IXYZ* i_ipA, IXYZ* i_ipB, IMatrix** o_ppMat) {
    return NewFrame(i_ipA, i_ipB, o_ppMat);
}

HRESULT CKvGeomCalcObj::LineMirrorPlane(ILine* i_ipLine, IPlane** o_ppPlane) {
    if (o_ppPlane == nullptr)
        return E_POINTER;
    *o_ppPlane = nullptr;
    KvGeLnSeg line;
    CVector dir;
    const HRESULT hr = ReadLineDir(i_ipLine, line, dir);
    if (FAILED(hr))
        return hr;
    // The normal is the XY direction turned a quarter left, (1, 0) to (0, 1), so the plane stands
    // upright and passes through the line's start.
    return KvNewPlane(line.GetStartPt(), CVector(-dir.y, dir.x, 0.0), o_ppPlane);
}

HRESULT CKvGeomCalcObj::DistPtToLine(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, double* o_pdDist) {
    if (o_pdDist == nullptr)
        return E_POINTER;
    XYZ pt, a, b;
    const HRESULT hr = ReadPts({{i_ipPt, &pt}, {i_ipA, &a}, {i_ipB, &b}});
    if (SUCCEEDED(hr))
        *o_pdDist = KvGeLnSeg(a, b).GetDistToPt(pt, true);
    return hr;
}

HRESULT CKvGeomCalcObj::FindArcTxtPt(IXYZ* i_ipLocPt, IXYZ* i_ipVertex, double i_dRadius, double i_dSweep,
                                     IXYZ* i_ipStaPt, IXYZ* i_ipEndPt, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    XYZ loc, vertex, start, end;
    const HRESULT hr =
        ReadPts({{i_ipLocPt, &loc}, {i_ipVertex, &vertex}, {i_ipStaPt, &start}, {i_ipEndPt, &end}});
    if (FAILED(hr))
        return hr;
    const CVector toLoc = XYVec(vertex, loc);
    const CVector toStart = XYVec(vertex, start);
    const CVector toEnd = XYVec(vertex, end);
    // Unusable input is reported as S_FALSE with a null point, not as an error. i_dSweep is
    // checked here alone; the arc tested below comes from the start and end points.
    if (!(i_dRadius > DistTol()) || !(i_dSweep > AngTol()) || !HasDir(toLoc) || !HasDir(toStart) ||
        !HasDir(toEnd))
        return S_FALSE;
    // With the start at 0 and the end at 90 degrees, a location at 60 passes and one at 120 gives
    // S_FALSE.
    if (CcwAng(toStart, toLoc) > CcwAng(toStart, toEnd) + AngTol())
        return S_FALSE;
    // Keeps the location's direction but places the point at the radius; its height is the
    // vertex's.
    return KvNewPt(vertex + toLoc.GetNormal() * i_dRadius, o_ppPt);
}

HRESULT CKvGeomCalcObj::IsMirror(IMatrix* i_ipMat, VARIANT_BOOL* o_pvbMirror) {
    if (o_pvbMirror == nullptr)
        return E_POINTER;
    CMatrix mat;
    const HRESULT hr = KvGetMat(i_ipMat, mat);
    if (FAILED(hr))
        return hr;
    // The sign of the XY determinant tells orientation: a reflection in the x axis gives 1 * -1 -
    // 0 * 0 = -1, mirrored; a quarter turn gives 0 * 0 - (-1) * 1 = 1, not mirrored.
    const double det = mat.GetAt(0, 0) * mat.GetAt(1, 1) - mat.GetAt(0, 1) * mat.GetAt(1, 0);
    *o_pvbMirror = det < 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvGeomCalcObj::FormatNumber(double i_dValue, SHORT /*i_sUnit*/, SHORT i_sPrec, double i_dRound,
                                     BSTR* o_pbsText) {
    if (o_pbsText == nullptr)
        return E_POINTER;
    *o_pbsText = nullptr;
    std::u16string text;
    // KvFormatFixed decides which values and precisions it accepts; the unit argument has no
    // effect.
    if (!KvFormatFixed(i_dValue, i_sPrec, i_dRound, text))
        return E_INVALIDARG;
    *o_pbsText = pravel::com::BstrAlloc(text);
    return *o_pbsText != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The result is signed: from (0, 0) to (3, 4) it is 3 at angle 0, about 4 at pi/2 and about -3 at
// pi.
HRESULT CKvGeomCalcObj::ProjectedDistance(IXYZ* i_ipFrom, IXYZ* i_ipTo, double i_dAng, double* o_pdDist) {
    if (o_pdDist == nullptr)
        return E_POINTER;
    XYZ from, to;
    const HRESULT hr = ReadPts({{i_ipFrom, &from}, {i_ipTo, &to}});
    if (FAILED(hr))
        return hr;
    if (!std::isfinite(i_dAng))
        return E_INVALIDARG;
    *o_pdDist = (to.x - from.x) * std::cos(i_dAng) + (to.y - from.y) * std::sin(i_dAng);
    return S_OK;
}

HRESULT CKvGeomCalcObj::OrdinateLine(IXYZ* i_ipPt1, IXYZ* i_ipPt2, LONG i_lMode, double i_dLength,
                                     LONG* o_plKind, IXYZ** o_ppEndPt) {
    if (o_plKind == nullptr || o_ppEndPt == nullptr)
        return E_POINTER;
    *o_ppEndPt = nullptr;
    XYZ p1, p2;
    const HRESULT hr = ReadPts({{i_ipPt1, &p1}, {i_ipPt2, &p2}});
    if (FAILED(hr))
        return hr;
    if (i_lMode == 1 && !std::isfinite(i_dLength))
        return E_INVALIDARG;
    // The larger offset picks the axis, x on a tie. From (0, 0) to (5, 3) the end is (5, 0) with
    // kind 1; in mode 1 with length 2 it is (2, 0), and for a second point (-5, 3) it is (-2, 0).
    const bool alongX = std::fabs(p2.x - p1.x) >= std::fabs(p2.y - p1.y);
    XYZ end = p1;
    end.z = 0.0;
    if (alongX)
        end.x = i_lMode == 1 ? (p1.x <= p2.x ? p1.x + i_dLength : p1.x - i_dLength) : p2.x;
    else
        end.y = i_lMode == 1 ? (p1.y <= p2.y ? p1.y + i_dLength : p1.y - i_dLength) : p2.y;
    const HRESULT made = KvNewPt(end, o_ppEndPt);
    // The kind is written last, so on failure the caller's value stays.
    if (SUCCEEDED(made))
        *o_plKind = alongX ? 1 : 2;
    return made;
}

HRESULT CKvGeomCalcObj::PointOfFrame(IXYZ* i_ipOrigin, double i_dAng, double i_dX, double i_dY,
                                     IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    XYZ origin;
    const HRESULT hr = KvGetPt(i_ipOrigin, origin);
    if (FAILED(hr))
        return hr;
    const double c = std::cos(i_dAng), s = std::sin(i_dAng);
    // Turns the local offset into world directions before adding the origin: at pi/2, c is about 0
    // and s = 1, so (2, 0) becomes (0, 2). Height stays the origin's.
    return KvNewPt(origin + CVector(i_dX * c - i_dY * s, i_dX * s + i_dY * c, 0.0), o_ppPt);
}
