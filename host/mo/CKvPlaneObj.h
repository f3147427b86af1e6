// CKvPlaneObj: the host's plane object MoPlane (IPlane): a point of the plane and its unit normal.
#pragma once

#include "host/idl/IPlane.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/XYZ.h"

class CKvPlaneObj : public CKvHostObjectRoot, public IDispatchImpl<IPlane> {
public:
    BEGIN_COM_MAP(CKvPlaneObj)
    COM_INTERFACE_ENTRY(IPlane)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT Set(IXYZ* i_ipPt, IVector* i_ipNormal) override;
    HRESULT GetOrigin(IXYZ** o_ppPt) override;
    HRESULT GetNormal(IVector** o_ppNormal) override;

private:
    XYZ m_Origin;
    CVector m_Normal{0.0, 0.0, 1.0};
};
