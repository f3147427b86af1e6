// IXYZArray: the host's point array object (MoXYZArray), a block of points addressed by a zero-based index,
// as the polyline interfaces take their vertices. Conventions as in IXYZ.h.
//
// SetXYZArraySize names the size; NewXYZArray then makes the array of that many points, all (0, 0, 0),
// replacing the old one. A new array has size 0 and no points.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZArray : IDispatch {
    PRAVEL_UUID(IXYZArray, "{711726DD-B79A-4719-84F3-C960689BCC2A}");

    // The largest size accepted.
    static constexpr LONG kMaxSize = 1 << 20;

    // A negative size or one above kMaxSize gives E_INVALIDARG.
    virtual HRESULT SetXYZArraySize(LONG i_lSize) = 0;
    virtual HRESULT NewXYZArray() = 0;
    // The number of points the array holds now (0 before NewXYZArray).
    virtual HRESULT GetXYZArraySize(LONG* o_plSize) = 0;
    // An index outside the array gives E_INVALIDARG.
    virtual HRESULT SetXYZ(LONG i_lIndex, double i_dX, double i_dY, double i_dZ) = 0;
    // Each out-pointer may be null (all three null: E_POINTER).
    virtual HRESULT GetXYZ(LONG i_lIndex, double* o_pdX, double* o_pdY, double* o_pdZ) = 0;

protected:
    ~IXYZArray() = default;
};
