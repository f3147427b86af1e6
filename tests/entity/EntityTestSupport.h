// Test support of the entity framework's tests: the host with the test entity classes registered, and the
// own data of the test classes (record bytes: tests/support/RecordBytes.h).
#pragma once

#include "tests/entity/TestEntities.h"
#include "tests/support/HostFixture.h"
#include "tests/support/RecordBytes.h"

#include <gtest/gtest.h>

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

// The four doubles of the test line and its value, as the test classes write them after the common data.
Bytes TestOwnData(const double i_dLine[4], LONG i_lValue);
