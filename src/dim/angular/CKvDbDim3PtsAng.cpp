#include "src/dim/angular/CKvDbDim3PtsAng.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/angular/KvAngDimProps.h"
#include "src/dim/angular/KvAngDimText.h"
#include "src/dim/base/KvDimQelWrapper.h"
#include "src/entity/KvMirrol.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDim3PtsAng, CKvDbDim3PtsAng)

using namespace KvDimGeom;

namespace {
constexpr UINT kThreePointGroupString = 42322;
} // namespace

// Points.

HRESULT CKvDbDim3PtsAng::SetMember(IKvDbRefPt* io_ipMember, IKvDbRefPt* i_ipPt, bool i_bVertex) {
    const CKvLibraryLock lock;
    const HRESULT hr = CopyInto(io_ipMember, i_ipPt);
    if (FAILED(hr))
        return hr;
    if (HasDispData())
        FollowPoint(i_bVertex);
    return S_OK;
}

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

void CKvDbDim3PtsAng::SwapSides() {
    CComPtr<IKvDbRelation> start;
    if (m_ipSPt == nullptr || m_ipEPt == nullptr || FAILED(m_ipSPt->Clone(&start)) || start == nullptr)
        return;
    m_ipSPt->CopyFrom(m_ipEPt);
    m_ipEPt->CopyFrom(start);
}

// On a generated dimension the location chooses the sector: one that lies in the other sector exchanges the
// sides, so that the sector holding it is measured, and it goes to the sector's bisector at its distance.
HRESULT CKvDbDim3PtsAng::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (i_ipPt == nullptr)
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
    if (i_ipTopPt == nullptr || i_ipSPt == nullptr || i_ipEPt == nullptr || i_ipLocPt == nullptr)
        return E_INVALIDARG;
    if (m_ipTopPt == nullptr || m_ipSPt == nullptr || m_ipEPt == nullptr)
        return E_UNEXPECTED;
    CopyInto(m_ipTopPt, i_ipTopPt);
    CopyInto(m_ipSPt, i_ipSPt);
    CopyInto(m_ipEPt, i_ipEPt);
    m_Data.dValue = i_dVal;
    put_Tolerance(i_ipTol);
    put_Prefix(i_bsPrefix);
    put_Postfix(i_bsPostfix);
    put_NoteText(i_bsNote);
    if (i_ipStyle != nullptr)
        put_RefDimStyle(i_ipStyle);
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
    RecalcMeasuredValue();
    bool user = false;
    const HRESULT hr = KvAngDimTakeText(style, m_Data.dValue, i_bsText, m_Data.sBaseValue, user);
    if (user)
        SetFlag(KVDIM_USERTEXT, true);
    return FAILED(hr) ? hr : S_OK;
}

// The measured value and its text.

HRESULT CKvDbDim3PtsAng::RecalcMeasuredValue() {
    if ((m_Data.ulFlags & KVDIM_LOCKVALUE) != 0)
        return S_OK;
    m_Data.dValue = Sweep(Points(true));
    return S_OK;
}

HRESULT CKvDbDim3PtsAng::RegenBaseValue(BSTR* o_pbVal) {
    const CKvLibraryLock lock;
    if (o_pbVal == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    return KvAngDimBaseValue(style, m_Data.dValue, o_pbVal);
}

HRESULT CKvDbDim3PtsAng::RegenText(BSTR* o_pbsText) {
    return RegenTextBy(&KvAngDimComposeText, o_pbsText);
}

// Transform, copy and grips.

// A mirroring matrix turns the sense of rotation over: the sides are exchanged so that the same geometric
// angle stays measured.
HRESULT CKvDbDim3PtsAng::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    for (IKvDbRefPt* pt : RefPts())
        if (pt != nullptr)
            pt->Trans(i_ipMat);
    CComPtr<GeomCalcService> geom;
    VARIANT_BOOL mirror = VARIANT_FALSE;
    if (SUCCEEDED(KvCreateMathObject(MoGeomCalc, &geom)) && geom != nullptr)
        geom->IsMirror(i_ipMat, &mirror);
    if (mirror == VARIANT_TRUE)
        SwapSides();
    TransDimension(i_ipMat);
    return S_OK;
}

HRESULT CKvDbDim3PtsAng::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbDim3PtsAng> src;
    if (FAILED(i_ipSource->QueryInterface(uuidof<IKvDbDim3PtsAng>(), reinterpret_cast<void**>(&src))) ||
        src == nullptr)
        return S_FALSE;
    if (src.p == static_cast<IKvDbDim3PtsAng*>(this))
        return S_OK;
    using Getter = HRESULT (IKvDbDim3PtsAng::*)(IKvDbRefPt**);
    using Setter = HRESULT (IKvDbDim3PtsAng::*)(IKvDbRefPt*);
    const std::pair<Getter, Setter> points[] = {
        {&IKvDbDim3PtsAng::get_TopPt, &IKvDbDim3PtsAng::put_TopPt},
        {&IKvDbDim3PtsAng::get_SPt, &IKvDbDim3PtsAng::put_SPt},
        {&IKvDbDim3PtsAng::get_EPt, &IKvDbDim3PtsAng::put_EPt},
    };
    for (const auto& [get, put] : points) {
        CComPtr<IKvDbRefPt> pt;
        if (SUCCEEDED((src->*get)(&pt)) && pt != nullptr)
            (this->*put)(pt);
    }
    LONG drag = 0;
    if (SUCCEEDED(src->get_DragTxtLoc(&drag)))
        m_lDragTxtLoc = drag;
    DimBase::CopyFrom(i_ipSource);
    return S_OK;
}

HRESULT CKvDbDim3PtsAng::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    if (i_ipGrip == nullptr)
        return E_INVALIDARG;
    if (i_ipCurCoord != nullptr && o_pbValid != nullptr)
        *o_pbValid = VARIANT_TRUE;
    LONG id = -1;
    i_ipGrip->get_ID(&id);
    CComPtr<IXYZ> pos;
    i_ipGrip->get_Position(&pos);
    if (pos != nullptr) {
        if (id >= kKv3PtsGripTop && id <= kKv3PtsGripE) {
            if (IKvDbRefPt* pt = RefPts()[static_cast<std::size_t>(id)]; pt != nullptr)
                pt->SetCalcPt(pos);
            RecalcMeasuredValue();
            if (HasDispData())
                FollowPoint(id == kKv3PtsGripTop);
        } else if (id == kKv3PtsGripLoc) {
            put_LocPt(pos);
        }
    }
    Generate();
    return S_OK;
}

// Properties, category and wrapper.

HRESULT CKvDbDim3PtsAng::GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    DimBase::GetPropGroupColl(io_ipColl);
    const CKvMirrolResourceScope mirrol;
    return KvAngDimAppendPropGroup(io_ipColl, kThreePointGroupString);
}

HRESULT CKvDbDim3PtsAng::GetPropVal(IKvDbProperty* io_ipProp) {
    const CKvLibraryLock lock;
    return KvAngDimGetPropValOr(this, io_ipProp, [&] { return DimBase::GetPropVal(io_ipProp); });
}

HRESULT CKvDbDim3PtsAng::SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) {
    const CKvLibraryLock lock;
    return KvAngDimSetPropValOr(
        this, i_ipProp, [&] { return DimBase::SetPropVal(i_ipProp, io_ipInfluenced); }, [&] { Generate(); });
}

HRESULT CKvDbDim3PtsAng::FilterMatchProp(IKvDbProperty* i_ipProp) {
    const CKvLibraryLock lock;
    return KvAngDimFilterMatchPropOr(i_ipProp, [&] { return DimBase::FilterMatchProp(i_ipProp); });
}

HRESULT CKvDbDim3PtsAng::GetCategoryName(BSTR* o_pbsName) {
    const CKvLibraryLock lock;
    if (o_pbsName == nullptr)
        return E_INVALIDARG;
    *o_pbsName = KvLoadMirrolString(kThreePointGroupString);
    return *o_pbsName == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT CKvDbDim3PtsAng::CreateQelWrapper(QelObject** o_ppWrapper) {
    const CKvLibraryLock lock;
    return KvCreateDimQelWrapper(CLSID_KvDbDim3PtsAng, this, o_ppWrapper);
}
