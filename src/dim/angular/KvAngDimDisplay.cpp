#include "src/dim/angular/KvAngDimDisplay.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "src/dim/base/KvGeneratedLineType.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/SetInnerPathCode.h"
#include "src/entity/KvHostObjects.h"

using KvDimGeom::NewPt;

KvAngDimDisplay::KvAngDimDisplay(IKvAttribData* i_ipEntityAtt, IKvDispData* i_ipDisp)
    : m_ipEntityAtt(i_ipEntityAtt), m_ipDisp(i_ipDisp) {
    Reset();
}

void KvAngDimDisplay::Reset() {
    m_ipAtt.Release();
    if (FAILED(KvCreateDbObject(DoAttribData, &m_ipAtt)) || m_ipAtt == nullptr)
        return;
    if (m_ipEntityAtt != nullptr)
        m_ipAtt->CopyFrom(m_ipEntityAtt);
    if (CComPtr<IKvDbObject> pieceType = KvGeneratedLineType(m_ipAtt); pieceType != nullptr)
        m_ipAtt->put_LineType(pieceType);
}

void KvAngDimDisplay::Colour(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(IKvColor**)) {
    CComPtr<IKvColor> colour;
    if (m_ipAtt != nullptr && i_ipStyle != nullptr && SUCCEEDED((i_ipStyle->*i_fn)(&colour)) &&
        colour != nullptr)
        m_ipAtt->put_Color(colour);
}

void KvAngDimDisplay::Arc(const XYZ& i_Centre, const XYZ& i_Start, const XYZ& i_End, LONG i_lCode) {
    CComPtr<IGeArc> arc;
    CComPtr<IXYZ> c = NewPt(i_Centre), s = NewPt(i_Start), e = NewPt(i_End);
    if (FAILED(KvCreateDbObject(DoDbArc, &arc)) || arc == nullptr || c == nullptr || s == nullptr ||
        e == nullptr)
        return;
    arc->SetByCenPts(c, s, e);
    Give(arc);
    Append(arc, i_lCode);
}

void KvAngDimDisplay::Line(const XYZ& i_Start, const XYZ& i_End, LONG i_lCode) {
    CComPtr<IGeLineSeg> line;
    CComPtr<IXYZ> s = NewPt(i_Start), e = NewPt(i_End);
    if (FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr || s == nullptr || e == nullptr)
        return;
    line->SetEndPts(s, e);
    Give(line);
    Append(line, i_lCode);
}

void KvAngDimDisplay::Give(IUnknown* i_ipPiece) {
    CComPtr<IKvDbEntity> entity;
    if (i_ipPiece != nullptr && m_ipAtt != nullptr &&
        SUCCEEDED(i_ipPiece->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity))) &&
        entity != nullptr)
        entity->SetAttData(m_ipAtt);
}

void KvAngDimDisplay::Append(IUnknown* i_ipPiece, LONG i_lCode) {
    CComPtr<IKvDisplay> display;
    if (i_ipPiece == nullptr || m_ipDisp == nullptr ||
        FAILED(i_ipPiece->QueryInterface(uuidof<IKvDisplay>(), reinterpret_cast<void**>(&display))) ||
        display == nullptr)
        return;
    CComPtr<IKvDispDataPieces> pieces;
    if (FAILED(m_ipDisp->QueryInterface(uuidof<IKvDispDataPieces>(), reinterpret_cast<void**>(&pieces))) ||
        pieces == nullptr)
        return;
    if (i_lCode != 0)
        SetInnerPathCode(i_ipPiece, u"KV_INNERPATH", i_lCode);
    pieces->AddPiece(display);
}

void KvAngDimDisplay::AppendAll(IKvDbObjColl* i_ipColl) {
    if (i_ipColl == nullptr)
        return;
    LONG_PTR pos = 0;
    i_ipColl->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbObject> obj;
        if (FAILED(i_ipColl->GetNext(&pos, &obj)))
            break;
        Append(obj, 0);
    }
}

void KvAngDimDisplay::AppendAll(IKvGeCurveColl* i_ipColl) {
    if (i_ipColl == nullptr)
        return;
    LONG_PTR pos = 0;
    i_ipColl->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IGeCurve> curve;
        if (FAILED(i_ipColl->GetNext(&pos, &curve)))
            break;
        Give(curve);
        Append(curve, 0);
    }
}

void KvAngDimDisplay::ExtensionLines(IKvDimStyle* i_ipStyle, double i_dPaperScale, IXYZ* i_ipPt1,
                                     IXYZ* i_ipPt2, IXYZ* i_ipFoot1, IXYZ* i_ipFoot2, LONG i_lCode1,
                                     LONG i_lCode2) {
    Reset();
    Colour(i_ipStyle, &IKvDimStyle::GetBLColor);
    CComPtr<IXYZ> start1, start2, end1, end2;
    CalBorderLinePts(i_ipStyle, i_dPaperScale, i_ipPt1, i_ipPt2, i_ipFoot1, i_ipFoot2, &start1, &start2,
                     &end1, &end2);
    using KvDimGeom::PtOf;
    using KvDimGeom::StyleFlag;
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsLBLOn) && start1 != nullptr && end1 != nullptr)
        Line(PtOf(start1), PtOf(end1), i_lCode1);
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsRBLOn) && start2 != nullptr && end2 != nullptr)
        Line(PtOf(start2), PtOf(end2), i_lCode2);
}
