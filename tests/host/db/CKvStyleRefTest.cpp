// The style reference: what it refers to and how it holds it, its 8-byte record with resolution of the
// referenced id through the identity table (now, or later by UpdateRelation), copying, and its own status
// bits.
#include "host/db/CKvStyleRef.h"

#include "host/db/CKvHostDbObjectImpl.h"
#include "tests/host/db/HostDbTestSupport.h"

namespace {

using pravel::test::HostDbTest;
using pravel::test::Make;
using pravel::test::NewStream;
using pravel::test::Position;
using pravel::test::StreamBytes;

CComPtr<IKvDbObject> RegisteredStyle(LONG id) {
    auto s = Make<IKvDbObject>(KvCreateTxtStyle);
    s->SetID(id);
    CPIDManager::SetSelfPID(s);
    return s;
}

// The referenced object's address (the reference itself keeps it alive).
IKvDbObject* RefOf(StyleRef* r, HRESULT expected) {
    CComPtr<IKvDbObject> obj;
    EXPECT_EQ(r->GetRefObj(&obj), expected);
    return obj.p;
}

LONG RefIdOf(StyleRef* r) {
    LONG id = -9;
    EXPECT_EQ(r->GetRefID(&id), S_OK);
    return id;
}

class CKvStyleRefTest : public HostDbTest {};

TEST_F(CKvStyleRefTest, RefersToOneObjectAndHoldsAReference) {
    auto r = Make<StyleRef>(KvCreateStyleRef);
    EXPECT_EQ(RefOf(r, S_FALSE), nullptr);
    EXPECT_EQ(RefIdOf(r), 0);
    LONG type = 0;
    EXPECT_EQ(r->get_RelnType(&type), S_OK);
    EXPECT_EQ(type, 0x40000000);

    auto style = RegisteredStyle(5);
    const ULONG before = style.p->AddRef() - 1;
    style.p->Release();
    ASSERT_EQ(r->SetRefObj(style), S_OK);
    EXPECT_EQ(style.p->AddRef() - 1, before + 1);
    style.p->Release();
    EXPECT_EQ(RefOf(r, S_OK), style.p);
    EXPECT_EQ(RefIdOf(r), 5);

    BOOL relate = 0;
    EXPECT_EQ(r->IsDirectRelateTo(style, &relate), S_OK);
    EXPECT_EQ(relate, -1);
    auto other = Make<IKvDbObject>(KvCreateTxtStyle);
    r->IsDirectRelateTo(other, &relate);
    EXPECT_EQ(relate, 0);

    ASSERT_EQ(r->SetRefObj(nullptr), S_OK);
    EXPECT_EQ(style.p->AddRef() - 1, before);
    style.p->Release();
    EXPECT_EQ(RefIdOf(r), 0);
}

TEST_F(CKvStyleRefTest, RecordStoresTypeAndIdAndResolvesThroughTheIdTable) {
    auto style = RegisteredStyle(5);
    auto r = Make<StyleRef>(KvCreateStyleRef);
    r->SetRefObj(style);
    auto out = NewStream();
    ASSERT_EQ(r->Save(nullptr, out, nullptr), S_OK);
    const std::vector<BYTE> record = StreamBytes(out);
    EXPECT_EQ(record, (std::vector<BYTE>{0x00, 0x00, 0x00, 0x40, 0x05, 0x00, 0x00, 0x00}));

    auto loaded = Make<StyleRef>(KvCreateStyleRef);
    loaded->put_RelnType(0);
    pravel::test::Rewind(out);
    ASSERT_EQ(loaded->Load(nullptr, out, nullptr), S_OK);
    EXPECT_EQ(Position(out), 8u);
    EXPECT_EQ(RefOf(loaded, S_OK), style.p);
    LONG type = 0;
    loaded->get_RelnType(&type);
    EXPECT_EQ(type, 0x40000000);

    // An id nobody holds yet is kept, written back as read, and resolved once its object is registered.
    auto pending = Make<StyleRef>(KvCreateStyleRef);
    auto in = NewStream({0x00, 0x00, 0x00, 0x80, 0x09, 0x00, 0x00, 0x00});
    ASSERT_EQ(pending->Load(nullptr, in, nullptr), S_OK);
    EXPECT_EQ(RefOf(pending, S_FALSE), nullptr);
    EXPECT_EQ(RefIdOf(pending), 9);
    auto again = NewStream();
    pending->Save(nullptr, again, nullptr);
    EXPECT_EQ(StreamBytes(again), (std::vector<BYTE>{0x00, 0x00, 0x00, 0x80, 0x09, 0x00, 0x00, 0x00}));
    auto late = RegisteredStyle(9);
    ASSERT_EQ(pending->UpdateRelation(0, nullptr), S_OK);
    EXPECT_EQ(RefOf(pending, S_OK), late.p);

    // An identity map moves the reference to the object's new id.
    KvIdMap map{{9, 5}};
    ASSERT_EQ(pending->UpdateRelation(reinterpret_cast<LONG_PTR>(&map), nullptr), S_OK);
    EXPECT_EQ(RefOf(pending, S_OK), style.p);
    KvIdMap unrelated{{3, 4}};
    pending->UpdateRelation(reinterpret_cast<LONG_PTR>(&unrelated), nullptr);
    EXPECT_EQ(RefOf(pending, S_OK), style.p);
}

TEST_F(CKvStyleRefTest, ShortRecordsAreRefusedWithoutChange) {
    auto style = RegisteredStyle(5);
    auto r = Make<StyleRef>(KvCreateStyleRef);
    r->SetRefObj(style);
    const std::vector<BYTE> record = {0x00, 0x00, 0x00, 0x80, 0x09, 0x00, 0x00, 0x00};
    for (std::size_t n = 0; n < record.size(); ++n) {
        auto in =
            NewStream(std::vector<BYTE>(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(r->Load(nullptr, in, nullptr), E_FAIL) << n;
        EXPECT_EQ(Position(in), 0u) << n;
    }
    EXPECT_EQ(RefOf(r, S_OK), style.p);
    LONG type = 0;
    r->get_RelnType(&type);
    EXPECT_EQ(type, 0x40000000);
    EXPECT_EQ(r->Load(nullptr, nullptr, nullptr), E_POINTER);
}

TEST_F(CKvStyleRefTest, CopyAndCloneTakeTheReferenceAndTypeButNotTheStatus) {
    auto style = RegisteredStyle(5);
    auto r = Make<StyleRef>(KvCreateStyleRef);
    r->SetRefObj(style);
    r->put_RelnType(0x80000000);
    r->SetStatus(0x4000);

    CComPtr<IKvDbRelation> clone;
    ASSERT_EQ(r->Clone(&clone), S_OK);
    CComQIPtr<StyleRef> c(clone);
    EXPECT_EQ(RefOf(c, S_OK), style.p);
    LONG type = 0;
    c->get_RelnType(&type);
    EXPECT_EQ(type, static_cast<LONG>(0x80000000u));
    BOOL has = TRUE;
    c->JudgeStatus(0x4000, &has);
    EXPECT_FALSE(has);

    auto pending = Make<StyleRef>(KvCreateStyleRef);
    auto in = NewStream({0x00, 0x00, 0x00, 0x40, 0x09, 0x00, 0x00, 0x00});
    pending->Load(nullptr, in, nullptr);
    ASSERT_EQ(c->CopyFrom(pending), S_OK);
    EXPECT_EQ(RefOf(c, S_FALSE), nullptr);
    EXPECT_EQ(RefIdOf(c), 9);
    EXPECT_EQ(c->CopyFrom(nullptr), E_INVALIDARG);
}

TEST_F(CKvStyleRefTest, StatusIsDeducedFromTheReferencedObject) {
    auto style = RegisteredStyle(5);
    auto r = Make<StyleRef>(KvCreateStyleRef);
    r->SetRefObj(style);
    LONG modified = 0x10000000;

    // An unmodified style deduces "nothing" for itself; the reference takes nothing.
    ASSERT_EQ(r->DeduceStatus(modified), S_OK);
    EXPECT_FALSE(CPIDManager::JudgeStatus(r, modified));
    LONG status = 0;
    style->GetStatus(&status);
    EXPECT_EQ(status, 0x08000000);

    // A modified style passes the bit to the reference, which the asking object then clears.
    style->SetStatus(modified);
    r->DeduceStatus(modified);
    EXPECT_TRUE(CPIDManager::JudgeStatus(r, modified));
    r->ClearStatus(modified);
    EXPECT_FALSE(CPIDManager::JudgeStatus(r, modified));

    // The reference's own bits do not reach the shared style.
    r->DiffuseStatus(0x00200000);
    LONG diffused = 0x00200000;
    EXPECT_TRUE(CPIDManager::JudgeStatus(r, diffused));
    style->GetStatus(&status);
    EXPECT_EQ(status, 0x18000000);
}

} // namespace
