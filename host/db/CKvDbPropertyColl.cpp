/*
 * Creates the two property collections and supplies the step their FindByKey runs on each item: a
 * property compares its own key, a group passes the search on to its sub-properties. S_FALSE means
 * no match and lets the collection go on to the next item, while other results end the search.
 */
#include "host/db/CKvDbPropertyColl.h"

#include "host/db/DbEntityObjects.h"

HRESULT KvCreatePropertyColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbPropertyColl<IKvDbPropertyColl>>(i_ipOuter, o_ppObj);
}

HRESULT KvCreatePropertyGroupColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbPropertyColl<IKvDbPropertyGroupColl>>(i_ipOuter, o_ppObj);
}

HRESULT KvFindPropertyByKey(IKvDbProperty* i_ipProp, LONG i_lKey, IKvDbProperty** o_ppProp) {
    LONG key = 0;
    // A property whose key cannot be read counts as no match, so it does not stop the search.
    if (FAILED(i_ipProp->get_PropKey(&key)) || key != i_lKey)
        return S_FALSE;
    *o_ppProp = i_ipProp;
    i_ipProp->AddRef();
    return S_OK;
}

HRESULT KvFindPropertyByKey(IKvDbPropertyGroup* i_ipGroup, LONG i_lKey, IKvDbProperty** o_ppProp) {
    CComPtr<IKvDbPropertyColl> props;
    HRESULT hr = i_ipGroup->GetSubProperties(&props);
    if (FAILED(hr))
        return hr;
    return props->FindByKey(i_lKey, o_ppProp);
}
