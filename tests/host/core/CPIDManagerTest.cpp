// Identity records and the id table: status bits, an object's own record, unique ids for registered records
// (fresh ones for unset or taken ids, none for an invalid identity), and records leaving the table when they
// die or change their id, and the record an erased object leaves under its id.
#include "host/dorrin/CPIDManager.h"

#include "host/db/CKvStyleRef.h"
#include "tests/host/db/HostDbTestSupport.h"

namespace {

using pravel::test::HostDbTest;
using pravel::test::Make;

LONG IdOf(IKvDbObject* obj) {
    return CPIDManager::GetSelfPID(obj)->m_lID;
}

TEST(PID, StatusBitsAreSetJudgedAndCleared) {
    PID p;
    EXPECT_EQ(p.m_lID, 0);
    EXPECT_EQ(p.m_lStatus, 0);
    EXPECT_EQ(p.m_pObject, nullptr);

    LONG valid = 0x40000000, modified = 0x10000000, both = 0x50000000;
    p.SetStatus(valid);
    EXPECT_TRUE(p.JudgeStatus(0x40000000));
    EXPECT_FALSE(p.JudgeStatus(0x10000000));
    EXPECT_FALSE(p.JudgeStatus(both)); // every asked bit must be set
    EXPECT_FALSE(p.JudgeStatus(0));
    p.SetStatus(modified);
    EXPECT_TRUE(p.JudgeStatus(both));
    p.ClearStatus(valid);
    EXPECT_FALSE(p.JudgeStatus(0x40000000));
    EXPECT_EQ(p.m_lStatus, 0x10000000);
}

class CPIDManagerTest : public HostDbTest {};

TEST_F(CPIDManagerTest, SelfRecordIsTheObjectsOwn) {
    auto obj = Make<IKvDbObject>(KvCreateTxtStyle);
    PID* own = nullptr;
    obj->GetPID(&own);
    EXPECT_EQ(CPIDManager::GetSelfPID(obj), own);
    EXPECT_EQ(own->m_pObject, obj.p);
    EXPECT_EQ(CPIDManager::GetSelfPID(nullptr), nullptr);

    LONG id = 42;
    CPIDManager::SetObjSelfID(obj, id);
    EXPECT_EQ(IdOf(obj), 42);
    EXPECT_EQ(CPIDManager::FindPID(42), nullptr); // given, not registered
    CPIDManager::SetObjSelfID(nullptr, id);
}

TEST_F(CPIDManagerTest, RegisteredIdsAreUnique) {
    auto a = Make<IKvDbObject>(KvCreateTxtStyle);
    auto b = Make<IKvDbObject>(KvCreateTxtStyle);
    auto c = Make<IKvDbObject>(KvCreateTxtStyle);
    auto d = Make<IKvDbObject>(KvCreateTxtStyle);

    CPIDManager::SetSelfPID(a); // unset id: fresh
    EXPECT_EQ(IdOf(a), 1);
    b->SetID(10);
    CPIDManager::SetSelfPID(b); // free id: kept
    EXPECT_EQ(IdOf(b), 10);
    c->SetID(10);
    CPIDManager::SetSelfPID(c); // taken id: fresh, after the highest seen
    EXPECT_EQ(IdOf(c), 11);
    d->SetID(-1);
    CPIDManager::SetSelfPID(d); // invalid identity: stays out
    EXPECT_EQ(IdOf(d), -1);
    EXPECT_EQ(CPIDManager::FindPID(-1), nullptr);

    EXPECT_EQ(CPIDManager::FindPID(1)->m_pObject, a.p);
    EXPECT_EQ(CPIDManager::FindPID(10)->m_pObject, b.p);
    EXPECT_EQ(CPIDManager::FindPID(11)->m_pObject, c.p);

    // Registering again under the same id changes nothing.
    CPIDManager::SetSelfPID(b);
    EXPECT_EQ(IdOf(b), 10);
    EXPECT_EQ(CPIDManager::FindPID(10)->m_pObject, b.p);
}

TEST_F(CPIDManagerTest, RecordsLeaveTheTableWhenTheyDieOrChangeTheirId) {
    auto a = Make<IKvDbObject>(KvCreateTxtStyle);
    a->SetID(3);
    CPIDManager::SetSelfPID(a);
    a.Release();
    EXPECT_EQ(CPIDManager::FindPID(3), nullptr);

    // An id changed behind the table's back frees the old id.
    auto b = Make<IKvDbObject>(KvCreateTxtStyle);
    b->SetID(4);
    CPIDManager::SetSelfPID(b);
    b->SetID(8);
    EXPECT_EQ(CPIDManager::FindPID(4), nullptr);
    auto c = Make<IKvDbObject>(KvCreateTxtStyle);
    c->SetID(4);
    CPIDManager::SetSelfPID(c);
    EXPECT_EQ(IdOf(c), 4);
    EXPECT_EQ(CPIDManager::FindPID(4)->m_pObject, c.p);

    // A record replaced by SetPID is deleted and so leaves the table.
    c->SetPID(new PID(0, 0, nullptr));
    EXPECT_EQ(CPIDManager::FindPID(4), nullptr);
}

TEST_F(CPIDManagerTest, AnErasedObjectLeavesItsIdHoldingNoObject) {
    auto a = Make<IKvDbObject>(KvCreateTxtStyle);
    a->SetID(5);
    CPIDManager::SetSelfPID(a);
    a->SetStatus(0x40000000);
    CPIDManager::EraseObject(a);
    const PID* left = CPIDManager::FindPID(5);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->m_pObject, nullptr);
    EXPECT_EQ(left->m_lStatus, 0x40000000);
    EXPECT_NE(CPIDManager::GetSelfPID(a), left) << "the object keeps its own record";
    EXPECT_EQ(IdOf(a), 5);
    // Fresh ids pass the erased one; an object registered under it takes it over.
    auto b = Make<IKvDbObject>(KvCreateTxtStyle);
    CPIDManager::SetSelfPID(b);
    EXPECT_EQ(IdOf(b), 6);
    CPIDManager::SetSelfPID(a);
    EXPECT_EQ(IdOf(a), 5);
    EXPECT_EQ(CPIDManager::FindPID(5)->m_pObject, a.p);
    // Objects that are not registered, or no object, erase nothing.
    auto c = Make<IKvDbObject>(KvCreateTxtStyle);
    c->SetID(9);
    CPIDManager::EraseObject(c);
    CPIDManager::EraseObject(nullptr);
    EXPECT_EQ(CPIDManager::FindPID(9), nullptr);
}

TEST_F(CPIDManagerTest, RelationStatusIsTheRelationsOwnAnswer) {
    auto r = Make<IKvDbRelation>(KvCreateStyleRef);
    LONG bit = 0x10000000;
    EXPECT_FALSE(CPIDManager::JudgeStatus(r, bit));
    r->SetStatus(bit);
    EXPECT_TRUE(CPIDManager::JudgeStatus(r, bit));
    EXPECT_FALSE(CPIDManager::JudgeStatus(nullptr, bit));
}

} // namespace
