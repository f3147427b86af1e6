// The object root of the ATL layer: reference count, outer unknown for aggregation, and the interface maps
// from which QueryInterface answers.
//
//   class CKvThing : public CComObjectRootEx<CComSingleThreadModel>, public IKvThing, public IKvOther {
//   public:
//       BEGIN_COM_MAP(CKvThing)
//           COM_INTERFACE_ENTRY(IKvThing)     // the first entry is the object's IUnknown
//           COM_INTERFACE_ENTRY(IKvOther)
//           COM_INTERFACE_ENTRY2(IDispatch, IKvThing)
//       END_COM_MAP()
//   };
//
// The object is created as CComObject<CKvThing> (or CComAggObject<CKvThing> inside an outer object).
#pragma once

#include "platform/com/Unknown.h"

#include <climits>

class CAtlModule;

// The reference count an object takes while it is destroyed, so that calls made by its clean-up cannot reach
// 0 again and delete it twice.
inline constexpr LONG kAtlDestroyingRefCount = -(INT32_MAX / 2);

// Reference counting as the interlocked functions do it: the objects of one apartment stay on its thread,
// but objects shared by the apartments of one host (the font library, the host's objects) are referenced
// from several threads.
class CComSingleThreadModel {
public:
    static ULONG Increment(LONG* p) noexcept {
        return static_cast<ULONG>(__atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST));
    }
    static ULONG Decrement(LONG* p) noexcept {
        return static_cast<ULONG>(__atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST));
    }
};
using CComObjectThreadModel = CComSingleThreadModel;
using CComGlobalsThreadModel = CComSingleThreadModel;

// One entry of an interface map. A chain entry (piid null, pChain set) continues with the map of a base
// class.
struct _ATL_INTMAP_ENTRY {
    const IID* piid;
    IUnknown* (*pCast)(void* pThis);
    const _ATL_INTMAP_ENTRY* (*pChain)();
    void* (*pChainThis)(void* pThis);
};

class CComObjectRootBase {
public:
    CComObjectRootBase() noexcept = default;
    CComObjectRootBase(const CComObjectRootBase&) = delete;
    CComObjectRootBase& operator=(const CComObjectRootBase&) = delete;
    virtual ~CComObjectRootBase() = default;

    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}
    void SetVoid(void*) {}
    void InternalFinalConstructAddRef() {}
    void InternalFinalConstructRelease() {}

    // The module whose lock count an object of this class holds; a class may name another (the host does).
    static CAtlModule* _GetLockModule();

    ULONG OuterAddRef() { return m_pOuterUnknown->AddRef(); }
    ULONG OuterRelease() { return m_pOuterUnknown->Release(); }
    HRESULT OuterQueryInterface(REFIID iid, void** ppvObject) {
        return m_pOuterUnknown->QueryInterface(iid, ppvObject);
    }

    // Answers from an interface map: IUnknown is the first entry; an unknown id gives E_NOINTERFACE.
    static HRESULT InternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries, REFIID iid,
                                          void** ppvObject);
    static IUnknown* FirstInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries);

    LONG m_dwRef = 0;
    IUnknown* m_pOuterUnknown = nullptr;
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase {
public:
    using _ThreadModel = ThreadModel;
    ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
    void Lock() {}
    void Unlock() {}
};
using CComObjectRoot = CComObjectRootEx<CComObjectThreadModel>;

namespace pravel::com {
template <class Itf, class Class>
IUnknown* CastEntry(void* pThis) {
    return static_cast<Itf*>(static_cast<Class*>(pThis));
}
template <class Itf, class Via, class Class>
IUnknown* CastEntry2(void* pThis) {
    return static_cast<Itf*>(static_cast<Via*>(static_cast<Class*>(pThis)));
}
template <class Base, class Class>
void* CastChain(void* pThis) {
    return static_cast<Base*>(static_cast<Class*>(pThis));
}
} // namespace pravel::com

#define BEGIN_COM_MAP(x)                                                                                     \
public:                                                                                                      \
    using _ComMapClass = x;                                                                                  \
    static const _ATL_INTMAP_ENTRY* _GetEntries() {                                                          \
        static const _ATL_INTMAP_ENTRY _entries[] = {

#define COM_INTERFACE_ENTRY(x) {&uuidof<x>(), &::pravel::com::CastEntry<x, _ComMapClass>, nullptr, nullptr},
#define COM_INTERFACE_ENTRY_IID(iid, x)                                                                      \
    {&(iid), &::pravel::com::CastEntry<x, _ComMapClass>, nullptr, nullptr},
#define COM_INTERFACE_ENTRY2(x, x2)                                                                          \
    {&uuidof<x>(), &::pravel::com::CastEntry2<x, x2, _ComMapClass>, nullptr, nullptr},
#define COM_INTERFACE_ENTRY2_IID(iid, x, x2)                                                                 \
    {&(iid), &::pravel::com::CastEntry2<x, x2, _ComMapClass>, nullptr, nullptr},
#define COM_INTERFACE_ENTRY_CHAIN(classname)                                                                 \
    {nullptr, nullptr, &classname::_GetEntries, &::pravel::com::CastChain<classname, _ComMapClass>},

#define END_COM_MAP()                                                                                        \
    { nullptr, nullptr, nullptr, nullptr }                                                                   \
    }                                                                                                        \
    ;                                                                                                        \
    return _entries;                                                                                         \
    }                                                                                                        \
    IUnknown* GetUnknown() {                                                                                 \
        return CComObjectRootBase::FirstInterface(this, _GetEntries());                                      \
    }                                                                                                        \
    HRESULT _InternalQueryInterface(REFIID iid, void** ppvObject) {                                          \
        return CComObjectRootBase::InternalQueryInterface(this, _GetEntries(), iid, ppvObject);              \
    }
