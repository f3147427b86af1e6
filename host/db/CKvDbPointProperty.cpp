/*
 * Creates the plain and point property objects and moves a point in and out of the point property.
 * The setter reads into a local and stores it only on success, so a refused point leaves the
 * earlier one.
 */
#include "host/db/CKvDbPointProperty.h"

#include "host/db/CKvDbProperty.h"
#include "host/db/DbEntityObjects.h"
#include "host/mo/KvMoValues.h"

HRESULT KvCreateProperty(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbProperty>(i_ipOuter, o_ppObj);
}

HRESULT KvCreatePointProperty(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbPointProperty>(i_ipOuter, o_ppObj);
}

HRESULT CKvDbPointProperty::GetPoint(IXYZ** o_ppPt) {
    return KvNewPt(m_Pt, o_ppPt);
}

HRESULT CKvDbPointProperty::SetPoint(IXYZ* i_ipPt) {
    XYZ pt;
    const HRESULT hr = KvGetFinitePt(i_ipPt, pt);
    if (SUCCEEDED(hr))
        m_Pt = pt;
    return hr;
}
