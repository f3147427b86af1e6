// The module of a library or program: its lock count (objects alive and server locks), its object map of
// creatable classes with their cached class factories, and the DLL entry points built on them.
#pragma once

#include "platform/com/AtlBase.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Registrar.h"

using _ATL_CREATORFUNC = HRESULT(void* pv, REFIID riid, LPVOID* ppv);

// One creatable class: its id, its registration, its class-factory creator and its instance creator.
struct _ATL_OBJMAP_ENTRY {
    const CLSID* pclsid;
    HRESULT (*pfnUpdateRegistry)(BOOL bRegister);
    _ATL_CREATORFUNC* pfnGetClassObject;
    _ATL_CREATORFUNC* pfnCreateInstance;
    IUnknown* pCF;
};

#define BEGIN_OBJECT_MAP(x) _ATL_OBJMAP_ENTRY x[] = {
#define OBJECT_ENTRY(clsid, class)                                                                           \
    {&(clsid), &class ::UpdateRegistry, &class ::_ClassFactoryCreatorClass::CreateInstance,                  \
     &class ::_CreatorClass::CreateInstance, nullptr},
#define END_OBJECT_MAP()                                                                                     \
    { nullptr, nullptr, nullptr, nullptr, nullptr }                                                          \
    }                                                                                                        \
    ;

class CAtlModule {
public:
    // The module of the binary becomes _pAtlModule; a further lock owner (the host's objects, which live in
    // the same binary as the library here) passes false and stays out of it.
    explicit CAtlModule(bool bBinaryModule = true) noexcept;
    CAtlModule(const CAtlModule&) = delete;
    CAtlModule& operator=(const CAtlModule&) = delete;
    virtual ~CAtlModule();

    virtual LONG Lock();
    virtual LONG Unlock();
    virtual LONG GetLockCount();
    // The process's global interface table, created on first use and kept (E_POINTER for a null out-pointer).
    virtual HRESULT GetGITPtr(IGlobalInterfaceTable** ppGIT);
    // Replacements every registry script of the module may use, besides MODULE.
    virtual HRESULT AddCommonRGSReplacements(CRegObject* pRegistrar);

    // Runs the registry script stored as resource "REGISTRY" nResID of the module's resource instance (UTF-8
    // text): registers it or removes it. MODULE is replaced by the module's file name.
    HRESULT UpdateRegistryFromResource(UINT nResID, BOOL bRegister,
                                       const _ATL_REGMAP_ENTRY* pMapEntries = nullptr);

    LONG m_nLockCnt = 0;
    IGlobalInterfaceTable* m_pGIT = nullptr;
};

// The library's module: the first CAtlModule constructed in the binary, as the original platform's ATL does.
extern CAtlModule* _pAtlModule;

// A class whose registration is the registry script resource x of its module.
#define DECLARE_REGISTRY_RESOURCEID(x)                                                                       \
    static HRESULT UpdateRegistry(BOOL bRegister) {                                                          \
        return _pAtlModule->UpdateRegistryFromResource(x, bRegister);                                        \
    }

// Module of a library: the object map and the class-object and unload entry points.
class CAtlDllModule : public CAtlModule {
public:
    explicit CAtlDllModule(_ATL_OBJMAP_ENTRY* pObjMap) noexcept : m_pObjMap(pObjMap) {}
    ~CAtlDllModule() override { Term(); }

    HRESULT DllCanUnloadNow() { return GetLockCount() == 0 ? S_OK : S_FALSE; }
    // Class factories are created on first request and kept by the map until Term.
    HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
    // Runs each entry's registration (bRegister TRUE) or unregistration; stops at the first failure.
    HRESULT RegisterClassObjects(BOOL bRegister);
    // The class scripts of the object map and, when asked, the type library.
    HRESULT RegisterServer(BOOL bRegTypeLib);
    HRESULT UnregisterServer(BOOL bUnRegTypeLib);
    // Registration of the module's type library; a module without one has nothing to register.
    virtual HRESULT RegisterTypeLib() { return S_OK; }
    virtual HRESULT UnRegisterTypeLib() { return S_OK; }
    // Releases the cached class factories.
    void Term();

    _ATL_OBJMAP_ENTRY* GetObjectMap() const { return m_pObjMap; }

private:
    _ATL_OBJMAP_ENTRY* m_pObjMap;
};
