// IKvDbDimRadPropsImpl<Base, Group>, the property sheet the radius and diameter dimensions share: Base's
// groups followed by one of their own, named by the Mirrol caption Group, that holds the precision, the text
// alignment, the text frame and the reversed terminators (KvRadDimProps.h); setting one regenerates.
#pragma once

#include "host/nls/KvMirrolResource.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/radial/KvRadDimProps.h"

template <class Base, UINT Group>
class IKvDbDimRadPropsImpl : public Base {
public:
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override {
        const CKvLibraryLock lock;
        if (io_ipColl == nullptr)
            return E_INVALIDARG;
        Base::GetPropGroupColl(io_ipColl);
        const CKvMirrolResourceScope mirrol;
        return KvRadDimAppendPropGroup(io_ipColl, Group);
    }
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override {
        const CKvLibraryLock lock;
        const HRESULT hr = KvRadDimGetPropVal(this->Dim(), io_ipProp);
        return hr == S_FALSE ? Base::GetPropVal(io_ipProp) : hr;
    }
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override {
        const CKvLibraryLock lock;
        const HRESULT hr = KvRadDimSetPropVal(this->Dim(), i_ipProp);
        if (hr == S_FALSE)
            return Base::SetPropVal(i_ipProp, io_ipInfluenced);
        if (FAILED(hr))
            return hr;
        this->Generate();
        return S_OK;
    }
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override {
        if (i_ipProp == nullptr)
            return E_INVALIDARG;
        LONG key = 0;
        i_ipProp->get_PropKey(&key);
        return KvRadDimIsMatchKey(key) ? S_OK : Base::FilterMatchProp(i_ipProp);
    }
};
