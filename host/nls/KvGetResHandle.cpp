#include "host/nls/KvGetResHandle.h"

#include "host/nls/MirrolStrings.h"
#include "platform/win/Resource.h"

#include <string_view>

namespace {

constexpr std::u16string_view kMirrolName = u"Mirrol.dll";

// The address of this object is Mirrol's module handle.
const char g_MirrolModule = 0;

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    auto fold = [](char16_t c) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

// Installs the table unless it is there (it is checked on every call, so a table dropped by
// UnregisterModuleResources comes back).
void InstallStrings(HINSTANCE module) {
    const auto strings = KvMirrolStrings();
    std::u16string_view present;
    if (pravel::win::FindStringResource(module, strings.front().id, present))
        return;
    for (const KvResString& s : strings)
        pravel::win::RegisterStringResource(module, s.id, s.text);
}

} // namespace

HINSTANCE KvGetResHandle(LPCWSTR i_szName) {
    if (i_szName == nullptr || !EqualsIgnoringCase(i_szName, kMirrolName))
        return nullptr;
    // The handle is an opaque key of the resource tables; it is never dereferenced.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&g_MirrolModule));
    InstallStrings(module);
    return module;
}
