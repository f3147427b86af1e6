// Explode of the entities that hold generated pieces (dimensions, drafting symbols): a new entity collection
// of clones of the display data's pieces, each drawn with its own line type, width and colour (a flag "by
// block" becomes "by layer").
#pragma once

#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDispData.h"

namespace pravel::dim {
// i_bAlways: a collection is made even when there are no pieces (dimensions); else o_ppColl stays unwritten
// then (symbols, the centre-hole dimension).
HRESULT ExplodePieces(IKvDispData* i_ipDisp, bool i_bAlways, IKvDbEntColl** o_ppColl);
} // namespace pravel::dim
