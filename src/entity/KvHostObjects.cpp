/*
 * Asks the host's factory for an object as a plain IUnknown and then queries it for the interface
 * the caller wants. CreateByNumber and Query hold the shared steps; creation by class id adds a
 * second route through COM, and creation from the list passes a list name as well. Temporary
 * references are held in CComPtr, so an object that lacks the interface is released on return.
 */
#include "src/entity/KvHostObjects.h"

#include "host/kv/CKvGlobalData.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComRuntime.h"

namespace {

using CreateFn = HRESULT (IKvClassFactoryList::*)(LONG, IUnknown*, IUnknown**);

HRESULT Query(HRESULT i_hr, const CComPtr<IUnknown>& i_unk, REFIID i_riid, void** o_ppv) {
    if (FAILED(i_hr))
        return i_hr;
    // A factory call can report success and still leave no object; that counts as a failure here.
    if (i_unk == nullptr)
        return E_FAIL;
    return i_unk->QueryInterface(i_riid, o_ppv);
}

HRESULT CreateByNumber(CreateFn i_fn, LONG i_lNumber, REFIID i_riid, void** o_ppv) {
    if (o_ppv == nullptr)
        return E_POINTER;
    *o_ppv = nullptr;
    IKvClassFactoryList* ccfl = CKvGlobalData::PeekCCFL();
    if (ccfl == nullptr)
        return E_UNEXPECTED;
    CComPtr<IUnknown> unk;
    // i_fn selects the factory method, so database and mathematical objects share the same checks
    // and the same query.
    const HRESULT hr = (ccfl->*i_fn)(i_lNumber, nullptr, &unk);
    return Query(hr, unk, i_riid, o_ppv);
}

} // namespace

CComPtr<IKvClassFactoryList> KvGetClassFactoryList() {
    return CComPtr<IKvClassFactoryList>(CKvGlobalData::PeekCCFL());
}

HRESULT KvCreateDbObject(LONG i_lNumber, REFIID i_riid, void** o_ppv) {
    return CreateByNumber(&IKvClassFactoryList::CreateDbObject, i_lNumber, i_riid, o_ppv);
}

HRESULT KvCreateMathObject(LONG i_lNumber, REFIID i_riid, void** o_ppv) {
    return CreateByNumber(&IKvClassFactoryList::CreateMathObject, i_lNumber, i_riid, o_ppv);
}

HRESULT KvCreateByClsid(REFCLSID i_clsid, REFIID i_riid, void** o_ppv) {
    if (o_ppv == nullptr)
        return E_POINTER;
    *o_ppv = nullptr;
    if (IKvClassFactoryList* ccfl = CKvGlobalData::PeekCCFL()) {
        CComPtr<IUnknown> unk;
        const HRESULT hr = ccfl->CreateByClsid(i_clsid, nullptr, &unk);
        // The query is part of the attempt: if the factory's object lacks i_riid, CoCreateInstance
        // is tried too, and its result is the one returned.
        if (SUCCEEDED(Query(hr, unk, i_riid, o_ppv)))
            return S_OK;
        *o_ppv = nullptr;
    }
    CComPtr<IUnknown> unk;
    const HRESULT hr = CoCreateInstance(i_clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                        IID_IUnknown, reinterpret_cast<void**>(&unk));
    return Query(hr, unk, i_riid, o_ppv);
}

CComPtr<IKvFiler> KvFilerOf(IStream* i_ipStream) {
    CComPtr<IKvFiler> filer;
    if (i_ipStream == nullptr)
        return filer;
    if (FAILED(i_ipStream->QueryInterface(uuidof<IKvFiler>(), reinterpret_cast<void**>(&filer)))) {
        CComPtr<IUnknown> made;
        // The host hands the filer out as IUnknown, so it is queried once more; if that fails,
        // filer stays null.
        if (CKvGlobalData::GenIStreamFiler(i_ipStream, &made))
            made.QueryInterface(&filer);
    }
    return filer;
}

CComPtr<IKvPrintManager> KvPrintManager() {
    CComPtr<IUnknown> unk;
    CComPtr<IKvPrintManager> manager;
    if (CKvGlobalData::GetPrintManger(&unk) && unk != nullptr)
        unk.QueryInterface(&manager);
    return manager;
}

HRESULT KvCreateListObject(LONG i_lNumber, REFIID i_riid, void** o_ppv) {
    if (o_ppv == nullptr)
        return E_POINTER;
    *o_ppv = nullptr;
    IKvClassFactoryList* ccfl = CKvGlobalData::PeekCCFL();
    if (ccfl == nullptr)
        return E_UNEXPECTED;
    BSTR list = SysAllocString(kCcflListName);
    if (list == nullptr)
        return E_OUTOFMEMORY;
    CComPtr<IUnknown> unk;
    const HRESULT hr = ccfl->CreateFromList(i_lNumber, list, nullptr, &unk);
    // The name is freed before the result is looked at, so success and failure both release it.
    SysFreeString(list);
    return Query(hr, unk, i_riid, o_ppv);
}
