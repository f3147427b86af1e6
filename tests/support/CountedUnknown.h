// A test object that only counts its references, for checking who AddRefs and who Releases. It lives on the
// stack of the test: the last Release does not delete it.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

namespace pravel::test {

class CountedUnknown final : public IUnknown {
public:
    ULONG m_cRef = 1;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr)
            return E_POINTER;
        if (riid != IID_IUnknown) {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        *ppvObject = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    using IUnknown::QueryInterface;
    ULONG AddRef() override { return ++m_cRef; }
    ULONG Release() override { return --m_cRef; }

    // The same object seen through an IDispatch pointer, as a dispatch interface begins with IUnknown.
    IDispatch* AsDispatch() { return reinterpret_cast<IDispatch*>(static_cast<IUnknown*>(this)); }
};

} // namespace pravel::test
