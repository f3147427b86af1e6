// The host's object factory: every reserved number yields an object or fails honestly, unknown numbers and
// lists are refused, and library numbers are served through the library's class factory by class id.
#include "host/factory/CKvClassFactoryList.h"

#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

namespace {

HRESULT CreateByTable(IKvClassFactoryList* f, const KvHostObjectEntry& e, IUnknown** out) {
    switch (e.table) {
    case eKvObjTable::Math:
        return f->CreateMathObject(e.number, nullptr, out);
    case eKvObjTable::Db:
        return f->CreateDbObject(e.number, nullptr, out);
    case eKvObjTable::List: {
        BSTR list = SysAllocString(kCcflListName);
        HRESULT hr = f->CreateFromList(e.number, list, nullptr, out);
        SysFreeString(list);
        return hr;
    }
    }
    return E_UNEXPECTED;
}

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CComPtr<IUnknown> unk;
        ASSERT_EQ(KvCreateClassFactoryList(nullptr, &unk), S_OK);
        ASSERT_EQ(unk.QueryInterface(&m_factory), S_OK);
    }
    void TearDown() override { pravel::com::ResetClassTableForTests(); }
    CComPtr<IKvClassFactoryList> m_factory;
};

TEST_F(FactoryTest, EveryReservedNumberYieldsAnObjectOrFailsHonestly) {
    for (const KvHostObjectEntry* e = KvHostObjectTable(); e->name != nullptr; ++e) {
        IUnknown* obj = reinterpret_cast<IUnknown*>(0x1);
        HRESULT hr = CreateByTable(m_factory, *e, &obj);
        if (SUCCEEDED(hr)) {
            ASSERT_NE(obj, nullptr) << e->name;
            obj->Release();
        } else {
            EXPECT_EQ(obj, nullptr) << e->name;
            // Every host number is served; only library classes, not registered in this test, fail.
            EXPECT_NE(e->clsid, nullptr) << e->name;
            EXPECT_EQ(hr, REGDB_E_CLASSNOTREG) << e->name;
        }
    }
}

TEST_F(FactoryTest, UnknownNumbersAndListsAreRefused) {
    IUnknown* obj = nullptr;
    EXPECT_EQ(m_factory->CreateMathObject(8, nullptr, &obj), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(m_factory->CreateDbObject(-1, nullptr, &obj), CLASS_E_CLASSNOTAVAILABLE);
    BSTR other = SysAllocString(u"OtherList");
    EXPECT_EQ(m_factory->CreateFromList(McfWeld, other, nullptr, &obj), CLASS_E_CLASSNOTAVAILABLE);
    SysFreeString(other);
    EXPECT_EQ(m_factory->CreateFromList(McfWeld, nullptr, nullptr, &obj), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(m_factory->CreateMathObject(MoXYZ, nullptr, nullptr), E_POINTER);
}

// A stand-in for the library's text class, registered in the class table under its class id.
class CFakeTextFactory : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
        ++created;
        return QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
    int created = 0;
};

TEST_F(FactoryTest, LibraryNumbersAreServedByClassId) {
    CFakeTextFactory fake;
    DWORD cookie = 0;
    constexpr CLSID clsidText = pravel::com::GuidLiteral("{76D76221-4358-465D-BC53-4449B3004657}");
    ASSERT_EQ(CoRegisterClassObject(clsidText, &fake, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    IUnknown* obj = nullptr;
    EXPECT_EQ(m_factory->CreateDbObject(DoDbText, nullptr, &obj), S_OK);
    EXPECT_EQ(obj, static_cast<IUnknown*>(&fake));
    EXPECT_EQ(m_factory->CreateByClsid(clsidText, nullptr, &obj), S_OK);
    EXPECT_EQ(fake.created, 2);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
}

} // namespace
