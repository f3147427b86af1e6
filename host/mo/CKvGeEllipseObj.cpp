/*
 * Exposes an ellipse or elliptical arc to COM callers, with the mathematics left to the
 * KvEllipseGeom in m_Fields. Setters convert their interface arguments to plain values first and
 * stop on failure; a false result from the geometry becomes E_INVALIDARG. Getters read the
 * geometry directly.
 */
#include "host/mo/CKvGeEllipseObj.h"

#include "host/mo/MathObjects.h"

HRESULT KvCreateGeEllipse(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvGeEllipseObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvGeEllipseObj::NewCopy(IGeCurve** o_ppCurve) {
    *o_ppCurve = nullptr;
    CComObject<CKvGeEllipseObj>* p = nullptr;
    const HRESULT hr = CComObject<CKvGeEllipseObj>::CreateInstance(&p);
    if (FAILED(hr))
        return hr;
    // Copies the whole Fields struct, so a member added there is copied too.
    p->m_Fields = m_Fields;
    // CreateInstance returns the object with a reference count of zero; this QueryInterface takes
    // the caller's reference.
    return p->QueryInterface(o_ppCurve);
}

HRESULT CKvGeEllipseObj::CopyGeomFrom(IGeCurve* i_ipCurve) {
    CComQIPtr<IKvHostCurveData> data(i_ipCurve);
    // Null for a null curve, an object without IKvHostCurveData and a curve of another kind alike;
    // the ellipse then stays unchanged.
    const auto* geom = data ? dynamic_cast<const KvEllipseGeom*>(&data->CurveGeom()) : nullptr;
    if (geom == nullptr)
        return E_INVALIDARG;
    m_Fields.geom = *geom;
    return S_OK;
}

HRESULT CKvGeEllipseObj::Trans(IMatrix* i_ipMat) {
    CMatrix m;
    const HRESULT hr = KvGetMat(i_ipMat, m);
    if (FAILED(hr))
        return hr;
    return m_Fields.geom.Trans(m) ? S_OK : E_INVALIDARG;
}

HRESULT CKvGeEllipseObj::SetByCenAxes(IXYZ* i_ipCen, double i_dMajorRadius, double i_dMinorRadius,
                                      double i_dRotation, double i_dStartAng, double i_dEndAng) {
    XYZ c;
    const HRESULT hr = KvGetPt(i_ipCen, c);
    if (FAILED(hr))
        return hr;
    return m_Fields.geom.Set(c, i_dMajorRadius, i_dMinorRadius, i_dRotation, i_dStartAng, i_dEndAng)
               ? S_OK
               : E_INVALIDARG;
}

HRESULT CKvGeEllipseObj::GetCenter(IXYZ** o_ppCen) {
    return KvNewPt(m_Fields.geom.m_Cen, o_ppCen);
}
HRESULT CKvGeEllipseObj::GetMajorRadius(double* o_pdRadius) {
    return KvPutValue(m_Fields.geom.m_dMajor, o_pdRadius);
}
HRESULT CKvGeEllipseObj::GetMinorRadius(double* o_pdRadius) {
    return KvPutValue(m_Fields.geom.m_dMinor, o_pdRadius);
}
HRESULT CKvGeEllipseObj::GetRotation(double* o_pdAng) {
    return KvPutValue(m_Fields.geom.m_dRotation, o_pdAng);
}
HRESULT CKvGeEllipseObj::GetStartAng(double* o_pdAng) {
    return KvPutValue(m_Fields.geom.m_dStartAng, o_pdAng);
}
HRESULT CKvGeEllipseObj::GetEndAng(double* o_pdAng) {
    // Obtained from a method, while the other getters return stored members.
    return KvPutValue(m_Fields.geom.EndAng(), o_pdAng);
}
