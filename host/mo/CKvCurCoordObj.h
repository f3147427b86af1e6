// CKvCurCoordObj: the current coordinate system MoCurCoord (ICoord and IKvCurCoord). A new object copies the
// host's current user system, which is the world system until KvSetCurrentCoord names another; changing the
// object does not change the current system.
#pragma once

#include "host/idl/IKvCurCoord.h"
#include "host/mo/CKvCoordObj.h"

class CKvCurCoordObj : public CKvCoordObj, public IDispatchImpl<IKvCurCoord> {
public:
    BEGIN_COM_MAP(CKvCurCoordObj)
    COM_INTERFACE_ENTRY(ICoord)
    COM_INTERFACE_ENTRY(IKvCurCoord)
    COM_INTERFACE_ENTRY2(IDispatch, ICoord)
    END_COM_MAP()

    HRESULT FinalConstruct();

    HRESULT GetCurCoordPlnNorm(IVector** o_ppNorm) override;
    HRESULT GetXYPlnMat(IMatrix** o_ppMat) override;
};

// Makes the system (origin and x axis) the host's current one; null restores the world system.
HRESULT KvSetCurrentCoord(ICoord* i_ipCoord);
