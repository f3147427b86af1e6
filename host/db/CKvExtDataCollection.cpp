/*
 * Adds an application id and a search by name to the general host collection, which stores the
 * records.
 */
#include "host/db/CKvExtDataCollection.h"

#include "host/db/DbEntityObjects.h"

#include <string_view>

HRESULT KvCreateExtDataCollection(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvExtDataCollection>(i_ipOuter, o_ppObj);
}

HRESULT CKvExtDataCollection::Create(const GUID& i_AppId, IKvExtDataCollection** o_ppColl) {
    *o_ppColl = nullptr;
    CComObject<CKvExtDataCollection>* p = nullptr;
    HRESULT hr = CComObject<CKvExtDataCollection>::CreateInstance(&p);
    if (FAILED(hr))
        return hr;
    // The id is set before the collection is handed out, and no method here changes it afterwards.
    p->m_AppId = i_AppId;
    return p->QueryInterface(o_ppColl);
}

HRESULT CKvExtDataCollection::GetAppID(GUID* o_pAppId) {
    if (o_pAppId == nullptr)
        return E_POINTER;
    *o_pAppId = m_AppId;
    return S_OK;
}

HRESULT CKvExtDataCollection::RemoveItem(IKvExtDataObj* i_ipObj) {
    if (i_ipObj == nullptr)
        return E_INVALIDARG;
    // Matches the object itself, not its name; S_FALSE means it was not in the collection.
    return RemoveItemByIdentity(i_ipObj) ? S_OK : S_FALSE;
}

// Returns the first record with exactly this name. A record that cannot give its name is passed
// over, and no match gives S_FALSE with a null result.
HRESULT CKvExtDataCollection::FindByName(BSTR i_bsName, IKvExtDataObj** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = nullptr;
    const std::u16string_view name = pravel::com::BstrView(i_bsName);
    for (const CComPtr<IKvExtDataObj>& obj : Items()) {
        BSTR bs = nullptr;
        if (FAILED(obj->get_Name(&bs)))
            continue;
        // The view points into bs, so the comparison must be done before the string is freed.
        const bool same = pravel::com::BstrView(bs) == name;
        SysFreeString(bs);
        if (same)
            return obj.CopyTo(o_ppObj);
    }
    return S_FALSE;
}
