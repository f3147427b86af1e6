#include "src/dim/radial/KvRadDimPoints.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "src/dim/geom/KvAngularDimGeom.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

using namespace KvDimGeom;

namespace pravel::dim {

bool RadOnLine(const XYZ& i_Pt, const XYZ& i_L, const XYZ& i_R) {
    if (i_L.IsSame(i_R, SysTol()))
        return i_Pt.IsSame(i_L, SysTol());
    return std::fabs(LineFrame(i_L, i_R).LocalY(i_Pt)) <= SysTol();
}

XYZ CarriedWithSegment(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B, const XYZ& i_C, const XYZ& i_D) {
    const LineFrame from(i_A, i_B);
    XYZ p = LineFrame(i_C, i_D).ToWorld(from.LocalX(i_P), from.LocalY(i_P));
    p.z = i_P.z;
    return p;
}

CComPtr<IKvDbObject> RefPtBoundObject(IKvDbRefPt* i_ipPt) {
    CComPtr<IKvDbObject> obj;
    VARIANT path;
    VariantInit(&path);
    if (i_ipPt != nullptr)
        i_ipPt->GetReltnObj(&path, &obj);
    VariantClear(&path);
    return obj;
}

CComPtr<IKvDbObject> RefPtFirstObject(IKvDbRefPt* i_ipPt) {
    CComPtr<IKvDbObjColl> objs;
    CComPtr<IKvDbObject> first;
    if (i_ipPt != nullptr && SUCCEEDED(KvCreateDbObject(DoObjColl, &objs)) && objs != nullptr &&
        i_ipPt->GetReferenceObjects(objs) == S_OK) {
        LONG_PTR pos = 0;
        if (SUCCEEDED(objs->GetHeadPosition(&pos)) && pos != 0)
            objs->GetNext(&pos, &first);
    }
    return first;
}

bool CircleCentre(IUnknown* i_ipObj, XYZ& o_Centre) {
    CComPtr<IXYZ> cen;
    if (CComQIPtr<IGeArc> arc(i_ipObj); arc != nullptr)
        arc->GetCenter(&cen);
    else if (CComQIPtr<IGeCircle> circle(i_ipObj); circle != nullptr)
        circle->GetCenter(&cen);
    if (cen == nullptr)
        return false;
    o_Centre = PtOf(cen);
    return true;
}

void SetRefPtParaWhereItStands(IKvDbRefPt* i_ipPt, IKvDbObject* i_ipBound, double i_dFree) {
    if (i_ipPt == nullptr)
        return;
    // The parameter in the bound object's own coordinates: the direction from its centre, or the curve's.
    double para = i_dFree;
    CComPtr<IXYZ> ocs;
    if (i_ipBound != nullptr && SUCCEEDED(i_ipPt->GetOCSPt(&ocs)) && ocs != nullptr) {
        XYZ centre;
        if (CircleCentre(i_ipBound, centre))
            para = LineAngle(centre, PtOf(ocs));
        else if (CComQIPtr<IGeCurve> curve(i_ipBound); curve != nullptr)
            curve->GetPara(ocs, &para);
    }
    SAFEARRAY* tags = nullptr;
    double old = 0.0;
    i_ipPt->GetPara(&tags, &old);
    i_ipPt->SetPara(tags, para);
    if (tags != nullptr)
        SafeArrayDestroy(tags);
}

void RadMovePt(IKvDbRefPt* i_ipPt, const XYZ& i_X, const XYZ& i_C, bool i_bAnyBinding) {
    CComPtr<IXYZ> x = NewPt(i_X);
    if (i_ipPt == nullptr || x == nullptr)
        return;
    const CComPtr<IKvDbObject> bound = RefPtBoundObject(i_ipPt);
    XYZ circleCentre;
    const bool onCircle = CircleCentre(bound, circleCentre);
    i_ipPt->SetCalcPt(x);
    if (!onCircle && !i_bAnyBinding)
        return;
    SetRefPtParaWhereItStands(i_ipPt, bound, LineAngle(i_C, i_X));
    i_ipPt->SetStatus(kRadPtMovedStatus);
}

XYZ KvRadCurvature::Centre() const {
    return point + CVector(normal.x, normal.y, normal.z) * radius;
}

KvRadCurvature CurvatureAtRefPt(IKvDbRefPt* i_ipPt, IKvDbObject* i_ipObj) {
    KvRadCurvature out;
    if (i_ipPt == nullptr || i_ipObj == nullptr)
        return out;
    SAFEARRAY* tags = nullptr;
    double para = 0.0;
    i_ipPt->GetPara(&tags, &para);
    // The curve the tags name in the object, else the object itself, as the reference point finds it.
    CComPtr<IGeCurve> curve;
    if (CComQIPtr<IKvDbEntity> ent(i_ipObj); ent == nullptr || FAILED(ent->GetInnerObj(tags, &curve)))
        curve.Release();
    if (curve == nullptr)
        i_ipObj->QueryInterface(uuidof<IGeCurve>(), reinterpret_cast<void**>(&curve));
    if (tags != nullptr)
        SafeArrayDestroy(tags);
    if (curve == nullptr)
        return out;
    CComPtr<IXYZ> pt, d1, d2, normal;
    GeneratorCurveMainValue(curve, para, &pt, &d1, &d2, &normal);
    if (pt == nullptr)
        return out;
    out.point = PtOf(pt);
    out.normal = PtOf(normal);
    out.radius = CalculCurvatureOfCurve(d1, d2);
    return out;
}

} // namespace pravel::dim
