// The ATL layer: interface maps, identity, aggregation and its refusal, class factories, the module lock
// count, and the in-process class table behind CoCreateInstance.
#include "platform/com/AtlCom.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The three interfaces derive from IUnknown separately, so a class that implements two of them has
// two IUnknown subobjects at different addresses. The identity checks below depend on this: a
// plain pointer conversion would give two answers where QueryInterface has to give one.
struct ITestA : IUnknown {
    PRAVEL_UUID(ITestA, "{11111111-0000-4000-8000-000000000001}");
    virtual LONG GetA() = 0;
};
struct ITestB : IUnknown {
    PRAVEL_UUID(ITestB, "{11111111-0000-4000-8000-000000000002}");
    virtual LONG GetB() = 0;
};
// Neither interface map below lists this id, so it serves as the one that QueryInterface must
// refuse, and as the interface that COuter contributes itself during aggregation.
struct ITestC : IUnknown {
    PRAVEL_UUID(ITestC, "{11111111-0000-4000-8000-000000000003}");
};

constexpr CLSID CLSID_TestThing = pravel::com::GuidLiteral("{11111111-0000-4000-8000-0000000000AA}");
constexpr CLSID CLSID_TestLoner = pravel::com::GuidLiteral("{11111111-0000-4000-8000-0000000000BB}");

// Number of CTestThing objects alive, kept by its constructor and destructor. It is a plain int,
// so tests that use threads must touch it from one thread at a time and read it after the join.
int g_alive = 0;

class CTestBase : public CComObjectRootEx<CComSingleThreadModel>, public ITestB {
public:
    BEGIN_COM_MAP(CTestBase)
    COM_INTERFACE_ENTRY(ITestB)
    END_COM_MAP()
    LONG GetB() override { return 2; }
};

// GetB and the answer for ITestB come from CTestBase, GetA from here. GetA returns 1 here and 10
// in CTestLoner, which lets a test tell which class a factory really made.
class CTestThing : public CTestBase, public ITestA, public CComCoClass<CTestThing, &CLSID_TestThing> {
public:
    CTestThing() { ++g_alive; }
    ~CTestThing() override { --g_alive; }
    static HRESULT UpdateRegistry(BOOL) { return S_OK; }

    // In ATL the first entry supplies the object's IUnknown, so a plain interface entry stands
    // ahead of the chain. An id that is not ITestA's is then looked up in the map of CTestBase,
    // which is how ITestB is found.
    BEGIN_COM_MAP(CTestThing)
    COM_INTERFACE_ENTRY(ITestA)
    COM_INTERFACE_ENTRY_CHAIN(CTestBase)
    END_COM_MAP()
    LONG GetA() override { return 1; }
};

class CTestLoner : public CComObjectRootEx<CComSingleThreadModel>,
                   public ITestA,
                   public CComCoClass<CTestLoner, &CLSID_TestLoner> {
public:
    // Creation with an outer unknown fails with CLASS_E_NOAGGREGATION, while creation with a null
    // outer still works; both are checked through the same factory.
    DECLARE_NOT_AGGREGATABLE(CTestLoner)
    static HRESULT UpdateRegistry(BOOL) { return S_OK; }
    BEGIN_COM_MAP(CTestLoner)
    COM_INTERFACE_ENTRY(ITestA)
    END_COM_MAP()
    LONG GetA() override { return 10; }
};

// The fixture's module is built on this table and finds its class factories here by class id. An
// id without an entry ends in CLASS_E_CLASSNOTAVAILABLE.
BEGIN_OBJECT_MAP(TestObjectMap)
OBJECT_ENTRY(CLSID_TestThing, CTestThing)
OBJECT_ENTRY(CLSID_TestLoner, CTestLoner)
END_OBJECT_MAP()

// An outer object that aggregates a CTestThing and exposes ITestC itself.
class COuter : public ITestC {
public:
    // Passes this object as the controlling unknown. COM allows an aggregated creation to ask for
    // IID_IUnknown alone, because the pointer returned is the inner object's own unknown, whose
    // count does not go to the outer. COuter owns that reference until its destructor.
    HRESULT Init(IClassFactory* cf) {
        return cf->CreateInstance(this, IID_IUnknown, reinterpret_cast<void**>(&m_inner));
    }
    ~COuter() {
        if (m_inner)
            m_inner->Release();
    }
    // IUnknown has to be answered here and not forwarded, or the aggregate would show two
    // identities. Other ids go to the inner object, whose interfaces add their reference to this
    // object's count. Forwarding needs an Init that succeeded, since m_inner is used unchecked.
    HRESULT QueryInterface(REFIID iid, void** ppv) override {
        if (iid == IID_IUnknown || iid == uuidof<ITestC>()) {
            *ppv = static_cast<ITestC*>(this);
            AddRef();
            return S_OK;
        }
        return m_inner->QueryInterface(iid, ppv);
    }
    // The count is only recorded. The tests keep COuter on the stack, so reaching zero destroys
    // nothing, and m_ref starts at 1 for the test's own hold.
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override { return --m_ref; }
    ULONG m_ref = 1;
    IUnknown* m_inner = nullptr;
};

class AtlObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_alive = 0; }
    // The class table outlives a single test, so registrations left by a test that stopped at a
    // failed ASSERT are cleared before the next one.
    void TearDown() override { pravel::com::ResetClassTableForTests(); }
    // GoogleTest builds a new fixture for each test, so the lock count starts afresh every time.
    CAtlDllModule m_module{TestObjectMap};
};

TEST_F(AtlObjectTest, QueryInterfaceKeepsIdentityAndRefusesUnknownIds) {
    CComPtr<ITestA> a;
    ASSERT_EQ(CTestThing::CreateInstance(&a), S_OK);
    EXPECT_EQ(a->GetA(), 1);

    CComPtr<ITestB> b;
    ASSERT_EQ(a.QueryInterface(&b), S_OK);
    EXPECT_EQ(b->GetB(), 2);

    // a and b point at different subobjects of one object, but both must yield the same IUnknown
    // pointer, which is COM's test of identity.
    CComPtr<IUnknown> u1, u2;
    ASSERT_EQ(a.QueryInterface(&u1), S_OK);
    ASSERT_EQ(b.QueryInterface(&u2), S_OK);
    EXPECT_EQ(u1.p, u2.p);
    EXPECT_TRUE(a.IsEqualObject(b));

    // Starting from a non-null value proves that the failing call itself writes null to the
    // out-parameter.
    ITestC* c = reinterpret_cast<ITestC*>(0x1);
    EXPECT_EQ(a->QueryInterface(uuidof<ITestC>(), reinterpret_cast<void**>(&c)), E_NOINTERFACE);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(a->QueryInterface(uuidof<ITestC>(), nullptr), E_POINTER);
}

TEST_F(AtlObjectTest, LastReleaseDestroysAndUnlocks) {
    EXPECT_EQ(m_module.DllCanUnloadNow(), S_OK);
    // A raw pointer keeps the reference count in the test's hands: creation leaves 1, AddRef makes
    // it 2, and the two releases return 1 and 0.
    ITestA* a = nullptr;
    ASSERT_EQ(CTestThing::CreateInstance(&a), S_OK);
    EXPECT_EQ(g_alive, 1);
    // The object holds one module lock for as long as it lives, so the module may not unload
    // before the last Release.
    EXPECT_EQ(m_module.GetLockCount(), 1);
    EXPECT_EQ(m_module.DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(a->AddRef(), 2u);
    EXPECT_EQ(a->Release(), 1u);
    EXPECT_EQ(a->Release(), 0u);
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(m_module.DllCanUnloadNow(), S_OK);
}

// An object with state of its own, to see that a block the thread kept is made a new object.
class CTestTally : public CComObjectRootEx<CComSingleThreadModel>, public ITestA {
public:
    BEGIN_COM_MAP(CTestTally)
    COM_INTERFACE_ENTRY(ITestA)
    END_COM_MAP()
    LONG GetA() override { return m_lTally; }
    // The test overwrites this 3 with 99 before destroying the object. Reading 3 from the next
    // object shows that its initialisers ran and nothing of the old block showed through.
    LONG m_lTally = 3;
    // Forty bytes of padding give this class another size than CTestThing, so the pool is
    // exercised with two block sizes.
    double m_dPad[5] = {};
};

// Objects take their memory from the thread's kept blocks: the block of a destroyed object serves the next
// object of its size as a new object, and objects destroyed on another thread than their own, and objects of
// every size, are made and freed whole.
TEST_F(AtlObjectTest, ObjectsAreMadeNewInKeptBlocksOnEveryThread) {
    CComObject<CTestTally>* first = nullptr;
    ASSERT_EQ(CComObject<CTestTally>::CreateInstance(&first), S_OK);
    // CComObject's own CreateInstance returns an object with a count of zero, so the caller must
    // AddRef before a Release can destroy it. The count of 1 checked on the second object shows
    // the same.
    first->AddRef();
    first->m_lTally = 99;
    // Kept for comparing addresses; it is not dereferenced once the object is gone.
    void* const block = first;
    first->Release();
    CComObject<CTestTally>* second = nullptr;
    ASSERT_EQ(CComObject<CTestTally>::CreateInstance(&second), S_OK);
    // The same address can be expected only while pooling is on. The checks after it hold with or
    // without the pool.
    if (KvBlockPool::IsPooling())
        EXPECT_EQ(static_cast<void*>(second), block);
    EXPECT_EQ(second->GetA(), 3);
    EXPECT_EQ(second->AddRef(), 1u);
    EXPECT_EQ(m_module.GetLockCount(), 1);

    // Made here, destroyed there, and the other way round, for two sizes.
    std::vector<ITestA*> things, tallies;
    for (int i = 0; i < 300; ++i) {
        things.push_back(nullptr);
        // The element is added first so that CreateInstance can write straight into it. The vector
        // does not grow between the two steps, so the address stays valid.
        ASSERT_EQ(CTestThing::CreateInstance(&things.back()), S_OK);
    }
    std::thread([&] {
        for (ITestA* t : things)
            t->Release();
        for (int i = 0; i < 300; ++i) {
            CComObject<CTestTally>* p = nullptr;
            // A failure just ends the loop; the size check after the join then reports fewer than
            // 300 tallies.
            if (FAILED(CComObject<CTestTally>::CreateInstance(&p)))
                break;
            p->AddRef();
            tallies.push_back(p);
        }
    }).join();
    // The join comes before these reads, so g_alive and the vector need no lock.
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(tallies.size(), 300u);
    for (ITestA* t : tallies) {
        EXPECT_EQ(t->GetA(), 3);
        t->Release();
    }
    EXPECT_EQ(second->Release(), 0u);
    // The 600 objects that crossed threads and the two made first have each returned their module
    // lock, whichever thread destroyed them.
    EXPECT_EQ(m_module.GetLockCount(), 0);
}

TEST_F(AtlObjectTest, ClassFactoryFromTheObjectMap) {
    CComPtr<IClassFactory> cf;
    ASSERT_EQ(m_module.DllGetClassObject(CLSID_TestThing, IID_IClassFactory, reinterpret_cast<void**>(&cf)),
              S_OK);
    // A factory held by the host keeps the module locked; the map's own reference does not.
    EXPECT_EQ(m_module.DllCanUnloadNow(), S_FALSE);
    CComPtr<ITestA> a;
    ASSERT_EQ(cf->CreateInstance(nullptr, uuidof<ITestA>(), reinterpret_cast<void**>(&a)), S_OK);
    EXPECT_EQ(a->GetA(), 1);
    // The object and the factory each lock the module, so both must go before it may unload.
    a.Release();
    cf.Release();
    EXPECT_EQ(m_module.DllCanUnloadNow(), S_OK);

    ASSERT_EQ(m_module.DllGetClassObject(CLSID_TestThing, IID_IClassFactory, reinterpret_cast<void**>(&cf)),
              S_OK);
    // LockServer acts on the module and not on this factory pointer: the lock outlasts cf, and a
    // factory pointer fetched later can undo it.
    EXPECT_EQ(cf->LockServer(TRUE), S_OK);
    cf.Release();
    EXPECT_EQ(m_module.DllCanUnloadNow(), S_FALSE);
    ASSERT_EQ(m_module.DllGetClassObject(CLSID_TestThing, IID_IClassFactory, reinterpret_cast<void**>(&cf)),
              S_OK);
    EXPECT_EQ(cf->LockServer(FALSE), S_OK);
    cf.Release();
    EXPECT_EQ(m_module.DllCanUnloadNow(), S_OK);

    void* none = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(m_module.DllGetClassObject(CLSID_NULL, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(AtlObjectTest, AggregationDelegatesToTheOuterUnknown) {
    CComPtr<IClassFactory> cf;
    ASSERT_EQ(m_module.DllGetClassObject(CLSID_TestThing, IID_IClassFactory, reinterpret_cast<void**>(&cf)),
              S_OK);

    COuter outer;
    void* bad = nullptr;
    // With an outer unknown, any id but IID_IUnknown is refused, even one that the class
    // implements.
    EXPECT_EQ(cf->CreateInstance(&outer, uuidof<ITestA>(), &bad), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(outer.Init(cf), S_OK);
    EXPECT_EQ(g_alive, 1);

    ITestA* a = nullptr;
    ASSERT_EQ(outer.QueryInterface(uuidof<ITestA>(), reinterpret_cast<void**>(&a)), S_OK);
    EXPECT_EQ(outer.m_ref, 2u); // the inner object's interface counts on the outer unknown
    // Identity: IUnknown through the aggregated interface is the outer one; ITestC is reached from the inner
    // part.
    IUnknown* unk = nullptr;
    // The outer count goes 1, 2 with a, 3 with unk, back to 2, 3 with c, 2, and 1 at the end. Each
    // of these calls through the inner object's interface lands on COuter.
    ASSERT_EQ(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    EXPECT_EQ(unk, static_cast<IUnknown*>(static_cast<ITestC*>(&outer)));
    unk->Release();
    ITestC* c = nullptr;
    EXPECT_EQ(a->QueryInterface(uuidof<ITestC>(), reinterpret_cast<void**>(&c)), S_OK);
    c->Release();
    a->Release();
    EXPECT_EQ(outer.m_ref, 1u);
}

TEST_F(AtlObjectTest, NotAggregatableClassRefusesAnOuterUnknown) {
    CComPtr<IClassFactory> cf;
    ASSERT_EQ(m_module.DllGetClassObject(CLSID_TestLoner, IID_IClassFactory, reinterpret_cast<void**>(&cf)),
              S_OK);
    COuter outer;
    IUnknown* inner = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(cf->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(inner, nullptr);
    CComPtr<ITestA> a;
    ASSERT_EQ(cf->CreateInstance(nullptr, uuidof<ITestA>(), reinterpret_cast<void**>(&a)), S_OK);
    EXPECT_EQ(a->GetA(), 10);
}

HRESULT TestGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
// CoRegisterInprocServer takes a plain function, so the module reaches it through this pointer. It
// must be set before the function is called, and it points into one test's fixture, so it is valid
// for that test alone.
CAtlDllModule* g_testModule = nullptr;
HRESULT TestGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return g_testModule->DllGetClassObject(rclsid, riid, ppv);
}

TEST_F(AtlObjectTest, CoCreateInstanceFindsRegisteredServersAndClassObjects) {
    CComPtr<ITestA> a;
    // The module's object map alone does not make a class visible to CoCreateInstance; a server or
    // a class object has to be registered.
    EXPECT_EQ(a.CoCreateInstance(CLSID_TestThing), REGDB_E_CLASSNOTREG);

    g_testModule = &m_module;
    DWORD server = 0;
    ASSERT_EQ(CoRegisterInprocServer(&TestGetClassObject, &server), S_OK);
    ASSERT_EQ(a.CoCreateInstance(CLSID_TestThing), S_OK);
    EXPECT_EQ(a->GetA(), 1);
    EXPECT_EQ(CoRevokeInprocServer(server), S_OK);
    // A cookie is good for one revocation.
    EXPECT_EQ(CoRevokeInprocServer(server), CO_E_OBJNOTREG);

    // A registered class object takes precedence and is released when revoked.
    CComPtr<IUnknown> cf;
    ASSERT_EQ(m_module.DllGetClassObject(CLSID_TestLoner, IID_IUnknown, reinterpret_cast<void**>(&cf)), S_OK);
    DWORD cookie = 0;
    // CTestLoner's factory is registered under CTestThing's id, so a GetA of 10 and not 1 shows
    // that this class object served the request.
    ASSERT_EQ(CoRegisterClassObject(CLSID_TestThing, cf, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    ASSERT_EQ(a.CoCreateInstance(CLSID_TestThing), S_OK);
    EXPECT_EQ(a->GetA(), 10);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(a.CoCreateInstance(CLSID_TestThing), REGDB_E_CLASSNOTREG);
}

TEST_F(AtlObjectTest, GlobalInterfaceTableKeepsAReference) {
    CComPtr<IGlobalInterfaceTable> git;
    ASSERT_EQ(m_module.GetGITPtr(&git), S_OK);
    EXPECT_EQ(m_module.GetGITPtr(nullptr), E_POINTER);
    DWORD cookie = 0;
    {
        // The local pointer goes at the end of this block, which leaves the table's reference as
        // the one keeping the object alive.
        CComPtr<ITestA> a;
        ASSERT_EQ(CTestThing::CreateInstance(&a), S_OK);
        ASSERT_EQ(git->RegisterInterfaceInGlobal(a, uuidof<ITestA>(), &cookie), S_OK);
    }
    EXPECT_EQ(g_alive, 1);
    CComPtr<ITestB> b;
    // The object was registered as ITestA but is asked for as ITestB, so the table has to query
    // for the requested interface.
    ASSERT_EQ(git->GetInterfaceFromGlobal(cookie, uuidof<ITestB>(), reinterpret_cast<void**>(&b)), S_OK);
    EXPECT_EQ(b->GetB(), 2);
    // Without this release the object would outlive the revocation and g_alive could not drop to
    // 0.
    b.Release();
    EXPECT_EQ(git->RevokeInterfaceFromGlobal(cookie), S_OK);
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(git->RevokeInterfaceFromGlobal(cookie), E_INVALIDARG);
}

TEST(ComPtr, HoldsExactlyOneReference) {
    // Counter lives on the stack and starts at 1, so every change in ref comes from the smart
    // pointers: a copy adds one, a move adds none.
    struct Counter : ITestC {
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return ++ref; }
        ULONG Release() override { return --ref; }
        ULONG ref = 1;
    } obj;
    {
        CComPtr<ITestC> p(&obj);
        EXPECT_EQ(obj.ref, 2u);
        CComPtr<ITestC> q = p;
        EXPECT_EQ(obj.ref, 3u);
        CComPtr<ITestC> r = std::move(q);
        EXPECT_EQ(obj.ref, 3u);
        p = r; // same object: unchanged
        EXPECT_EQ(obj.ref, 3u);
        ITestC* raw = nullptr;
        EXPECT_EQ(r.CopyTo(&raw), S_OK);
        EXPECT_EQ(obj.ref, 4u);
        raw->Release();
        r = nullptr;
        // q was emptied by the move and r by the assignment, which leaves p's reference on top of
        // the initial one.
        EXPECT_EQ(obj.ref, 2u);
    }
    EXPECT_EQ(obj.ref, 1u);
}

} // namespace
