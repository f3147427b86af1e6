// The setters of the library's classes that take a coordinate, a length, a scale or an angle, each called
// through its interface with a value of the caller's choosing (a point gets it for x and y, or is null), and
// the values that have broken records before. The test that every class saves what it takes and the setter
// fuzz target share them.
#pragma once

#include "host/idl/IKvDbObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

#include <limits>
#include <span>

struct KvHostileSetter {
    const char* sName;
    // The setter's result; E_NOINTERFACE when the object does not answer the setter's interface.
    // i_bNull: a setter of a point is given a null point instead.
    HRESULT (*pfnCall)(IUnknown* i_ipObj, double i_dValue, bool i_bNull);
    // For a setter that recomputes what depends on its value even when it refuses the value: the same
    // recomputation with the value the object holds, so that a refused value can be told from a changed
    // record; null for the others.
    HRESULT (*pfnSettle)(IUnknown* i_ipObj) = nullptr;
};

std::span<const KvHostileSetter> KvHostileSetters();

// A new object of the class from the library's class factory, made valid as the host makes its objects;
// null when the class makes none or keeps no record.
CComPtr<IKvDbObject> KvNewValidObject(const CLSID& i_Clsid);

inline constexpr double kKvHostileValues[] = {std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              1e308,
                                              -1e308,
                                              std::numeric_limits<double>::denorm_min(),
                                              -1.0,
                                              0.0};
