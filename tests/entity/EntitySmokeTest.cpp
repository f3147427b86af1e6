#include "tests/entity/TestEntities.h"
#include "tests/support/HostFixture.h"
#include <gtest/gtest.h>
class EntitySmoke : public KvHostTest {};
TEST_F(EntitySmoke, Create) {
    RegisterTestEntityClasses();
    CComPtr<IKvDbEntity> e = NewTestObject<IKvDbEntity>(CLSID_TestEntity);
    ASSERT_NE(e.p, nullptr);
}
