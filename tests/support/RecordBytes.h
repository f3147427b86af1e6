// The bytes of records in tests: host streams and what they hold, an object's whole record, and the
// little-endian pieces that expected records are written with, compared with the first difference shown.
#pragma once

#include "host/idl/IKvDbObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/com/Stream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

using Bytes = std::vector<BYTE>;

// A new empty host stream (IStream and IKvFiler).
CComPtr<IStream> NewHostStream();
// A host stream holding the bytes, positioned at its start.
CComPtr<IStream> HostStreamOf(const Bytes& i_Bytes);
// Every byte of the stream; its position is left at the end.
Bytes StreamBytes(IStream* i_ipStream);
// The whole record the object's IKvDbObject::Save writes into a new stream.
Bytes SavedRecord(IKvDbObject* i_ipObj);

// The own record that an object (a host object, a row, a relation) writes with Save(null storage, stream,
// null database).
template <class T>
Bytes OwnRecord(T* i_ipObj) {
    CComPtr<IStream> stream = NewHostStream();
    EXPECT_EQ(i_ipObj->Save(nullptr, stream, nullptr), S_OK);
    return StreamBytes(stream);
}

Bytes Le32(LONG i_lValue);
Bytes Le16(SHORT i_sValue);
Bytes LeF64(double i_dValue);
Bytes GuidBytes(const GUID& i_Guid);
// A string in the stream form: its byte length with the terminator, the UTF-16 code units, the terminator.
Bytes StreamString(std::u16string_view i_sText);
Bytes Concat(std::initializer_list<Bytes> i_Parts);

// Equal when both hold the same bytes; otherwise the first differing offset and the bytes around it.
::testing::AssertionResult SameBytes(const Bytes& i_Expected, const Bytes& i_Actual);
