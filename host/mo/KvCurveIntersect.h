// KvCurveIntersect: the crossing points of two host curves (lines, arcs, circles, polylines) in the XY plane,
// the geometry behind the curve intersector MoCurveIntersector.
//
// Bounds: a line segment counts as its infinite line when i_bExtendLines is set (dimension lines need not
// reach the vertex they measure), else as the segment; arcs keep their sweep and polylines their segments.
// Points closer than the distance tolerance count as one (a tangent gives one point). Two lines that lie on
// one another (or an arc on the circle of another) cross nowhere in particular: no point. Each result carries
// its parameter on either curve (0..1; a point of an extended line off the segment gets the parameter it
// would have on the line, below 0 or above 1); results are ordered along the first curve. The z of a point
// is the first curve's.
#pragma once

#include "host/db/KvHostCurveGeom.h"

#include <vector>

struct KvCurveCrossing {
    XYZ pt;
    double para1 = 0.0;
    double para2 = 0.0;
};

std::vector<KvCurveCrossing> KvIntersectCurves(const KvHostCurveGeom& i_Curve1,
                                               const KvHostCurveGeom& i_Curve2, bool i_bExtendLines);
