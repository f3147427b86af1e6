// Drawing and update of the two-line angular dimension: the edit marks at the arc ends for a typed text or
// tolerance and a locked value, and following the two lines when they move.
#include "host/idl/GeomCalcService.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvLineType.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/KvAngDimMarks.h"
#include "src/dim/geom/KvDimGeomHost.h"

#include <cmath>
#include <vector>

using namespace KvDimGeom;

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// The counter-clockwise angle from the direction a0 -> a1 to the direction b0 -> b1, 0 to 2 pi.
double AngleBetween(const XYZ& a0, const XYZ& a1, const XYZ& b0, const XYZ& b1) {
    double a = LineAngle(b0, b1) - LineAngle(a0, a1);
    while (a < 0.0)
        a += kTwoPi;
    while (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

// Same direction, within the tolerance on either side of a full turn.
bool SameDir(double i_dAng, double i_dTol) {
    return std::fabs(i_dAng) < i_dTol || std::fabs(i_dAng - kTwoPi) < i_dTol;
}

} // namespace

HRESULT CKvDbDim2LnsAng::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    const HRESULT hr = DimBase::Draw(i_ipDevice);
    if (!KvDimMarksWanted(i_ipDevice))
        return i_ipDevice == nullptr ? hr : S_OK;
    const KvDimMarkCause cause = MarkCause();
    const bool locked = (m_Data.ulFlags & KVDIM_LOCKVALUE) != 0;
    if (!cause.Any() && !locked)
        return S_OK;
    // The arc is computed afresh for the marks; the entity is left as it is.
    Arc arc;
    if (!CalArc(m_ipLocPt, arc))
        return hr;
    DrawMarks(i_ipDevice, arc, cause, locked);
    return S_OK;
}

void CKvDbDim2LnsAng::DrawMarks(IKvGiDevice* i_ipDevice, const Arc& i_Arc, const KvDimMarkCause& i_Cause,
                                bool i_bLocked) {
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    const double L = 0.25 * TextHeight(style, m_Data.dPaperScale);
    KvDimMarks marks(m_ipAttData, i_Cause.Colour(true));
    const bool side1 =
        KvAngDimSwitchOn(style, &IKvDimStyle::IsLBLOn) || KvAngDimSwitchOn(style, &IKvDimStyle::IsLDLOn);
    const bool side2 =
        KvAngDimSwitchOn(style, &IKvDimStyle::IsRBLOn) || KvAngDimSwitchOn(style, &IKvDimStyle::IsRDLOn);
    const std::array<CComPtr<IXYZ>, 4> pts = LinePts(true);
    const XYZ ls = PtOf(pts[0]), le = PtOf(pts[1]), rs = PtOf(pts[2]), re = PtOf(pts[3]);
    const XYZ e1 = PtOf(i_Arc.end1), e2 = PtOf(i_Arc.end2);
    // Two crossed strokes and one along the line through the arc end, seen from the ray's point.
    auto at = [&](const XYZ& e, const XYZ& lineFrom, const XYZ& lineTo, const XYZ& rayFrom) {
        if (i_Cause.Any())
            KvAngDimMarkCross(marks, e, LineAngle(lineFrom, lineTo), rayFrom, L);
        if (i_bLocked)
            marks.Circle(e, L / 2.0);
    };
    if (side1)
        at(e1, ls, le, le);
    if (side2)
        at(e2, rs, re, rs);
    marks.Draw(i_ipDevice);
}

HRESULT CKvDbDim2LnsAng::Update(LONG* o_plUpdateState) {
    const CKvLibraryLock lock;
    FollowLines();
    RecalcMeasuredValue();
    m_lTextSwitch = 0;
    const HRESULT hr = Generate();
    if (o_plUpdateState != nullptr)
        *o_plUpdateState = hr == S_OK ? 1 : 0;
    return hr;
}

// The dimension keeps its radius, its place on the bisector of the measured sector and the angular offset of
// a dragged text from the nearer arc end, whatever the style's horizontal text position.
void CKvDbDim2LnsAng::FollowLines() {
    Arc old;
    if (!CalArc(m_ipLocPt, old, false))
        return;
    const std::array<CComPtr<IXYZ>, 4> oldPts = LinePts(false);
    const XYZ oLS = PtOf(oldPts[0]), oLE = PtOf(oldPts[1]), oRS = PtOf(oldPts[2]), oRE = PtOf(oldPts[3]);
    const XYZ c0 = PtOf(old.centre), e1 = PtOf(old.end1), e2 = PtOf(old.end2), txt = PtOf(m_ipTxtLocPt);
    double dT = 0.0, alpha1 = 0.0, alpha2 = 0.0;
    bool nearEnd1 = true;
    if (m_lDragTxtLoc != 0) {
        dT = c0.GetDistToPt(txt);
        alpha1 = AngleBetween(c0, txt, c0, e1);
        alpha2 = AngleBetween(c0, e2, c0, txt);
        nearEnd1 = alpha1 < alpha2;
    }
    Arc now;
    if (!CalArc(m_ipLocPt, now, true))
        return;
    const std::array<CComPtr<IXYZ>, 4> newPts = LinePts(true);
    const XYZ nLS = PtOf(newPts[0]), nLE = PtOf(newPts[1]), nRS = PtOf(newPts[2]), nRE = PtOf(newPts[3]);
    const XYZ v = PtOf(now.centre);
    const double T = SysTol();
    double beta = AngleBetween(c0, e1, oLS, oLE);
    XYZ r0, r1, d20, d21;
    // An end that lay on the first line, pointing with it or against it.
    if (SameDir(beta, T) || std::fabs(beta - kPi) < T) {
        const double gamma = AngleBetween(c0, e2, oRS, oRE);
        r0 = SameDir(beta, T) ? nLS : nLE;
        r1 = SameDir(beta, T) ? nLE : nLS;
        d20 = SameDir(gamma, T) ? nRS : nRE;
        d21 = SameDir(gamma, T) ? nRE : nRS;
    } else {
        beta = AngleBetween(c0, e1, oRS, oRE);
        const double gamma = AngleBetween(c0, e2, oLS, oLE);
        r0 = SameDir(beta, T) ? nRS : nRE;
        r1 = SameDir(beta, T) ? nRE : nRS;
        d20 = SameDir(gamma, T) ? nLS : nLE;
        d21 = SameDir(gamma, T) ? nLE : nLS;
    }
    const double theta = AngleBetween(r0, r1, d20, d21);
    double h = theta / 2.0;
    if (std::fabs(theta) >= kPi)
        h -= kPi;
    const double base = LineAngle(r0, r1);
    const XYZ loc = Polar(v, base + h, old.radius);
    m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
    if (m_lDragTxtLoc == 0) {
        m_ipTxtLocPt->PutIXYZ(m_ipLocPt);
        return;
    }
    const double phi = nearEnd1 ? -alpha1 : (std::fabs(theta) < kPi ? theta + alpha2 : alpha2);
    const XYZ t = Polar(v, base + phi, dT);
    m_ipTxtLocPt->PutXYZ(t.x, t.y, t.z);
}
