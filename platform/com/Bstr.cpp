#include "platform/com/Bstr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kPrefixBytes = sizeof(UINT);

// Allocates a block for byteLen content bytes: the prefix, the content padded to whole code units and a NUL
// code unit. The content is a copy of the source's bytes, or zeros without a source; the padding is zero.
// Returns the string pointer (after the prefix) or null. Written in full rather than cleared by the heap,
// which would take every string past the heap's per-thread cache.
BSTR AllocateBstr(const void* source, std::size_t byteLen) {
    if (byteLen > kMaxBstrByteLen)
        return nullptr;
    const std::size_t padded = (byteLen + 1) & ~std::size_t(1);
    auto* block = static_cast<BYTE*>(std::malloc(kPrefixBytes + padded + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    const UINT prefix = static_cast<UINT>(byteLen);
    std::memcpy(block, &prefix, kPrefixBytes);
    BYTE* const content = block + kPrefixBytes;
    if (source != nullptr)
        std::memcpy(content, source, byteLen);
    else
        std::memset(content, 0, byteLen);
    std::memset(content + byteLen, 0, padded - byteLen + sizeof(OLECHAR));
    return reinterpret_cast<BSTR>(content);
}

std::size_t UnitCount(const OLECHAR* psz) {
    std::size_t n = 0;
    while (psz[n] != 0)
        ++n;
    return n;
}

BSTR AllocateUnits(const OLECHAR* units, std::size_t count) {
    if (count > kMaxBstrByteLen / sizeof(OLECHAR))
        return nullptr;
    return AllocateBstr(units, count * sizeof(OLECHAR));
}

} // namespace

BSTR SysAllocString(const OLECHAR* psz) {
    if (psz == nullptr)
        return nullptr;
    return AllocateUnits(psz, UnitCount(psz));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    return AllocateUnits(strIn, ui);
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) {
    return AllocateBstr(psz, len);
}

BOOL SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
    if (pbstr == nullptr)
        return FALSE;
    BSTR fresh = nullptr;
    if (psz != nullptr) {
        fresh = SysAllocString(psz);
        if (fresh == nullptr)
            return FALSE;
    }
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

BOOL SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
    if (pbstr == nullptr)
        return FALSE;
    BSTR fresh = AllocateUnits(psz, len);
    if (fresh == nullptr)
        return FALSE;
    if (psz == nullptr && *pbstr != nullptr)
        std::memcpy(fresh, *pbstr, std::min<std::size_t>(SysStringByteLen(*pbstr), std::size_t(len) * 2));
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

void SysFreeString(BSTR bstrString) {
    if (bstrString != nullptr)
        std::free(reinterpret_cast<BYTE*>(bstrString) - kPrefixBytes);
}

UINT SysStringByteLen(BSTR bstr) {
    if (bstr == nullptr)
        return 0;
    UINT prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const BYTE*>(bstr) - kPrefixBytes, kPrefixBytes);
    return prefix;
}

UINT SysStringLen(BSTR pbstr) {
    return SysStringByteLen(pbstr) / sizeof(OLECHAR);
}

HRESULT VarBstrCmp(BSTR bstrLeft, BSTR bstrRight, LCID /*lcid*/, ULONG dwFlags) {
    const UINT nLeft = SysStringLen(bstrLeft), nRight = SysStringLen(bstrRight);
    const bool ignoreCase = (dwFlags & NORM_IGNORECASE) != 0;
    for (UINT i = 0; i < nLeft && i < nRight; ++i) {
        char16_t a = bstrLeft[i], b = bstrRight[i];
        if (ignoreCase) {
            a = pravel::com::UpperCaseUnit(a);
            b = pravel::com::UpperCaseUnit(b);
        }
        if (a != b)
            return a < b ? VARCMP_LT : VARCMP_GT;
    }
    if (nLeft == nRight)
        return VARCMP_EQ;
    return nLeft < nRight ? VARCMP_LT : VARCMP_GT;
}

namespace pravel::com {
namespace {

// Upper-case letters and their lower-case partners: a run of upper case [first, last] with its lower case at
// +delta, or (delta 0) a run of pairs, upper case first in each pair.
struct CaseRange {
    char16_t first, last;
    int delta;
};
constexpr CaseRange kCaseRanges[] = {
    {0x00C0, 0x00D6, 0x20}, {0x00D8, 0x00DE, 0x20}, {0x0100, 0x012F, 0},     {0x0132, 0x0137, 0},
    {0x0139, 0x0148, 0},    {0x014A, 0x0177, 0},    {0x0178, 0x0178, -0x79}, {0x0179, 0x017E, 0},
    {0x0386, 0x0386, 0x26}, {0x0388, 0x038A, 0x25}, {0x038C, 0x038C, 0x40},  {0x038E, 0x038F, 0x3F},
    {0x0391, 0x03A1, 0x20}, {0x03A3, 0x03AB, 0x20}, {0x0400, 0x040F, 0x50},  {0x0410, 0x042F, 0x20},
};

} // namespace

char16_t UpperCaseUnit(char16_t c) {
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
    if (c == 0x0131)
        return u'I'; // dotless i
    if (c == 0x03C2)
        return 0x03A3; // final sigma
    for (const CaseRange& r : kCaseRanges) {
        if (r.delta == 0 && c >= r.first && c <= r.last)
            return (c - r.first) % 2 != 0 ? char16_t(c - 1) : c;
        if (r.delta != 0 && c >= r.first + r.delta && c <= r.last + r.delta)
            return char16_t(c - r.delta);
    }
    return c;
}

char16_t LowerCaseUnit(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    if (c == 0x0130)
        return u'i'; // capital I with dot above
    for (const CaseRange& r : kCaseRanges) {
        if (c >= r.first && c <= r.last)
            return r.delta == 0 ? ((c - r.first) % 2 == 0 ? char16_t(c + 1) : c) : char16_t(c + r.delta);
    }
    return c;
}

std::u16string_view BstrView(BSTR b) noexcept {
    return b != nullptr ? std::u16string_view(b, SysStringLen(b)) : std::u16string_view();
}

BSTR BstrAlloc(std::u16string_view s) {
    return AllocateUnits(s.data(), s.size());
}

} // namespace pravel::com
