/*
 * Stores a plane as a point and a normal, and returns either as a point or vector object.
 */
#include "host/mo/CKvPlaneObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreatePlane(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvPlaneObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvPlaneObj::Set(IXYZ* i_ipPt, IVector* i_ipNormal) {
    XYZ pt;
    CVector normal;
    const HRESULT hr = KvGetPtVec(i_ipPt, pt, i_ipNormal, normal);
    if (FAILED(hr))
        return hr;
    // A zero normal has no direction and is refused. Normalising the local before either member is
    // written keeps the old plane intact on failure.
    if (!normal.Normalize())
        return E_INVALIDARG;
    m_Origin = pt;
    m_Normal = normal;
    return S_OK;
}

HRESULT CKvPlaneObj::GetOrigin(IXYZ** o_ppPt) {
    return KvNewPt(m_Origin, o_ppPt);
}

HRESULT CKvPlaneObj::GetNormal(IVector** o_ppNormal) {
    return KvNewVec(m_Normal, o_ppNormal);
}
