// The grip answers a dimension bound through reference points gives alike: which grips drag with the addition
// mode, and which reference point a grip moves.
#pragma once

#include "host/idl/ICoord.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IXYZ.h"
#include "platform/com/ComPtr.h"

#include <initializer_list>
#include <utility>

// The grips from the first to the last given id drag with the addition mode (1), all others without (0).
// E_FAIL without a grip, E_INVALIDARG without an answer; a grip whose id cannot be read counts as another.
HRESULT KvDimGripAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode, LONG i_lFirstId, LONG i_lLastId);

// The reference point paired with the grip's id, handed out with a reference; the answer stays untouched
// for another grip or a missing point. E_INVALIDARG without a grip or an answer.
HRESULT KvDimReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn,
                         std::initializer_list<std::pair<LONG, IKvDbRefPt*>> i_PtsById);

// The opening of UpdateGripPosition and UpdateByGrip: E_INVALIDARG without a grip; the answer set valid when
// the caller gives both a coordinate system and an answer; the grip's id (-1 when it cannot be read).
HRESULT KvDimGripId(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid, LONG& o_lId);
// KvDimGripId, then the grip's position: E_INVALIDARG also for a grip from the first to the last id that has
// none.
HRESULT KvDimGripDrag(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid, LONG i_lFirstId,
                      LONG i_lLastId, LONG& o_lId, CComPtr<IXYZ>& o_Pos);
