#include "src/dim/base/KvDimTolerance.h"

#include "platform/com/CComBSTR.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"

HRESULT KvSaveDimTolerance(IStream* i_ipStream, IKvDbDimTol* i_ipTolerance) {
    if (i_ipTolerance == nullptr)
        return KvWriteLong(i_ipStream, 0);
    CLSID clsid{};
    HRESULT hr = i_ipTolerance->GetClassID(&clsid);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, 1);
    if (SUCCEEDED(hr))
        hr = KvWriteGuid(i_ipStream, clsid);
    return SUCCEEDED(hr) ? i_ipTolerance->Save(i_ipStream) : hr;
}

HRESULT KvReadDimTolerance(IStream* i_ipStream, CComPtr<IKvDbDimTol>& o_ipTolerance) {
    o_ipTolerance.Release();
    LONG flag = 0;
    HRESULT hr = KvReadLong(i_ipStream, flag);
    if (FAILED(hr) || flag == 0)
        return hr;
    CLSID clsid{};
    CComPtr<IKvDbDimTol> tol;
    if (FAILED(hr = KvReadGuid(i_ipStream, clsid)) || FAILED(hr = KvCreateByClsid(clsid, &tol)))
        return hr;
    if (tol == nullptr)
        return E_FAIL;
    if (FAILED(hr = tol->Load(i_ipStream)))
        return hr;
    o_ipTolerance = tol;
    return S_OK;
}

SHORT KvDimTolOutForm(IKvDbDimTol* i_ipTolerance) {
    SHORT form = -1;
    if (i_ipTolerance != nullptr && FAILED(i_ipTolerance->get_OutForm(&form)))
        form = -1;
    return form;
}

void KvDimAppendTolText(IKvDbDimTol* i_ipTolerance, IKvDimStyle* i_ipStyle, bool i_bAlt, CString& io_sText) {
    if (i_ipTolerance == nullptr)
        return;
    CComBSTR text;
    text.Attach(pravel::com::BstrAlloc(io_sText.View()));
    if (text.m_str == nullptr)
        return;
    i_ipTolerance->AddTolText(i_ipStyle, &text, i_bAlt ? VARIANT_TRUE : VARIANT_FALSE);
    io_sText = CString(pravel::com::BstrView(text));
}
