// The host's wrapper of a dimension class: asked of the host's factory list under the class's id, or made
// here as the class's own wrapper type.
#pragma once

#include "host/idl/IKvQelObject.h"
#include "platform/com/LibraryLock.h"

#include <new>

// E_POINTER without an out-pointer; E_UNEXPECTED while the host has no factory list.
HRESULT KvCreateDimQelWrapper(REFCLSID i_Clsid, IKvQelObject* i_ipSelf, QelObject** o_ppWrapper);

// A new wrapper of type W about the dimension; E_INVALIDARG without an out-pointer, E_OUTOFMEMORY when it
// cannot be made.
template <class W, class D>
HRESULT KvNewDimQelWrapper(D* i_pDim, QelObject** o_ppWrapper) {
    const CKvLibraryLock lock;
    if (o_ppWrapper == nullptr)
        return E_INVALIDARG;
    *o_ppWrapper = new (std::nothrow) W(i_pDim);
    return *o_ppWrapper == nullptr ? E_OUTOFMEMORY : S_OK;
}
