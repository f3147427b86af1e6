// KvDemoCurveText: the demonstration sheet's section of texts along curves, below the layouts row: one row
// each for an arc, an ellipse and a polyline, one column for each alignment mode (0 and 1 from the start or
// the end, 2 centred on the middle, 3 spread from start to end). The arc and polyline texts are curve text
// entities made through the host factory and bound to their curve by their backup curve; the ellipse, which
// the host has as a curve but not as an entity, is laid out by the same layout directly.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

class KvDemoCurveText {
public:
    // The section's outline runs from (5, kBottom) to (195, kTop).
    static constexpr double kTop = -619.0;
    static constexpr double kBottom = -749.0;

    static bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);
};
