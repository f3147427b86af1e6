// Helpers of the host database-object tests: typed creation, memory streams with their bytes and position,
// and a host factory double that serves the host classes by class id and fails loudly on anything else.
#pragma once

#include "host/db/DbObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRelation.h"
#include "host/kv/CKvGlobalData.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace pravel::test {

using KvCreator = HRESULT (*)(IUnknown*, IUnknown**);

template <class I>
CComPtr<I> Make(KvCreator i_pfnCreate) {
    CComPtr<IUnknown> unk;
    EXPECT_EQ(i_pfnCreate(nullptr, &unk), S_OK);
    CComQIPtr<I> p(unk);
    EXPECT_TRUE(p != nullptr);
    return CComPtr<I>(p.p);
}

inline CComPtr<IStream> NewStream(const std::vector<BYTE>& i_Bytes = {}) {
    CComPtr<IStream> s;
    EXPECT_EQ(CMemoryStream::Create(i_Bytes.data(), i_Bytes.size(), &s), S_OK);
    return s;
}

inline std::vector<BYTE> StreamBytes(IStream* i_ipStream) {
    std::vector<BYTE> bytes;
    EXPECT_EQ(GetMemoryStreamBytes(i_ipStream, &bytes), S_OK);
    return bytes;
}

inline ULONGLONG Position(IStream* i_ipStream) {
    ULARGE_INTEGER at{};
    i_ipStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
    return at.QuadPart;
}

inline void Rewind(IStream* i_ipStream) {
    i_ipStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
}

// Serves CreateByClsid for the host's database classes; every other call is a test failure.
class CTestFactory : public CKvHostObjectRoot, public IDispatchImpl<IKvClassFactoryList> {
public:
    BEGIN_COM_MAP(CTestFactory)
    COM_INTERFACE_ENTRY(IKvClassFactoryList)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT CreateByClsid(CLSID i_Clsid, IUnknown* i_ipOuter, IUnknown** o_ppObj) override {
        if (i_Clsid == CLSID_KvTxtStyle)
            return KvCreateTxtStyle(i_ipOuter, o_ppObj);
        if (i_Clsid == CLSID_KvColor)
            return KvCreateColor(i_ipOuter, o_ppObj);
        if (i_Clsid == CLSID_KvStyleRef)
            return KvCreateStyleRef(i_ipOuter, o_ppObj);
        *o_ppObj = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    HRESULT CreateFromList(LONG, BSTR, IUnknown*, IUnknown**) override { return Unexpected(); }
    HRESULT CreateDbObject(LONG, IUnknown*, IUnknown**) override { return Unexpected(); }
    HRESULT CreateMathObject(LONG, IUnknown*, IUnknown**) override { return Unexpected(); }
    HRESULT CreateQelWrapperFor(CLSID, IKvQelObject*, QelObject**) override { return Unexpected(); }
    HRESULT ReleaseQelWrapper(QelObject*) override { return Unexpected(); }

    // Installs a new factory as the host's; the global data holds the only reference.
    static void Install() {
        CComPtr<IUnknown> unk;
        ASSERT_EQ(KvCreateHostObject<CTestFactory>(nullptr, &unk), S_OK);
        CComQIPtr<IKvClassFactoryList> f(unk);
        CKvGlobalData::SetCCFL(f);
    }

private:
    static HRESULT Unexpected() {
        ADD_FAILURE() << "unexpected factory call";
        return E_NOTIMPL;
    }
};

// Every test starts with an empty identity table and no installed host objects.
class HostDbTest : public ::testing::Test {
protected:
    void SetUp() override { CPIDManager::ResetForTests(); }
    void TearDown() override {
        CKvGlobalData::ResetForTests();
        CPIDManager::ResetForTests();
    }
};

} // namespace pravel::test
