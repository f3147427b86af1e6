// The category name an entity class shows the host: a Mirrol string of the class's own number, loaded under
// the library lock.
#pragma once

#include "platform/com/Bstr.h"

namespace pravel::entity {

// The string in *o_pbsName. Without an out-pointer the class's own answer i_hrNoOut (the text classes answer
// E_POINTER, the dimension classes E_INVALIDARG); E_OUTOFMEMORY when the string cannot be made.
HRESULT KvGiveCategoryName(BSTR* o_pbsName, UINT i_nID, HRESULT i_hrNoOut);

} // namespace pravel::entity
