// GUID, IID and CLSID: layout, comparison, hashing, text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", and
// the declaration of an id on an interface or class so that uuidof<T>() finds it from the type.
#pragma once

#include "platform/com/Types.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPGUID = GUID*;
using LPCLSID = CLSID*;

// As two 64-bit words: ids that differ mostly differ in Data1, so a miss (interface maps, class tables) is
// one comparison.
constexpr bool operator==(const GUID& a, const GUID& b) {
    static_assert(sizeof(GUID) == 2 * sizeof(std::uint64_t));
    using Words = std::array<std::uint64_t, 2>;
    const Words wa = std::bit_cast<Words>(a), wb = std::bit_cast<Words>(b);
    return wa[0] == wb[0] && wa[1] == wb[1];
}
constexpr bool operator<(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return a.Data4[i] < b.Data4[i];
    return false;
}
constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) {
    return a == b;
}
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) {
    return a == b;
}
constexpr bool InlineIsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

namespace pravel::com {

// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces. Returns false for anything else.
template <class Char>
constexpr bool ParseGuid(std::basic_string_view<Char> s, GUID& out) {
    if (s.size() == 38) {
        if (s.front() != Char('{') || s.back() != Char('}'))
            return false;
        s = s.substr(1, 36);
    }
    if (s.size() != 36)
        return false;
    auto hex = [](Char c) -> int {
        if (c >= Char('0') && c <= Char('9'))
            return int(c - Char('0'));
        if (c >= Char('a') && c <= Char('f'))
            return int(c - Char('a')) + 10;
        if (c >= Char('A') && c <= Char('F'))
            return int(c - Char('A')) + 10;
        return -1;
    };
    // Offsets of the 16 bytes in text order.
    constexpr int kByteAt[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    if (s[8] != Char('-') || s[13] != Char('-') || s[18] != Char('-') || s[23] != Char('-'))
        return false;
    BYTE b[16] = {};
    for (int i = 0; i < 16; ++i) {
        int hi = hex(s[kByteAt[i]]), lo = hex(s[kByteAt[i] + 1]);
        if (hi < 0 || lo < 0)
            return false;
        b[i] = static_cast<BYTE>(hi * 16 + lo);
    }
    out.Data1 = (DWORD(b[0]) << 24) | (DWORD(b[1]) << 16) | (DWORD(b[2]) << 8) | DWORD(b[3]);
    out.Data2 = static_cast<WORD>((b[4] << 8) | b[5]);
    out.Data3 = static_cast<WORD>((b[6] << 8) | b[7]);
    for (int i = 0; i < 8; ++i)
        out.Data4[i] = b[8 + i];
    return true;
}

// For ids written in the source: a malformed literal fails to compile when used in a constant expression.
consteval GUID GuidLiteral(const char* text) {
    GUID g{};
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    if (!ParseGuid(std::string_view(text, n), g))
        throw "malformed GUID literal";
    return g;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, as the registry and the type library write it.
std::u16string GuidToString(const GUID& g);
std::string GuidToAsciiString(const GUID& g);

// The id declared on T with PRAVEL_UUID.
template <class T>
constexpr const GUID& uuidof() {
    static_assert(std::is_same_v<typename T::UuidSelf, T>,
                  "the type declares no id of its own (PRAVEL_UUID)");
    return T::kUuid;
}

} // namespace pravel::com

using pravel::com::uuidof;

// Declares the id of an interface or class inside its definition:
//   struct IKvFoo : IUnknown { PRAVEL_UUID(IKvFoo, "{...}"); ... };
#define PRAVEL_UUID(Self, text)                                                                              \
    using UuidSelf = Self;                                                                                   \
    static constexpr GUID kUuid = ::pravel::com::GuidLiteral(text)

// Text conversions of the platform: StringFromGUID2 writes 39 characters including the terminator and returns
// that count, or 0 when the buffer is too small; CLSIDFromString and IIDFromString accept the braced form
// only.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid);

template <>
struct std::hash<GUID> {
    std::size_t operator()(const GUID& g) const noexcept {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, &g, 8);
        std::memcpy(&b, reinterpret_cast<const BYTE*>(&g) + 8, 8);
        return std::hash<std::uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
    }
};
