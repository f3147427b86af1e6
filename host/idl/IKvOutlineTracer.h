// IKvOutlineTracer: the host's outline tracer (MoObj29), which finds the outer boundary of a set of curves
// as seen from a point outside them: the outline a blanking fill takes behind a symbol. Conventions as in
// IXYZ.h; the geometry is that of host/mo/KvOutline.h.
#pragma once

#include "platform/com/Dispatch.h"

struct IKvDbObjColl;
struct IKvGeCurveColl;
struct IXYZ;

// The mode of TraceOutline: the outer boundary.
inline constexpr LONG kKvOutlineOuter = 1;

struct IKvOutlineTracer : IDispatch {
    PRAVEL_UUID(IKvOutlineTracer, "{3E1E53FE-B181-465B-972B-52C0C0A885EC}");

    // The objects to trace (kept by reference until the next call): host curves (lines, arcs, circles,
    // polylines) and solids (their loops); other objects (texts among them) are passed over.
    virtual HRESULT SetObjects(IKvDbObjColl* i_ipObjs) = 0;
    // The outer boundary, as a new collection holding one closed polyline (DoDbPolyline); S_OK (0) when one
    // was found, E_FAIL when the curves enclose no area, E_INVALIDARG for a null point or a mode other than
    // kKvOutlineOuter.
    virtual HRESULT TraceOutline(IXYZ* i_ipOutsidePt, LONG i_lMode, IKvGeCurveColl** o_ppBoundary) = 0;

protected:
    ~IKvOutlineTracer() = default;
};
