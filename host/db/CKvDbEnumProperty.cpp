#include "host/db/CKvDbEnumProperty.h"

#include "host/db/DbEntityObjects.h"
#include "host/db/KvHostRecord.h"

#include <cmath>
#include <limits>

HRESULT KvCreateEnumProperty(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbEnumProperty>(i_ipOuter, o_ppObj);
}

HRESULT CKvDbEnumProperty::SetCurValue(LONG i_lValue) {
    m_Value = i_lValue;
    return S_OK;
}

HRESULT CKvDbEnumProperty::GetCurValue(LONG* o_plValue) {
    if (o_plValue == nullptr)
        return E_POINTER;
    *o_plValue = 0;
    double v = 0.0;
    if (!KvVariantNumber(m_Value, v) || !(v >= std::numeric_limits<LONG>::min()) ||
        !(v <= std::numeric_limits<LONG>::max()) || v != std::trunc(v))
        return DISP_E_TYPEMISMATCH;
    *o_plValue = static_cast<LONG>(v);
    return S_OK;
}

HRESULT CKvDbEnumProperty::AddItem(LONG i_lValue, BSTR i_bsCaption) {
    if (m_Items.size() >= kMaxItems)
        return E_OUTOFMEMORY;
    Item item{i_lValue, {}};
    const HRESULT hr = KvPutText(item.caption, i_bsCaption);
    if (FAILED(hr))
        return hr;
    m_Items.push_back(std::move(item));
    return S_OK;
}

HRESULT CKvDbEnumProperty::GetItemCount(LONG* o_plCount) {
    if (o_plCount == nullptr)
        return E_POINTER;
    *o_plCount = static_cast<LONG>(m_Items.size());
    return S_OK;
}

HRESULT CKvDbEnumProperty::GetItem(LONG i_lIndex, LONG* o_plValue, BSTR* o_pbsCaption) {
    if (i_lIndex < 0 || static_cast<std::size_t>(i_lIndex) >= m_Items.size())
        return E_INVALIDARG;
    const Item& item = m_Items[static_cast<std::size_t>(i_lIndex)];
    if (o_plValue != nullptr)
        *o_plValue = item.value;
    return o_pbsCaption != nullptr ? KvGetText(item.caption, o_pbsCaption) : S_OK;
}

HRESULT CKvDbEnumProperty::RemoveAllItems() {
    m_Items.clear();
    return S_OK;
}
