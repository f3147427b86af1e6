// KvDemoJoggedRadiusDims: the demonstration sheet's section of jogged radius dimensions on large arcs whose
// centres lie off the sheet: the text beside the first leg and breaking it, with a note and the alternate
// units apart, framed, and one bound to an arc before and after the arc was moved and enlarged (Update).
// Every dimension is made by class id, bound to its arc, set up through its interface, generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoJoggedRadiusDims {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -1744.0;
inline constexpr double kBottom = -1874.0;

// Makes the dimensions and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoJoggedRadiusDims
