#include "src/entity/IKvAttributeTextImpl.h"

namespace pravel::entity {

HRESULT WriteAttribString(IStream* i_ipStream, const CString& i_s) {
    CComBSTR s;
    s.Attach(pravel::com::BstrAlloc(i_s.View()));
    return s.m_str == nullptr ? E_OUTOFMEMORY : s.WriteToStream(i_ipStream);
}

HRESULT ReadAttribString(IStream* i_ipStream, CString& o_s) {
    CComBSTR s;
    const HRESULT hr = s.ReadFromStream(i_ipStream);
    if (SUCCEEDED(hr))
        o_s = CString(pravel::com::BstrView(s.m_str));
    return hr;
}

HRESULT CopyAttribString(const CString& i_s, BSTR* o_pbs) {
    if (o_pbs == nullptr)
        return E_POINTER;
    *o_pbs = pravel::com::BstrAlloc(i_s.View());
    return *o_pbs == nullptr ? E_OUTOFMEMORY : S_OK;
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
