#include "src/dim/coord/CKvDbDimHolePos.h"

#include "host/qel/QelDbDimensions.h"
#include "src/dim/base/KvDimQelWrapper.h"
#include "src/dim/geom/KvAngularDimGeom.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDimHolePos, CKvDbDimHolePos)

using namespace KvDimGeom;

HRESULT CKvDbDimHolePos::CreateQelWrapper(QelObject** o_ppWrapper) {
    return KvNewDimQelWrapper<QelDbDimHolePos>(this, o_ppWrapper);
}

XYZ CKvDbDimHolePos::TextMiddle(double i_dWidth, const XYZ& i_Feature) const {
    const XYZ loc = PtOf(m_ipLocPt);
    return AlongDir(i_Feature, loc, loc, i_dWidth * 0.5);
}

HRESULT CKvDbDimHolePos::SetPara(IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, IXYZ* i_ipUCSOrigin,
                                 double i_dUCSAngle, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                                 IKvDbDimTol* i_ipTol, LONG i_lDirection, LONG i_lSignFlag, BSTR i_bsPrefix,
                                 BSTR i_bsPostfix, BSTR i_bsNote) {
    const CKvLibraryLock lock;
    if (const HRESULT hr = CheckSetPara(i_ipStaPt, i_ipLocPt, i_ipUCSOrigin, i_ipStyle, i_dUCSAngle, i_dVal);
        FAILED(hr))
        return hr;
    TakeSetParaPoints(i_ipStaPt, i_ipLocPt, i_ipUCSOrigin);
    m_dUCSAngle = i_dUCSAngle;
    m_Data.dValue = i_dVal;
    m_lDirection = i_lDirection;
    put_SignFlag(i_lSignFlag);
    put_OriArrow(0);
    TakeSetParaStyle(i_bsPrefix, i_bsPostfix, i_bsNote, i_ipStyle, i_ipTol);
    put_Text(i_bsText);
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) == S_OK && style != nullptr) {
        const std::u16string shown = ShownTextIn(style);
        const XYZ at =
            TextMiddle(MeasureBox(style, TextHeight(style, m_Data.dPaperScale), shown).width, FeaturePt());
        m_ipTxtLocPt->PutXYZ(at.x, at.y, at.z);
    }
    return S_OK;
}

HRESULT CKvDbDimHolePos::ComposeShownText(IKvDimStyle* i_ipStyle, CString& o_Text) {
    if (m_Data.sText.GetLength() > 0) {
        o_Text = m_Data.sPrefix;
        o_Text += m_Data.sText;
        o_Text += m_Data.sPostfix;
        return S_OK;
    }
    CComBSTR value;
    i_ipStyle->TransRealToString(m_Data.dValue, &value);
    o_Text = KvDimString(value);
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsDispAltUnit)) {
        CComBSTR alt;
        i_ipStyle->GetAltVal(m_Data.dValue, &alt);
        o_Text += CString(u" [");
        o_Text += KvDimString(alt);
        o_Text += CString(u"]");
    }
    return S_OK;
}

HRESULT CKvDbDimHolePos::Generate() {
    const CKvLibraryLock lock;
    KvCoordGenStart g;
    if (const HRESULT hr = StartCoordGen(g, true); FAILED(hr))
        return hr;
    KvLinearGenRun& run = g.run;
    const XYZ loc = PtOf(m_ipLocPt), middle = TextMiddle(g.w, g.fp);
    m_ipTxtLocPt->PutXYZ(middle.x, middle.y, middle.z);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
    pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, g.p1, loc, 1);
    if (m_vbDrawOriPt == VARIANT_TRUE)
        pravel::dim::AddCoordMarker(m_ipDispData, run.pieceAttrib, PtOf(m_ipUCSOrign));
    CComPtr<IXYZ> f = NewPt(g.fp), l = NewPt(loc);
    const double textAngle = CalLineTxtAngle(f, l);
    AddTextAndDot(g, middle, textAngle);
    CalBox();
    return S_OK;
}

HRESULT CKvDbDimHolePos::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    return pravel::dim::AppendGrips(io_ipGrips, Self(), {{kCoordGripLoc, PtOf(m_ipLocPt)}});
}
