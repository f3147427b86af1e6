// The steps of the linear family that do not depend on the class: the intersection points of a dimension
// line with its extension lines from the derive points, and where the intersection-point drag of a dimension
// line lands.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

namespace pravel::dim {

// The opening of a setter of everything of a two-point dimension: E_INVALIDARG without both given points and
// the location, E_UNEXPECTED without the members; then each member takes its given point's data unless it is
// that point.
HRESULT TakePointPair(IKvDbRefPt* i_ipL, IKvDbRefPt* i_ipR, IXYZ* i_ipLoc, IKvDbRefPt* io_ipMemberL,
                      IKvDbRefPt* io_ipMemberR, IXYZ* i_ipMemberLoc);

// The two intersection points of the dimension line (through the location point at the first angle) with the
// extension lines (through the derive points at the second angle); false when a pair of lines is parallel.
bool LinearIntPts(double i_dDimLnAng, double i_dBorderLnAng, const XYZ& i_DL, const XYZ& i_DR,
                  const XYZ& i_Loc, XYZ& o_IntL, XYZ& o_IntR);

// Whether the point lies on the segment from A to B (within the system tolerance).
bool IsOnSegment(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B);

// Where dragging an intersection point to P puts it on its extension line (through the derive point D and
// the intersection point I; direction B when the two coincide), moving the dimension line in parallel.
XYZ SlideOnBorderLine(const XYZ& i_P, const XYZ& i_D, const XYZ& i_I, double i_dDimLnAng,
                      double i_dBorderLnAng);

} // namespace pravel::dim
