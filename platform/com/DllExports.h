// The four entry points an in-process server exports, looked up by name when the server is loaded.
#pragma once

#include "platform/com/Guid.h"

extern "C" {
HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}
