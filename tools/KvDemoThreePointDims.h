// KvDemoThreePointDims: the demonstration sheet's section of three-point angular and arc-length dimensions:
// acute, obtuse and reflex angles at a vertex, and arc lengths with radial and chord-square extension lines
// and the arc-length symbol before and above the text. Every dimension is made through the host factory by
// its class id, set up through its interface, generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoThreePointDims {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -1279.0;
inline constexpr double kBottom = -1409.0;

// Makes the dimensions and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoThreePointDims
