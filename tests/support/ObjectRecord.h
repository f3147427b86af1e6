// Test support for records: an object's whole record as bytes (IKvDbObject::Save into a memory stream), and
// bytes loaded back into an object (IKvDbObject::Load from the stream's start).
#pragma once

#include "host/idl/IKvDbObject.h"

#include <vector>

// A failed save is a test failure; the bytes are what the stream holds.
std::vector<BYTE> KvSavedRecord(IKvDbObject* i_ipObj);
HRESULT KvLoadRecord(IKvDbObject* i_ipObj, const std::vector<BYTE>& i_Bytes);
