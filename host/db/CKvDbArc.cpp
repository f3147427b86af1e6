#include "host/db/CKvDbArc.h"

#include <cmath>

HRESULT KvCreateDbArc(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbArc>(i_ipOuter, o_ppObj);
}

namespace {

double AngOf(const XYZ& i_Cen, const XYZ& i_Pt) {
    return KvNormAng(std::atan2(i_Pt.y - i_Cen.y, i_Pt.x - i_Cen.x));
}

bool IsOffCentre(const XYZ& i_Cen, const XYZ& i_Pt) {
    const double tol = CMT::GetTol().GetDist();
    return std::hypot(i_Pt.x - i_Cen.x, i_Pt.y - i_Cen.y) > tol;
}

} // namespace

bool KvArcBy3Pts(const XYZ& i_P1, const XYZ& i_P2, const XYZ& i_P3, KvArcGeom& o_Arc) {
    const double ax = i_P2.x - i_P1.x, ay = i_P2.y - i_P1.y;
    const double bx = i_P3.x - i_P1.x, by = i_P3.y - i_P1.y;
    const double d = 2.0 * (ax * by - ay * bx);
    const double scale = std::max({std::hypot(ax, ay), std::hypot(bx, by), 1.0});
    if (!std::isfinite(d) || std::fabs(d) <= CMT::GetTol().GetDist() * scale)
        return false;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    const XYZ cen(i_P1.x + (by * a2 - ay * b2) / d, i_P1.y + (ax * b2 - bx * a2) / d, i_P1.z);
    KvArcGeom arc;
    arc.m_Cen = cen;
    arc.m_dRadius = cen.GetDistToPt(XYZ(i_P1.x, i_P1.y, cen.z));
    arc.m_dStartAng = AngOf(cen, i_P1);
    // Counterclockwise when the second point lies to the left of the way from the first to the third.
    arc.m_iSense = d > 0.0 ? 1 : -1;
    arc.m_dSweep = arc.SweepTo(AngOf(cen, i_P3));
    if (!(arc.m_dSweep > 0.0) || !arc.IsFinite())
        return false;
    o_Arc = arc;
    return true;
}

const CLSID& CKvDbArc::HostClassID() {
    return CLSID_KvDbArc;
}

std::vector<XYZ> CKvDbArc::GripPts() const {
    return {m_Fields.geom.PtAt(0.0), m_Fields.geom.PtAt(1.0), m_Fields.geom.m_Cen};
}

bool CKvDbArc::MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt) {
    KvArcGeom& g = m_Fields.geom;
    if (!std::isfinite(i_Pt.x) || !std::isfinite(i_Pt.y) || !std::isfinite(i_Pt.z))
        return false;
    if (i_nIndex == 2) {
        g.m_Cen = i_Pt;
        return true;
    }
    if (i_nIndex > 1 || !IsOffCentre(g.m_Cen, i_Pt))
        return false;
    const double a = AngOf(g.m_Cen, i_Pt);
    const double start = i_nIndex == 0 ? a : g.m_dStartAng;
    const double end = i_nIndex == 0 ? g.EndAng() : a;
    g.m_dStartAng = start;
    const double sweep = g.SweepTo(end);
    g.m_dSweep = sweep > 0.0 ? sweep : CMT::TWO_PI;
    return true;
}

HRESULT CKvDbArc::SetByCenPts(IXYZ* i_ipCen, IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) {
    XYZ c, s, e;
    HRESULT hr = KvGetFinitePt(i_ipCen, c);
    if (SUCCEEDED(hr))
        hr = KvGetFinitePt(i_ipStartPt, s);
    if (SUCCEEDED(hr))
        hr = KvGetFinitePt(i_ipEndPt, e);
    if (FAILED(hr))
        return hr;
    if (!IsOffCentre(c, s))
        return E_INVALIDARG;
    m_Fields.geom.SetCcw(c, std::hypot(s.x - c.x, s.y - c.y), AngOf(c, s), AngOf(c, e));
    return S_OK;
}

HRESULT CKvDbArc::SetByCenRadAng(IXYZ* i_ipCen, double i_dRadius, double i_dStartAng, double i_dEndAng) {
    XYZ c;
    const HRESULT hr = KvGetFinitePt(i_ipCen, c);
    if (FAILED(hr))
        return hr;
    if (!std::isfinite(i_dRadius) || i_dRadius < 0.0 || !std::isfinite(i_dStartAng) ||
        !std::isfinite(i_dEndAng))
        return E_INVALIDARG;
    m_Fields.geom.SetCcw(c, i_dRadius, i_dStartAng, i_dEndAng);
    return S_OK;
}

HRESULT CKvDbArc::SetBy3Pts(IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* i_ipPt3, LONG i_lMode) {
    XYZ a, b, c;
    HRESULT hr = KvGetFinitePt(i_ipPt1, a);
    if (SUCCEEDED(hr))
        hr = KvGetFinitePt(i_ipPt2, b);
    if (SUCCEEDED(hr))
        hr = KvGetFinitePt(i_ipPt3, c);
    if (FAILED(hr))
        return hr;
    if (i_lMode != kKvArcBy3PtsThrough)
        return E_INVALIDARG;
    KvArcGeom arc;
    if (!KvArcBy3Pts(a, b, c, arc))
        return E_FAIL;
    m_Fields.geom = arc;
    return S_OK;
}

HRESULT CKvDbArc::GetCenter(IXYZ** o_ppCen) {
    return KvNewPt(m_Fields.geom.m_Cen, o_ppCen);
}

HRESULT CKvDbArc::GetRadius(double* o_pdRadius) {
    return KvPutValue(m_Fields.geom.m_dRadius, o_pdRadius);
}

HRESULT CKvDbArc::GetStartAng(double* o_pdAng) {
    return KvPutValue(m_Fields.geom.m_dStartAng, o_pdAng);
}

HRESULT CKvDbArc::GetEndAng(double* o_pdAng) {
    return KvPutValue(m_Fields.geom.EndAng(), o_pdAng);
}

HRESULT CKvDbArc::GetSweepAng(double* o_pdAng) {
    return KvPutValue(m_Fields.geom.m_dSweep, o_pdAng);
}

HRESULT CKvDbArc::GetMidPt(IXYZ** o_ppPt) {
    return KvNewPt(m_Fields.geom.PtAt(0.5), o_ppPt);
}

HRESULT CKvDbArc::GetNormal(IVector** o_ppNormal) {
    return KvNewVec(CVector(0.0, 0.0, m_Fields.geom.m_iSense), o_ppNormal);
}
