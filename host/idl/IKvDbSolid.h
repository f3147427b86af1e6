// IKvDbSolid (DoDbSolid): a filled area, the inside of its boundary loops by the even-odd rule (blanking
// fills, arrowheads). The solid answers IKvDbEntity too.
//
// SetLooplist takes the loops' geometry, not the curves: each curve becomes a closed polygon (arcs and
// circles are divided so that no chord lies farther than kKvSolidChordHeight from the curve). A new solid has
// no loop, no pick point and flags 0.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
struct IKvGeCurveColl;

// The flag that marks a flagged fill (kept and saved with the solid; the fill is drawn like any other).
inline constexpr LONG kKvSolidFlagFill = static_cast<LONG>(0x80000000u);
inline constexpr double kKvSolidChordHeight = 0.01;

struct IKvDbSolid : IDispatch {
    PRAVEL_UUID(IKvDbSolid, "{67DD16C2-0F64-45C4-83FB-0DF1779A8EC4}");

    // Replaces the loops by those of the collection; E_INVALIDARG for null or a curve that gives no points.
    virtual HRESULT SetLooplist(IKvGeCurveColl* i_ipLoops) = 0;
    // A new collection of new closed polyline curves, one per loop.
    virtual HRESULT GetLooplist(IKvGeCurveColl** o_ppLoops) = 0;
    virtual HRESULT GetLoopCount(LONG* o_plCount) = 0;
    // The point that marks the filled region (copied; null clears it); GetPickPt gives null with S_FALSE
    // when none is set.
    virtual HRESULT SetPickPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT GetPickPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT SetFlag(LONG i_lFlag) = 0;
    virtual HRESULT GetFlag(LONG* o_plFlag) = 0;

protected:
    ~IKvDbSolid() = default;
};
