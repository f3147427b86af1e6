// IUnknown and IClassFactory, the two interfaces every other one stands on.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Types.h"

struct IUnknown {
    PRAVEL_UUID(IUnknown, "{00000000-0000-0000-C000-000000000046}");

    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // Typed form: finds the id from the interface type.
    template <class Q>
    HRESULT QueryInterface(Q** pp) {
        return QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(pp));
    }

protected:
    // Objects are destroyed by their last Release, never through an interface pointer.
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
    PRAVEL_UUID(IClassFactory, "{00000001-0000-0000-C000-000000000046}");

    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;

protected:
    ~IClassFactory() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::kUuid;
inline constexpr IID IID_IClassFactory = IClassFactory::kUuid;
