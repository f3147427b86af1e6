// GeomCalcService: the host's plane geometry service (MoGeomCalc): polar and offset points, angles, side and
// position tests, frames of two points, line intersection, the two-line angle, the fit of an angular text,
// the mirror test of a matrix and number formatting. Conventions as in IXYZ.h.
//
// The geometry is that of the XY plane: angles are directions from the x axis, counterclockwise; side and
// angle tests use x and y only. Result points are new objects; constructed points take the z of the point
// they are built from. Tests use the host's tolerances (CMT::GetTol): distances within the distance tolerance
// and angles within the angle tolerance count as equal. Lines given as ILine are infinite lines through their
// two points.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IXYZ;
struct IVector;
struct IMatrix;
struct IPlane;
struct ILine;

// Answers of GetPtSideOfLine.
enum eKvPtLineSide : LONG {
    kPtLeftOfLine = 1505,
    kPtRightOfLine = 1506,
    // On the line within the distance tolerance, or the line has no direction.
    kPtOnLine = 1507,
};

// Answers of GetArcEndSide.
enum eKvArcEndSide : LONG {
    // Equally near both ends, or the ends coincide.
    kArcEndNeither = 0,
    kArcEndSide1 = 3,
    kArcEndSide2 = 4,
};

// Answers of LocatePtOnSegment.
enum eKvPtSegPos : LONG {
    kPtBeforeSeg = -1,
    // The segment's ends coincide.
    kPtSegDegenerate = 0,
    kPtOnSeg = 1,
    kPtBeyondSeg = 2,
};

// Answers of IsPtInAngle.
enum eKvPtAnglePos : LONG {
    // Outside the sector, or the point or a side point lies on the vertex.
    kPtOutAngle = 0,
    // Inside, in the half of the sector next to the first side (the bisector included).
    kPtInAngleFirstHalf = 1,
    kPtInAngleSecondHalf = 2,
};

struct GeomCalcService : IDispatch {
    PRAVEL_UUID(GeomCalcService, "{BCD47E8E-DBE6-43BB-AD30-C1CB4FFF2B11}");

    // The most digits after the point that FormatNumber writes.
    static constexpr SHORT kMaxPrec = 15;

    // The point at the distance from i_ipPt in the direction i_dAng; a negative distance goes the opposite
    // way. Also called PolarPoint.
    virtual HRESULT PolarPt(IXYZ* i_ipPt, double i_dAng, double i_dDist, IXYZ** o_ppPt) = 0;
    // Which side of the line from A to B the point lies on (eKvPtLineSide): kPtLeftOfLine when it lies to
    // the left of A -> B.
    virtual HRESULT GetPtSideOfLine(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, LONG* o_plSide) = 0;
    // The arc of an angle between two lines: the centre C is the crossing of the infinite lines (LS, LE) and
    // (RS, RE); the radius is |C LocPt| (0.1 when it does not exceed the distance tolerance); the arc start
    // is, of the two points where the circle crosses the lines, the one from which LocPt is reached by the
    // smallest counterclockwise turn, the arc end the crossing of the other line reached from LocPt by the
    // smallest counterclockwise turn; the angle is the counterclockwise sweep from start to end. Each out
    // value is optional (null: not wanted). Parallel or degenerate lines: E_FAIL, nothing written.
    virtual HRESULT CalcTwoLineAngle(IXYZ* i_ipLSPt, IXYZ* i_ipLEPt, IXYZ* i_ipRSPt, IXYZ* i_ipREPt,
                                     IXYZ* i_ipLocPt, IXYZ** o_ppCenPt, IXYZ** o_ppStaPt, IXYZ** o_ppEndPt,
                                     double* o_pdRadius, double* o_pdAng) = 0;
    // Which end the point lies beyond (eKvArcEndSide): kArcEndSide1 when it lies nearer end 1 than end 2,
    // that is on end 1's side of the perpendicular bisector of the two ends. For the ends of an arc about C
    // this is the side of the end whose direction from C is nearer the point's.
    virtual HRESULT GetArcEndSide(IXYZ* i_ipEnd1, IXYZ* i_ipEnd2, IXYZ* i_ipPt, LONG* o_plSide) = 0;
    // Where the foot of the point on the line A-B lies (eKvPtSegPos): before A, between A and B (the ends
    // included within the tolerance), or beyond B.
    virtual HRESULT LocatePtOnSegment(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, LONG* o_plPos) = 0;
    // Whether the point lies in the sector swept counterclockwise from the ray vertex -> first to the ray
    // vertex -> second, the rays included (eKvPtAnglePos: greater than 0 inside).
    virtual HRESULT IsPtInAngle(IXYZ* i_ipPt, IXYZ* i_ipVertex, IXYZ* i_ipFirst, IXYZ* i_ipSecond,
                                LONG* o_plPos) = 0;
    // origin + d * unit(towards - from); when from and towards coincide, a copy of the origin. Also called
    // OffsetAlong.
    virtual HRESULT PtOnRayAtDist(IXYZ* i_ipFrom, IXYZ* i_ipTowards, IXYZ* i_ipOrigin, double i_dDist,
                                  IXYZ** o_ppPt) = 0;
    // The point turned counterclockwise about the vertical axis through the centre.
    virtual HRESULT RotatePt(IXYZ* i_ipCentre, IXYZ* i_ipPt, double i_dAng, IXYZ** o_ppPt) = 0;
    // The counterclockwise angle from the first vector's direction to the second's, [0, 2pi); 0 when either
    // has no XY direction.
    virtual HRESULT CalcAngle(IVector* i_ipVec1, IVector* i_ipVec2, double* o_pdAng) = 0;
    // The matrix into the frame of A and B: origin A, x axis towards B, y axis to its left, z up, unit scale
    // (world to frame; its Inverse takes frame coordinates back). A point's local y is positive to the left
    // of A -> B. When A and B coincide in XY the frame keeps the world axes.
    virtual HRESULT FrameOfTwoPts(IXYZ* i_ipA, IXYZ* i_ipB, IMatrix** o_ppMat) = 0;
    // The crossing of the two infinite lines (the z of the first line there); parallel lines or a line
    // without direction: E_FAIL, no point.
    virtual HRESULT IntersectLines(ILine* i_ipLine1, ILine* i_ipLine2, IXYZ** o_ppPt) = 0;
    // The point at the distance from the origin in the line's direction turned by the angle; E_FAIL for a
    // line without direction.
    virtual HRESULT PtByLineAngle(IXYZ* i_ipOrigin, ILine* i_ipLine, double i_dAng, double i_dDist,
                                  IXYZ** o_ppPt) = 0;
    // The direction angle of from -> to, [0, 2pi); 0 for coincident points. Also called DirectionAngle.
    virtual HRESULT CalcLineAngle(IXYZ* i_ipFrom, IXYZ* i_ipTo, double* o_pdAng) = 0;
    // The same frame as FrameOfTwoPts (both names are in use): into the frame with origin A and x axis
    // towards B.
    virtual HRESULT FrameMatrixOfTwoPts(IXYZ* i_ipA, IXYZ* i_ipB, IMatrix** o_ppMat) = 0;
    // The vertical plane through the line: through its start point, normal the line's XY normal. Mirroring in
    // it mirrors the drawing about the line. E_FAIL for a line without an XY direction.
    virtual HRESULT LineMirrorPlane(ILine* i_ipLine, IPlane** o_ppPlane) = 0;
    // The distance of the point from the infinite line A-B (from A when A and B coincide).
    virtual HRESULT DistPtToLine(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, double* o_pdDist) = 0;
    // Whether a text aligned along the arc about the vertex, of the radius, from the arc start
    // counterclockwise to the arc end, fits at the location: when the location's direction from the vertex
    // lies within the arc (its ends included), the point of the arc in that direction, S_OK; otherwise (also
    // for a radius or sweep not above the tolerance, or a location on the vertex) no point, S_FALSE.
    virtual HRESULT FindArcTxtPt(IXYZ* i_ipLocPt, IXYZ* i_ipVertex, double i_dRadius, double i_dSweep,
                                 IXYZ* i_ipStaPt, IXYZ* i_ipEndPt, IXYZ** o_ppPt) = 0;
    // VARIANT_TRUE when the matrix mirrors the drawing plane: the determinant of its XY part (rows and
    // columns 0 and 1) is negative. This is the test that goes with IMatrix::GetMirrorAngle; a matrix that
    // only turns z over does not mirror the drawing.
    virtual HRESULT IsMirror(IMatrix* i_ipMat, VARIANT_BOOL* o_pvbMirror) = 0;
    // The value as decimal text in the "C" locale with i_sPrec digits after "." (0 to kMaxPrec; none and no
    // "." for 0), first rounded to the nearest multiple of i_dRound when that is positive (0: no rounding).
    // The unit is the unit the value is in; the text carries no unit suffix (callers add their own). A
    // value that rounds to zero has no minus sign. A non-finite value or rounding, a negative rounding or a
    // precision out of range gives E_INVALIDARG.
    virtual HRESULT FormatNumber(double i_dValue, SHORT i_sUnit, SHORT i_sPrec, double i_dRound,
                                 BSTR* o_pbsText) = 0;
    // The signed distance from i_ipFrom to i_ipTo measured along the direction i_dAng: (to - from) . (cos a,
    // sin a), in the XY plane.
    virtual HRESULT ProjectedDistance(IXYZ* i_ipFrom, IXYZ* i_ipTo, double i_dAng, double* o_pdDist) = 0;
    // The ordinate line of a point i_ipPt1 towards i_ipPt2, both given in the local system of the ordinate:
    // the line runs along the local axis on which the two points lie farther apart (along x, kind 1, the
    // ordinate shows y; along y, kind 2, it shows x; equal distances give kind 1). Its end, a new local
    // point: mode 1 lies i_dLength from the first point towards the second's side, any other mode at the
    // second point's coordinate on that axis with the first's on the other.
    virtual HRESULT OrdinateLine(IXYZ* i_ipPt1, IXYZ* i_ipPt2, LONG i_lMode, double i_dLength, LONG* o_plKind,
                                 IXYZ** o_ppEndPt) = 0;
    // The point of the frame with its origin at the point and its x axis at the angle that has the local
    // coordinates (x along the angle, y a quarter turn counterclockwise from it); z is the origin's.
    virtual HRESULT PointOfFrame(IXYZ* i_ipOrigin, double i_dAng, double i_dX, double i_dY,
                                 IXYZ** o_ppPt) = 0;

protected:
    ~GeomCalcService() = default;
};
