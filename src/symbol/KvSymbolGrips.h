// The grip steps the drafting symbols share: a grip made at a point, the whole symbol moved by a dragged
// grip, and a leader dragged from one of its points on.
#pragma once

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

#include <cstddef>
#include <vector>

namespace pravel::symbol {

// The reference point's calculated point, or null.
CComPtr<IXYZ> KvCalcPtOf(IKvDbRefPt* i_ipPt);

// A new grip of the owner with the id at the point, added to the collection: the factory's error
// (E_OUTOFMEMORY for none) when no grip can be made, else the collection's answer.
HRESULT KvAddSymbolGrip(IKvDbObject* i_ipOwner, LONG i_lId, IXYZ* i_ipAt, IKvGripColl* io_ipGrips);

// The whole entity moved (by its Trans) by the step from one point to another: the factory's error
// (E_OUTOFMEMORY for none) when no matrix can be made, else the transform's answer.
HRESULT KvMoveEntityBy(IKvDbEntity* i_ipEntity, const XYZ& i_From, const XYZ& i_To);

// The points from the i_k-th on moved by the step that takes the i_k-th to the target; nothing for an index
// past the end.
void KvDragLeaderFrom(const std::vector<CComPtr<IXYZ>>& i_Pts, std::size_t i_k, const XYZ& i_To);

} // namespace pravel::symbol
