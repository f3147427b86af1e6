// KvDemoTerminators: the demonstration sheet's chart of the twenty terminator kinds, each drawn at both ends
// of a short dimension line by the library's terminator builder and labelled by its number.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"

namespace KvDemoTerminators {

// The chart's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -554.0;
inline constexpr double kBottom = -614.0;

// Builds every kind and draws the chart; false when the pieces could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvGiDevice* i_ipDevice);

} // namespace KvDemoTerminators
