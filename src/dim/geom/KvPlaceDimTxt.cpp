/*
 * Works out where the text of a dimension stands relative to its line p1 p2. The host-point
 * overloads go through PlaceOnHostPts, which converts the points, runs the plain-point overload
 * and makes a new host point of the result. That overload measures the text box, projects the
 * wanted point on the line to see whether it falls before, between or beyond the ends, and
 * compares the line's length with what the box and terminators take up. BesideLine turns a
 * distance along a line into a text centre for both alignments and for ExtendDimLnForTxt.
 */
#include "src/dim/geom/KvPlaceDimTxt.h"

#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimTxtBox.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

// Gives the text centre at i_dDist along P1 P2, moved off the line by the gap plus half the text
// height. With a gap of 1 and a height of 3 the offset is 2.5 for vertical position 0, -2.5 for 2
// and 0 for other values. i_pAngular is only tested for null, to choose which style setting is
// read.
XYZ BesideLine(IKvDimStyle* i_ipStyle, double i_dAnnoScale, double i_dTh, const XYZ& i_P1, const XYZ& i_P2,
               double i_dDist, const void* i_pAngular) {
    const double g = ScaledLen(i_ipStyle, &IKvDimStyle::GetGapToDL, i_dAnnoScale);
    const double tol = SysTol();
    // Coincident points give no direction, so the text goes straight up from the point, whatever
    // the distance and vertical position.
    if (i_P1.IsSame(i_P2, tol)) {
        XYZ above = Polar(i_P1, kPi / 2.0, i_dTh / 2.0 + g);
        return above;
    }
    const SHORT vpos = i_pAngular != nullptr ? StyleShort(i_ipStyle, &IKvDimStyle::GetAngTxtVPos)
                                             : StyleShort(i_ipStyle, &IKvDimStyle::GetTxtVPos);
    double offset = 0.0;
    if (vpos == 0)
        offset = g + i_dTh / 2.0;
    else if (vpos == 2)
        offset = -(g + i_dTh / 2.0);
    // The frame turns with the line, so its offset side swaps when the ends do. Flipping the sign
    // for a line that runs left, or straight down, keeps the text on the same side: (0,0) to
    // (10,0) uses 2.5 and (10,0) to (0,0) uses -2.5.
    if (i_P2.x < i_P1.x - tol || (i_P2.y < i_P1.y - tol && std::fabs(i_P2.x - i_P1.x) < tol))
        offset = -offset;
    XYZ loc = LineFrame(i_P1, i_P2).ToWorld(i_dDist, offset);
    loc.z = 0.0;
    return loc;
}

double FrameMargin(IKvDimStyle* i_ipStyle, double i_dH, const std::u16string& i_Text) {
    return StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm) && !i_Text.empty() ? 0.8 * i_dH : 0.0;
}

// How far a text outside keeps from the line end it stands by.
double OutsideKeep(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, double i_dH, double i_dHalf,
                   SHORT i_sArrow, double i_dMargin) {
    double d = i_dHalf;
    // A bare end needs only the half width and the margin. With a half width of 5.1, height 2.5,
    // arrow size 3 and no margin, an arrowed linear end keeps 5.1 + 1 + 3 = 9.1.
    if (i_sArrow != 0) {
        d += 0.4 * i_dH;
        if (i_iDimType == kDimTypeLinear || i_iDimType == kDimTypeDia || i_iDimType == kDimTypeRad)
            d += ScaledLen(i_ipStyle, &IKvDimStyle::GetArrowSize, i_dAnnoScale);
    }
    return d + i_dMargin;
}

// The length the text box cuts from the line p1 p2 when its box stands at T0 with the box angle.
double CutLength(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text, const XYZ& i_T0,
                 double i_dBoxAng, const XYZ& i_P1, const XYZ& i_P2) {
    const double theta = LineAngle(i_P1, i_P2);
    KvBoxPts box;
    CalDimTxtBoxCorners(i_ipStyle, i_dAnnoScale, i_Text, i_T0, i_dBoxAng, box);
    XYZ b1 = i_T0, b2 = i_T0;
    // Both searches start at T0 and go opposite ways, one towards each end, so the distance
    // between the hits is the box's extent along the line.
    CalLineTxtBoxIntPt(theta, i_T0, i_P2, box, b2);
    CalLineTxtBoxIntPt(theta + kPi, i_T0, i_P1, box, b1);
    return b1.GetDistToPt(b2);
}

using PlaceOnPts = int (*)(IKvDimStyle*, double, int, const std::u16string&, double, const XYZ&, const XYZ&,
                           const XYZ&, XYZ&, int);

// A placement on plain points for callers that hand host points in and take a new host point out.
int PlaceOnHostPts(PlaceOnPts i_Place, IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                   const std::u16string& i_Text, double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                   IXYZ* i_ipWantPt, IXYZ** o_ppTxtLoc, int i_iKeep) {
    XYZ loc;
    const int result = i_Place(i_ipStyle, i_dAnnoScale, i_iDimType, i_Text, i_dTxtAng, PtOf(i_ipPt1),
                               PtOf(i_ipPt2), PtOf(i_ipWantPt), loc, i_iKeep);
    PutNewPt(loc, o_ppTxtLoc);
    return result;
}

} // namespace

double CalDimArrowRoom(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, int i_iLArrow,
                       int i_iRArrow) {
    const double size = ScaledLen(i_ipStyle, &IKvDimStyle::GetArrowSize, i_dAnnoScale);
    if (i_iDimType == kDimTypeRad || i_iDimType == kDimTypeHalf)
        return i_iLArrow != 0 ? 1.5 * size : 0.0;
    if (i_iDimType == kDimTypeRay)
        return i_iRArrow != 0 ? 1.5 * size : 0.0;
    if (i_iLArrow != 0 && i_iRArrow != 0)
        return 2.5 * size;
    if (i_iLArrow != 0 || i_iRArrow != 0)
        return 1.5 * size;
    return 0.0;
}

int PlaceDimTxt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, const std::u16string& i_Text,
                double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* i_ipWantPt, IXYZ** o_ppTxtLoc,
                int i_iKeep) {
    return PlaceOnHostPts(&PlaceDimTxt, i_ipStyle, i_dAnnoScale, i_iDimType, i_Text, i_dTxtAng, i_ipPt1,
                          i_ipPt2, i_ipWantPt, o_ppTxtLoc, i_iKeep);
}

int PlaceDimTxt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, const std::u16string& i_Text,
                double i_dTxtAng, const XYZ& i_Pt1, const XYZ& i_Pt2, const XYZ& i_WantPt, XYZ& o_TxtLoc,
                int i_iKeep) {
    if (StyleShort(i_ipStyle, &IKvDimStyle::GetTxtAlign) == 0)
        return PlaceDimTxtAligned(i_ipStyle, i_dAnnoScale, i_iDimType, i_Text, i_dTxtAng, i_Pt1, i_Pt2,
                                  i_WantPt, o_TxtLoc, i_iKeep);
    return PlaceDimTxtHorizontal(i_ipStyle, i_dAnnoScale, i_iDimType, i_Text, i_dTxtAng, i_Pt1, i_Pt2,
                                 i_WantPt, o_TxtLoc, i_iKeep);
}

int PlaceDimTxtAligned(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                       const std::u16string& i_Text, double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                       IXYZ* i_ipWantPt, IXYZ** o_ppTxtLoc, int i_iKeep) {
    return PlaceOnHostPts(&PlaceDimTxtAligned, i_ipStyle, i_dAnnoScale, i_iDimType, i_Text, i_dTxtAng,
                          i_ipPt1, i_ipPt2, i_ipWantPt, o_ppTxtLoc, i_iKeep);
}

// Reduces the wanted point to F, its distance along the line from p1, adjusts F for the case found
// and lets BesideLine place the text there, so the point's distance off the line is dropped. The
// text angle is ignored, as the box is measured at the line's own angle.
int PlaceDimTxtAligned(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                       const std::u16string& i_Text, double /*i_dTxtAng*/, const XYZ& i_Pt1, const XYZ& i_Pt2,
                       const XYZ& i_WantPt, XYZ& o_TxtLoc, int i_iKeep) {
    const XYZ &p1 = i_Pt1, &p2 = i_Pt2, &P = i_WantPt;
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    const TextExtent e = MeasureBox(i_ipStyle, h, i_Text);
    const SHORT lArrow = StyleShort(i_ipStyle, &IKvDimStyle::GetLArrowStyle);
    const SHORT rArrow = StyleShort(i_ipStyle, &IKvDimStyle::GetRArrowStyle);
    const double room = CalDimArrowRoom(i_ipStyle, i_dAnnoScale, i_iDimType, lArrow, rArrow);
    const double half = e.width / 2.0 + 0.1;
    const double margin = FrameMargin(i_ipStyle, h, i_Text);
    const double tP = PlaceTol();
    const XYZ t0 = i_iKeep != 0 ? P : p1.GetMidPt(p2);
    // Lp and G both carry tP, so it cancels when they are compared, while F may pass the end by tP
    // and still count as between.
    const double Lp = p1.GetDistToPt(p2) + tP;
    double G = CutLength(i_ipStyle, i_dAnnoScale, i_Text, t0, LineAngle(p1, p2), p1, p2) + tP;
    // Text on the line shares its length with the terminators, so both must fit. With a cut of 20
    // and a room of 7.5, a line of 25 is too short (25 <= 27.5) and gets result 3 with the text at
    // 12.5.
    if (StyleShort(i_ipStyle, &IKvDimStyle::GetTxtVPos) == 1)
        G += room;
    double F = LineFrame(p1, p2).LocalX(P);
    int result;
    if (F < tP) {
        result = 1;
        // A point too close to the start is pushed out to -d, but one farther out stays: with d =
        // 9.1, F = -4 becomes -9.1 and F = -20 is kept.
        const double d = OutsideKeep(i_ipStyle, i_dAnnoScale, i_iDimType, h, half, lArrow, margin);
        if (std::fabs(F) < d)
            F = -d;
    } else if (F <= Lp) {
        if (Lp <= G || Lp < room) {
            result = 3;
            F = Lp / 2.0;
        } else {
            result = 0;
            if (i_iKeep == 0)
                F = Lp / 2.0;
        }
    } else {
        result = 2;
        const double d = OutsideKeep(i_ipStyle, i_dAnnoScale, i_iDimType, h, half, rArrow, margin);
        if (Lp + d > F)
            F = Lp + d;
    }
    o_TxtLoc = BesideLine(i_ipStyle, i_dAnnoScale, e.height, p1, p2, F, nullptr);
    return result;
}

int PlaceDimTxtHorizontal(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                          const std::u16string& i_Text, double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                          IXYZ* i_ipWantPt, IXYZ** o_ppTxtLoc, int i_iKeep) {
    return PlaceOnHostPts(&PlaceDimTxtHorizontal, i_ipStyle, i_dAnnoScale, i_iDimType, i_Text, i_dTxtAng,
                          i_ipPt1, i_ipPt2, i_ipWantPt, o_ppTxtLoc, i_iKeep);
}

// Between the ends, a level line gets its text through BesideLine, while a slanted one gets it at
// the line's midpoint or at the wanted point itself. Outside, the text stands beside an imaginary
// level line that starts at the wanted point P.
int PlaceDimTxtHorizontal(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                          const std::u16string& i_Text, double i_dTxtAng, const XYZ& i_Pt1, const XYZ& i_Pt2,
                          const XYZ& i_WantPt, XYZ& o_TxtLoc, int i_iKeep) {
    const XYZ &p1 = i_Pt1, &p2 = i_Pt2, &P = i_WantPt;
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    const TextExtent e = MeasureBox(i_ipStyle, h, i_Text);
    const double U = h * EWidFacOf(i_ipStyle);
    const SHORT vpos = StyleShort(i_ipStyle, &IKvDimStyle::GetTxtVPos);
    const SHORT lArrow = StyleShort(i_ipStyle, &IKvDimStyle::GetLArrowStyle);
    const SHORT rArrow = StyleShort(i_ipStyle, &IKvDimStyle::GetRArrowStyle);
    const double room = CalDimArrowRoom(i_ipStyle, i_dAnnoScale, i_iDimType, lArrow, rArrow);
    const double margin = FrameMargin(i_ipStyle, h, i_Text);
    const double tP = PlaceTol();
    // Only the sign of dir steers the text: BesideLine uses A for the direction from P and gets
    // the distance from Q. The size just has to keep A apart from P, or BesideLine would take them
    // as coincident.
    double dir = vpos == 1 ? U + e.width : U;
    double Q = e.width / 2.0 + U;
    const XYZ t0 = i_iKeep != 0 ? P : p1.GetMidPt(p2);
    const bool horizontal = std::fabs(p2.y - p1.y) < tP;
    const double Lp = p1.GetDistToPt(p2) + tP;
    double G = CutLength(i_ipStyle, i_dAnnoScale, i_Text, t0, i_dTxtAng, p1, p2) + tP;
    // A text centred on a slanted line covers part of it whatever the vertical position, so here
    // too the terminators need length of their own.
    if (vpos == 1 || std::fabs(p2.y - p1.y) > tP)
        G += room;
    const bool samePts = p1.IsSame(p2, SysTol());
    const double F = samePts ? P.x : LineFrame(p1, p2).LocalX(P);
    int result;
    if (F < tP) {
        result = 1;
        dir = -dir;
    } else if (F <= Lp) {
        XYZ loc;
        if (Lp <= G || Lp < room) {
            result = 3;
            loc = horizontal ? BesideLine(i_ipStyle, i_dAnnoScale, e.height, p1, p2, Lp / 2.0, nullptr)
                             : p1.GetMidPt(p2);
        } else {
            result = 0;
            if (i_iKeep == 0)
                loc = horizontal ? BesideLine(i_ipStyle, i_dAnnoScale, e.height, p1, p2, Lp / 2.0, nullptr)
                                 : p1.GetMidPt(p2);
            else if (!horizontal)
                loc = P;
            else // beside the line at the wanted point's place along it
                loc = BesideLine(i_ipStyle, i_dAnnoScale, e.height, p1, p2, F, nullptr);
        }
        o_TxtLoc = loc;
        return result;
    } else {
        result = 2;
    }
    // Up to here dir suits a line that runs left to right. With p1 (10,0) and p2 (0,0), a text
    // beyond p2 has to go left, so +U becomes -U, and a text before p1 goes right.
    if (p2.x < p1.x - tP || (p2.y < p1.y - tP && std::fabs(p2.x - p1.x) < tP))
        dir = -dir;
    const XYZ A(P.x + dir, P.y, P.z);
    // On a level line P itself sets the text centre. Otherwise the centre moves on from P by half
    // the width plus U: 7 for a width of 10 and a U of 2, which leaves U between P and the text.
    if (horizontal)
        Q = 0.0;
    o_TxtLoc = BesideLine(i_ipStyle, i_dAnnoScale, e.height, P, A, Q + margin, nullptr);
    return result;
}

void CalDimTxtLocBesideLine(IKvDimStyle* i_ipStyle, double i_dAnnoScale, double i_dTxtHeight, IXYZ* i_ipPt1,
                            IXYZ* i_ipPt2, double i_dDist, IXYZ** o_ppTxtLoc, const void* i_pAngular) {
    PutNewPt(
        BesideLine(i_ipStyle, i_dAnnoScale, i_dTxtHeight, PtOf(i_ipPt1), PtOf(i_ipPt2), i_dDist, i_pAngular),
        o_ppTxtLoc);
}

void ExtendDimLnForTxt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                       IXYZ* i_ipPt0, IXYZ* i_ipPt1, IXYZ** o_ppNewEnd, IXYZ** o_ppTxtLoc,
                       const void* i_pAngular) {
    const XYZ p0 = PtOf(i_ipPt0), p1 = PtOf(i_ipPt1);
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    const TextExtent e = MeasureBox(i_ipStyle, h, i_Text);
    const double U = h * EWidFacOf(i_ipStyle);
    const double margin = StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm) && HasText(i_Text) ? 0.8 * h : 0.0;
    double ext = 2.0 * margin + U;
    const SHORT vpos = i_pAngular != nullptr ? StyleShort(i_ipStyle, &IKvDimStyle::GetAngTxtVPos)
                                             : StyleShort(i_ipStyle, &IKvDimStyle::GetTxtVPos);
    // A text beside the line has the line run along its whole width, while a text on it begins
    // where the line stops. With a width of 10, U of 2 and no frame, the line is led out by 12 or
    // by 2, and the text centre is at 7 in both cases.
    if (vpos != 1)
        ext += e.width;
    // P0 only decides the direction: left when P1 is left of it by more than the tolerance,
    // otherwise right, so also when they are one above the other.
    const XYZ end(p1.x < p0.x - SysTol() ? p1.x - ext : p1.x + ext, p1.y, 0.0);
    PutNewPt(end, o_ppNewEnd);
    PutNewPt(BesideLine(i_ipStyle, i_dAnnoScale, e.height, p1, end, e.width / 2.0 + margin + U, i_pAngular),
             o_ppTxtLoc);
}
