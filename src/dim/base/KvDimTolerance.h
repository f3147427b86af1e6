// The tolerance value object of a dimension as its record and its text see it.
//
// Record: the tolerance flag (int32, 1 a tolerance follows), then its class id (16 bytes) and its own
// record. A tolerance whose class cannot be made has no length to skip: the load fails.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "src/idl/IKvDbDimTol.h"

HRESULT KvSaveDimTolerance(IStream* i_ipStream, IKvDbDimTol* i_ipTolerance);
// A new tolerance object of the stored class, loaded; null when the record carries none.
HRESULT KvReadDimTolerance(IStream* i_ipStream, CComPtr<IKvDbDimTol>& o_ipTolerance);

// The output form of the tolerance (eTolOutForm), -1 without one.
SHORT KvDimTolOutForm(IKvDbDimTol* i_ipTolerance);
// The text with the tolerance's part appended (primary or alternate unit); unchanged without a tolerance.
void KvDimAppendTolText(IKvDbDimTol* i_ipTolerance, IKvDimStyle* i_ipStyle, bool i_bAlt, CString& io_sText);
