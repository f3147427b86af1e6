#include "host/mo/CKvXYZObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateXYZ(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvXYZObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvXYZObj::PutXYZ(double i_dX, double i_dY, double i_dZ) {
    m_Pt.PutXYZ(i_dX, i_dY, i_dZ);
    return S_OK;
}

HRESULT CKvXYZObj::GetXYZ(double* o_pdX, double* o_pdY, double* o_pdZ) {
    return KvPutOptional3(m_Pt.x, m_Pt.y, m_Pt.z, o_pdX, o_pdY, o_pdZ);
}

HRESULT CKvXYZObj::PutIXYZ(IXYZ* i_ipPt) {
    return KvGetPt(i_ipPt, m_Pt);
}

HRESULT CKvXYZObj::PutIVect(IVector* i_ipVec) {
    CVector vec;
    const HRESULT hr = KvGetVec(i_ipVec, vec);
    if (SUCCEEDED(hr))
        m_Pt.PutXYZ(vec.x, vec.y, vec.z);
    return hr;
}

HRESULT CKvXYZObj::Trans(IMatrix* i_ipMat) {
    CMatrix mat;
    const HRESULT hr = KvGetMat(i_ipMat, mat);
    if (SUCCEEDED(hr))
        m_Pt.Trans(mat);
    return hr;
}

HRESULT CKvXYZObj::GetDistToPt(IXYZ* i_ipPt, double* o_pdDist) {
    if (o_pdDist == nullptr)
        return E_POINTER;
    XYZ pt;
    const HRESULT hr = KvGetPt(i_ipPt, pt);
    if (SUCCEEDED(hr))
        *o_pdDist = m_Pt.GetDistToPt(pt);
    return hr;
}

HRESULT CKvXYZObj::IsSame(IXYZ* i_ipPt, VARIANT_BOOL* o_pvbSame) {
    if (o_pvbSame == nullptr)
        return E_POINTER;
    XYZ pt;
    const HRESULT hr = KvGetPt(i_ipPt, pt);
    if (SUCCEEDED(hr))
        *o_pvbSame = m_Pt.IsSame(pt) ? VARIANT_TRUE : VARIANT_FALSE;
    return hr;
}

HRESULT CKvXYZObj::Rotate(double i_dAng, IVector* i_ipAxis, IXYZ* i_ipDatum) {
    CMatrix rot;
    const HRESULT hr = KvGetRotation(i_dAng, i_ipAxis, i_ipDatum, rot);
    if (FAILED(hr))
        return hr;
    m_Pt.Trans(rot);
    return S_OK;
}

HRESULT CKvXYZObj::Save(IKvFiler* i_ipFiler) {
    const double record[3] = {m_Pt.x, m_Pt.y, m_Pt.z};
    return KvWriteDoubles(i_ipFiler, record, 3);
}

HRESULT CKvXYZObj::Load(IKvFiler* i_ipFiler) {
    double record[3];
    const HRESULT hr = KvReadDoubles(i_ipFiler, record, 3);
    if (SUCCEEDED(hr))
        m_Pt.PutXYZ(record[0], record[1], record[2]);
    return hr;
}
