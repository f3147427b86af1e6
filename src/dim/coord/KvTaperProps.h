// The own property group of the taper and pitch symbols (named by Mirrol 42305 for the taper, 42373 for the
// pitch): the precision (key 85), the text frame (67, No or Yes), the symbol direction (74, 0 or 1) and the
// leader (75, No or Yes). Precision and frame are read from the working style and written as its overrides;
// the direction and the leader are the symbol's own.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "src/idl/IKvDbDimTaper.h"

namespace pravel::dim {

inline constexpr UINT kTaperGroupString = 42305;
inline constexpr UINT kTaperCategoryString = 42377;
inline constexpr UINT kPitchGroupString = 42373;

// Appends the group (the caller holds the Mirrol resource scope).
HRESULT AppendTaperPropGroup(IKvDbPropertyGroupColl* io_ipColl, bool i_bPitch);
// S_FALSE, the property untouched, for a key that is not the symbol's own; E_FAIL for the style's keys
// without a style.
HRESULT GetTaperPropVal(IKvDbDimTaper* i_ipDim, IKvDbProperty* io_ipProp);
// Applies the edit (the caller regenerates); S_FALSE for another key, E_INVALIDARG with nothing changed for a
// value that is no 16-bit integer or a symbol direction other than 0 and 1.
HRESULT SetTaperPropVal(IKvDbDimTaper* i_ipDim, IKvDbProperty* i_ipProp);
// Keys 67 and 75 filter symbols.
bool IsTaperFilterKey(LONG i_lKey);

} // namespace pravel::dim
