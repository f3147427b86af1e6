// Smart pointers of the ATL layer: CComPtr holds one reference, CComQIPtr queries on assignment.
#pragma once

#include "platform/com/Unknown.h"

#include <memory>
#include <utility>

// Keeps one rule: a non-null p stands for one reference that this object releases. Copies and raw
// pointers taken in by constructor or assignment add a reference; moves, Attach and Detach only
// hand one over.
template <class T>
class CComPtr {
public:
    CComPtr() noexcept = default;
    CComPtr(std::nullptr_t) noexcept {}
    CComPtr(T* lp) noexcept : p(lp) {
        if (p)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) noexcept : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ~CComPtr() {
        if (p)
            p->Release();
    }

    // Takes the new reference before dropping the old one, because releasing the old object may
    // destroy the last other holder of the new one. p already has its new value when Release runs,
    // so a destructor that comes back here sees the new pointer.
    CComPtr& operator=(T* lp) noexcept {
        if (lp != p) {
            if (lp)
                lp->AddRef();
            T* old = std::exchange(p, lp);
            if (old)
                old->Release();
        }
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) noexcept { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept {
        // std::addressof is needed because operator& is overloaded to give the T** of the field.
        if (this != std::addressof(other)) {
            T* old = std::exchange(p, std::exchange(other.p, nullptr));
            if (old)
                old->Release();
        }
        return *this;
    }
    CComPtr& operator=(std::nullptr_t) noexcept {
        Release();
        return *this;
    }

    operator T*() const noexcept { return p; }
    T& operator*() const noexcept { return *p; }
    T* operator->() const noexcept { return p; }
    // Only for an empty pointer: the callee fills it with a reference of its own.
    T** operator&() noexcept { return &p; }
    bool operator!() const noexcept { return p == nullptr; }
    bool operator==(const T* other) const noexcept { return p == other; }
    bool operator==(std::nullptr_t) const noexcept { return p == nullptr; }

    // Empties p before calling out, so a re-entrant call finds null and does not release twice.
    void Release() noexcept {
        if (T* old = std::exchange(p, nullptr))
            old->Release();
    }
    // Takes over the caller's reference without AddRef; lp must bring one of its own, even when it
    // equals p.
    void Attach(T* lp) noexcept {
        if (p)
            p->Release();
        p = lp;
    }
    T* Detach() noexcept { return std::exchange(p, nullptr); }
    HRESULT CopyTo(T** ppT) const noexcept {
        if (ppT == nullptr)
            return E_POINTER;
        *ppT = p;
        if (p)
            p->AddRef();
        return S_OK;
    }
    template <class Q>
    HRESULT QueryInterface(Q** pp) const noexcept {
        if (pp == nullptr)
            return E_POINTER;
        if (p == nullptr) {
            *pp = nullptr;
            return E_POINTER;
        }
        return p->QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(pp));
    }
    // True when both pointers lead to the same object (compared through IUnknown).
    bool IsEqualObject(IUnknown* other) const noexcept {
        if (p == nullptr && other == nullptr)
            return true;
        if (p == nullptr || other == nullptr)
            return false;
        // One object may give different addresses for different interfaces. COM promises a stable
        // pointer only for queries for IUnknown, so those are compared; a and b drop their
        // references on return.
        CComPtr<IUnknown> a, b;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
        other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
        return a.p == b.p;
    }
    // The default 0x17 equals CLSCTX_ALL (0x1 | 0x2 | 0x4 | 0x10); the header with that enum is
    // included only further down.
    HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter = nullptr, DWORD dwClsContext = 0x17);

    T* p = nullptr;
};

// Shares the field and the reference rule of CComPtr; a pointer of another interface type is
// queried for *piid, while a T* is just counted. The HRESULT is dropped, so a failed query shows
// only as an empty pointer.
template <class T, const IID* piid = &T::kUuid>
class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() noexcept = default;
    CComQIPtr(std::nullptr_t) noexcept {}
    CComQIPtr(T* lp) noexcept : CComPtr<T>(lp) {}
    CComQIPtr(const CComQIPtr& other) noexcept : CComPtr<T>(other.p) {}
    CComQIPtr(IUnknown* lp) noexcept { Query(lp); }
    template <class U>
    requires(!std::is_same_v<U, T> && !std::is_same_v<U, IUnknown>) CComQIPtr(U* lp)
    noexcept { Query(lp); }
    template <class U>
    CComQIPtr(const CComPtr<U>& other) noexcept {
        Query(other.p);
    }

    CComQIPtr& operator=(T* lp) noexcept {
        CComPtr<T>::operator=(lp);
        return *this;
    }
    CComQIPtr& operator=(const CComQIPtr& other) noexcept {
        CComPtr<T>::operator=(other.p);
        return *this;
    }
    CComQIPtr& operator=(IUnknown* lp) noexcept {
        CComPtr<T>::Release();
        Query(lp);
        return *this;
    }
    template <class U>
    CComQIPtr& operator=(const CComPtr<U>& other) noexcept {
        if constexpr (std::is_same_v<U, T>) {
            CComPtr<T>::operator=(other.p);
        } else {
            // Query overwrites p without releasing it, so the old reference has to go first.
            CComPtr<T>::Release();
            Query(other.p);
        }
        return *this;
    }

private:
    template <class U>
    void Query(U* lp) noexcept {
        if (lp)
            lp->QueryInterface(*piid, reinterpret_cast<void**>(&this->p));
    }
};

#include "platform/com/ComRuntime.h"

// Defined after the include that declares the global function. Release comes first because the
// call overwrites p through its address.
template <class T>
HRESULT CComPtr<T>::CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext) {
    Release();
    return ::CoCreateInstance(rclsid, pUnkOuter, dwClsContext, uuidof<T>(), reinterpret_cast<void**>(&p));
}
