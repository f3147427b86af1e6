// Which interface ids each host database class answers and which it refuses, with the identity of its
// IUnknown, and the creators' refusal of aggregation.
#include "host/db/CKvHostDbObjectImpl.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/StyleRef.h"
#include "tests/host/db/HostDbTestSupport.h"

#include <vector>

namespace {

struct ClassCase {
    const char* name;
    pravel::test::KvCreator create;
    std::vector<IID> answers;
    std::vector<IID> refuses;
};

TEST(HostDbInterfaces, EachClassAnswersItsInterfacesOnly) {
    const ClassCase cases[] = {
        {"Color",
         KvCreateColor,
         {IID_IUnknown, IID_IDispatch, uuidof<IKvColor>()},
         {uuidof<IKvDbObject>(), uuidof<IKvDisplay>(), uuidof<IKvDbRelation>(), uuidof<StyleRef>(),
          uuidof<IKvTxtStyle>(), uuidof<IKvHostDbData>(), IID_IClassFactory, IID_IStream}},
        {"TxtStyle",
         KvCreateTxtStyle,
         {IID_IUnknown, IID_IDispatch, uuidof<IKvTxtStyle>(), uuidof<IKvDbObject>(), uuidof<IKvDisplay>(),
          uuidof<IKvHostDbData>()},
         {uuidof<IKvColor>(), uuidof<IKvDbRelation>(), uuidof<StyleRef>(), IID_IClassFactory, IID_IStream}},
        {"StyleRef",
         KvCreateStyleRef,
         {IID_IUnknown, IID_IDispatch, uuidof<StyleRef>(), uuidof<IKvDbRelation>()},
         {uuidof<IKvDbObject>(), uuidof<IKvDisplay>(), uuidof<IKvColor>(), uuidof<IKvTxtStyle>(),
          uuidof<IKvHostDbData>(), IID_IClassFactory}},
    };
    const LONG locks = KvHostModule().GetLockCount();
    for (const ClassCase& k : cases) {
        CComPtr<IUnknown> unk;
        ASSERT_EQ(k.create(nullptr, &unk), S_OK) << k.name;
        for (const IID& iid : k.answers) {
            IUnknown* itf = nullptr;
            ASSERT_EQ(unk->QueryInterface(iid, reinterpret_cast<void**>(&itf)), S_OK)
                << k.name << " " << pravel::com::GuidToAsciiString(iid);
            IUnknown* back = nullptr;
            ASSERT_EQ(itf->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
            EXPECT_EQ(back, unk.p) << k.name << " " << pravel::com::GuidToAsciiString(iid);
            back->Release();
            itf->Release();
        }
        for (const IID& iid : k.refuses) {
            void* itf = reinterpret_cast<void*>(0x1);
            EXPECT_EQ(unk->QueryInterface(iid, &itf), E_NOINTERFACE)
                << k.name << " " << pravel::com::GuidToAsciiString(iid);
            EXPECT_EQ(itf, nullptr);
        }
        EXPECT_EQ(KvHostModule().GetLockCount(), locks + 1) << k.name;

        IUnknown* agg = reinterpret_cast<IUnknown*>(0x1);
        EXPECT_EQ(k.create(unk, &agg), CLASS_E_NOAGGREGATION) << k.name;
        EXPECT_EQ(agg, nullptr);
        EXPECT_EQ(k.create(nullptr, nullptr), E_POINTER) << k.name;
    }
    EXPECT_EQ(KvHostModule().GetLockCount(), locks);
}

} // namespace
