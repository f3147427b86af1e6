#include "src/symbol/KvSymbolMembers.h"

#include "host/idl/GeomCalcService.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/mo/KvMoValues.h"
#include "src/entity/IKvDbObjectImpl.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace pravel::symbol {

double KvSymbolNormalAngle(double i_dAng) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    double a = std::fmod(i_dAng, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // fmod of a value just below 0 can round up to 2pi itself.
    return a >= kTwoPi ? 0.0 : a;
}

HRESULT KvPutLeaderPoints(IKvIXYZColl* io_ipOwn, IKvIXYZColl* i_ipGiven) {
    if (i_ipGiven == nullptr)
        return S_FALSE;
    if (KvIsSameUnknown(i_ipGiven, io_ipOwn))
        return S_OK;
    if (!KvIsFinitePts(i_ipGiven))
        return E_INVALIDARG;
    std::vector<CComPtr<IXYZ>> given;
    HRESULT hr = KvCollItems<IXYZ>(i_ipGiven, given);
    std::vector<CComPtr<IXYZ>> copies;
    for (const CComPtr<IXYZ>& pt : given) {
        CComPtr<IXYZ> copy;
        if (SUCCEEDED(hr))
            hr = KvMadeMember(KvCreateMathObject(MoXYZ, &copy), copy);
        if (SUCCEEDED(hr))
            hr = copy->PutIXYZ(pt);
        if (FAILED(hr))
            return hr;
        copies.push_back(copy);
    }
    if (FAILED(hr))
        return hr;
    io_ipOwn->RemoveAll();
    for (const CComPtr<IXYZ>& copy : copies)
        io_ipOwn->AddTail(copy, nullptr);
    return S_OK;
}

HRESULT KvPutRefPoint(IKvDbRefPt* io_ipOwn, IKvDbRefPt* i_ipGiven) {
    if (i_ipGiven == nullptr)
        return E_INVALIDARG;
    if (KvIsSameUnknown(io_ipOwn, i_ipGiven))
        return S_OK;
    const HRESULT hr = io_ipOwn->CopyFrom(i_ipGiven);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT KvReferStyle(StyleRef* io_ipRef, IUnknown* i_ipStyle) {
    if (i_ipStyle == nullptr)
        return S_OK;
    CComPtr<IKvDbObject> obj;
    if (FAILED(i_ipStyle->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj))) ||
        obj == nullptr)
        return E_INVALIDARG;
    return io_ipRef->SetRefObj(obj);
}

void KvAddSymbolRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl, IKvDbRelation* i_ipStyle,
                          KvBoundMembers i_Bound) {
    if (i_lRelnType == kSymbolRelnStyle || i_lRelnType == kSymbolRelnBoth)
        io_ipColl->AddTail(i_ipStyle, nullptr);
    if (i_lRelnType == kSymbolRelnBound || i_lRelnType == kSymbolRelnBoth)
        for (IKvDbRelation* member : i_Bound)
            if (member != nullptr)
                io_ipColl->AddTail(member, nullptr);
}

void KvUpdateSymbolRelations(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb, IKvDbRelation* i_ipStyle,
                             KvBoundMembers i_Bound) {
    if (i_ipStyle != nullptr)
        i_ipStyle->UpdateRelation(i_lpIdMap, i_ipDb);
    for (IKvDbRelation* member : i_Bound)
        if (member != nullptr)
            member->UpdateRelation(i_lpIdMap, i_ipDb);
}

void KvSymbolRelatesTo(LONG i_lStatus, IKvDbObject* i_ipObj, IKvDbRelation* i_ipStyle, KvBoundMembers i_Bound,
                       BOOL* io_pbRelate) {
    if ((i_lStatus == kSymbolRelnBoth || i_lStatus == kSymbolRelnStyle) && i_ipStyle != nullptr)
        i_ipStyle->IsDirectRelateTo(i_ipObj, io_pbRelate);
    if (i_lStatus == kSymbolRelnBoth || i_lStatus == kSymbolRelnBound)
        for (IKvDbRelation* member : i_Bound)
            if (!*io_pbRelate && member != nullptr)
                member->IsDirectRelateTo(i_ipObj, io_pbRelate);
}

bool KvTakeModifiedStatus(IKvDbRelation* i_ipStyle, KvBoundMembers i_Bound, IKvDbRelation* i_ipTextStyle) {
    const auto takes = [](IKvDbRelation* i_ipMember) {
        if (i_ipMember == nullptr)
            return false;
        i_ipMember->DeduceStatus(KVDB_MODIFIED);
        BOOL has = FALSE;
        i_ipMember->JudgeStatus(KVDB_MODIFIED, &has);
        if (has)
            i_ipMember->ClearStatus(KVDB_MODIFIED);
        return has != FALSE;
    };
    if (takes(i_ipStyle))
        return true;
    for (IKvDbRelation* member : i_Bound)
        if (takes(member))
            return true;
    return takes(i_ipTextStyle);
}

CComPtr<IKvDbRelation> KvStyleRefOf(const VARIANT& i_Value) {
    CComPtr<StyleRef> ref;
    if (i_Value.vt == VT_UNKNOWN && i_Value.punkVal != nullptr)
        i_Value.punkVal->QueryInterface(uuidof<StyleRef>(), reinterpret_cast<void**>(&ref));
    return CComPtr<IKvDbRelation>(ref);
}

void KvTransLeader(IKvDbRefPt* i_ipStart, IKvIXYZColl* i_ipLeader, IMatrix* i_ipMat) {
    i_ipStart->Trans(i_ipMat);
    std::vector<CComPtr<IXYZ>> points;
    KvCollItems<IXYZ>(i_ipLeader, points);
    for (const CComPtr<IXYZ>& pt : points)
        pt->Trans(i_ipMat);
}

bool KvTurnedSymbolAngle(IMatrix* i_ipMat, double i_dAng, double& o_dAng) {
    CComPtr<GeomCalcService> calc;
    VARIANT_BOOL mirror = VARIANT_FALSE;
    if (SUCCEEDED(KvCreateMathObject(MoGeomCalc, &calc)) && calc != nullptr)
        calc->IsMirror(i_ipMat, &mirror);
    double ang = 0.0;
    if (mirror == VARIANT_TRUE) {
        if (FAILED(i_ipMat->GetMirrorAngle(&ang)))
            return false;
        o_dAng = 2.0 * ang - i_dAng + std::numbers::pi;
        return true;
    }
    if (FAILED(i_ipMat->GetRotZAng(&ang)))
        return false;
    o_dAng = i_dAng + ang;
    return true;
}

double KvMatrixScale(IMatrix* i_ipMat) {
    double factor = 1.0;
    return SUCCEEDED(i_ipMat->GetScale(&factor)) ? factor : 1.0;
}

} // namespace pravel::symbol
