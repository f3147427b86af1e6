// IGeLineSeg: the line-segment curve of MoGeLine and of the line entity DoDbLine (beside IGeCurve). A new
// segment runs from (0, 0, 0) to (0, 0, 0). Conventions as in IGeCurve.h.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
struct IVector;
struct IGeCurve;

struct IGeLineSeg : IDispatch {
    PRAVEL_UUID(IGeLineSeg, "{26CBD671-5550-45F5-B476-94002B3E8560}");

    // The segment copies the points' coordinates.
    virtual HRESULT SetEndPts(IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) = 0;
    virtual HRESULT SetStartPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT SetEndPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT SetCoords(double i_dX1, double i_dY1, double i_dZ1, double i_dX2, double i_dY2,
                              double i_dZ2) = 0;
    // From the start point along the direction (normalised; a zero direction gives E_INVALIDARG) over the
    // length.
    virtual HRESULT SetByPtDirLen(IXYZ* i_ipStartPt, IVector* i_ipDir, double i_dLength) = 0;
    // From the start and end points of any curve (also reached as SetGeCurve).
    virtual HRESULT SetFromCurve(IGeCurve* i_ipCurve) = 0;
    virtual HRESULT GetMidPt(IXYZ** o_ppPt) = 0;
    // The unit direction from start to end; E_FAIL for a segment of zero length.
    virtual HRESULT GetDir(IVector** o_ppDir) = 0;
    // The direction angle in the XY plane, [0, 2pi); E_FAIL for a segment of zero length.
    virtual HRESULT GetAngle(double* o_pdAng) = 0;
    // The nearest point on the segment (i_vbExtend VARIANT_FALSE) or on its infinite line (VARIANT_TRUE).
    virtual HRESULT NearestPt(IXYZ* i_ipPt, VARIANT_BOOL i_vbExtend, IXYZ** o_ppPt) = 0;
    // The distance from the point to the segment or its infinite line.
    virtual HRESULT DistToPt(IXYZ* i_ipPt, VARIANT_BOOL i_vbExtend, double* o_pdDist) = 0;
    // Parallel (either sense), horizontal, vertical within the angle tolerance; a zero-length segment is
    // none of them.
    virtual HRESULT IsParallel(IGeLineSeg* i_ipLine, VARIANT_BOOL* o_pvbParallel) = 0;
    virtual HRESULT IsHorizontal(VARIANT_BOOL* o_pvbHorizontal) = 0;
    virtual HRESULT IsVertical(VARIANT_BOOL* o_pvbVertical) = 0;

protected:
    ~IGeLineSeg() = default;
};
