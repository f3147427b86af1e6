/*
 * Gives the radius dimension tests a curve entity whose inner geometry is a circle in the XY
 * plane. Create builds entity and geometry and registers the identity, which the entity's
 * destructor unregisters. The geometry methods share one scale, kTwoPi per unit of parameter, and
 * read centre and radius at each call, so a test can change either and the next result follows.
 */
#include "tests/dim/radial/KvTestRoundCurve.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IVector.h"
#include "host/idl/IXYZ.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// A null output means the vector is not wanted and counts as success; otherwise the caller
// receives the one reference.
HRESULT NewVector(double i_dX, double i_dY, IVector** o_ppVec) {
    if (o_ppVec == nullptr)
        return S_OK;
    CComPtr<IVector> v;
    const HRESULT hr = KvCreateMathObject(MoVector, &v);
    if (FAILED(hr) || v == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    v->PutXYZ(i_dX, i_dY, 0.0);
    *o_ppVec = v.Detach();
    return S_OK;
}

} // namespace

CComPtr<IKvDbObject> KvTestRoundCurve::Create(const XYZ& i_Centre, double i_dRadius,
                                              KvTestRoundGeom** o_ppGeom) {
    CComObject<KvTestRoundCurve>* curve = nullptr;
    CComObject<KvTestRoundGeom>* geom = nullptr;
    if (FAILED(CComObject<KvTestRoundCurve>::CreateInstance(&curve)))
        return nullptr;
    // CreateInstance leaves the reference count at zero: this pointer takes the first reference,
    // and releases the entity if the geometry cannot be created.
    CComPtr<IKvDbObject> obj(static_cast<IKvDbEntity*>(curve));
    if (FAILED(CComObject<KvTestRoundGeom>::CreateInstance(&geom)))
        return nullptr;
    geom->m_Centre = i_Centre;
    geom->m_dRadius = i_dRadius;
    curve->m_ipCurve = static_cast<IGeCurve*>(geom);
    curve->m_PID.m_pObject = obj;
    CPIDManager::SetSelfPID(obj);
    // Handed out without AddRef: the entity's m_ipCurve keeps the geometry alive, so the caller
    // must hold the entity and not release this pointer.
    if (o_ppGeom != nullptr)
        *o_ppGeom = geom;
    return obj;
}

KvTestRoundCurve::~KvTestRoundCurve() {
    CPIDManager::Unregister(&m_PID);
}

HRESULT KvTestRoundCurve::GetPID(PID** o_ppPID) {
    *o_ppPID = &m_PID;
    return S_OK;
}

HRESULT KvTestRoundCurve::GetID(LONG* o_plID) {
    *o_plID = m_PID.m_lID;
    return S_OK;
}

HRESULT KvTestRoundCurve::GetInnerObj(SAFEARRAY*, IGeCurve** o_ppCurve) {
    return m_ipCurve.CopyTo(o_ppCurve);
}

HRESULT KvTestRoundGeom::GetPt(double i_dPara, IXYZ** o_ppPt) {
    CComPtr<IXYZ> pt;
    const HRESULT hr = KvCreateMathObject(MoXYZ, &pt);
    if (FAILED(hr) || pt == nullptr)
        return E_OUTOFMEMORY;
    const double a = kTwoPi * i_dPara;
    pt->PutXYZ(m_Centre.x + m_dRadius * std::cos(a), m_Centre.y + m_dRadius * std::sin(a), 0.0);
    *o_ppPt = pt.Detach();
    return S_OK;
}

HRESULT KvTestRoundGeom::GetPara(IXYZ* i_ipPt, double* o_pdPara) {
    double x = 0, y = 0, z = 0;
    i_ipPt->GetXYZ(&x, &y, &z);
    // atan2 gives -0.5 to 0.5 of a turn; the negative half moves up by one, so straight below the
    // centre -0.25 becomes 0.75.
    double t = std::atan2(y - m_Centre.y, x - m_Centre.x) / kTwoPi;
    *o_pdPara = t < 0.0 ? t + 1.0 : t;
    return S_OK;
}

HRESULT KvTestRoundGeom::GetAllVals(double i_dPara, IXYZ* io_ipPt, IVector** o_ppD1, IVector** o_ppD2,
                                    IVector** o_ppNorm) {
    const double a = kTwoPi * i_dPara, c = std::cos(a), s = std::sin(a);
    if (io_ipPt != nullptr)
        io_ipPt->PutXYZ(m_Centre.x + m_dRadius * c, m_Centre.y + m_dRadius * s, 0.0);
    // By length: the unit tangent, the curvature vector towards the centre, the outward normal.
    HRESULT hr = NewVector(-s, c, o_ppD1);
    // The length is 1 / radius, so the radius must not be zero: radius 10 at parameter 0.25 gives
    // (0, -0.1).
    if (SUCCEEDED(hr))
        hr = NewVector(-c / m_dRadius, -s / m_dRadius, o_ppD2);
    if (SUCCEEDED(hr))
        hr = NewVector(c, s, o_ppNorm);
    return hr;
}
