#include "src/symbol/CKvSymbolPropSheet.h"

#include "host/idl/IXYZ.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"
#include "src/symbol/KvSymbolStyleIndex.h"

#include <cmath>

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

HRESULT KvSetSizeOverride(IKvDbProperty* i_ipProp, CKvSymbolOverrideMap& io_Map, LONG i_lKey) {
    CComVariant value;
    const HRESULT hr = pravel::entity::KvPropValueAs(i_ipProp, VT_R8, value);
    if (FAILED(hr))
        return hr;
    if (!std::isfinite(value.dblVal) || value.dblVal < 0.0)
        return E_INVALIDARG;
    return io_Map.Set(i_lKey, value);
}

HRESULT KvGivePointProp(IKvDbProperty* io_ipProp, IKvDbRefPt* i_ipPt) {
    CComQIPtr<IKvDbPointProperty> point(io_ipProp);
    CComPtr<IXYZ> pt;
    if (point != nullptr && SUCCEEDED(i_ipPt->GetCalcPt(VARIANT_TRUE, &pt)) && pt != nullptr)
        return point->SetPoint(pt);
    return S_OK;
}

HRESULT KvFreeRefPtOfProp(IKvDbProperty* i_ipProp, CComPtr<IKvDbRefPt>& o_ipRef) {
    CComQIPtr<IKvDbPointProperty> point(i_ipProp);
    CComPtr<IXYZ> pt;
    if (point == nullptr || FAILED(point->GetPoint(&pt)) || pt == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbRefPt> ref;
    const HRESULT hr = KvCreateDbObject(DoDbRefPt, &ref);
    if (FAILED(hr) || ref == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    ref->put_type(0);
    ref->SetCalcPt(pt);
    o_ipRef = ref;
    return S_OK;
}

} // namespace pravel::symbol
