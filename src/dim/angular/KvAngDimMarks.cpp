#include "src/dim/angular/KvAngDimMarks.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvLayer.h"
#include "src/dim/angular/KvAngDimDisplay.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

using namespace KvDimGeom;

namespace {

constexpr DWORD kMarkTextSet = 0xFF00FF;
constexpr DWORD kMarkUserTextTol = 0x0000FF;
constexpr DWORD kMarkUserTol = 0x00FFFF;
constexpr DWORD kMarkUserText = 0x00FF00;

} // namespace

bool KvAngDimMarksWanted(IKvGiDevice* i_ipDevice) {
    if (i_ipDevice == nullptr)
        return false;
    CComPtr<IKvGiPrintDevice> print;
    if (SUCCEEDED(i_ipDevice->QueryInterface(uuidof<IKvGiPrintDevice>(), reinterpret_cast<void**>(&print))) &&
        print != nullptr)
        return false;
    BOOL show = FALSE;
    i_ipDevice->GetShowMarkFlag(&show);
    return show != FALSE;
}

bool KvAngDimSwitchOn(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(VARIANT_BOOL*)) {
    VARIANT_BOOL on = VARIANT_TRUE;
    if (i_ipStyle != nullptr)
        (i_ipStyle->*i_fn)(&on);
    return on != VARIANT_FALSE;
}

KvAngDimMarkCause KvAngDimMarkCauseOf(bool i_bTextSet, bool i_bUserText, IKvDbDimTol* i_ipTolerance) {
    VARIANT_BOOL userTol = VARIANT_FALSE;
    if (i_ipTolerance != nullptr)
        i_ipTolerance->get_IsUserTol(&userTol);
    return {i_bTextSet, i_bUserText, userTol == VARIANT_TRUE};
}

KvAngDimMarks::KvAngDimMarks(IKvAttribData* i_ipEntityAtt, const KvAngDimMarkCause& i_Cause) {
    if (FAILED(KvCreateDbObject(DoAttribData, &m_ipAtt)) || m_ipAtt == nullptr)
        return;
    CComPtr<IKvLayer> layer;
    if (i_ipEntityAtt != nullptr && SUCCEEDED(i_ipEntityAtt->get_Layer(&layer)))
        m_ipAtt->put_Layer(layer);
    m_ipAtt->put_LineWidth(0.5f);
    m_ipAtt->put_LineWidthFlag(2);
    if (CComPtr<IKvDbObject> pieceType = KvPieceLineType(i_ipEntityAtt); pieceType != nullptr)
        m_ipAtt->put_LineType(pieceType);
    m_ipAtt->put_RGBColor(i_Cause.textSet                       ? kMarkTextSet
                          : i_Cause.userText && i_Cause.userTol ? kMarkUserTextTol
                          : i_Cause.userTol                     ? kMarkUserTol
                                                                : kMarkUserText);
    // A new attribute data takes its colour from the layer: the marks' own colour needs the RGB flag.
    m_ipAtt->put_ColorFlag(kKvColorFlagRGB);
}

void KvAngDimMarks::Cross(const XYZ& i_P, double i_dAngle, const XYZ& i_RayFrom, double i_dL) {
    auto stroke = [&](const XYZ& a, const XYZ& b) {
        CComPtr<IGeLineSeg> line;
        CComPtr<IXYZ> pa = NewPt(a), pb = NewPt(b);
        if (m_ipAtt == nullptr || FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr ||
            pa == nullptr || pb == nullptr)
            return;
        line->SetEndPts(pa, pb);
        Keep(line, m_Strokes);
    };
    stroke(Polar(i_P, i_dAngle + kPi / 4.0, i_dL), Polar(i_P, i_dAngle + kPi / 4.0, -i_dL));
    stroke(Polar(i_P, i_dAngle - kPi / 4.0, i_dL), Polar(i_P, i_dAngle - kPi / 4.0, -i_dL));
    stroke(AlongDir(i_RayFrom, i_P, i_P, i_dL), AlongDir(i_RayFrom, i_P, i_P, -i_dL));
}

void KvAngDimMarks::Circle(const XYZ& i_Centre, double i_dRadius) {
    CComPtr<IGeCircle> circle;
    CComPtr<IXYZ> c = NewPt(i_Centre);
    if (m_ipAtt == nullptr || FAILED(KvCreateDbObject(DoDbCircle, &circle)) || circle == nullptr ||
        c == nullptr)
        return;
    circle->SetCenRad(c, i_dRadius);
    Keep(circle, m_Circles);
}

void KvAngDimMarks::Keep(IUnknown* i_ipPiece, std::vector<CComPtr<IKvDisplay>>& io_List) {
    CComPtr<IKvDbEntity> entity;
    CComPtr<IKvDisplay> display;
    if (SUCCEEDED(i_ipPiece->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity))))
        entity->SetAttData(m_ipAtt);
    if (SUCCEEDED(i_ipPiece->QueryInterface(uuidof<IKvDisplay>(), reinterpret_cast<void**>(&display))))
        io_List.push_back(display);
}

void KvAngDimMarks::Draw(IKvGiDevice* i_ipDevice) const {
    for (const CComPtr<IKvDisplay>& piece : m_Strokes)
        piece->Draw(i_ipDevice);
    for (const CComPtr<IKvDisplay>& piece : m_Circles)
        piece->Draw(i_ipDevice);
}
