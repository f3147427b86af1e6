// KvDbDim3PtsKind<T, Itf, Type, Clsid, Group, Props>, what the two three-point dimension classes T (the
// angle by three points and the arc length) answer alike over IKvDbDim3PtsImpl<Itf>: their identity (the
// dimension type, the class id, and the category and property group named by the Mirrol string Group), the
// final construction and release of the points, the property sheet (the common groups, then the class's
// group with the angular properties of the set Props), the filter of matching properties and the run-time
// wrapper of the class. A property value set regenerates the dimension.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/AtlCom.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/IKvDbDim3PtsImpl.h"
#include "src/dim/angular/KvAngDimProps.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimQelWrapper.h"

template <class T, class Itf, LONG Type, const CLSID* Clsid, UINT Group, eKvAngDimProps Props>
class KvDbDim3PtsKind : public IKvDbDimIdentityImpl<IKvDbDim3PtsImpl<Itf>, Type, Clsid, Group>,
                        public CComObjectRootEx<CComSingleThreadModel>,
                        public CComCoClass<T, Clsid> {
public:
    HRESULT FinalConstruct() { return this->FinalConstruct3Pts(); }
    void FinalRelease() { this->FinalRelease3Pts(); }

    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override {
        const CKvLibraryLock lock;
        if (io_ipColl == nullptr)
            return E_INVALIDARG;
        Impl::DimBase::GetPropGroupColl(io_ipColl);
        const CKvMirrolResourceScope mirrol;
        return KvAngDimAppendPropGroup(io_ipColl, Group, Props);
    }
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override {
        const CKvLibraryLock lock;
        return KvAngDimGetPropValOr(
            this, io_ipProp, [&] { return Impl::DimBase::GetPropVal(io_ipProp); }, Props);
    }
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override {
        const CKvLibraryLock lock;
        return KvAngDimSetPropValOr(
            this, i_ipProp, [&] { return Impl::DimBase::SetPropVal(i_ipProp, io_ipInfluenced); },
            [&] { this->Generate(); }, Props);
    }
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override {
        const CKvLibraryLock lock;
        return KvAngDimFilterMatchPropOr(
            i_ipProp, [&] { return Impl::DimBase::FilterMatchProp(i_ipProp); }, Props);
    }
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override {
        const CKvLibraryLock lock;
        return KvCreateDimQelWrapper(*Clsid, this, o_ppWrapper);
    }

protected:
    using Impl = IKvDbDim3PtsImpl<Itf>;
};
