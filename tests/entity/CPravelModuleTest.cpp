// The library's module: the object map of the 40 classes, class factories and the lock count, and
// registration of the application id, the classes and the type library in the platform registry.
#include "src/entity/CPravelModule.h"

#include "src/idl/PravelLib.h"
#include "src/idl/PravelScripts.h"
#include "tests/platform/RegistryDump.h"
#include "tests/support/CountedUnknown.h"
#include "tests/support/HostFixture.h"

#include "platform/com/AtlBaseModule.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/win/Module.h"
#include "platform/win/Resource.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using pravel::win::Utf16ToUtf8;

// The object map as the library's documentation lists it: index, coclass, class id, script, ProgID.
struct ExpectedClass {
    int index;
    const char16_t* coclass;
    const char* clsid;
    UINT script;
    const char16_t* progId;
};

constexpr ExpectedClass kExpected[] = {
    {0, u"CKvDbText", "{76D76221-4358-465D-BC53-4449B3004657}", 102, u"Pravel.CKvDbText"},
    {1, u"KvAttribute", "{60D85BAF-4D2E-4000-84F0-E77D42FB999C}", 126, u"ZvxDb.KvAttribute"},
    {2, u"KvAttributeDefine", "{E218226D-DD73-4A9D-AA95-764B4D3BC072}", 138, u"Pravel.KvAttributeDefine"},
    {3, u"KvCappSpecialSign", "{C3EB451B-82AD-4F07-8334-BDEA54CA2E0B}", 147, u"Pravel.KvCappSpecialSign"},
    {4, u"KvDbCurveText", "{49C3031E-DECE-4313-85F3-496BC8C488AD}", 140, u"Pravel.KvDbCurveText"},
    {5, u"KvDbDim2LnsAng", "{5F9490D4-B797-4119-90B1-93668E2DB71A}", 105, u"Pravel.KvDbDim2LnsAng"},
    {6, u"KvDbDim3PtsAng", "{D0E58C76-F166-4241-9943-62E6113A9DA4}", 106, u"Pravel.KvDbDim3PtsAng"},
    {7, u"KvDbDimAngTol", "{F66EE0F2-398B-43EC-9F39-67CFE86A8D76}", 130, u"Pravel.KvDbDimAngTol"},
    {8, u"KvDbDimArcLen", "{9EA8F853-FF24-41B9-A1F7-900C725BD212}", 122, u"Pravel.KvDbDimArcLen"},
    {9, u"KvDbDimAssemTol", "{6DD08E89-C4EB-4227-A647-22CF9B1CED92}", 129, u"Pravel.KvDbDimAssemTol"},
    {10, u"KvDbDimBigArc", "{5744B3D8-69BD-417F-9EA1-9E818DD7C25F}", 112, u"Pravel.KvDbDimBigArc"},
    {11, u"KvDbDimCenterHole", "{B9B73A2B-6285-40D2-AD98-E1618318805D}", 139, u"Pravel.KvDbDimCenterHole"},
    {12, u"KvDbDimChamfer", "{86E4FACF-EC82-45C2-8C00-C6A37E4E1C77}", 121, u"Pravel.KvDbDimChamfer"},
    {13, u"KvDbDimCoord", "{5C8A71DF-BBDE-4A0C-9ACF-F581874E33C3}", 113, u"Pravel.KvDbDimCoord"},
    {14, u"KvDbDimCrdLeader", "{B0449DCD-3D88-4A88-931A-D2BF00216E37}", 118, u"Pravel.KvDbDimCrdLeader"},
    {15, u"KvDbDimCrdList", "{131E29F6-4EF8-4503-829C-451ACF7848C9}", 145, u"Pravel.KvDbDimCrdList"},
    {16, u"KvDbDimCuts", "{4B35DD46-6DDB-4B03-B233-51C18F214CF1}", 136, u"Pravel.KvDbDimCuts"},
    {17, u"KvDbDimDatum", "{EBE7FAA2-A9DB-4C6D-A156-5BA4ED6DF79A}", 137, u"Pravel.KvDbDimDatum"},
    {18, u"KvDbDimDevTol", "{58F36DA0-DD58-49C2-9AAB-AE71B69084A7}", 127, u"Pravel.KvDbDimDevTol"},
    {19, u"KvDbDimDia", "{F391CB78-240A-4FBD-9E3F-4F19572391FC}", 108, u"Pravel.KvDbDimDia"},
    {20, u"KvDbDimension", "{4C72A532-B794-4670-BCCB-1D7A740CBE58}", 146, u"Pravel.KvDbDimension"},
    {21, u"KvDbDimGeoTol", "{9B79570D-4D57-4286-8105-AB9CE81C7F6C}", 132, u"Pravel.KvDbDimGeoTol"},
    {22, u"KvDbDimHalf", "{76D19095-DB03-4734-8A2E-178E1E7EC320}", 110, u"Pravel.KvDbDimHalf"},
    {23, u"KvDbDimHolePos", "{01B15578-86A4-4FDA-BD14-FE50BC770905}", 115, u"Pravel.KvDbDimHolePos"},
    {24, u"KvDbDimLeader", "{CC8682E6-A8CF-4A4F-AA36-C600B07AA69C}", 114, u"Pravel.KvDbDimLeader"},
    {25, u"KvDbDimLinear", "{1DA848B5-8C84-4C11-80D6-45CF9B26AA48}", 104, u"Pravel.KvDbDimLinear"},
    {26, u"KvDbDimOriAlign", "{AAEA3E06-24AB-42B8-B915-18EB2F843F03}", 116, u"Pravel.KvDbDimOriAlign"},
    {27, u"KvDbDimOrigin", "{0BDF94E2-0699-4CE6-94F8-DEE137AE16B4}", 117, u"Pravel.KvDbDimOrigin"},
    {28, u"KvDbDimPitch", "{432AC627-53CA-4496-A18C-53767F5AA8DF}", 120, u"Pravel.KvDbDimPitch"},
    {29, u"KvDbDimRad", "{ABA4BD1E-D922-4B4D-931E-7F4C9D6919E7}", 107, u"Pravel.KvDbDimRad"},
    {30, u"KvDbDimRay", "{6C3F45A2-C70A-44F6-949C-9EFFEA7C0333}", 111, u"Pravel.KvDbDimRay"},
    {31, u"KvDbDimRough", "{64E92135-BB0B-4C37-BEE3-E7DCDABF179E}", 133, u"Pravel.KvDbDimRough"},
    {32, u"KvDbDimSymTol", "{95FBBA61-F9BD-4840-AB90-5CA1084910B2}", 128, u"Pravel.KvDbDimSymTol"},
    {33, u"KvDbDimTaper", "{27D28DA4-5705-40F5-A8E2-395E3F12113A}", 119, u"Pravel.KvDbDimTaper"},
    {34, u"KvDbDimWeld", "{715D1A14-EE95-44E1-9C8C-354663460573}", 135, u"Pravel.KvDbDimWeld"},
    {35, u"KvFontLib", "{FF65B6AD-0022-418B-B417-D95FC8D1DCE0}", 123, u"Pravel.KvFontLib"},
    {36, u"KvGeoTol", "{63A648B2-81F7-4A60-B62B-8847E702D935}", 131, u"Pravel.KvGeoTol"},
    {37, u"KvGeoTolColl", "{E938A6CD-E3B1-4226-825F-5D9CF946D355}", 142, u"Pravel.KvGeoTolColl"},
    {38, u"KvWeld", "{CF2B150C-8FC3-4F52-A5A7-53C135132CA8}", 134, u"Pravel.KvWeld"},
    {39, u"KvWeldColl", "{B7D5E71F-4731-4D2F-8D66-725F0DC123E2}", 143, u"Pravel.KvWeldColl"},
};

constexpr const char16_t* kLibId = u"{25F3ECEF-D553-4939-93B6-E84B023588E9}";
constexpr const char16_t* kAppId = u"{EDFF0CBE-E364-46F0-B0D5-5BC1643BADB5}";

CLSID ClsidOf(const ExpectedClass& c) {
    CLSID clsid{};
    pravel::com::ParseGuid(std::string_view(c.clsid), clsid);
    return clsid;
}

std::u16string U16(const char* ascii) {
    return pravel::win::Utf8ToUtf16(ascii);
}

HMODULE LibraryModule() {
    return pravel::win::ModuleFromAddress(reinterpret_cast<const void*>(&DllGetClassObject));
}

std::u16string LibraryPath() {
    OLECHAR path[4096];
    const DWORD n = GetModuleFileNameW(LibraryModule(), path, 4096);
    return std::u16string(path, n);
}

// The text of a REG_SZ value under HKEY_CLASSES_ROOT (null name: the default value); nothing when the key or
// the value is missing.
std::optional<std::u16string> Value(const std::u16string& path, const char16_t* name = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    OLECHAR buf[2048] = {};
    DWORD cb = sizeof buf - 2, type = 0;
    const LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &cb);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    std::u16string s(buf, cb / 2);
    while (!s.empty() && s.back() == 0)
        s.pop_back();
    return s;
}

bool KeyExists(const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The names of a key's subkeys.
std::set<std::u16string> SubKeys(const std::u16string& path) {
    std::set<std::u16string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        OLECHAR name[256];
        DWORD cch = 256;
        if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.insert(std::u16string(name, cch));
    }
    RegCloseKey(key);
    return names;
}

void SetString(const std::u16string& path, const char16_t* name, std::u16string_view text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                   static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(key);
}

std::string DumpClassesRoot() {
    return pravel::test::DumpRegistry(HKEY_CLASSES_ROOT);
}

class PravelRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegistryResetForTests();
        m_lcid = GetThreadLocale();
    }
    void TearDown() override {
        SetThreadLocale(m_lcid);
        KvInstallPravelResources(LibraryModule());
        RegistryResetForTests();
    }
    // Replaces one script of the library by text that the registrar refuses.
    static void BreakScript(UINT id) {
        static const char kBroken[] = "HKCR { unterminated";
        pravel::win::RegisterResource(LibraryModule(), u"REGISTRY", MAKEINTRESOURCEW(static_cast<WORD>(id)),
                                      kBroken, sizeof kBroken - 1);
    }
    LCID m_lcid = 0;
};

TEST(PravelModule, ObjectMapListsTheFortyClassesInOrderWithTheirScripts) {
    const _ATL_OBJMAP_ENTRY* map = _AtlModule.GetObjectMap();
    for (const ExpectedClass& c : kExpected) {
        SCOPED_TRACE(c.index);
        ASSERT_NE(map[c.index].pclsid, nullptr);
        EXPECT_EQ(Utf16ToUtf8(pravel::com::GuidToString(*map[c.index].pclsid)), c.clsid);
        // The script of that number is the one that registers the class id.
        HRSRC res =
            FindResourceW(LibraryModule(), MAKEINTRESOURCEW(static_cast<WORD>(c.script)), u"REGISTRY");
        ASSERT_NE(res, nullptr);
        const std::string text(static_cast<const char*>(LockResource(LoadResource(LibraryModule(), res))),
                               SizeofResource(LibraryModule(), res));
        EXPECT_NE(text.find(c.clsid), std::string::npos);
    }
    EXPECT_EQ(map[40].pclsid, nullptr);
}

TEST(PravelModule, ClassesNotInTheLibraryAreNotAvailable) {
    const CLSID unknown = pravel::com::GuidLiteral("{0BADC1A5-0000-4000-8000-000000000001}");
    for (const ExpectedClass& c : kExpected) {
        if (PravelObjectMapServes(ClsidOf(c)))
            continue;
        SCOPED_TRACE(c.index);
        IClassFactory* cf = reinterpret_cast<IClassFactory*>(0x1);
        EXPECT_EQ(DllGetClassObject(ClsidOf(c), IID_IClassFactory, reinterpret_cast<void**>(&cf)),
                  CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(cf, nullptr);
    }
    IClassFactory* cf = nullptr;
    EXPECT_EQ(DllGetClassObject(unknown, IID_IClassFactory, reinterpret_cast<void**>(&cf)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllGetClassObject(unknown, IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_FALSE(PravelObjectMapInstall(unknown, nullptr, nullptr));
}

TEST(PravelModule, LibraryStartUpSucceeds) {
    EXPECT_EQ(DllMain(LibraryModule(), DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(LibraryModule(), DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(_AtlModule.m_libid, LIBID_PravelLib);
    EXPECT_EQ(_AtlBaseModule.GetModuleInstance(), LibraryModule());
    std::u16string_view name;
    ASSERT_TRUE(pravel::win::FindStringResource(LibraryModule(), IDS_PROJNAME, name));
    EXPECT_EQ(name, u"Pravel");
}

TEST(PravelModule, GlobalInterfaceTableIsMadeOnceAndKept) {
    EXPECT_EQ(_AtlModule.GetGITPtr(nullptr), E_POINTER);
    CComPtr<IGlobalInterfaceTable> a, b;
    ASSERT_EQ(_AtlModule.GetGITPtr(&a), S_OK);
    ASSERT_EQ(_AtlModule.GetGITPtr(&b), S_OK);
    EXPECT_NE(a.p, nullptr);
    EXPECT_EQ(a.p, b.p);
}

// A class standing in for one of the map's classes, to see the map serve a class that has joined it.
struct IModuleProbe : IUnknown {
    PRAVEL_UUID(IModuleProbe, "{4F1D9C2A-7B1E-4E07-9A43-2C5B0D7E6A11}");
    virtual LONG Answer() = 0;
};

class CModuleProbe : public CComObjectRootEx<CComSingleThreadModel>,
                     public IModuleProbe,
                     public CComCoClass<CModuleProbe> {
public:
    BEGIN_COM_MAP(CModuleProbe)
    COM_INTERFACE_ENTRY(IModuleProbe)
    END_COM_MAP()
    LONG Answer() override { return 42; }
};

class PravelModuleServingTest : public ::testing::Test {
protected:
    static constexpr int kEntry = 38;
    void SetUp() override {
        m_saved = _AtlModule.GetObjectMap()[kEntry];
        ReleaseCachedFactory();
        ASSERT_TRUE(PravelObjectMapInstall(*m_saved.pclsid,
                                           &CModuleProbe::_ClassFactoryCreatorClass::CreateInstance,
                                           &CModuleProbe::_CreatorClass::CreateInstance));
    }
    void TearDown() override {
        ReleaseCachedFactory();
        PravelObjectMapInstall(*m_saved.pclsid, m_saved.pfnGetClassObject, m_saved.pfnCreateInstance);
    }
    static void ReleaseCachedFactory() {
        _ATL_OBJMAP_ENTRY& e = _AtlModule.GetObjectMap()[kEntry];
        if (e.pCF != nullptr)
            e.pCF->Release();
        e.pCF = nullptr;
    }
    CComPtr<IClassFactory> Factory() const {
        CComPtr<IClassFactory> cf;
        EXPECT_EQ(DllGetClassObject(*m_saved.pclsid, IID_IClassFactory, reinterpret_cast<void**>(&cf)), S_OK);
        return cf;
    }
    _ATL_OBJMAP_ENTRY m_saved{};
};

// Every class of the library can be aggregated but the special sign (entry 3), whose creator refuses an outer
// unknown.
TEST(PravelModule, TheServedClassesAggregateExceptTheSpecialSign) {
    KvTestHost host;
    // The attribute classes make their inner text through the host, which finds it in the library.
    DWORD server = 0;
    ASSERT_EQ(CoRegisterInprocServer(&DllGetClassObject, &server), S_OK);
    EXPECT_TRUE(PravelObjectMapServes(ClsidOf(kExpected[35]))); // the font library
    for (const ExpectedClass& c : kExpected) {
        if (!PravelObjectMapServes(ClsidOf(c)))
            continue;
        SCOPED_TRACE(c.index);
        CComPtr<IClassFactory> cf;
        ASSERT_EQ(DllGetClassObject(ClsidOf(c), IID_IClassFactory, reinterpret_cast<void**>(&cf)), S_OK);
        pravel::test::CountedUnknown outer;
        CComPtr<IUnknown> inner;
        EXPECT_EQ(cf->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)),
                  c.index == 3 ? CLASS_E_NOAGGREGATION : S_OK);
        CComPtr<IUnknown> plain;
        EXPECT_EQ(cf->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&plain)), S_OK);
    }
    CoRevokeInprocServer(server);
}

TEST_F(PravelModuleServingTest, AJoinedClassIsServedByOneKeptFactory) {
    ASSERT_EQ(DllCanUnloadNow(), S_OK);
    CComPtr<IClassFactory> cf = Factory();
    ASSERT_NE(cf.p, nullptr);
    EXPECT_EQ(Factory().p, cf.p);
    EXPECT_TRUE(PravelObjectMapServes(*m_saved.pclsid));

    CComPtr<IModuleProbe> probe;
    ASSERT_EQ(cf->CreateInstance(nullptr, uuidof<IModuleProbe>(), reinterpret_cast<void**>(&probe)), S_OK);
    EXPECT_EQ(probe->Answer(), 42);
}

TEST_F(PravelModuleServingTest, UnloadWaitsForObjectsFactoriesAndServerLocks) {
    ASSERT_EQ(DllCanUnloadNow(), S_OK);
    CComPtr<IModuleProbe> probe;
    {
        CComPtr<IClassFactory> cf = Factory();
        EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // a factory held by the caller
        ASSERT_EQ(cf->CreateInstance(nullptr, uuidof<IModuleProbe>(), reinterpret_cast<void**>(&probe)),
                  S_OK);
        EXPECT_EQ(cf->LockServer(TRUE), S_OK);
    }
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // the object and the server lock
    probe.Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // the server lock
    EXPECT_EQ(Factory()->LockServer(FALSE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_OK); // the map's own reference to its factory does not count
}

TEST_F(PravelModuleServingTest, AnAggregatedObjectGivesOnlyItsInnerUnknown) {
    pravel::test::CountedUnknown outer;
    CComPtr<IUnknown> inner;
    EXPECT_EQ(Factory()->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    CComPtr<IModuleProbe> probe;
    EXPECT_EQ(Factory()->CreateInstance(&outer, uuidof<IModuleProbe>(), reinterpret_cast<void**>(&probe)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(probe.p, nullptr);
}

TEST_F(PravelRegistrationTest, EveryClassIsRegisteredUnderItsProgIdsAndClassId) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const std::u16string module = LibraryPath();
    for (const ExpectedClass& c : kExpected) {
        SCOPED_TRACE(c.index);
        const std::u16string clsid = U16(c.clsid), progId = c.progId, versioned = progId + u".1";
        const std::u16string desc = std::u16string(c.coclass) + u" Class";
        const std::u16string key = u"CLSID\\" + clsid;
        // The deviations of the four special scripts.
        const std::u16string clsidProgId = c.index == 0 ? u"Pravel.KvDbText.1" : versioned;
        const std::u16string typeLib = c.index == 1 ? u"{4CE86196-690E-4374-8B35-A9950A5D0970}"
                                       : (c.index == 3 || c.index == 20 || c.index == 35) ? u"{}"
                                                                                          : kLibId;
        const std::optional<std::u16string> threading =
            c.index == 3 ? std::nullopt : std::optional<std::u16string>(u"Apartment");

        EXPECT_EQ(Value(versioned), desc);
        EXPECT_EQ(Value(versioned + u"\\CLSID"), clsid);
        EXPECT_EQ(SubKeys(versioned), (std::set<std::u16string>{u"CLSID"}));
        EXPECT_EQ(Value(progId), desc);
        EXPECT_EQ(Value(progId + u"\\CLSID"), clsid);
        EXPECT_EQ(Value(progId + u"\\CurVer"), versioned);
        EXPECT_EQ(SubKeys(progId), (std::set<std::u16string>{u"CLSID", u"CurVer"}));
        EXPECT_EQ(Value(key), desc);
        EXPECT_EQ(Value(key, u"AppID"), kAppId);
        EXPECT_EQ(Value(key + u"\\ProgID"), clsidProgId);
        EXPECT_EQ(Value(key + u"\\VersionIndependentProgID"), progId);
        EXPECT_TRUE(KeyExists(key + u"\\Programmable"));
        EXPECT_EQ(Value(key + u"\\Programmable"), std::nullopt);
        EXPECT_EQ(Value(key + u"\\InprocServer32"), module);
        EXPECT_EQ(Value(key + u"\\InprocServer32", u"ThreadingModel"), threading);
        EXPECT_EQ(Value(key + u"\\TypeLib"), typeLib);
        EXPECT_EQ(SubKeys(key), (std::set<std::u16string>{u"InprocServer32", u"Programmable", u"ProgID",
                                                          u"TypeLib", u"VersionIndependentProgID"}));
    }
    EXPECT_EQ(SubKeys(u"CLSID").size(), 40u);
    // Nothing else at the root: the two ProgIDs of each class and the four shared roots.
    EXPECT_EQ(SubKeys(u"").size(), 80u + 4u);
}

TEST_F(PravelRegistrationTest, TheFourDeviatingScriptsWriteWhatTheySay) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    // The text class's class id names a ProgID other than the one that leads to it.
    EXPECT_EQ(Value(u"CLSID\\{76D76221-4358-465D-BC53-4449B3004657}\\ProgID"), u"Pravel.KvDbText.1");
    EXPECT_EQ(Value(u"Pravel.CKvDbText.1\\CLSID"), u"{76D76221-4358-465D-BC53-4449B3004657}");
    EXPECT_FALSE(KeyExists(u"Pravel.KvDbText.1"));
    // The attribute registers under another prefix and another type library.
    EXPECT_EQ(Value(u"ZvxDb.KvAttribute.1\\CLSID"), u"{60D85BAF-4D2E-4000-84F0-E77D42FB999C}");
    EXPECT_FALSE(KeyExists(u"Pravel.KvAttribute"));
    EXPECT_EQ(Value(u"CLSID\\{60D85BAF-4D2E-4000-84F0-E77D42FB999C}\\TypeLib"),
              u"{4CE86196-690E-4374-8B35-A9950A5D0970}");
    // The special sign has no threading model; three classes name the empty type library.
    EXPECT_EQ(Value(u"CLSID\\{C3EB451B-82AD-4F07-8334-BDEA54CA2E0B}\\InprocServer32"), LibraryPath());
    EXPECT_EQ(Value(u"CLSID\\{C3EB451B-82AD-4F07-8334-BDEA54CA2E0B}\\InprocServer32", u"ThreadingModel"),
              std::nullopt);
    for (const char16_t* id :
         {u"{FF65B6AD-0022-418B-B417-D95FC8D1DCE0}", u"{4C72A532-B794-4670-BCCB-1D7A740CBE58}",
          u"{C3EB451B-82AD-4F07-8334-BDEA54CA2E0B}"})
        EXPECT_EQ(Value(u"CLSID\\" + std::u16string(id) + u"\\TypeLib"), u"{}");
}

TEST_F(PravelRegistrationTest, ApplicationIdAndTypeLibraryAreRegistered) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(SubKeys(u"AppID"), (std::set<std::u16string>{kAppId, u"Pravel.DLL"}));
    EXPECT_EQ(Value(u"AppID\\" + std::u16string(kAppId)), u"Pravel");
    EXPECT_EQ(Value(u"AppID\\Pravel.DLL", u"AppID"), kAppId);

    const std::u16string lib = u"TypeLib\\" + std::u16string(kLibId) + u"\\1.0";
    const std::u16string module = LibraryPath();
    EXPECT_EQ(Value(lib), u"Pravel 1.0 Type Library");
    EXPECT_EQ(Value(lib + u"\\409\\win32"), module);
    EXPECT_EQ(Value(lib + u"\\FLAGS"), u"0");
    EXPECT_EQ(Value(lib + u"\\HELPDIR"), module.substr(0, module.find_last_of(u'/')));

    const KvTypeLib& typeLib = PravelTypeLib();
    EXPECT_EQ(SubKeys(u"Interface").size(), typeLib.interfaces.size());
    for (const KvTypeLibInterface& itf : typeLib.interfaces) {
        SCOPED_TRACE(Utf16ToUtf8(itf.szName));
        const std::u16string key = u"Interface\\" + pravel::com::GuidToString(itf.iid);
        const char16_t* marshaler = itf.kind == eKvTypeKind::Dual ? u"{00020424-0000-0000-C000-000000000046}"
                                                                  : u"{00020420-0000-0000-C000-000000000046}";
        EXPECT_EQ(Value(key), itf.szName);
        EXPECT_EQ(Value(key + u"\\ProxyStubClsid32"), marshaler);
        EXPECT_EQ(Value(key + u"\\ProxyStubClsid"), marshaler);
        EXPECT_EQ(Value(key + u"\\TypeLib"), kLibId);
        EXPECT_EQ(Value(key + u"\\TypeLib", u"Version"), u"1.0");
    }
}

TEST_F(PravelRegistrationTest, UnregistrationRemovesExactlyWhatRegistrationWrote) {
    // Keys of other servers under the shared roots stay.
    SetString(u"CLSID\\{0BADC1A5-0000-4000-8000-000000000002}\\InprocServer32", nullptr, u"/other.so");
    SetString(u"AppID\\{0BADC1A5-0000-4000-8000-000000000003}", nullptr, u"Other");
    SetString(u"Interface\\{0BADC1A5-0000-4000-8000-000000000004}", nullptr, u"IOther");
    SetString(u"TypeLib\\{0BADC1A5-0000-4000-8000-000000000005}\\1.0", nullptr, u"Other 1.0 Type Library");
    const std::string before = DumpClassesRoot();

    ASSERT_EQ(DllRegisterServer(), S_OK);
    const std::string registered = DumpClassesRoot();
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(DumpClassesRoot(), registered);

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(DumpClassesRoot(), before);
    EXPECT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(DumpClassesRoot(), before);
}

TEST_F(PravelRegistrationTest, RegistrationKeepsTheCallersLocaleAndWritesTheSameKeys) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const std::string underDefault = DumpClassesRoot();
    RegistryResetForTests();

    const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    ASSERT_NE(english, GetSystemDefaultLCID());
    ASSERT_TRUE(SetThreadLocale(english));
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(GetThreadLocale(), english);
    EXPECT_EQ(DumpClassesRoot(), underDefault);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(GetThreadLocale(), english);
}

TEST_F(PravelRegistrationTest, AMissingApplicationIdScriptStopsRegistrationBeforeAnyKey) {
    pravel::win::UnregisterModuleResources(LibraryModule());
    const std::string before = DumpClassesRoot();
    const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    ASSERT_TRUE(SetThreadLocale(english));
    EXPECT_EQ(DllRegisterServer(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(DumpClassesRoot(), before);
    EXPECT_EQ(GetThreadLocale(), english);
}

// Records the thread's locale when registration reaches the class of an entry.
LCID g_lcidDuringRegistration = 0;
HRESULT RecordLocale(BOOL) {
    g_lcidDuringRegistration = GetThreadLocale();
    return S_OK;
}

TEST_F(PravelRegistrationTest, ClassesAreRegisteredInTheSystemsDefaultLocale) {
    _ATL_OBJMAP_ENTRY& entry = _AtlModule.GetObjectMap()[10];
    const auto saved = entry.pfnUpdateRegistry;
    entry.pfnUpdateRegistry = &RecordLocale;
    const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    ASSERT_TRUE(SetThreadLocale(english));
    for (auto step : {&DllRegisterServer, &DllUnregisterServer}) {
        g_lcidDuringRegistration = 0;
        EXPECT_EQ(step(), S_OK);
        EXPECT_EQ(g_lcidDuringRegistration, GetSystemDefaultLCID());
        EXPECT_EQ(GetThreadLocale(), english);
    }
    entry.pfnUpdateRegistry = saved;
}

TEST_F(PravelRegistrationTest, ABrokenClassScriptStopsRegistrationAtThatClass) {
    BreakScript(104); // KvDbDimLinear, entry 25
    EXPECT_EQ(DllRegisterServer(), DISP_E_EXCEPTION);
    EXPECT_TRUE(KeyExists(u"AppID\\Pravel.DLL"));
    EXPECT_TRUE(KeyExists(u"Pravel.KvDbDimLeader.1"));    // entry 24
    EXPECT_FALSE(KeyExists(u"Pravel.KvDbDimLinear.1"));   // entry 25
    EXPECT_FALSE(KeyExists(u"Pravel.KvDbDimOriAlign.1")); // entry 26
    EXPECT_FALSE(KeyExists(u"TypeLib\\" + std::u16string(kLibId)));
}

TEST_F(PravelRegistrationTest, ABrokenClassScriptKeepsTheApplicationIdOnUnregistration) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    BreakScript(104);
    EXPECT_EQ(DllUnregisterServer(), DISP_E_EXCEPTION);
    EXPECT_TRUE(KeyExists(u"AppID\\Pravel.DLL"));
    EXPECT_FALSE(KeyExists(u"Pravel.KvDbDimLeader.1"));
    EXPECT_TRUE(KeyExists(u"Pravel.KvDbDimLinear.1"));
    EXPECT_TRUE(KeyExists(u"TypeLib\\" + std::u16string(kLibId)));
}

} // namespace
