// Resources of a module: typed binary resources (registry scripts, the type library) and string tables, found
// by module handle as on the original platform. On Linux nothing is linked into a resource section: a module
// installs its resources at start-up with RegisterResource / RegisterStringResource, keyed by its handle.
#pragma once

#include "platform/com/Types.h"

#include <string_view>

struct HRSRC__;
using HRSRC = HRSRC__*;

// An integer resource id or type in pointer form.
inline LPCWSTR MAKEINTRESOURCEW(WORD id) {
    return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(id));
}
#define MAKEINTRESOURCE MAKEINTRESOURCEW
inline bool IS_INTRESOURCE(LPCWSTR p) {
    return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0;
}

inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(6);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Copies at most cchBufferMax - 1 characters and a terminator and returns the count copied; with cchBufferMax
// 0, stores a read-only pointer to the string in *lpBuffer instead. 0 when the string does not exist.
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
inline HRSRC FindResource(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    return FindResourceW(hModule, lpName, lpType);
}
inline int LoadString(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    return LoadStringW(hInstance, uID, lpBuffer, cchBufferMax);
}

namespace pravel::win {
// Installs a resource of a module (the bytes are copied). Names and types compare case-insensitively, as
// there.
void RegisterResource(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, const void* data, std::size_t size);
void RegisterStringResource(HMODULE hModule, UINT uID, std::u16string_view text);
// Looks a string resource up without copying; empty view and false when it does not exist.
bool FindStringResource(HMODULE hModule, UINT uID, std::u16string_view& text);
// Drops every resource of a module.
void UnregisterModuleResources(HMODULE hModule);
} // namespace pravel::win
