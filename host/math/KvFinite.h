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

// A scale (a paper scale, a text's scale change) that is stored and loaded as it is: positive and finite. The
// product of two such scales need not be one: it can overflow, or underflow to 0.
inline bool KvIsScale(double i_dValue) {
    return i_dValue > 0.0 && std::isfinite(i_dValue);
}

inline bool KvIsFinitePt(const XYZ& i_Pt) {
    return KvIsFinite(i_Pt.x, i_Pt.y, i_Pt.z);
}
