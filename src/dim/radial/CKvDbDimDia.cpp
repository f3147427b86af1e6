#include "src/dim/radial/CKvDbDimDia.h"

#include "host/nls/KvMirrolResource.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimFamilyRecord.h"
#include "src/dim/base/KvDimQelWrapper.h"
#include "src/dim/base/KvDimStatus.h"
#include "src/dim/base/RefreshFitDeviations.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimPointRelations.h"
#include "src/dim/geom/KvDimRefPts.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/radial/KvRadDimPoints.h"
#include "src/dim/radial/KvRadDimProps.h"

#include <memory>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimDia, CKvDbDimDia)

using namespace KvDimGeom;

CKvDbDimDia::CKvDbDimDia() {
    m_Data.sPrefix = CString(u"%c");
}

CKvDbDimDia::~CKvDbDimDia() = default;

HRESULT CKvDbDimDia::FinalConstruct() {
    HRESULT hr = FinalConstructDimension();
    for (CComPtr<IKvDbRefPt>* member : {std::addressof(m_ipDimLPt), std::addressof(m_ipDimRPt)}) {
        if (SUCCEEDED(hr))
            hr = KvCreateDbObject(DoDbRefPt, &member->p);
        if (SUCCEEDED(hr) && *member == nullptr)
            hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr))
            (*member)->SetStatus(pravel::dim::kRadPtMovedStatus);
    }
    return FAILED(hr) ? hr : CreateTexts();
}

void CKvDbDimDia::FinalRelease() {
    ReleaseTexts();
    m_ipDimRPt.Release();
    m_ipDimLPt.Release();
    FinalReleaseDimension();
}

HRESULT CKvDbDimDia::CreateQelWrapper(QelObject** o_ppWrapper) {
    return KvNewDimQelWrapper<QelDbDiameterDim>(this, o_ppWrapper);
}

// Points.

bool CKvDbDimDia::IsGenerated() {
    return pravel::dim::HasDispData(m_ipDispData);
}

XYZ CKvDbDimDia::LPt(bool i_bUpdate) const {
    return PtOf(pravel::dim::CalcPts<1>({m_ipDimLPt.p}, i_bUpdate)[0]);
}

XYZ CKvDbDimDia::RPt(bool i_bUpdate) const {
    return PtOf(pravel::dim::CalcPts<1>({m_ipDimRPt.p}, i_bUpdate)[0]);
}

std::u16string CKvDbDimDia::RegenTextNow() {
    CComBSTR text;
    RegenText(&text);
    return std::u16string(KvDimString(text).View());
}

void CKvDbDimDia::PlaceTextOn(IKvDimStyle* i_ipStyle, const XYZ& i_L, const XYZ& i_R) {
    if (i_ipStyle == nullptr)
        return;
    XYZ place;
    PlaceDimTxt(i_ipStyle, m_Data.dPaperScale, kDimTypeDia, RegenTextNow(),
                CalLinearDimTextDir(i_ipStyle, i_L, i_R), i_L, i_R, PtOf(m_ipLocPt), place, m_lDragTxtLoc);
    m_ipTxtLocPt->PutXYZ(place.x, place.y, place.z);
}

// The setter of everything: what is refused is refused before anything changes.

HRESULT CKvDbDimDia::SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, LONG i_lDragTxtLoc,
                             double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                             BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) {
    const CKvLibraryLock lock;
    if (i_ipLPt == nullptr || i_ipRPt == nullptr || i_ipLocPt == nullptr)
        return E_INVALIDARG;
    if (m_ipDimLPt == nullptr || m_ipDimRPt == nullptr || m_ipLocPt == nullptr)
        return E_UNEXPECTED;
    if (i_ipStyle != nullptr && CComQIPtr<IKvDbObject>(i_ipStyle) == nullptr)
        return E_INVALIDARG;
    const CString given = KvDimString(i_bsText);
    if (given.GetLength() > 0 && i_ipStyle == nullptr) {
        // A text is compared with the formatted value, which needs a style.
        CComPtr<IKvDimStyle> current;
        if (get_RefDimStyle(&current) != S_OK || current == nullptr)
            return E_FAIL;
    }
    for (auto [member, from] : {std::pair{m_ipDimLPt.p, i_ipLPt}, std::pair{m_ipDimRPt.p, i_ipRPt}}) {
        if (from != member)
            member->CopyFrom(from);
        member->SetStatus(pravel::dim::kRadPtMovedStatus);
    }
    m_Data.dValue = i_dVal;
    m_lDragTxtLoc = i_lDragTxtLoc;
    put_Tolerance(i_ipTol);
    m_ipLocPt->PutIXYZ(i_ipLocPt);
    put_Prefix(i_bsPrefix);
    put_Postfix(i_bsPostfix);
    put_NoteText(i_bsNote);
    if (i_ipStyle != nullptr)
        put_RefDimStyle(i_ipStyle);
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    RecalcMeasuredValue();
    CComBSTR base;
    RegenBaseValue(&base);
    if (given.GetLength() > 0) {
        m_Data.sBaseValue = given;
        if (KvDimString(base) != given)
            SetFlag(KVDIM_USERTEXT, true);
    } else {
        m_Data.sBaseValue = KvDimString(base);
    }
    PlaceTextOn(style, LPt(), RPt());
    return S_OK;
}

// The value.

HRESULT CKvDbDimDia::GetValueScale(double* o_pdScale) {
    if (o_pdScale == nullptr)
        return E_INVALIDARG;
    *o_pdScale = pravel::dim::RefPtsObjScale(m_ipDimLPt, m_ipDimRPt);
    return S_OK;
}

HRESULT CKvDbDimDia::RecalcMeasuredValue() {
    const CKvLibraryLock lock;
    VARIANT_BOOL locked = VARIANT_FALSE;
    get_IsLockValue(&locked);
    if (locked == VARIANT_TRUE || m_ipDimLPt == nullptr || m_ipDimRPt == nullptr)
        return S_FALSE;
    CComPtr<IXYZ> l, r;
    if (FAILED(m_ipDimLPt->GetCalcPt(VARIANT_TRUE, &l)) || l == nullptr ||
        FAILED(m_ipDimRPt->GetCalcPt(VARIANT_TRUE, &r)) || r == nullptr)
        return S_FALSE;
    m_Data.dValue = PtOf(l).GetDistToPt(PtOf(r));
    return S_OK;
}

HRESULT CKvDbDimDia::RegenBaseValue(BSTR* o_pbVal) {
    const CKvLibraryLock lock;
    if (o_pbVal == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) != S_OK || style == nullptr)
        return E_FAIL;
    if (m_Data.sText.GetLength() == 0)
        pravel::dim::RefreshFitDeviations(m_ipTolerance, style, ShownValue());
    return FormatBaseValue(style, o_pbVal);
}

// Copy and transform.

HRESULT CKvDbDimDia::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    if (CComQIPtr<IKvDbDimDia> src(i_ipSource); src != nullptr && src.p != this) {
        for (auto [get, member] : {std::pair{&IKvDbDimDia::get_DimLPt, m_ipDimLPt.p},
                                   std::pair{&IKvDbDimDia::get_DimRPt, m_ipDimRPt.p}}) {
            CComPtr<IKvDbRefPt> pt;
            if (SUCCEEDED((src->*get)(&pt)) && pt != nullptr && member != nullptr && pt.p != member)
                member->CopyFrom(pt);
        }
        LONG drag = 0;
        if (SUCCEEDED(src->get_DragTxtLoc(&drag)))
            m_lDragTxtLoc = drag;
    }
    return DimBase::CopyFrom(i_ipSource);
}

HRESULT CKvDbDimDia::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    pravel::dim::TransRefPts(std::array<IKvDbRefPt*, 2>{m_ipDimLPt.p, m_ipDimRPt.p}, i_ipMat);
    return TransDimension(i_ipMat);
}

// Relations and status.

HRESULT CKvDbDimDia::GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    pravel::dim::AddPointRelations(i_lRelnType, io_ipColl, {m_ipDimLPt.p, m_ipDimRPt.p});
    return DimBase::GetRelations(i_lRelnType, io_ipColl);
}

HRESULT CKvDbDimDia::IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) {
    const CKvLibraryLock lock;
    const HRESULT hr = DimBase::IsDirectRelateTo(i_lStatus, i_ipObj, o_pbRelate);
    if (FAILED(hr))
        return hr;
    pravel::dim::AskPointsRelate(i_lStatus, i_ipObj, o_pbRelate, {m_ipDimLPt.p, m_ipDimRPt.p});
    return S_OK;
}

HRESULT CKvDbDimDia::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    DimBase::UpdateRelation(i_lpIdMap, i_ipDb);
    pravel::dim::UpdatePointRelations(i_lpIdMap, i_ipDb, {m_ipDimLPt.p, m_ipDimRPt.p});
    return S_OK;
}

HRESULT CKvDbDimDia::AssertValid() {
    const CKvLibraryLock lock;
    DimBase::AssertValid();
    return pravel::dim::AssertPointsValid({m_ipDimLPt.p, m_ipDimRPt.p});
}

HRESULT CKvDbDimDia::DeduceStatusFromRelations() {
    const CKvLibraryLock lock;
    return KvDimDeduceStatus(*m_pPID, m_OverrideMap, {m_ipRefDimStyle.p, m_ipDimLPt.p, m_ipDimRPt.p});
}

// Record: the common record, then each end's own record.

HRESULT CKvDbDimDia::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = DimBase::SaveData(i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipDimLPt);
    if (SUCCEEDED(hr))
        hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipDimRPt);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvDbDimDia::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = DimBase::LoadData(i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipDimLPt, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipDimRPt, m_LoadCommit);
    return FAILED(hr) ? hr : S_OK;
}

// Properties: the four of the radial dimensions in the diameter's group.

HRESULT CKvDbDimDia::GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    DimBase::GetPropGroupColl(io_ipColl);
    const CKvMirrolResourceScope mirrol;
    return KvRadDimAppendPropGroup(io_ipColl, kDiameterGroupString);
}

HRESULT CKvDbDimDia::GetPropVal(IKvDbProperty* io_ipProp) {
    const CKvLibraryLock lock;
    const HRESULT hr = KvRadDimGetPropVal(this, io_ipProp);
    return hr == S_FALSE ? DimBase::GetPropVal(io_ipProp) : hr;
}

HRESULT CKvDbDimDia::SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) {
    const CKvLibraryLock lock;
    const HRESULT hr = KvRadDimSetPropVal(this, i_ipProp);
    if (hr == S_FALSE)
        return DimBase::SetPropVal(i_ipProp, io_ipInfluenced);
    if (FAILED(hr))
        return hr;
    Generate();
    return S_OK;
}

HRESULT CKvDbDimDia::FilterMatchProp(IKvDbProperty* i_ipProp) {
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    return KvRadDimIsMatchKey(key) ? S_OK : DimBase::FilterMatchProp(i_ipProp);
}
