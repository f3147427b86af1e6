#include "host/kv/CKvHostCollectionImpl.h"

bool KvIsSameUnknown(IUnknown* i_ipA, IUnknown* i_ipB) {
    if (i_ipA == nullptr || i_ipB == nullptr)
        return false;
    CComPtr<IUnknown> a, b;
    if (FAILED(i_ipA->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a))) ||
        FAILED(i_ipB->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b))))
        return false;
    return a.p == b.p;
}
