// IKvCurCoord: the host's current coordinate system (MoCurCoord), an ICoord that starts as the drawing's
// current user system, with the two questions callers ask of it. Conventions as in IXYZ.h.
#pragma once

#include "host/idl/ICoord.h"

struct IKvCurCoord : IDispatch {
    PRAVEL_UUID(IKvCurCoord, "{9B3E5C71-0D2A-4F86-A4C7-2E8D1B6F0A39}");

    // The normal of the system's XY plane (its z axis), a new vector.
    virtual HRESULT GetCurCoordPlnNorm(IVector** o_ppNorm) = 0;
    // A new matrix that takes the system's XY plane to world coordinates (user to world).
    virtual HRESULT GetXYPlnMat(IMatrix** o_ppMat) = 0;

protected:
    ~IKvCurCoord() = default;
};
