// KvDemoLinearDims: the demonstration sheet's section of linear dimensions: horizontal, vertical, aligned and
// rotated dimensions; a text inside, beyond an end and hanging on a lead line; deviations, fits looked up
// from their codes (H7 and g6) and alternate units; and several terminator kinds. Every dimension is made
// through the host factory, set up through its interfaces, generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoLinearDims {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -874.0;
inline constexpr double kBottom = -1004.0;

// Makes the dimensions and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoLinearDims
