// CKvDbPropertyColl<TItf>: the property collections of the host's property sheet, IKvDbPropertyColl (the
// properties of a group) and IKvDbPropertyGroupColl (the groups of an entity); both find a property by key.
#pragma once

#include "host/idl/IKvDbPropertyGroup.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/kv/CKvHostObjectRoot.h"

// The first property of the key in the group's collection; S_FALSE (null) when there is none.
HRESULT KvFindPropertyByKey(IKvDbPropertyGroup* i_ipGroup, LONG i_lKey, IKvDbProperty** o_ppProp);
HRESULT KvFindPropertyByKey(IKvDbProperty* i_ipProp, LONG i_lKey, IKvDbProperty** o_ppProp);

template <class TItf>
class CKvDbPropertyColl : public CKvHostObjectRoot, public CKvHostCollectionImpl<TItf> {
public:
    BEGIN_COM_MAP(CKvDbPropertyColl)
    COM_INTERFACE_ENTRY(TItf)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT FindByKey(LONG i_lKey, IKvDbProperty** o_ppProp) override {
        if (o_ppProp == nullptr)
            return E_POINTER;
        *o_ppProp = nullptr;
        for (const auto& item : this->Items()) {
            const HRESULT hr = KvFindPropertyByKey(item, i_lKey, o_ppProp);
            if (hr != S_FALSE)
                return hr;
        }
        return S_FALSE;
    }
};
