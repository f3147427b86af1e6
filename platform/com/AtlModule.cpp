#include "platform/com/AtlModule.h"

#include "platform/com/AtlBaseModule.h"

CAtlBaseModule _AtlBaseModule;

CAtlModule* _pAtlModule = nullptr;

CAtlModule::CAtlModule(bool bBinaryModule) noexcept {
    if (bBinaryModule && _pAtlModule == nullptr)
        _pAtlModule = this;
}

CAtlModule::~CAtlModule() {
    if (m_pGIT != nullptr)
        m_pGIT->Release();
    if (_pAtlModule == this)
        _pAtlModule = nullptr;
}

LONG CAtlModule::Lock() { return ++m_nLockCnt; }
LONG CAtlModule::Unlock() { return --m_nLockCnt; }
LONG CAtlModule::GetLockCount() { return m_nLockCnt; }

HRESULT CAtlModule::GetGITPtr(IGlobalInterfaceTable** ppGIT) {
    if (ppGIT == nullptr)
        return E_POINTER;
    *ppGIT = nullptr;
    if (m_pGIT == nullptr) {
        HRESULT hr = CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                                      uuidof<IGlobalInterfaceTable>(), reinterpret_cast<void**>(&m_pGIT));
        if (FAILED(hr))
            return hr;
    }
    m_pGIT->AddRef();
    *ppGIT = m_pGIT;
    return S_OK;
}

CAtlModule* CComObjectRootBase::_GetLockModule() { return _pAtlModule; }

HRESULT CComObjectRootBase::InternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries, REFIID iid,
                                                   void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    if (iid == IID_IUnknown) {
        IUnknown* unk = FirstInterface(pThis, pEntries);
        if (unk == nullptr)
            return E_NOINTERFACE;
        unk->AddRef();
        *ppvObject = unk;
        return S_OK;
    }
    for (const _ATL_INTMAP_ENTRY* e = pEntries; e->pCast != nullptr || e->pChain != nullptr; ++e) {
        if (e->pChain != nullptr) {
            HRESULT hr = InternalQueryInterface(e->pChainThis(pThis), e->pChain(), iid, ppvObject);
            if (hr != E_NOINTERFACE)
                return hr;
            continue;
        }
        if (*e->piid == iid) {
            IUnknown* itf = e->pCast(pThis);
            itf->AddRef();
            *ppvObject = itf;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

IUnknown* CComObjectRootBase::FirstInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries) {
    const _ATL_INTMAP_ENTRY* e = pEntries;
    if (e->pChain != nullptr)
        return FirstInterface(e->pChainThis(pThis), e->pChain());
    return e->pCast != nullptr ? e->pCast(pThis) : nullptr;
}

HRESULT CAtlDllModule::DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e != nullptr && e->pclsid != nullptr; ++e) {
        if (*e->pclsid != rclsid)
            continue;
        if (e->pCF == nullptr) {
            HRESULT hr = e->pfnGetClassObject(reinterpret_cast<void*>(e->pfnCreateInstance), IID_IUnknown,
                                              reinterpret_cast<void**>(&e->pCF));
            if (FAILED(hr))
                return hr;
        }
        return e->pCF->QueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CAtlDllModule::RegisterClassObjects(BOOL bRegister) {
    for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e != nullptr && e->pclsid != nullptr; ++e) {
        HRESULT hr = e->pfnUpdateRegistry(bRegister);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

void CAtlDllModule::Term() {
    for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e != nullptr && e->pclsid != nullptr; ++e) {
        if (e->pCF != nullptr) {
            IUnknown* cf = e->pCF;
            e->pCF = nullptr;
            cf->Release();
        }
    }
}
