#include "src/symbol/CKvSymbolPen.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbSolid.h"
#include "host/math/KvFinite.h"
#include "src/dim/base/KvGeneratedLineType.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <cstddef>

namespace pravel::symbol {

namespace {

CComPtr<IKvDbEntity> AsEntity(IUnknown* i_ipPiece) {
    CComPtr<IKvDbEntity> entity;
    if (i_ipPiece != nullptr)
        i_ipPiece->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity));
    return entity;
}

} // namespace

CComBSTR KvBstr(const std::u16string& i_Text) {
    return CComBSTR(static_cast<int>(i_Text.size()), i_Text.c_str());
}

CKvSymbolPen::CKvSymbolPen(IKvAttribData* i_ipEntityAtt) : m_ipEntityAtt(i_ipEntityAtt) {
    Reset();
}

void CKvSymbolPen::Reset() {
    m_ipAtt = KvGeneratedPieceAtt(m_ipEntityAtt);
}

void CKvSymbolPen::Colour(IKvColor* i_ipColour) {
    if (m_ipAtt != nullptr && i_ipColour != nullptr)
        m_ipAtt->put_Color(i_ipColour);
}

void CKvSymbolPen::LineType(IKvDbObject* i_ipLineType) {
    if (m_ipAtt != nullptr && i_ipLineType != nullptr && SUCCEEDED(m_ipAtt->put_LineType(i_ipLineType)))
        m_ipAtt->put_LineTypeFlag(kKvLineTypeFlagOwn);
}

CComPtr<IKvDbEntity> CKvSymbolPen::Line(const XYZ& i_A, const XYZ& i_B) const {
    const double dx = i_B.x - i_A.x, dy = i_B.y - i_A.y, dz = i_B.z - i_A.z;
    if (!(dx * dx + dy * dy + dz * dz > 0.0))
        return nullptr;
    CComPtr<IGeLineSeg> line;
    if (FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr)
        return nullptr;
    line->SetCoords(i_A.x, i_A.y, i_A.z, i_B.x, i_B.y, i_B.z);
    CComPtr<IKvDbEntity> entity = AsEntity(line);
    if (entity != nullptr && m_ipAtt != nullptr)
        entity->SetAttData(m_ipAtt);
    return entity;
}

CComPtr<IKvDbEntity> CKvSymbolPen::Circle(const XYZ& i_Centre, double i_dRadius) const {
    if (!(i_dRadius > 0.0))
        return nullptr;
    CComPtr<IGeCircle> circle;
    CComPtr<IXYZ> centre = KvDimGeom::NewPt(i_Centre);
    if (FAILED(KvCreateDbObject(DoDbCircle, &circle)) || circle == nullptr || centre == nullptr)
        return nullptr;
    circle->SetCenter(centre);
    circle->SetRadius(i_dRadius);
    CComPtr<IKvDbEntity> entity = AsEntity(circle);
    if (entity != nullptr && m_ipAtt != nullptr)
        entity->SetAttData(m_ipAtt);
    return entity;
}

CComPtr<IKvDbEntity> CKvSymbolPen::Arc(const XYZ& i_Centre, const XYZ& i_Start, const XYZ& i_End) const {
    CComPtr<IGeArc> arc;
    CComPtr<IXYZ> centre = KvDimGeom::NewPt(i_Centre), start = KvDimGeom::NewPt(i_Start),
                  end = KvDimGeom::NewPt(i_End);
    if (FAILED(KvCreateDbObject(DoDbArc, &arc)) || arc == nullptr || centre == nullptr || start == nullptr ||
        end == nullptr || FAILED(arc->SetByCenPts(centre, start, end)))
        return nullptr;
    CComPtr<IKvDbEntity> entity = AsEntity(arc);
    if (entity != nullptr && m_ipAtt != nullptr)
        entity->SetAttData(m_ipAtt);
    return entity;
}

CComPtr<IKvDbEntity> CKvSymbolPen::Arc(const XYZ& i_Centre, double i_dRadius, double i_dStartAng,
                                       double i_dEndAng) const {
    if (!(i_dRadius > 0.0))
        return nullptr;
    CComPtr<IGeArc> arc;
    CComPtr<IXYZ> centre = KvDimGeom::NewPt(i_Centre);
    if (FAILED(KvCreateDbObject(DoDbArc, &arc)) || arc == nullptr || centre == nullptr ||
        FAILED(arc->SetByCenRadAng(centre, i_dRadius, i_dStartAng, i_dEndAng)))
        return nullptr;
    CComPtr<IKvDbEntity> entity = AsEntity(arc);
    if (entity != nullptr && m_ipAtt != nullptr)
        entity->SetAttData(m_ipAtt);
    return entity;
}

CComPtr<IKvDbEntity> CKvSymbolPen::Solid(std::span<const XYZ> i_Pts) const {
    if (i_Pts.size() < 3)
        return nullptr;
    CComPtr<IKvDbSolid> solid;
    CComPtr<IKvGeCurveColl> loops;
    CComPtr<IGePolyline> poly;
    if (FAILED(KvCreateDbObject(DoDbSolid, &solid)) || solid == nullptr ||
        FAILED(KvCreateMathObject(MoGeCurveColl, &loops)) || loops == nullptr ||
        FAILED(KvCreateMathObject(MoGePolyline, &poly)) || poly == nullptr)
        return nullptr;
    poly->SetVertexCount(static_cast<LONG>(i_Pts.size()));
    for (std::size_t i = 0; i < i_Pts.size(); ++i)
        if (CComPtr<IXYZ> pt = KvDimGeom::NewPt(i_Pts[i]))
            poly->SetVertexAt(static_cast<LONG>(i), pt);
    poly->SetClosed(VARIANT_TRUE);
    loops->AddTail(CComQIPtr<IGeCurve>(poly), nullptr);
    solid->SetLooplist(loops);
    CComPtr<IKvDbEntity> entity = AsEntity(solid);
    if (entity != nullptr && m_ipAtt != nullptr)
        entity->SetAttData(m_ipAtt);
    return entity;
}

CComPtr<IKvDbText> CKvSymbolPen::Text(const KvSymbolTextSetup& i_Setup) const {
    CComPtr<IKvDbText> text;
    if (FAILED(KvCreateDbObject(DoDbText, &text)) || text == nullptr)
        return nullptr;
    // A new text takes its place in its own point, as SetInsertPt would copy it there: no point object is
    // made for the copy. A point that is not finite is refused, as SetInsertPt refuses it.
    CComPtr<IXYZ> at;
    if (KvIsFinitePt(i_Setup.at) && SUCCEEDED(text->GetInsertPt(&at)) && at != nullptr)
        at->PutXYZ(i_Setup.at.x, i_Setup.at.y, i_Setup.at.z);
    text->SetTextHeight(i_Setup.height);
    text->SetAreaHeight(i_Setup.areaHeight);
    text->SetAreaWidth(i_Setup.areaWidth);
    text->SetTxtStyle(i_Setup.style);
    text->SetTextAlign(i_Setup.align);
    return text;
}

void CKvSymbolPen::Finish(IKvDbText* i_ipText) const {
    CComPtr<IKvDbEntity> entity = AsEntity(i_ipText);
    if (entity == nullptr)
        return;
    if (m_ipAtt != nullptr)
        entity->SetAttData(m_ipAtt);
    entity->Generate();
}

void CKvSymbolPen::AddTo(IKvDispData* i_ipDisp, IUnknown* i_ipPiece) {
    CComPtr<IKvDispDataPieces> pieces;
    CComPtr<IKvDisplay> display;
    if (i_ipDisp == nullptr || i_ipPiece == nullptr ||
        FAILED(i_ipDisp->QueryInterface(uuidof<IKvDispDataPieces>(), reinterpret_cast<void**>(&pieces))) ||
        FAILED(i_ipPiece->QueryInterface(uuidof<IKvDisplay>(), reinterpret_cast<void**>(&display))) ||
        pieces == nullptr || display == nullptr)
        return;
    pieces->AddPiece(display);
}

} // namespace pravel::symbol
