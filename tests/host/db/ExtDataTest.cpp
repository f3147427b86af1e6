// Extension data: a record's value of each type and its accessors, the record's and the manager's own
// records byte for byte with every truncation refused, cloning, and the collection's search by name.
#include "host/db/DbEntityObjects.h"
#include "host/db/KvHostRecord.h"
#include "host/idl/IKvExtData.h"
#include "tests/host/db/EntityTestSupport.h"
#include "tests/support/HostFixture.h"

namespace {

using namespace pravel::test;

class ExtData : public KvHostTest {
protected:
    CComPtr<IKvExtDataObj> NewRecord(const char16_t* i_szName) {
        CComPtr<IKvExtDataObj> obj = m_host.Db<IKvExtDataObj>(DoExtDataObj);
        CComBSTR name(i_szName);
        obj->put_Name(name);
        return obj;
    }
    static CComQIPtr<IKvExtDataValue> Value(IKvExtDataObj* i_ipObj) {
        return CComQIPtr<IKvExtDataValue>(i_ipObj);
    }
};

constexpr GUID kApp = pravel::com::GuidLiteral("{0C1B2A39-4857-4E6F-9A0B-1C2D3E4F5061}");

TEST_F(ExtData, AccessorsReadTheTypesThatFit) {
    CComPtr<IKvExtDataObj> obj = NewRecord(u"KV_LISTLEADER");
    CComQIPtr<IKvExtDataValue> v = Value(obj);
    ASSERT_TRUE(v);
    LONG l = 1;
    SHORT sh = 1;
    VARIANT_BOOL vb = 1;
    double d = 1;
    EXPECT_EQ(v->GetLongValue(&l), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(l, 0);
    // A flag written through the 16-bit accessor reads as TRUE, and a boolean as -1 (0xFFFF).
    v->SetShortValue(static_cast<SHORT>(0xFFFF));
    EXPECT_EQ(v->GetBoolValue(&vb), S_OK);
    EXPECT_EQ(vb, VARIANT_TRUE);
    v->SetBoolValue(2);
    EXPECT_EQ(v->GetShortValue(&sh), S_OK);
    EXPECT_EQ(sh, -1);
    v->SetLongValue(70000);
    EXPECT_EQ(v->GetShortValue(&sh), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(v->GetDoubleValue(&d), S_OK);
    EXPECT_EQ(d, 70000.0);
    v->SetDoubleValue(2.5);
    EXPECT_EQ(v->GetLongValue(&l), DISP_E_TYPEMISMATCH);
    CComBSTR text(u"abc");
    v->SetStringValue(text);
    BSTR got = nullptr;
    EXPECT_EQ(v->GetStringValue(&got), S_OK);
    EXPECT_EQ(std::u16string(got, SysStringLen(got)), u"abc");
    SysFreeString(got);
    VARTYPE vt = VT_EMPTY;
    v->GetValueType(&vt);
    EXPECT_EQ(vt, VT_BSTR);
}

TEST_F(ExtData, RecordBytesAndTruncations) {
    struct Case {
        void (*set)(IKvExtDataValue*);
        std::vector<BYTE> tail;
    };
    const Case cases[] = {
        {[](IKvExtDataValue*) {}, {0, 0, 0, 0}},
        {[](IKvExtDataValue* v) { v->SetLongValue(-2); }, {3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {[](IKvExtDataValue* v) { v->SetBoolValue(VARIANT_TRUE); }, {11, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {[](IKvExtDataValue* v) { v->SetDoubleValue(1.0); }, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {[](IKvExtDataValue* v) {
             CComBSTR t(u"x");
             v->SetStringValue(t);
         },
         {8, 0, 0, 0, 1, 0, 0, 0, 'x', 0}},
    };
    for (const Case& c : cases) {
        CComPtr<IKvExtDataObj> obj = NewRecord(u"N");
        c.set(Value(obj));
        std::vector<BYTE> expected = {1, 0, 0, 0, 'N', 0};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        const std::vector<BYTE> bytes =
            SavedBytes([&](IStream* s) { return obj->Save(nullptr, s, nullptr); });
        EXPECT_EQ(bytes, expected);
        CComPtr<IKvExtDataObj> back = NewRecord(u"old");
        ExpectLoads(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
        EXPECT_EQ(SavedBytes([&](IStream* s) { return back->Save(nullptr, s, nullptr); }), bytes);
        CComPtr<IKvExtDataObj> other = NewRecord(u"old");
        ExpectTruncationsRefused(bytes, [&](IStream* s) { return other->Load(nullptr, s, nullptr); });
        BSTR name = nullptr;
        other->get_Name(&name);
        EXPECT_EQ(std::u16string(name, SysStringLen(name)), u"old");
        SysFreeString(name);
    }
    // An unknown type or a boolean other than -1 and 0 is damage.
    CComPtr<IKvExtDataObj> obj = NewRecord(u"N");
    EXPECT_EQ(obj->Load(nullptr, NewStream({1, 0, 0, 0, 'N', 0, 9, 0, 0, 0}), nullptr), E_FAIL);
    EXPECT_EQ(obj->Load(nullptr, NewStream({1, 0, 0, 0, 'N', 0, 11, 0, 0, 0, 1, 0, 0, 0}), nullptr), E_FAIL);
}

TEST_F(ExtData, ManagerRecordHoldsEveryCollectionAndLoadsWhole) {
    CComPtr<IKvExtDataMgr> mgr = m_host.Db<IKvExtDataMgr>(DoExtDataMgr);
    CComPtr<IKvExtDataCollection> coll;
    ASSERT_EQ(mgr->CreateKvExtDataCollection(kApp, &coll), S_OK);
    EXPECT_EQ(mgr->CreateKvExtDataCollection(kApp, nullptr), S_FALSE);
    CComPtr<IKvExtDataObj> rec = NewRecord(u"A");
    Value(rec)->SetLongValue(5);
    coll->AddTail(rec, nullptr);
    const std::vector<BYTE> bytes = SavedBytes([&](IStream* s) { return mgr->Save(nullptr, s, nullptr); });
    std::vector<BYTE> expected = {1, 0, 0, 0};
    CKvRecordWriter w;
    w.Guid(kApp);
    expected.insert(expected.end(), w.Data().begin(), w.Data().end());
    const std::vector<BYTE> tail = {1, 0, 0, 0, 1, 0, 0, 0, 'A', 0, 3, 0, 0, 0, 5, 0, 0, 0};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(bytes, expected);

    CComPtr<IKvExtDataMgr> back = m_host.Db<IKvExtDataMgr>(DoExtDataMgr);
    back->CreateKvExtDataCollection(pravel::com::GuidLiteral("{11111111-2222-3333-4444-555555555555}"),
                                    nullptr);
    ExpectTruncationsRefused(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    LONG count = 0;
    back->GetCollectionCount(&count);
    EXPECT_EQ(count, 1);
    ExpectLoads(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    GUID app{};
    back->GetAppIDAt(0, &app);
    EXPECT_EQ(app, kApp);
    CComPtr<IKvExtDataCollection> got;
    ASSERT_EQ(back->GetKvExtDataCollection(kApp, &got), S_OK);
    CComPtr<IKvExtDataObj> found;
    CComBSTR name(u"A");
    EXPECT_EQ(got->FindByName(name, &found), S_OK);
    CComBSTR lower(u"a");
    CComPtr<IKvExtDataObj> none;
    EXPECT_EQ(got->FindByName(lower, &none), S_FALSE);
    EXPECT_EQ(back->RemoveKvExtDataCollection(kApp), S_OK);
    CComPtr<IKvExtDataCollection> gone;
    EXPECT_EQ(back->GetKvExtDataCollection(kApp, &gone), E_FAIL);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(ExtData, CloneMakesNewCollectionsOfNewRecords) {
    CComPtr<IKvExtDataMgr> mgr = m_host.Db<IKvExtDataMgr>(DoExtDataMgr);
    CComPtr<IKvExtDataCollection> coll;
    mgr->CreateKvExtDataCollection(kApp, &coll);
    CComPtr<IKvExtDataObj> rec = NewRecord(u"A");
    coll->AddTail(rec, nullptr);
    CComPtr<IKvExtDataMgr> copy;
    ASSERT_EQ(mgr->Clone(&copy), S_OK);
    CComPtr<IKvExtDataCollection> copyColl;
    copy->GetKvExtDataCollection(kApp, &copyColl);
    CComPtr<IKvExtDataObj> copyRec;
    copyColl->GetHead(&copyRec);
    EXPECT_FALSE(KvIsSameUnknown(copyColl, coll));
    EXPECT_FALSE(KvIsSameUnknown(copyRec, rec));
    EXPECT_EQ(SavedBytes([&](IStream* s) { return copy->Save(nullptr, s, nullptr); }),
              SavedBytes([&](IStream* s) { return mgr->Save(nullptr, s, nullptr); }));
    EXPECT_EQ(coll->RemoveItem(rec), S_OK);
    EXPECT_EQ(coll->RemoveItem(rec), S_FALSE);
}

} // namespace
