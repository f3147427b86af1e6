// The grip steps the drafting symbols share: a grip made at a point, the whole symbol moved by a dragged
// grip, and a leader dragged from one of its points on.
#pragma once

#include "host/idl/ICoord.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/dim/base/KvDimGrips.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace pravel::symbol {

// The reference point's calculated point, or null.
CComPtr<IXYZ> KvCalcPtOf(IKvDbRefPt* i_ipPt);

// A new grip of the owner with the id at the point, added to the collection: the factory's error
// (E_OUTOFMEMORY for none) when no grip can be made, else the collection's answer.
HRESULT KvAddSymbolGrip(IKvDbObject* i_ipOwner, LONG i_lId, IXYZ* i_ipAt, IKvGripColl* io_ipGrips);

// A grip at the reference point's calculated point; one that cannot be made is left out.
void KvAddPointGrip(IKvDbObject* i_ipOwner, LONG i_lId, IKvDbRefPt* i_ipPt, IKvGripColl* io_ipGrips);
// Grips on the first i_nMost leader points, their ids counted from i_lFirstId; one that cannot be made is
// left out.
void KvAddLeaderGrips(IKvDbObject* i_ipOwner, IKvIXYZColl* i_ipPts, LONG i_lFirstId, std::size_t i_nMost,
                      IKvGripColl* io_ipGrips);
// UpdateGripPosition over the reference points paired with grip ids (KvDimGripId's answer): the grip put at
// its point's calculated point; nothing for another id or a point that cannot be calculated.
HRESULT KvUpdateGripAt(ICoord* i_ipCurCoord, IKvGrip* io_ipGrip, BOOL* o_pbValid,
                       std::initializer_list<std::pair<LONG, IKvDbRefPt*>> i_Pts);
// The opening of UpdateByGrip for grips from the first to the last id (KvDimGripDrag), with E_INVALIDARG
// for such a grip dragged to a point that is not finite.
HRESULT KvSymbolGripDrag(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid, LONG i_lFirstId,
                         LONG i_lLastId, LONG& o_lId, CComPtr<IXYZ>& o_ipPos);
// Whether the point is finite in every coordinate.
bool KvIsFinitePoint(IXYZ* i_ipPt);
// The dragged grip's target for an id from 0 to i_lLastId: E_INVALIDARG for another id, a grip without a
// position or a position that is not finite.
HRESULT KvGripTarget(IKvGrip* i_ipGrip, LONG i_lId, LONG i_lLastId, CComPtr<IXYZ>& o_ipPos);

// The whole entity moved (by its Trans) by the step from one point to another: the factory's error
// (E_OUTOFMEMORY for none) when no matrix can be made, else the transform's answer.
HRESULT KvMoveEntityBy(IKvDbEntity* i_ipEntity, const XYZ& i_From, const XYZ& i_To);

// The whole entity moved by the step that takes the reference point's calculated point to the target.
HRESULT KvMoveEntityFrom(IKvDbEntity* i_ipEntity, IKvDbRefPt* i_ipFrom, IXYZ* i_ipTo);

// UpdateByGrip for a symbol with grips 0 to i_lLastId whose grip 0 stands at its start point: the grip's
// id (KvDimGripId) and dragged target (KvGripTarget); grip 0 moves the whole symbol by the step from the
// start point to the target, any other is handed with its target to i_Drag, whose answer is the drag's.
template <class Drag>
HRESULT KvDragSymbolGrip(IKvDbEntity* i_ipSymbol, ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid,
                         LONG i_lLastId, IKvDbRefPt* i_ipStart, Drag i_Drag) {
    LONG id = -1;
    HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id);
    if (FAILED(hr))
        return hr;
    CComPtr<IXYZ> pos;
    if (FAILED(hr = KvGripTarget(i_ipGrip, id, i_lLastId, pos)))
        return hr;
    if (id == 0)
        return KvMoveEntityFrom(i_ipSymbol, i_ipStart, pos);
    return i_Drag(id, pos.p);
}

// The points from the i_k-th on moved by the step that takes the i_k-th to the target; nothing for an index
// past the end.
void KvDragLeaderFrom(const std::vector<CComPtr<IXYZ>>& i_Pts, std::size_t i_k, const XYZ& i_To);

} // namespace pravel::symbol
