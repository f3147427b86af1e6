// IKvDbDimIdentityImpl<Base, Type, Clsid, Category>, what a dimension kind says of itself over its base: its
// type, its class id, and its category name (the Mirrol string Category; E_INVALIDARG for a null
// out-pointer, E_OUTOFMEMORY when the string cannot be made).
#pragma once

#include "src/entity/KvCategoryName.h"

template <class Base, LONG Type, const CLSID* Clsid, UINT Category>
class IKvDbDimIdentityImpl : public Base {
public:
    HRESULT GetType(LONG* o_plType) override { return this->Give(o_plType, Type); }
    HRESULT GetClassID(CLSID* o_pClsid) override { return this->Give(o_pClsid, *Clsid); }
    HRESULT GetCategoryName(BSTR* o_pbsName) override {
        return pravel::entity::KvGiveCategoryName(o_pbsName, Category, E_INVALIDARG);
    }
};
