// The property sheet of the two-line angular dimension: the dimension's groups, then the angular group.
#include "host/nls/KvMirrolResource.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/KvAngDimProps.h"

namespace {
constexpr UINT kAngularGroupString = 42315;
} // namespace

HRESULT CKvDbDim2LnsAng::GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    // The dimension's own groups go in first, so the angular group lands after them; the caller
    // gets the result of the append alone.
    DimBase::GetPropGroupColl(io_ipColl);
    // Held until the return, so that the group is appended while the resource scope is in place.
    const CKvMirrolResourceScope mirrol;
    return KvAngDimAppendPropGroup(io_ipColl, kAngularGroupString);
}

HRESULT CKvDbDim2LnsAng::GetPropVal(IKvDbProperty* io_ipProp) {
    const CKvLibraryLock lock;
    return KvAngDimGetPropValOr(this, io_ipProp, [&] { return DimBase::GetPropVal(io_ipProp); });
}

HRESULT CKvDbDim2LnsAng::SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) {
    const CKvLibraryLock lock;
    // The second callback rebuilds the display pieces and drops Generate's result, so a failed
    // rebuild isn't reported through it. Generate takes the library lock again inside this one, so
    // the lock has to nest.
    return KvAngDimSetPropValOr(
        this, i_ipProp, [&] { return DimBase::SetPropVal(i_ipProp, io_ipInfluenced); }, [&] { Generate(); });
}

HRESULT CKvDbDim2LnsAng::FilterMatchProp(IKvDbProperty* i_ipProp) {
    const CKvLibraryLock lock;
    return KvAngDimFilterMatchPropOr(i_ipProp, [&] { return DimBase::FilterMatchProp(i_ipProp); });
}
