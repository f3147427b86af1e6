/*
 * Keeps one 4x4 matrix and edits it in place. Two kinds of operation must be told apart: the Init
 * calls, SetScaleByPt, SetCMatrix and Load replace the matrix, while Move, Rotate and GetRotMat
 * multiply a new transform on from the left, so that it acts after those already held. Order
 * therefore matters: a rotation that follows a move also turns the moved position. Multi leaves
 * the held matrix alone and returns the product as a separate object.
 */
#include "host/mo/CKvMatrixObj.h"

#include "host/idl/IPlane.h"
#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateMatrix(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvMatrixObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvMatrixObj::Init() {
    m_Mat.Init();
    return S_OK;
}

HRESULT CKvMatrixObj::InitToXYPlnMat() {
    m_Mat.Init();
    return S_OK;
}

// The offset is measured along the outer axes, not the matrix's own: after a quarter turn about Z,
// an offset of (5,0,0) still shifts along outer X.
HRESULT CKvMatrixObj::Move(IXYZ* i_ipOffset) {
    XYZ offset;
    const HRESULT hr = KvGetPt(i_ipOffset, offset);
    if (FAILED(hr))
        return hr;
    CMatrix move;
    move.InitToMove(CVector(offset.x, offset.y, offset.z));
    m_Mat = move * m_Mat;
    return S_OK;
}

HRESULT CKvMatrixObj::Rotate(double i_dAng, ILine* i_ipAxis) {
    KvGeLnSeg axis;
    const HRESULT hr = KvGetLine(i_ipAxis, axis);
    if (FAILED(hr))
        return hr;
    CMatrix rot;
    // The length is tested before GetDir is called, since an axis no longer than the tolerance has
    // no reliable direction. The rotation is built in a local, so a refused axis leaves the held
    // matrix as it was.
    if (axis.GetLength() <= CMT::GetTol().GetDist() ||
        !rot.InitToRotate(i_dAng, axis.GetDir(), axis.GetStartPt()))
        return E_INVALIDARG;
    m_Mat = rot * m_Mat;
    return S_OK;
}

HRESULT CKvMatrixObj::RotRndZ(double i_dAng) {
    const XYZ base(m_Mat.GetAt(0, 3), m_Mat.GetAt(1, 3), m_Mat.GetAt(2, 3));
    CMatrix linear = m_Mat;
    for (int r = 0; r < 3; ++r)
        linear.SetAt(r, 3, 0.0);
    CMatrix rot;
    rot.InitToRotZ(i_dAng, base);
    m_Mat = rot * linear;
    return S_OK;
}

HRESULT CKvMatrixObj::InitToScaleMat(IXYZ* i_ipBase, double i_dFactor) {
    XYZ base;
    const HRESULT hr = KvGetPt(i_ipBase, base);
    if (SUCCEEDED(hr))
        m_Mat.InitToScale(i_dFactor, base);
    return hr;
}

HRESULT CKvMatrixObj::GetRotMat(IXYZ* i_ipCentre, double i_dAngX, double i_dAngY, double i_dAngZ) {
    XYZ centre;
    const HRESULT hr = KvGetPt(i_ipCentre, centre);
    if (FAILED(hr))
        return hr;
    // Despite the method's name no matrix is returned; the held one changes. The rightmost factor
    // acts first, so the turns run about X, then Y, then Z, around fixed axes through the centre.
    CMatrix rx, ry, rz;
    rx.InitToRotate(i_dAngX, CVector(1.0, 0.0, 0.0), centre);
    ry.InitToRotate(i_dAngY, CVector(0.0, 1.0, 0.0), centre);
    rz.InitToRotate(i_dAngZ, CVector(0.0, 0.0, 1.0), centre);
    m_Mat = rz * ry * rx * m_Mat;
    return S_OK;
}

HRESULT CKvMatrixObj::InitToPlnMirrorMat(IPlane* i_ipPlane) {
    if (i_ipPlane == nullptr)
        return E_INVALIDARG;
    CComPtr<IXYZ> origin;
    CComPtr<IVector> normal;
    HRESULT hr = i_ipPlane->GetOrigin(&origin);
    if (SUCCEEDED(hr))
        hr = i_ipPlane->GetNormal(&normal);
    XYZ pt;
    CVector dir;
    if (SUCCEEDED(hr))
        hr = KvGetPt(origin, pt);
    if (SUCCEEDED(hr))
        hr = KvGetVec(normal, dir);
    if (FAILED(hr))
        return hr;
    return m_Mat.InitToPlnMirrorMat(pt, dir) ? S_OK : E_INVALIDARG;
}

// Reverses X and Y about the centre and keeps Z, which equals a half turn about a vertical axis:
// with centre (2,1,0), the point (5,1,7) goes to (-1,1,7).
HRESULT CKvMatrixObj::InitToPtMirrorMat(IXYZ* i_ipPt) {
    XYZ centre;
    const HRESULT hr = KvGetPt(i_ipPt, centre);
    if (SUCCEEDED(hr))
        m_Mat.InitToScaleByPt(centre, -1.0, -1.0, 1.0);
    return hr;
}

HRESULT CKvMatrixObj::SetScaleByPt(IXYZ* i_ipBase, double i_dSx, double i_dSy, double i_dSz) {
    XYZ base;
    const HRESULT hr = KvGetPt(i_ipBase, base);
    if (SUCCEEDED(hr))
        m_Mat.InitToScaleByPt(base, i_dSx, i_dSy, i_dSz);
    return hr;
}

HRESULT CKvMatrixObj::Multi(IMatrix* i_ipMat, IMatrix** o_ppProd) {
    if (o_ppProd == nullptr)
        return E_POINTER;
    *o_ppProd = nullptr;
    CMatrix other;
    const HRESULT hr = KvGetMat(i_ipMat, other);
    if (FAILED(hr))
        return hr;
    // The argument acts first and this matrix second; swapping the factors would in general give a
    // different transform.
    return KvNewMat(m_Mat * other, o_ppProd);
}

HRESULT CKvMatrixObj::GetScale(double* o_pdScale) {
    if (o_pdScale == nullptr)
        return E_POINTER;
    *o_pdScale = m_Mat.GetScale();
    return S_OK;
}

HRESULT CKvMatrixObj::GetRotZAng(double* o_pdAng) {
    if (o_pdAng == nullptr)
        return E_POINTER;
    *o_pdAng = m_Mat.GetRotZAng();
    return S_OK;
}

HRESULT CKvMatrixObj::GetMirrorAngle(double* o_pdAng) {
    if (o_pdAng == nullptr)
        return E_POINTER;
    *o_pdAng = m_Mat.GetMirrorAngle();
    return S_OK;
}

HRESULT CKvMatrixObj::Inverse() {
    return m_Mat.Invert() ? S_OK : E_FAIL;
}

HRESULT CKvMatrixObj::GetCMatrix(CMatrix* o_pMat) {
    if (o_pMat == nullptr)
        return E_POINTER;
    *o_pMat = m_Mat;
    return S_OK;
}

HRESULT CKvMatrixObj::SetCMatrix(const CMatrix* i_pMat) {
    if (i_pMat == nullptr)
        return E_INVALIDARG;
    m_Mat = *i_pMat;
    return S_OK;
}

HRESULT CKvMatrixObj::Save(IKvFiler* i_ipFiler) {
    double record[kRecordSize];
    // Elements go out row by row: index 7 is row 1, column 3. Load uses the same mapping, so the
    // two must change together.
    for (int i = 0; i < kRecordSize; ++i)
        record[i] = m_Mat.GetAt(i / 4, i % 4);
    return KvWriteDoubles(i_ipFiler, record, kRecordSize);
}

HRESULT CKvMatrixObj::Load(IKvFiler* i_ipFiler) {
    double record[kRecordSize];
    // The record is read into a local buffer before any element is set, so a failed read leaves
    // the held matrix unchanged.
    const HRESULT hr = KvReadDoubles(i_ipFiler, record, kRecordSize);
    if (FAILED(hr))
        return hr;
    for (int i = 0; i < kRecordSize; ++i)
        m_Mat.SetAt(i / 4, i % 4, record[i]);
    return S_OK;
}
