// The pieces terminators are made of, shared by the line and arc builders: lines, circles, arcs, polylines
// and filled solids created as host entities, each given the caller's attribute data in one of three ways and
// appended to the builder's collection.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/math/XYZ.h"
#include "src/dim/geom/KvDimGeomHost.h"

#include <vector>

namespace KvDimGeom {

// How a piece takes the caller's attribute data: unchanged, with the colour flag of a flagged fill, or with
// the own line width of the heavy stroke.
enum class ArrowAtt { Plain, Flagged, Heavy };

struct ArrowBuild {
    IKvAttribData* att;
    IKvDbObjColl* coll;
    double L;
    double scale;
    double size;
    // Whether a flagged fill also carries the solid flag (the line terminators set it, the arc ones do not).
    bool solidFlag;
};

void AddArrowLine(const ArrowBuild& b, const XYZ& i_A, const XYZ& i_B, ArrowAtt i_How = ArrowAtt::Plain);
void AddArrowCircle(const ArrowBuild& b, const XYZ& i_C, double i_dR);
// An arc entity running counter-clockwise from the start to the end about the centre.
void AddArrowArc(const ArrowBuild& b, const XYZ& i_C, const XYZ& i_S, const XYZ& i_E);
void AddArrowPolyline(const ArrowBuild& b, const std::vector<XYZ>& i_Pts, bool i_bClosed);
// A solid filling one boundary: the circle of the centre and radius when no points are given, else the
// polyline through the points; the pick point when one is given.
void AddArrowFill(const ArrowBuild& b, const XYZ& i_C, double i_dR, const std::vector<XYZ>& i_Pts,
                  bool i_bClosed, const XYZ* i_pPickPt, ArrowAtt i_How);
// Builds a kind centred on the end point or laid in a frame whose origin is the end point: every kind but the
// arrowheads (1, 4, 5 and the codes out of range), for which it builds nothing and answers false. Kinds laid
// in a frame build nothing without one; the triangles 17 and 18 are laid in a frame of their own. s is +1 for
// the direction flag 1, else -1.
bool AddFramedArrowKind(const ArrowBuild& b, int i_iKind, const XYZ& i_P, const LineFrame* i_pFrame,
                        const LineFrame* i_pTriangleFrame, double i_dS, bool i_bStart);
// With the direction flag 1, whether the length holds the arrowheads the two ends carry (L each; one L when
// neither carries one); always true for another flag.
bool ArrowheadsFit(int i_iDirect, int i_iStartKind, int i_iEndKind, double i_dL, double i_dLength);
// Appends a new point to the collection.
void AddNewPt(IKvIXYZColl* i_ipColl, const XYZ& i_Pt);
// The points of a point collection in its order.
std::vector<XYZ> PointsOf(IKvIXYZColl* i_ipColl);

} // namespace KvDimGeom
