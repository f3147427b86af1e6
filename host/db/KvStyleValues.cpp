#include "host/db/KvStyleValues.h"

#include "host/db/CKvColor.h"
#include "host/db/DbObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvDbObject.h"
#include "host/mo/KvMoValues.h"

#include <cmath>

const char16_t* KvUnitSuffix(SHORT i_sUnit) {
    static const char16_t* const kSuffixes[] = {u"in", u"mm", u"cm", u"m", u"ft", u"um"};
    return i_sUnit >= 0 && i_sUnit < SHORT(std::size(kSuffixes)) ? kSuffixes[i_sUnit] : u"";
}

HRESULT KvStylePutReal(double& o_dValue, double i_dValue) {
    if (!std::isfinite(i_dValue))
        return E_INVALIDARG;
    o_dValue = i_dValue;
    return S_OK;
}

HRESULT KvStylePutLen(double& o_dValue, double i_dValue) {
    if (!std::isfinite(i_dValue) || i_dValue < 0.0)
        return E_INVALIDARG;
    o_dValue = i_dValue;
    return S_OK;
}

HRESULT KvStylePutCode(SHORT& o_sValue, SHORT i_sValue, SHORT i_sMin, SHORT i_sMax) {
    if (i_sValue < i_sMin || i_sValue > i_sMax)
        return E_INVALIDARG;
    o_sValue = i_sValue;
    return S_OK;
}

HRESULT KvStylePutFlag(VARIANT_BOOL& o_vbValue, VARIANT_BOOL i_vbValue) {
    if (i_vbValue == VARIANT_TRUE || i_vbValue == VARIANT_FALSE)
        o_vbValue = i_vbValue;
    return S_OK;
}

HRESULT KvStyleGetColor(LONG i_lColor, IKvColor** o_ppColor) {
    HRESULT hr = KvCreateAs(&KvCreateColor, o_ppColor);
    if (SUCCEEDED(hr))
        hr = (*o_ppColor)->put_Color(i_lColor);
    if (FAILED(hr) && *o_ppColor != nullptr) {
        (*o_ppColor)->Release();
        *o_ppColor = nullptr;
    }
    return hr;
}

HRESULT KvStylePutColor(LONG& o_lColor, IKvColor* i_ipColor) {
    if (i_ipColor == nullptr)
        return E_INVALIDARG;
    LONG color = 0;
    const HRESULT hr = i_ipColor->get_Color(&color);
    if (FAILED(hr))
        return hr;
    if (!CKvColor::IsEncodedColor(color))
        return E_INVALIDARG;
    o_lColor = color;
    return S_OK;
}

void KvWriteObjRef(IUnknown* i_ipObj, CKvRecordWriter& io_Writer) {
    LONG id = 0;
    if (CComQIPtr<IKvDbObject> obj = i_ipObj)
        obj->GetID(&id);
    io_Writer.I32(id);
}

bool KvReadObjRef(CKvRecordReader& io_Reader, REFIID i_riid, void** o_ppObj) {
    *o_ppObj = nullptr;
    LONG id = 0;
    if (!io_Reader.I32(id))
        return false;
    if (PID* p = id > 0 ? CPIDManager::FindPID(id) : nullptr; p != nullptr && p->m_pObject != nullptr)
        p->m_pObject->QueryInterface(i_riid, o_ppObj);
    return true;
}

void KvWriteShort(SHORT i_sValue, CKvRecordWriter& io_Writer) {
    io_Writer.I32(i_sValue);
}

bool KvReadFlag(CKvRecordReader& io_Reader, VARIANT_BOOL& o_vbValue) {
    LONG v = 0;
    if (!io_Reader.I32(v) || (v != VARIANT_TRUE && v != VARIANT_FALSE))
        return false;
    o_vbValue = VARIANT_BOOL(v);
    return true;
}

bool KvReadCode(CKvRecordReader& io_Reader, SHORT& o_sValue, SHORT i_sMin, SHORT i_sMax) {
    LONG v = 0;
    if (!io_Reader.I32(v) || v < i_sMin || v > i_sMax)
        return false;
    o_sValue = SHORT(v);
    return true;
}

bool KvReadReal(CKvRecordReader& io_Reader, double& o_dValue) {
    return io_Reader.F64(o_dValue) && std::isfinite(o_dValue);
}

bool KvReadLen(CKvRecordReader& io_Reader, double& o_dValue) {
    return KvReadReal(io_Reader, o_dValue) && o_dValue >= 0.0;
}

bool KvReadColor(CKvRecordReader& io_Reader, LONG& o_lColor) {
    return io_Reader.I32(o_lColor) && CKvColor::IsEncodedColor(o_lColor);
}
