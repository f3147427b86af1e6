// CKvTolObj: the host's tolerance object (ITol), handed out by MathConstService: it reads the process-wide
// tolerance of the host mathematics library (CMT::GetTol) on every call.
#pragma once

#include "host/idl/MathConstService.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvTolObj : public CKvHostObjectRoot, public IDispatchImpl<ITol> {
public:
    BEGIN_COM_MAP(CKvTolObj)
    COM_INTERFACE_ENTRY(ITol)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT GetDist(double* o_pdDist) override;
    HRESULT GetAng(double* o_pdAng) override;
};
