// Code-page conversions of the original platform: MultiByteToWideChar, WideCharToMultiByte, the ANSI code
// page and the DBCS lead-byte tests.
//
// Supported code pages: 65001 (UTF-8, done here), 936, 950, 932, 949 and 1252 (over iconv: CP936, CP950 or
// BIG5, CP932, CP949, CP1252), and any other number N for which iconv knows "CPN". CP_ACP, CP_OEMCP, CP_MACCP
// and CP_THREAD_ACP all stand for the ANSI code page.
//
// The ANSI code page is a process setting whose default is 936 (Simplified Chinese), the system this library
// was made for; SetACP changes it (for tests and for hosts that want another one).
//
// Conversion rules (as on the original platform unless said):
// - A length of -1 means a NUL-terminated input; the terminator is converted and counted in the result.
// - An output size of 0 asks for the required size; a buffer that is too small gives 0 and
//   ERROR_INSUFFICIENT_BUFFER (nothing is written to it then).
// - MultiByteToWideChar without MB_ERR_INVALID_CHARS replaces invalid input: in DBCS code pages a lead byte
//   with an unassigned trail byte, a lead byte without a trail byte and an unassigned single byte each become
//   one U+003F '?'; in UTF-8 each ill-formed subpart becomes U+FFFD. With MB_ERR_INVALID_CHARS such input
//   gives 0 and ERROR_NO_UNICODE_TRANSLATION. Code page 1252 maps its five unassigned bytes 0x81, 0x8D, 0x8F,
//   0x90 and 0x9D to the control characters of the same value, both ways.
// - WideCharToMultiByte turns a character the code page cannot encode into the default character
//   (lpDefaultChar, else '?') and sets *lpUsedDefaultChar; there is no best-fit mapping (as with
//   WC_NO_BEST_FIT_CHARS). For UTF-8, lpDefaultChar and lpUsedDefaultChar must be null, unpaired surrogates
//   become U+FFFD, and WC_ERR_INVALID_CHARS makes them an ERROR_NO_UNICODE_TRANSLATION error.
// - MB_COMPOSITE is accepted but characters are not decomposed.
#pragma once

#include "platform/win/WinBase.h"

#include <string>
#include <string_view>

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_MACCP = 2;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;
inline constexpr DWORD MB_COMPOSITE = 0x00000002;
inline constexpr DWORD MB_USEGLYPHCHARS = 0x00000004;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

inline constexpr DWORD WC_DISCARDNS = 0x00000010;
inline constexpr DWORD WC_SEPCHARS = 0x00000020;
inline constexpr DWORD WC_DEFAULTCHAR = 0x00000040;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
inline constexpr DWORD WC_COMPOSITECHECK = 0x00000200;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);

// The ANSI code page (936 unless SetACP changed it) and the OEM code page (the same as the ANSI one here).
UINT GetACP();
UINT GetOEMCP();
// Our own: sets the process's ANSI code page. Returns FALSE (ERROR_INVALID_PARAMETER) for a code page that
// cannot be converted.
BOOL SetACP(UINT CodePage);
BOOL IsValidCodePage(UINT CodePage);

// Lead bytes: 936, 949 and 950: 0x81 to 0xFE; 932: 0x81 to 0x9F and 0xE0 to 0xFC; none in other code pages.
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
BOOL IsDBCSLeadByte(BYTE TestChar);

namespace pravel::win {

// Convenience forms for the platform's own code: whole strings through a code page, invalid input replaced as
// above.
std::u16string MultiByteToU16(UINT CodePage, std::string_view s);
std::string U16ToMultiByte(UINT CodePage, std::u16string_view s);

} // namespace pravel::win
