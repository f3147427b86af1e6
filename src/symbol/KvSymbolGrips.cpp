#include "src/symbol/KvSymbolGrips.h"

#include "host/idl/IMatrix.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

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
