#include "host/db/CKvGroupCode.h"

#include "host/db/DbEntityObjects.h"
#include "host/db/KvHostRecord.h"

HRESULT KvCreateGroupCode(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvGroupCode>(i_ipOuter, o_ppObj);
}

HRESULT CKvGroupCode::SetBSTRValue(BSTR i_bsValue) {
    std::u16string text;
    const HRESULT hr = KvPutText(text, i_bsValue);
    if (FAILED(hr))
        return hr;
    m_Text = std::move(text);
    m_lValue = 0;
    m_eType = KVGC_STRING;
    return S_OK;
}

HRESULT CKvGroupCode::SetIntValue(LONG i_lValue) {
    m_Text.clear();
    m_lValue = i_lValue;
    m_eType = KVGC_INT;
    return S_OK;
}

HRESULT CKvGroupCode::GetBSTRValue(BSTR* o_pbsValue) {
    if (o_pbsValue == nullptr)
        return E_POINTER;
    *o_pbsValue = nullptr;
    if (m_eType != KVGC_STRING)
        return DISP_E_TYPEMISMATCH;
    // The text of a string record is handed out even when empty, so that a caller sees a string.
    *o_pbsValue = pravel::com::BstrAlloc(m_Text);
    return *o_pbsValue != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CKvGroupCode::GetIntValue(LONG* o_plValue) {
    if (o_plValue == nullptr)
        return E_POINTER;
    *o_plValue = 0;
    if (m_eType != KVGC_INT)
        return DISP_E_TYPEMISMATCH;
    *o_plValue = m_lValue;
    return S_OK;
}

HRESULT CKvGroupCode::GetValueType(eKvGroupCodeType* o_peType) {
    if (o_peType == nullptr)
        return E_POINTER;
    *o_peType = m_eType;
    return S_OK;
}
