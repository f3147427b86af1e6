#include "platform/com/Guid.h"

namespace pravel::com {
namespace {

template <class Out>
void FormatGuid(const GUID& g, Out& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto put = [&](std::uint64_t v, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            out.push_back(static_cast<typename Out::value_type>(kHex[(v >> (i * 4)) & 0xF]));
    };
    out.push_back('{');
    put(g.Data1, 8);
    out.push_back('-');
    put(g.Data2, 4);
    out.push_back('-');
    put(g.Data3, 4);
    out.push_back('-');
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    out.push_back('-');
    for (int i = 2; i < 8; ++i)
        put(g.Data4[i], 2);
    out.push_back('}');
}

} // namespace

std::u16string GuidToString(const GUID& g) {
    std::u16string s;
    s.reserve(38);
    FormatGuid(g, s);
    return s;
}

std::string GuidToAsciiString(const GUID& g) {
    std::string s;
    s.reserve(38);
    FormatGuid(g, s);
    return s;
}

} // namespace pravel::com

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
    if (lpsz == nullptr || cchMax < 39)
        return 0;
    std::u16string s = pravel::com::GuidToString(rguid);
    std::memcpy(lpsz, s.data(), 38 * sizeof(OLECHAR));
    lpsz[38] = 0;
    return 39;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
    if (pclsid == nullptr)
        return E_INVALIDARG;
    if (lpsz == nullptr) {
        *pclsid = CLSID_NULL;
        return NOERROR;
    }
    std::u16string_view s(lpsz);
    GUID g{};
    if (s.size() != 38 || !pravel::com::ParseGuid(s, g))
        return CO_E_CLASSSTRING;
    *pclsid = g;
    return NOERROR;
}

HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid) {
    HRESULT hr = CLSIDFromString(lpsz, lpiid);
    return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}
