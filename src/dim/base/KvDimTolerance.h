// The tolerance value object of a dimension as its record and its text see it. The tolerance classes live in
// their own subsystem; until their interface joins the library, a dimension holds no tolerance: it writes
// the flag 0, and a record that carries a tolerance cannot be read (its bytes have no length to skip) and
// fails the load.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

// The tolerance flag (int32), and for a tolerance its class id and its own record.
HRESULT KvSaveDimTolerance(IStream* i_ipStream, IUnknown* i_ipTolerance);
// A new tolerance object of the stored class, loaded; null when the record carries none.
HRESULT KvReadDimTolerance(IStream* i_ipStream, CComPtr<IUnknown>& o_ipTolerance);
