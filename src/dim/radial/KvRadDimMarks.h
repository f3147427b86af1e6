// The edit marks of the radial dimensions, drawn straight on the device at each given end: a star of three
// strokes for an own text, a typed value or a typed tolerance, a circle for a locked value, in the colour of
// the cause, sized by a quarter of the text height.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvGiDevice.h"
#include "host/math/XYZ.h"
#include "src/dim/base/KvDimMarks.h"

#include <initializer_list>

void KvDrawRadDimMarks(IKvGiDevice* i_ipDevice, IKvAttribData* i_ipEntityAtt, IKvDimStyle* i_ipStyle,
                       double i_dPaperScale, const KvDimMarkCause& i_Cause, bool i_bLocked,
                       std::initializer_list<XYZ> i_Ends);
