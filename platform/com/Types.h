// Basic types, result codes and the result-carrying exception of the COM platform layer.
// Names and numeric values are those of the original platform, so that the library's code reads as it was
// written.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using UCHAR = std::uint8_t;
using CHAR = char;
using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using SHORT = std::int16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using FLOAT = float;
using DOUBLE = double;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using HRESULT = std::int32_t;
using SCODE = std::int32_t;

using WCHAR = char16_t;
using OLECHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;

using VARIANT_BOOL = std::int16_t;
using VARTYPE = std::uint16_t;
using DATE = double;
using LCID = DWORD;
using LANGID = WORD;
using DISPID = LONG;
using MEMBERID = DISPID;
using COLORREF = DWORD;

// Opaque handles.
using HANDLE = void*;
// Declared without a definition so that HINSTANCE is a pointer type of its own: the compiler then
// refuses an HWND in its place, which two void* aliases would let through.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
struct HWND__;
using HWND = HWND__*;
using HGLOBAL = HANDLE;

// Currency: a 64-bit integer scaled by 10,000.
struct CY {
    // An amount of 12.5 is held as 125000, so the largest one is 922337203685477.5807.
    LONGLONG int64;
};

// Signed, because a seek offset can be negative. It is an aggregate, which lets callers write
// LARGE_INTEGER{0} in place.
struct LARGE_INTEGER {
    LONGLONG QuadPart;
};
// The unsigned counterpart, for sizes and absolute positions.
struct ULARGE_INTEGER {
    ULONGLONG QuadPart;
};

// The two halves of one 64-bit time, low half first. Join them by shifting the high half up by 32;
// the struct is only 4-byte aligned, so reading it through a 64-bit pointer is not portable.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// By convention right and bottom lie just outside the rectangle, so the width is right - left.
// Nothing here keeps the edges in order.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A BOOL is a 32-bit integer and any non-zero value counts as true, so test it against zero and
// not for equality with TRUE.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
// All 16 bits set (0xFFFF), unlike TRUE. Storing TRUE in a VARIANT_BOOL gives 1, which is non-zero
// yet does not compare equal to VARIANT_TRUE.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) gives 0x00563412. Each component is widened
// before its shift, and the top byte stays zero.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
// The mask drops whatever the top byte holds, so a COLORREF with extra bits there still yields its
// plain blue.
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Locales.
inline constexpr LCID LOCALE_NEUTRAL = 0x0000;
inline constexpr LCID LOCALE_INVARIANT = 0x007F;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// Result codes.
constexpr bool SUCCEEDED(HRESULT hr) {
    // The top bit of a result code marks failure, so the sign alone decides. S_FALSE passes as
    // success; a caller that needs the full outcome has to compare with S_OK.
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}
// The failure literals do not fit a signed 32-bit integer, so they go through DWORD and wrap to
// negative: 0x80004005 becomes -2147467259.
constexpr HRESULT MAKE_HRESULT_CODE(DWORD value) {
    return static_cast<HRESULT>(value);
}

inline constexpr HRESULT S_OK = 0;
// A success code with a reservation, such as a stream read that met the end early.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT NOERROR = 0;
inline constexpr HRESULT E_NOTIMPL = MAKE_HRESULT_CODE(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MAKE_HRESULT_CODE(0x80004002);
inline constexpr HRESULT E_POINTER = MAKE_HRESULT_CODE(0x80004003);
inline constexpr HRESULT E_ABORT = MAKE_HRESULT_CODE(0x80004004);
inline constexpr HRESULT E_FAIL = MAKE_HRESULT_CODE(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MAKE_HRESULT_CODE(0x8000FFFF);
// Codes starting 0x8007 carry a Win32 error in their low 16 bits, so this equals
// HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED).
inline constexpr HRESULT E_ACCESSDENIED = MAKE_HRESULT_CODE(0x80070005);
inline constexpr HRESULT E_HANDLE = MAKE_HRESULT_CODE(0x80070006);
// Its low word is 14, not ERROR_NOT_ENOUGH_MEMORY (8). Converting that error gives 0x80070008,
// which a comparison with E_OUTOFMEMORY does not catch.
inline constexpr HRESULT E_OUTOFMEMORY = MAKE_HRESULT_CODE(0x8007000E);
// The low word 0x57 is 87, the same as ERROR_INVALID_PARAMETER.
inline constexpr HRESULT E_INVALIDARG = MAKE_HRESULT_CODE(0x80070057);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = MAKE_HRESULT_CODE(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MAKE_HRESULT_CODE(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = MAKE_HRESULT_CODE(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = MAKE_HRESULT_CODE(0x80040151);
inline constexpr HRESULT REGDB_E_KEYMISSING = MAKE_HRESULT_CODE(0x80040152);
inline constexpr HRESULT REGDB_E_INVALIDVALUE = MAKE_HRESULT_CODE(0x80040153);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MAKE_HRESULT_CODE(0x80040154);
inline constexpr HRESULT CO_E_NOTINITIALIZED = MAKE_HRESULT_CODE(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = MAKE_HRESULT_CODE(0x800401F3);
inline constexpr HRESULT CO_E_OBJNOTREG = MAKE_HRESULT_CODE(0x800401FB);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MAKE_HRESULT_CODE(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MAKE_HRESULT_CODE(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MAKE_HRESULT_CODE(0x80020004);
// In the variant conversions this means that no conversion exists between the two types, or that a
// text is not in the expected syntax.
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MAKE_HRESULT_CODE(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MAKE_HRESULT_CODE(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = MAKE_HRESULT_CODE(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = MAKE_HRESULT_CODE(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = MAKE_HRESULT_CODE(0x80020009);
// In the variant conversions the value was understood but lies outside the range of the target
// type.
inline constexpr HRESULT DISP_E_OVERFLOW = MAKE_HRESULT_CODE(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = MAKE_HRESULT_CODE(0x8002000B);
inline constexpr HRESULT DISP_E_UNKNOWNLCID = MAKE_HRESULT_CODE(0x8002000C);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = MAKE_HRESULT_CODE(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MAKE_HRESULT_CODE(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MAKE_HRESULT_CODE(0x8002000F);
inline constexpr HRESULT DISP_E_BADCALLEE = MAKE_HRESULT_CODE(0x80020010);
inline constexpr HRESULT DISP_E_NOTACOLLECTION = MAKE_HRESULT_CODE(0x80020011);
inline constexpr HRESULT DISP_E_DIVBYZERO = MAKE_HRESULT_CODE(0x80020012);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MAKE_HRESULT_CODE(0x8002801D);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MAKE_HRESULT_CODE(0x8002802B);

inline constexpr HRESULT STG_E_INVALIDFUNCTION = MAKE_HRESULT_CODE(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = MAKE_HRESULT_CODE(0x80030002);
inline constexpr HRESULT STG_E_ACCESSDENIED = MAKE_HRESULT_CODE(0x80030005);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MAKE_HRESULT_CODE(0x80030008);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MAKE_HRESULT_CODE(0x80030009);
inline constexpr HRESULT STG_E_SEEKERROR = MAKE_HRESULT_CODE(0x80030019);
inline constexpr HRESULT STG_E_WRITEFAULT = MAKE_HRESULT_CODE(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = MAKE_HRESULT_CODE(0x8003001E);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MAKE_HRESULT_CODE(0x80030057);
// Also the answer of WriteRecord when a stream takes only part of a record without reporting an
// error.
inline constexpr HRESULT STG_E_MEDIUMFULL = MAKE_HRESULT_CODE(0x80030070);

// Win32 error codes and their HRESULT form.
inline constexpr LONG ERROR_SUCCESS = 0;
// These are positive numbers, so FAILED gives false for them; pass them through HRESULT_FROM_WIN32
// before returning them as a result.
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_PATH_NOT_FOUND = 3;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LONG ERROR_ALREADY_EXISTS = 183;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_NO_UNICODE_TRANSLATION = 1113;
inline constexpr LONG ERROR_BADKEY = 1010;
inline constexpr LONG ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Maps 5 to 0x80070005 and leaves 0 as S_OK. A negative argument is taken to be a result code
// already and comes back unchanged, so applying this twice does no harm. Only the low 16 bits of a
// positive code are kept.
constexpr HRESULT HRESULT_FROM_WIN32(LONG x) {
    return x <= 0 ? static_cast<HRESULT>(x)
                  : static_cast<HRESULT>((static_cast<DWORD>(x) & 0x0000FFFFu) | (7u << 16) | 0x80000000u);
}

// The exception some operations raise in place of returning a failure (E_OUTOFMEMORY above all).
class CAtlException {
public:
    constexpr explicit CAtlException(HRESULT hr = E_FAIL) noexcept : m_hr(hr) {}
    // Implicit on purpose of use: a handler can return the caught exception directly from a
    // function whose result is an HRESULT.
    constexpr operator HRESULT() const noexcept { return m_hr; }
    HRESULT m_hr;
};

// Marked noreturn, so a function may end in this call without a return statement after it.
[[noreturn]] inline void AtlThrow(HRESULT hr) {
    throw CAtlException(hr);
}
