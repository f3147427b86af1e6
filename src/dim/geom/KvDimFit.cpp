/*
 * Weighs the length of a dimension line against the space its text and terminators take, and finds
 * the point on the line where the text belongs. The fit rule first tests whether everything goes
 * inside, and only then lets the style choose what moves out. Lengths from the style are scaled by
 * its own scale and the annotation scale, so they compare directly with distances between points.
 * Results go out through pointers, and some paths leave them unwritten.
 */
#include "src/dim/geom/KvDimFit.h"

#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/KvPlaceDimTxt.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace KvDimGeom;

int JudgeDimFitOutside(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                       const std::u16string& i_Text, double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                       IXYZ* i_ipTxtLoc, int* o_piTxtPos, int* o_piArrowInside) {
    const XYZ p1 = PtOf(i_ipPt1), p2 = PtOf(i_ipPt2), loc = PtOf(i_ipTxtLoc);
    const double tol = SysTol();
    const double theta = LineAngle(p1, p2);
    KvBoxPts box;
    CalDimTxtBoxCorners(i_ipStyle, i_dAnnoScale, i_Text, loc, i_dTxtAng, box);
    XYZ b1 = loc, b2 = loc;
    // From the text location the box is cut once towards each end of the line; the distance
    // between the cuts is the stretch of line the text covers. Both points start at the location
    // itself.
    CalLineTxtBoxIntPt(theta, loc, p2, box, b2);
    CalLineTxtBoxIntPt(theta + kPi, loc, p1, box, b1);
    const double Lp = p1.GetDistToPt(p2) + tol;
    const double G = b1.GetDistToPt(b2) + tol;
    const bool ldl = StyleFlag(i_ipStyle, &IKvDimStyle::IsLDLOn);
    const bool rdl = StyleFlag(i_ipStyle, &IKvDimStyle::IsRDLOn);
    const bool dl = ldl || rdl;
    SHORT lArrow = StyleShort(i_ipStyle, &IKvDimStyle::GetLArrowStyle);
    SHORT rArrow = StyleShort(i_ipStyle, &IKvDimStyle::GetRArrowStyle);
    // With neither half of the line shown there are no terminators to make room for, and the
    // inside flag is 0 on every path that writes it.
    if (!dl)
        lArrow = rArrow = 0;
    const double room = CalDimArrowRoom(i_ipStyle, i_dAnnoScale, i_iDimType, lArrow, rArrow);
    // At vertical position 1 text and terminators share the line, so their lengths add up;
    // otherwise the larger one decides. With a text stretch of 20 and a room of 9 that is 29
    // against 20.
    const double Gv = StyleShort(i_ipStyle, &IKvDimStyle::GetTxtVPos) == 1 ? G + room : G;
    const bool horizontal = std::fabs(theta) < tol || std::fabs(theta - kPi) < tol;
    double E;
    if (StyleShort(i_ipStyle, &IKvDimStyle::GetTxtAlign) == 0 || horizontal) {
        E = std::max(room, Gv);
    } else {
        const double h = TextHeight(i_ipStyle, i_dAnnoScale);
        E = GetTxtImagineWidth(i_Text, h, TxtStyleOf(i_ipStyle), nullptr, nullptr, nullptr, nullptr) + room;
    }
    auto put = [](int* o_p, int v) {
        if (o_p != nullptr)
            *o_p = v;
    };
    // Lp already holds one tolerance, so this asks for a true length strictly greater than E; an
    // exact fit goes on to the fit rule.
    if (E + tol < Lp) {
        put(o_piTxtPos, 0);
        put(o_piArrowInside, dl ? 1 : 0);
        return 1;
    }
    // The text position by TxtPlace when the line has room for nothing; nothing written for TxtPlace 0 on a
    // dimension line shown at neither half.
    auto byPlace = [&]() -> std::optional<int> {
        if (i_iDimType == kDimTypeRad)
            return 2;
        const SHORT place = StyleShort(i_ipStyle, &IKvDimStyle::GetTxtPlace);
        if (place == 0) {
            if (rdl)
                return 2;
            if (ldl)
                return 1;
            return std::nullopt;
        }
        return place == 1 ? 3 : 4;
    };
    auto putPlace = [&] {
        if (std::optional<int> pos = byPlace())
            put(o_piTxtPos, *pos);
    };
    // Reached only when the two do not fit together. A fit value outside 0 to 4 writes nothing, so
    // the caller's starting values stand.
    switch (StyleShort(i_ipStyle, &IKvDimStyle::GetFit)) {
    case 0:
        // Text has first claim on the line, then the terminators. With a length of 30, a room of
        // 25 and vertical position 1, a text of 20 stays inside and the terminators go out; a text
        // of 40 goes to position 2 and the terminators stay in.
        if (G < Lp) {
            put(o_piTxtPos, 0);
            put(o_piArrowInside, 0);
        } else if (Lp >= room) {
            put(o_piTxtPos, 2);
            put(o_piArrowInside, dl ? 1 : 0);
        } else {
            putPlace();
            put(o_piArrowInside, 0);
        }
        break;
    case 1:
        put(o_piTxtPos, 2);
        put(o_piArrowInside, Lp < room ? 0 : (dl ? 1 : 0));
        break;
    case 2:
        if (Lp > G)
            put(o_piTxtPos, 0);
        else
            putPlace();
        put(o_piArrowInside, 0);
        break;
    case 3:
        put(o_piTxtPos, 2);
        put(o_piArrowInside, 0);
        break;
    // The text stays between the ends however short the line is; only the terminators can be sent
    // out.
    case 4:
        put(o_piTxtPos, 0);
        put(o_piArrowInside, Lp < room ? 0 : (dl ? 1 : 0));
        break;
    default:
        break;
    }
    return 1;
}

int JudgeArrowFitInside(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, int i_iLArrow,
                        int i_iRArrow, IXYZ* i_ipPt1, IXYZ* i_ipPt2) {
    const double size = ScaledLen(i_ipStyle, &IKvDimStyle::GetArrowSize, i_dAnnoScale);
    double room;
    // A radius line looks at the left terminator only: at a scaled size of 3 it needs 4.5 with one
    // and 3 without.
    if (i_iDimType == kDimTypeRad)
        // Without its arrow a radius line still keeps one arrow size, scaled like every other length.
        room = i_iLArrow != 0 ? 1.5 * size : size;
    else
        room = CalDimArrowRoom(i_ipStyle, i_dAnnoScale, kDimTypeLinear, i_iLArrow, i_iRArrow);
    const double d = PtOf(i_ipPt1).GetDistToPt(PtOf(i_ipPt2));
    const double tol = SysTol();
    const bool dl =
        StyleFlag(i_ipStyle, &IKvDimStyle::IsLDLOn) || StyleFlag(i_ipStyle, &IKvDimStyle::IsRDLOn);
    // The comparison is strict, so a line exactly as long as the room does not fit. The condition
    // as a whole, shown half included, picks 1 or 0.
    return room + tol < d + tol && dl ? 1 : 0;
}

int CalLinearDimTxtLoc(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                       IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* i_ipTxtPt, IXYZ* i_ipLocPt, int i_iDrag,
                       IXYZ** o_ppNewLoc, LONG_PTR i_lpProject) {
    const XYZ p1 = PtOf(i_ipPt1), p2 = PtOf(i_ipPt2), P = PtOf(i_ipTxtPt), T = PtOf(i_ipLocPt);
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    const TextExtent e = MeasureBox(i_ipStyle, h, i_Text);
    // Distance from a line end to the text's middle: half the width plus one text height times the
    // width factor. A width of 20, height 3 and factor 1 give 13, so on a line of 50 the text
    // stands at 13 or at 37.
    const double f = e.width / 2.0 + h * EWidFacOf(i_ipStyle);
    const double g = ScaledLen(i_ipStyle, &IKvDimStyle::GetGapToDL, i_dAnnoScale);
    const double tol = SysTol();
    const bool samePts = p1.IsSame(p2, tol);
    const LineFrame frame(p1, p2);
    const double len = p1.GetDistToPt(p2);
    const double along = frame.LocalX(T);
    // The horizontal position applies only while the current location projects onto the line, ends
    // included. Coincident ends give no direction to project on, so they are ruled out.
    const bool between = !samePts && along >= 0.0 && along <= len;
    std::optional<XYZ> result;
    if (i_iDrag == 0 && between) {
        switch (StyleShort(i_ipStyle, &IKvDimStyle::GetTxtHPos)) {
        case 0:
            result = p1.GetMidPt(p2);
            break;
        case 1:
            result = AlongDir(p1, p2, p1, f);
            break;
        case 2:
            result = AlongDir(p1, p2, p2, -f);
            break;
        // An unknown horizontal position leaves the result empty: the function returns 0 and the
        // output is not touched.
        default:
            break;
        }
    } else if (P.IsSame(T, tol)) {
        result = T;
    } else {
        const bool parallel = samePts || std::fabs(p2.y - p1.y) < tol;
        if (StyleShort(i_ipStyle, &IKvDimStyle::GetTxtAlign) == 0 || parallel || i_lpProject != 0) {
            // The text point is dropped at right angles onto the line; coincident ends have no
            // direction, so the first end is used.
            result = samePts ? p1 : frame.ToWorld(frame.LocalX(P), 0.0);
        } else if (samePts) {
            result = T;
        } else {
            // On a sloping line the height is stepped from the text's middle past half its height
            // and the gap, down for position 0 and up for 2. For a line from (0,0) to (10,20) and
            // a text point (3,8), position 1 gives t = 0.4 and the location (4,8).
            const SHORT vpos = StyleShort(i_ipStyle, &IKvDimStyle::GetTxtVPos);
            double y = P.y;
            if (vpos == 0)
                y = P.y - e.height / 2.0 - g;
            else if (vpos == 2)
                y = P.y + e.height / 2.0 + g;
            // The dimension line is not horizontal here, so it meets the horizontal line at y.
            const double t = (y - p1.y) / (p2.y - p1.y);
            result = XYZ(p1.x + t * (p2.x - p1.x), y, p1.z);
        }
    }
    if (!result)
        return 0;
    // The location point is worked out from the line ends, which are worked out from the location point:
    // found again within the tolerance it stays where it is, so that a generation run again from the points
    // it left reads them as they are instead of moving them round by the rounding of that loop.
    if (result->IsSame(T, tol))
        result = T;
    PutNewPt(*result, o_ppNewLoc);
    return 1;
}
