// The property sheet of the two-line angular dimension: the dimension's groups, then the angular group.
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/KvAngDimProps.h"
#include "host/nls/KvMirrolResource.h"

namespace {
constexpr UINT kAngularGroupString = 42315;
} // namespace

HRESULT CKvDbDim2LnsAng::GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    DimBase::GetPropGroupColl(io_ipColl);
    const CKvMirrolResourceScope mirrol;
    return KvAngDimAppendPropGroup(io_ipColl, kAngularGroupString);
}

HRESULT CKvDbDim2LnsAng::GetPropVal(IKvDbProperty* io_ipProp) {
    const CKvLibraryLock lock;
    if (io_ipProp == nullptr)
        return E_INVALIDARG;
    const HRESULT hr = KvAngDimGetPropVal(this, io_ipProp);
    return hr == S_FALSE ? DimBase::GetPropVal(io_ipProp) : hr;
}

HRESULT CKvDbDim2LnsAng::SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) {
    const CKvLibraryLock lock;
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    const HRESULT hr = KvAngDimSetPropVal(this, i_ipProp);
    if (hr == S_FALSE)
        return DimBase::SetPropVal(i_ipProp, io_ipInfluenced);
    if (FAILED(hr))
        return hr;
    Generate();
    return S_OK;
}

HRESULT CKvDbDim2LnsAng::FilterMatchProp(IKvDbProperty* i_ipProp) {
    const CKvLibraryLock lock;
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    return KvAngDimIsMatchKey(key) ? S_OK : DimBase::FilterMatchProp(i_ipProp);
}
