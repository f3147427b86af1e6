/*
 * Creates point collections and copies them in depth: a clone gets new point objects with the same
 * coordinates in the same order, so changing a point in one collection leaves the other alone.
 */
#include "host/mo/CKvIXYZCollObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateIXYZColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvIXYZCollObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvIXYZCollObj::Clone(IKvIXYZColl** o_ppColl) {
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    CComPtr<IKvIXYZColl> coll;
    HRESULT hr = KvCreateAs(&KvCreateIXYZColl, &coll);
    // Testing hr first keeps a collection that could not be created from being used; after a
    // failure midway, coll releases the partial copy.
    for (const CComPtr<IXYZ>& item : Items()) {
        if (FAILED(hr))
            break;
        CComPtr<IXYZ> pt;
        hr = KvCreateAs(&KvCreateXYZ, &pt);
        if (SUCCEEDED(hr))
            hr = pt->PutIXYZ(item);
        if (SUCCEEDED(hr))
            hr = coll->AddTail(pt, nullptr);
    }
    if (SUCCEEDED(hr))
        *o_ppColl = coll.Detach();
    return hr;
}
