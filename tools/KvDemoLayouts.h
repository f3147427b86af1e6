// KvDemoLayouts: the demonstration sheet's row of texts laid out by the vertical and the process-planning
// compositors: a Chinese paragraph written in columns from right to left inside its frame, and a block of
// machining steps on a process-planning card's row grid, indented.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"
#include "src/idl/IKvDbText.h"

namespace KvDemoLayouts {

// The row's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -399.0;
inline constexpr double kBottom = -454.0;

// A process-planning card's frame and row grid where the layout puts the text's rows: the card's edges and
// its row pitch, so that row k of the text stands in the cell from top - k x pitch down to top - (k + 1) x
// pitch, inside the frame's left and right edges. All 0 for a text without rows.
struct CardGrid {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0, pitch = 0.0;
};
CardGrid CardGridOf(IKvDbText* i_ipText);

// Makes the two texts in the style given and draws the row; false when a text could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoLayouts
