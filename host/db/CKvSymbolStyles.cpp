/*
 * Holds the parts of the symbol styles that the class macro leaves open: the class ids, the
 * creation functions, GetAltVal and the leader helpers. The leader helpers let other styles keep
 * leader values as plain fields: they write and read them inside their own record, wrap them in a
 * new style object for a getter, and copy them out of a given object for a put.
 */
#include "host/db/CKvSymbolStyles.h"

#include "host/db/StyleObjects.h"
#include "host/math/KvNumberText.h"
#include "host/mo/KvMoValues.h"

const CLSID& CKvLeaderStyle::HostClassID() {
    return CLSID_KvLeaderStyle;
}
const CLSID& CKvGeoTolStyle::HostClassID() {
    return CLSID_KvGeoTolStyle;
}
const CLSID& CKvRoughStyle::HostClassID() {
    return CLSID_KvRoughStyle;
}
const CLSID& CKvWeldStyle::HostClassID() {
    return CLSID_KvWeldStyle;
}
const CLSID& CKvDatumStyle::HostClassID() {
    return CLSID_KvDatumStyle;
}
const CLSID& CKvCutsStyle::HostClassID() {
    return CLSID_KvCutsStyle;
}

void KvWriteLeaderFields(const KvLeaderFields& i_Fields, CKvRecordWriter& io_Writer) {
    CKvLeaderStyle::WriteHostFields(i_Fields, io_Writer);
}

bool KvReadLeaderFields(CKvRecordReader& io_Reader, KvLeaderFields& o_Fields) {
    return CKvLeaderStyle::ReadHostFields(io_Reader, o_Fields);
}

HRESULT KvNewLeaderStyle(const KvLeaderFields& i_Fields, IKvLeaderStyle** o_ppStyle) {
    if (o_ppStyle == nullptr)
        return E_POINTER;
    *o_ppStyle = nullptr;
    CComObject<CKvLeaderStyle>* p = nullptr;
    HRESULT hr = CComObject<CKvLeaderStyle>::CreateInstance(&p);
    if (FAILED(hr))
        return hr;
    // The values go in before the interface is handed out, so the caller gets the copied fields
    // and not the defaults.
    p->m_Fields = i_Fields;
    return p->QueryInterface(o_ppStyle);
}

HRESULT KvTakeLeaderStyle(IKvLeaderStyle* i_ipStyle, KvLeaderFields& o_Fields) {
    CComQIPtr<IKvHostStyleFields> source(i_ipStyle);
    CComQIPtr<IKvDbObject> obj(i_ipStyle);
    CLSID clsid{};
    // StyleFields returns an untyped pointer, so the class id has to match before the cast below.
    // On a mismatch o_Fields keeps its values.
    if (!source || !obj || FAILED(obj->GetClassID(&clsid)) || clsid != CLSID_KvLeaderStyle)
        return E_INVALIDARG;
    o_Fields = *static_cast<const KvLeaderFields*>(source->StyleFields());
    return S_OK;
}

HRESULT CKvGeoTolStyle::GetAltVal(double i_dValue, BSTR* o_pbsText) {
    if (o_pbsText == nullptr)
        return E_POINTER;
    *o_pbsText = nullptr;
    std::u16string text;
    // The value is scaled first and then formatted with altPrec: 50 with an altScale of 0.5 is
    // formatted as 25. When formatting fails, the output stays null.
    if (!KvFormatFixed(i_dValue * m_Fields.altScale, m_Fields.altPrec, 0.0, text))
        return E_INVALIDARG;
    *o_pbsText = pravel::com::BstrAlloc(text);
    return *o_pbsText != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT KvCreateLeaderStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvLeaderStyle>(i_ipOuter, o_ppObj);
}
HRESULT KvCreateGeoTolStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvGeoTolStyle>(i_ipOuter, o_ppObj);
}
HRESULT KvCreateRoughStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvRoughStyle>(i_ipOuter, o_ppObj);
}
HRESULT KvCreateWeldStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvWeldStyle>(i_ipOuter, o_ppObj);
}
HRESULT KvCreateDatumStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDatumStyle>(i_ipOuter, o_ppObj);
}
HRESULT KvCreateCutsStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvCutsStyle>(i_ipOuter, o_ppObj);
}
