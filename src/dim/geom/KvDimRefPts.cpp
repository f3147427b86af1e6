/*
 * Runs the shared steps over a dimension's row of reference points: reading, handing out,
 * transforming, checking, saving and loading. Saving and loading take the result of the
 * dimension's own record and go on only while it succeeds, so the points' records follow that
 * record in the row's order.
 */
#include "src/dim/geom/KvDimRefPts.h"

#include "src/dim/geom/KvRefPtCheck.h"

namespace pravel::dim {

XYZ RefPtCalc(IKvDbRefPt* i_ipPt, bool i_bUpdate) {
    CComPtr<IXYZ> pt;
    if (i_ipPt != nullptr)
        i_ipPt->GetCalcPt(i_bUpdate ? VARIANT_TRUE : VARIANT_FALSE, &pt);
    return KvDimGeom::PtOf(pt);
}

HRESULT GiveRefPtMember(IKvDbRefPt* i_ipMember, IKvDbRefPt** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_INVALIDARG;
    *o_ppPt = nullptr;
    if (i_ipMember == nullptr)
        return E_FAIL;
    // The caller gets its own reference and must release it.
    i_ipMember->AddRef();
    *o_ppPt = i_ipMember;
    return S_OK;
}

bool HasDispData(IKvDispData* i_ipDisp) {
    // Starting from true makes a missing object, or a call that writes nothing, count as no data.
    VARIANT_BOOL empty = VARIANT_TRUE;
    if (i_ipDisp != nullptr)
        i_ipDisp->IsEmpty(&empty);
    return empty == VARIANT_FALSE;
}

void TransRefPts(std::span<IKvDbRefPt* const> i_Pts, IMatrix* i_ipMat) {
    for (IKvDbRefPt* pt : i_Pts)
        if (pt != nullptr)
            pt->Trans(i_ipMat);
}

HRESULT AssertRefPtsValid(std::span<IKvDbRefPt* const> i_Pts) {
    for (IKvDbRefPt* pt : i_Pts)
        if (AssertRefPtValid(pt) != S_OK)
            return S_FALSE;
    return S_OK;
}

HRESULT SaveRefPts(std::span<IKvDbRefPt* const> i_Pts, IStream* i_ipStream, IKvDataBase* i_ipDb,
                   HRESULT i_hr) {
    HRESULT hr = i_hr;
    for (IKvDbRefPt* pt : i_Pts) {
        if (FAILED(hr))
            return hr;
        hr = pt != nullptr ? pt->Save(nullptr, i_ipStream, i_ipDb) : E_UNEXPECTED;
    }
    // Success codes such as S_FALSE become S_OK here, whereas LoadRefPts returns the last code as
    // it came.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT LoadRefPts(std::span<IKvDbRefPt* const> i_Pts, IStream* i_ipStream, IKvDataBase* i_ipDb,
                   CKvLoadCommit& io_Commit, HRESULT i_hr) {
    HRESULT hr = i_hr;
    for (IKvDbRefPt* pt : i_Pts) {
        if (FAILED(hr))
            return hr;
        hr = KvLoadSubObject<IKvDbRefPt>(pt, i_ipStream, i_ipDb, io_Commit);
    }
    return hr;
}

} // namespace pravel::dim
