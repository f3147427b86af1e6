// Generate of the centre-hole symbol and its one grip: the V of forms 0 and 2 turned to the normal of the
// curve its start point is bound to, with the extension of a bound line that stops short of the start point,
// the bar of form 2 and the text beyond the V (never upside down); the designation of form 1 with its leader,
// arrowhead, shoulder and one or two rows of text.
#include "src/dim/coord/CKvDbDimCenterHole.h"

#include "host/idl/IGeLineSeg.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/base/KvGeneratedLineType.h"
#include "src/dim/coord/KvSymbolText.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/dim/geom/KvBoundCurve.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearGenRun.h"

#include <algorithm>
#include <cmath>

using namespace KvDimGeom;

namespace {

// The extension past the start point and the shoulder's offset from the knee, in drawing units.
constexpr double kFixedRun = 3.0;
// How far from the start point the angle's probe lies, in drawing units.
constexpr double kSnapProbe = 20.0;
// The V's legs are 1.5 text heights long; form 2 sets the V off by a third of the text height.
constexpr double kLegFactor = 1.5;
constexpr double kSetOffFactor = 1.0 / 3.0;
constexpr LONG kGripStart = 0;

// The text's direction: turned over between 120 and 300 degrees so that it never reads upside down.
double TextAngle(double i_dAngle) {
    if (i_dAngle > 2.0 * kPi / 3.0 && i_dAngle <= kPi)
        return i_dAngle + kPi;
    if (i_dAngle > kPi && i_dAngle <= 5.0 * kPi / 3.0)
        return i_dAngle - kPi;
    return i_dAngle;
}

// The line attributes: a copy of the entity's in the style's dimension-line colour.
CComPtr<IKvAttribData> LineAtt(IKvAttribData* i_ipEntityAtt, IKvDimStyle* i_ipStyle, bool i_bLineType) {
    KvLinearGenRun run;
    if (FAILED(pravel::dim::StartGenRun(run, i_ipEntityAtt)))
        return nullptr;
    run.style = i_ipStyle;
    if (!i_bLineType)
        run.lineAttrib->CopyFrom(i_ipEntityAtt);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
    return run.pieceAttrib;
}

std::u16string_view Before(std::u16string_view i_Text, std::size_t i_nAt) {
    return i_Text.substr(0, i_nAt);
}

} // namespace

HRESULT CKvDbDimCenterHole::Generate() {
    const CKvLibraryLock lock;
    if (m_ipDispData == nullptr)
        return S_OK;
    m_ipDispData->Clear();
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) == S_OK && style != nullptr) {
        const double h = TextHeight(style, m_Data.dPaperScale);
        if (m_iManner == kCenterHoleDesignation)
            BuildCenterHoleSymbol(style, h);
        else if (m_iManner == kCenterHoleV || m_iManner == kCenterHoleBarredV)
            GenerateV(style, h);
    }
    // The box of nothing (another form) would generate again.
    if (IsGenerated())
        CalBox();
    return S_OK;
}

void CKvDbDimCenterHole::GenerateV(IKvDimStyle* i_ipStyle, double i_dH) {
    const CComPtr<IKvAttribData> att = LineAtt(m_ipAttData, i_ipStyle, true);
    if (att == nullptr)
        return;
    if (const CComPtr<IGeCurve> curve = pravel::dim::BoundCurveInDrawing(m_ipRefStartPoint)) {
        const XYZ s = StartPt();
        CComPtr<IXYZ> sPt = NewPt(s);
        VARIANT_BOOL on = VARIANT_TRUE;
        CComPtr<IXYZ> e1, e2;
        if (CComQIPtr<IGeLineSeg>(curve) != nullptr && SUCCEEDED(curve->IsOn(sPt, &on)) &&
            on == VARIANT_FALSE && SUCCEEDED(curve->GetSAndEPts(&e1, &e2)) && e1 != nullptr &&
            e2 != nullptr) {
            const XYZ p1 = PtOf(e1), p2 = PtOf(e2);
            const XYZ nearEnd = s.GetDistToPt(p2) > s.GetDistToPt(p1) ? p1 : p2;
            pravel::dim::AddDispLine(m_ipDispData, att, nearEnd, AlongDir(nearEnd, s, s, kFixedRun), 0);
        }
        CComPtr<IXYZ> probe = NewPt(Polar(s, m_dAngle, kSnapProbe)), foot;
        if (probe != nullptr && curve->GetPerpPt(probe, &foot) == S_OK && foot != nullptr)
            m_dAngle = LineAngle(PtOf(foot), PtOf(probe));
        if (m_dAngle < -SysTol())
            m_dAngle += 2.0 * kPi;
    }
    const bool barred = m_iManner == kCenterHoleBarredV;
    const XYZ start = StartPt();
    const XYZ tip = barred ? Polar(start, m_dAngle, i_dH * kSetOffFactor) : start;
    const double leg = kLegFactor * i_dH;
    const XYZ p1 = Polar(tip, m_dAngle + kPi / 6.0, leg), p2 = Polar(tip, m_dAngle - kPi / 6.0, leg);
    pravel::dim::AddDispLine(m_ipDispData, att, tip, p1, 0);
    pravel::dim::AddDispLine(m_ipDispData, att, tip, p2, 0);
    if (barred) {
        const double across = m_dAngle + kPi / 2.0;
        const double w = (p1.x - tip.x) * std::cos(across) + (p1.y - tip.y) * std::sin(across);
        pravel::dim::AddDispLine(m_ipDispData, att, Polar(tip, across, w),
                                 Polar(tip, m_dAngle - kPi / 2.0, w), 0);
    }
    const CComPtr<IKvTxtStyle> txtStyle = TxtStyleOf(i_ipStyle);
    const double width = txtStyle != nullptr
                             ? GetTxtImagineWidth(m_Text, i_dH, txtStyle, nullptr, nullptr, nullptr, nullptr)
                             : 0.0;
    const double d = leg * std::sin(kPi / 3.0) + i_dH / 5.0 + width / 2.0;
    XYZ at = Polar(tip, m_dAngle, d);
    at.z = 0.0;
    m_ipTxtLocPt->PutXYZ(at.x, at.y, at.z);
    if (!m_Text.empty())
        pravel::dim::AddSymbolText(m_ipDispData, m_ipAttData, i_ipStyle, m_Text, at, i_dH,
                                   TextAngle(m_dAngle), m_TextEnts[0]);
}

void CKvDbDimCenterHole::BuildCenterHoleSymbol(IKvDimStyle* i_ipStyle, double i_dH) {
    const CComPtr<IKvAttribData> att = LineAtt(m_ipAttData, i_ipStyle, false);
    if (att == nullptr || m_ipLocPt == nullptr)
        return;
    // The rows: before and after the first row break.
    const std::u16string_view text = m_Text;
    const std::size_t brk = text.find(u"^/");
    const std::u16string upper(brk == std::u16string_view::npos ? text : Before(text, brk));
    const std::u16string lower(brk == std::u16string_view::npos ? std::u16string_view()
                                                                : text.substr(brk + 2));
    const TextExtent u = MeasureBox(i_ipStyle, i_dH, upper), l = MeasureBox(i_ipStyle, i_dH, lower);
    const double w = std::max(upper.empty() ? 0.0 : u.width, lower.empty() ? 0.0 : l.width);
    const double rowH = std::max(upper.empty() ? 0.0 : u.height, lower.empty() ? 0.0 : l.height);

    const XYZ s = StartPt(), k = PtOf(m_ipLocPt);
    pravel::dim::AddDispLine(m_ipDispData, att, s, k, 0);
    if (m_byDrawArrow != 0)
        pravel::dim::AddArrowPieces(m_ipDispData, att, i_ipStyle, 1, 1, 0,
                                    m_Data.dPaperScale * StyleDouble(i_ipStyle, &IKvDimStyle::GetScale), s,
                                    k);
    const double g = StyleDouble(i_ipStyle, &IKvDimStyle::GetGapToDL);
    const double side = s.x <= k.x ? 1.0 : -1.0;
    const bool both = !upper.empty() && !lower.empty();
    const XYZ shoulderEnd(k.x + side * (both ? kFixedRun + w : kFixedRun), k.y, k.z);
    const double x = k.x + side * (kFixedRun + w / 2.0);
    auto place = [&](const std::u16string& i_Row, const XYZ& i_At, CComPtr<IKvDbText>& io_ipText) {
        m_ipTxtLocPt->PutXYZ(i_At.x, i_At.y, i_At.z);
        pravel::dim::AddSymbolText(m_ipDispData, m_ipAttData, i_ipStyle, i_Row, i_At, i_dH, 0.0, io_ipText);
    };
    if (both) {
        place(upper, XYZ(x, k.y + g + rowH / 2.0, k.z), m_TextEnts[0]);
        place(lower, XYZ(x, k.y - g - rowH / 2.0, k.z), m_TextEnts[1]);
    } else if (!upper.empty() || !lower.empty()) {
        place(upper.empty() ? lower : upper, XYZ(x, k.y, k.z), m_TextEnts[0]);
    }
    pravel::dim::AddDispLine(m_ipDispData, LineAtt(m_ipAttData, i_ipStyle, false), k, shoulderEnd, 0);
}

// The one grip: the start point.

HRESULT CKvDbDimCenterHole::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    return pravel::dim::AppendGrips(io_ipGrips, static_cast<IKvDbObject*>(static_cast<IKvDbEntity*>(this)),
                                    {{kGripStart, StartPt()}});
}

HRESULT CKvDbDimCenterHole::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    if (const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id); FAILED(hr))
        return hr;
    if (id == kGripStart)
        if (CComPtr<IXYZ> at = NewPt(StartPt()); at != nullptr)
            i_ipGrip->put_Position(at);
    return S_OK;
}

HRESULT CKvDbDimCenterHole::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    if (const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id); FAILED(hr))
        return hr;
    CComPtr<IXYZ> pos;
    i_ipGrip->get_Position(&pos);
    if (id == kGripStart && KvIsFinitePt(pos) && m_ipRefStartPoint != nullptr)
        m_ipRefStartPoint->SetCalcPt(pos);
    Generate();
    return S_OK;
}

HRESULT CKvDbDimCenterHole::GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) {
    return KvDimReltnByGrip(i_ipGrip, o_ppReltn, {{kGripStart, m_ipRefStartPoint.p}});
}
