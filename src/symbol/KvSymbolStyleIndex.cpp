#include "src/symbol/KvSymbolStyleIndex.h"

#include "host/db/CKvStyleTable.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbObject.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace {

constexpr LONG kStyleStatus = 0x40000000;

// Walks the owner's styles from the head, calling i_Visit(position from 1, object) until it answers true.
template <class Visit>
void WalkOwnerStyles(IUnknown* i_ipStyle, Visit&& i_Visit) {
    CComPtr<IKvDbObject> style, owner;
    CComPtr<IKvDbObjMgr> mgr;
    if (i_ipStyle == nullptr || FAILED(i_ipStyle->QueryInterface(&style)) || style == nullptr ||
        FAILED(style->GetOwner(&owner)) || owner == nullptr || FAILED(owner->QueryInterface(&mgr)) ||
        mgr == nullptr)
        return;
    LONG_PTR pos = 0;
    HRESULT hr = mgr->GetHeadStatusPosition(kStyleStatus, &pos);
    for (LONG index = 1; SUCCEEDED(hr) && pos != 0; ++index) {
        CComPtr<IKvDbObject> obj;
        hr = mgr->GetStatusNext(kStyleStatus, &pos, &obj);
        if (SUCCEEDED(hr) && i_Visit(index, obj.p))
            return;
    }
}

} // namespace

LONG KvFindSymbolStyleIndex(IUnknown* i_ipStyle, REFIID i_riid) {
    std::u16string wanted;
    if (!KvStyleName(i_ipStyle, wanted))
        return 0;
    LONG found = 0;
    WalkOwnerStyles(i_ipStyle, [&](LONG i_lIndex, IKvDbObject* i_ipObj) {
        CComPtr<IUnknown> kind;
        std::u16string name;
        if (i_ipObj == nullptr || FAILED(i_ipObj->QueryInterface(i_riid, reinterpret_cast<void**>(&kind))) ||
            kind == nullptr || !KvStyleName(i_ipObj, name) || name != wanted)
            return false;
        found = i_lIndex;
        return true;
    });
    return found;
}

HRESULT KvGetSymbolStyleByIndex(IUnknown* i_ipCurrentStyle, LONG i_lIndex, REFIID i_riid, void** o_ppStyle) {
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    *o_ppStyle = nullptr;
    WalkOwnerStyles(i_ipCurrentStyle, [&](LONG i_lPosition, IKvDbObject* i_ipObj) {
        if (i_lPosition != i_lIndex)
            return false;
        if (i_ipObj != nullptr && FAILED(i_ipObj->QueryInterface(i_riid, o_ppStyle)))
            *o_ppStyle = nullptr;
        return true;
    });
    return *o_ppStyle != nullptr ? S_OK : S_FALSE;
}
