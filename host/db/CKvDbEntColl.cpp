#include "host/db/CKvDbEntColl.h"

#include "host/db/DbEntityObjects.h"
#include "host/idl/IKvDbEntity.h"

HRESULT KvCreateEntColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbEntColl>(i_ipOuter, o_ppObj);
}

HRESULT CKvDbEntColl::Trans(IMatrix* i_ipMat) {
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    HRESULT first = S_OK;
    for (const CComPtr<IKvDbEntity>& ent : Items()) {
        const HRESULT hr = ent->Trans(i_ipMat);
        if (FAILED(hr) && SUCCEEDED(first))
            first = hr;
    }
    return first;
}
