/*
 * Keeps one vector and changes it in place through most of its operations. GetCrossProd is the
 * exception among the vector operations: it returns its result as a separate object and leaves
 * this one as it was. Arguments are converted before the vector is touched, so an unreadable one
 * changes nothing.
 */
#include "host/mo/CKvVectorObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateVector(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvVectorObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvVectorObj::PutXYZ(double i_dX, double i_dY, double i_dZ) {
    m_Vec = CVector(i_dX, i_dY, i_dZ);
    return S_OK;
}

HRESULT CKvVectorObj::GetXYZ(double* o_pdX, double* o_pdY, double* o_pdZ) {
    return KvPutOptional3(m_Vec.x, m_Vec.y, m_Vec.z, o_pdX, o_pdY, o_pdZ);
}

// The vector points from the first point to the second: (1,2,0) to (4,6,0) gives (3,4,0), of
// length 5.
HRESULT CKvVectorObj::PutByTwoPt(IXYZ* i_ipFrom, IXYZ* i_ipTo) {
    XYZ from, to;
    HRESULT hr = KvGetPt(i_ipFrom, from);
    if (SUCCEEDED(hr))
        hr = KvGetPt(i_ipTo, to);
    if (SUCCEEDED(hr))
        m_Vec = to - from;
    return hr;
}

HRESULT CKvVectorObj::PutIXYZ(IXYZ* i_ipPt) {
    XYZ pt;
    const HRESULT hr = KvGetPt(i_ipPt, pt);
    if (SUCCEEDED(hr))
        m_Vec = CVector(pt.x, pt.y, pt.z);
    return hr;
}

HRESULT CKvVectorObj::GetCrossProd(IVector* i_ipVec, IVector** o_ppProd) {
    if (o_ppProd == nullptr)
        return E_POINTER;
    *o_ppProd = nullptr;
    CVector vec;
    const HRESULT hr = KvGetVec(i_ipVec, vec);
    if (FAILED(hr))
        return hr;
    // Order matters: this vector is the left operand, and swapping the two reverses the result.
    return KvNewVec(m_Vec.GetCrossProd(vec), o_ppProd);
}

HRESULT CKvVectorObj::Unit() {
    // S_FALSE counts as success for SUCCEEDED and FAILED, so a caller who needs a unit vector must
    // compare with S_OK.
    return m_Vec.Normalize() ? S_OK : S_FALSE;
}

HRESULT CKvVectorObj::Rotate(double i_dAng, IVector* i_ipAxis) {
    CVector axis;
    const HRESULT hr = KvGetVec(i_ipAxis, axis);
    if (FAILED(hr))
        return hr;
    return m_Vec.Rotate(i_dAng, axis) ? S_OK : E_INVALIDARG;
}

HRESULT CKvVectorObj::Trans(IMatrix* i_ipMat) {
    CMatrix mat;
    const HRESULT hr = KvGetMat(i_ipMat, mat);
    if (SUCCEEDED(hr))
        m_Vec.Trans(mat);
    return hr;
}

HRESULT CKvVectorObj::AntiDir() {
    m_Vec = -m_Vec;
    return S_OK;
}

HRESULT CKvVectorObj::GetLength(double* o_pdLength) {
    if (o_pdLength == nullptr)
        return E_POINTER;
    *o_pdLength = m_Vec.GetLength();
    return S_OK;
}
