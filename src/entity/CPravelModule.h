// CPravelModule, the library's module: its lock count, its object map of the 40 creatable classes (in the
// order of PravelCoClasses.h), registration of the application id, the classes and the type library, and the
// DLL entry points built on them.
//
// Every entry of the object map exists from the start with its class id and its registry script, so that
// registration always writes all 40 classes. A class joins its entry when its implementation is linked in, by
// OBJECT_ENTRY_AUTO(clsid, class) in its own source file; until then DllGetClassObject answers
// CLASS_E_CLASSNOTAVAILABLE for it, as for a class id the map does not know.
//
// On the original platform the loader calls DllMain; here the module is made by the library's static
// construction and DllMain only reports, when asked, whether that start-up succeeded.
#pragma once

#include "platform/win/WinBase.h"

#include "platform/com/AtlCom.h"
#include "platform/com/DllExports.h"
#include "platform/win/Sync.h"

class CPravelModule : public CAtlDllModule {
public:
    CPravelModule();
    ~CPravelModule() override;

    // The lock count changes atomically.
    LONG Lock() override;
    LONG Unlock() override;
    LONG GetLockCount() override;
    // Creates the global interface table on first use under the module's critical section.
    HRESULT GetGITPtr(IGlobalInterfaceTable** ppGIT) override;
    // APPID = the library's application id.
    HRESULT AddCommonRGSReplacements(CRegObject* pRegistrar) override;
    HRESULT RegisterTypeLib() override;
    HRESULT UnRegisterTypeLib() override;

    // The application-id script with the replacement APPID.
    HRESULT UpdateRegistryAppId(BOOL bRegister);
    // Both run with the thread's locale set to the system default and restored afterwards. Registration: the
    // application id, then (when that succeeded) the class scripts and the type library; unregistration: the
    // class scripts and the type library, then (when that succeeded) the application id. The first failure is
    // returned.
    HRESULT DllRegisterServer();
    HRESULT DllUnregisterServer();

    // True when the module's critical section could not be made at start-up.
    bool InitFailed() const { return m_bInitFailed; }

    GUID m_libid;
    CRITICAL_SECTION m_csStaticDataInitAndTypeInfo{};

private:
    bool m_bInitFailed = false;
};

extern CPravelModule _AtlModule;

// Binds a class's factory creator and instance creator to the entry of its class id; false when the map has
// no such entry.
bool PravelObjectMapInstall(REFCLSID i_clsid, _ATL_CREATORFUNC* i_pfnGetClassObject,
                            _ATL_CREATORFUNC* i_pfnCreateInstance);
// True when the class of the entry has joined the map.
bool PravelObjectMapServes(REFCLSID i_clsid);

// In a class's source file, at namespace scope: the class joins its entry of the object map.
#define OBJECT_ENTRY_AUTO(clsid, class)                                                                      \
    namespace {                                                                                              \
    [[maybe_unused]] const bool _pravelObjectEntry_##class = ::PravelObjectMapInstall(                       \
        clsid, &class ::_ClassFactoryCreatorClass::CreateInstance, &class ::_CreatorClass::CreateInstance);  \
    }

// FALSE for DLL_PROCESS_ATTACH when the module's start-up failed, else TRUE; nothing else is done.
extern "C" BOOL DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);
