/*
 * Keeps one directed segment and answers questions about it. Calls that take interface arguments
 * convert them to host values first and change the segment only when that has worked, so a failed
 * call leaves the line as it was. Direction, normal and parameter are worked out from the two end
 * points on each call.
 */
#include "host/mo/CKvLineObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateLine(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvLineObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvLineObj::PutXYZTwo(double i_dX1, double i_dY1, double i_dZ1, double i_dX2, double i_dY2,
                              double i_dZ2) {
    m_Seg = KvGeLnSeg(XYZ(i_dX1, i_dY1, i_dZ1), XYZ(i_dX2, i_dY2, i_dZ2));
    return S_OK;
}

HRESULT CKvLineObj::PutIXYZTwo(IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) {
    XYZ start, end;
    HRESULT hr = KvGetPt(i_ipStartPt, start);
    if (SUCCEEDED(hr))
        hr = KvGetPt(i_ipEndPt, end);
    if (SUCCEEDED(hr))
        m_Seg = KvGeLnSeg(start, end);
    return hr;
}

// Moves the whole line, keeping direction and length: a line from (0,0,0) to (4,0,0) set to
// (1,1,0) ends at (5,1,0).
HRESULT CKvLineObj::SetPt(IXYZ* i_ipPt) {
    XYZ pt;
    const HRESULT hr = KvGetPt(i_ipPt, pt);
    if (SUCCEEDED(hr))
        m_Seg = KvGeLnSeg(pt, pt + (m_Seg.GetEndPt() - m_Seg.GetStartPt()));
    return hr;
}

HRESULT CKvLineObj::SetDir(IVector* i_ipDir) {
    CVector dir;
    const HRESULT hr = KvGetVec(i_ipDir, dir);
    // The vector is used at its full length, so it also sets the scale of GetPara and GetPtAtPara.
    if (SUCCEEDED(hr))
        m_Seg.SetEndPt(m_Seg.GetStartPt() + dir);
    return hr;
}

HRESULT CKvLineObj::GetStartPt(IXYZ** o_ppPt) {
    return KvNewPt(m_Seg.GetStartPt(), o_ppPt);
}

HRESULT CKvLineObj::GetEndPt(IXYZ** o_ppPt) {
    return KvNewPt(m_Seg.GetEndPt(), o_ppPt);
}

HRESULT CKvLineObj::GetDir(IVector** o_ppDir) {
    if (o_ppDir == nullptr)
        return E_POINTER;
    *o_ppDir = nullptr;
    if (m_Seg.GetLength() <= CMT::GetTol().GetDist())
        return E_FAIL;
    return KvNewVec(m_Seg.GetDir(), o_ppDir);
}

HRESULT CKvLineObj::GetAngTo(ILine* i_ipLine, double* o_pdAng) {
    if (o_pdAng == nullptr)
        return E_POINTER;
    KvGeLnSeg other;
    const HRESULT hr = KvGetLine(i_ipLine, other);
    if (FAILED(hr))
        return hr;
    CVector dirThis, dirOther;
    if (!KvGetXYDir(m_Seg, dirThis) || !KvGetXYDir(other, dirOther))
        return E_FAIL;
    *o_pdAng = dirOther.GetXYAngTo(dirThis);
    return S_OK;
}

HRESULT CKvLineObj::GetNorm(double /*i_dPara*/, IVector** o_ppNorm) {
    if (o_ppNorm == nullptr)
        return E_POINTER;
    *o_ppNorm = nullptr;
    CVector dir;
    if (!KvGetXYDir(m_Seg, dir))
        return E_FAIL;
    // Quarter turn to the left in the XY plane: direction (1,0) gives normal (0,1). A straight
    // line has the same normal everywhere, so the parameter is not needed.
    return KvNewVec(CVector(-dir.y, dir.x, 0.0), o_ppNorm);
}

HRESULT CKvLineObj::GetPara(IXYZ* i_ipPt, double* o_pdPara) {
    if (o_pdPara == nullptr)
        return E_POINTER;
    XYZ pt;
    const HRESULT hr = KvGetPt(i_ipPt, pt);
    if (FAILED(hr))
        return hr;
    // Projects the point onto the line, with 0 at the start and 1 at the end: for a line from
    // (0,0,0) to (4,0,0), the point (1,3,0) gives 4 / 16 = 0.25. The length test keeps the divisor
    // away from zero.
    const double len = m_Seg.GetLength();
    if (len <= CMT::GetTol().GetDist())
        return E_FAIL;
    *o_pdPara = (pt - m_Seg.GetStartPt()).GetDotProd(m_Seg.GetEndPt() - m_Seg.GetStartPt()) / (len * len);
    return S_OK;
}

// Inverse of GetPara for points on the line; values outside 0 to 1 are not clamped and give points
// on its extension.
HRESULT CKvLineObj::GetPtAtPara(double i_dPara, IXYZ** o_ppPt) {
    return KvNewPt(m_Seg.GetStartPt() + (m_Seg.GetEndPt() - m_Seg.GetStartPt()) * i_dPara, o_ppPt);
}

HRESULT CKvLineObj::Rotate(double i_dAng, IVector* i_ipAxis, IXYZ* i_ipDatum) {
    CMatrix rot;
    const HRESULT hr = KvGetRotation(i_dAng, i_ipAxis, i_ipDatum, rot);
    if (FAILED(hr))
        return hr;
    m_Seg.Trans(rot);
    return S_OK;
}

HRESULT CKvLineObj::Trans(IMatrix* i_ipMat) {
    CMatrix mat;
    const HRESULT hr = KvGetMat(i_ipMat, mat);
    if (SUCCEEDED(hr))
        m_Seg.Trans(mat);
    return hr;
}
