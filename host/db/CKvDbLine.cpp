#include "host/db/CKvDbLine.h"

#include "host/math/KvFinite.h"

#include <cmath>

HRESULT KvCreateDbLine(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbLine>(i_ipOuter, o_ppObj);
}

namespace {

HRESULT PutFlag(bool i_bFlag, VARIANT_BOOL* o_pvbFlag) {
    if (o_pvbFlag == nullptr)
        return E_POINTER;
    *o_pvbFlag = i_bFlag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace

const CLSID& CKvDbLine::HostClassID() {
    return CLSID_KvDbLine;
}

bool CKvDbLine::MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt) {
    if (i_nIndex > 1 || !KvIsFinitePt(i_Pt))
        return false;
    (i_nIndex == 0 ? m_Fields.geom.m_Start : m_Fields.geom.m_End) = i_Pt;
    return true;
}

HRESULT CKvDbLine::SetEndPts(IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) {
    XYZ a, b;
    HRESULT hr = KvGetFinitePt(i_ipStartPt, a);
    if (SUCCEEDED(hr))
        hr = KvGetFinitePt(i_ipEndPt, b);
    if (SUCCEEDED(hr))
        m_Fields.geom = KvLineGeom(a, b);
    return hr;
}

HRESULT CKvDbLine::SetStartPt(IXYZ* i_ipPt) {
    return KvGetFinitePt(i_ipPt, m_Fields.geom.m_Start);
}

HRESULT CKvDbLine::SetEndPt(IXYZ* i_ipPt) {
    return KvGetFinitePt(i_ipPt, m_Fields.geom.m_End);
}

HRESULT CKvDbLine::SetCoords(double i_dX1, double i_dY1, double i_dZ1, double i_dX2, double i_dY2,
                             double i_dZ2) {
    const KvLineGeom geom(XYZ(i_dX1, i_dY1, i_dZ1), XYZ(i_dX2, i_dY2, i_dZ2));
    if (!geom.IsFinite())
        return E_INVALIDARG;
    m_Fields.geom = geom;
    return S_OK;
}

HRESULT CKvDbLine::SetByPtDirLen(IXYZ* i_ipStartPt, IVector* i_ipDir, double i_dLength) {
    XYZ start;
    CVector dir;
    HRESULT hr = KvGetPtVec(i_ipStartPt, start, i_ipDir, dir);
    if (FAILED(hr))
        return hr;
    if (!std::isfinite(i_dLength) || !dir.Normalize())
        return E_INVALIDARG;
    m_Fields.geom = KvLineGeom(start, start + dir * i_dLength);
    return S_OK;
}

HRESULT CKvDbLine::SetFromCurve(IGeCurve* i_ipCurve) {
    if (i_ipCurve == nullptr)
        return E_INVALIDARG;
    CComPtr<IXYZ> a, b;
    HRESULT hr = i_ipCurve->GetSAndEPts(&a, &b);
    return SUCCEEDED(hr) ? SetEndPts(a, b) : hr;
}

HRESULT CKvDbLine::GetMidPt(IXYZ** o_ppPt) {
    return KvNewPt(m_Fields.geom.PtAt(0.5), o_ppPt);
}

bool CKvDbLine::Dir(CVector& o_Dir) const {
    o_Dir = m_Fields.geom.m_End - m_Fields.geom.m_Start;
    return !o_Dir.IsZero() && o_Dir.Normalize();
}

HRESULT CKvDbLine::GetDir(IVector** o_ppDir) {
    if (o_ppDir == nullptr)
        return E_POINTER;
    *o_ppDir = nullptr;
    CVector d;
    return Dir(d) ? KvNewVec(d, o_ppDir) : E_FAIL;
}

HRESULT CKvDbLine::GetAngle(double* o_pdAng) {
    if (o_pdAng == nullptr)
        return E_POINTER;
    CVector d;
    if (!Dir(d))
        return E_FAIL;
    *o_pdAng = KvNormAng(std::atan2(d.y, d.x));
    return S_OK;
}

XYZ CKvDbLine::Nearest(const XYZ& i_Pt, bool i_bExtend) const {
    const KvLineGeom& g = m_Fields.geom;
    const CVector d = g.m_End - g.m_Start;
    const double dd = d.GetDotProd(d);
    if (!i_bExtend || dd <= 0.0)
        return g.PtAt(g.Nearest(i_Pt));
    return g.PtAt((i_Pt - g.m_Start).GetDotProd(d) / dd);
}

HRESULT CKvDbLine::NearestPt(IXYZ* i_ipPt, VARIANT_BOOL i_vbExtend, IXYZ** o_ppPt) {
    XYZ p;
    const HRESULT hr = KvGetPt(i_ipPt, p);
    return FAILED(hr) ? hr : KvNewPt(Nearest(p, i_vbExtend != 0), o_ppPt);
}

HRESULT CKvDbLine::DistToPt(IXYZ* i_ipPt, VARIANT_BOOL i_vbExtend, double* o_pdDist) {
    XYZ p;
    const HRESULT hr = KvGetPt(i_ipPt, p);
    return FAILED(hr) ? hr : KvPutValue(p.GetDistToPt(Nearest(p, i_vbExtend != 0)), o_pdDist);
}

HRESULT CKvDbLine::IsParallel(IGeLineSeg* i_ipLine, VARIANT_BOOL* o_pvbParallel) {
    if (o_pvbParallel == nullptr)
        return E_POINTER;
    if (i_ipLine == nullptr)
        return E_INVALIDARG;
    *o_pvbParallel = VARIANT_FALSE;
    CComPtr<IVector> other;
    CVector a, b;
    if (!Dir(a) || FAILED(i_ipLine->GetDir(&other)) || FAILED(KvGetVec(other, b)))
        return S_OK;
    return PutFlag(a.GetCrossProd(b).GetLength() <= CMT::GetTol().GetAng(), o_pvbParallel);
}

HRESULT CKvDbLine::IsHorizontal(VARIANT_BOOL* o_pvbHorizontal) {
    CVector d;
    return PutFlag(Dir(d) && std::fabs(d.y) <= CMT::GetTol().GetAng(), o_pvbHorizontal);
}

HRESULT CKvDbLine::IsVertical(VARIANT_BOOL* o_pvbVertical) {
    CVector d;
    return PutFlag(Dir(d) && std::fabs(d.x) <= CMT::GetTol().GetAng(), o_pvbVertical);
}
