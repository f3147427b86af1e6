/*
 * Builds and draws the edit marks of a dimension. A caller asks KvDimMarksWanted, takes the colour
 * from the mark cause, constructs KvDimMarks with it and adds strokes and circles before calling
 * Draw. The pieces share one attribute data object made in the constructor; without it, adding a
 * piece does nothing and Draw has nothing to show.
 */
#include "src/dim/base/KvDimMarks.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvLayer.h"
#include "host/idl/IXYZ.h"
#include "src/dim/base/KvGeneratedLineType.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

bool KvDimMarksWanted(IKvGiDevice* i_ipDevice) {
    CComPtr<IKvGiPrintDevice> print;
    BOOL show = FALSE;
    // A printing device is recognised by answering IKvGiPrintDevice, so here the query has to fail
    // for marks to be wanted.
    return i_ipDevice != nullptr &&
           FAILED(i_ipDevice->QueryInterface(uuidof<IKvGiPrintDevice>(), reinterpret_cast<void**>(&print))) &&
           SUCCEEDED(i_ipDevice->GetShowMarkFlag(&show)) && show;
}

// An own text outranks the other two causes. With no cause set the answer is still green, so Any
// has to be asked separately.
DWORD KvDimMarkCause::Colour(bool i_bTolAloneYellow) const {
    if (textSet)
        return kKvMarkMagenta;
    if (userText)
        return userTol ? kKvMarkRed : kKvMarkGreen;
    return userTol && i_bTolAloneYellow ? kKvMarkYellow : kKvMarkGreen;
}

KvDimMarkCause KvDimMarkCauseOf(bool i_bTextSet, bool i_bUserText, IKvDbDimTol* i_ipTolerance) {
    // Starts false, so a dimension without a tolerance counts as having no typed one.
    VARIANT_BOOL userTol = VARIANT_FALSE;
    if (i_ipTolerance != nullptr)
        i_ipTolerance->get_IsUserTol(&userTol);
    return {i_bTextSet, i_bUserText, userTol == VARIANT_TRUE};
}

KvDimMarks::KvDimMarks(IKvAttribData* i_ipEntityAtt, DWORD i_dwRgb) {
    if (FAILED(KvCreateDbObject(DoAttribData, &m_ipAtt)) || m_ipAtt == nullptr) {
        m_ipAtt.Release();
        return;
    }
    CComPtr<IKvLayer> layer;
    if (i_ipEntityAtt != nullptr && SUCCEEDED(i_ipEntityAtt->get_Layer(&layer)) && layer != nullptr)
        m_ipAtt->put_Layer(layer);
    if (CComPtr<IKvDbObject> lineType = KvGeneratedLineType(i_ipEntityAtt); lineType != nullptr)
        m_ipAtt->put_LineType(lineType);
    m_ipAtt->put_LineWidth(0.5f);
    m_ipAtt->put_LineWidthFlag(2);
    m_ipAtt->put_RGBColor(i_dwRgb);
    // A new attribute data takes its colour from the layer: the marks' own colour needs the RGB flag.
    m_ipAtt->put_ColorFlag(kKvColorFlagRGB);
}

void KvDimMarks::Stroke(const XYZ& i_A, const XYZ& i_B) {
    CComPtr<IGeLineSeg> line;
    if (m_ipAtt == nullptr || FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr)
        return;
    line->SetCoords(i_A.x, i_A.y, i_A.z, i_B.x, i_B.y, i_B.z);
    Keep(line, m_Strokes);
}

void KvDimMarks::Asterisk(const XYZ& i_Centre, double i_dHalf, double i_dTurn) {
    constexpr double kQuarterPi = 0.78539816339744830962;
    // With half length 2 and no turn, the first direction gives d of about (1.41, 1.41), and the
    // stroke runs from centre plus d to centre minus d, 4 long in all.
    for (double ang : {kQuarterPi, -kQuarterPi, 2.0 * kQuarterPi}) {
        const CVector d(std::cos(ang + i_dTurn) * i_dHalf, std::sin(ang + i_dTurn) * i_dHalf, 0.0);
        Stroke(i_Centre + d, i_Centre - d);
    }
}

void KvDimMarks::Circle(const XYZ& i_Centre, double i_dRadius) {
    CComPtr<IGeCircle> circle;
    CComPtr<IXYZ> centre;
    if (m_ipAtt == nullptr || FAILED(KvCreateDbObject(DoDbCircle, &circle)) || circle == nullptr ||
        FAILED(KvCreateMathObject(MoXYZ, &centre)) || centre == nullptr)
        return;
    centre->PutXYZ(i_Centre.x, i_Centre.y, i_Centre.z);
    circle->SetCenter(centre);
    circle->SetRadius(i_dRadius);
    Keep(circle, m_Circles);
}

// A piece that does not answer IKvDisplay is dropped, since Draw could not use it.
void KvDimMarks::Keep(IUnknown* i_ipPiece, std::vector<CComPtr<IKvDisplay>>& io_List) {
    CComPtr<IKvDbEntity> entity;
    CComPtr<IKvDisplay> display;
    if (SUCCEEDED(i_ipPiece->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity))))
        entity->SetAttData(m_ipAtt);
    if (SUCCEEDED(i_ipPiece->QueryInterface(uuidof<IKvDisplay>(), reinterpret_cast<void**>(&display))))
        io_List.push_back(display);
}

void KvDimMarks::Draw(IKvGiDevice* i_ipDevice) const {
    for (const CComPtr<IKvDisplay>& piece : m_Strokes)
        piece->Draw(i_ipDevice);
    for (const CComPtr<IKvDisplay>& piece : m_Circles)
        piece->Draw(i_ipDevice);
}
