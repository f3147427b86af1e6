// KvDemoDiameterDims: the demonstration sheet's section of diameter dimensions: the text inside breaking the
// line with the terminators inside, outside beyond an end along the line and horizontal on a shoulder
// beyond either end, terminators outside on a small circle, a lead line from the centre, a note and the
// alternate units stacked with the line broken around them, framed; one on a circle inside a turned block
// insertion, turned there by its location, and one that follows its circle (Update). Every dimension is made
// by class id, set up through its interface, generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoDiameterDims {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -1579.0;
inline constexpr double kBottom = -1739.0;

// Makes the dimensions and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoDiameterDims
