#include "src/dim/angular/CKvDbDimArcLen.h"

#include "host/idl/IGeArc.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/KvAngDimProps.h"
#include "src/dim/base/KvDimQelWrapper.h"
#include "src/dim/geom/KvRefPtCheck.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDimArcLen, CKvDbDimArcLen)

using namespace KvDimGeom;

namespace {} // namespace

// Points and the value.

void CKvDbDimArcLen::FollowPoint(bool i_bCentre) {
    const Pts pts = Points(true);
    PlaceLocAtMiddle(pts, i_bCentre && Side(m_ipLocPt, pts) <= 0);
    if (m_Data.sText.GetLength() == 0)
        RecalcMeasuredValue();
}

// A dragged location only chooses the radius of the dimension arc.
HRESULT CKvDbDimArcLen::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    if (!HasDispData())
        return m_ipLocPt->PutIXYZ(i_ipPt);
    VARIANT_BOOL together = VARIANT_FALSE;
    m_ipLocPt->IsSame(m_ipTxtLocPt, &together);
    const Pts pts = Points(true);
    const XYZ mid = ArcMiddle(pts, PtOf(pts.top).GetDistToPt(PtOf(i_ipPt)), false);
    m_ipLocPt->PutXYZ(mid.x, mid.y, mid.z);
    if (together == VARIANT_TRUE)
        m_ipTxtLocPt->PutIXYZ(m_ipLocPt);
    return S_OK;
}

// The given points are copied, never kept; the arc is measured before the text is compared with its value.
HRESULT CKvDbDimArcLen::SetPara(IKvDbRefPt* i_ipTopPt, IKvDbRefPt* i_ipSPt, IKvDbRefPt* i_ipEPt,
                                IXYZ* i_ipLocPt, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                                IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) {
    const CKvLibraryLock lock;
    const HRESULT hr = SetParaCommon({i_ipTopPt, i_ipSPt, i_ipEPt}, i_ipLocPt, i_dVal, i_ipStyle, i_ipTol,
                                     i_bsPrefix, i_bsPostfix, i_bsNote);
    if (FAILED(hr))
        return hr;
    RecalcMeasuredValue();
    put_BaseValue(i_bsText);
    const Pts pts = Points(true);
    const double r = PtOf(pts.top).GetDistToPt(PtOf(i_ipLocPt));
    const XYZ mid = ArcMiddle(pts, r, Side(i_ipLocPt, pts) <= 0);
    m_ipLocPt->PutXYZ(mid.x, mid.y, mid.z);
    m_ipTxtLocPt->PutIXYZ(m_ipLocPt);
    return S_OK;
}

// The scale of the first point bound to an object that has one.
HRESULT CKvDbDimArcLen::GetValueScale(double* o_pdScale) {
    if (o_pdScale == nullptr)
        return E_INVALIDARG;
    *o_pdScale = 1.0;
    for (IKvDbRefPt* pt : RefPts())
        if (GetRefPtObjScale(pt, o_pdScale) == 1)
            break;
    return S_OK;
}

// The length of the arc from SPt counter-clockwise to EPt about TopPt: its radius times its sweep.
HRESULT CKvDbDimArcLen::RecalcMeasuredValue() {
    if ((m_Data.ulFlags & KVDIM_LOCKVALUE) != 0)
        return S_FALSE;
    const Pts pts = Points(true);
    CComPtr<IGeArc> arc;
    double radius = 0.0, sweep = 0.0;
    if (SUCCEEDED(KvCreateMathObject(MoGeArc, &arc)) && arc != nullptr &&
        SUCCEEDED(arc->SetByCenPts(pts.top, pts.s, pts.e))) {
        arc->GetRadius(&radius);
        arc->GetSweepAng(&sweep);
    } else {
        radius = PtOf(pts.top).GetDistToPt(PtOf(pts.s));
        sweep = Sweep(pts);
    }
    m_Data.dValue = radius * sweep;
    return S_OK;
}
