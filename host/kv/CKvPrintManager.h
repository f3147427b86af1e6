// CKvPrintManager: the host's print manager (IKvPrintManager), installed as CKvGlobalData::GetPrintManger.
#pragma once

#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvPrintManager.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

class CKvPrintManager : public CKvHostObjectRoot, public IDispatchImpl<IKvPrintManager> {
public:
    BEGIN_COM_MAP(CKvPrintManager)
    COM_INTERFACE_ENTRY(IKvPrintManager)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT BeginPrint(IKvGiDevice* i_ipDevice, double i_dMinPenWidth) override;
    HRESULT EndPrint() override;
    HRESULT IsPrintOutput(LONG* o_plPrinting) override;
    HRESULT ApplyPrintPen() override;

private:
    CComPtr<IKvGiDevice> m_ipDevice;
    double m_dMinPenWidth = 0.0;
};
