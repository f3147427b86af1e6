#include "host/db/CKvDbCircle.h"

#include <cmath>

HRESULT KvCreateDbCircle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbCircle>(i_ipOuter, o_ppObj);
}

namespace {

bool IsRadius(double i_dRadius) {
    return std::isfinite(i_dRadius) && i_dRadius >= 0.0;
}

} // namespace

const CLSID& CKvDbCircle::HostClassID() {
    return CLSID_KvDbCircle;
}

bool CKvDbCircle::MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt) {
    if (!std::isfinite(i_Pt.x) || !std::isfinite(i_Pt.y) || !std::isfinite(i_Pt.z) || i_nIndex > 1)
        return false;
    if (i_nIndex == 0)
        m_Fields.geom.m_Cen = i_Pt;
    else
        m_Fields.geom.m_dRadius = std::hypot(i_Pt.x - m_Fields.geom.m_Cen.x, i_Pt.y - m_Fields.geom.m_Cen.y);
    return true;
}

HRESULT CKvDbCircle::SetCenRad(IXYZ* i_ipCen, double i_dRadius) {
    XYZ c;
    const HRESULT hr = KvGetFinitePt(i_ipCen, c);
    if (FAILED(hr))
        return hr;
    if (!IsRadius(i_dRadius))
        return E_INVALIDARG;
    m_Fields.geom.m_Cen = c;
    m_Fields.geom.m_dRadius = i_dRadius;
    return S_OK;
}

HRESULT CKvDbCircle::SetCenter(IXYZ* i_ipCen) {
    return KvGetFinitePt(i_ipCen, m_Fields.geom.m_Cen);
}

HRESULT CKvDbCircle::SetRadius(double i_dRadius) {
    if (!IsRadius(i_dRadius))
        return E_INVALIDARG;
    m_Fields.geom.m_dRadius = i_dRadius;
    return S_OK;
}

HRESULT CKvDbCircle::GetCenter(IXYZ** o_ppCen) {
    return KvNewPt(m_Fields.geom.m_Cen, o_ppCen);
}

HRESULT CKvDbCircle::GetRadius(double* o_pdRadius) {
    return KvPutValue(m_Fields.geom.m_dRadius, o_pdRadius);
}
