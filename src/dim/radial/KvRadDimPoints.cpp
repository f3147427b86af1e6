#include "src/dim/radial/KvRadDimPoints.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "platform/com/Variant.h"
#include "src/dim/geom/KvDimGeomHost.h"

#include <cmath>

using namespace KvDimGeom;

namespace pravel::dim {

bool RadOnLine(const XYZ& i_Pt, const XYZ& i_L, const XYZ& i_R) {
    if (i_L.IsSame(i_R, SysTol()))
        return i_Pt.IsSame(i_L, SysTol());
    return std::fabs(LineFrame(i_L, i_R).LocalY(i_Pt)) <= SysTol();
}

CComPtr<IKvDbObject> RadBoundObject(IKvDbRefPt* i_ipPt) {
    CComPtr<IKvDbObject> obj;
    VARIANT path;
    VariantInit(&path);
    if (i_ipPt != nullptr)
        i_ipPt->GetReltnObj(&path, &obj);
    VariantClear(&path);
    return obj;
}

bool RadCircleCentre(IUnknown* i_ipObj, XYZ& o_Centre) {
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

XYZ RadCarried(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B, const XYZ& i_C, const XYZ& i_D) {
    const LineFrame from(i_A, i_B);
    XYZ p = LineFrame(i_C, i_D).ToWorld(from.LocalX(i_P), from.LocalY(i_P));
    p.z = i_P.z;
    return p;
}

void RadMovePt(IKvDbRefPt* i_ipPt, const XYZ& i_X, const XYZ& i_C, bool i_bAnyBinding) {
    CComPtr<IXYZ> x = NewPt(i_X);
    if (i_ipPt == nullptr || x == nullptr)
        return;
    const CComPtr<IKvDbObject> bound = RadBoundObject(i_ipPt);
    XYZ circleCentre;
    const bool onCircle = RadCircleCentre(bound, circleCentre);
    i_ipPt->SetCalcPt(x);
    if (!onCircle && !i_bAnyBinding)
        return;
    // The parameter in the bound object's own coordinates: the direction from its centre, or the curve's.
    double para = LineAngle(i_C, i_X);
    CComPtr<IXYZ> ocs;
    if (bound != nullptr && SUCCEEDED(i_ipPt->GetOCSPt(&ocs)) && ocs != nullptr) {
        if (onCircle)
            para = LineAngle(circleCentre, PtOf(ocs));
        else if (CComQIPtr<IGeCurve> curve(bound); curve != nullptr)
            curve->GetPara(ocs, &para);
    }
    SAFEARRAY* tags = nullptr;
    double old = 0.0;
    i_ipPt->GetPara(&tags, &old);
    i_ipPt->SetPara(tags, para);
    if (tags != nullptr)
        SafeArrayDestroy(tags);
    i_ipPt->SetStatus(kRadPtMovedStatus);
}

} // namespace pravel::dim
