#include "src/symbol/CKvSymbolPropSheet.h"

#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/entity/KvPropGroups.h"
#include "src/symbol/KvSymbolStyleIndex.h"

namespace pravel::symbol {

HRESULT KvAppendSymbolPropGroups(IKvDbPropertyGroupColl* io_ipColl,
                                 std::span<const KvSymbolPropGroup> i_Groups) {
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    const CKvMirrolResourceScope mirrol;
    for (const KvSymbolPropGroup& group : i_Groups) {
        CComPtr<IKvDbPropertyColl> props = pravel::entity::KvAppendPropGroup(io_ipColl, group.nCaption);
        if (props == nullptr)
            continue;
        for (const KvSymbolProp& p : group.props) {
            CComPtr<IKvDbProperty> prop = pravel::entity::KvMakeProp(p.lNumber, p.lKey, p.nCaption);
            if (prop == nullptr)
                continue;
            if (CComQIPtr<IKvDbEnumProperty> choice(prop); choice != nullptr)
                for (const auto& [value, caption] : p.choices)
                    choice->AddItem(value, CComBSTR(KvLoadResString(caption).c_str()));
            props->AddTail(prop, nullptr);
        }
    }
    return S_OK;
}

HRESULT KvGetStylePosition(IKvDbProperty* io_ipProp, IUnknown* i_ipStyle, REFIID i_riid) {
    const LONG place = i_ipStyle != nullptr ? KvFindSymbolStyleIndex(i_ipStyle, i_riid) : 0;
    return io_ipProp->put_PropValue(CComVariant(static_cast<SHORT>(place - 1)));
}

HRESULT KvStyleAtPosition(IKvDbProperty* i_ipProp, IUnknown* i_ipCurrentStyle, REFIID i_riid,
                          void** o_ppStyle) {
    *o_ppStyle = nullptr;
    CComVariant value;
    const HRESULT hr = pravel::entity::KvPropValueAs(i_ipProp, VT_I2, value);
    if (FAILED(hr))
        return hr;
    if (i_ipCurrentStyle == nullptr)
        return S_FALSE;
    return KvGetSymbolStyleByIndex(i_ipCurrentStyle, LONG(value.iVal) + 1, i_riid, o_ppStyle) == S_OK &&
                   *o_ppStyle != nullptr
               ? S_OK
               : S_FALSE;
}

} // namespace pravel::symbol
