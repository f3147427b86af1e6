// KvGePt: a point of the host's curve library, the vertex type of polylines; a host mathematics point
// (XYZ) with its comparison within a tolerance (IsSame).
#pragma once

#include "host/math/XYZ.h"

class KvGePt : public XYZ {
public:
    using XYZ::XYZ;
    constexpr KvGePt() = default;
    constexpr KvGePt(const XYZ& i_Pt) : XYZ(i_Pt) {}
};
