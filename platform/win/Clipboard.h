// The clipboard of the original platform, kept inside the process: text put on it by one part of the program
// (the text editor's copy) can be read back by another (paste).
//
// - One opener at a time: OpenClipboard fails (ERROR_ACCESS_DENIED) while the clipboard is open, even for the
//   same window, until CloseClipboard.
// - EmptyClipboard, SetClipboardData and GetClipboardData need the clipboard open (ERROR_CLIPBOARD_NOT_OPEN).
//   SetClipboardData also succeeds after OpenClipboard(nullptr) and EmptyClipboard.
// - SetClipboardData takes ownership of a GlobalAlloc handle (the caller must not free it), replacing and
//   freeing the data held for that format; a handle that is not a live block is refused
//   (ERROR_INVALID_HANDLE). GetClipboardData hands out the clipboard's own handle, valid until the clipboard
//   is emptied.
// - CF_TEXT and CF_UNICODETEXT stand in for each other: asking for the one that was not set converts the
//   other through the ANSI code page.
#pragma once

#include "platform/win/GlobalMemory.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_LOCALE = 16;

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Returns hMem on success, null on failure.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();

// Test support (our own): closes the clipboard and frees its data.
void ClipboardResetForTests();
