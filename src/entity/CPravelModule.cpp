#include "src/entity/CPravelModule.h"

#include "platform/com/AtlBaseModule.h"
#include "platform/win/Module.h"
#include "src/font/engine/CKvFontLib.h"
#include "src/idl/PravelLib.h"
#include "src/idl/PravelScripts.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Registration of the entry's class script, whether or not the class has joined the map.
template <std::size_t I>
HRESULT UpdateClassRegistry(BOOL bRegister) {
    return _AtlModule.UpdateRegistryFromResource(PravelCoClasses()[I].nScriptId, bRegister);
}

using CNotYetServed = CComFailCreator<CLASS_E_CLASSNOTAVAILABLE>;

template <std::size_t... I>
constexpr std::array<_ATL_OBJMAP_ENTRY, sizeof...(I) + 1> MakeObjectMap(std::index_sequence<I...>) {
    return {{{&pravel::idl::kCoClasses[I].clsid, &UpdateClassRegistry<I>, &CNotYetServed::CreateInstance,
              nullptr, nullptr}...,
             {nullptr, nullptr, nullptr, nullptr, nullptr}}};
}

// Constant-initialised, so that classes can join it from their own static initialisation in any order.
constinit std::array<_ATL_OBJMAP_ENTRY, kPravelCoClassCount + 1> g_ObjectMap =
    MakeObjectMap(std::make_index_sequence<kPravelCoClassCount>());

// An object of the library that no program can take over by relocation: its address finds the library.
const char g_ModuleAnchor = 0;

// The module's file name, or empty.
std::u16string ModulePath() {
    OLECHAR path[4096];
    const DWORD n = GetModuleFileNameW(_AtlBaseModule.GetModuleInstance(), path, 4096);
    return n == 0 || n >= 4096 ? std::u16string() : std::u16string(path, n);
}

// Registration runs in the system's default locale and gives the caller's locale back.
class CThreadLocaleBracket {
public:
    CThreadLocaleBracket() : m_lcid(GetThreadLocale()) { SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    ~CThreadLocaleBracket() { SetThreadLocale(m_lcid); }
    CThreadLocaleBracket(const CThreadLocaleBracket&) = delete;
    CThreadLocaleBracket& operator=(const CThreadLocaleBracket&) = delete;

private:
    LCID m_lcid;
};

} // namespace

CPravelModule _AtlModule;

// The classes of the map that the library has (the others join from their own source files).
OBJECT_ENTRY_AUTO(CLSID_KvFontLib, CKvFontLib)

CPravelModule::CPravelModule() : CAtlDllModule(g_ObjectMap.data()), m_libid(LIBID_PravelLib) {
    if (!InitializeCriticalSectionAndSpinCount(&m_csStaticDataInitAndTypeInfo, 0))
        m_bInitFailed = true;
    HMODULE self = pravel::win::ModuleFromAddress(&g_ModuleAnchor);
    _AtlBaseModule.SetModuleInstance(self);
    KvInstallPravelResources(self);
}

CPravelModule::~CPravelModule() {
    Term();
    if (!m_bInitFailed)
        DeleteCriticalSection(&m_csStaticDataInitAndTypeInfo);
}

LONG CPravelModule::Lock() {
    return InterlockedIncrement(&m_nLockCnt);
}
LONG CPravelModule::Unlock() {
    return InterlockedDecrement(&m_nLockCnt);
}
LONG CPravelModule::GetLockCount() {
    return InterlockedCompareExchange(&m_nLockCnt, 0, 0);
}

HRESULT CPravelModule::GetGITPtr(IGlobalInterfaceTable** ppGIT) {
    if (ppGIT == nullptr)
        return E_POINTER;
    EnterCriticalSection(&m_csStaticDataInitAndTypeInfo);
    const HRESULT hr = CAtlDllModule::GetGITPtr(ppGIT);
    LeaveCriticalSection(&m_csStaticDataInitAndTypeInfo);
    return hr;
}

HRESULT CPravelModule::AddCommonRGSReplacements(CRegObject* pRegistrar) {
    return pRegistrar->AddReplacement(u"APPID", kPravelAppIdText);
}

HRESULT CPravelModule::RegisterTypeLib() {
    const std::u16string path = ModulePath();
    return path.empty() ? E_FAIL : KvUpdateTypeLibRegistry(PravelTypeLib(), path, TRUE);
}

HRESULT CPravelModule::UnRegisterTypeLib() {
    const std::u16string path = ModulePath();
    return path.empty() ? E_FAIL : KvUpdateTypeLibRegistry(PravelTypeLib(), path, FALSE);
}

HRESULT CPravelModule::UpdateRegistryAppId(BOOL bRegister) {
    const _ATL_REGMAP_ENTRY entries[] = {{u"APPID", kPravelAppIdText}, {nullptr, nullptr}};
    return UpdateRegistryFromResource(IDR_PRAVEL, bRegister, entries);
}

HRESULT CPravelModule::DllRegisterServer() {
    CThreadLocaleBracket locale;
    HRESULT hr = UpdateRegistryAppId(TRUE);
    if (SUCCEEDED(hr))
        hr = RegisterServer(TRUE);
    return hr;
}

HRESULT CPravelModule::DllUnregisterServer() {
    CThreadLocaleBracket locale;
    HRESULT hr = UnregisterServer(TRUE);
    if (SUCCEEDED(hr))
        hr = UpdateRegistryAppId(FALSE);
    return hr;
}

bool PravelObjectMapInstall(REFCLSID i_clsid, _ATL_CREATORFUNC* i_pfnGetClassObject,
                            _ATL_CREATORFUNC* i_pfnCreateInstance) {
    for (_ATL_OBJMAP_ENTRY& e : g_ObjectMap) {
        if (e.pclsid == nullptr || *e.pclsid != i_clsid)
            continue;
        e.pfnGetClassObject = i_pfnGetClassObject;
        e.pfnCreateInstance = i_pfnCreateInstance;
        return true;
    }
    return false;
}

bool PravelObjectMapServes(REFCLSID i_clsid) {
    for (const _ATL_OBJMAP_ENTRY& e : g_ObjectMap)
        if (e.pclsid != nullptr && *e.pclsid == i_clsid)
            return e.pfnCreateInstance != nullptr;
    return false;
}

extern "C" BOOL DllMain(HINSTANCE, DWORD dwReason, LPVOID) {
    return dwReason == DLL_PROCESS_ATTACH && _AtlModule.InitFailed() ? FALSE : TRUE;
}

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return _AtlModule.DllGetClassObject(rclsid, riid, ppv);
}

extern "C" HRESULT DllCanUnloadNow() {
    return _AtlModule.DllCanUnloadNow();
}

extern "C" HRESULT DllRegisterServer() {
    return _AtlModule.DllRegisterServer();
}

extern "C" HRESULT DllUnregisterServer() {
    return _AtlModule.DllUnregisterServer();
}
