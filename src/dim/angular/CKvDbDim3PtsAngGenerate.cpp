// Generation, drawing and update of the three-point angular dimension: the arc about the vertex through the
// location (whole or broken for the text), its terminators, a text leader with its shoulder, the extension
// lines from the side points past the arc, the text frame and the text; the edit marks; and following the
// points when they move.
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/CKvDbDim3PtsAng.h"
#include "src/dim/angular/KvAngDimDisplay.h"
#include "src/dim/angular/KvAngDimGen.h"
#include "src/dim/angular/KvAngDimMarks.h"
#include "src/dim/geom/KvLinearDimGeom.h"

using namespace KvDimGeom;

namespace {

// The points where the arc of the location meets the two sides, at the radius (at least the least one).
struct SideArc {
    CComPtr<IXYZ> p1, p2;
    double r = 0.0, A = 0.0;
};

template <class Pts>
SideArc SideArcOf(const Pts& i_Pts, IXYZ* i_ipLocPt, double i_dSweep) {
    SideArc out;
    const XYZ top = PtOf(i_Pts.top);
    out.r = std::max(top.GetDistToPt(PtOf(i_ipLocPt)), kKv3PtsMinRadius);
    out.A = i_dSweep;
    out.p1 = NewPt(AlongDir(top, PtOf(i_Pts.s), top, out.r));
    out.p2 = NewPt(AlongDir(top, PtOf(i_Pts.e), top, out.r));
    return out;
}

} // namespace

HRESULT CKvDbDim3PtsAng::Generate() {
    const CKvLibraryLock lock;
    if (m_ipDispData == nullptr)
        return E_UNEXPECTED;
    KvAngDimDisplay pieces(m_ipAttData, m_ipDispData);
    m_ipDispData->Clear();
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    const Pts pts = Points(true);
    CComBSTR text;
    RegenText(&text);
    const SideArc arc = SideArcOf(pts, m_ipLocPt, Sweep(pts));
    KvAngDimGen gen(style, m_Data.dPaperScale, pieces, text, {pts.top, arc.p1, arc.p2, arc.r, arc.A});
    if (!gen.Usable() || arc.p1 == nullptr || arc.p2 == nullptr)
        return E_UNEXPECTED;
    const bool lead = m_Data.lHasTextLeadLn != 0;
    const double theta = gen.ArcTextAndLeader(m_ipLocPt, m_ipTxtLocPt, m_lDragTxtLoc != 0, lead,
                                              m_Data.lIsArrowReverse != 0, false);

    pieces.ExtensionLines(style, m_Data.dPaperScale, pts.s, pts.e, arc.p1, arc.p2, kKv3PtsExtAtS,
                          kKv3PtsExtAtE);

    gen.Text(m_ipTxtLocPt, theta, lead, m_ipTolerance != nullptr, m_Data.sText.GetLength() > 0);
    // The box follows the pieces, also when there is no text.
    if (HasDispData())
        CalBox();
    return S_OK;
}

HRESULT CKvDbDim3PtsAng::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    return DrawWithMarks(i_ipDevice, [&](IKvDimStyle*, const Pts& i_Pts, MarkEnds& o_Ends) {
        const SideArc arc = SideArcOf(i_Pts, m_ipLocPt, Sweep(i_Pts));
        const XYZ top = PtOf(i_Pts.top);
        o_Ends = {PtOf(arc.p1), PtOf(arc.p2), LineAngle(top, PtOf(i_Pts.s)), LineAngle(top, PtOf(i_Pts.e))};
        return true;
    });
}

HRESULT CKvDbDim3PtsAng::Update(LONG* o_plUpdateState) {
    const CKvLibraryLock lock;
    FollowPoints();
    RecalcMeasuredValue();
    m_lTextSwitch = 0;
    const HRESULT hr = Generate();
    if (o_plUpdateState != nullptr)
        *o_plUpdateState = hr == S_OK ? 1 : 0;
    return hr;
}

// The location keeps its distance from the vertex at the middle of the measured sector, whatever the
// style's horizontal text position; a dragged text keeps its distance from the vertex and its angle to the
// side it was nearer to.
void CKvDbDim3PtsAng::FollowPoints() {
    const Pts old = Points(false);
    const XYZ oTop = PtOf(old.top), oS = PtOf(old.s), oE = PtOf(old.e), txt = PtOf(m_ipTxtLocPt);
    const double r0 = oTop.GetDistToPt(PtOf(m_ipLocPt));
    const Pts now = Points(true);
    const XYZ nTop = PtOf(now.top), nS = PtOf(now.s), nE = PtOf(now.e);
    const XYZ mid = RotateAbout(nTop, AlongDir(nTop, nS, nTop, r0), SweepAngle(nTop, nS, nE) / 2.0);
    m_ipLocPt->PutXYZ(mid.x, mid.y, mid.z);
    if (m_lDragTxtLoc == 0) {
        m_ipTxtLocPt->PutIXYZ(m_ipLocPt);
        return;
    }
    const double rt = oTop.GetDistToPt(txt);
    const double a1 = SweepAngle(oTop, txt, oS), a2 = SweepAngle(oTop, oE, txt);
    const double dir = a2 > a1 ? LineAngle(nTop, nS) - a1 : LineAngle(nTop, nE) + a2;
    const XYZ t = Polar(nTop, dir, rt);
    m_ipTxtLocPt->PutXYZ(t.x, t.y, t.z);
}
