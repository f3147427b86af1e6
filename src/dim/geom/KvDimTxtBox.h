// Text box geometry: the four corners of a rectangle and of a dimension text's box (with its frame margins),
// the axis-parallel box around several boxes, where a line leaves a box, the arc-length sign beside or above
// a text, and whether a cached text entity still shows what a dimension wants.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbText.h"

#include <array>
#include <string>

// Four corners in cyclic order: c1-c2, c2-c3, c3-c4 and c4-c1 are the edges.
using KvBoxCorners = std::array<CComPtr<IXYZ>, 4>;
// The same corners as plain points, for the box a generation only measures against.
using KvBoxPts = std::array<XYZ, 4>;

// c1 and c4 lie width/2 ahead of the centre along the angle, c2 and c3 width/2 behind; c1 and c2 lie to the
// right of the angle's direction, c3 and c4 to its left. Each slot receives a new point.
void CalRectCorners(IXYZ* i_ipCentre, double i_dWidth, double i_dHeight, double i_dAngle, IXYZ** o_ppC1,
                    IXYZ** o_ppC2, IXYZ** o_ppC3, IXYZ** o_ppC4);
// The box of a dimension text at a centre and angle, grown by the frame margins for a framed, non-empty text.
void CalDimTxtBoxCorners(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                         IXYZ* i_ipCentre, double i_dAngle, KvBoxCorners& o_Box);
void CalDimTxtBoxCorners(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                         const XYZ& i_Centre, double i_dAngle, KvBoxPts& o_Box);
// The axis-parallel box around all corners, counter-clockwise from the lower left.
void UnionTwoBoxCorners(const KvBoxCorners& i_A, const KvBoxCorners& i_B, KvBoxCorners& o_Box);
void UnionThreeBoxCorners(const KvBoxCorners& i_A, const KvBoxCorners& i_B, const KvBoxCorners& i_C,
                          KvBoxCorners& o_Box);
// Where the line from P towards Q first crosses an edge ahead of P in the direction of the angle (beyond the
// system tolerance); the result point keeps its coordinates when no edge is crossed.
void CalLineTxtBoxIntPt(double i_dAngle, IXYZ* i_ipP, IXYZ* i_ipQ, const KvBoxCorners& i_Box,
                        IXYZ* io_ipResult);
// The same on plain points; true when a crossing was written to the result.
bool CalLineTxtBoxIntPt(double i_dAngle, const XYZ& i_P, const XYZ& i_Q, const KvBoxPts& i_Box,
                        XYZ& io_Result);
// The arc-length sign, a half circle of radius h before the text (style 0) or above it; always 1.
int GenArcLenSymbol(IKvDimStyle* i_ipStyle, IXYZ* i_ipTxtPt, double i_dTxtAng, double i_dHeight,
                    double i_dTxtWidth, IXYZ** o_ppCentre, IXYZ** o_ppStartPt, IXYZ** o_ppEndPt,
                    double* o_pdSweep);
// 1 when the text entity differs from what is wanted (contents, height, rotation, style), else 0; 1 without
// a wanted style, 0 without a text entity.
int IsTextEntChanged(IKvDbText* i_ipText, const std::u16string& i_Contents, double i_dHeight,
                     double i_dRotation, IKvTxtStyle* i_ipStyle);
// The box of an arc-length dimension text and whether text and terminators fit between the arc ends, by the
// style's fit rule: the placement code (0 between the ends, 2 outside, 3 and 4 by TxtPlace) and the inside
// flag; writes only on the rule's paths and returns 1. Lengths are compared with the arc's length (sweep x
// radius), and the text runs along the arc's tangent at the text point.
int CalArcLenDimTxtBox(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                       IXYZ* i_ipTxtPt, IXYZ* i_ipCentre, IXYZ* i_ipArcPt1, IXYZ* i_ipArcPt2,
                       double i_dRadius, double i_dSweep, int* o_piPlace, int* o_piInside);
// Where the circle of the centre and radius crosses the box edges: the first crossing counter-clockwise from
// the direction point (seen from the centre) and the last. Slots for which nothing qualifies keep what they
// held.
void CalArcTxtBoxIntPts(const KvBoxCorners& i_Box, IXYZ* i_ipDirPt, IXYZ* i_ipCentre, double i_dRadius,
                        IXYZ** io_ppFirst, IXYZ** io_ppSecond);
