// IGeArc, IGeCircle, IGePolyline: the curve forms of MoGeArc / DoDbArc, MoGeCircle / DoDbCircle and
// MoGePolyline / DoDbPolyline (beside IGeCurve). Conventions as in IGeCurve.h.
//
// An arc lies in a plane parallel to XY; its normal is (0, 0, 1) while it runs counterclockwise from its
// start to its end angle and (0, 0, -1) while it runs clockwise (after a mirror or Anti). Angles are radians
// in [0, 2pi). A new arc has centre (0, 0, 0), radius 0 and both angles 0; a new circle centre (0, 0, 0) and
// radius 0; a new polyline no vertex and is open. Radii must be finite and not negative (E_INVALIDARG).
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
struct IVector;
struct IXYZArray;

// The mode of SetBy3Pts that callers pass: the arc from the first to the third point through the second.
inline constexpr LONG kKvArcBy3PtsThrough = 1013;

struct IGeArc : IDispatch {
    PRAVEL_UUID(IGeArc, "{380F63B9-2663-4526-AC30-0B4CB13BAA66}");

    // Counterclockwise from the start point's angle to the end point's, radius the start point's distance;
    // E_INVALIDARG when the start point is on the centre.
    virtual HRESULT SetByCenPts(IXYZ* i_ipCen, IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) = 0;
    // Counterclockwise from the start to the end angle (equal angles: a full turn).
    virtual HRESULT SetByCenRadAng(IXYZ* i_ipCen, double i_dRadius, double i_dStartAng, double i_dEndAng) = 0;
    // Through three points in this order (mode kKvArcBy3PtsThrough; other modes E_INVALIDARG); E_FAIL for
    // points on one line.
    virtual HRESULT SetBy3Pts(IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* i_ipPt3, LONG i_lMode) = 0;
    virtual HRESULT GetCenter(IXYZ** o_ppCen) = 0;
    virtual HRESULT GetRadius(double* o_pdRadius) = 0;
    virtual HRESULT GetStartAng(double* o_pdAng) = 0;
    virtual HRESULT GetEndAng(double* o_pdAng) = 0;
    // The included angle, (0, 2pi].
    virtual HRESULT GetSweepAng(double* o_pdAng) = 0;
    virtual HRESULT GetMidPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT GetNormal(IVector** o_ppNormal) = 0;

protected:
    ~IGeArc() = default;
};

struct IGeCircle : IDispatch {
    PRAVEL_UUID(IGeCircle, "{F6A17EB4-0E6D-4B01-B273-B39684B5843B}");

    virtual HRESULT SetCenRad(IXYZ* i_ipCen, double i_dRadius) = 0;
    virtual HRESULT SetCenter(IXYZ* i_ipCen) = 0;
    virtual HRESULT SetRadius(double i_dRadius) = 0;
    virtual HRESULT GetCenter(IXYZ** o_ppCen) = 0;
    virtual HRESULT GetRadius(double* o_pdRadius) = 0;

protected:
    ~IGeCircle() = default;
};

struct IGePolyline : IDispatch {
    PRAVEL_UUID(IGePolyline, "{D86C5DFB-DDE8-4CD0-83AE-2C40FE5D674D}");

    // The vertices are the first i_lCount points of the array (0 < count <= the array's size, else
    // E_INVALIDARG); any nonzero flag closes the polyline.
    virtual HRESULT SetPts(IXYZArray* i_ipPts, LONG i_lCount, VARIANT_BOOL i_vbClosed) = 0;
    // Resizes the vertex list (new vertices (0, 0, 0)); 0..IXYZArray::kMaxSize.
    virtual HRESULT SetVertexCount(LONG i_lCount) = 0;
    virtual HRESULT GetVertexCount(LONG* o_plCount) = 0;
    // E_INVALIDARG outside 0..count-1.
    virtual HRESULT SetVertexAt(LONG i_lIndex, IXYZ* i_ipPt) = 0;
    virtual HRESULT GetVertexAt(LONG i_lIndex, IXYZ** o_ppPt) = 0;
    virtual HRESULT SetClosed(VARIANT_BOOL i_vbClosed) = 0;
    virtual HRESULT GetClosed(VARIANT_BOOL* o_pvbClosed) = 0;

protected:
    ~IGePolyline() = default;
};
