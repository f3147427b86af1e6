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
    kKvArcLenPropPrec = 85, // the arc length's precision, in place of the angular ones
};

// Which set of own properties: the angular dimensions' five, or the arc length's precision, text frame and
// reversed arrows.
enum class eKvAngDimProps { Angle, ArcLength };

// Appends the group of the caption with the five properties (the caller holds the Mirrol resource scope).
HRESULT KvAngDimAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName,
                                eKvAngDimProps i_Set = eKvAngDimProps::Angle);
// S_OK with the value set for an angular key; S_FALSE for any other key (nothing done).
HRESULT KvAngDimGetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp,
                           eKvAngDimProps i_Set = eKvAngDimProps::Angle);
// S_OK with the override or flag stored for an angular key (the caller regenerates); S_FALSE for any other
// key.
HRESULT KvAngDimSetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* i_ipProp,
                           eKvAngDimProps i_Set = eKvAngDimProps::Angle);
// The keys the match-properties command carries over.
bool KvAngDimIsMatchKey(LONG i_lKey, eKvAngDimProps i_Set = eKvAngDimProps::Angle);

// The bodies the angular classes share: an angular key is answered here, any other goes to the class's base
// (i_fnBase); a stored setting regenerates the dimension (i_fnGenerate).
template <class Base>
HRESULT KvAngDimGetPropValOr(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp, Base i_fnBase,
                             eKvAngDimProps i_Set = eKvAngDimProps::Angle) {
    if (io_ipProp == nullptr)
        return E_INVALIDARG;
    const HRESULT hr = KvAngDimGetPropVal(i_ipDim, io_ipProp, i_Set);
    return hr == S_FALSE ? i_fnBase() : hr;
}
template <class Base, class Regenerate>
HRESULT KvAngDimSetPropValOr(IKvDbDimension* i_ipDim, IKvDbProperty* i_ipProp, Base i_fnBase,
                             Regenerate i_fnGenerate, eKvAngDimProps i_Set = eKvAngDimProps::Angle) {
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    const HRESULT hr = KvAngDimSetPropVal(i_ipDim, i_ipProp, i_Set);
    if (hr == S_FALSE)
        return i_fnBase();
    if (FAILED(hr))
        return hr;
    i_fnGenerate();
    return S_OK;
}
template <class Base>
HRESULT KvAngDimFilterMatchPropOr(IKvDbProperty* i_ipProp, Base i_fnBase,
                                  eKvAngDimProps i_Set = eKvAngDimProps::Angle) {
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    return KvAngDimIsMatchKey(key, i_Set) ? S_OK : i_fnBase();
}
