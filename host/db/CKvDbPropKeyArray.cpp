/*
 * Keeps a list of property keys without duplicates, in the order they were added. Adding a key and
 * asking for one share the same linear search in Contains.
 */
#include "host/db/CKvDbPropKeyArray.h"

#include "host/db/DbEntityObjects.h"

#include <algorithm>

HRESULT KvCreatePropKeyArray(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbPropKeyArray>(i_ipOuter, o_ppObj);
}

bool CKvDbPropKeyArray::Contains(LONG i_lKey) const {
    return std::find(m_Keys.begin(), m_Keys.end(), i_lKey) != m_Keys.end();
}

// A key already present gives S_FALSE, which still counts as success, and the list stays as it is:
// adding 7, 9 and 7 leaves 7, 9 and a count of 2.
HRESULT CKvDbPropKeyArray::AddPropKey(LONG i_lKey) {
    if (Contains(i_lKey))
        return S_FALSE;
    m_Keys.push_back(i_lKey);
    return S_OK;
}

HRESULT CKvDbPropKeyArray::GetCount(LONG* o_plCount) {
    if (o_plCount == nullptr)
        return E_POINTER;
    *o_plCount = static_cast<LONG>(m_Keys.size());
    return S_OK;
}

HRESULT CKvDbPropKeyArray::GetAt(LONG i_lIndex, LONG* o_plKey) {
    if (o_plKey == nullptr)
        return E_POINTER;
    if (i_lIndex < 0 || static_cast<std::size_t>(i_lIndex) >= m_Keys.size())
        return E_INVALIDARG;
    *o_plKey = m_Keys[static_cast<std::size_t>(i_lIndex)];
    return S_OK;
}

HRESULT CKvDbPropKeyArray::HasKey(LONG i_lKey, VARIANT_BOOL* o_pvbHas) {
    if (o_pvbHas == nullptr)
        return E_POINTER;
    *o_pvbHas = Contains(i_lKey) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvDbPropKeyArray::RemoveAll() {
    m_Keys.clear();
    return S_OK;
}
