// What the taper and pitch symbols share beyond their members: the lengths along the reference line, the
// ratio an edge has against the base line, the sides of the triangle or the wedge, the rule that keeps the
// symbol clear of the leader's end point, the first placing of the text, and a whole generation over the
// symbol's members.
//
// Along the reference line from the end point E lie the gap Y, the symbol (length L), the gap Y and the text
// centred on the location point; the symbol's anchor S is its end nearer the text.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbText.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pravel::dim {

// h the text height, Y the gap (1.8 h when the text is framed), L the symbol's length (2.5 h for the taper,
// 1.732 h for the pitch).
struct KvTaperLengths {
    double h = 0.0;
    double gap = 0.0;
    double symbol = 0.0;
};
KvTaperLengths TaperLengths(bool i_bPitch, double i_dH, bool i_bFrame);

// The edge E1-E2 seen in the frame of the base line W1-W2: the ratio of its run to its rise (twice the rise
// for the taper), none when the rise lies within the tolerance; and its slope sense, 1 when its direction
// lies in [0, pi/2) or [pi, 3 pi/2), else 2.
struct KvTaperRatio {
    std::optional<double> ratio;
    LONG quadrant = 1;
};
KvTaperRatio MeasureTaperEdge(bool i_bPitch, const XYZ& i_W1, const XYZ& i_W2, const XYZ& i_E1,
                              const XYZ& i_E2, double i_dTol);
// The two ends of the line entity the point is bound to; none for a free point or another object.
std::optional<std::pair<XYZ, XYZ>> BoundLineEnds(IKvDbRefPt* i_ipPt);

// The sides of the symbol in the frame at the anchor (x along the text direction, y to its left), with the
// signed length L: the taper's triangle A-B, B-C, C-A, the pitch's wedge A-B (the slanted side) and C-A, at
// gd above the reference line.
std::vector<std::pair<XYZ, XYZ>> TaperSymbolSides(bool i_bPitch, LONG i_lQuadrant, LONG i_lSymbolDir,
                                                  double i_dL, double i_dH, double i_dGd);

// The anchor of a text centred at the location point (width w) seen from the end point: moved to L + Y
// beyond the end point when it lies nearer than that, to Y beyond it when it lies behind it (L signed).
struct KvTaperAnchor {
    XYZ anchor;
    bool moved = false;
};
KvTaperAnchor KeepTaperAnchorClear(const XYZ& i_EPt, const XYZ& i_LocPt, double i_dL, double i_dGap,
                                   double i_dWidth);

// The location point SetPara gives: 2 Y + L + w / 2 from the end point at the angle, the text of the style
// measured at h; and the text point beside the line from it to the end point.
struct KvTaperTextPlace {
    XYZ loc;
    XYZ txtLoc;
};
KvTaperTextPlace PlaceTaperText(bool i_bPitch, IKvDimStyle* i_ipStyle, double i_dPaper, bool i_bFrame,
                                const std::u16string& i_Text, const XYZ& i_EPt, double i_dAng);
// The text point beside the line from the location point to the end point for a text of the height.
XYZ TaperTextPoint(IKvDimStyle* i_ipStyle, double i_dPaper, double i_dTxtHeight, const XYZ& i_LocPt,
                   const XYZ& i_EPt);

// One generation after the measurement: the symbol's members it reads, and the two points it moves.
struct KvTaperGen {
    bool bPitch = false;
    IKvDimStyle* ipStyle = nullptr; // the working style
    double dPaper = 1.0;
    std::u16string text;
    IKvDbRefPt* ipSPt = nullptr;
    IKvDbRefPt* ipBaseLnPt = nullptr;
    XYZ ePt;
    bool bLeadLine = false;
    LONG lSymbolDir = 0;
    LONG lQuadrant = 1;
    XYZ locPt;    // in and out
    XYZ txtLocPt; // out
    // The symbol's text entity, made at the first generation and kept.
    CComPtr<IKvDbText>* pText = nullptr;
};
// Puts the pieces into the emptied display data: the leader and the reference line (part numbers 1 and 2),
// the symbol's sides, the dot, the text's frame and the text; the box is computed again afterwards.
void GenerateTaperPieces(KvTaperGen& io_Gen, IKvAttribData* i_ipEntityAtt, IKvDispData* io_ipDisp);

} // namespace pravel::dim
