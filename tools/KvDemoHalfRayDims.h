// KvDemoHalfRayDims: the demonstration sheet's section of half and ray dimensions: the upper half of a
// symmetric stepped shaft above its centre line with its diameters given by half dimensions (one extension
// line and one terminator each, the line run past the centre line), and ray dimensions from a point: plain,
// with a note mirrored across the line, with the text on the line, and with a point set after the first
// generation, which lands on the ray. Every dimension is made through the host factory, set up through its
// interfaces, generated and drawn.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoHalfRayDims {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -1144.0;
inline constexpr double kBottom = -1274.0;

// Makes the dimensions and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoHalfRayDims
