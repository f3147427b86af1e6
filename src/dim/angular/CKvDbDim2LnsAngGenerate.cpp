// Generation of the two-line angular dimension: the arc (whole or broken for the text), its terminators, a
// text leader with its shoulder, the extension lines where the arc ends off the drawn segments, the text
// frame and the text.
#include "host/idl/GeomCalcService.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvLineType.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/KvAngDimDisplay.h"
#include "src/dim/geom/GenArcArrow.h"
#include "src/dim/geom/GenDimTxtFrame.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceAngDimTxt.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/idl/IKvDbText.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// The angle of a text along the arc at the direction a: the tangent, turned so that it never reads upside
// down.
double AlongArcAngle(double i_dDir, double i_dTol) {
    double t = i_dDir - kPi / 2.0;
    if (t < i_dTol)
        t += kTwoPi;
    if (kPi / 2.0 + i_dTol < t && t < 3.0 * kPi / 2.0 + i_dTol)
        t -= kPi;
    return t;
}

// An angle measure of the arc, at most the room left to a half turn.
double ArcAngleOf(double i_dLen, double i_dRadius, double i_dSweep) {
    const double a = i_dRadius > 0.0 ? std::fmod(std::fabs(i_dLen / i_dRadius), kTwoPi) : 0.0;
    return std::min(a, std::fabs(kPi - i_dSweep));
}

std::u16string U16(const CComBSTR& i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

} // namespace

HRESULT CKvDbDim2LnsAng::Generate() {
    const CKvLibraryLock lock;
    if (m_ipDispData == nullptr)
        return E_UNEXPECTED;
    KvAngDimDisplay pieces(m_ipAttData, m_ipDispData);
    m_ipDispData->Clear();
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    CComBSTR textBs;
    RegenText(&textBs);
    const std::u16string text = U16(textBs);
    Arc arc;
    if (!CalArc(m_ipLocPt, arc))
        return S_FALSE;
    CComPtr<GeomCalcService> geom;
    KvCreateMathObject(MoGeomCalc, &geom);
    if (style == nullptr || geom == nullptr)
        return E_UNEXPECTED;
    IXYZ* C = arc.centre;
    IXYZ* E1 = arc.end1;
    IXYZ* E2 = arc.end2;
    const double r = arc.radius, A = arc.angle;

    // Automatic alignment: along the arc where the text finds room on it.
    if (StyleShort(style, &IKvDimStyle::GetAngTxtAlign) == 2) {
        CComPtr<IXYZ> onArc;
        geom->FindArcTxtPt(m_ipLocPt, C, r, A, E1, E2, &onArc);
        style->SetAngTxtAlign(onArc != nullptr ? 0 : 1);
    }
    const SHORT align = StyleShort(style, &IKvDimStyle::GetAngTxtAlign);
    const double h = TextHeight(style, m_Data.dPaperScale);
    double maxX = 0.0, minX = 0.0, maxY = 0.0, minY = 0.0;
    GetTxtImagineWidth(text, h, TxtStyleOf(style), &maxX, &minX, &maxY, &minY);
    const double W = maxX - minX, H = maxY - minY;
    const double g = ScaledLen(style, &IKvDimStyle::GetGapToDL, m_Data.dPaperScale);
    const double tol = SysTol();
    double phi = 0.0;
    geom->CalcLineAngle(C, m_ipLocPt, &phi);
    const SHORT vpos = StyleShort(style, &IKvDimStyle::GetAngTxtVPos);
    const bool lead = m_Data.lHasTextLeadLn != 0;

    // Text place and angle.
    double theta = 0.0;
    if (lead || (align == 1 && m_lDragTxtLoc != 0)) {
        theta = 0.0;
    } else if (align == 1 && (vpos == 0 || vpos == 2)) {
        const double sign = vpos == 0 ? 1.0 : -1.0;
        CComPtr<IXYZ> at;
        geom->PtOnRayAtDist(C, m_ipLocPt, m_ipLocPt, sign * g, &at);
        XYZ p = PtOf(at != nullptr ? at.p : m_ipLocPt.p);
        if (tol < phi && phi < kPi - tol)
            p.y += sign * H / 2.0;
        else if (kPi + tol < phi && phi < kTwoPi - tol)
            p.y -= sign * H / 2.0;
        if (kPi / 2.0 + tol < phi && phi < 3.0 * kPi / 2.0 - tol)
            p.x -= sign * W / 2.0;
        else if (phi < kPi / 2.0 - tol || phi > 3.0 * kPi / 2.0 + tol)
            p.x += sign * W / 2.0;
        m_ipTxtLocPt->PutXYZ(p.x, p.y, p.z);
    } else if (align == 1) {
        m_ipTxtLocPt->PutIXYZ(m_ipLocPt);
    } else if (m_lDragTxtLoc != 0) {
        double a = 0.0;
        geom->CalcLineAngle(C, m_ipTxtLocPt, &a);
        theta = AlongArcAngle(a, tol);
    } else {
        const double o = vpos == 0 ? H / 2.0 + g : vpos == 2 ? -(g + H / 2.0) : 0.0;
        const double d = tol < phi && phi < kPi + tol ? o : -o;
        CComPtr<IXYZ> at;
        geom->PtOnRayAtDist(C, m_ipLocPt, m_ipLocPt, d, &at);
        if (at != nullptr)
            m_ipTxtLocPt->PutIXYZ(at);
        theta = AlongArcAngle(phi, tol);
    }

    // The arc.
    SHORT kind1 = StyleShort(style, &IKvDimStyle::GetLArrowStyle);
    SHORT kind2 = StyleShort(style, &IKvDimStyle::GetRArrowStyle);
    const bool left = StyleFlag(style, &IKvDimStyle::IsLDLOn);
    const bool right = StyleFlag(style, &IKvDimStyle::IsRDLOn);
    const double ext = ArcAngleOf(ScaledLen(style, &IKvDimStyle::GetDLExtLen, m_Data.dPaperScale), r, A);
    const bool reverse = m_Data.lIsArrowReverse != 0;
    pieces.Colour(style, &IKvDimStyle::GetDLColor);
    LONG inside = 0;
    geom->IsPtInAngle(m_ipTxtLocPt, C, E1, E2, &inside);
    const XYZ c = PtOf(C), e1 = PtOf(E1), e2 = PtOf(E2);
    auto rot = [&](const XYZ& p, double a) { return RotateAbout(c, p, a); };
    // A half that is off takes its terminator with it.
    auto dropByHalves = [&] {
        if (!left)
            kind1 = 0;
        if (!right)
            kind2 = 0;
    };
    int f = 0;
    if (inside < 1) {
        f = reverse ? 1 : 0;
        CComPtr<IXYZ> footPt;
        geom->PtOnRayAtDist(C, m_ipTxtLocPt, C, r, &footPt);
        const XYZ foot = PtOf(footPt);
        const double half = ArcAngleOf(W * 0.5, r, A);
        LONG side = 0;
        geom->GetArcEndSide(E1, E2, m_ipTxtLocPt, &side);
        XYZ start, end;
        if (side == kArcEndSide1) {
            start = lead ? rot(e1, -ext) : rot(foot, -half);
            end = rot(e2, ext);
        } else {
            start = rot(e1, -ext);
            end = lead ? rot(e2, ext) : rot(foot, half);
        }
        pieces.Arc(c, start, end, kKv2LnsAngArc);
    } else {
        CComPtr<IXYZ> b1Pt, b2Pt;
        const int fits = CalAngDimTxtLoc(style, m_Data.dPaperScale, text, m_ipTxtLocPt, theta, C, E1, E2, r,
                                         A, &b1Pt, &b2Pt);
        const XYZ b1 = PtOf(b1Pt), b2 = PtOf(b2Pt);
        if (fits == 1) {
            f = reverse ? 0 : 1;
            const XYZ f1 = f == 1 ? e1 : rot(e1, -ext);
            const XYZ f2 = f == 1 ? e2 : rot(e2, ext);
            if (left && !f1.IsSame(b1, tol))
                pieces.Arc(c, f1, b1, kKv2LnsAngArcAtE1);
            if (right && !b2.IsSame(f2, tol))
                pieces.Arc(c, b2, f2, kKv2LnsAngArcAtE2);
            dropByHalves();
        } else {
            f = reverse ? 1 : 0;
            CComPtr<IXYZ> mid = KvAngArcMiddle(C, E1, E2);
            VARIANT_BOOL atMiddle = VARIANT_FALSE;
            if (mid != nullptr)
                m_ipTxtLocPt->IsSame(mid, &atMiddle);
            if (atMiddle != VARIANT_TRUE) {
                pieces.Arc(c, b1, b2, kKv2LnsAngArc);
            } else {
                const XYZ s1 = f == 1 ? e1 : b1, t1 = f == 1 ? rot(e1, A / 2.0) : e1;
                const XYZ s2 = f == 1 ? rot(e2, -A / 2.0) : e2, t2 = f == 1 ? e2 : b2;
                if (left && !s1.IsSame(t1, tol))
                    pieces.Arc(c, s1, t1, kKv2LnsAngArcAtE1);
                if (right && !s2.IsSame(t2, tol))
                    pieces.Arc(c, s2, t2, kKv2LnsAngArcAtE2);
                dropByHalves();
            }
        }
    }

    // Terminators.
    if (f == 0 && StyleFlag(style, &IKvDimStyle::IsOmitArrow))
        kind1 = kind2 = 0;
    const double s = StyleDouble(style, &IKvDimStyle::GetScale) * m_Data.dPaperScale;
    CComPtr<IKvDbObjColl> arrows;
    GenArcArrow(f, kind1, kind2, StyleDouble(style, &IKvDimStyle::GetArrowSize), 1.0, s, C, E1, E2, r, A,
                pieces.Att(), &arrows);
    pieces.AppendAll(arrows);

    // Text leader: from the middle of the arc to a shoulder under the text. The text height already holds
    // the scales, so the shoulder and the frame margin take it as it is.
    XYZ shoulderStart, shoulderEnd;
    if (lead) {
        CComPtr<IXYZ> mid = KvAngArcMiddle(C, E1, E2);
        if (mid != nullptr)
            m_ipLocPt->PutIXYZ(mid);
        const XYZ m = PtOf(m_ipLocPt), t = PtOf(m_ipTxtLocPt);
        const double y = vpos == 1 ? t.y : vpos == 2 ? t.y + H / 2.0 + g : t.y - H / 2.0 - g;
        double len = h * EWidFacOf(style) + W / 2.0;
        if (StyleFlag(style, &IKvDimStyle::IsDrawTxtFrm))
            len += vpos == 1 ? -0.8 * h : 0.8 * h;
        CComPtr<IXYZ> S = NewPt(XYZ(m.x, y, 0.0));
        LONG sideOfLine = 0;
        geom->GetPtSideOfLine(m_ipTxtLocPt, m_ipLocPt, S, &sideOfLine);
        if (sideOfLine == kPtLeftOfLine)
            len = -len;
        shoulderStart = XYZ(y > m.y ? t.x - len : t.x + len, y, 0.0);
        S = NewPt(shoulderStart);
        CComPtr<IXYZ> T, newTxt;
        const int angular = 1;
        ExtendDimLnForTxt(style, m_Data.dPaperScale, text, m_ipLocPt, S, &T, &newTxt, &angular);
        if (newTxt != nullptr)
            m_ipTxtLocPt->PutIXYZ(newTxt);
        shoulderEnd = PtOf(T);
        pieces.Line(m, shoulderStart, kKv2LnsAngLeader);
        pieces.Line(shoulderStart, shoulderEnd, kKv2LnsAngShoulder);
    }

    // Extension lines, where an arc end lies off its drawn segment.
    pieces.Reset();
    pieces.Colour(style, &IKvDimStyle::GetBLColor);
    {
        CComPtr<IXYZ> s1, s2, o1Pt, o2Pt;
        CalBorderLinePts(style, m_Data.dPaperScale, C, C, E1, E2, &s1, &s2, &o1Pt, &o2Pt);
        const std::array<CComPtr<IXYZ>, 4> pts = LinePts(true);
        double dist = 0.0;
        geom->DistPtToLine(o1Pt, pts[0], pts[1], &dist);
        const bool firstAtE1 = dist <= tol;
        IXYZ* a1 = firstAtE1 ? pts[0].p : pts[2].p;
        IXYZ* b1 = firstAtE1 ? pts[1].p : pts[3].p;
        IXYZ* a2 = firstAtE1 ? pts[2].p : pts[0].p;
        IXYZ* b2 = firstAtE1 ? pts[3].p : pts[1].p;
        const double over = ScaledLen(style, &IKvDimStyle::GetBLOutLen, m_Data.dPaperScale);
        auto extension = [&](IXYZ* E, IXYZ* a, IXYZ* b, CComPtr<IXYZ>& O, bool on, LONG code) {
            LONG towardsCentre = 0, onSegment = 0;
            geom->LocatePtOnSegment(E, a, C, &towardsCentre);
            geom->LocatePtOnSegment(E, a, b, &onSegment);
            // The segment lies beyond the arc: the extension line runs past the arc towards the centre.
            if (towardsCentre == kPtOnSeg && (onSegment == kPtBeforeSeg || onSegment == kPtBeyondSeg))
                O = NewPt(AlongDir(PtOf(E), c, PtOf(E), over));
            if (!on || O == nullptr)
                return;
            LONG pos = 0;
            geom->LocatePtOnSegment(O, a, b, &pos);
            if (pos == kPtBeforeSeg)
                pieces.Line(PtOf(a), PtOf(O), code);
            else if (pos == kPtBeyondSeg)
                pieces.Line(PtOf(b), PtOf(O), code);
        };
        extension(E1, a1, b1, o1Pt, StyleFlag(style, &IKvDimStyle::IsLBLOn), kKv2LnsAngExtAtE1);
        extension(E2, a2, b2, o2Pt, StyleFlag(style, &IKvDimStyle::IsRBLOn), kKv2LnsAngExtAtE2);
    }

    if (!text.empty()) {
        // The frame; a dimension with a tolerance has none.
        if (StyleFlag(style, &IKvDimStyle::IsDrawTxtFrm) && m_ipTolerance == nullptr) {
            CComPtr<IKvGeCurveColl> frame;
            if (lead) {
                CComPtr<IXYZ> S = NewPt(shoulderStart), T = NewPt(shoulderEnd);
                frame = GenDimTxtFrameNearLine(style, m_Data.dPaperScale, text, m_ipTxtLocPt, S, T, theta);
            } else {
                frame = GenDimTxtFrame(style, m_Data.dPaperScale, text, m_ipTxtLocPt, theta);
            }
            pieces.Reset();
            pieces.Colour(style, &IKvDimStyle::GetDLColor);
            pieces.AppendAll(frame);
        }
        pieces.Reset();
        pieces.Colour(style, &IKvDimStyle::GetTxtColor);
        CComPtr<IKvDbText> txt;
        if (SUCCEEDED(KvCreateDbObject(DoDbText, &txt)) && txt != nullptr) {
            txt->SetInsertPt(m_ipTxtLocPt);
            txt->SetTextHeight(h);
            double area = 0.0;
            if (m_Data.sText.GetLength() > 0) {
                txt->SetFitMode(2);
                area = h;
            }
            txt->SetAreaHeight(area);
            txt->SetAreaWidth(area);
            txt->SetRotation(theta);
            txt->SetTxtStyle(TxtStyleOf(style));
            txt->SetTextAlign(4);
            txt->SetHideFlag(0);
            pieces.Give(txt);
            txt->GenFromNorvFormatStr(textBs, 1);
            pieces.Append(txt, 0);
        }
    }
    // The box follows the pieces, also when there is no text.
    if (HasDispData())
        CalBox();
    return S_OK;
}
