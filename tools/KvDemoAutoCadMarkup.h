// KvDemoAutoCadMarkup: the demonstration sheet's row of texts read from AutoCAD-style markup, as texts of an
// AutoCAD drawing come in: notes with groups of heights, colours and fonts, special characters, stacked
// fractions and tolerances, a text box. Each text is shown with the AutoCAD markup it came from and its plain
// content below it.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoAutoCadMarkup {

// The row's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -200.0;
inline constexpr double kBottom = -262.0;

// Makes the texts from their AutoCAD markup in the style given and draws the row; false when a text could
// not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoAutoCadMarkup
