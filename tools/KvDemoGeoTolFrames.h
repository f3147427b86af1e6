// KvDemoGeoTolFrames: the demonstration sheet's section of feature control frames on leaders: one frame for
// each of the fourteen characteristic symbols, with tolerances, a diameter prefix, material-condition
// postfixes in the symbol font, one to three datums, zero suppression and alternate units; leaders ending to
// the right, to the left and upward; the all-round circle, the gravity mark, notes above and below, and a
// frame that blanks a line running under it. Every frame is made through the host factory, filled through
// its interface, generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"
#include "tools/KvDemoJoggedRadiusDims.h"

namespace KvDemoGeoTolFrames {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = KvDemoJoggedRadiusDims::kBottom - 5.0;
inline constexpr double kBottom = kTop - 226.0;

// Makes the frames and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoGeoTolFrames
