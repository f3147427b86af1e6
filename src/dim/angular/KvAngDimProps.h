// The own properties of the angular dimensions, shared by the angular kinds: angle precision, angular text
// alignment, text frame, reversed arrows and angle unit, their values and their setting through the
// dimension's overrides, and which of them the match-properties command carries over.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "src/idl/IKvDbDimension.h"

// The keys of the angular properties.
enum eKvAngDimPropKey : LONG {
    kKvAngPropValue = 62, // the dimension base's value property, shown in degrees
    kKvAngPropTxtAlign = 66,
    kKvAngPropTxtFrame = 67,
    kKvAngPropArrowReverse = 68,
    kKvAngPropUnit = 72,
    kKvAngPropPrec = 86,
};

// Appends the group of the caption with the five properties (the caller holds the Mirrol resource scope).
HRESULT KvAngDimAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName);
// S_OK with the value set for an angular key; S_FALSE for any other key (nothing done).
HRESULT KvAngDimGetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp);
// S_OK with the override or flag stored for an angular key (the caller regenerates); S_FALSE for any other
// key.
HRESULT KvAngDimSetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* i_ipProp);
// The keys the match-properties command carries over.
bool KvAngDimIsMatchKey(LONG i_lKey);
