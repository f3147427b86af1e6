/*
 * Keeps a user coordinate system and carries points between it and the world. Points go through
 * TransPt with a matrix built afresh from the origin and axes on each call, so changes made by
 * SetOrigin or ChangeXAxTo take effect at once.
 */
#include "host/mo/CKvCoordObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateCoord(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvCoordObj>(i_ipOuter, o_ppObj);
}

CMatrix CKvCoordObj::ToWorld() const {
    const double elems[4][4] = {{m_XAxis.x, m_YAxis.x, m_ZAxis.x, m_Origin.x},
                                {m_XAxis.y, m_YAxis.y, m_ZAxis.y, m_Origin.y},
                                {m_XAxis.z, m_YAxis.z, m_ZAxis.z, m_Origin.z},
                                {0.0, 0.0, 0.0, 1.0}};
    return CMatrix(elems);
}

CMatrix CKvCoordObj::ToUser() const {
    // The inverse of ToWorld: the axes are orthonormal, so the linear part is the transpose.
    const CVector o(m_Origin.x, m_Origin.y, m_Origin.z);
    // Each last element is minus the origin's component along that axis. With default axes and
    // origin (5, 0, 0), row 0 is 1, 0, 0, -5 and world (7, 2, 0) becomes (2, 2, 0).
    const double elems[4][4] = {{m_XAxis.x, m_XAxis.y, m_XAxis.z, -m_XAxis.GetDotProd(o)},
                                {m_YAxis.x, m_YAxis.y, m_YAxis.z, -m_YAxis.GetDotProd(o)},
                                {m_ZAxis.x, m_ZAxis.y, m_ZAxis.z, -m_ZAxis.GetDotProd(o)},
                                {0.0, 0.0, 0.0, 1.0}};
    return CMatrix(elems);
}

HRESULT CKvCoordObj::TransPt(IXYZ* io_ipPt, const CMatrix& i_Mat) {
    XYZ pt;
    const HRESULT hr = KvGetPt(io_ipPt, pt);
    if (FAILED(hr))
        return hr;
    pt.Trans(i_Mat);
    return io_ipPt->PutXYZ(pt.x, pt.y, pt.z);
}

HRESULT CKvCoordObj::SetOrigin(IXYZ* i_ipPt) {
    return KvGetPt(i_ipPt, m_Origin);
}

HRESULT CKvCoordObj::GetOrigin(IXYZ** o_ppPt) {
    return KvNewPt(m_Origin, o_ppPt);
}

HRESULT CKvCoordObj::ChangeXAxTo(IVector* i_ipDir) {
    CVector dir;
    const HRESULT hr = KvGetVec(i_ipDir, dir);
    if (FAILED(hr))
        return hr;
    // Drops the part of the direction along z so the axes stay perpendicular: with z = (0, 0, 1),
    // (3, 0, 4) becomes (3, 0, 0), then (1, 0, 0).
    CVector x = dir - m_ZAxis * dir.GetDotProd(m_ZAxis);
    // A direction parallel to z leaves nothing to normalize and is refused before either axis
    // changes.
    if (x.GetLength() <= CMT::GetTol().GetDist() || !x.Normalize())
        return E_INVALIDARG;
    m_XAxis = x;
    // z cross x, in this order, keeps the system right-handed.
    m_YAxis = m_ZAxis.GetCrossProd(x);
    return S_OK;
}

HRESULT CKvCoordObj::GetXAxis(IVector** o_ppAxis) {
    return KvNewVec(m_XAxis, o_ppAxis);
}

HRESULT CKvCoordObj::GetYAxis(IVector** o_ppAxis) {
    return KvNewVec(m_YAxis, o_ppAxis);
}

HRESULT CKvCoordObj::GetZAxis(IVector** o_ppAxis) {
    return KvNewVec(m_ZAxis, o_ppAxis);
}

HRESULT CKvCoordObj::WCSToUCS(IXYZ* io_ipPt) {
    return TransPt(io_ipPt, ToUser());
}

HRESULT CKvCoordObj::UCSToWCS(IXYZ* io_ipPt) {
    return TransPt(io_ipPt, ToWorld());
}

HRESULT CKvCoordObj::GetMatrix(IMatrix** o_ppMat) {
    return KvNewMat(ToWorld(), o_ppMat);
}
