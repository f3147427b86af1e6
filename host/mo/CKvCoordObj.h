// CKvCoordObj: the host's coordinate system object MoCoord (ICoord): an origin and three orthonormal
// right-handed axes in world coordinates.
#pragma once

#include "host/idl/ICoord.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/CMatrix.h"

class CKvCoordObj : public CKvHostObjectRoot, public IDispatchImpl<ICoord> {
public:
    BEGIN_COM_MAP(CKvCoordObj)
    COM_INTERFACE_ENTRY(ICoord)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT SetOrigin(IXYZ* i_ipPt) override;
    HRESULT GetOrigin(IXYZ** o_ppPt) override;
    HRESULT ChangeXAxTo(IVector* i_ipDir) override;
    HRESULT GetXAxis(IVector** o_ppAxis) override;
    HRESULT GetYAxis(IVector** o_ppAxis) override;
    HRESULT GetZAxis(IVector** o_ppAxis) override;
    HRESULT WCSToUCS(IXYZ* io_ipPt) override;
    HRESULT UCSToWCS(IXYZ* io_ipPt) override;
    HRESULT GetMatrix(IMatrix** o_ppMat) override;

private:
    // User to world coordinates: the axes are its columns 0..2, the origin its column 3.
    CMatrix ToWorld() const;
    CMatrix ToUser() const;
    // Transforms the point in place by the matrix.
    static HRESULT TransPt(IXYZ* io_ipPt, const CMatrix& i_Mat);

    XYZ m_Origin;
    CVector m_XAxis{1.0, 0.0, 0.0};
    CVector m_YAxis{0.0, 1.0, 0.0};
    CVector m_ZAxis{0.0, 0.0, 1.0};
};
