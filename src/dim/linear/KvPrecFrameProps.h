// The two properties the half and ray dimensions show in their own group: the precision (key 85) and the
// text frame (key 67, No or Yes), read from the dimension's own style and written as its style overrides.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvDimStyle.h"
#include "src/idl/IKvDbDimension.h"

namespace pravel::dim {

inline constexpr LONG kPropKeyFrame = 67;
inline constexpr LONG kPropKeyPrec = 85;

// Appends the precision and the text frame, in this order; E_OUTOFMEMORY when a property cannot be made.
HRESULT AppendPrecFrameProps(IKvDbPropertyColl* io_ipProps);
// The value of key 85 or 67 as VT_I2; E_FAIL without a style.
HRESULT GivePrecFrameVal(IKvDimStyle* i_ipStyle, LONG i_lKey, IKvDbProperty* io_ipProp);
// The override of key 85 (precision) or 67 (text frame, -1 for a non-zero value); E_INVALIDARG for a value
// that is no number.
HRESULT TakePrecFrameVal(IKvDbDimension* i_ipDim, LONG i_lKey, IKvDbProperty* i_ipProp);

} // namespace pravel::dim
