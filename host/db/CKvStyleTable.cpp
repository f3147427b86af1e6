/*
 * Makes style tables and reads names from styles of several kinds. KvFindStyleByName walks the
 * valid objects of an owner, gets each name through KvStyleName, and KvStyleName tries one
 * interface after another through NameOf until one of them gives a name.
 */
#include "host/db/CKvStyleTable.h"

#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"

HRESULT KvCreateStyleTable(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvStyleTable>(i_ipOuter, o_ppObj);
}

namespace {

template <class I>
bool NameOf(IUnknown* i_ipStyle, std::u16string& o_Name) {
    CComQIPtr<I> style(i_ipStyle);
    CComBSTR name;
    if (!style || FAILED(style->get_Name(&name)))
        return false;
    o_Name = std::u16string(pravel::com::BstrView(name));
    return true;
}

} // namespace

// The chain stops at the first interface that yields a name. IKvLeaderStyle is not among those
// asked.
bool KvStyleName(IUnknown* i_ipStyle, std::u16string& o_Name) {
    return NameOf<IKvDimStyle>(i_ipStyle, o_Name) || NameOf<IKvTxtStyle>(i_ipStyle, o_Name) ||
           NameOf<IKvGeoTolStyle>(i_ipStyle, o_Name) || NameOf<IKvRoughStyle>(i_ipStyle, o_Name) ||
           NameOf<IKvWeldStyle>(i_ipStyle, o_Name) || NameOf<IKvDatumStyle>(i_ipStyle, o_Name) ||
           NameOf<IKvCutsStyle>(i_ipStyle, o_Name);
}

HRESULT KvFindStyleByName(IKvDbObjMgr* i_ipOwner, BSTR i_bsName, REFIID i_riid, void** o_ppStyle) {
    if (o_ppStyle == nullptr)
        return E_POINTER;
    *o_ppStyle = nullptr;
    if (i_ipOwner == nullptr)
        return E_INVALIDARG;
    const std::u16string wanted(pravel::com::BstrView(i_bsName));
    constexpr LONG kValid = 0x40000000;
    LONG_PTR pos = 0;
    HRESULT hr = i_ipOwner->GetHeadStatusPosition(kValid, &pos);
    while (SUCCEEDED(hr) && pos != 0) {
        CComPtr<IKvDbObject> obj;
        hr = i_ipOwner->GetStatusNext(kValid, &pos, &obj);
        std::u16string name;
        // The name is compared before the interface is asked for, and a name match alone does not
        // end the walk: with a dimension style "A" ahead of a text style "A", a search for
        // IKvTxtStyle passes the first and returns the second.
        if (SUCCEEDED(hr) && KvStyleName(obj, name) && name == wanted &&
            SUCCEEDED(obj->QueryInterface(i_riid, o_ppStyle)))
            return S_OK;
    }
    return FAILED(hr) ? hr : S_FALSE;
}
