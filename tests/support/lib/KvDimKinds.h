// One dimension of every kind the library generates (linear, half, ray, two-line and three-point angular, arc
// length, radius, diameter, jogged radius, the coordinate forms, leader, chamfer, list leader), each set up
// over a given dimension style and not yet generated; the thread stress test and the regeneration test share
// them.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbDimension.h"

#include <span>

struct KvDimKind {
    const char* sName;
    // Null when the dimension could not be made or set up.
    CComPtr<IKvDbDimension> (*pfnMake)(IKvDimStyle* i_ipStyle);
};

std::span<const KvDimKind> KvDimKinds();
