// KvDemoLayouts: the demonstration sheet's row of texts laid out by the vertical and the process-planning
// compositors: a Chinese paragraph written in columns from right to left inside its frame, and a block of
// machining steps on a process-planning card's row grid, indented.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoLayouts {

// The row's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -399.0;
inline constexpr double kBottom = -454.0;

// Makes the two texts in the style given and draws the row; false when a text could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoLayouts
