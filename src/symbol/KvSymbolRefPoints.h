// The reference points that the datum and roughness symbols share: the point their blanking borders are
// built from (200 drawing units to the right of the entity's box, at 44.5 % of its height), and a free
// reference point at a given point (what a point property's new value becomes).
#pragma once

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IXYZ.h"

// A new host point at (minx + |maxx - minx| + 200, 0.555 miny + 0.445 maxy, 0) of the entity's box
// (GetBoxCoord, all 0 before the call). Nothing for a null out-pointer; E_INVALIDARG for a null entity,
// E_OUTOFMEMORY when the host makes no point.
HRESULT GetSymbolBlankingRefPoint(IKvDbEntity* i_ipEntity, IXYZ** o_ppPt);

inline constexpr int kKvFreeRefPtMade = 0;
inline constexpr int kKvFreeRefPtFailed = 2;
// A new reference point of type 0 (free) whose calculated point is the point: kKvFreeRefPtMade with the
// point handed out, or kKvFreeRefPtFailed with nothing written (a null point or out-pointer, or no point
// from the host).
int MakeFreeRefPt(IXYZ* i_ipPt, IKvDbRefPt** o_ppRefPt);
