// The setters of the library's classes that take a coordinate, a length, a scale or an angle, each called
// through its interface with a value of the caller's choosing (a point gets it for x and y), and the values
// that have broken records before. The test that every class saves what it takes and the setter fuzz target
// share them.
#pragma once

#include "platform/com/Unknown.h"

#include <limits>
#include <span>

struct KvHostileSetter {
    const char* sName;
    // The setter's result; E_NOINTERFACE when the object does not answer the setter's interface.
    HRESULT (*pfnCall)(IUnknown* i_ipObj, double i_dValue);
};

std::span<const KvHostileSetter> KvHostileSetters();

inline constexpr double kKvHostileValues[] = {std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              1e308,
                                              -1e308,
                                              std::numeric_limits<double>::denorm_min(),
                                              -1.0,
                                              0.0};
