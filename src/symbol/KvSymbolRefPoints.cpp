#include "src/symbol/KvSymbolRefPoints.h"

#include "src/entity/KvHostObjects.h"

#include <cmath>

HRESULT GetSymbolBlankingRefPoint(IKvDbEntity* i_ipEntity, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return S_OK;
    if (i_ipEntity == nullptr)
        return E_INVALIDARG;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    i_ipEntity->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    CComPtr<IXYZ> pt;
    const HRESULT hr = KvCreateMathObject(MoXYZ, &pt);
    if (FAILED(hr) || pt == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    pt->PutXYZ(minX + std::fabs(maxX - minX) + 200.0, 0.555 * minY + 0.445 * maxY, 0.0);
    *o_ppPt = pt.Detach();
    return S_OK;
}

int MakeFreeRefPt(IXYZ* i_ipPt, IKvDbRefPt** o_ppRefPt) {
    if (i_ipPt == nullptr || o_ppRefPt == nullptr)
        return kKvFreeRefPtFailed;
    CComPtr<IKvDbRefPt> ref;
    if (FAILED(KvCreateDbObject(DoDbRefPt, &ref)) || ref == nullptr)
        return kKvFreeRefPtFailed;
    ref->put_type(0);
    if (FAILED(ref->SetCalcPt(i_ipPt)))
        return kKvFreeRefPtFailed;
    *o_ppRefPt = ref.Detach();
    return kKvFreeRefPtMade;
}
