// The host's global data: nothing is delivered until installed, getters hand out new references of the
// IUnknown, replacing or resetting releases what was held, and filers come from the installed maker only.
#include "host/kv/CKvGlobalData.h"

#include "host/idl/IKvFiler.h"

#include "host/factory/CKvClassFactoryList.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "tests/support/CountedUnknown.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using pravel::test::CountedUnknown;

class CKvGlobalDataTest : public ::testing::Test {
protected:
    void TearDown() override { CKvGlobalData::ResetForTests(); }
};

TEST_F(CKvGlobalDataTest, NothingIsDeliveredUntilInstalled) {
    BOOL(*getters[])
    (IUnknown**) = {CKvGlobalData::GetCCFL, CKvGlobalData::GetFontlib, CKvGlobalData::GetPrintManger};
    for (auto get : getters) {
        IUnknown* out = reinterpret_cast<IUnknown*>(0x1);
        EXPECT_FALSE(get(&out));
        EXPECT_EQ(out, nullptr);
        EXPECT_FALSE(get(nullptr));
    }
}

TEST_F(CKvGlobalDataTest, InstalledObjectsAreHeldAndHandedOutWithAReference) {
    CComPtr<IUnknown> unk;
    ASSERT_EQ(KvCreateClassFactoryList(nullptr, &unk), S_OK);
    CComQIPtr<IKvClassFactoryList> factory(unk);
    CKvGlobalData::SetCCFL(factory);
    CComPtr<IUnknown> got;
    EXPECT_TRUE(CKvGlobalData::GetCCFL(&got));
    EXPECT_EQ(got.p, unk.p);

    using Setter = void (*)(IUnknown*);
    using Getter = BOOL (*)(IUnknown**);
    const struct {
        Setter set;
        Getter get;
    } slots[] = {{CKvGlobalData::SetFontlib, CKvGlobalData::GetFontlib},
                 {CKvGlobalData::SetPrintManger, CKvGlobalData::GetPrintManger}};
    for (const auto& slot : slots) {
        CountedUnknown first, second;
        slot.set(&first);
        EXPECT_EQ(first.m_cRef, 2u);
        IUnknown* out = nullptr;
        EXPECT_TRUE(slot.get(&out));
        EXPECT_EQ(out, &first);
        EXPECT_EQ(first.m_cRef, 3u);
        out->Release();
        slot.set(&second); // replacing releases the first
        EXPECT_EQ(first.m_cRef, 1u);
        EXPECT_EQ(second.m_cRef, 2u);
        CKvGlobalData::ResetForTests();
        EXPECT_EQ(second.m_cRef, 1u);
        EXPECT_FALSE(slot.get(&out));
    }
    IUnknown* none = nullptr;
    EXPECT_FALSE(CKvGlobalData::GetCCFL(&none)); // the reset let go of the factory as well
}

// The borrowed factory is the installed one, takes no reference, and every install or reset is a new
// generation, so that what was asked of an earlier factory is asked again.
TEST_F(CKvGlobalDataTest, PeekedFactoryFollowsEveryInstall) {
    EXPECT_EQ(CKvGlobalData::PeekCCFL(), nullptr);
    CComPtr<IUnknown> first, second;
    ASSERT_EQ(KvCreateClassFactoryList(nullptr, &first), S_OK);
    ASSERT_EQ(KvCreateClassFactoryList(nullptr, &second), S_OK);
    CComQIPtr<IKvClassFactoryList> a(first), b(second);
    std::uint64_t generation = CKvGlobalData::GetCCFLGeneration();
    for (IKvClassFactoryList* factory : {a.p, b.p, a.p}) {
        CKvGlobalData::SetCCFL(factory);
        EXPECT_EQ(CKvGlobalData::PeekCCFL(), factory);
        EXPECT_NE(CKvGlobalData::GetCCFLGeneration(), generation);
        generation = CKvGlobalData::GetCCFLGeneration();
    }
    a.Release();
    first.Release();
    // Still held by the global data alone: peeking took no reference.
    IKvClassFactoryList* peeked = CKvGlobalData::PeekCCFL();
    peeked->AddRef();
    EXPECT_EQ(peeked->Release(), 1u);
    CKvGlobalData::ResetForTests();
    EXPECT_EQ(CKvGlobalData::PeekCCFL(), nullptr);
    EXPECT_NE(CKvGlobalData::GetCCFLGeneration(), generation);
}

CountedUnknown g_Filer;
IStream* g_pLastStream = nullptr;

HRESULT MakeFiler(IStream* i_ipStream, IUnknown** o_ppFiler) {
    g_pLastStream = i_ipStream;
    g_Filer.AddRef();
    *o_ppFiler = &g_Filer;
    return S_OK;
}

HRESULT FailFiler(IStream*, IUnknown** o_ppFiler) {
    *o_ppFiler = nullptr;
    return E_FAIL;
}

TEST_F(CKvGlobalDataTest, FilersComeFromTheInstalledMaker) {
    CComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    // By default the host's own filer is bound to the stream.
    IUnknown* filer = nullptr;
    ASSERT_TRUE(CKvGlobalData::GenIStreamFiler(stream, &filer));
    CComQIPtr<IKvFiler> hostFiler(filer);
    EXPECT_NE(hostFiler, nullptr);
    filer->Release();
    hostFiler.Release();

    CKvGlobalData::SetStreamFilerMaker(nullptr);
    filer = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_FALSE(CKvGlobalData::GenIStreamFiler(stream, &filer));
    EXPECT_EQ(filer, nullptr);

    CKvGlobalData::SetStreamFilerMaker(MakeFiler);
    EXPECT_FALSE(CKvGlobalData::GenIStreamFiler(nullptr, &filer));
    EXPECT_EQ(g_pLastStream, nullptr);
    ASSERT_TRUE(CKvGlobalData::GenIStreamFiler(stream, &filer));
    EXPECT_EQ(filer, &g_Filer);
    EXPECT_EQ(g_pLastStream, stream.p);
    filer->Release();
    EXPECT_EQ(g_Filer.m_cRef, 1u);

    CKvGlobalData::SetStreamFilerMaker(FailFiler);
    EXPECT_FALSE(CKvGlobalData::GenIStreamFiler(stream, &filer));
    EXPECT_EQ(filer, nullptr);
    CKvGlobalData::ResetForTests();
    ASSERT_TRUE(CKvGlobalData::GenIStreamFiler(stream, &filer));
    filer->Release();
}

TEST_F(CKvGlobalDataTest, ApplicationIdIsFixed) {
    EXPECT_EQ(CKvGlobalData::GetKvAppID(), kKvAppID);
    EXPECT_NE(CKvGlobalData::GetKvAppID(), GUID_NULL);
}

} // namespace
