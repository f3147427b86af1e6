// The point steps the radial dimensions share: the object a reference point is bound to and the centre of a
// circle or arc, a point carried with a segment that moved, and an end moved about the centre (its parameter
// taken in the bound object's own coordinates, so that a point bound through a block insertion turns in the
// block's coordinates).
#pragma once

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

namespace pravel::dim {

// The status a reference point gets when the dimension moved it.
inline constexpr LONG kRadPtMovedStatus = 0x4000;

// The point lies on the infinite line through the two ends (on the point itself when they coincide).
bool RadOnLine(const XYZ& i_Pt, const XYZ& i_L, const XYZ& i_R);
// The object a reference point is bound to; null for a free point or a vanished object.
CComPtr<IKvDbObject> RadBoundObject(IKvDbRefPt* i_ipPt);
// The centre of a circle or an arc (in the object's coordinates); false for any other object.
bool RadCircleCentre(IUnknown* i_ipObj, XYZ& o_Centre);
// The point that P is carried to when the segment A-B moves to C-D: the same place in the segment's frame.
XYZ RadCarried(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B, const XYZ& i_C, const XYZ& i_D);
// The reference point moved to X about the centre C: its point, then (when it is bound to an arc or circle,
// or with i_bAnyBinding to anything) its parameter there with its own tags: the direction angle from the
// circle's centre for an arc or circle, the curve's parameter for another curve, the direction from C for a
// free point; then the status bit 0x4000.
void RadMovePt(IKvDbRefPt* i_ipPt, const XYZ& i_X, const XYZ& i_C, bool i_bAnyBinding);

} // namespace pravel::dim
