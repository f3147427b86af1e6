// Host objects made through the host's object factory (CKvGlobalData::GetCCFL), as every part of the library
// makes them: by number (database and mathematical objects) or by class id, each queried for the interface
// the caller needs. Without a factory nothing is made and E_UNEXPECTED is returned; the out-pointer is null
// after every failure.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvFiler.h"
#include "host/idl/IKvPrintManager.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

// The installed factory, or null.
CComPtr<IKvClassFactoryList> KvGetClassFactoryList();

HRESULT KvCreateDbObject(LONG i_lNumber, REFIID i_riid, void** o_ppv);
HRESULT KvCreateMathObject(LONG i_lNumber, REFIID i_riid, void** o_ppv);
// Through the factory's CreateByClsid; when there is no factory or it fails, through CoCreateInstance
// (in-process server or handler).
HRESULT KvCreateByClsid(REFCLSID i_clsid, REFIID i_riid, void** o_ppv);

// The stream's own filer (IKvFiler), else one made for it by the host (CKvGlobalData::GenIStreamFiler); null
// when neither exists.
CComPtr<IKvFiler> KvFilerOf(IStream* i_ipStream);

// The host's print manager (CKvGlobalData::GetPrintManger), null when none is installed.
CComPtr<IKvPrintManager> KvPrintManager();

template <class Q>
HRESULT KvCreateDbObject(LONG i_lNumber, Q** o_pp) {
    return KvCreateDbObject(i_lNumber, uuidof<Q>(), reinterpret_cast<void**>(o_pp));
}
template <class Q>
HRESULT KvCreateMathObject(LONG i_lNumber, Q** o_pp) {
    return KvCreateMathObject(i_lNumber, uuidof<Q>(), reinterpret_cast<void**>(o_pp));
}
template <class Q>
HRESULT KvCreateByClsid(REFCLSID i_clsid, Q** o_pp) {
    return KvCreateByClsid(i_clsid, uuidof<Q>(), reinterpret_cast<void**>(o_pp));
}

// An object of the factory's list "DuradeziviDA" (the symbol styles, records and entities) by its number.
HRESULT KvCreateListObject(LONG i_lNumber, REFIID i_riid, void** o_ppv);
template <class Q>
HRESULT KvCreateListObject(LONG i_lNumber, Q** o_pp) {
    return KvCreateListObject(i_lNumber, uuidof<Q>(), reinterpret_cast<void**>(o_pp));
}
