// Where the dimension arc of an angular or arc-length dimension is broken for its text (and the arc-length
// sign), or, when the text and its terminators do not fit in the sweep, how far the arc runs on past its
// ends.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"

#include <string>

// 1: the arc is broken around the text box, the two new points being where the box meets the arc (or the
// arc's ends); 0: the text does not fit in the sweep and the points end the arc's extensions, the first
// before the start and the second after the end (never back into the arc).
int CalAngDimTxtLoc(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                    IXYZ* i_ipTxtLoc, double i_dTxtAng, IXYZ* i_ipCentre, IXYZ* i_ipStaPt, IXYZ* i_ipEndPt,
                    double i_dRadius, double i_dSweep, IXYZ** o_ppFirstPt, IXYZ** o_ppSecondPt);
// The same for an arc-length dimension, whose box holds the arc-length sign too and whose fit is measured in
// lengths along the arc.
int CalArcLenDimTxtLoc(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                       IXYZ* i_ipTxtLoc, double i_dTxtAng, IXYZ* i_ipCentre, IXYZ* i_ipStaPt, IXYZ* i_ipEndPt,
                       double i_dRadius, double i_dSweep, IXYZ** o_ppFirstPt, IXYZ** o_ppSecondPt);
