// The twenty terminator kinds at the ends of a straight segment, built as host entities (lines, circles,
// arcs, polylines, filled solids) in a new object collection, and the outline triangle the arrowheads share.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"

#include <array>

// The terminator codes of the dimension and symbol styles; any value outside 0 to 19 builds kind 1.
enum eDimArrowKind : int {
    kDimArrowNone = 0,
    kDimArrowFilled = 1,
    kDimArrowOblique = 2,
    kDimArrowDot = 3,
    kDimArrowHollow = 4,
    kDimArrowOutlined = 5,
    kDimArrowOpen90 = 6,
    kDimArrowHeavyOblique = 7,
    kDimArrowOpen19 = 8,
    kDimArrowCircle = 9,
    kDimArrowDotInCircle = 10,
    kDimArrowOpen30 = 11,
    kDimArrowSmallDot = 12,
    kDimArrowOutlinedDot = 13,
    kDimArrowSmallOutlinedDot = 14,
    kDimArrowOutlinedSquare = 15,
    kDimArrowFilledSquare = 16,
    kDimArrowOutlinedTriangle = 17,
    kDimArrowFilledTriangle = 18,
    kDimArrowSCurve = 19,
};

// The kinds whose shape is the outline triangle (1, 4, 5 and every out-of-range code).
bool IsTriangularArrowKind(int i_iKind);

// Builds the start kind on the first point and the finish kind on the second, L = size x scale; a direction
// flag of 1 puts the directional bodies between the points. The collection is new and the caller's.
void GenLineArrow(int i_iDirect, int i_iStartKind, int i_iEndKind, double i_dSize, double i_dWidth,
                  double i_dScale, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IKvAttribData* i_ipAttData,
                  IKvDbObjColl** o_ppColl);

// The outline triangles of both ends (tip, corner, corner, tip); 0 when nothing is built: both kinds 0, or
// with direction flag 1 a segment too short for the triangular kinds it carries.
int GenLineArrowOutline(int i_iDirect, int i_iStartKind, int i_iEndKind, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                        double i_dLen, double i_dWidth, IKvIXYZColl** o_ppStartPts, IKvIXYZColl** o_ppEndPts);
// The same triangles on plain points, for the terminators built from them; an end of kind 0 has none.
struct KvArrowTriangles {
    std::array<XYZ, 4> start, end;
    bool hasStart = false, hasEnd = false;
};
bool LineArrowOutline(int i_iDirect, int i_iStartKind, int i_iEndKind, const XYZ& i_Pt1, const XYZ& i_Pt2,
                      double i_dLen, KvArrowTriangles& o_Triangles);
