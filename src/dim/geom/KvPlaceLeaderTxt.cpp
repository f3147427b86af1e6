/*
 * Works out the ends of a dimension line after its text is placed, going by the text position it
 * is given: 1 and 2 are texts outside the start and the end, other values a text between them.
 * PlaceLeaderTxt makes the result points, set to the line's own ends, and passes them to the
 * aligned or horizontal variant, which overwrites what changes. A text between breaks the line at
 * its box. A text outside is reached by lengthening the line or, when horizontal, also through the
 * shoulder from CalLeaderShoulderPts.
 */
#include "src/dim/geom/KvPlaceLeaderTxt.h"

#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimTxtBox.h"

#include <cmath>
#include <optional>

using namespace KvDimGeom;

namespace {

// The dimension line broken where it enters the text box from either end.
void BreakAtBox(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text, double i_dTxtAng,
                IXYZ* i_ipTxtLoc, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* io_ipOut1, IXYZ* io_ipOut2) {
    const XYZ p1 = PtOf(i_ipPt1), p2 = PtOf(i_ipPt2);
    const double theta = LineAngle(p1, p2);
    KvBoxPts box;
    CalDimTxtBoxCorners(i_ipStyle, i_dAnnoScale, i_Text, PtOf(i_ipTxtLoc), i_dTxtAng, box);
    XYZ out;
    // A point is written only when the box is hit, so a miss leaves the line end the caller put
    // there.
    if (CalLineTxtBoxIntPt(theta, p1, p2, box, out) && io_ipOut1 != nullptr)
        io_ipOut1->PutXYZ(out.x, out.y, out.z);
    if (CalLineTxtBoxIntPt(theta + kPi, p2, p1, box, out) && io_ipOut2 != nullptr)
        io_ipOut2->PutXYZ(out.x, out.y, out.z);
}

void Put(IXYZ* io_ipPt, const XYZ& i_Pt) {
    if (io_ipPt != nullptr)
        io_ipPt->PutXYZ(i_Pt.x, i_Pt.y, i_Pt.z);
}

double Width(IKvDimStyle* i_ipStyle, double i_dH, const std::u16string& i_Text) {
    return MeasureBox(i_ipStyle, i_dH, i_Text).width;
}

// Whether the point lies between the ends of the segment A B (its projection strictly inside).
bool Between(const XYZ& i_Pt, const XYZ& i_A, const XYZ& i_B) {
    const double len = i_A.GetDistToPt(i_B);
    // A zero length gives the frame no direction, and nothing lies strictly inside it.
    if (len <= 0.0)
        return false;
    const double t = LineFrame(i_A, i_B).LocalX(i_Pt);
    const double tol = SysTol();
    return t > tol && t < len - tol;
}

} // namespace

int PlaceLeaderTxt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                   std::u16string i_SecondText, int i_iTxtPos, int i_iPlainExt, double i_dTxtAng,
                   IXYZ* i_ipRefPt, IXYZ* i_ipTxtLoc, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ** o_ppOut1,
                   IXYZ** o_ppOut2, IXYZ** o_ppOut3) {
    CComPtr<IXYZ> out1 = NewPt(PtOf(i_ipPt1));
    CComPtr<IXYZ> out2 = NewPt(PtOf(i_ipPt2));
    CComPtr<IXYZ> out3 = NewPt(XYZ());
    int result;
    if (StyleShort(i_ipStyle, &IKvDimStyle::GetTxtAlign) == 0) {
        result = PlaceLeaderTxtAligned(i_ipStyle, i_dAnnoScale, i_Text, i_SecondText, i_iTxtPos, i_iPlainExt,
                                       i_dTxtAng, i_ipTxtLoc, i_ipPt1, i_ipPt2, out1, out2);
    } else {
        CComPtr<IXYZ> end;
        result =
            PlaceLeaderTxtHorizontal(i_ipStyle, i_dAnnoScale, i_Text, i_SecondText, i_iTxtPos, i_iPlainExt,
                                     i_dTxtAng, i_ipRefPt, i_ipTxtLoc, i_ipPt1, i_ipPt2, out1, out2, &end);
        // The aligned variant yields no shoulder, and the horizontal one gives a null end for a
        // text between, so out3 then keeps its initial value.
        if (end != nullptr && out3 != nullptr)
            out3->PutIXYZ(end);
    }
    // Detach hands the reference to the caller; for a null out-pointer the CComPtr releases the
    // point instead.
    if (o_ppOut1 != nullptr)
        *o_ppOut1 = out1.Detach();
    if (o_ppOut2 != nullptr)
        *o_ppOut2 = out2.Detach();
    if (o_ppOut3 != nullptr)
        *o_ppOut3 = out3.Detach();
    return result;
}

int PlaceLeaderTxtAligned(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                          const std::u16string& i_SecondText, int i_iTxtPos, int i_iPlainExt,
                          double i_dTxtAng, IXYZ* i_ipTxtLoc, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* io_ipOut1,
                          IXYZ* io_ipOut2) {
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    const double w1 = Width(i_ipStyle, h, i_Text);
    const double w2 = Width(i_ipStyle, h, i_SecondText);
    const XYZ p1 = PtOf(i_ipPt1), p2 = PtOf(i_ipPt2);
    const double x = LineFrame(p1, p2).LocalX(PtOf(i_ipTxtLoc));
    const bool onLine = StyleShort(i_ipStyle, &IKvDimStyle::GetTxtVPos) == 1;
    // p is how far the line runs past the text centre: half the wider text, so that it reaches
    // along both. For a text on the line it turns negative, and the line stops at the text's near
    // edge. With x = -20, w1 = 10 and w2 = 0, out1 lies at -25, or at -15 for a text on the line.
    double p = w2 - w1 > SysTol() ? w2 / 2.0 : w1 / 2.0;
    if (onLine)
        p = -w1 / 2.0;
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm) && HasText(i_Text))
        p += onLine ? -0.8 * h : 0.8 * h;
    if (i_iTxtPos == 1) {
        if (i_iPlainExt == 0)
            Put(io_ipOut1, AlongDir(p1, p2, p1, x - p));
        Put(io_ipOut2, p2);
    } else if (i_iTxtPos == 2) {
        if (i_iPlainExt == 0)
            Put(io_ipOut2, AlongDir(p1, p2, p1, x + p));
        Put(io_ipOut1, p1);
    } else {
        BreakAtBox(i_ipStyle, i_dAnnoScale, i_Text, i_dTxtAng, i_ipTxtLoc, i_ipPt1, i_ipPt2, io_ipOut1,
                   io_ipOut2);
    }
    return i_iTxtPos;
}

int PlaceLeaderTxtHorizontal(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                             const std::u16string& i_SecondText, int i_iTxtPos, int i_iPlainExt,
                             double i_dTxtAng, IXYZ* i_ipRefPt, IXYZ* i_ipTxtLoc, IXYZ* i_ipPt1,
                             IXYZ* i_ipPt2, IXYZ* io_ipOut1, IXYZ* io_ipOut2, IXYZ** o_ppEnd) {
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    const TextExtent t1 = MeasureBox(i_ipStyle, h, i_Text);
    const double w2 = Width(i_ipStyle, h, i_SecondText);
    const double wMax = t1.width - w2 > SysTol() ? t1.width : w2;
    const double e = ScaledLen(i_ipStyle, &IKvDimStyle::GetDLExtLen, i_dAnnoScale);
    const XYZ p1 = PtOf(i_ipPt1), p2 = PtOf(i_ipPt2);
    const SHORT vpos = StyleShort(i_ipStyle, &IKvDimStyle::GetTxtVPos);
    std::optional<XYZ> end;
    if (i_iTxtPos == 1 || i_iTxtPos == 2) {
        const bool atStart = i_iTxtPos == 1;
        // near is the end the text stands by, so AlongDir(far, near, near, e) carries on from it,
        // away from the line.
        const XYZ& near = atStart ? p1 : p2;
        const XYZ& far = atStart ? p2 : p1;
        Put(io_ipOut1, p1);
        Put(io_ipOut2, p2);
        if (i_iPlainExt != 0) {
            end = AlongDir(far, near, near, e);
        } else {
            CComPtr<IXYZ> start, shoulderEnd;
            CalLeaderShoulderPts(i_ipStyle, i_dAnnoScale, i_ipPt1, i_ipPt2, i_ipRefPt, i_ipTxtLoc, vpos, wMax,
                                 t1.height, &start, &shoulderEnd);
            const XYZ s = PtOf(start);
            if (Between(s, near, far)) {
                // The shoulder would start inside the dimension line: the line is extended past its end.
                end = AlongDir(far, near, near, e);
            } else {
                Put(atStart ? io_ipOut1 : io_ipOut2, s);
                end = PtOf(shoulderEnd);
            }
        }
    } else {
        BreakAtBox(i_ipStyle, i_dAnnoScale, i_Text, i_dTxtAng, i_ipTxtLoc, i_ipPt1, i_ipPt2, io_ipOut1,
                   io_ipOut2);
    }
    // A null end tells the caller that there is no shoulder or extension.
    if (o_ppEnd != nullptr)
        *o_ppEnd = end ? NewPt(*end).Detach() : nullptr;
    return i_iTxtPos;
}

void CalLeaderShoulderPts(IKvDimStyle* i_ipStyle, double i_dAnnoScale, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                          IXYZ* i_ipRefPt, IXYZ* i_ipTxtLoc, int i_iVPos, double i_dWidth, double i_dHeight,
                          IXYZ** o_ppStart, IXYZ** o_ppEnd) {
    const double g = ScaledLen(i_ipStyle, &IKvDimStyle::GetGapToDL, i_dAnnoScale);
    const XYZ y = PtOf(i_ipTxtLoc), p1 = PtOf(i_ipPt1), p2 = PtOf(i_ipPt2);
    // The shoulder lies a gap below the text, through its centre or a gap above it: for a text at
    // y 50 with height 4 and gap 1, at 47, 50 or 53.
    double shoulderY = y.y - g - i_dHeight / 2.0;
    if (i_iVPos == 1)
        shoulderY = y.y;
    else if (i_iVPos == 2)
        shoulderY = y.y + g + i_dHeight / 2.0;
    XYZ d(y.x, shoulderY, y.z);
    // The dimension line against the horizontal segment from d 200 units to the right.
    std::optional<XYZ> start;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    // A level line has no single crossing and would divide by zero, so it takes the fallback
    // below. Otherwise t is the share of the way from p1: for (0,0) to (10,20) and a shoulder
    // height of 5, t = 0.25 and cx = 2.5.
    if (std::fabs(dy) > 1e-12) {
        const double t = (shoulderY - p1.y) / dy;
        const double cx = p1.x + t * dx;
        if (t >= 0.0 && t <= 1.0 && cx >= d.x && cx <= d.x + 200.0)
            start = XYZ(cx, shoulderY, p1.z);
    }
    if (!start) {
        // The line end on d's side of the dimension line's middle; the shoulder at the reference height.
        const LineFrame frame(p1, p2);
        // The side is judged with d still at the shoulder height, so this has to come before d
        // moves to the reference height.
        start = frame.LocalX(d) <= p1.GetDistToPt(p2) / 2.0 ? p1 : p2;
        d = XYZ(y.x, PtOf(i_ipRefPt).y, y.z);
    }
    // len is measured on from d, which has the x of the text centre. With a width of 10 and no
    // frame the shoulder ends 5 past d, or 5 short of it for a text on the line.
    double len = i_iVPos == 1 ? -i_dWidth / 2.0 : i_dWidth / 2.0;
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm))
        len += 0.8 * TextHeight(i_ipStyle, i_dAnnoScale);
    PutNewPt(*start, o_ppStart);
    PutNewPt(AlongDir(*start, d, d, len), o_ppEnd);
}
