// KvDemoRadiusDims: the demonstration sheet's section of radius dimensions on circles and arcs: the text
// along the line inside, beyond the arc point, horizontal on a shoulder and dragged away; with a note and
// the alternate units apart, with an H7 fit looked up with its deviations, framed; three terminator kinds;
// and one bound to an arc, before and after the arc moved (Update). Every dimension is made by class id,
// set up through its interface, generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoRadiusDims {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -1414.0;
inline constexpr double kBottom = -1574.0;

// Makes the dimensions and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoRadiusDims
