// ModifyDimTextLoc, the service for host components that moves a linear dimension's text: a new dimension
// copied from the given one, with its text at a given point or led out to it.
#pragma once

#include "host/idl/IXYZ.h"
#include "src/idl/IKvDbDimension.h"

// A new linear dimension (one reference, the caller's) that is a copy of the given one with its text moved:
// mode 0 puts the text at the point, dragged; any other mode sets the location point to the middle of the
// dimension line and the text beside a horizontal shoulder at the point, on a lead line. Null for a null
// point or dimension, a dimension that is not linear, or one whose dimension line meets its extension lines
// nowhere. The given dimension is not changed; the second parameter is not used.
IKvDbDimension* ModifyDimTextLoc(int i_iMode, double i_dUnused, IXYZ* i_ipPt, IKvDbDimension* i_ipDim);
