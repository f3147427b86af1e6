// KvDemo2LnsAngDims: the demonstration sheet's section of angular dimensions between two lines: a pair of
// crossing lines measured in each of its four sectors, in decimal degrees and again in degrees, minutes and
// seconds with an angle tolerance; short lines whose extension lines reach the arc, from either side; and a
// text led out on a leader. The lines measured are drawn too. Every dimension is made through the host
// factory, set up through its interfaces, generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemo2LnsAngDims {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -1009.0;
inline constexpr double kBottom = -1139.0;

// Makes the dimensions and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemo2LnsAngDims
