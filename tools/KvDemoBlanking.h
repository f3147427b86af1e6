// KvDemoBlanking: the demonstration sheet's section on blanking borders and arc terminators: a framed text
// with leader lines drawn twice over a line, without and with its blanking border, which hides the line under
// the frame; and terminators of several kinds at the ends of dimension arcs.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoBlanking {

// The section's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -819.0;
inline constexpr double kBottom = -869.0;

// Builds the symbols and arcs and draws the section; false when the pieces could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoBlanking
