/*
 * Draws a rectangle round a dimension text from the text's measured size. The three public
 * functions differ in the centre and size they choose: each has Start check and measure the text,
 * then hands its rectangle to Lines. A FrameStart carries the collection, the text height h and
 * the extent from one step to the other. The margins are multiples of h, so a frame grows with its
 * text.
 */
#include "src/dim/geom/GenDimTxtFrame.h"

#include "host/idl/IGeLineSeg.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/entity/KvHostObjects.h"

#include <algorithm>
#include <cmath>

using namespace KvDimGeom;

namespace {

struct FrameStart {
    CComPtr<IKvGeCurveColl> coll;
    double h = 0.0;
    TextExtent text;
};

bool Start(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text, FrameStart& o_Start) {
    if (!HasText(i_Text))
        return false;
    if (FAILED(KvCreateMathObject(MoGeCurveColl, &o_Start.coll)) || o_Start.coll == nullptr)
        return false;
    // h comes first because the extent is measured at that height.
    o_Start.h = TextHeight(i_ipStyle, i_dAnnoScale);
    o_Start.text = MeasureBox(i_ipStyle, o_Start.h, i_Text);
    return true;
}

CComPtr<IKvGeCurveColl> Lines(FrameStart& io_Start, const XYZ& i_Centre, double i_dW, double i_dH,
                              double i_dAng) {
    CComPtr<IXYZ> centre = NewPt(i_Centre);
    KvBoxCorners c;
    CalRectCorners(centre, i_dW, i_dH, i_dAng, &c[0].p, &c[1].p, &c[2].p, &c[3].p);
    for (int i = 0; i < 4; ++i) {
        CComPtr<IGeLineSeg> line;
        // A line that cannot be created is skipped and the rest are still added, so the frame may
        // hold fewer than four.
        if (FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr)
            continue;
        // The modulo joins corner 3 back to corner 0, which closes the rectangle.
        line->SetEndPts(c[i], c[(i + 1) % 4]);
        if (CComQIPtr<IGeCurve> curve(line); curve != nullptr)
            io_Start.coll->AddTail(curve, nullptr);
    }
    return io_Start.coll;
}

} // namespace

CComPtr<IKvGeCurveColl> GenDimTxtFrame(IKvDimStyle* i_ipStyle, double i_dAnnoScale,
                                       const std::u16string& i_Text, IXYZ* i_ipCentre, double i_dAngle) {
    FrameStart s;
    if (!Start(i_ipStyle, i_dAnnoScale, i_Text, s))
        return nullptr;
    // The margin is 0.8 h at either side and 0.4 h above and below: with h = 2.5, a 10 by 2.5 text
    // gets a 14 by 4.5 frame.
    return Lines(s, PtOf(i_ipCentre), s.text.width + 1.6 * s.h, s.text.height + 0.8 * s.h, i_dAngle);
}

CComPtr<IKvGeCurveColl> GenDimTxtFrameNearLine(IKvDimStyle* i_ipStyle, double i_dAnnoScale,
                                               const std::u16string& i_Text, IXYZ* i_ipTxtLoc,
                                               IXYZ* i_ipLinePt1, IXYZ* i_ipLinePt2, double i_dAngle) {
    FrameStart s;
    if (!Start(i_ipStyle, i_dAnnoScale, i_Text, s))
        return nullptr;
    const XYZ loc = PtOf(i_ipTxtLoc);
    const LineFrame line(PtOf(i_ipLinePt1), PtOf(i_ipLinePt2));
    const XYZ foot = line.ToWorld(line.LocalX(loc), 0.0);
    const double width = s.text.width + 1.6 * s.h;
    const double standard =
        s.text.height / 2.0 + ScaledLen(i_ipStyle, &IKvDimStyle::GetGapToDL, i_dAnnoScale);
    if (std::fabs(loc.GetDistToPt(foot) - standard) > SysTol())
        return Lines(s, loc, width, s.text.height + 0.8 * s.h, i_dAngle);
    // At the standard gap the frame reaches from the line to 0.4 h beyond the text's far side.
    const XYZ far = AlongDir(foot, loc, loc, s.text.height / 2.0 + 0.4 * s.h);
    // With h and text height 2.5 and a scaled gap of 2, the text centre is 3.25 from the line and
    // the far side 5.5, so the frame is 5.5 high and centred 2.75 out. It meets the line squarely
    // only if i_dAngle is parallel to it.
    return Lines(s, foot.GetMidPt(far), width, far.GetDistToPt(foot), i_dAngle);
}

CComPtr<IKvGeCurveColl> GenArcLenTxtFrame(IKvDimStyle* i_ipStyle, double i_dAnnoScale,
                                          const std::u16string& i_Text, IXYZ* i_ipTxtLoc, double i_dAngle) {
    FrameStart s;
    if (!Start(i_ipStyle, i_dAnnoScale, i_Text, s))
        return nullptr;
    CComPtr<IXYZ> centre, start, end;
    GenArcLenSymbol(i_ipStyle, i_ipTxtLoc, i_dAngle, s.h, s.text.width, &centre, &start, &end, nullptr);
    const double symbol = PtOf(start).GetDistToPt(PtOf(end));
    const XYZ loc = PtOf(i_ipTxtLoc);
    if (StyleShort(i_ipStyle, &IKvDimStyle::GetArcLenSymStyle) == 0)
        return Lines(s, loc, s.text.width + symbol + 1.6 * s.h + 0.3 * s.h, s.text.height + 0.8 * s.h,
                     i_dAngle);
    // Here the sign adds height instead of width: 2 h more, with the centre moved h / 2 towards
    // the sign.
    return Lines(s, AlongDir(loc, PtOf(centre), loc, s.h / 2.0), std::max(s.text.width, symbol) + 1.6 * s.h,
                 s.text.height + 0.8 * s.h + 2.0 * s.h, i_dAngle);
}
