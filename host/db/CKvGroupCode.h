// CKvGroupCode: the host's group-code record DoGroupCode (IKvGroupCode).
#pragma once

#include "host/idl/IKvGroupCode.h"
#include "host/kv/CKvHostObjectRoot.h"

#include <string>

class CKvGroupCode : public CKvHostObjectRoot, public IDispatchImpl<IKvGroupCode> {
public:
    BEGIN_COM_MAP(CKvGroupCode)
    COM_INTERFACE_ENTRY(IKvGroupCode)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT SetBSTRValue(BSTR i_bsValue) override;
    HRESULT SetIntValue(LONG i_lValue) override;
    HRESULT GetBSTRValue(BSTR* o_pbsValue) override;
    HRESULT GetIntValue(LONG* o_plValue) override;
    HRESULT GetValueType(eKvGroupCodeType* o_peType) override;

private:
    eKvGroupCodeType m_eType = KVGC_NONE;
    std::u16string m_Text;
    LONG m_lValue = 0;
};
