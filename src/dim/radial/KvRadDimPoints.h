// The point steps the radial dimensions share, and what they read from the geometry a reference point is
// bound to: the bound object and the first referred object, the centre of a circle or an arc, the curvature
// of any other curve at the point's parameter, a point carried with a segment that moved, and a point moved
// about the centre (its parameter taken in the bound object's own coordinates, so that a point bound through
// a block insertion turns in the block's coordinates).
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

// The point that P is carried to when the segment A-B moves to C-D: the same place in the segment's frame.
XYZ CarriedWithSegment(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B, const XYZ& i_C, const XYZ& i_D);

// The object a reference point is bound to (its relation); null for a free point or a vanished object.
CComPtr<IKvDbObject> RefPtBoundObject(IKvDbRefPt* i_ipPt);
// The first object a reference point refers to; null for a free point.
CComPtr<IKvDbObject> RefPtFirstObject(IKvDbRefPt* i_ipPt);

// The centre of a circle or an arc (in the object's coordinates); false for any other object.
bool CircleCentre(IUnknown* i_ipObj, XYZ& o_Centre);

// The reference point's parameter set to where it now stands on the bound object, its tags kept: the
// direction from the centre of a circle or an arc, the curve's own parameter on another curve, i_dFree
// without an object.
void SetRefPtParaWhereItStands(IKvDbRefPt* i_ipPt, IKvDbObject* i_ipBound, double i_dFree);

// The reference point moved to X about the centre C: its point, then (when it is bound to an arc or circle,
// or with i_bAnyBinding to anything) its parameter where it now stands, the direction from C for a free
// point; then the status bit 0x4000.
void RadMovePt(IKvDbRefPt* i_ipPt, const XYZ& i_X, const XYZ& i_C, bool i_bAnyBinding);

// The curve at the reference point's parameter on the object (the curve its tags name inside the object,
// else the object itself): the point, the unit normal towards the centre of curvature and the radius of
// curvature, which is not positive where the curve runs straight or no curve was found.
struct KvRadCurvature {
    XYZ point;
    XYZ normal;
    double radius = -1.0;
    bool IsBent() const { return radius > 0.0; }
    XYZ Centre() const;
};
KvRadCurvature CurvatureAtRefPt(IKvDbRefPt* i_ipPt, IKvDbObject* i_ipObj);

} // namespace pravel::dim
