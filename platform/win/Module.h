// Module handles and file names of the original platform, over the dynamic loader.
//
// An HMODULE here is the load address of a module (the program or a shared library), so that every handle of
// one module compares equal. GetModuleFileNameW also accepts any address inside a module as its handle; a
// null handle is the program. ModuleFromAddress (or GetModuleHandleExW with
// GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) gives the handle of the module that holds a function or object,
// which is how a library finds its own file. File names are absolute Linux paths, as the loader knows them
// (the program's through /proc/self/exe).
#pragma once

#include "platform/win/WinBase.h"

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x00000001;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x00000002;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x00000004;

// Copies the module's path and returns its length without the NUL. A buffer that is too small receives the
// path cut to nSize - 1 characters and a NUL; the result is then nSize and the last error
// ERROR_INSUFFICIENT_BUFFER. An address outside every module gives 0 and ERROR_MOD_NOT_FOUND.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
inline DWORD GetModuleFileName(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    return GetModuleFileNameW(hModule, lpFilename, nSize);
}

// Only a null name is supported (the program's handle); other names give null and ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, lpModuleName is an address inside the module; without it, only
// a null name (the program) is supported. Reference counts are not kept.
BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);

namespace pravel::win {

// The handle of the module holding the address, or null.
HMODULE ModuleFromAddress(const void* pAddress);

} // namespace pravel::win
