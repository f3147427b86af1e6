#include "src/entity/IKvAttributeTextImpl.h"

namespace pravel::entity {

HRESULT WriteAttribString(IStream* i_ipStream, const CString& i_s) {
    CComBSTR s;
    s.Attach(SysAllocStringLen(i_s.GetString(), static_cast<UINT>(i_s.GetLength())));
    return s.m_str == nullptr ? E_OUTOFMEMORY : s.WriteToStream(i_ipStream);
}

HRESULT ReadAttribString(IStream* i_ipStream, CString& o_s) {
    CComBSTR s;
    const HRESULT hr = s.ReadFromStream(i_ipStream);
    if (SUCCEEDED(hr))
        o_s = AttribStringOf(s.m_str);
    return hr;
}

HRESULT CopyAttribString(const CString& i_s, BSTR* o_pbs) {
    if (o_pbs == nullptr)
        return E_POINTER;
    *o_pbs = SysAllocStringLen(i_s.GetString(), static_cast<UINT>(i_s.GetLength()));
    return *o_pbs == nullptr ? E_OUTOFMEMORY : S_OK;
}

CString AttribStringOf(BSTR i_bs) {
    return i_bs != nullptr ? CString(i_bs, static_cast<int>(SysStringLen(i_bs))) : CString();
}

HRESULT BoxFromText(IKvDbText* i_ipText, KvEntityBox& io_Box) {
    CComPtr<IBox> box;
    HRESULT hr = i_ipText->GetBox(&box);
    if (FAILED(hr) || box == nullptr)
        return FAILED(hr) ? hr : E_FAIL;
    double z = 0.0;
    box->GetMaxPosCoord(&io_Box.dMaxX, &io_Box.dMaxY, &z);
    box->GetMinPosCoord(&io_Box.dMinX, &io_Box.dMinY, &z);
    return S_OK;
}

} // namespace pravel::entity
