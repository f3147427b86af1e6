/*
 * Holds the module-wide side of the COM layer: the lock count, a shared interface table,
 * registration from a script resource, interface lookup and the class factories. Objects reach the
 * current module through _pAtlModule, which their lock and unlock calls use. A class request walks
 * the object map, creates the factory on first use and keeps it in the entry until Term releases
 * it.
 */
#include "platform/com/AtlModule.h"

#include "platform/com/AtlBaseModule.h"
#include "platform/com/LibraryLock.h"
#include "platform/win/Module.h"
#include "platform/win/Resource.h"
#include "platform/win/Utf.h"

CAtlBaseModule _AtlBaseModule;

CAtlModule* _pAtlModule = nullptr;

CAtlModule::CAtlModule(bool bBinaryModule) noexcept {
    // The first binary module to be constructed becomes the current one; a later one doesn't
    // replace it while it lives.
    if (bBinaryModule && _pAtlModule == nullptr)
        _pAtlModule = this;
}

CAtlModule::~CAtlModule() {
    if (m_pGIT != nullptr)
        m_pGIT->Release();
    // Only the registered module clears the pointer, so destroying another one leaves the current
    // module in place.
    if (_pAtlModule == this)
        _pAtlModule = nullptr;
}

// Objects of every apartment count on the one module.
LONG CAtlModule::Lock() {
    return __atomic_add_fetch(&m_nLockCnt, 1, __ATOMIC_SEQ_CST);
}
LONG CAtlModule::Unlock() {
    return __atomic_sub_fetch(&m_nLockCnt, 1, __ATOMIC_SEQ_CST);
}
LONG CAtlModule::GetLockCount() {
    return __atomic_load_n(&m_nLockCnt, __ATOMIC_SEQ_CST);
}

HRESULT CAtlModule::GetGITPtr(IGlobalInterfaceTable** ppGIT) {
    if (ppGIT == nullptr)
        return E_POINTER;
    *ppGIT = nullptr;
    // The table is created on the first request, and that first reference belongs to the module
    // until its destructor.
    if (m_pGIT == nullptr) {
        HRESULT hr = CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                                      uuidof<IGlobalInterfaceTable>(), reinterpret_cast<void**>(&m_pGIT));
        if (FAILED(hr))
            return hr;
    }
    // A separate reference for the caller, who releases it without touching the module's own.
    m_pGIT->AddRef();
    *ppGIT = m_pGIT;
    return S_OK;
}

HRESULT CAtlModule::AddCommonRGSReplacements(CRegObject*) {
    return S_OK;
}

HRESULT CAtlModule::UpdateRegistryFromResource(UINT nResID, BOOL bRegister,
                                               const _ATL_REGMAP_ENTRY* pMapEntries) {
    // The script comes from the resource instance, which callers may have switched, while the path
    // below comes from the module instance.
    HINSTANCE hInst = _AtlBaseModule.GetResourceInstance();
    HRSRC hRes = FindResourceW(hInst, MAKEINTRESOURCEW(static_cast<WORD>(nResID)), u"REGISTRY");
    if (hRes == nullptr)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    const char* text = static_cast<const char*>(LockResource(LoadResource(hInst, hRes)));
    // The resource carries its own size and need not end in a null, so the length is passed
    // explicitly.
    std::u16string script = pravel::win::Utf8ToUtf16(std::string_view(text, SizeofResource(hInst, hRes)));

    OLECHAR path[4096];
    DWORD n = GetModuleFileNameW(_AtlBaseModule.GetModuleInstance(), path, 4096);
    // A path that doesn't fit is cut and reported as the full buffer size, so 4096 means truncated
    // and is refused.
    if (n == 0 || n >= 4096)
        return E_FAIL;
    CRegObject registrar;
    // Quotes in the path are escaped before it replaces MODULE, so that one can't end a quoted
    // string in the script.
    std::u16string module = CRegObject::EscapeSingleQuotes(std::u16string_view(path, n));
    HRESULT hr = registrar.AddReplacement(u"MODULE", module.c_str());
    if (SUCCEEDED(hr))
        hr = AddCommonRGSReplacements(&registrar);
    if (SUCCEEDED(hr) && pMapEntries != nullptr)
        hr = registrar.AddReplacements(pMapEntries);
    if (FAILED(hr))
        return hr;
    return bRegister ? registrar.StringRegister(script.c_str()) : registrar.StringUnregister(script.c_str());
}

CAtlModule* CComObjectRootBase::_GetLockModule() {
    return _pAtlModule;
}

HRESULT CComObjectRootBase::InternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries, REFIID iid,
                                                   void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    // Every request for IUnknown gives the first entry's pointer, which keeps the object's
    // identity comparable, as COM requires.
    if (iid == IID_IUnknown) {
        IUnknown* unk = FirstInterface(pThis, pEntries);
        if (unk == nullptr)
            return E_NOINTERFACE;
        unk->AddRef();
        *ppvObject = unk;
        return S_OK;
    }
    // The map ends at the entry where both pCast and pChain are null; piid can't mark the end
    // because chain entries leave it null too.
    for (const _ATL_INTMAP_ENTRY* e = pEntries; e->pCast != nullptr || e->pChain != nullptr; ++e) {
        if (e->pChain != nullptr) {
            HRESULT hr = InternalQueryInterface(e->pChainThis(pThis), e->pChain(), iid, ppvObject);
            // Only E_NOINTERFACE lets the search go on to the entries after the chain; success or
            // another error is final.
            if (hr != E_NOINTERFACE)
                return hr;
            continue;
        }
        if (*e->piid == iid) {
            IUnknown* itf = e->pCast(pThis);
            // The reference is taken through the pointer being returned, so an aggregated object
            // counts on its outer unknown.
            itf->AddRef();
            *ppvObject = itf;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

IUnknown* CComObjectRootBase::FirstInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries) {
    const _ATL_INTMAP_ENTRY* e = pEntries;
    // A map that opens with a chain takes its IUnknown from the base class's map, with pThis
    // adjusted to that base.
    if (e->pChain != nullptr)
        return FirstInterface(e->pChainThis(pThis), e->pChain());
    return e->pCast != nullptr ? e->pCast(pThis) : nullptr;
}

HRESULT CAtlDllModule::DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    const CKvLibraryLock lock;
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e != nullptr && e->pclsid != nullptr; ++e) {
        if (*e->pclsid != rclsid)
            continue;
        // The creator function travels as a void pointer and, for CComClassFactory, arrives in
        // SetVoid. The entry keeps the factory, so later requests for the class reuse it.
        if (e->pCF == nullptr) {
            HRESULT hr = e->pfnGetClassObject(reinterpret_cast<void*>(e->pfnCreateInstance), IID_IUnknown,
                                              reinterpret_cast<void**>(&e->pCF));
            if (FAILED(hr))
                return hr;
        }
        // With a CComObjectCached factory, the entry's reference is count 1 and holds no lock; the
        // caller's raises it to 2, which locks the module.
        return e->pCF->QueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CAtlDllModule::RegisterClassObjects(BOOL bRegister) {
    for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e != nullptr && e->pclsid != nullptr; ++e) {
        HRESULT hr = e->pfnUpdateRegistry(bRegister);
        // Stops at the first failure; entries handled before it are not rolled back.
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CAtlDllModule::RegisterServer(BOOL bRegTypeLib) {
    HRESULT hr = RegisterClassObjects(TRUE);
    // The type library is touched only after every class entry has succeeded.
    if (SUCCEEDED(hr) && bRegTypeLib)
        hr = RegisterTypeLib();
    return hr;
}

HRESULT CAtlDllModule::UnregisterServer(BOOL bUnRegTypeLib) {
    HRESULT hr = RegisterClassObjects(FALSE);
    if (SUCCEEDED(hr) && bUnRegTypeLib)
        hr = UnRegisterTypeLib();
    return hr;
}

void CAtlDllModule::Term() {
    const CKvLibraryLock lock;
    for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e != nullptr && e->pclsid != nullptr; ++e) {
        if (e->pCF != nullptr) {
            IUnknown* cf = e->pCF;
            // The entry is cleared before Release, so it never points at a factory that Release
            // may delete; a later request would create a new one.
            e->pCF = nullptr;
            cf->Release();
        }
    }
}
