// IPlane: the host's plane object (MoPlane), a point of the plane and its unit normal. A new plane is the XY
// plane through the origin, normal (0, 0, 1). Conventions as in IXYZ.h.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
struct IVector;

struct IPlane : IDispatch {
    PRAVEL_UUID(IPlane, "{578CF9C8-CD3E-434C-8CE8-352D12B687E6}");

    // The plane through the point with the normal (stored as a unit vector); a zero normal gives
    // E_INVALIDARG.
    virtual HRESULT Set(IXYZ* i_ipPt, IVector* i_ipNormal) = 0;
    virtual HRESULT GetOrigin(IXYZ** o_ppPt) = 0;
    virtual HRESULT GetNormal(IVector** o_ppNormal) = 0;

protected:
    ~IPlane() = default;
};
