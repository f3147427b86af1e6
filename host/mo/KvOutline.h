// KvOutline: the outer boundary of a set of polylines in the XY plane, seen from a point outside them.
//
// The polylines are noded where they cross and the faces they enclose are united (a coverage union: the
// faces share their edges exactly); dangling pieces (a line that runs on beyond a frame, through a circle)
// shape nothing. Of the united regions, the one nearest to the outside point gives the boundary: its outer
// ring, holes left out, starting at its lowest, then leftmost corner. When the polylines enclose no face at
// all (open line pieces), the boundary is their convex hull, provided it has an area. Curves come in already
// divided into chords (arcs within kKvArcChordHeight, host/db/KvHostCurveGeom.h), so the area of a circle's
// outline is short of pi r^2 by at most the chord segments. Noding, faces, union and hull are GEOS's; the
// common input of frames takes a path of its own that gives the same ring (host/mo/KvRectilinearOutline.h).
#pragma once

#include "host/math/XYZ.h"

#include <vector>

// The boundary ring, closed (its last point equals its first), counterclockwise; false when there is none.
bool KvTraceOuterOutline(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                         std::vector<XYZ>& o_Ring);

// The same through GEOS whatever the input: the reference the fast path is held to.
bool KvTraceOuterOutlineGeneral(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                                std::vector<XYZ>& o_Ring);

// The fast path alone (host/mo/KvRectilinearOutline.h, the other pieces' faces weighed through GEOS where
// they may be nearer): false when only the general path can tell.
bool KvTraceOuterOutlineFast(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                             std::vector<XYZ>& o_Ring);

// The height of the ring: the first line's that has two points.
double KvOutlineHeight(const std::vector<std::vector<XYZ>>& i_Lines);
