// Generation, drawing and update of the arc-length dimension: the dimension arc through the location
// (whole, broken for the text, or extended past its ends) between the extension lines, its terminators, a
// text leader with its shoulder, the extension lines (radial or square to the chord), the arc-length symbol,
// the text frame and the text; the edit marks; and following the points when they move.
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/CKvDbDimArcLen.h"
#include "src/dim/angular/KvAngDimDisplay.h"
#include "src/dim/angular/KvAngDimGen.h"
#include "src/dim/angular/KvAngDimMarks.h"
#include "src/dim/geom/GenDimTxtFrame.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

// Of the two points where the line through the two points crosses the circle, the one nearer the first
// (the second on equal distances); false when the line does not cross the circle in two points.
bool NearerCrossing(const XYZ& i_Centre, double i_dRadius, const XYZ& i_From, const XYZ& i_To, XYZ& o_Pt) {
    const double dx = i_To.x - i_From.x, dy = i_To.y - i_From.y;
    const double fx = i_From.x - i_Centre.x, fy = i_From.y - i_Centre.y;
    const double a = dx * dx + dy * dy;
    if (!(a > 0.0))
        return false;
    const double b = 2.0 * (dx * fx + dy * fy);
    const double c = fx * fx + fy * fy - i_dRadius * i_dRadius;
    const double disc = b * b - 4.0 * a * c;
    if (!(disc > 0.0))
        return false;
    const double t1 = (-b - std::sqrt(disc)) / (2.0 * a), t2 = (-b + std::sqrt(disc)) / (2.0 * a);
    const XYZ p1(i_From.x + t1 * dx, i_From.y + t1 * dy, i_From.z),
        p2(i_From.x + t2 * dx, i_From.y + t2 * dy, i_From.z);
    o_Pt = i_From.GetDistToPt(p1) < i_From.GetDistToPt(p2) ? p1 : p2;
    return true;
}

// The text never reads upside down.
double Upright(double i_dAngle, double i_dTol) {
    if (i_dTol < i_dAngle - kPi / 2.0 && i_dTol > i_dAngle - 3.0 * kPi / 2.0)
        return i_dAngle - kPi;
    return i_dAngle;
}

} // namespace

bool CKvDbDimArcLen::ExtensionFeet(IKvDimStyle* i_ipStyle, const Pts& i_Pts, double i_dRadius, Feet& o_Feet) {
    const XYZ top = PtOf(i_Pts.top), s = PtOf(i_Pts.s), e = PtOf(i_Pts.e);
    if (StyleShort(i_ipStyle, &IKvDimStyle::GetArcLenStyle) == 1) {
        o_Feet.u = NewPt(AlongDir(top, s, top, i_dRadius));
        o_Feet.m = NewPt(AlongDir(top, e, top, i_dRadius));
        return o_Feet.u != nullptr && o_Feet.m != nullptr;
    }
    const double chord = LineAngle(s, e);
    CComPtr<IXYZ> ap, ao;
    if (CalLinearDimIntPts(chord, chord - kPi / 2.0, i_Pts.s, i_Pts.e, m_ipLocPt, &ap, &ao) != 1 ||
        ap == nullptr || ao == nullptr)
        return false;
    XYZ u, m;
    if (!NearerCrossing(top, i_dRadius, s, PtOf(ap), u) || !NearerCrossing(top, i_dRadius, e, PtOf(ao), m))
        return false;
    o_Feet.u = NewPt(u);
    o_Feet.m = NewPt(m);
    return o_Feet.u != nullptr && o_Feet.m != nullptr;
}

HRESULT CKvDbDimArcLen::Generate() {
    const CKvLibraryLock lock;
    return GenerateSettled([this] { return GenerateOnce(); });
}

HRESULT CKvDbDimArcLen::GenerateOnce() {
    if (m_ipDispData == nullptr)
        return E_UNEXPECTED;
    KvAngDimDisplay pieces(m_ipAttData, m_ipDispData);
    m_ipDispData->Clear();
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    if (style == nullptr)
        return E_UNEXPECTED;
    const Pts pts = Points(true);
    CComBSTR textBs;
    RegenText(&textBs);
    const std::u16string text =
        textBs.m_str == nullptr ? std::u16string() : std::u16string(textBs.m_str, textBs.Length());
    const XYZ top = PtOf(pts.top);
    const double R = std::max(top.GetDistToPt(PtOf(m_ipLocPt)), kKv3PtsMinRadius);
    const double tol = SysTol();

    // The feet of the extension lines on the dimension circle, and the arc between them.
    Feet feet;
    if (!ExtensionFeet(style, pts, R, feet))
        return S_FALSE;
    const double A = SweepAngle(top, PtOf(feet.u), PtOf(feet.m));
    KvAngDimGen gen(style, m_Data.dPaperScale, pieces, textBs, {pts.top, feet.u, feet.m, R, A});
    if (!gen.Usable())
        return E_UNEXPECTED;
    const double h = gen.TextHeight(), W = gen.TextWidth();

    // Automatic alignment: along the arc where the location's direction lies within the measured arc.
    if (StyleShort(style, &IKvDimStyle::GetTxtAlign) == 2)
        style->SetTxtAlign(IsWithinSweep(top, PtOf(pts.s), Sweep(pts), PtOf(m_ipLocPt)) ? 0 : 1);
    const bool aligned = StyleShort(style, &IKvDimStyle::GetTxtAlign) == 0;
    double t = aligned ? Upright(LineAngle(top, PtOf(m_ipLocPt)) - kPi / 2.0, tol) : 0.0;

    double symW = 0.0;
    {
        CComPtr<IXYZ> c, s, e;
        double sweep = 0.0;
        GenArcLenSymbol(style, m_ipLocPt, t, h, W, &c, &s, &e, &sweep);
        if (s != nullptr && e != nullptr)
            symW = PtOf(s).GetDistToPt(PtOf(e));
    }

    const bool lead = m_Data.lHasTextLeadLn != 0;
    // With the style's position above the line, a text along the arc stands off the arc's middle, beyond it
    // by the gap (and by the symbol when the style puts it above the value), so that the arc stays whole.
    const bool above = aligned && !lead && HasText(text) &&
                       StyleShort(style, &IKvDimStyle::GetTxtVPos) == 0 &&
                       IsWithinSweep(top, PtOf(pts.s), Sweep(pts), PtOf(m_ipLocPt));
    CComPtr<IXYZ> place = m_ipLocPt;
    if (above) {
        const XYZ mid = RotateAbout(top, PtOf(feet.u), A / 2.0);
        double lift = gen.Gap() + gen.TextBoxHeight() / 2.0;
        if (StyleShort(style, &IKvDimStyle::GetArcLenSymStyle) != 0)
            lift += 0.75 * h;
        const XYZ at = AlongDir(top, mid, mid, lift);
        m_ipTxtLocPt->PutXYZ(at.x, at.y, at.z);
        place = NewPt(at);
        t = Upright(LineAngle(top, at) - kPi / 2.0, tol);
    }
    const KvAngDimGen::ArcResult arc =
        gen.ArcAndTerminators(m_ipTxtLocPt, t, lead, m_Data.lIsArrowReverse != 0, false, place, true);
    // A text that fits goes onto the arc; one led out by a leader stays where it was put, which the leader
    // reaches.
    if (arc.side >= 1 && arc.fits && !lead && !above)
        m_ipTxtLocPt->PutIXYZ(m_ipLocPt);
    // A text along the arc follows the tangent where it stands, read upright.
    if (aligned)
        t = Upright(LineAngle(top, PtOf(m_ipTxtLocPt)) - kPi / 2.0, tol);

    // Where the text is drawn: at its location point, moved by the leader's shoulder and the symbol. The
    // location point itself stays, so that the next generation reads what this one read.
    XYZ drawn = PtOf(m_ipTxtLocPt);

    // The leader: from the middle of the dimension arc out along the radius, then a shoulder under the text.
    if (lead) {
        const XYZ mid = RotateAbout(top, PtOf(feet.u), A / 2.0);
        m_ipLocPt->PutXYZ(mid.x, mid.y, mid.z);
        const XYZ far = AlongDir(top, mid, mid, 200.0);
        double n = h + (symW * 0.5 + W * 0.5 + h * 0.2);
        if (StyleFlag(style, &IKvDimStyle::IsDrawTxtFrm))
            n += StyleShort(style, &IKvDimStyle::GetTxtVPos) == 1 ? -0.8 * h : 0.8 * h;
        // The elbow: where the radial line meets the horizontal through the text.
        const XYZ txt = PtOf(m_ipTxtLocPt);
        XYZ elbow = far;
        if (std::fabs(far.y - mid.y) > tol) {
            const double k = (txt.y - mid.y) / (far.y - mid.y);
            elbow = XYZ(mid.x + k * (far.x - mid.x), txt.y, 0.0);
        }
        const XYZ q = AlongDir(txt, elbow, txt, n);
        t = 0.0;
        CComPtr<IXYZ> qPt = NewPt(q), pPt, newTxt;
        ExtendDimLnForTxt(style, m_Data.dPaperScale, text, m_ipLocPt, qPt, &pPt, &newTxt, nullptr);
        if (newTxt != nullptr)
            drawn = PtOf(newTxt);
        XYZ p = pPt != nullptr ? PtOf(pPt) : q;
        drawn = AlongDir(drawn, p, drawn, symW / 2.0 + 0.2 * h);
        p = AlongDir(p, q, p, n - 0.15 * h);
        pieces.Line(mid, q, kKv3PtsLeader);
        pieces.Line(q, p, kKv3PtsShoulder);
    }

    // The extension lines from the arc's ends past the dimension arc.
    pieces.ExtensionLines(style, m_Data.dPaperScale, pts.s, pts.e, feet.u, feet.m, kKv3PtsExtAtS,
                          kKv3PtsExtAtE);

    // The arc-length symbol, before the text or above it.
    if (HasText(text)) {
        if (StyleShort(style, &IKvDimStyle::GetArcLenSymStyle) == 0)
            drawn = Polar(drawn, t, (0.3 * h + symW) * 0.5);
        CComPtr<IXYZ> at = NewPt(drawn);
        CComPtr<IXYZ> c, s, e;
        double sweep = 0.0;
        GenArcLenSymbol(style, at, t, h, W, &c, &s, &e, &sweep);
        if (c != nullptr && s != nullptr && e != nullptr)
            pieces.Arc(PtOf(c), PtOf(s), PtOf(e), 0);
    }
    CComPtr<IXYZ> drawnAt = NewPt(drawn);
    if (StyleFlag(style, &IKvDimStyle::IsDrawTxtFrm) && !text.empty()) {
        CComPtr<IKvGeCurveColl> frame = GenArcLenTxtFrame(style, m_Data.dPaperScale, text, drawnAt, t);
        pieces.Reset();
        pieces.Colour(style, &IKvDimStyle::GetDLColor);
        pieces.AppendAll(frame);
    }
    gen.TextEntity(drawnAt, t, m_Data.sText.GetLength() > 0);
    if (HasDispData())
        CalBox();
    return S_OK;
}

HRESULT CKvDbDimArcLen::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    return DrawWithMarks(i_ipDevice, [&](IKvDimStyle* i_ipStyle, const Pts& i_Pts, MarkEnds& o_Ends) {
        const XYZ top = PtOf(i_Pts.top);
        Feet feet;
        if (!ExtensionFeet(i_ipStyle, i_Pts, std::max(top.GetDistToPt(PtOf(m_ipLocPt)), kKv3PtsMinRadius),
                           feet))
            return false;
        const bool radial = StyleShort(i_ipStyle, &IKvDimStyle::GetArcLenStyle) == 1;
        o_Ends = {PtOf(feet.u), PtOf(feet.m), radial ? LineAngle(top, PtOf(i_Pts.s)) : 0.0,
                  radial ? LineAngle(top, PtOf(i_Pts.e)) : 0.0};
        return true;
    });
}

// The location is carried from the frame of the old centre and start to that of the new ones, then set
// through the location setter, which keeps its distance from the centre at the middle of the arc.
HRESULT CKvDbDimArcLen::Update(LONG* o_plUpdateState) {
    const CKvLibraryLock lock;
    const Pts old = Points(false);
    const LineFrame from(PtOf(old.top), PtOf(old.s));
    const XYZ loc = PtOf(m_ipLocPt);
    const double x = from.LocalX(loc), y = from.LocalY(loc);
    const Pts now = Points(true);
    const XYZ moved = LineFrame(PtOf(now.top), PtOf(now.s)).ToWorld(x, y);
    if (CComPtr<IXYZ> pt = NewPt(moved); pt != nullptr)
        put_LocPt(pt);
    RecalcMeasuredValue();
    m_lTextSwitch = 0;
    const HRESULT hr = Generate();
    if (o_plUpdateState != nullptr)
        *o_plUpdateState = hr == S_OK ? 1 : 0;
    return hr;
}
