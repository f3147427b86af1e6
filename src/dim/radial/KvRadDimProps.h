// The own properties of the radius and diameter dimensions: precision, text alignment, text frame and
// reversed terminators, their group on the property sheet, their values and their setting through the
// dimension's overrides, and which of them the match-properties command carries over.
//
//   key  shows                                         stored as
//   85   the precision of the own style                 override 29, VT_I2
//   66   the text alignment (0 along, 1 horizontal,     override 9, VT_I2
//        2 chosen by the location point)
//   67   the text frame of the own style (1 or 0)       override 3, VT_I2 -1 or 0
//   68   IsArrowReverse (1 or 0)                        the dimension's flag
//
// Decisions:
// - A value is converted to VT_I2 as a whole; one that does not convert, and an alignment outside 0 to 2,
//   is refused with E_INVALIDARG and the dimension is unchanged.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "src/idl/IKvDbDimension.h"

#include <initializer_list>

enum eKvRadDimPropKey : LONG {
    kKvRadPropTxtAlign = 66,
    kKvRadPropTxtFrame = 67,
    kKvRadPropArrowReverse = 68,
    kKvRadPropPrec = 85,
};

// Appends the group of the caption (42374 radius, 42349 diameter) with the four properties; the caller holds
// the Mirrol resource scope.
HRESULT KvRadDimAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName);
// The same with only the given keys of the four (the jogged radius: 85 and 67), in the table's order.
HRESULT KvRadDimAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName,
                                std::initializer_list<LONG> i_Keys);
// S_OK with the value put into the property for an own key; S_FALSE for any other key (nothing done).
HRESULT KvRadDimGetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp);
// S_OK with the override or flag stored for an own key (the caller regenerates); S_FALSE for any other key;
// E_INVALIDARG, nothing stored, for a value that is refused.
HRESULT KvRadDimSetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* i_ipProp);
// The keys the match-properties command carries over: 66, 67 and 68.
bool KvRadDimIsMatchKey(LONG i_lKey);
