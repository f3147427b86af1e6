/*
 * Keeps a polyline as a vertex list and a closed flag in m_Fields.geom, and edits it whole through
 * SetPts or one vertex at a time through SetVertexAt. Both check that coordinates are finite
 * before storing them.
 */
#include "host/db/CKvDbPolyline.h"

#include "host/idl/IXYZArray.h"

#include <cmath>

HRESULT KvCreateDbPolyline(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbPolyline>(i_ipOuter, o_ppObj);
}

const CLSID& CKvDbPolyline::HostClassID() {
    return CLSID_KvDbPolyline;
}

// Shared by grip editing and SetVertexAt, as a grip index is the vertex index. A refused index or
// coordinate leaves the vertex as it was.
bool CKvDbPolyline::MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt) {
    if (i_nIndex >= m_Fields.geom.m_Pts.size() || !std::isfinite(i_Pt.x) || !std::isfinite(i_Pt.y) ||
        !std::isfinite(i_Pt.z))
        return false;
    m_Fields.geom.m_Pts[i_nIndex] = i_Pt;
    return true;
}

HRESULT CKvDbPolyline::SetPts(IXYZArray* i_ipPts, LONG i_lCount, VARIANT_BOOL i_vbClosed) {
    if (i_ipPts == nullptr)
        return E_INVALIDARG;
    LONG size = 0;
    HRESULT hr = i_ipPts->GetXYZArraySize(&size);
    if (FAILED(hr))
        return hr;
    // The count may be smaller than the array: with size 5 and count 3 the first three points are
    // taken, while 0 or 6 is refused.
    if (i_lCount <= 0 || i_lCount > size)
        return E_INVALIDARG;
    // The points are gathered in a local vector, so a failure midway leaves the old vertices and
    // closed flag untouched.
    std::vector<XYZ> pts(static_cast<std::size_t>(i_lCount));
    for (LONG i = 0; i < i_lCount && SUCCEEDED(hr); ++i) {
        XYZ& p = pts[static_cast<std::size_t>(i)];
        hr = i_ipPts->GetXYZ(i, &p.x, &p.y, &p.z);
        if (SUCCEEDED(hr) && (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)))
            hr = E_INVALIDARG;
    }
    if (FAILED(hr))
        return hr;
    m_Fields.geom.m_Pts = std::move(pts);
    m_Fields.geom.m_bClosed = i_vbClosed != 0;
    return S_OK;
}

HRESULT CKvDbPolyline::SetVertexCount(LONG i_lCount) {
    if (i_lCount < 0 || i_lCount > IXYZArray::kMaxSize)
        return E_INVALIDARG;
    // Shrinking drops vertices from the end; growing keeps the present ones and appends
    // default-constructed points.
    m_Fields.geom.m_Pts.resize(static_cast<std::size_t>(i_lCount));
    return S_OK;
}

HRESULT CKvDbPolyline::GetVertexCount(LONG* o_plCount) {
    if (o_plCount == nullptr)
        return E_POINTER;
    *o_plCount = static_cast<LONG>(m_Fields.geom.m_Pts.size());
    return S_OK;
}

HRESULT CKvDbPolyline::SetVertexAt(LONG i_lIndex, IXYZ* i_ipPt) {
    XYZ p;
    const HRESULT hr = KvGetPt(i_ipPt, p);
    if (FAILED(hr))
        return hr;
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    if (i_lIndex < 0 || !MoveGripPt(static_cast<std::size_t>(i_lIndex), p))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT CKvDbPolyline::GetVertexAt(LONG i_lIndex, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    if (i_lIndex < 0 || static_cast<std::size_t>(i_lIndex) >= m_Fields.geom.m_Pts.size())
        return E_INVALIDARG;
    return KvNewPt(m_Fields.geom.m_Pts[static_cast<std::size_t>(i_lIndex)], o_ppPt);
}

HRESULT CKvDbPolyline::SetClosed(VARIANT_BOOL i_vbClosed) {
    m_Fields.geom.m_bClosed = i_vbClosed != 0;
    return S_OK;
}

HRESULT CKvDbPolyline::GetClosed(VARIANT_BOOL* o_pvbClosed) {
    if (o_pvbClosed == nullptr)
        return E_POINTER;
    *o_pvbClosed = m_Fields.geom.m_bClosed ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
