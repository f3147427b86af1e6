// KvDemoOrdinateDims: the demonstration sheet's section of ordinate dimensions: a plate dimensioned from a
// datum corner in a user coordinate system turned against the sheet, with plain coordinates along both user
// axes (signed and absolute, the origin marker, dots on the features), hole positions showing the value and
// a typed text, aligned coordinates with and without their dimension line and its terminator, and origin
// lines with one and with two texts. Every dimension is made by class id, set up through its interface,
// generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoOrdinateDims {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -2110.0;
inline constexpr double kBottom = -2260.0;

// Makes the dimensions and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoOrdinateDims
