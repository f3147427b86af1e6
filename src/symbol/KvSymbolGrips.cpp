#include "src/symbol/KvSymbolGrips.h"

#include "host/idl/IMatrix.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

namespace pravel::symbol {

CComPtr<IXYZ> KvCalcPtOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    if (FAILED(i_ipPt->GetCalcPt(VARIANT_TRUE, &pt)))
        pt.Release();
    return pt;
}

HRESULT KvAddSymbolGrip(IKvDbObject* i_ipOwner, LONG i_lId, IXYZ* i_ipAt, IKvGripColl* io_ipGrips) {
    CComPtr<IKvGrip> grip;
    const HRESULT hr = KvCreateDbObject(DoGrip, &grip);
    if (FAILED(hr) || grip == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    grip->put_Object(i_ipOwner);
    grip->put_ID(i_lId);
    grip->put_Position(i_ipAt);
    return io_ipGrips->AddTail(grip, nullptr);
}

void KvAddPointGrip(IKvDbObject* i_ipOwner, LONG i_lId, IKvDbRefPt* i_ipPt, IKvGripColl* io_ipGrips) {
    KvAddSymbolGrip(i_ipOwner, i_lId, KvCalcPtOf(i_ipPt), io_ipGrips);
}

void KvAddLeaderGrips(IKvDbObject* i_ipOwner, IKvIXYZColl* i_ipPts, LONG i_lFirstId, std::size_t i_nMost,
                      IKvGripColl* io_ipGrips) {
    std::vector<CComPtr<IXYZ>> pts;
    KvCollItems<IXYZ>(i_ipPts, pts);
    for (std::size_t i = 0; i < pts.size() && i < i_nMost; ++i)
        KvAddSymbolGrip(i_ipOwner, i_lFirstId + static_cast<LONG>(i), pts[i], io_ipGrips);
}

HRESULT KvUpdateGripAt(ICoord* i_ipCurCoord, IKvGrip* io_ipGrip, BOOL* o_pbValid,
                       std::initializer_list<std::pair<LONG, IKvDbRefPt*>> i_Pts) {
    LONG id = -1;
    const HRESULT hr = KvDimGripId(i_ipCurCoord, io_ipGrip, o_pbValid, id);
    if (FAILED(hr))
        return hr;
    for (const auto& [own, pt] : i_Pts)
        if (own == id)
            if (CComPtr<IXYZ> at = KvCalcPtOf(pt))
                io_ipGrip->put_Position(at);
    return S_OK;
}

HRESULT KvSymbolGripDrag(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid, LONG i_lFirstId,
                         LONG i_lLastId, LONG& o_lId, CComPtr<IXYZ>& o_ipPos) {
    const HRESULT hr =
        KvDimGripDrag(i_ipCurCoord, i_ipGrip, o_pbValid, i_lFirstId, i_lLastId, o_lId, o_ipPos);
    if (FAILED(hr))
        return hr;
    return o_lId >= i_lFirstId && o_lId <= i_lLastId && !KvIsFinitePoint(o_ipPos) ? E_INVALIDARG : S_OK;
}

bool KvIsFinitePoint(IXYZ* i_ipPt) {
    const XYZ pt = KvDimGeom::PtOf(i_ipPt);
    return std::isfinite(pt.x) && std::isfinite(pt.y) && std::isfinite(pt.z);
}

HRESULT KvGripTarget(IKvGrip* i_ipGrip, LONG i_lId, LONG i_lLastId, CComPtr<IXYZ>& o_ipPos) {
    if (i_lId < 0 || i_lId > i_lLastId || FAILED(i_ipGrip->get_Position(&o_ipPos)) || o_ipPos == nullptr ||
        !KvIsFinitePoint(o_ipPos))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT KvMoveEntityFrom(IKvDbEntity* i_ipEntity, IKvDbRefPt* i_ipFrom, IXYZ* i_ipTo) {
    return KvMoveEntityBy(i_ipEntity, KvDimGeom::PtOf(KvCalcPtOf(i_ipFrom)), KvDimGeom::PtOf(i_ipTo));
}

HRESULT KvMoveEntityBy(IKvDbEntity* i_ipEntity, const XYZ& i_From, const XYZ& i_To) {
    CComPtr<IMatrix> mat;
    CComPtr<IXYZ> d = KvDimGeom::NewPt(XYZ(i_To.x - i_From.x, i_To.y - i_From.y, i_To.z - i_From.z));
    const HRESULT hr = KvCreateMathObject(MoMatrix, &mat);
    if (FAILED(hr) || mat == nullptr || d == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    mat->Move(d);
    return i_ipEntity->Trans(mat);
}

void KvDragLeaderFrom(const std::vector<CComPtr<IXYZ>>& i_Pts, std::size_t i_k, const XYZ& i_To) {
    if (i_k >= i_Pts.size())
        return;
    const XYZ old = KvDimGeom::PtOf(i_Pts[i_k]);
    for (std::size_t i = i_k; i < i_Pts.size(); ++i) {
        const XYZ p = KvDimGeom::PtOf(i_Pts[i]);
        i_Pts[i]->PutXYZ(p.x + i_To.x - old.x, p.y + i_To.y - old.y, p.z + i_To.z - old.z);
    }
}

} // namespace pravel::symbol
