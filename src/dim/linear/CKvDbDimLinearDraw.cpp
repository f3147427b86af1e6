// Drawing of the linear dimension: the display data through the entity base, then, on devices that show edit
// marks, a star at each shown end of a dimension whose text or tolerance the user set and a small circle at
// each shown end of a dimension whose value is locked. Marks are drawn directly and never kept.
//
// Decisions:
// - A failure of the entity base's drawing is passed on, marks or no marks.
// - The marks are drawn in their own colour (colour flag RGB), never the layer's.
#include "src/dim/linear/CKvDbDimLinear.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvLayer.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/linear/KvLinearGenRun.h"

#include <cmath>
#include <vector>

using namespace KvDimGeom;

namespace {

constexpr DWORD kMarkGreen = 0x00FF00;
constexpr DWORD kMarkMagenta = 0xFF00FF;
constexpr DWORD kMarkBlue = 0x0000FF;
constexpr DWORD kMarkCyan = 0x00FFFF;

CComPtr<IKvDisplay> MarkLine(IKvAttribData* i_ipAtt, const XYZ& i_A, const XYZ& i_B) {
    CComPtr<IKvDbEntity> line;
    CComPtr<IGeLineSeg> seg;
    if (FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr ||
        FAILED(line->QueryInterface(uuidof<IGeLineSeg>(), reinterpret_cast<void**>(&seg))))
        return nullptr;
    seg->SetCoords(i_A.x, i_A.y, i_A.z, i_B.x, i_B.y, i_B.z);
    line->SetAttData(i_ipAtt);
    return CComQIPtr<IKvDisplay>(line);
}

CComPtr<IKvDisplay> MarkCircle(IKvAttribData* i_ipAtt, const XYZ& i_Centre, double i_dRadius) {
    CComPtr<IKvDbEntity> circle;
    CComPtr<IGeCircle> geo;
    if (FAILED(KvCreateDbObject(DoDbCircle, &circle)) || circle == nullptr ||
        FAILED(circle->QueryInterface(uuidof<IGeCircle>(), reinterpret_cast<void**>(&geo))))
        return nullptr;
    CComPtr<IXYZ> c = NewPt(i_Centre);
    geo->SetCenter(c);
    geo->SetRadius(i_dRadius);
    circle->SetAttData(i_ipAtt);
    return CComQIPtr<IKvDisplay>(circle);
}

} // namespace

HRESULT CKvDbDimLinear::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    const HRESULT drawn = IKvDbDimLinearImpl::Draw(i_ipDevice);
    if (FAILED(drawn) || i_ipDevice == nullptr)
        return drawn;
    CComPtr<IKvGiPrintDevice> print;
    BOOL show = FALSE;
    if (SUCCEEDED(i_ipDevice->QueryInterface(uuidof<IKvGiPrintDevice>(), reinterpret_cast<void**>(&print))) ||
        FAILED(i_ipDevice->GetShowMarkFlag(&show)) || !show)
        return S_OK;
    VARIANT_BOOL userTol = VARIANT_FALSE, userText = VARIANT_FALSE, locked = VARIANT_FALSE;
    if (m_ipTolerance != nullptr)
        m_ipTolerance->get_IsUserTol(&userTol);
    get_IsUserText(&userText);
    get_IsLockValue(&locked);
    const bool hasText = m_Data.sText.GetLength() > 0;
    const bool textMarks = userText == VARIANT_TRUE || hasText || userTol == VARIANT_TRUE;
    const bool lockMarks = locked == VARIANT_TRUE;
    if (!textMarks && !lockMarks)
        return S_OK;
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) != S_OK || style == nullptr)
        return S_OK;
    const XYZ dl = DL(), dr = DR();
    XYZ intL, intR;
    if (!IntPts(dl, dr, PtOf(m_ipLocPt), intL, intR))
        return drawn;
    CComPtr<IKvAttribData> mark;
    if (FAILED(KvCreateDbObject(DoAttribData, &mark)) || mark == nullptr)
        return S_OK;
    CComPtr<IKvLayer> layer;
    if (m_ipAttData != nullptr && SUCCEEDED(m_ipAttData->get_Layer(&layer)) && layer != nullptr)
        mark->put_Layer(layer);
    if (CComPtr<IKvDbObject> lt = pravel::dim::PieceLineTypeOf(m_ipAttData); lt != nullptr)
        mark->put_LineType(lt);
    mark->put_LineWidth(0.5f);
    mark->put_LineWidthFlag(2);
    DWORD rgb = kMarkGreen;
    if (hasText)
        rgb = kMarkMagenta;
    else if (userText == VARIANT_TRUE)
        rgb = userTol == VARIANT_TRUE ? kMarkBlue : kMarkGreen;
    else if (userTol == VARIANT_TRUE)
        rgb = kMarkCyan;
    mark->put_RGBColor(rgb);
    mark->put_ColorFlag(kKvColorFlagRGB);

    const double q = 0.25 * TextHeight(style, m_Data.dPaperScale);
    CComPtr<IXYZ> pdl = NewPt(dl), pdr = NewPt(dr), pl = NewPt(intL), pr = NewPt(intR), ls, rs, le, re;
    CalBorderLinePts(style, m_Data.dPaperScale, pdl, pdr, pl, pr, &ls, &rs, &le, &re);
    const bool leftShown = StyleFlag(style, &IKvDimStyle::IsLBLOn) || StyleFlag(style, &IKvDimStyle::IsLDLOn);
    const bool rightShown =
        StyleFlag(style, &IKvDimStyle::IsRBLOn) || StyleFlag(style, &IKvDimStyle::IsRDLOn);
    const double c45 = std::cos(kPi / 4.0) * q;
    std::vector<CComPtr<IKvDisplay>> stars, circles;
    auto star = [&](const XYZ& e, IXYZ* sta, IXYZ* far) {
        stars.push_back(MarkLine(mark, XYZ(e.x + c45, e.y + c45, e.z), XYZ(e.x - c45, e.y - c45, e.z)));
        stars.push_back(MarkLine(mark, XYZ(e.x + c45, e.y - c45, e.z), XYZ(e.x - c45, e.y + c45, e.z)));
        stars.push_back(MarkLine(mark, AlongDir(e, PtOf(sta), e, q), AlongDir(e, PtOf(far), e, q)));
    };
    if (leftShown) {
        if (textMarks)
            star(intL, ls, le);
        if (lockMarks)
            circles.push_back(MarkCircle(mark, intL, q / 2.0));
    }
    if (rightShown) {
        if (textMarks)
            star(intR, rs, re);
        if (lockMarks)
            circles.push_back(MarkCircle(mark, intR, q / 2.0));
    }
    for (const auto* list : {&stars, &circles})
        for (IKvDisplay* piece : *list)
            if (piece != nullptr)
                piece->Draw(i_ipDevice);
    return S_OK;
}
