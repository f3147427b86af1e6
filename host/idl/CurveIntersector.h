// CurveIntersector: the host's curve intersector (MoCurveIntersector): two curves are set, Calculate finds
// where they cross, and the results are read by index or as a point array. Conventions as in IGeCurve.h; the
// geometry (bounds, tangents, order of the results) is that of host/mo/KvCurveIntersect.h.
//
// Ellipses cross through the chords they are drawn with (within kKvArcChordHeight). Line segments count as
// infinite lines unless SetExtendLines(VARIANT_FALSE) was called. Calculate answers
// S_OK (0) when the curves cross, S_FALSE when they do not (parallel or coincident lines, curves apart),
// E_FAIL when a curve is missing and E_INVALIDARG for a curve that is not a host curve; the results of the
// last Calculate stay until the next one or until a curve is set.
#pragma once

#include "platform/com/Dispatch.h"

struct IGeCurve;
struct IXYZ;
struct IXYZArray;

struct CurveIntersector : IDispatch {
    PRAVEL_UUID(CurveIntersector, "{4E7D0A52-93C1-4B6F-8D2E-1A5F7C3B9E60}");

    virtual HRESULT SetCurve1(IGeCurve* i_ipCurve) = 0;
    virtual HRESULT SetCurve2(IGeCurve* i_ipCurve) = 0;
    virtual HRESULT SetExtendLines(VARIANT_BOOL i_vbExtend) = 0;
    virtual HRESULT Calculate() = 0;
    virtual HRESULT GetCount(LONG* o_plCount) = 0;
    // The i-th crossing (0-based; E_INVALIDARG outside the results): a new point and its parameters on the
    // first and second curve (either parameter out may be null).
    virtual HRESULT GetResult(LONG i_lIndex, IXYZ** o_ppPt, double* o_pdPara1, double* o_pdPara2) = 0;
    // A new point array (MoXYZArray) of every crossing in order.
    virtual HRESULT GetPts(IXYZArray** o_ppPts) = 0;

protected:
    ~CurveIntersector() = default;
};
