#include "host/qel/QelObject.h"

#include "host/db/KvHostRecord.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvQelObject.h"
#include "platform/com/ComPtr.h"

HRESULT QelObject::getClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    CComPtr<IKvDbObject> obj;
    if (SUCCEEDED(QueryQelObject(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj))) &&
        SUCCEEDED(obj->GetClassID(o_pClsid)))
        return S_OK;
    *o_pClsid = GetWrapperClassID();
    return S_OK;
}

HRESULT QelObject::saveData(IStream* i_ipStream) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    CKvRecordWriter w;
    w.Str(m_UserTag);
    w.I32(m_lUserValue);
    return w.WriteTo(i_ipStream);
}

HRESULT QelObject::loadData(IStream* i_ipStream) {
    CKvStreamRecordIn in(i_ipStream);
    HRESULT hr = in.Start();
    if (FAILED(hr))
        return hr;
    std::u16string tag;
    LONG value = 0;
    hr = in.ReadStr(tag);
    if (SUCCEEDED(hr))
        hr = in.ReadI32(value);
    if (FAILED(hr))
        return in.Fail(E_FAIL);
    m_UserTag = std::move(tag);
    m_lUserValue = value;
    return S_OK;
}

const CLSID& QelObject::GetWrapperClassID() const {
    return CLSID_QelObject;
}

HRESULT QelObject::QueryQelObject(REFIID i_riid, void** o_ppv) const {
    if (o_ppv == nullptr)
        return E_POINTER;
    *o_ppv = nullptr;
    if (m_ipQelObj == nullptr)
        return E_FAIL;
    return m_ipQelObj->QueryInterface(i_riid, o_ppv);
}

HRESULT QelObject::SetUserTag(std::u16string i_Tag) {
    if (i_Tag.size() > kKvMaxRecordStringUnits)
        return E_INVALIDARG;
    m_UserTag = std::move(i_Tag);
    return S_OK;
}
