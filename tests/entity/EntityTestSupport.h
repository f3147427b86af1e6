// Test support of the entity framework's tests: the host with the test entity classes registered, host
// streams and their bytes, and the little-endian pieces expected records are made of.
#pragma once

#include "tests/entity/TestEntities.h"
#include "tests/support/HostFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

// The host with the test entity classes in the class table.
class EntityTest : public KvHostTest {
protected:
    EntityTest() { RegisterTestEntityClasses(); }

    template <class Q = IKvDbEntity>
    static CComPtr<Q> New(const CLSID& i_clsid) {
        CComPtr<Q> obj = NewTestObject<Q>(i_clsid);
        EXPECT_NE(obj.p, nullptr);
        return obj;
    }
    // A new entity of the class, valid (so that it saves), with its line and value set.
    static CComPtr<IKvDbEntity> NewValid(const CLSID& i_clsid, LONG i_lValue = 7);
};

// A new empty host stream (IStream and IKvFiler).
CComPtr<IStream> NewHostStream();
// A host stream holding the bytes, positioned at its start.
CComPtr<IStream> HostStreamOf(const Bytes& i_Bytes);
// Every byte of the stream; its position is left at the end.
Bytes StreamBytes(IStream* i_ipStream);
// The whole record the object's IKvDbObject::Save writes into a new stream.
Bytes SavedRecord(IKvDbObject* i_ipObj);
// The own record that a host object (attribute data, display data, extension-data manager, ...) writes with
// Save(null storage, stream, null database).
template <class T>
Bytes OwnRecord(T* i_ipObj) {
    CComPtr<IStream> stream = NewHostStream();
    EXPECT_EQ(i_ipObj->Save(nullptr, stream, nullptr), S_OK);
    return StreamBytes(stream);
}

Bytes Le32(LONG i_lValue);
Bytes Le16(SHORT i_sValue);
Bytes GuidBytes(const GUID& i_Guid);
Bytes Concat(std::initializer_list<Bytes> i_Parts);
// The four doubles of the test line and its value, as the test classes write them after the common data.
Bytes TestOwnData(const double i_dLine[4], LONG i_lValue);

// Equal when both hold the same bytes; otherwise the first differing offset and the bytes around it.
::testing::AssertionResult SameBytes(const Bytes& i_Expected, const Bytes& i_Actual);
