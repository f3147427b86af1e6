// The object root of every COM object the host serves. Host objects count on the host's own module, not on
// the library's, so that the library's DllCanUnloadNow sees only the library's objects.
#pragma once

#include "platform/com/AtlCom.h"

// The host's lock owner: the count of living host objects.
CAtlModule& KvHostModule();

class CKvHostObjectRoot : public CComObjectRootEx<CComSingleThreadModel> {
public:
    static CAtlModule* _GetLockModule() { return &KvHostModule(); }
};

// Creates a host object of class T (a CComObject<T>) and hands it out as IUnknown with one reference.
template <class T>
HRESULT KvCreateHostObject(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = nullptr;
    if (i_ipOuter != nullptr)
        return CLASS_E_NOAGGREGATION;
    CComObject<T>* p = nullptr;
    HRESULT hr = CComObject<T>::CreateInstance(&p);
    if (FAILED(hr))
        return hr;
    return p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(o_ppObj));
}
