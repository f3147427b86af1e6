// Registration from registry script resources, and CoCreateInstance of a class that only the registry knows:
// the library named by InprocServer32 is loaded and asked through its DllGetClassObject.
#include "platform/com/AtlBaseModule.h"
#include "platform/com/AtlCom.h"
#include "platform/com/ComPtr.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"
#include "platform/win/Resource.h"
#include "platform/win/Utf.h"
#include "tests/platform/server/ITestServerThing.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#ifndef PRAVEL_TEST_SERVER_PATH
#error "the test server's path is given by the build"
#endif

namespace {

// The fixture loads the test server library, makes it the current ATL module instance and attaches
// the registry script to it, so that registering through CModelModule writes that library's path
// under the class id. One test then creates the object purely from those registry entries and
// undoes the registration; the other removes the script first and expects registration to fail and
// the class to stay unknown. The module instance, registry and class table are process-wide, so
// TearDown has to put each of them back.
constexpr CLSID CLSID_TestServerThing = pravel::com::GuidLiteral("{22222222-0000-4000-8000-0000000000AA}");
constexpr UINT kScriptId = 301;

// The class as this program registers it: its script names the test server as the module.
class CTestServerThingReg : public CComObjectRootEx<CComSingleThreadModel>,
                            public ITestServerThing,
                            public CComCoClass<CTestServerThingReg, &CLSID_TestServerThing> {
public:
    // This id must be the one under which SetUp registers kScript, or registration finds no
    // script.
    DECLARE_REGISTRY_RESOURCEID(kScriptId)
    BEGIN_COM_MAP(CTestServerThingReg)
    COM_INTERFACE_ENTRY(ITestServerThing)
    END_COM_MAP()
    LONG Answer() override { return 0; }
};

BEGIN_OBJECT_MAP(RegObjectMap)
OBJECT_ENTRY(CLSID_TestServerThing, CTestServerThingReg)
END_OBJECT_MAP()

const char kScript[] =
    "HKCR\n{\n"
    "  Test.Thing.1 = s 'Test Thing' { CLSID = s '{22222222-0000-4000-8000-0000000000AA}' }\n"
    "  NoRemove CLSID\n  {\n"
    "    ForceRemove {22222222-0000-4000-8000-0000000000AA} = s 'Test Thing'\n    {\n"
    "      InprocServer32 = s '%MODULE%' { val ThreadingModel = s '%MODEL%' }\n"
    "    }\n  }\n}\n";

// Yields "<missing>" only when the key cannot be opened; a key without a default value gives an
// empty string, because the buffer starts zeroed. Two bytes are held back from the size, 2048 - 2
// = 2046, so the last character stays a terminator.
std::u16string ReadDefault(const char16_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return u"<missing>";
    OLECHAR buf[1024] = {};
    DWORD cb = sizeof buf - 2;
    RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(buf), &cb);
    RegCloseKey(key);
    return buf;
}

class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_lib = dlopen(PRAVEL_TEST_SERVER_PATH, RTLD_NOW);
        ASSERT_NE(m_lib, nullptr) << dlerror();
        // The module being registered is the test server: its file name becomes %MODULE%.
        HMODULE server = pravel::win::ModuleFromAddress(dlsym(m_lib, "DllGetClassObject"));
        ASSERT_NE(server, nullptr);
        m_oldInst = _AtlBaseModule.GetModuleInstance();
        // The old instance is saved just before this, since TearDown restores it for the other
        // tests in the process.
        _AtlBaseModule.SetModuleInstance(server);
        pravel::win::RegisterResource(server, u"REGISTRY", MAKEINTRESOURCEW(kScriptId), kScript,
                                      sizeof kScript - 1);
        m_server = server;
    }
    // The library is closed last, because dlclose may unmap its code while the resources, module
    // instance or class table still refer to it.
    void TearDown() override {
        pravel::win::UnregisterModuleResources(m_server);
        _AtlBaseModule.SetModuleInstance(m_oldInst);
        RegistryResetForTests();
        pravel::com::ResetClassTableForTests();
        if (m_lib)
            dlclose(m_lib);
    }
    class CModelModule : public CAtlDllModule {
    public:
        CModelModule() : CAtlDllModule(RegObjectMap) {}
        // Supplies %MODEL%, so the script's ThreadingModel becomes "Apartment".
        HRESULT AddCommonRGSReplacements(CRegObject* r) override {
            return r->AddReplacement(u"MODEL", u"Apartment");
        }
    };
    CModelModule m_module;
    void* m_lib = nullptr;
    HMODULE m_server = nullptr;
    HINSTANCE m_oldInst = nullptr;
};

TEST_F(RegistrationTest, RegistersTheScriptAndServesTheClassFromTheRegisteredLibrary) {
    ASSERT_EQ(m_module.RegisterServer(TRUE), S_OK);
    OLECHAR path[4096];
    DWORD n = GetModuleFileNameW(m_server, path, 4096);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(ReadDefault(u"CLSID\\{22222222-0000-4000-8000-0000000000AA}\\InprocServer32"),
              std::u16string(path, n));
    EXPECT_EQ(ReadDefault(u"Test.Thing.1\\CLSID"), u"{22222222-0000-4000-8000-0000000000AA}");

    CComPtr<ITestServerThing> thing;
    ASSERT_EQ(thing.CoCreateInstance(CLSID_TestServerThing), S_OK);
    EXPECT_EQ(thing->Answer(), 42); // the server's object, not this program's class
    thing.Release();

    // Unregistering runs the same script backwards. CLSID is marked NoRemove, so only the class
    // key below it goes, along with Test.Thing.1.
    ASSERT_EQ(m_module.UnregisterServer(TRUE), S_OK);
    EXPECT_EQ(ReadDefault(u"CLSID\\{22222222-0000-4000-8000-0000000000AA}"), u"<missing>");
    EXPECT_EQ(ReadDefault(u"Test.Thing.1"), u"<missing>");
}

TEST_F(RegistrationTest, AMissingScriptFailsTheRegistration) {
    // Takes away the script that SetUp registered; TearDown's own call then finds nothing left to
    // remove.
    pravel::win::UnregisterModuleResources(m_server);
    EXPECT_EQ(m_module.RegisterServer(TRUE), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    CComPtr<ITestServerThing> thing;
    EXPECT_EQ(thing.CoCreateInstance(CLSID_TestServerThing), REGDB_E_CLASSNOTREG);
}

} // namespace
