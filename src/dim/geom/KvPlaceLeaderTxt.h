// The ends of a linear-type dimension line once its text is placed: broken around a text between the ends,
// led out under (or up to) a text outside, and for a horizontal text outside through a horizontal shoulder.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"

#include <string>

// out1 and out2 (new points) are the ends of the dimension line to draw, out3 (a new point) the far end of
// the shoulder or extension that leads to a text outside. Returns the text position it was given.
int PlaceLeaderTxt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                   std::u16string i_SecondText, int i_iTxtPos, int i_iPlainExt, double i_dTxtAng,
                   IXYZ* i_ipRefPt, IXYZ* i_ipTxtLoc, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ** o_ppOut1,
                   IXYZ** o_ppOut2, IXYZ** o_ppOut3);
int PlaceLeaderTxtAligned(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                          const std::u16string& i_SecondText, int i_iTxtPos, int i_iPlainExt,
                          double i_dTxtAng, IXYZ* i_ipTxtLoc, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* io_ipOut1,
                          IXYZ* io_ipOut2);
int PlaceLeaderTxtHorizontal(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                             const std::u16string& i_SecondText, int i_iTxtPos, int i_iPlainExt,
                             double i_dTxtAng, IXYZ* i_ipRefPt, IXYZ* i_ipTxtLoc, IXYZ* i_ipPt1,
                             IXYZ* i_ipPt2, IXYZ* io_ipOut1, IXYZ* io_ipOut2, IXYZ** o_ppEnd);
// The shoulder of a horizontal text outside: where the horizontal line at the shoulder height meets the
// dimension line (or the line end on the text's side, the shoulder then at the reference point's height), and
// the shoulder's end under the text.
void CalLeaderShoulderPts(IKvDimStyle* i_ipStyle, double i_dAnnoScale, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                          IXYZ* i_ipRefPt, IXYZ* i_ipTxtLoc, int i_iVPos, double i_dWidth, double i_dHeight,
                          IXYZ** o_ppStart, IXYZ** o_ppEnd);
