// CKvGeomCalcObj: the host's plane geometry service MoGeomCalc (GeomCalcService) over the host mathematics
// and curve libraries. It holds no state.
#pragma once

#include "host/idl/GeomCalcService.h"
#include "host/kv/CKvHostObjectRoot.h"

// Declares geometry calls that clients reach through COM, either directly or by way of IDispatch.
// Each call takes its points, lines, vectors and matrices as interface pointers or plain numbers
// and hands its results back through the trailing o_ parameters, leaving the HRESULT to report
// success or failure. No call needs another to be made first, so they can be used in any order.
// Results of interface type follow the COM rule that the caller owns the returned reference and
// must release it.
class CKvGeomCalcObj : public CKvHostObjectRoot, public IDispatchImpl<GeomCalcService> {
public:
    // QueryInterface answers from this table, so an interface added to the base list also needs an
    // entry here before clients can obtain it.
    BEGIN_COM_MAP(CKvGeomCalcObj)
    COM_INTERFACE_ENTRY(GeomCalcService)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT PolarPt(IXYZ* i_ipPt, double i_dAng, double i_dDist, IXYZ** o_ppPt) override;
    HRESULT GetPtSideOfLine(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, LONG* o_plSide) override;
    // Five results come back from one call: three point references, each for the caller to
    // release, and two plain doubles.
    HRESULT CalcTwoLineAngle(IXYZ* i_ipLSPt, IXYZ* i_ipLEPt, IXYZ* i_ipRSPt, IXYZ* i_ipREPt, IXYZ* i_ipLocPt,
                             IXYZ** o_ppCenPt, IXYZ** o_ppStaPt, IXYZ** o_ppEndPt, double* o_pdRadius,
                             double* o_pdAng) override;
    HRESULT GetArcEndSide(IXYZ* i_ipEnd1, IXYZ* i_ipEnd2, IXYZ* i_ipPt, LONG* o_plSide) override;
    HRESULT LocatePtOnSegment(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, LONG* o_plPos) override;
    HRESULT IsPtInAngle(IXYZ* i_ipPt, IXYZ* i_ipVertex, IXYZ* i_ipFirst, IXYZ* i_ipSecond,
                        LONG* o_plPos) override;
    HRESULT PtOnRayAtDist(IXYZ* i_ipFrom, IXYZ* i_ipTowards, IXYZ* i_ipOrigin, double i_dDist,
                          IXYZ** o_ppPt) override;
    HRESULT RotatePt(IXYZ* i_ipCentre, IXYZ* i_ipPt, double i_dAng, IXYZ** o_ppPt) override;
    HRESULT CalcAngle(IVector* i_ipVec1, IVector* i_ipVec2, double* o_pdAng) override;
    HRESULT FrameOfTwoPts(IXYZ* i_ipA, IXYZ* i_ipB, IMatrix** o_ppMat) override;
    HRESULT IntersectLines(ILine* i_ipLine1, ILine* i_ipLine2, IXYZ** o_ppPt) override;
    HRESULT PtByLineAngle(IXYZ* i_ipOrigin, ILine* i_ipLine, double i_dAng, double i_dDist,
                          IXYZ** o_ppPt) override;
    HRESULT CalcLineAngle(IXYZ* i_ipFrom, IXYZ* i_ipTo, double* o_pdAng) override;
    HRESULT FrameMatrixOfTwoPts(IXYZ* i_ipA, IXYZ* i_ipB, IMatrix** o_ppMat) override;
    HRESULT LineMirrorPlane(ILine* i_ipLine, IPlane** o_ppPlane) override;
    HRESULT DistPtToLine(IXYZ* i_ipPt, IXYZ* i_ipA, IXYZ* i_ipB, double* o_pdDist) override;
    HRESULT FindArcTxtPt(IXYZ* i_ipLocPt, IXYZ* i_ipVertex, double i_dRadius, double i_dSweep,
                         IXYZ* i_ipStaPt, IXYZ* i_ipEndPt, IXYZ** o_ppPt) override;
    HRESULT IsMirror(IMatrix* i_ipMat, VARIANT_BOOL* o_pvbMirror) override;
    // The text comes back as a BSTR, which by COM convention the caller frees with SysFreeString.
    HRESULT FormatNumber(double i_dValue, SHORT i_sUnit, SHORT i_sPrec, double i_dRound,
                         BSTR* o_pbsText) override;
    HRESULT ProjectedDistance(IXYZ* i_ipFrom, IXYZ* i_ipTo, double i_dAng, double* o_pdDist) override;
    HRESULT OrdinateLine(IXYZ* i_ipPt1, IXYZ* i_ipPt2, LONG i_lMode, double i_dLength, LONG* o_plKind,
                         IXYZ** o_ppEndPt) override;
    HRESULT PointOfFrame(IXYZ* i_ipOrigin, double i_dAng, double i_dX, double i_dY, IXYZ** o_ppPt) override;
};
