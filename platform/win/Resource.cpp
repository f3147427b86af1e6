/*
 * Keeps one process-wide table of resources per module, filled by the registration calls and
 * searched by the lookup functions. FindResourceW returns a handle that points straight at the
 * stored record, so LoadResource, LockResource and SizeofResource work from that handle alone and
 * ignore the module. Strings sit in a separate map by number, which LoadStringW reaches through
 * FindStringResource. The table keeps ownership of what it hands out: handles, bytes and views
 * last until the same entry is registered again or its module is unregistered.
 */
#include "platform/win/Resource.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct HRSRC__ {
    std::vector<BYTE> data;
};

namespace {

// "#12" for an integer id, the upper-cased name otherwise.
std::u16string ResourceKey(LPCWSTR p) {
    // An integer id is the pointer's own value, so it must be caught before p is read as text. The
    // string name "#12" and the integer 12 give the same key.
    if (IS_INTRESOURCE(p))
        return u"#" + [](ULONG_PTR v) {
            std::u16string s;
            // Digits come lowest first, hence the insertion at the front: 12 gives "2", then "12".
            // The do loop lets 0 give "0".
            do {
                s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
                v /= 10;
            } while (v != 0);
            return s;
        }(reinterpret_cast<ULONG_PTR>(p));
    std::u16string s(p);
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return s;
}

struct ModuleResources {
    std::map<std::pair<std::u16string, std::u16string>, std::unique_ptr<HRSRC__>> resources;
    std::map<UINT, std::u16string> strings;
};

std::map<HMODULE, ModuleResources>& Modules() {
    // Built on first use, so registration also works from another file's static initialiser.
    static std::map<HMODULE, ModuleResources> modules;
    return modules;
}

} // namespace

namespace pravel::win {

void RegisterResource(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, const void* data, std::size_t size) {
    auto res = std::make_unique<HRSRC__>();
    const BYTE* bytes = static_cast<const BYTE*>(data);
    res->data.assign(bytes, bytes + size);
    Modules()[hModule].resources[{ResourceKey(lpType), ResourceKey(lpName)}] = std::move(res);
}

void RegisterStringResource(HMODULE hModule, UINT uID, std::u16string_view text) {
    Modules()[hModule].strings[uID] = std::u16string(text);
}

bool FindStringResource(HMODULE hModule, UINT uID, std::u16string_view& text) {
    // Cleared first so that both failure returns leave an empty view.
    text = {};
    auto m = Modules().find(hModule);
    if (m == Modules().end())
        return false;
    auto s = m->second.strings.find(uID);
    if (s == m->second.strings.end())
        return false;
    text = s->second;
    return true;
}

void UnregisterModuleResources(HMODULE hModule) {
    Modules().erase(hModule);
}

} // namespace pravel::win

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    if (lpName == nullptr || lpType == nullptr)
        return nullptr;
    auto m = Modules().find(hModule);
    if (m == Modules().end())
        return nullptr;
    // The arguments arrive name first, but the key is type first, as RegisterResource stores it.
    auto r = m->second.resources.find({ResourceKey(lpType), ResourceKey(lpName)});
    return r == m->second.resources.end() ? nullptr : r->second.get();
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
    return hResInfo;
}

LPVOID LockResource(HGLOBAL hResData) {
    if (hResData == nullptr)
        return nullptr;
    return static_cast<HRSRC>(hResData)->data.data();
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
    return hResInfo == nullptr ? 0 : static_cast<DWORD>(hResInfo->data.size());
}

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    if (lpBuffer == nullptr)
        return 0;
    std::u16string_view text;
    if (!pravel::win::FindStringResource(hInstance, uID, text)) {
        if (cchBufferMax > 0)
            lpBuffer[0] = 0;
        return 0;
    }
    if (cchBufferMax == 0) {
        *reinterpret_cast<LPCWSTR*>(lpBuffer) = text.data();
        return static_cast<int>(text.size());
    }
    if (cchBufferMax < 0)
        return 0;
    // cchBufferMax is at least 1 here, so the subtraction cannot go below zero. A 5-character text
    // in a buffer of 4 copies 3 and puts the terminator at index 3.
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchBufferMax - 1));
    text.copy(lpBuffer, n);
    lpBuffer[n] = 0;
    return static_cast<int>(n);
}
