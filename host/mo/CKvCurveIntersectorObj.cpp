/*
 * Finds the crossings of two curves and keeps them for reading. A caller sets both curves, runs
 * Calculate, then reads the results by index with GetResult or all at once with GetPts; replacing
 * either curve empties them until the next Calculate.
 */
#include "host/mo/CKvCurveIntersectorObj.h"

#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IXYZArray.h"
#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateCurveIntersector(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvCurveIntersectorObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvCurveIntersectorObj::SetCurve1(IGeCurve* i_ipCurve) {
    m_ipCurve1 = i_ipCurve;
    // The stored crossings belong to the former pair of curves.
    m_Results.clear();
    return S_OK;
}

HRESULT CKvCurveIntersectorObj::SetCurve2(IGeCurve* i_ipCurve) {
    m_ipCurve2 = i_ipCurve;
    m_Results.clear();
    return S_OK;
}

HRESULT CKvCurveIntersectorObj::SetExtendLines(VARIANT_BOOL i_vbExtend) {
    m_bExtendLines = i_vbExtend != 0;
    return S_OK;
}

HRESULT CKvCurveIntersectorObj::Calculate() {
    m_Results.clear();
    if (m_ipCurve1 == nullptr || m_ipCurve2 == nullptr)
        return E_FAIL;
    // Geometry is reached through IKvHostCurveData, so a curve object without that interface is
    // refused.
    CComQIPtr<IKvHostCurveData> a(m_ipCurve1), b(m_ipCurve2);
    if (!a || !b)
        return E_INVALIDARG;
    m_Results = KvIntersectCurves(a->CurveGeom(), b->CurveGeom(), m_bExtendLines);
    // S_FALSE still passes SUCCEEDED; a caller must test for it, or the count, to notice that
    // nothing crosses.
    return m_Results.empty() ? S_FALSE : S_OK;
}

HRESULT CKvCurveIntersectorObj::GetCount(LONG* o_plCount) {
    if (o_plCount == nullptr)
        return E_POINTER;
    *o_plCount = LONG(m_Results.size());
    return S_OK;
}

HRESULT CKvCurveIntersectorObj::GetResult(LONG i_lIndex, IXYZ** o_ppPt, double* o_pdPara1,
                                          double* o_pdPara2) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    if (i_lIndex < 0 || std::size_t(i_lIndex) >= m_Results.size())
        return E_INVALIDARG;
    const KvCurveCrossing& c = m_Results[std::size_t(i_lIndex)];
    // The parameters are optional and are written before the point is created.
    if (o_pdPara1 != nullptr)
        *o_pdPara1 = c.para1;
    if (o_pdPara2 != nullptr)
        *o_pdPara2 = c.para2;
    return KvNewPt(c.pt, o_ppPt);
}

HRESULT CKvCurveIntersectorObj::GetPts(IXYZArray** o_ppPts) {
    HRESULT hr = KvCreateAs(&KvCreateXYZArray, o_ppPts);
    if (FAILED(hr))
        return hr;
    IXYZArray* pts = *o_ppPts;
    hr = pts->SetXYZArraySize(LONG(m_Results.size()));
    if (SUCCEEDED(hr))
        hr = pts->NewXYZArray();
    for (std::size_t i = 0; i < m_Results.size() && SUCCEEDED(hr); ++i)
        hr = pts->SetXYZ(LONG(i), m_Results[i].pt.x, m_Results[i].pt.y, m_Results[i].pt.z);
    // Releases the partly filled array so the caller receives either a complete one or null.
    if (FAILED(hr)) {
        pts->Release();
        *o_ppPts = nullptr;
    }
    return hr;
}
