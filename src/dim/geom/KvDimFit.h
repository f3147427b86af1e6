// Whether text and terminators fit between the ends of a linear-type dimension line, and the location point
// of such a dimension: the point of its dimension line at which the text stands.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"

#include <string>

// Applies the style's fit rule: the text position (0 between the ends, 1 by the start, 2 by the end, 3 and 4
// placed by TxtPlace) and whether the terminators stand inside. Writes only on the rule's paths; returns 1.
int JudgeDimFitOutside(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType,
                       const std::u16string& i_Text, double i_dTxtAng, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                       IXYZ* i_ipTxtLoc, int* o_piTxtPos, int* o_piArrowInside);
// 1 when the terminators alone fit between the two points (and a half of the dimension line is shown).
int JudgeArrowFitInside(IKvDimStyle* i_ipStyle, double i_dAnnoScale, int i_iDimType, int i_iLArrow,
                        int i_iRArrow, IXYZ* i_ipPt1, IXYZ* i_ipPt2);
// The new location point from the line ends, the text point P, the current location point T and the drag
// flag; 1 when a point is given.
int CalLinearDimTxtLoc(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                       IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* i_ipTxtPt, IXYZ* i_ipLocPt, int i_iDrag,
                       IXYZ** o_ppNewLoc, LONG_PTR i_lpProject);
