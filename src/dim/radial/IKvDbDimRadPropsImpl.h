// IKvDbDimRadPropsImpl<Base, Group, Keys...>, the property sheet the radial dimensions share: Base's groups
// followed by one of their own, named by the Mirrol caption Group, that holds the given keys of the four
// (KvRadDimProps.h: the precision, the text alignment, the text frame and the reversed terminators; all four
// when none is given); setting one regenerates. A key of the four not given is left to Base.
#pragma once

#include "host/nls/KvMirrolResource.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/radial/KvRadDimProps.h"

template <class Base, UINT Group, LONG... Keys>
class IKvDbDimRadPropsImpl : public Base {
public:
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override {
        const CKvLibraryLock lock;
        if (io_ipColl == nullptr)
            return E_INVALIDARG;
        Base::GetPropGroupColl(io_ipColl);
        const CKvMirrolResourceScope mirrol;
        if constexpr (sizeof...(Keys) == 0)
            return KvRadDimAppendPropGroup(io_ipColl, Group);
        else
            return KvRadDimAppendPropGroup(io_ipColl, Group, {Keys...});
    }
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override {
        const CKvLibraryLock lock;
        if (io_ipProp == nullptr)
            return E_INVALIDARG;
        const HRESULT hr = IsOwnProp(io_ipProp) ? KvRadDimGetPropVal(this->Dim(), io_ipProp) : S_FALSE;
        return hr == S_FALSE ? Base::GetPropVal(io_ipProp) : hr;
    }
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override {
        const CKvLibraryLock lock;
        if (i_ipProp == nullptr)
            return E_INVALIDARG;
        const HRESULT hr = IsOwnProp(i_ipProp) ? KvRadDimSetPropVal(this->Dim(), i_ipProp) : S_FALSE;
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
        return KvRadDimIsMatchKey(key) && IsGiven(key) ? S_OK : Base::FilterMatchProp(i_ipProp);
    }

private:
    static bool IsGiven(LONG i_lKey) {
        if constexpr (sizeof...(Keys) == 0)
            return true;
        else
            return ((i_lKey == Keys) || ...);
    }
    static bool IsOwnProp(IKvDbProperty* i_ipProp) {
        LONG key = 0;
        i_ipProp->get_PropKey(&key);
        return IsGiven(key);
    }
};
