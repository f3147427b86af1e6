/*
 * Moves and reports the marker's position, which is the centre of its circle; SetPosition goes
 * through the grip code so both share one check.
 */
#include "host/db/CKvOriginMarker.h"

#include "host/db/RefPtObjects.h"

#include <cmath>

HRESULT KvCreateOriginMarker(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvOriginMarker>(i_ipOuter, o_ppObj);
}

const CLSID& CKvOriginMarker::HostClassID() {
    return CLSID_KvOriginMarker;
}

bool CKvOriginMarker::MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt) {
    // Only grip 0 exists, and a NaN or infinite coordinate leaves the centre unchanged.
    if (i_nIndex != 0 || !std::isfinite(i_Pt.x) || !std::isfinite(i_Pt.y) || !std::isfinite(i_Pt.z))
        return false;
    m_Fields.geom.m_Cen = i_Pt;
    return true;
}

HRESULT CKvOriginMarker::SetPosition(IXYZ* i_ipPt) {
    XYZ p;
    const HRESULT hr = KvGetPt(i_ipPt, p);
    if (FAILED(hr))
        return hr;
    return MoveGripPt(0, p) ? S_OK : E_INVALIDARG;
}

HRESULT CKvOriginMarker::GetPosition(IXYZ** o_ppPt) {
    return KvNewPt(m_Fields.geom.m_Cen, o_ppPt);
}
