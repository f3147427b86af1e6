/*
 * Answers a dimension's grip questions from the grip's id: its drag mode, the reference point it
 * moves and its position during a drag. KvDimGripDrag starts with KvDimGripId, so a caller needs
 * only one of them. The id ranges are inclusive at both ends.
 */
#include "src/dim/base/KvDimGrips.h"

HRESULT KvDimGripAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode, LONG i_lFirstId, LONG i_lLastId) {
    if (i_ipGrip == nullptr)
        return E_FAIL;
    if (o_plMode == nullptr)
        return E_INVALIDARG;
    LONG id = -1;
    if (FAILED(i_ipGrip->get_ID(&id)))
        id = -1;
    *o_plMode = id >= i_lFirstId && id <= i_lLastId ? 1 : 0;
    return S_OK;
}

HRESULT KvDimReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn,
                         std::initializer_list<std::pair<LONG, IKvDbRefPt*>> i_PtsById) {
    if (i_ipGrip == nullptr || o_ppReltn == nullptr)
        return E_INVALIDARG;
    LONG id = -1;
    if (FAILED(i_ipGrip->get_ID(&id)))
        return S_OK;
    // A null point is passed over and the search goes on, so a later pair with the same id can
    // still answer.
    for (const auto& [ptId, pt] : i_PtsById) {
        if (ptId == id && pt != nullptr) {
            pt->AddRef();
            *o_ppReltn = pt;
            break;
        }
    }
    return S_OK;
}

HRESULT KvDimGripId(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid, LONG& o_lId) {
    if (i_ipGrip == nullptr)
        return E_INVALIDARG;
    if (i_ipCurCoord != nullptr && o_pbValid != nullptr)
        *o_pbValid = VARIANT_TRUE;
    o_lId = -1;
    i_ipGrip->get_ID(&o_lId);
    return S_OK;
}

HRESULT KvDimGripDrag(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid, LONG i_lFirstId,
                      LONG i_lLastId, LONG& o_lId, CComPtr<IXYZ>& o_Pos) {
    const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, o_lId);
    if (FAILED(hr))
        return hr;
    i_ipGrip->get_Position(&o_Pos);
    // Outside the range a grip without a position still gives S_OK, so the caller must expect
    // o_Pos to be null.
    return o_Pos == nullptr && o_lId >= i_lFirstId && o_lId <= i_lLastId ? E_INVALIDARG : S_OK;
}
