// The terminators at the ends of a dimension arc (angular and arc-length dimensions): the kinds of the line
// terminators laid in each end's tangent frame, the triangles bent to follow the arc, the outlined and filled
// triangles with their apex on the arc.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IXYZ.h"
#include "src/dim/geom/GenLineArrow.h"

// Builds the start kind on P1 and the end kind on P2 of the arc about the centre that runs counter-clockwise
// from P1 to P2; L = size x scale. A direction flag of 1 puts the directional bodies on the arc, between the
// ends, and lets the arrowheads be left out of an arc too short for them (its length |sweep| x radius). The
// collection is new and the caller's; it is handed out even when empty.
void GenArcArrow(int i_iDirect, int i_iStartKind, int i_iEndKind, double i_dSize, double i_dWidth,
                 double i_dScale, IXYZ* i_ipCentre, IXYZ* i_ipPt1, IXYZ* i_ipPt2, double i_dRadius,
                 double i_dSweep, IKvAttribData* i_ipAttData, IKvDbObjColl** o_ppColl);

// The bent arrowhead triangles of both ends (tip, inner corner, outer corner, tip): the base centre lies on
// the arc an arc length L from the tip. 0 when nothing is built: both kinds 0, or with direction flag 1 an
// arc too short for the arrowheads it carries.
int GenArcArrowOutline(int i_iDirect, int i_iStartKind, int i_iEndKind, IXYZ* i_ipCentre, double i_dRadius,
                       double i_dSweep, IXYZ* i_ipPt1, IXYZ* i_ipPt2, double i_dLen, double i_dWidth,
                       IKvIXYZColl** o_ppStartPts, IKvIXYZColl** o_ppEndPts);
