#include "src/dim/linear/CKvDbDimLinear.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/MathConstService.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/base/KvDimQelWrapper.h"

#include <memory>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimLinear, CKvDbDimLinear)

namespace {
constexpr LONG kGripIntL = 2;
constexpr LONG kGripLocPt = 4;
} // namespace

HRESULT CKvDbDimLinear::FinalConstruct() {
    HRESULT hr = FinalConstructLinear();
    if (FAILED(hr))
        return hr;
    return CreateTexts();
}

void CKvDbDimLinear::FinalRelease() {
    ReleaseTexts();
    FinalReleaseLinear();
}

// The wrapper's class follows the mode: a free dimension line is a rotated dimension.
HRESULT CKvDbDimLinear::CreateQelWrapper(QelObject** o_ppWrapper) {
    const CKvLibraryLock lock;
    if (m_ulDimLnDirMode == kDimLnDirFree)
        return KvNewDimQelWrapper<QelDbLinearDim>(this, o_ppWrapper);
    return KvNewDimQelWrapper<QelDbOrdinateDim>(this, o_ppWrapper);
}

HRESULT CKvDbDimLinear::GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) {
    return KvDimGripAdditionMode(i_ipGrip, o_plMode, kGripIntL, kGripLocPt);
}

HRESULT CKvDbDimLinear::SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, double i_dBLAng,
                                double i_dDLAng, int i_iDragTxtLoc, double i_dVal, BSTR i_bsText,
                                IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol, BSTR i_bsPrefix,
                                BSTR i_bsPostfix, BSTR i_bsNote) {
    const CKvLibraryLock lock;
    if (!KvIsFinite(i_dBLAng, i_dDLAng, i_dVal))
        return E_INVALIDARG;
    if (const HRESULT hr =
            pravel::dim::TakePointPair(i_ipLPt, i_ipRPt, i_ipLocPt, m_ipDeriveLPt, m_ipDeriveRPt, m_ipLocPt);
        hr != S_OK)
        return hr;
    m_Data.dValue = i_dVal;
    // One turn at most is taken off; negative angles stay negative.
    const double tol = KvDimGeom::SysTol(), turn = 2.0 * KvDimGeom::kPi;
    m_dBorderLnAngle = tol < i_dBLAng - turn ? i_dBLAng - turn : i_dBLAng;
    m_dDimLnAngle = tol < i_dDLAng - turn ? i_dDLAng - turn : i_dDLAng;
    m_lDragTxtLoc = i_iDragTxtLoc;
    put_Tolerance(i_ipTol);
    m_ipLocPt->PutIXYZ(i_ipLocPt);
    m_lIsEditLeadLn = 0;
    if (i_ipStyle != nullptr)
        put_RefDimStyle(i_ipStyle);
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    m_Data.lHasTextLeadLn = 0;
    put_Prefix(i_bsPrefix);
    put_Postfix(i_bsPostfix);
    put_NoteText(i_bsNote);
    double m = 0.0;
    GetMesurementValue(&m);
    const CString text = KvDimString(i_bsText);
    if (text.GetLength() > 0) {
        m_Data.sBaseValue = text;
        CComBSTR formatted;
        if (style == nullptr || FAILED(style->TransRealToString(m, &formatted)) || formatted.m_str == nullptr)
            return E_FAIL;
        if (KvDimString(formatted) != text)
            put_IsUserText(VARIANT_TRUE);
    } else {
        CComBSTR base;
        RegenBaseValue(&base);
        m_Data.sBaseValue = KvDimString(base);
    }
    XYZ intL, intR;
    if (!CurrentIntPts(intL, intR))
        return S_FALSE;
    if (style != nullptr) {
        SHORT align = 0;
        style->GetTxtAlign(&align);
        if (align == 2)
            align = pravel::dim::IsOnSegment(KvDimGeom::PtOf(m_ipLocPt), intL, intR) ? 0 : 1;
        style->SetTxtAlign(align);
    }
    XYZ place;
    if (PlaceText(style, RegenTextNow(), intL, intR, place))
        m_ipTxtLocPt->PutXYZ(place.x, place.y, place.z);
    return S_OK;
}
