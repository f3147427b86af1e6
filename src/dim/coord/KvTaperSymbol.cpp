/*
 * Works out and draws a taper or pitch symbol: a leader, a reference line, a triangle or wedge,
 * and a text behind it. MeasureTaperEdge gives the ratio and the slope sense, PlaceTaperText a
 * first text position, and GenerateTaperPieces turns these inputs into display pieces. Generation
 * settles the location point first, turning it onto the base line's direction and pushing it away
 * from the end point if needed. The text point, the symbol's sides and the frame are derived from
 * that settled point, so those steps can't be moved ahead of it.
 */
#include "src/dim/coord/KvTaperSymbol.h"

#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvOriginMarker.h"
#include "src/dim/coord/KvSymbolText.h"
#include "src/dim/geom/GenDimTxtFrame.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimRefPts.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvLinearGenRun.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

using namespace KvDimGeom;

namespace pravel::dim {

namespace {

// The part numbers of the leader and the reference line.
constexpr LONG kTaperPieceLeader = 1;
constexpr LONG kTaperPieceRefLine = 2;
// The half-height of the taper's triangle and the frame's extra gap, in text heights.
constexpr double kTaperHalfBase = 0.7;
constexpr double kFramedGap = 1.8;

// A point of the frame at the origin whose x axis has the angle.
XYZ FramePt(const XYZ& i_Origin, double i_dAng, const XYZ& i_Local) {
    // Rotates the local point and shifts it to the origin: at an angle of pi/2 the local point (2,
    // 0) lands 2 above the origin. The local z is dropped in favour of the origin's.
    const double c = std::cos(i_dAng), s = std::sin(i_dAng);
    return {i_Origin.x + i_Local.x * c - i_Local.y * s, i_Origin.y + i_Local.x * s + i_Local.y * c,
            i_Origin.z};
}

double Dist(const XYZ& i_A, const XYZ& i_B) {
    return std::hypot(i_B.x - i_A.x, i_B.y - i_A.y);
}

void AddDot(IKvDispData* io_ipDisp, IKvAttribData* i_ipAtt, const XYZ& i_At) {
    CComPtr<IKvDbEntity> mark;
    CComPtr<IKvOriginMarker> marker;
    CComPtr<IXYZ> pt = NewPt(i_At);
    // Without a point or a marker the dot is left out and the rest of the symbol is still drawn.
    if (pt == nullptr || FAILED(KvCreateDbObject(DoObj117, &mark)) || mark == nullptr ||
        FAILED(mark->QueryInterface(uuidof<IKvOriginMarker>(), reinterpret_cast<void**>(&marker))))
        return;
    marker->SetPosition(pt);
    mark->SetAttData(i_ipAtt);
    AddDispPiece(io_ipDisp, mark);
}

} // namespace

KvTaperLengths TaperLengths(bool i_bPitch, double i_dH, bool i_bFrame) {
    // For h = 3 and a framed text the gap is 5.4; the symbol is 7.5 long for the taper and 5.196
    // for the pitch.
    return {i_dH, i_bFrame ? kFramedGap * i_dH : i_dH, (i_bPitch ? 1.732 : 2.5) * i_dH};
}

KvTaperRatio MeasureTaperEdge(bool i_bPitch, const XYZ& i_W1, const XYZ& i_W2, const XYZ& i_E1,
                              const XYZ& i_E2, double i_dTol) {
    const LineFrame frame(i_W1, i_W2);
    const double x1 = frame.LocalX(i_E1), y1 = frame.LocalY(i_E1);
    const double x2 = frame.LocalX(i_E2), y2 = frame.LocalY(i_E2);
    KvTaperRatio out;
    // An edge that runs 10 and rises 1 against the base line gives 10 for the pitch and 5 for the
    // taper. The tolerance test keeps a parallel edge from dividing by zero and leaves the ratio
    // empty.
    const double rise = std::fabs(y2 - y1);
    if (rise > i_dTol)
        out.ratio = std::fabs(x2 - x1) / ((i_bPitch ? 1.0 : 2.0) * rise);
    // The angle is brought from (-pi, pi] to a positive turn before it is sorted. Swapping the
    // edge's ends adds half a turn and keeps the sense: (10, 1) and (-10, -1) both give 1, while
    // (10, -1) gives 2.
    double a = std::atan2(y2 - y1, x2 - x1);
    if (a < 0.0)
        a += 2.0 * kPi;
    out.quadrant = (a < kPi / 2.0 || (a >= kPi && a < 1.5 * kPi)) ? 1 : 2;
    return out;
}

std::optional<std::pair<XYZ, XYZ>> BoundLineEnds(IKvDbRefPt* i_ipPt) {
    if (i_ipPt == nullptr)
        return std::nullopt;
    VARIANT path;
    VariantInit(&path);
    CComPtr<IKvDbObject> obj;
    i_ipPt->GetReltnObj(&path, &obj);
    // The path is not used; it is cleared at once so that no later return leaks what the call put
    // into it.
    VariantClear(&path);
    // The line interface serves purely as a type test, which turns away arcs and other curves; the
    // ends come from the curve interface.
    CComQIPtr<IGeLineSeg> line(obj);
    CComQIPtr<IGeCurve> curve(obj);
    CComPtr<IXYZ> a, b;
    if (line == nullptr || curve == nullptr || FAILED(curve->GetStartPt(&a)) || FAILED(curve->GetEndPt(&b)) ||
        a == nullptr || b == nullptr)
        return std::nullopt;
    return std::make_pair(PtOf(a), PtOf(b));
}

std::vector<std::pair<XYZ, XYZ>> TaperSymbolSides(bool i_bPitch, LONG i_lQuadrant, LONG i_lSymbolDir,
                                                  double i_dL, double i_dH, double i_dGd) {
    const double L = i_dL, h = i_dH, gd = i_dGd;
    const bool rising = i_lQuadrant == 1, upper = i_lSymbolDir != 0;
    if (!i_bPitch) {
        // The point at the anchor and the base towards the end point, or the other way round.
        const double half = kTaperHalfBase * h;
        // The slope sense and the chosen direction decide together, so changing either one alone
        // turns the triangle round. With h = 3 and L = 7.5, sense 1 and direction 1 put the point
        // at 0 and the base at x = -7.5, from y = -2.1 to 2.1.
        const bool pointAtAnchor = rising == upper;
        const XYZ a = pointAtAnchor ? XYZ(0, 0, 0) : XYZ(-L, 0, 0);
        const double baseX = pointAtAnchor ? -L : 0.0;
        const XYZ b(baseX, half, 0), c(baseX, -half, 0);
        return {{a, b}, {b, c}, {c, a}};
    }
    // The sense fixes the slanted side A-B, and the direction chooses whether the level side C-A
    // runs along its top or its bottom. The upright side B-C is left out of the result.
    XYZ a, b, c;
    if (rising && upper) {
        a = XYZ(0, gd + h, 0), b = XYZ(-L, gd, 0), c = XYZ(-L, gd + h, 0);
    } else if (rising) {
        a = XYZ(-L, gd, 0), b = XYZ(0, gd + h, 0), c = XYZ(0, gd, 0);
    } else if (upper) {
        a = XYZ(-L, gd + h, 0), b = XYZ(0, gd, 0), c = XYZ(0, gd + h, 0);
    } else {
        a = XYZ(0, gd, 0), b = XYZ(-L, gd + h, 0), c = XYZ(-L, gd, 0);
    }
    return {{a, b}, {c, a}};
}

KvTaperAnchor KeepTaperAnchorClear(const XYZ& i_EPt, const XYZ& i_LocPt, double i_dL, double i_dGap,
                                   double i_dWidth) {
    const double ang = LineAngle(i_EPt, i_LocPt);
    // The first guess lies one gap before the near edge of the text. With the end point at 0, the
    // text centre at 10, a gap of 3, a width of 4 and L = 7.5, that is 5; it falls short of 10.5
    // and is moved there. A text centre at 4 gives -1, and the anchor goes to 3.
    KvTaperAnchor out{Polar(i_LocPt, ang, -(i_dGap + i_dWidth / 2.0)), false};
    const double aX = (out.anchor.x - i_EPt.x) * std::cos(ang) + (out.anchor.y - i_EPt.y) * std::sin(ang);
    if (aX > 0.0 && aX < i_dL + i_dGap)
        out = {Polar(i_EPt, ang, i_dL + i_dGap), true};
    else if (aX < 0.0)
        out = {Polar(i_EPt, ang, i_dGap), true};
    return out;
}

XYZ TaperTextPoint(IKvDimStyle* i_ipStyle, double i_dPaper, double i_dTxtHeight, const XYZ& i_LocPt,
                   const XYZ& i_EPt) {
    CComPtr<IXYZ> loc = NewPt(i_LocPt), e = NewPt(i_EPt), at;
    CalDimTxtLocBesideLine(i_ipStyle, i_dPaper, i_dTxtHeight, loc, e, 0.0, &at, nullptr);
    // When no point comes back, the text is centred on the location point itself.
    return at != nullptr ? PtOf(at) : i_LocPt;
}

KvTaperTextPlace PlaceTaperText(bool i_bPitch, IKvDimStyle* i_ipStyle, double i_dPaper, bool i_bFrame,
                                const std::u16string& i_Text, const XYZ& i_EPt, double i_dAng) {
    const double h = TextHeight(i_ipStyle, i_dPaper);
    const TextExtent box = MeasureBox(i_ipStyle, h, i_Text);
    const KvTaperLengths len = TaperLengths(i_bPitch, h, i_bFrame);
    KvTaperTextPlace out;
    // With h = 3, no frame and a text 10 wide, the taper's text centre lies at 6 + 7.5 + 5 = 18.5.
    // Its anchor then falls on 10.5, the nearest place KeepTaperAnchorClear accepts, so generation
    // leaves the text where it is.
    out.loc = Polar(i_EPt, i_dAng, 2.0 * len.gap + len.symbol + box.width / 2.0);
    out.txtLoc = TaperTextPoint(i_ipStyle, i_dPaper, box.height, out.loc, i_EPt);
    return out;
}

void GenerateTaperPieces(KvTaperGen& io_Gen, IKvAttribData* i_ipEntityAtt, IKvDispData* io_ipDisp) {
    IKvDimStyle* style = io_Gen.ipStyle;
    KvLinearGenRun run;
    if (style == nullptr || io_Gen.pText == nullptr || FAILED(StartGenRun(run, i_ipEntityAtt)))
        return;
    run.style = style;
    const double paper = io_Gen.dPaper;
    const std::u16string& text = io_Gen.text;
    const double h = TextHeight(style, paper);
    const TextExtent box = MeasureBox(style, h, text);
    const double w = box.width;
    const bool framed = StyleFlag(style, &IKvDimStyle::IsDrawTxtFrm);
    const KvTaperLengths len = TaperLengths(io_Gen.bPitch, h, framed);
    const double gd = io_Gen.bPitch ? ScaledLen(style, &IKvDimStyle::GetGapToDL, paper) : 0.0;
    const XYZ E = io_Gen.ePt;

    // The reference line follows the base line; the pitch's lies horizontal without one.
    const auto base = BoundLineEnds(io_Gen.ipBaseLnPt);
    if (base || io_Gen.bPitch) {
        // The location point swings round the end point at an unchanged distance. A taper without
        // a base line skips this and keeps the direction it was given.
        const double a0 = base ? CalLinearDimTextDir(style, base->first, base->second) : 0.0;
        io_Gen.locPt = Polar(E, a0, Dist(E, io_Gen.locPt));
    }
    const double u = LineAngle(E, io_Gen.locPt);
    SetPieceColor(run, &IKvDimStyle::GetDLColor);

    // The symbol keeps its distance from the end point; the text point follows the place it ends at.
    double L = len.symbol;
    // The sign tells the sides on which hand the end point lies, since they put the symbol's far
    // end at x = -L. With the end point at x = 20, the text at 5 and h = 3, the taper's L is -7.5
    // and its far end is 7.5 to the right of the anchor when the text direction is 0.
    if (E.x > io_Gen.locPt.x)
        L = -L;
    const KvTaperAnchor anchor = KeepTaperAnchorClear(E, io_Gen.locPt, L, len.gap, w);
    // A pushed anchor takes the text with it, one gap and half a width further on, so the spacing
    // between symbol and text survives.
    if (anchor.moved)
        io_Gen.locPt = Polar(anchor.anchor, u, len.gap + w / 2.0);
    // The far edge of the text, where the reference line ends; it must follow the final location
    // point.
    const XYZ X = Polar(io_Gen.locPt, u, w / 2.0);
    io_Gen.txtLocPt = TaperTextPoint(style, paper, box.height, io_Gen.locPt, E);

    const XYZ P = RefPtCalc(io_Gen.ipSPt, true);
    if (io_Gen.bLeadLine) {
        AddDispLine(io_ipDisp, run.pieceAttrib, P, E, kTaperPieceLeader);
        AddDispLine(io_ipDisp, run.pieceAttrib, E, X, kTaperPieceRefLine);
    }
    const double V = CalLinearDimTextDir(style, E, io_Gen.locPt);
    for (const auto& [a, b] : TaperSymbolSides(io_Gen.bPitch, io_Gen.lQuadrant, io_Gen.lSymbolDir, L, h, gd))
        AddDispLine(io_ipDisp, run.pieceAttrib, FramePt(anchor.anchor, V, a), FramePt(anchor.anchor, V, b),
                    0);
    if (StyleShort(style, &IKvDimStyle::GetOriDotStyle) == 1)
        AddDot(io_ipDisp, run.pieceAttrib, P);
    // The leader, the sides and the dot are already in place, so an empty text costs just the
    // frame and the text entity.
    if (text.empty())
        return;
    if (framed) {
        CComPtr<IXYZ> at = NewPt(io_Gen.txtLocPt), e = NewPt(E), loc = NewPt(io_Gen.locPt);
        CComPtr<IKvGeCurveColl> frame = !io_Gen.bPitch && StyleShort(style, &IKvDimStyle::GetTxtVPos) == 1
                                            ? GenDimTxtFrame(style, paper, text, at, V)
                                            : GenDimTxtFrameNearLine(style, paper, text, at, e, loc, V);
        AddFrameLines(io_ipDisp, run.pieceAttrib, frame);
    }
    AddSymbolText(io_ipDisp, i_ipEntityAtt, style, text, io_Gen.txtLocPt, h, V, *io_Gen.pText);
}

} // namespace pravel::dim
