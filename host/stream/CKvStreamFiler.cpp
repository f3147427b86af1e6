/*
 * Creates a filer object and ties it to the caller's stream before handing it out.
 */
#include "host/stream/CKvStreamFiler.h"

HRESULT KvGenStreamFiler(IStream* i_ipStream, IKvFiler** o_ppFiler) {
    if (o_ppFiler == nullptr)
        return E_POINTER;
    *o_ppFiler = nullptr;
    if (i_ipStream == nullptr)
        return E_INVALIDARG;
    CComObject<CKvStreamFiler>* filer = nullptr;
    const HRESULT hr = CComObject<CKvStreamFiler>::CreateInstance(&filer);
    if (FAILED(hr))
        return hr;
    // The new object's count is still 0; QueryInterface takes its first reference.
    filer->Bind(i_ipStream);
    return filer->QueryInterface(o_ppFiler);
}
