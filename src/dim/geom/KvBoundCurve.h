// The curve a reference point is bound to, where the drawing shows it: the bound entity's inner curve at the
// point's parameter tags, cloned and carried through every block insertion of the point's path (the first
// id of the path, the insertion that holds the entity, first).
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDbRefPt.h"
#include "platform/com/ComPtr.h"

namespace pravel::dim {

// Null for a free point, or an entity that gives no curve.
CComPtr<IGeCurve> BoundCurveInDrawing(IKvDbRefPt* i_ipPt);

} // namespace pravel::dim
