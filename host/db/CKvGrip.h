// CKvGrip: the host's grip DoGrip (IKvGrip).
#pragma once

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

class CKvGrip : public CKvHostObjectRoot, public IDispatchImpl<IKvGrip> {
public:
    BEGIN_COM_MAP(CKvGrip)
    COM_INTERFACE_ENTRY(IKvGrip)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT get_Position(IXYZ** o_ppPt) override;
    HRESULT put_Position(IXYZ* i_ipPt) override;
    HRESULT get_ID(LONG* o_plID) override;
    HRESULT put_ID(LONG i_lID) override;
    HRESULT get_Object(IKvDbObject** o_ppObj) override;
    HRESULT put_Object(IKvDbObject* i_ipObj) override;
    HRESULT get_Size(double* o_pdSize) override;
    HRESULT put_Size(double i_dSize) override;

private:
    CComPtr<IXYZ> m_ipPos;
    CComPtr<IKvDbObject> m_ipObj;
    LONG m_lID = 0;
    double m_dSize = 0.0;
};
