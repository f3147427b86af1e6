// The in-process COM runtime: the class table through which CoGetClassObject and CoCreateInstance find class
// factories, in-process servers (libraries that export DllGetClassObject), task memory and the global
// interface table.
//
// A class is found, in this order, among the class objects registered with CoRegisterClassObject, then among
// the in-process servers registered with CoRegisterInprocServer (each asked through its DllGetClassObject),
// then through the registry: the default value of HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names a
// shared library that is loaded and asked in the same way. A class found nowhere gives REGDB_E_CLASSNOTREG.
#pragma once

#include "platform/com/Unknown.h"

enum CLSCTX : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
    CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
    CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
};

enum REGCLS : DWORD {
    REGCLS_SINGLEUSE = 0,
    REGCLS_MULTIPLEUSE = 1,
    REGCLS_MULTI_SEPARATE = 2,
    REGCLS_SUSPENDED = 4,
    REGCLS_SURROGATE = 8,
};

enum COINIT : DWORD {
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
};

HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();

HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* pUnk, DWORD dwClsContext, DWORD flags,
                              LPDWORD lpdwRegister);
HRESULT CoRevokeClassObject(DWORD dwRegister);
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);

// An in-process server known to the process without the registry (a library linked into the program).
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using LPFNCANUNLOADNOW = HRESULT (*)();
HRESULT CoRegisterInprocServer(LPFNGETCLASSOBJECT pfnGetClassObject, LPDWORD lpdwRegister);
HRESULT CoRevokeInprocServer(DWORD dwRegister);

LPVOID CoTaskMemAlloc(SIZE_T cb);
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
void CoTaskMemFree(LPVOID pv);

struct IGlobalInterfaceTable : IUnknown {
    PRAVEL_UUID(IGlobalInterfaceTable, "{00000146-0000-0000-C000-000000000046}");

    virtual HRESULT RegisterInterfaceInGlobal(IUnknown* pUnk, REFIID riid, DWORD* pdwCookie) = 0;
    virtual HRESULT RevokeInterfaceFromGlobal(DWORD dwCookie) = 0;
    virtual HRESULT GetInterfaceFromGlobal(DWORD dwCookie, REFIID riid, void** ppv) = 0;

protected:
    ~IGlobalInterfaceTable() = default;
};

inline constexpr CLSID CLSID_StdGlobalInterfaceTable =
    pravel::com::GuidLiteral("{00000323-0000-0000-C000-000000000046}");

namespace pravel::com {
// Drops every registered class object and in-process server (for tests that install their own).
void ResetClassTableForTests();
} // namespace pravel::com
