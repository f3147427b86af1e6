// What the host's style objects (dimension, geometric tolerance, roughness, weld, datum, section cut and
// leader styles) share: their getters and puts of plain values, flags, codes, colours and text styles, and
// the record fields of those values. Conventions as in host/idl/IKvDimStyle.h.
#pragma once

#include "host/db/KvHostRecord.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/ComPtr.h"

#include <string>

// The suffix of a length unit (eKvDimUnit): "in", "mm", "cm", "m", "ft", "um"; empty outside the table.
const char16_t* KvUnitSuffix(SHORT i_sUnit);

template <class V>
HRESULT KvStyleGet(const V& i_Value, V* o_pValue) {
    if (o_pValue == nullptr)
        return E_POINTER;
    *o_pValue = i_Value;
    return S_OK;
}
// Any finite value.
HRESULT KvStylePutReal(double& o_dValue, double i_dValue);
// A finite value not below 0.
HRESULT KvStylePutLen(double& o_dValue, double i_dValue);
// A code in i_sMin..i_sMax.
HRESULT KvStylePutCode(SHORT& o_sValue, SHORT i_sValue, SHORT i_sMin, SHORT i_sMax);
// -1 stores VARIANT_TRUE, 0 VARIANT_FALSE; other values are ignored.
HRESULT KvStylePutFlag(VARIANT_BOOL& o_vbValue, VARIANT_BOOL i_vbValue);
// A new colour object (DoColor) of the encoded colour.
HRESULT KvStyleGetColor(LONG i_lColor, IKvColor** o_ppColor);
HRESULT KvStylePutColor(LONG& o_lColor, IKvColor* i_ipColor);
// An object the style refers to (a text style, a line type) with a reference, null with S_FALSE when there is
// none.
template <class I>
HRESULT KvStyleGetObj(I* i_ipObj, I** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = i_ipObj;
    if (i_ipObj == nullptr)
        return S_FALSE;
    i_ipObj->AddRef();
    return S_OK;
}
inline HRESULT KvStyleGetTxtStyle(IKvTxtStyle* i_ipStyle, IKvTxtStyle** o_ppStyle) {
    return KvStyleGetObj(i_ipStyle, o_ppStyle);
}

// An object a style refers to is written as the object's id value (0 for none); reading finds the object
// registered under that id (CPIDManager::FindPID), none when no such object is registered.
void KvWriteObjRef(IUnknown* i_ipObj, CKvRecordWriter& io_Writer);
bool KvReadObjRef(CKvRecordReader& io_Reader, REFIID i_riid, void** o_ppObj);
template <class I>
bool KvReadObjRef(CKvRecordReader& io_Reader, CComPtr<I>& o_ipObj) {
    o_ipObj = nullptr;
    return KvReadObjRef(io_Reader, uuidof<I>(), reinterpret_cast<void**>(&o_ipObj.p));
}
inline void KvWriteStyleRef(IKvTxtStyle* i_ipStyle, CKvRecordWriter& io_Writer) {
    KvWriteObjRef(i_ipStyle, io_Writer);
}
inline bool KvReadStyleRef(CKvRecordReader& io_Reader, CComPtr<IKvTxtStyle>& o_ipStyle) {
    return KvReadObjRef(io_Reader, o_ipStyle);
}
// Flags and codes take 16 bits in a record (an int32 holding the value); a flag other than -1 or 0, like a
// code outside its range, marks the record damaged.
void KvWriteShort(SHORT i_sValue, CKvRecordWriter& io_Writer);
bool KvReadFlag(CKvRecordReader& io_Reader, VARIANT_BOOL& o_vbValue);
bool KvReadCode(CKvRecordReader& io_Reader, SHORT& o_sValue, SHORT i_sMin, SHORT i_sMax);
// A double that must be finite (and, for a length, not below 0).
bool KvReadReal(CKvRecordReader& io_Reader, double& o_dValue);
bool KvReadLen(CKvRecordReader& io_Reader, double& o_dValue);
bool KvReadColor(CKvRecordReader& io_Reader, LONG& o_lColor);
