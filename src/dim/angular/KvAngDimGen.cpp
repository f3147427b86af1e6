/*
 * Builds the pieces of one angular dimension: measures the text, places and turns it, draws the
 * arc around or past it with its terminators, and adds leader, frame and text to the shared
 * m_Pieces. The text point carries the result from step to step: PlaceText moves it and returns
 * the angle, ArcAndTerminators breaks the arc for it, and Leader may move it again.
 * ArcTextAndLeader runs these in order; Text follows and, with a leader, reads the shoulder that
 * Leader stored. The steps also share the style, whose alignment is resolved in place, and the
 * sizes measured in the constructor.
 */
#include "src/dim/angular/KvAngDimGen.h"

#include "host/idl/IKvDbObjColl.h"
#include "src/dim/geom/GenArcArrow.h"
#include "src/dim/geom/GenDimTxtFrame.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvPlaceAngDimTxt.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <cmath>

using namespace KvDimGeom;

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// The angle of a text along the arc at the direction a: the tangent, turned so that it never reads upside
// down.
double AlongArcAngle(double i_dDir, double i_dTol) {
    double t = i_dDir - kPi / 2.0;
    // Straight up (pi/2) gives t = 0, which is under the tolerance and comes back as 2 pi: the
    // same direction as 0, but another number to anyone comparing angles.
    if (t < i_dTol)
        t += kTwoPi;
    // Both sideways directions read upwards: direction 0 arrives as 3 pi / 2, which the tolerance
    // on the upper bound lets in and turns to pi / 2, while direction pi arrives as pi / 2 and is
    // left alone.
    if (kPi / 2.0 + i_dTol < t && t < 3.0 * kPi / 2.0 + i_dTol)
        t -= kPi;
    return t;
}

// The text middle of the arc: the first end turned by half the sweep.
XYZ MiddleOf(const XYZ& i_Centre, const XYZ& i_End1, double i_dSweep) {
    return RotateAbout(i_Centre, i_End1, i_dSweep / 2.0);
}

} // namespace

// The arc's points and the string are kept as the caller's raw pointers and the pieces as a
// reference, so they have to outlive this object. A geometry service that could not be created
// shows up in Usable, to be asked before the steps, which call the service unchecked.
KvAngDimGen::KvAngDimGen(IKvDimStyle* i_ipStyle, double i_dPaperScale, KvAngDimDisplay& io_Pieces,
                         BSTR i_bsText, const ArcOf& i_Arc)
    : m_ipStyle(i_ipStyle), m_dPaperScale(i_dPaperScale), m_Pieces(io_Pieces), m_bsText(i_bsText),
      m_Text(pravel::com::BstrView(i_bsText)), m_Arc(i_Arc) {
    KvCreateMathObject(MoGeomCalc, &m_ipGeom);
    m_dH = KvDimGeom::TextHeight(i_ipStyle, i_dPaperScale);
    double maxX = 0.0, minX = 0.0, maxY = 0.0, minY = 0.0;
    GetTxtImagineWidth(m_Text, m_dH, TxtStyleOf(i_ipStyle), &maxX, &minX, &maxY, &minY);
    m_dW = maxX - minX;
    m_dHt = std::fabs(maxY - minY);
    m_dGap = ScaledLen(i_ipStyle, &IKvDimStyle::GetGapToDL, i_dPaperScale);
    m_dTol = SysTol();
}

double KvAngDimGen::AlongArc(double i_dLen) const {
    // Example: length 5 on radius 10 is 0.5 rad; with a sweep of 3.0 only about 0.142 is left to
    // the half turn, and that is the result.
    const double a = m_Arc.radius > 0.0 ? std::fmod(std::fabs(i_dLen / m_Arc.radius), kTwoPi) : 0.0;
    return std::min(a, std::fabs(kPi - m_Arc.sweep));
}

void KvAngDimGen::ResolveAlignment(IXYZ* i_ipLocPt) {
    if (StyleShort(m_ipStyle, &IKvDimStyle::GetAngTxtAlign) != 2)
        return;
    CComPtr<IXYZ> onArc;
    m_ipGeom->FindArcTxtPt(i_ipLocPt, m_Arc.centre, m_Arc.radius, m_Arc.sweep, m_Arc.end1, m_Arc.end2,
                           &onArc);
    // The answer replaces the 2 in the style, so later readers see 0 or 1. PlaceText tests only
    // for 1 and would treat a remaining 2 as along the arc.
    m_ipStyle->SetAngTxtAlign(onArc != nullptr ? 0 : 1);
}

double KvAngDimGen::PlaceText(IXYZ* i_ipLocPt, IXYZ* io_ipTxtLocPt, bool i_bDragged, bool i_bLeader) {
    const SHORT align = StyleShort(m_ipStyle, &IKvDimStyle::GetAngTxtAlign);
    const SHORT vpos = StyleShort(m_ipStyle, &IKvDimStyle::GetAngTxtVPos);
    IXYZ* C = m_Arc.centre;
    const double W = m_dW, H = m_dHt, g = m_dGap, tol = m_dTol;
    double phi = 0.0;
    m_ipGeom->CalcLineAngle(C, i_ipLocPt, &phi);
    // With a leader, or when horizontal text was dragged, the text point stays where the caller
    // put it and the text is level.
    if (i_bLeader || (align == 1 && i_bDragged))
        return 0.0;
    if (align == 1 && (vpos == 0 || vpos == 2)) {
        // Horizontal text beside the arc: the gap off it, then half the box further along each axis the
        // direction has a part along.
        const double sign = vpos == 0 ? 1.0 : -1.0;
        CComPtr<IXYZ> at;
        m_ipGeom->PtOnRayAtDist(C, i_ipLocPt, i_ipLocPt, sign * g, &at);
        XYZ p = PtOf(at != nullptr ? at.p : i_ipLocPt);
        // Example: gap 1, W = 10, H = 4, vpos 0 and phi = pi/4 move the centre out by 1, then up 2
        // and right 5, so the box's lower left corner sits at the gap point. Within the tolerance
        // of an axis one shift is left out: at phi = pi/2 the box stays centred over the point.
        if (tol < phi && phi < kPi - tol)
            p.y += sign * H / 2.0;
        else if (kPi + tol < phi && phi < kTwoPi - tol)
            p.y -= sign * H / 2.0;
        if (kPi / 2.0 + tol < phi && phi < 3.0 * kPi / 2.0 - tol)
            p.x -= sign * W / 2.0;
        else if (phi < kPi / 2.0 - tol || phi > 3.0 * kPi / 2.0 + tol)
            p.x += sign * W / 2.0;
        io_ipTxtLocPt->PutXYZ(p.x, p.y, p.z);
        return 0.0;
    }
    if (align == 1) {
        io_ipTxtLocPt->PutIXYZ(i_ipLocPt);
        return 0.0;
    }
    if (i_bDragged) {
        double a = 0.0;
        // Dragged text keeps its place, so its angle follows its own direction from the centre,
        // not that of the location.
        m_ipGeom->CalcLineAngle(C, io_ipTxtLocPt, &a);
        return AlongArcAngle(a, tol);
    }
    // Along the arc: in the lower half the text is turned over, so the offset goes the other way to keep it
    // on the same side of the arc.
    const double o = vpos == 0 ? H / 2.0 + g : vpos == 2 ? -(g + H / 2.0) : 0.0;
    double d = tol < phi && phi < kPi + tol ? o : -o;
    if (d < 0.0) {
        // On the centre side the box's straight edge bows out towards the arc at its ends: the box stands
        // off by the gap at its nearest corners, not at its centre, so that the arc stays whole under it.
        // A box too wide for the inside of the arc stands off it on the outer side instead.
        const double r = PtOf(C).GetDistToPt(PtOf(i_ipLocPt));
        const double clear = r - g;
        // This test also keeps the root real. Example: r = 11, g = 1, W = 6, H = 4 give clear = 10
        // and sqrt(100 - 9) - 2 - 11 = -3.46, which replaces the plain offset of -3; with W = 22
        // the half width 11 exceeds 10 and the text goes to +3.
        if (clear > W / 2.0)
            d = std::min(d, std::sqrt(clear * clear - W * W / 4.0) - H / 2.0 - r);
        else
            d = -d;
    }
    CComPtr<IXYZ> at;
    m_ipGeom->PtOnRayAtDist(C, i_ipLocPt, i_ipLocPt, d, &at);
    if (at != nullptr)
        io_ipTxtLocPt->PutIXYZ(at);
    return AlongArcAngle(phi, tol);
}

KvAngDimGen::ArcResult KvAngDimGen::ArcAndTerminators(IXYZ* i_ipTxtLocPt, double i_dTheta, bool i_bLeader,
                                                      bool i_bReverse, bool i_bReverseOutside,
                                                      IXYZ* i_ipPlacePt, bool i_bArcLength) {
    ArcResult result;
    IXYZ* place = i_ipPlacePt != nullptr ? i_ipPlacePt : i_ipTxtLocPt;
    IXYZ* C = m_Arc.centre;
    IXYZ* E1 = m_Arc.end1;
    IXYZ* E2 = m_Arc.end2;
    const double r = m_Arc.radius, A = m_Arc.sweep, tol = m_dTol;
    SHORT kind1 = StyleShort(m_ipStyle, &IKvDimStyle::GetLArrowStyle);
    SHORT kind2 = StyleShort(m_ipStyle, &IKvDimStyle::GetRArrowStyle);
    const bool left = StyleFlag(m_ipStyle, &IKvDimStyle::IsLDLOn);
    const bool right = StyleFlag(m_ipStyle, &IKvDimStyle::IsRDLOn);
    const double ext = AlongArc(ScaledLen(m_ipStyle, &IKvDimStyle::GetDLExtLen, m_dPaperScale));
    m_Pieces.Colour(m_ipStyle, &IKvDimStyle::GetDLColor);
    LONG inside = 0;
    m_ipGeom->IsPtInAngle(place, C, E1, E2, &inside);
    result.side = inside;
    const XYZ c = PtOf(C), e1 = PtOf(E1), e2 = PtOf(E2);
    auto rot = [&](const XYZ& p, double a) { return RotateAbout(c, p, a); };
    // A half that is off takes its terminator with it.
    auto dropByHalves = [&] {
        if (!left)
            kind1 = 0;
        if (!right)
            kind2 = 0;
    };
    // f = 1 goes with an arc that stops at the ends of the sweep, f = 0 with one that runs on past
    // them; GenArcArrow gets the same f, so terminators and arc have to be decided together.
    int f = 0;
    if (inside < 1) {
        f = i_bReverse && i_bReverseOutside ? 1 : 0;
        CComPtr<IXYZ> footPt;
        // The foot is the point of the arc's circle in the direction of the text. The arc is drawn
        // on from the nearer end to half a text width beyond the foot, and past the other end by
        // the extension.
        m_ipGeom->PtOnRayAtDist(C, i_ipTxtLocPt, C, r, &footPt);
        const XYZ foot = PtOf(footPt);
        const double half = AlongArc(m_dW * 0.5);
        LONG side = 0;
        m_ipGeom->GetArcEndSide(E1, E2, i_ipTxtLocPt, &side);
        XYZ start, end;
        if (side == kArcEndSide1) {
            // Arcs run counter-clockwise from start to end, so going beyond the first end is a
            // negative turn and beyond the second a positive one. With a leader the text does not
            // stand on the arc, and the plain extension is enough.
            start = i_bLeader ? rot(e1, -ext) : rot(foot, -half);
            end = rot(e2, ext);
        } else {
            start = rot(e1, -ext);
            end = i_bLeader ? rot(e2, ext) : rot(foot, half);
        }
        m_Pieces.Arc(c, start, end, kKvAngDimArc);
    } else {
        CComPtr<IXYZ> b1Pt, b2Pt;
        const int fits = i_bArcLength ? CalArcLenDimTxtLoc(m_ipStyle, m_dPaperScale, m_Text, place, i_dTheta,
                                                           C, E1, E2, r, A, &b1Pt, &b2Pt)
                                      : CalAngDimTxtLoc(m_ipStyle, m_dPaperScale, m_Text, place, i_dTheta, C,
                                                        E1, E2, r, A, &b1Pt, &b2Pt);
        const XYZ b1 = PtOf(b1Pt), b2 = PtOf(b2Pt);
        result.fits = fits == 1;
        if (fits == 1) {
            // Text that fits leaves f at 1 unless reversal is asked for; in the branch below,
            // where it does not fit, the choice is the other way round.
            f = i_bReverse ? 0 : 1;
            const XYZ f1 = f == 1 ? e1 : rot(e1, -ext);
            const XYZ f2 = f == 1 ? e2 : rot(e2, ext);
            // The piece from the end to the break is skipped when the two coincide, as there is
            // nothing to draw between them.
            if (left && !f1.IsSame(b1, tol))
                m_Pieces.Arc(c, f1, b1, kKvAngDimArcAt1);
            if (right && !b2.IsSame(f2, tol))
                m_Pieces.Arc(c, b2, f2, kKvAngDimArcAt2);
            dropByHalves();
        } else {
            f = i_bReverse ? 1 : 0;
            const XYZ mid = MiddleOf(c, e1, A);
            // Away from the middle the arc is one piece from b1 to b2, so the switches for the
            // halves have no effect on it or on its terminators.
            if (!PtOf(i_ipTxtLocPt).IsSame(mid, tol)) {
                m_Pieces.Arc(c, b1, b2, kKvAngDimArc);
            } else {
                // With f = 1 the halves meet at the middle of the arc; with f = 0 only the parts
                // outside the sweep are drawn, b1 to the first end and the second end to b2.
                const XYZ s1 = f == 1 ? e1 : b1, t1 = f == 1 ? mid : e1;
                const XYZ s2 = f == 1 ? mid : e2, t2 = f == 1 ? e2 : b2;
                if (left && !s1.IsSame(t1, tol))
                    m_Pieces.Arc(c, s1, t1, kKvAngDimArcAt1);
                if (right && !s2.IsSame(t2, tol))
                    m_Pieces.Arc(c, s2, t2, kKvAngDimArcAt2);
                dropByHalves();
            }
        }
    }
    // Has to follow the branches above, since f is final only here; terminators with f = 1 are
    // kept whatever this switch says.
    if (f == 0 && StyleFlag(m_ipStyle, &IKvDimStyle::IsOmitArrow))
        kind1 = kind2 = 0;
    const double s = StyleDouble(m_ipStyle, &IKvDimStyle::GetScale) * m_dPaperScale;
    CComPtr<IKvDbObjColl> arrows;
    GenArcArrow(f, kind1, kind2, StyleDouble(m_ipStyle, &IKvDimStyle::GetArrowSize), 1.0, s, C, E1, E2, r, A,
                m_Pieces.Att(), &arrows);
    m_Pieces.AppendAll(arrows);
    return result;
}

double KvAngDimGen::ArcTextAndLeader(IXYZ* io_ipLocPt, IXYZ* io_ipTxtLocPt, bool i_bDragged, bool i_bLeader,
                                     bool i_bReverse, bool i_bReverseOutside) {
    ResolveAlignment(io_ipLocPt);
    const double theta = PlaceText(io_ipLocPt, io_ipTxtLocPt, i_bDragged, i_bLeader);
    // Runs before Leader, which overwrites the location and may replace the text point: the arc is
    // broken for the point that PlaceText gave.
    ArcAndTerminators(io_ipTxtLocPt, theta, i_bLeader, i_bReverse, i_bReverseOutside);
    if (i_bLeader)
        Leader(io_ipLocPt, io_ipTxtLocPt);
    return theta;
}

// The text height already holds the scales, so the shoulder and the frame margin take it as it is.
void KvAngDimGen::Leader(IXYZ* io_ipLocPt, IXYZ* io_ipTxtLocPt) {
    const XYZ mid = MiddleOf(PtOf(m_Arc.centre), PtOf(m_Arc.end1), m_Arc.sweep);
    io_ipLocPt->PutXYZ(mid.x, mid.y, mid.z);
    const SHORT vpos = StyleShort(m_ipStyle, &IKvDimStyle::GetAngTxtVPos);
    const double h = m_dH, H = m_dHt, g = m_dGap;
    const XYZ m = PtOf(io_ipLocPt), t = PtOf(io_ipTxtLocPt);
    // Example: text centre at y = 20, H = 4, g = 1 put the shoulder at 17 below the text, at 23
    // above it for vpos 2, and at 20 through its middle for vpos 1.
    const double y = vpos == 1 ? t.y : vpos == 2 ? t.y + H / 2.0 + g : t.y - H / 2.0 - g;
    // Example: h = 2.5, width factor 1 and W = 10 give 7.5 from the text centre to the shoulder's
    // start; a frame makes it 9.5, or 5.5 for vpos 1.
    double len = h * EWidFacOf(m_ipStyle) + m_dW / 2.0;
    if (StyleFlag(m_ipStyle, &IKvDimStyle::IsDrawTxtFrm))
        len += vpos == 1 ? -0.8 * h : 0.8 * h;
    // A provisional point straight above or below the arc's middle, used only to give the side
    // test its line; the real start replaces it below.
    CComPtr<IXYZ> S = NewPt(XYZ(m.x, y, 0.0));
    LONG sideOfLine = 0;
    m_ipGeom->GetPtSideOfLine(io_ipTxtLocPt, io_ipLocPt, S, &sideOfLine);
    if (sideOfLine == kPtLeftOfLine)
        len = -len;
    // The side test depends on whether that line runs up or down, hence the two signs: together
    // they start the shoulder at the end of the text that faces the arc's middle.
    m_ShoulderStart = XYZ(y > m.y ? t.x - len : t.x + len, y, 0.0);
    S = NewPt(m_ShoulderStart);
    CComPtr<IXYZ> T, newTxt;
    const int angular = 1;
    ExtendDimLnForTxt(m_ipStyle, m_dPaperScale, m_Text, io_ipLocPt, S, &T, &newTxt, &angular);
    if (newTxt != nullptr)
        io_ipTxtLocPt->PutIXYZ(newTxt);
    // Kept for Text, which sets the frame along the shoulder, so Leader has to run before Text is
    // called with i_bLeader.
    m_ShoulderEnd = PtOf(T);
    m_Pieces.Line(m, m_ShoulderStart, kKvAngDimLeader);
    m_Pieces.Line(m_ShoulderStart, m_ShoulderEnd, kKvAngDimShoulder);
}

void KvAngDimGen::Text(IXYZ* i_ipTxtLocPt, double i_dTheta, bool i_bLeader, bool i_bHasTolerance,
                       bool i_bOwnText) {
    if (m_Text.empty())
        return;
    // The frame; a dimension with a tolerance has none.
    if (StyleFlag(m_ipStyle, &IKvDimStyle::IsDrawTxtFrm) && !i_bHasTolerance) {
        CComPtr<IKvGeCurveColl> frame;
        if (i_bLeader) {
            CComPtr<IXYZ> S = NewPt(m_ShoulderStart), T = NewPt(m_ShoulderEnd);
            frame = GenDimTxtFrameNearLine(m_ipStyle, m_dPaperScale, m_Text, i_ipTxtLocPt, S, T, i_dTheta);
        } else {
            frame = GenDimTxtFrame(m_ipStyle, m_dPaperScale, m_Text, i_ipTxtLocPt, i_dTheta);
        }
        m_Pieces.Reset();
        m_Pieces.Colour(m_ipStyle, &IKvDimStyle::GetDLColor);
        m_Pieces.AppendAll(frame);
    }
    TextEntity(i_ipTxtLocPt, i_dTheta, i_bOwnText);
}

void KvAngDimGen::TextEntity(IXYZ* i_ipTxtLocPt, double i_dTheta, bool i_bOwnText) {
    if (m_Text.empty())
        return;
    m_Pieces.Reset();
    m_Pieces.Colour(m_ipStyle, &IKvDimStyle::GetTxtColor);
    CComPtr<IKvDbText> txt;
    if (FAILED(KvCreateDbObject(DoDbText, &txt)) || txt == nullptr)
        return;
    txt->SetInsertPt(i_ipTxtLocPt);
    txt->SetTextHeight(m_dH);
    double area = 0.0;
    // Own text gets fit mode 2 and a square area with the text height as its side; other text gets
    // an area of 0 by 0.
    if (i_bOwnText) {
        txt->SetFitMode(2);
        area = m_dH;
    }
    txt->SetAreaHeight(area);
    txt->SetAreaWidth(area);
    txt->SetRotation(i_dTheta);
    txt->SetTxtStyle(TxtStyleOf(m_ipStyle));
    txt->SetTextAlign(4);
    txt->SetHideFlag(0);
    m_Pieces.Give(txt);
    // Uses the caller's string, not m_Text, and comes after the point, height, rotation and style
    // have been set on the entity.
    txt->GenFromNorvFormatStr(m_bsText, 1);
    m_Pieces.Append(txt, 0);
}
