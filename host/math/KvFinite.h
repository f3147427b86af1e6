// The finite checks made by every setter of a coordinate, length, scale or angle before it stores a value, in
// the host and in the library alike: a value that is not finite is refused (E_INVALIDARG, the object
// unchanged), so that whatever an object saves it loads again.
#pragma once

#include "host/math/XYZ.h"

#include <cmath>
#include <concepts>

template <std::floating_point... T>
bool KvIsFinite(T... i_Values) {
    return (std::isfinite(i_Values) && ...);
}

inline bool KvIsFinitePt(const XYZ& i_Pt) {
    return KvIsFinite(i_Pt.x, i_Pt.y, i_Pt.z);
}
