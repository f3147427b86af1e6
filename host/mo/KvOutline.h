// KvOutline: the outer boundary of a set of polylines in the XY plane, seen from a point outside them.
//
// The polylines are noded where they cross and the faces they enclose are united (a coverage union: the
// faces share their edges exactly); dangling pieces (a line that runs on beyond a frame, through a circle)
// shape nothing. Of the united regions, the one nearest to the outside point gives the boundary: its outer
// ring, holes left out, starting at its lowest, then leftmost corner. When the polylines enclose no face at
// all (open line pieces), the boundary is their convex hull, provided it has an area. Curves come in already
// divided into chords (arcs within kKvArcChordHeight, host/db/KvHostCurveGeom.h), so the area of a circle's
// outline is short of pi r^2 by at most the chord segments. Noding, faces, union and hull are GEOS's.
#pragma once

#include "host/math/XYZ.h"

#include <vector>

// The boundary ring, closed (its last point equals its first), counterclockwise; false when there is none.
bool KvTraceOuterOutline(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                         std::vector<XYZ>& o_Ring);
