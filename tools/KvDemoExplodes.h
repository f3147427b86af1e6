// KvDemoExplodes: the demonstration sheet's section of text explodes, below the layouts: for each kind of
// explode a text on the left and, beside it, what the same text explodes into (rows, part texts with a
// fraction bar, stroke polylines, the AutoCAD form, the process-planning rows, the pieces of one font each).
// The pieces' rows are outlined in green; the source texts stay as they were.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoExplodes {

// The section's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -459.0;
inline constexpr double kBottom = -549.0;

// Makes the texts, explodes them and draws the section; false when a text could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoExplodes
