// BSTR as on the original platform: UTF-16 code units preceded by a 4-byte byte count and followed by a NUL.
// A null BSTR behaves as the empty string everywhere. Also the simple case mapping of UTF-16 code units that
// the case-insensitive comparison and the string wrappers share.
#pragma once

#include "platform/com/Types.h"

#include <string_view>

using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

// The largest byte length a BSTR can have: prefix, content and terminator together stay within 32 bits, as
// the allocation size is a UINT on the original platform. Longer requests fail with a null result.
inline constexpr UINT kMaxBstrByteLen = 0xFFFFFFF8u;

BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Both give the string a new allocation and free the old one, so psz may point into *pbstr. SysReAllocString
// with a null psz leaves *pbstr null; SysReAllocStringLen with a null psz keeps the first len units of the
// old content and zero-fills the rest.
BOOL SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
BOOL SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
void SysFreeString(BSTR bstrString);
UINT SysStringLen(BSTR pbstr);
UINT SysStringByteLen(BSTR bstr);

// Comparison results of VarBstrCmp (they are HRESULT values on the original platform).
inline constexpr HRESULT VARCMP_LT = 0;
inline constexpr HRESULT VARCMP_EQ = 1;
inline constexpr HRESULT VARCMP_GT = 2;
inline constexpr HRESULT VARCMP_NULL = 3;

// Flags of VarBstrCmp.
inline constexpr ULONG NORM_IGNORECASE = 0x00000001;

// Compares code unit by code unit over the whole length (embedded NULs included); the locale is not used.
// NORM_IGNORECASE compares the upper-case forms of UpperCaseUnit.
HRESULT VarBstrCmp(BSTR bstrLeft, BSTR bstrRight, LCID lcid, ULONG dwFlags);

namespace pravel::com {

// Simple one-to-one case mapping, independent of the process locale: ASCII, Latin-1, Latin Extended-A, Greek
// and Cyrillic; every other code unit maps to itself.
char16_t UpperCaseUnit(char16_t c);
char16_t LowerCaseUnit(char16_t c);

// The one conversion between BSTRs and the string types: the contents of b by its length (embedded NULs
// kept, a null BSTR empty), for a CString, std::u16string or UTF-8 conversion to be made from ...
std::u16string_view BstrView(BSTR b) noexcept;
// ... and a new BSTR holding s; null only when out of memory or too long for a BSTR.
BSTR BstrAlloc(std::u16string_view s);

} // namespace pravel::com
