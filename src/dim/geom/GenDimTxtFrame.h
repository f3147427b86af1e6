// The frames drawn around dimension texts: four line entities in a new curve collection, around a text at its
// centre, around a text beside a dimension line (reaching down to the line at the standard gap), and around
// an arc-length text with its sign. Null when the text is empty or blank.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/ComPtr.h"

#include <string>

CComPtr<IKvGeCurveColl> GenDimTxtFrame(IKvDimStyle* i_ipStyle, double i_dAnnoScale,
                                       const std::u16string& i_Text, IXYZ* i_ipCentre, double i_dAngle);
CComPtr<IKvGeCurveColl> GenDimTxtFrameNearLine(IKvDimStyle* i_ipStyle, double i_dAnnoScale,
                                               const std::u16string& i_Text, IXYZ* i_ipTxtLoc,
                                               IXYZ* i_ipLinePt1, IXYZ* i_ipLinePt2, double i_dAngle);
CComPtr<IKvGeCurveColl> GenArcLenTxtFrame(IKvDimStyle* i_ipStyle, double i_dAnnoScale,
                                          const std::u16string& i_Text, IXYZ* i_ipTxtLoc, double i_dAngle);
