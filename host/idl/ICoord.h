// ICoord: the host's coordinate system object (MoCoord), a user coordinate system (UCS) in the world (WCS):
// an origin and three orthonormal right-handed axes. A new system is the world itself. Conventions as in
// IXYZ.h.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
struct IVector;
struct IMatrix;

struct ICoord : IDispatch {
    PRAVEL_UUID(ICoord, "{A1530591-7980-4A11-BE84-701AC4657DA8}");

    // The origin in world coordinates; the axes are kept.
    virtual HRESULT SetOrigin(IXYZ* i_ipPt) = 0;
    virtual HRESULT GetOrigin(IXYZ** o_ppPt) = 0;
    // Turns the system about its z axis so that its x axis points along the vector's part perpendicular to
    // that axis; a vector without such a part gives E_INVALIDARG.
    virtual HRESULT ChangeXAxTo(IVector* i_ipDir) = 0;
    virtual HRESULT GetXAxis(IVector** o_ppAxis) = 0;
    virtual HRESULT GetYAxis(IVector** o_ppAxis) = 0;
    virtual HRESULT GetZAxis(IVector** o_ppAxis) = 0;
    // Convert the point in place: world to user coordinates (the origin becomes (0, 0, 0)) and back.
    virtual HRESULT WCSToUCS(IXYZ* io_ipPt) = 0;
    virtual HRESULT UCSToWCS(IXYZ* io_ipPt) = 0;
    // A new matrix that takes user coordinates to world coordinates.
    virtual HRESULT GetMatrix(IMatrix** o_ppMat) = 0;

protected:
    ~ICoord() = default;
};
