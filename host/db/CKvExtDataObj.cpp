#include "host/db/CKvExtDataObj.h"

#include "host/db/DbEntityObjects.h"
#include "host/db/KvHostRecord.h"
#include "host/mo/KvMoValues.h"

#include <limits>

HRESULT KvCreateExtDataObj(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvExtDataObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvExtDataObj::get_Name(BSTR* o_pbsName) {
    return KvGetText(m_Data.name, o_pbsName);
}

HRESULT CKvExtDataObj::put_Name(BSTR i_bsName) {
    return KvPutText(m_Data.name, i_bsName);
}

HRESULT CKvExtDataObj::Clone(IKvExtDataObj** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = nullptr;
    CComObject<CKvExtDataObj>* p = nullptr;
    HRESULT hr = CComObject<CKvExtDataObj>::CreateInstance(&p);
    if (FAILED(hr))
        return hr;
    p->m_Data = m_Data;
    return p->QueryInterface(o_ppObj);
}

HRESULT CKvExtDataObj::Load(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    CKvStreamRecordIn in(i_ipStream);
    HRESULT hr = in.Start();
    if (FAILED(hr))
        return hr;
    Data data;
    LONG vt = 0;
    hr = in.ReadStr(data.name);
    if (SUCCEEDED(hr))
        hr = in.ReadI32(vt);
    if (SUCCEEDED(hr)) {
        data.vt = static_cast<VARTYPE>(vt);
        switch (vt) {
        case VT_EMPTY:
            break;
        case VT_I4:
            hr = in.ReadI32(data.lValue);
            break;
        case VT_I2:
            hr = in.ReadI32(data.lValue);
            if (SUCCEEDED(hr) && (data.lValue < std::numeric_limits<SHORT>::min() ||
                                  data.lValue > std::numeric_limits<SHORT>::max()))
                hr = E_FAIL;
            break;
        case VT_BOOL:
            hr = in.ReadI32(data.lValue);
            if (SUCCEEDED(hr) && data.lValue != VARIANT_TRUE && data.lValue != VARIANT_FALSE)
                hr = E_FAIL;
            break;
        case VT_R8:
            hr = in.ReadF64(data.dValue);
            break;
        case VT_BSTR:
            hr = in.ReadStr(data.text);
            break;
        default:
            hr = E_FAIL;
        }
    }
    if (FAILED(hr))
        return in.Fail(E_FAIL);
    m_Data = std::move(data);
    return S_OK;
}

HRESULT CKvExtDataObj::Save(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    CKvRecordWriter w;
    w.Str(m_Data.name);
    w.I32(m_Data.vt);
    switch (m_Data.vt) {
    case VT_I4:
    case VT_I2:
    case VT_BOOL:
        w.I32(m_Data.lValue);
        break;
    case VT_R8:
        w.F64(m_Data.dValue);
        break;
    case VT_BSTR:
        w.Str(m_Data.text);
        break;
    default:
        break;
    }
    return w.WriteTo(i_ipStream);
}

HRESULT CKvExtDataObj::GetClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_KvExtDataObj;
    return S_OK;
}

HRESULT CKvExtDataObj::GetValueType(VARTYPE* o_pvt) {
    if (o_pvt == nullptr)
        return E_POINTER;
    *o_pvt = m_Data.vt;
    return S_OK;
}

HRESULT CKvExtDataObj::SetInt(VARTYPE i_vt, LONG i_lValue) {
    m_Data.vt = i_vt;
    m_Data.lValue = i_lValue;
    m_Data.dValue = 0.0;
    m_Data.text.clear();
    return S_OK;
}

bool CKvExtDataObj::GetInt(LONG i_lMin, LONG i_lMax, LONG& o_lValue) const {
    if (m_Data.vt != VT_I4 && m_Data.vt != VT_I2 && m_Data.vt != VT_BOOL)
        return false;
    if (m_Data.lValue < i_lMin || m_Data.lValue > i_lMax)
        return false;
    o_lValue = m_Data.lValue;
    return true;
}

HRESULT CKvExtDataObj::SetLongValue(LONG i_lValue) {
    return SetInt(VT_I4, i_lValue);
}

HRESULT CKvExtDataObj::GetLongValue(LONG* o_plValue) {
    if (o_plValue == nullptr)
        return E_POINTER;
    *o_plValue = 0;
    return GetInt(std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), *o_plValue)
               ? S_OK
               : DISP_E_TYPEMISMATCH;
}

HRESULT CKvExtDataObj::SetShortValue(SHORT i_sValue) {
    return SetInt(VT_I2, i_sValue);
}

HRESULT CKvExtDataObj::GetShortValue(SHORT* o_psValue) {
    if (o_psValue == nullptr)
        return E_POINTER;
    *o_psValue = 0;
    LONG v = 0;
    if (!GetInt(std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max(), v))
        return DISP_E_TYPEMISMATCH;
    *o_psValue = static_cast<SHORT>(v);
    return S_OK;
}

HRESULT CKvExtDataObj::SetBoolValue(VARIANT_BOOL i_vbValue) {
    return SetInt(VT_BOOL, i_vbValue != 0 ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT CKvExtDataObj::GetBoolValue(VARIANT_BOOL* o_pvbValue) {
    if (o_pvbValue == nullptr)
        return E_POINTER;
    *o_pvbValue = VARIANT_FALSE;
    LONG v = 0;
    if (!GetInt(std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), v))
        return DISP_E_TYPEMISMATCH;
    *o_pvbValue = v != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvExtDataObj::SetDoubleValue(double i_dValue) {
    SetInt(VT_R8, 0);
    m_Data.dValue = i_dValue;
    return S_OK;
}

HRESULT CKvExtDataObj::GetDoubleValue(double* o_pdValue) {
    if (o_pdValue == nullptr)
        return E_POINTER;
    *o_pdValue = 0.0;
    if (m_Data.vt == VT_R8) {
        *o_pdValue = m_Data.dValue;
        return S_OK;
    }
    LONG v = 0;
    if (!GetInt(std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), v))
        return DISP_E_TYPEMISMATCH;
    *o_pdValue = v;
    return S_OK;
}

HRESULT CKvExtDataObj::SetStringValue(BSTR i_bsValue) {
    std::u16string text;
    const HRESULT hr = KvPutText(text, i_bsValue);
    if (FAILED(hr))
        return hr;
    SetInt(VT_BSTR, 0);
    m_Data.text = std::move(text);
    return S_OK;
}

HRESULT CKvExtDataObj::GetStringValue(BSTR* o_pbsValue) {
    if (o_pbsValue == nullptr)
        return E_POINTER;
    *o_pbsValue = nullptr;
    if (m_Data.vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    return KvGetText(m_Data.text, o_pbsValue);
}

HRESULT CKvExtDataObj::ClearValue() {
    return SetInt(VT_EMPTY, 0);
}
