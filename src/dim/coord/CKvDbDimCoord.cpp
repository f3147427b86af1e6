#include "src/dim/coord/CKvDbDimCoord.h"

#include "host/qel/QelDbDimensions.h"
#include "src/dim/base/KvDimQelWrapper.h"
#include "src/dim/geom/KvAngularDimGeom.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDimCoord, CKvDbDimCoord)

using namespace KvDimGeom;

HRESULT CKvDbDimCoord::CreateQelWrapper(QelObject** o_ppWrapper) {
    return KvNewDimQelWrapper<QelDbDimCoord>(this, o_ppWrapper);
}

HRESULT CKvDbDimCoord::SetPara(IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, IXYZ* i_ipUCSOrigin,
                               double i_dUCSAngle, double i_dVal, BSTR i_bsText, LONG i_lOriArrow,
                               IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol, LONG i_lDirection,
                               LONG i_lSignFlag, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) {
    const CKvLibraryLock lock;
    if (const HRESULT hr = CheckSetPara(i_ipStaPt, i_ipLocPt, i_ipUCSOrigin, i_ipStyle, i_dUCSAngle, i_dVal);
        FAILED(hr))
        return hr;
    TakeSetParaPoints(i_ipStaPt, i_ipLocPt, i_ipUCSOrigin);
    m_dUCSAngle = i_dUCSAngle;
    m_lDirection = i_lDirection;
    put_SignFlag(i_lSignFlag);
    put_OriArrow(i_lOriArrow);
    m_Data.dValue = i_dVal;
    TakeSetParaStyle(i_bsPrefix, i_bsPostfix, i_bsNote, i_ipStyle, i_ipTol);
    put_BaseValue(i_bsText);
    PlaceShownTextBeside(i_ipStyle);
    return S_OK;
}

HRESULT CKvDbDimCoord::Generate() {
    const CKvLibraryLock lock;
    KvCoordGenStart g;
    if (const HRESULT hr = StartCoordGen(g, true); FAILED(hr))
        return hr;
    KvLinearGenRun& run = g.run;
    const XYZ loc = PtOf(m_ipLocPt);
    const XYZ p2 = AlongDir(g.p1, loc, loc, g.w * 0.5);
    CComPtr<IXYZ> f = NewPt(g.fp), e = NewPt(p2);
    const double textAngle = CalLineTxtAngle(f, e);
    PlaceTextBeside(run.style, g.th, g.fp);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
    // A text on the line stops the leader at the text; beside it the leader runs under the whole text.
    const bool onLine = StyleShort(run.style, &IKvDimStyle::GetTxtVPos) == 1;
    pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, g.p1,
                             onLine ? AlongDir(g.p1, loc, loc, -g.w * 0.5) : p2, kCoordPieceLeader);
    if ((m_ulCoordFlags & KVDIM_COORD_ORIARROW) != 0)
        pravel::dim::AddCoordArrow(m_ipDispData, run.pieceAttrib, run.style, run.paper * run.scale, g.p1, p2);
    if (m_vbDrawOriPt == VARIANT_TRUE)
        pravel::dim::AddCoordMarker(m_ipDispData, g.entAttr, PtOf(m_ipUCSOrign));
    AddTextAndDot(g, PtOf(m_ipTxtLocPt), textAngle);
    CalBox();
    return S_OK;
}
