// CKvDbPropKeyArray: the host's array of influenced property keys (IKvDbPropKeyArray).
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/kv/CKvHostObjectRoot.h"

#include <vector>

// Holds unique property keys in a vector, which keeps their order of arrival so that GetAt can
// address them by position. AddPropKey is the one method that puts keys in, and it keeps them
// unique.
class CKvDbPropKeyArray : public CKvHostObjectRoot, public IDispatchImpl<IKvDbPropKeyArray> {
public:
    BEGIN_COM_MAP(CKvDbPropKeyArray)
    COM_INTERFACE_ENTRY(IKvDbPropKeyArray)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT AddPropKey(LONG i_lKey) override;
    HRESULT GetCount(LONG* o_plCount) override;
    HRESULT GetAt(LONG i_lIndex, LONG* o_plKey) override;
    HRESULT HasKey(LONG i_lKey, VARIANT_BOOL* o_pvbHas) override;
    HRESULT RemoveAll() override;

private:
    bool Contains(LONG i_lKey) const;
    std::vector<LONG> m_Keys;
};
