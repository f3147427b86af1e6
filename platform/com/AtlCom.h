// Objects, creators and class factories of the ATL layer.
//
// CComObject<T> is a stand-alone object of class T; CComAggObject<T> is T aggregated inside an outer object:
// its own IUnknown is the non-delegating inner unknown, every other interface delegates to the outer unknown.
// Each living object holds one lock on its class's module (CAtlModule), which DllCanUnloadNow reads.
#pragma once

#include "platform/com/AtlBase.h"
#include "platform/com/AtlModule.h"
#include "platform/com/KvBlockPool.h"

#include <cstddef>
#include <new>

template <class Base>
class CComObject : public Base {
public:
    using _BaseClass = Base;
    explicit CComObject(void* = nullptr) { LockModule(); }
    ~CComObject() override {
        this->m_dwRef = kAtlDestroyingRefCount;
        this->FinalRelease();
        UnlockModule();
    }
    ULONG AddRef() override { return this->InternalAddRef(); }
    ULONG Release() override {
        ULONG l = this->InternalRelease();
        if (l == 0)
            delete this;
        return l;
    }
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        return this->_InternalQueryInterface(iid, ppvObject);
    }
    template <class Q>
    HRESULT QueryInterface(Q** pp) {
        return QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(pp));
    }

    // Objects are made and destroyed by the hundred while an entity generates: their memory is the thread's
    // kept blocks, not a trip through the heap's bookkeeping for each.
    static void* operator new(std::size_t size) {
        static_assert(alignof(CComObject) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return KvBlockPool::Allocate(size);
    }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        try {
            return operator new(size);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    static void operator delete(void* block, std::size_t size) noexcept { KvBlockPool::Release(block, size); }
    // Only when the constructor of a nothrow new throws, for the object that expression made.
    static void operator delete(void* block, const std::nothrow_t&) noexcept {
        KvBlockPool::Release(block, sizeof(CComObject));
    }

    // Creates an object with a reference count of 0 after FinalConstruct; the caller takes the first
    // reference.
    static HRESULT CreateInstance(CComObject<Base>** pp) {
        if (pp == nullptr)
            return E_POINTER;
        *pp = nullptr;
        auto* p = new (std::nothrow) CComObject<Base>();
        if (p == nullptr)
            return E_OUTOFMEMORY;
        p->SetVoid(nullptr);
        p->InternalFinalConstructAddRef();
        HRESULT hr = p->FinalConstruct();
        p->InternalFinalConstructRelease();
        if (FAILED(hr)) {
            delete p;
            return hr;
        }
        *pp = p;
        return hr;
    }

private:
    static void LockModule() {
        if (CAtlModule* m = Base::_GetLockModule())
            m->Lock();
    }
    static void UnlockModule() {
        if (CAtlModule* m = Base::_GetLockModule())
            m->Unlock();
    }
};

// An object that holds no module lock (class factories kept by the object map, process-wide singletons).
template <class Base>
class CComObjectNoLock : public Base {
public:
    explicit CComObjectNoLock(void* = nullptr) {}
    ~CComObjectNoLock() override {
        this->m_dwRef = kAtlDestroyingRefCount;
        this->FinalRelease();
    }
    ULONG AddRef() override { return this->InternalAddRef(); }
    ULONG Release() override {
        ULONG l = this->InternalRelease();
        if (l == 0)
            delete this;
        return l;
    }
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        return this->_InternalQueryInterface(iid, ppvObject);
    }
};

// A class factory cached by the object map: the map's own reference holds no lock; every further reference
// locks the module, so a host holding a factory keeps the library loaded.
template <class Base>
class CComObjectCached : public Base {
public:
    explicit CComObjectCached(void* = nullptr) {}
    ~CComObjectCached() override {
        this->m_dwRef = kAtlDestroyingRefCount;
        this->FinalRelease();
    }
    ULONG AddRef() override {
        ULONG l = this->InternalAddRef();
        if (l == 2)
            if (CAtlModule* m = Base::_GetLockModule())
                m->Lock();
        return l;
    }
    ULONG Release() override {
        ULONG l = this->InternalRelease();
        if (l == 0)
            delete this;
        else if (l == 1)
            if (CAtlModule* m = Base::_GetLockModule())
                m->Unlock();
        return l;
    }
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        return this->_InternalQueryInterface(iid, ppvObject);
    }
};

// T inside an aggregate: reference counting and QueryInterface go to the outer unknown.
template <class Base>
class CComContainedObject : public Base {
public:
    explicit CComContainedObject(void* pv) { this->m_pOuterUnknown = static_cast<IUnknown*>(pv); }
    ULONG AddRef() override { return this->OuterAddRef(); }
    ULONG Release() override { return this->OuterRelease(); }
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        return this->OuterQueryInterface(iid, ppvObject);
    }
    IUnknown* GetControllingUnknown() { return this->m_pOuterUnknown; }
};

template <class contained>
class CComAggObject : public IUnknown, public CComObjectRootEx<typename contained::_ThreadModel> {
public:
    explicit CComAggObject(void* pv) : m_contained(pv) {
        if (CAtlModule* m = contained::_GetLockModule())
            m->Lock();
    }
    ~CComAggObject() override {
        this->m_dwRef = kAtlDestroyingRefCount;
        m_contained.FinalRelease();
        if (CAtlModule* m = contained::_GetLockModule())
            m->Unlock();
    }
    HRESULT FinalConstruct() { return m_contained.FinalConstruct(); }
    void FinalRelease() {}

    ULONG AddRef() override { return this->InternalAddRef(); }
    ULONG Release() override {
        ULONG l = this->InternalRelease();
        if (l == 0)
            delete this;
        return l;
    }
    // The inner unknown: IUnknown is this object itself, the rest is the contained object's map.
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (ppvObject == nullptr)
            return E_POINTER;
        *ppvObject = nullptr;
        if (iid == IID_IUnknown) {
            *ppvObject = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return m_contained._InternalQueryInterface(iid, ppvObject);
    }

    CComContainedObject<contained> m_contained;
};

// Creators: CreateInstance(outer, iid, out) as the object map and class factories call them.
template <class T1>
class CComCreator {
public:
    static HRESULT CreateInstance(void* pv, REFIID riid, LPVOID* ppv) {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        T1* p = new (std::nothrow) T1(pv);
        if (p == nullptr)
            return E_OUTOFMEMORY;
        p->SetVoid(pv);
        p->InternalFinalConstructAddRef();
        HRESULT hr = p->FinalConstruct();
        p->InternalFinalConstructRelease();
        if (SUCCEEDED(hr))
            hr = p->QueryInterface(riid, ppv);
        if (FAILED(hr))
            delete p;
        return hr;
    }
};

template <HRESULT hr>
class CComFailCreator {
public:
    static HRESULT CreateInstance(void*, REFIID, LPVOID* ppv) {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        return hr;
    }
};

// Chooses the first creator without an outer unknown and the second with one.
template <class T1, class T2>
class CComCreator2 {
public:
    static HRESULT CreateInstance(void* pv, REFIID riid, LPVOID* ppv) {
        return pv == nullptr ? T1::CreateInstance(nullptr, riid, ppv) : T2::CreateInstance(pv, riid, ppv);
    }
};

#define DECLARE_NOT_AGGREGATABLE(x)                                                                          \
public:                                                                                                      \
    using _CreatorClass = CComCreator2<CComCreator<CComObject<x>>, CComFailCreator<CLASS_E_NOAGGREGATION>>;
#define DECLARE_AGGREGATABLE(x)                                                                              \
public:                                                                                                      \
    using _CreatorClass = CComCreator2<CComCreator<CComObject<x>>, CComCreator<CComAggObject<x>>>;
#define DECLARE_ONLY_AGGREGATABLE(x)                                                                         \
public:                                                                                                      \
    using _CreatorClass = CComCreator2<CComFailCreator<E_FAIL>, CComCreator<CComAggObject<x>>>;
#define DECLARE_CLASSFACTORY()                                                                               \
public:                                                                                                      \
    using _ClassFactoryCreatorClass = CComCreator<CComObjectCached<CComClassFactory>>;
#define DECLARE_PROTECT_FINAL_CONSTRUCT()

using _ATL_CREATORFUNC = HRESULT(void* pv, REFIID riid, LPVOID* ppv);

// The class factory the object map hands out: creates through the class's creator and locks the module.
class CComClassFactory : public IClassFactory, public CComObjectRootEx<CComGlobalsThreadModel> {
public:
    BEGIN_COM_MAP(CComClassFactory)
    COM_INTERFACE_ENTRY(IClassFactory)
    END_COM_MAP()

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObj) override {
        if (ppvObj == nullptr)
            return E_POINTER;
        *ppvObj = nullptr;
        // An aggregated object can only be asked for its inner IUnknown.
        if (pUnkOuter != nullptr && riid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        if (m_pfnCreateInstance == nullptr)
            return E_FAIL;
        return m_pfnCreateInstance(pUnkOuter, riid, ppvObj);
    }
    HRESULT LockServer(BOOL fLock) override {
        if (CAtlModule* m = _GetLockModule()) {
            if (fLock)
                m->Lock();
            else
                m->Unlock();
        }
        return S_OK;
    }
    void SetVoid(void* pv) { m_pfnCreateInstance = reinterpret_cast<_ATL_CREATORFUNC*>(pv); }

    _ATL_CREATORFUNC* m_pfnCreateInstance = nullptr;
};

// The creatable side of a class: its class id, default creators and instance helpers.
template <class T, const CLSID* pclsid = &CLSID_NULL>
class CComCoClass {
public:
    DECLARE_CLASSFACTORY()
    DECLARE_AGGREGATABLE(T)
    static const CLSID& GetObjectCLSID() { return *pclsid; }

    template <class Q>
    static HRESULT CreateInstance(IUnknown* punkOuter, Q** pp) {
        return T::_CreatorClass::CreateInstance(punkOuter, uuidof<Q>(), reinterpret_cast<void**>(pp));
    }
    template <class Q>
    static HRESULT CreateInstance(Q** pp) {
        return T::_CreatorClass::CreateInstance(nullptr, uuidof<Q>(), reinterpret_cast<void**>(pp));
    }
};
