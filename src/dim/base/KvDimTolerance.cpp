#include "src/dim/base/KvDimTolerance.h"

#include "src/entity/KvEntityRecord.h"

HRESULT KvSaveDimTolerance(IStream* i_ipStream, IUnknown* i_ipTolerance) {
    if (i_ipTolerance != nullptr)
        return E_NOTIMPL;
    return KvWriteLong(i_ipStream, 0);
}

HRESULT KvReadDimTolerance(IStream* i_ipStream, CComPtr<IUnknown>& o_ipTolerance) {
    o_ipTolerance.Release();
    LONG flag = 0;
    const HRESULT hr = KvReadLong(i_ipStream, flag);
    if (FAILED(hr))
        return hr;
    return flag == 0 ? S_OK : E_FAIL;
}
