// IKvDbDimPrecFrameImpl<Base, Group>, the property sheet the half and ray dimensions share: Base's groups
// followed by one of their own, named by the Mirrol caption Group, that holds the precision and the text
// frame (read from the dimension's own style, written as its style overrides; setting either regenerates).
// A frame property always matches in a filter. A class with further properties of that group appends them
// through AppendOwnProps and answers their keys before it passes the call on.
#pragma once

#include "host/nls/KvMirrolResource.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/linear/KvPrecFrameProps.h"
#include "src/entity/KvPropGroups.h"

template <class Base, UINT Group>
class IKvDbDimPrecFrameImpl : public Base {
public:
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override {
        const CKvLibraryLock lock;
        if (io_ipColl == nullptr)
            return E_INVALIDARG;
        HRESULT hr = Base::GetPropGroupColl(io_ipColl);
        if (FAILED(hr))
            return hr;
        const CKvMirrolResourceScope mirrol;
        CComPtr<IKvDbPropertyColl> props = pravel::entity::KvAppendPropGroup(io_ipColl, Group);
        if (props == nullptr)
            return E_OUTOFMEMORY;
        if (FAILED(hr = pravel::dim::AppendPrecFrameProps(props)))
            return hr;
        return AppendOwnProps(props);
    }
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override {
        const CKvLibraryLock lock;
        if (io_ipProp == nullptr)
            return E_INVALIDARG;
        const LONG key = KeyOf(io_ipProp);
        if (!IsPrecFrameKey(key))
            return Base::GetPropVal(io_ipProp);
        CComPtr<IKvDimStyle> style;
        this->get_SelfDimStyle(&style);
        return pravel::dim::GivePrecFrameVal(style, key, io_ipProp);
    }
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override {
        const CKvLibraryLock lock;
        if (i_ipProp == nullptr)
            return E_INVALIDARG;
        const LONG key = KeyOf(i_ipProp);
        if (!IsPrecFrameKey(key))
            return Base::SetPropVal(i_ipProp, io_ipInfluenced);
        const HRESULT hr = pravel::dim::TakePrecFrameVal(this->Dim(), key, i_ipProp);
        if (FAILED(hr))
            return hr;
        this->Generate();
        return S_OK;
    }
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override {
        const CKvLibraryLock lock;
        if (i_ipProp == nullptr)
            return E_INVALIDARG;
        if (KeyOf(i_ipProp) == pravel::dim::kPropKeyFrame)
            return S_OK;
        return Base::FilterMatchProp(i_ipProp);
    }

protected:
    // Appended to the group after the two, with the Mirrol resource scope held.
    virtual HRESULT AppendOwnProps(IKvDbPropertyColl*) { return S_OK; }

    static LONG KeyOf(IKvDbProperty* i_ipProp) {
        LONG key = 0;
        i_ipProp->get_PropKey(&key);
        return key;
    }

private:
    static bool IsPrecFrameKey(LONG i_lKey) {
        return i_lKey == pravel::dim::kPropKeyPrec || i_lKey == pravel::dim::kPropKeyFrame;
    }
};
