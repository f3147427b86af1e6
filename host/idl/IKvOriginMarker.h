// IKvOriginMarker: the origin marker entity DoObj117, the small circle a dimension sets at the points it
// measures from. Conventions as in IXYZ.h.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;

struct IKvOriginMarker : IDispatch {
    PRAVEL_UUID(IKvOriginMarker, "{BF49DE07-7A1F-4FEA-A20F-65BF33A28FC5}");

    // Puts the marker's centre at the point (copied).
    virtual HRESULT SetPosition(IXYZ* i_ipPt) = 0;
    virtual HRESULT GetPosition(IXYZ** o_ppPt) = 0;

protected:
    ~IKvOriginMarker() = default;
};
