// Where the text of a linear-type dimension goes: on its dimension line between the ends (along the line or
// horizontal), outside one end clear of the terminator, beside a line by the style's vertical position, and
// how far a dimension line is led out for a text outside.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "src/idl/IKvDbDimension.h"

#include <string>

// The room the terminators take on a dimension line of the type (eDimTypeCode): 2.5 or 1.5 arrow sizes
// (scaled) by how many ends carry one; the radius and half dimensions count only the left one, the ray only
// the right one.
double CalDimArrowRoom(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, int i_iLArrow,
                       int i_iRArrow);

// Places the text by the style's alignment: 0 between the ends, 1 before the start, 2 beyond the end, 3
// between the ends on a line too short for text or terminators (centred). The location is a new point.
int PlaceDimTxt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, const std::u16string& i_Text,
                double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* i_ipWantPt, IXYZ** o_ppTxtLoc,
                int i_iKeep);
int PlaceDimTxtAligned(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                       const std::u16string& i_Text, double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                       IXYZ* i_ipWantPt, IXYZ** o_ppTxtLoc, int i_iKeep);
int PlaceDimTxtHorizontal(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                          const std::u16string& i_Text, double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                          IXYZ* i_ipWantPt, IXYZ** o_ppTxtLoc, int i_iKeep);
// The same on plain points (a generation's own, which makes no host points for them).
int PlaceDimTxt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, const std::u16string& i_Text,
                double i_dTxtAng, const XYZ& i_Pt1, const XYZ& i_Pt2, const XYZ& i_WantPt, XYZ& o_TxtLoc,
                int i_iKeep);
int PlaceDimTxtAligned(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                       const std::u16string& i_Text, double i_dTxtAng, const XYZ& i_Pt1, const XYZ& i_Pt2,
                       const XYZ& i_WantPt, XYZ& o_TxtLoc, int i_iKeep);
int PlaceDimTxtHorizontal(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                          const std::u16string& i_Text, double i_dTxtAng, const XYZ& i_Pt1, const XYZ& i_Pt2,
                          const XYZ& i_WantPt, XYZ& o_TxtLoc, int i_iKeep);
// The centre of a text of height th at distance s along the line from p1, above, on or below it by the
// style's vertical position (the angular one when the flag is given).
void CalDimTxtLocBesideLine(IKvDimStyle* i_ipStyle, double i_dAnnoScale, double i_dTxtHeight, IXYZ* i_ipPt1,
                            IXYZ* i_ipPt2, double i_dDist, IXYZ** o_ppTxtLoc, const void* i_pAngular);
// Extends the dimension line horizontally past P1, away from P0, for a text outside, and places the text.
void ExtendDimLnForTxt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                       IXYZ* i_ipPt0, IXYZ* i_ipPt1, IXYZ** o_ppNewEnd, IXYZ** o_ppTxtLoc,
                       const void* i_pAngular);
