#include "src/dim/angular/CKvDbDim3PtsAng.h"

#include "host/nls/KvMirrolResource.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/KvAngDimProps.h"
#include "src/dim/angular/KvAngDimText.h"
#include "src/dim/base/KvDimQelWrapper.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDim3PtsAng, CKvDbDim3PtsAng)

using namespace KvDimGeom;

namespace {} // namespace

// Points.

// A moved vertex keeps the location in the sector it lay in; a moved side puts it back into the measured
// sector. A text of the user's keeps the value: for the vertex either Text or IsUserText, for a side both.
void CKvDbDim3PtsAng::FollowPoint(bool i_bVertex) {
    const Pts pts = Points(true);
    const double A = Sweep(pts);
    const bool other = i_bVertex && Side(m_ipLocPt, pts) <= 0;
    PlaceLocAtMiddle(pts, other);
    const bool textSet = m_Data.sText.GetLength() > 0;
    const bool keep = i_bVertex ? textSet || IsUserTextNow() : textSet && IsUserTextNow();
    if (!keep)
        m_Data.dValue = A;
}

// On a generated dimension the location chooses the sector: one that lies in the other sector exchanges the
// sides, so that the sector holding it is measured, and it goes to the sector's bisector at its distance.
HRESULT CKvDbDim3PtsAng::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    if (!HasDispData())
        return m_ipLocPt->PutIXYZ(i_ipPt);
    Pts pts = Points(true);
    VARIANT_BOOL together = VARIANT_FALSE;
    m_ipLocPt->IsSame(m_ipTxtLocPt, &together);
    m_ipLocPt->PutIXYZ(i_ipPt);
    const double r = PtOf(pts.top).GetDistToPt(PtOf(m_ipLocPt));
    if (Side(m_ipLocPt, pts) <= 0) {
        SwapSides();
        pts = Points(true);
    }
    const XYZ mid = ArcMiddle(pts, r, false);
    m_ipLocPt->PutXYZ(mid.x, mid.y, mid.z);
    m_Data.dValue = Sweep(pts);
    if (Side(m_ipLocPt, pts) == 0)
        m_Data.dValue = 2.0 * kPi - m_Data.dValue;
    if (together == VARIANT_TRUE)
        m_ipTxtLocPt->PutIXYZ(m_ipLocPt);
    return S_OK;
}

// The given points are copied, never kept; the value is measured before the text is compared with it.
HRESULT CKvDbDim3PtsAng::SetPara(IKvDbRefPt* i_ipTopPt, IKvDbRefPt* i_ipSPt, IKvDbRefPt* i_ipEPt,
                                 IXYZ* i_ipLocPt, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                                 IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote,
                                 int i_iDragTxtLoc) {
    const CKvLibraryLock lock;
    const HRESULT hr = SetParaCommon({i_ipTopPt, i_ipSPt, i_ipEPt}, i_ipLocPt, i_dVal, i_ipStyle, i_ipTol,
                                     i_bsPrefix, i_bsPostfix, i_bsNote);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    m_lDragTxtLoc = i_iDragTxtLoc;
    Pts pts = Points(true);
    const double r = PtOf(pts.top).GetDistToPt(PtOf(i_ipLocPt));
    if (Side(i_ipLocPt, pts) <= 0) {
        CopyInto(m_ipSPt, i_ipEPt);
        CopyInto(m_ipEPt, i_ipSPt);
        pts = Points(true);
    }
    const XYZ mid = ArcMiddle(pts, r, false);
    m_ipLocPt->PutXYZ(mid.x, mid.y, mid.z);
    m_ipTxtLocPt->PutIXYZ(m_ipLocPt);
    return RemeasureAndTakeText(style, i_bsText, &KvAngDimTakeText);
}

// The measured value and its text.

HRESULT CKvDbDim3PtsAng::RecalcMeasuredValue() {
    if ((m_Data.ulFlags & KVDIM_LOCKVALUE) != 0)
        return S_FALSE;
    m_Data.dValue = Sweep(Points(true));
    return S_OK;
}

HRESULT CKvDbDim3PtsAng::RegenBaseValue(BSTR* o_pbVal) {
    return KvAngDimRegenBaseValue(this, m_Data.dValue, o_pbVal);
}

HRESULT CKvDbDim3PtsAng::RegenText(BSTR* o_pbsText) {
    return RegenTextBy(&KvAngDimComposeText, o_pbsText);
}

// Grips and copy.

void CKvDbDim3PtsAng::PointGripped(LONG i_lId) {
    if (HasDispData())
        FollowPoint(i_lId == kKv3PtsGripTop);
}

void CKvDbDim3PtsAng::CopyOwnFrom(IKvDbDim3PtsAng* i_ipSource) {
    LONG drag = 0;
    if (SUCCEEDED(i_ipSource->get_DragTxtLoc(&drag)))
        m_lDragTxtLoc = drag;
}
