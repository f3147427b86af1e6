#include "src/dim/geom/KvPlaceAngDimTxt.h"

#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimTxtBox.h"

#include <algorithm>
#include <cmath>

using namespace KvDimGeom;

namespace {

// The room the terminators need beside the text, as a length along the arc: the arrowheads take it, as the
// arc terminators count them for their own fit; strokes, dots and the like stand on the arc's ends.
double ArrowRoom(IKvDimStyle* i_ipStyle, double i_dAnnoScale) {
    if (!IsTriangularArrowKind(StyleShort(i_ipStyle, &IKvDimStyle::GetLArrowStyle)) &&
        !IsTriangularArrowKind(StyleShort(i_ipStyle, &IKvDimStyle::GetRArrowStyle)))
        return 0.0;
    return 2.0 * ScaledLen(i_ipStyle, &IKvDimStyle::GetArrowSize, i_dAnnoScale);
}

KvBoxCorners BoxAt(const XYZ& i_Centre, double i_dWidth, double i_dHeight, double i_dAng) {
    KvBoxCorners box;
    CComPtr<IXYZ> centre = NewPt(i_Centre);
    CalRectCorners(centre, i_dWidth, i_dHeight, i_dAng, &box[0], &box[1], &box[2], &box[3]);
    return box;
}

// The two points replaced by the extensions of the arc past its ends: the dimension line's extension as an
// angle, no more than brings the two extensions together opposite the arc and never negative, so that an arc
// sweeping more than half a turn is not cut back.
int Extend(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const XYZ& i_C, const XYZ& i_Start, const XYZ& i_End,
           double i_dRadius, double i_dSweep, CComPtr<IXYZ>& io_First, CComPtr<IXYZ>& io_Second) {
    double e = std::fmod(std::fabs(ScaledLen(i_ipStyle, &IKvDimStyle::GetDLExtLen, i_dAnnoScale) / i_dRadius),
                         2.0 * kPi);
    e = std::max(0.0, std::min(e, kPi - i_dSweep));
    io_First = NewPt(RotateAbout(i_C, i_Start, -e));
    io_Second = NewPt(RotateAbout(i_C, i_End, e));
    return 0;
}

int HandOut(int i_iResult, CComPtr<IXYZ>& io_First, CComPtr<IXYZ>& io_Second, IXYZ** o_ppFirstPt,
            IXYZ** o_ppSecondPt) {
    if (o_ppFirstPt != nullptr)
        *o_ppFirstPt = io_First.Detach();
    if (o_ppSecondPt != nullptr)
        *o_ppSecondPt = io_Second.Detach();
    return i_iResult;
}

} // namespace

int CalAngDimTxtLoc(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                    IXYZ* i_ipTxtLoc, double i_dTxtAng, IXYZ* i_ipCentre, IXYZ* i_ipStaPt, IXYZ* i_ipEndPt,
                    double i_dRadius, double i_dSweep, IXYZ** o_ppFirstPt, IXYZ** o_ppSecondPt) {
    const XYZ c = PtOf(i_ipCentre), start = PtOf(i_ipStaPt), end = PtOf(i_ipEndPt);
    const double arcSweep = SweepAngle(c, start, end);
    const XYZ mid = RotateAbout(c, start, arcSweep / 2.0);
    CComPtr<IXYZ> first = NewPt(mid), second = NewPt(mid);
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    TextExtent e = MeasureBox(i_ipStyle, h, i_Text);
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm) && HasText(i_Text)) {
        e.width += 1.6 * h;
        e.height += 0.8 * h;
    }
    const KvBoxCorners box = BoxAt(PtOf(i_ipTxtLoc), e.width, e.height, i_dTxtAng);
    CalArcTxtBoxIntPts(box, i_ipStaPt, i_ipCentre, i_dRadius, &first.p, &second.p);
    const double tol = SysTol();
    const double radius = i_dRadius <= tol ? i_dRadius + tol : i_dRadius;
    const bool firstOn = IsWithinSweep(c, start, arcSweep, PtOf(first));
    const bool secondOn = IsWithinSweep(c, start, arcSweep, PtOf(second));
    if (firstOn || secondOn) {
        double ang = SweepAngle(c, PtOf(first), PtOf(second));
        if (!firstOn)
            first = NewPt(start);
        if (!secondOn)
            second = NewPt(end);
        ang += ArrowRoom(i_ipStyle, i_dAnnoScale) / radius;
        if (i_dSweep >= ang)
            return HandOut(1, first, second, o_ppFirstPt, o_ppSecondPt);
    }
    return HandOut(Extend(i_ipStyle, i_dAnnoScale, c, start, end, radius, i_dSweep, first, second), first,
                   second, o_ppFirstPt, o_ppSecondPt);
}

int CalArcLenDimTxtLoc(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                       IXYZ* i_ipTxtLoc, double i_dTxtAng, IXYZ* i_ipCentre, IXYZ* i_ipStaPt, IXYZ* i_ipEndPt,
                       double i_dRadius, double i_dSweep, IXYZ** o_ppFirstPt, IXYZ** o_ppSecondPt) {
    const XYZ c = PtOf(i_ipCentre), start = PtOf(i_ipStaPt), end = PtOf(i_ipEndPt);
    // A box that meets the arc nowhere leaves both points at the arc's middle, as for the angular dimension,
    // so that the arc is drawn whole in its two halves, stubs and all.
    const XYZ g0 = RotateAbout(c, start, i_dSweep / 2.0);
    CComPtr<IXYZ> first = NewPt(g0), second = NewPt(g0);
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    const TextExtent e = MeasureBox(i_ipStyle, h, i_Text);
    CComPtr<IXYZ> symCentre, symStart, symEnd;
    GenArcLenSymbol(i_ipStyle, i_ipTxtLoc, i_dTxtAng, h, e.width, &symCentre, &symStart, &symEnd, nullptr);
    const bool inLine = StyleShort(i_ipStyle, &IKvDimStyle::GetArcLenSymStyle) == 0;
    const double symWidth = inLine ? PtOf(symStart).GetDistToPt(PtOf(symEnd)) : 0.0;
    const bool horizontal = StyleShort(i_ipStyle, &IKvDimStyle::GetTxtAlign) == 1;
    double width = symWidth + e.width + 0.4 * h;
    double height = horizontal ? e.height + h / 2.0 + PtOf(symCentre).GetDistToPt(PtOf(symEnd)) : e.height;
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm) && HasText(i_Text)) {
        width += 1.6 * h;
        height += 0.8 * h;
    }
    XYZ boxCentre = PtOf(i_ipTxtLoc);
    if (horizontal)
        boxCentre.y += (height - e.height) / 2.0;
    const KvBoxCorners box = BoxAt(boxCentre, width, height, i_dTxtAng);
    CalArcTxtBoxIntPts(box, i_ipStaPt, i_ipCentre, i_dRadius, &first.p, &second.p);
    const double tol = SysTol();
    const double arcLength = i_dSweep * i_dRadius + tol;
    const double radius = i_dRadius <= tol ? i_dRadius + tol : i_dRadius;
    const double need =
        SweepAngle(c, PtOf(first), PtOf(second)) * radius + ArrowRoom(i_ipStyle, i_dAnnoScale);
    if (arcLength > need)
        return HandOut(1, first, second, o_ppFirstPt, o_ppSecondPt);
    return HandOut(Extend(i_ipStyle, i_dAnnoScale, c, start, end, radius, i_dSweep, first, second), first,
                   second, o_ppFirstPt, o_ppSecondPt);
}
