// KvDemoAttributes: the demonstration sheet's section of block attributes and special signs: a small title
// block whose fields are attributes made from attribute definitions (the definitions' tags shown beside it),
// a row of process-planning special signs of the three shapes, each placed by a transform, and a text whose
// library markup carries special signs among its characters. Everything is made through the host factory or
// by class id and changed only through the entities' interfaces.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

namespace KvDemoAttributes {

// The section's outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -754.0;
inline constexpr double kBottom = -814.0;

// Makes the definitions, attributes and signs and draws the section; false when one could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoAttributes
