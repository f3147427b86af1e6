// TEMPORARY stand-in for Bstr.cpp so that the string tests link before the real BSTR functions land.
// Delete this file when platform/com/Bstr.cpp is merged (the two define the same functions).
#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Builds prefix, content and terminator in one block and returns the address just past the prefix.
// For cb 6 that is 4 + 6 + 2 = 12 bytes, with the result at offset 4. Null data gives zeroed
// content.
BSTR AllocBytes(const void* data, UINT cb) {
    auto* block = static_cast<BYTE*>(std::malloc(sizeof(UINT) + cb + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &cb, sizeof(UINT));
    if (data != nullptr)
        std::memcpy(block + sizeof(UINT), data, cb);
    else
        std::memset(block + sizeof(UINT), 0, cb);
    std::memset(block + sizeof(UINT) + cb, 0, sizeof(OLECHAR));
    return reinterpret_cast<BSTR>(block + sizeof(UINT));
}

} // namespace

BSTR SysAllocString(const OLECHAR* psz) {
    return psz == nullptr
               ? nullptr
               : SysAllocStringLen(psz, static_cast<UINT>(std::char_traits<char16_t>::length(psz)));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    return AllocBytes(strIn, ui * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) {
    return AllocBytes(psz, len);
}

BOOL SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
    return SysReAllocStringLen(
        pbstr, psz, psz == nullptr ? 0 : static_cast<UINT>(std::char_traits<char16_t>::length(psz)));
}

BOOL SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
    if (pbstr == nullptr)
        return FALSE;
    BSTR fresh = SysAllocStringLen(psz, len);
    if (fresh == nullptr)
        return FALSE;
    // Freed only once the new string is complete, so psz may point into *pbstr and a failed
    // allocation leaves the old string in place.
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

// Steps back over the prefix to the address malloc returned, so bstrString must be the start of a
// string from AllocBytes, not a pointer into its middle.
void SysFreeString(BSTR bstrString) {
    if (bstrString != nullptr)
        std::free(reinterpret_cast<BYTE*>(bstrString) - sizeof(UINT));
}

UINT SysStringByteLen(BSTR bstr) {
    if (bstr == nullptr)
        return 0;
    UINT cb = 0;
    std::memcpy(&cb, reinterpret_cast<const BYTE*>(bstr) - sizeof(UINT), sizeof(UINT));
    return cb;
}

UINT SysStringLen(BSTR pbstr) {
    // Rounds down for an odd byte count: 5 bytes give 2 units.
    return SysStringByteLen(pbstr) / static_cast<UINT>(sizeof(OLECHAR));
}
