#include "src/dim/radial/CKvDbDimRad.h"

#include "host/qel/QelDbDimensions.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimQelWrapper.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimPointRelations.h"
#include "src/dim/geom/KvDimRefPts.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDimRad, CKvDbDimRad)

using namespace KvDimGeom;

CKvDbDimRad::CKvDbDimRad() {
    m_Data.sPrefix = CString(u"R");
}

CKvDbDimRad::~CKvDbDimRad() = default;

HRESULT CKvDbDimRad::FinalConstruct() {
    const HRESULT hr = FinalConstructDimension();
    return FAILED(hr) ? hr : CreateTexts();
}

void CKvDbDimRad::FinalRelease() {
    ReleaseTexts();
    FinalReleaseDimension();
}

HRESULT CKvDbDimRad::CreateQelWrapper(QelObject** o_ppWrapper) {
    return KvNewDimQelWrapper<QelDbRadiusDim>(this, o_ppWrapper);
}

// Points.

XYZ CKvDbDimRad::Centre() const {
    return PtOf(m_ipCenPt);
}

// The setter of everything: what is refused is refused before anything changes.

HRESULT CKvDbDimRad::SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, IXYZ* i_ipCenPt,
                             LONG i_lDragTxtLoc, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                             IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) {
    const CKvLibraryLock lock;
    if (i_ipLPt == nullptr || i_ipRPt == nullptr || !KvIsFinitePt(i_ipLocPt) || !KvIsFinitePt(i_ipCenPt) ||
        !KvIsFinite(i_dVal))
        return E_INVALIDARG;
    if (m_ipDimLPt == nullptr || m_ipDimRPt == nullptr || m_ipCenPt == nullptr || m_ipLocPt == nullptr)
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
    if (i_ipLPt != m_ipDimLPt.p)
        m_ipDimLPt->CopyFrom(i_ipLPt);
    if (i_ipRPt != m_ipDimRPt.p)
        m_ipDimRPt->CopyFrom(i_ipRPt);
    m_ipCenPt->PutIXYZ(i_ipCenPt);
    m_Data.dValue = i_dVal;
    put_Prefix(i_bsPrefix);
    put_Postfix(i_bsPostfix);
    put_NoteText(i_bsNote);
    m_lDragTxtLoc = i_lDragTxtLoc;
    put_Tolerance(i_ipTol);
    m_ipLocPt->PutIXYZ(i_ipLocPt);
    if (i_ipStyle != nullptr)
        put_RefDimStyle(i_ipStyle);
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    RemeasureAndTakeText(given);
    const XYZ l = ArcPt(), r = RPt();
    PlaceTextOn(style, l, r, i_lDragTxtLoc);
    m_dLocPtDist = PtOf(m_ipLocPt).GetDistToPt(r);
    return S_OK;
}

// The value.

HRESULT CKvDbDimRad::GetValueScale(double* o_pdScale) {
    if (o_pdScale == nullptr)
        return E_INVALIDARG;
    *o_pdScale = pravel::dim::RefPtsObjScale(m_ipDimLPt, m_ipDimRPt);
    return S_OK;
}

HRESULT CKvDbDimRad::RecalcMeasuredValue() {
    const CKvLibraryLock lock;
    VARIANT_BOOL locked = VARIANT_FALSE;
    get_IsLockValue(&locked);
    CComPtr<IXYZ> arc;
    if (locked == VARIANT_TRUE || m_ipDimLPt == nullptr ||
        FAILED(m_ipDimLPt->GetCalcPt(VARIANT_TRUE, &arc)) || arc == nullptr)
        return S_FALSE;
    m_Data.dValue = PtOf(arc).GetDistToPt(Centre());
    return S_OK;
}

// Copy and transform.

HRESULT CKvDbDimRad::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    if (this->IsCopyFromSelf(i_ipSource))
        return S_OK;
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    // A radius or a large-radius dimension: both answer the radial interface.
    CopyRadialFrom(CComQIPtr<IKvDbDimRadBase>(i_ipSource));
    return DimBase::CopyFrom(i_ipSource);
}

HRESULT CKvDbDimRad::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    if (m_ipCenPt != nullptr)
        m_ipCenPt->Trans(i_ipMat);
    pravel::dim::TransRefPts(std::array<IKvDbRefPt*, 2>{m_ipDimLPt.p, m_ipDimRPt.p}, i_ipMat);
    return TransDimension(i_ipMat);
}
