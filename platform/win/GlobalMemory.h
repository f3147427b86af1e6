// Global memory handles of the original platform (GlobalAlloc and friends), the form in which clipboard data
// is handed over. Handles are checked: an unknown or freed handle gives the failure result and
// ERROR_INVALID_HANDLE instead of touching memory. GMEM_FIXED blocks are their own pointer, as there; movable
// blocks never move here but keep a lock count.
#pragma once

#include "platform/win/WinBase.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_DISCARDABLE = 0x0100;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Only GMEM_MOVEABLE and GMEM_ZEROINIT change anything; the other flags are accepted and ignored. Null with
// ERROR_NOT_ENOUGH_MEMORY when the block cannot be had.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
// TRUE while the block stays locked; FALSE with NO_ERROR when the count reaches 0, with ERROR_NOT_LOCKED when
// it was not locked.
BOOL GlobalUnlock(HGLOBAL hMem);
// Null on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);

namespace pravel::win {

// For the clipboard: whether the handle is a live block.
bool IsGlobalHandle(HGLOBAL hMem);

} // namespace pravel::win
