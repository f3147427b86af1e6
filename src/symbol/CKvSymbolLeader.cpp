#include "src/symbol/CKvSymbolLeader.h"

#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvColor.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvBoundCurve.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/CKvSymbolPen.h"

#include <cmath>
#include <optional>

namespace pravel::symbol {

namespace {

double Dist(const XYZ& a, const XYZ& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The point at the distance beyond i_To on the ray from i_From through i_To.
XYZ Beyond(const XYZ& i_From, const XYZ& i_To, double i_dDist) {
    const double len = Dist(i_From, i_To);
    if (!(len > 0.0))
        return i_To;
    const double f = i_dDist / len;
    return XYZ(i_To.x + (i_To.x - i_From.x) * f, i_To.y + (i_To.y - i_From.y) * f,
               i_To.z + (i_To.z - i_From.z) * f);
}

double DistToSegment(const XYZ& p, const XYZ& a, const XYZ& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double len2 = dx * dx + dy * dy + dz * dz;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    return Dist(p, XYZ(a.x + t * dx, a.y + t * dy, a.z + t * dz));
}

template <class T>
T LeaderValue(IKvLeaderStyle* i_ipStyle, HRESULT (IKvLeaderStyle::*i_fn)(T*), T i_Default) {
    T value = i_Default;
    return i_ipStyle != nullptr && SUCCEEDED((i_ipStyle->*i_fn)(&value)) ? value : i_Default;
}

} // namespace

CKvSymbolLeader::CKvSymbolLeader(IKvAttribData* i_ipEntityAtt, IKvLeaderStyle* i_ipStyle, double i_dScale)
    : m_ipEntityAtt(i_ipEntityAtt), m_ipStyle(i_ipStyle), m_dScale(std::isfinite(i_dScale) ? i_dScale : 0.0) {
    if (FAILED(KvCreateDbObject(DoAttribData, &m_ipAtt)) || m_ipAtt == nullptr) {
        m_ipAtt.Release();
        return;
    }
    if (m_ipEntityAtt != nullptr)
        m_ipAtt->CopyFrom(m_ipEntityAtt);
    if (m_ipStyle == nullptr)
        return;
    CComPtr<IKvColor> colour;
    if (SUCCEEDED(m_ipStyle->get_LnColor(&colour)) && colour != nullptr)
        m_ipAtt->put_Color(colour);
    CComPtr<IKvDbObject> lineType;
    if (m_ipStyle->get_LnType(&lineType) == S_OK && lineType != nullptr)
        m_ipAtt->put_LineType(lineType);
}

void CKvSymbolLeader::DrawLeader(IKvDispData* io_ipDisp, const XYZ& i_Start,
                                 const std::vector<XYZ>& i_Pts) const {
    if (m_ipStyle == nullptr || i_Pts.empty() || io_ipDisp == nullptr)
        return;
    // The pen is made for the first line of some length: a leader whose points coincide draws no line.
    std::optional<CKvSymbolPen> pen;
    auto line = [&](const XYZ& i_A, const XYZ& i_B) -> CComPtr<IKvDbEntity> {
        if (!(Dist(i_A, i_B) > 0.0))
            return nullptr;
        if (!pen)
            pen.emplace(m_ipAtt);
        return pen->Line(i_A, i_B);
    };
    CKvSymbolPen::AddTo(io_ipDisp, line(i_Start, i_Pts.front()));
    CComPtr<IXYZ> s = KvDimGeom::NewPt(i_Start), a = KvDimGeom::NewPt(i_Pts.front());
    CComPtr<IKvDbObjColl> arrow;
    if (s != nullptr && a != nullptr)
        GenLineArrow(1, LeaderValue<SHORT>(m_ipStyle, &IKvLeaderStyle::get_ArrowStyle, 1), 0,
                     LeaderValue<double>(m_ipStyle, &IKvLeaderStyle::get_ArrowSize, 0.0), 1.0, m_dScale, s, a,
                     m_ipAtt, &arrow);
    std::vector<CComPtr<IKvDbObject>> pieces;
    if (arrow != nullptr)
        KvCollItems<IKvDbObject>(arrow, pieces);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The arrow's body after its first piece keeps its own drawing attributes.
        if (i > 0)
            pieces[i]->EscapeDrawAttrib(TRUE);
        CKvSymbolPen::AddTo(io_ipDisp, pieces[i]);
    }
    for (std::size_t i = 0; i + 1 < i_Pts.size(); ++i)
        CKvSymbolPen::AddTo(io_ipDisp, line(i_Pts[i], i_Pts[i + 1]));
}

CComPtr<IGeCurve> CKvSymbolLeader::BoundCurve(IKvDbRefPt* i_ipPt) {
    return pravel::dim::BoundCurveInDrawing(i_ipPt);
}

std::optional<std::pair<XYZ, XYZ>> CKvSymbolLeader::ExtensionLine(IKvDbRefPt* i_ipStart,
                                                                  const XYZ& i_Start) const {
    if (m_ipStyle == nullptr)
        return std::nullopt;
    CComPtr<IGeCurve> curve = BoundCurve(i_ipStart);
    CComPtr<IXYZ> e1, e2;
    if (CComQIPtr<IGeLineSeg>(curve) == nullptr || FAILED(curve->GetStartPt(&e1)) ||
        FAILED(curve->GetEndPt(&e2)) || e1 == nullptr || e2 == nullptr)
        return std::nullopt;
    const XYZ p1 = KvDimGeom::PtOf(e1), p2 = KvDimGeom::PtOf(e2);
    if (DistToSegment(i_Start, p1, p2) <= KvDimGeom::SysTol())
        return std::nullopt;
    const bool firstNearer = Dist(i_Start, p1) < Dist(i_Start, p2);
    const XYZ& nearEnd = firstNearer ? p1 : p2;
    const XYZ& farEnd = firstNearer ? p2 : p1;
    const double gap = LeaderValue<double>(m_ipStyle, &IKvLeaderStyle::get_BorderOffSet, 0.0) * m_dScale;
    const double extent = LeaderValue<double>(m_ipStyle, &IKvLeaderStyle::get_BorderExtent, 0.0) * m_dScale;
    return std::make_pair(Beyond(farEnd, nearEnd, gap), Beyond(nearEnd, i_Start, extent));
}

void CKvSymbolLeader::DrawExtensionLine(IKvDispData* io_ipDisp, IKvDbRefPt* i_ipStart,
                                        const XYZ& i_Start) const {
    if (const auto line = ExtensionLine(i_ipStart, i_Start))
        CKvSymbolPen::AddTo(io_ipDisp, CKvSymbolPen(m_ipAtt).Line(line->first, line->second));
}

double CKvSymbolLeader::AllRoundRadius(double i_dH) const {
    if (m_ipStyle == nullptr)
        return 0.0;
    if (LeaderValue<VARIANT_BOOL>(m_ipStyle, &IKvLeaderStyle::get_SymbolRltTxtHeight, VARIANT_FALSE) ==
        VARIANT_TRUE)
        return i_dH / 2.0;
    return LeaderValue<double>(m_ipStyle, &IKvLeaderStyle::get_SymbolDia, 0.0) * m_dScale / 2.0;
}

void CKvSymbolLeader::DrawAllRound(IKvDispData* io_ipDisp, const XYZ& i_Centre, double i_dH,
                                   IKvColor* i_ipColour) const {
    CKvSymbolPen pen(m_ipEntityAtt);
    pen.Colour(i_ipColour);
    CKvSymbolPen::AddTo(io_ipDisp, pen.Circle(i_Centre, AllRoundRadius(i_dH)));
}

} // namespace pravel::symbol
