// Test helper: the text form of a registry tree, one line per key and per value, read through the public API.
#pragma once

#include "platform/win/Registry.h"
#include "platform/win/Utf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pravel::test {

// Lines "path" for keys and "path : name = type value" for values ("@" is the default value; types s, e, d,
// b, m).
inline void DumpRegistryKey(HKEY hKey, const std::string& path, std::string& out) {
    out += path + "\n";
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        DWORD cchName = 256, type = 0, cbData = 0;
        if (RegEnumValueW(hKey, i, name, &cchName, nullptr, &type, nullptr, &cbData) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(cbData + 2);
        cchName = 256;
        RegEnumValueW(hKey, i, name, &cchName, nullptr, &type, data.data(), &cbData);
        std::string line = path + " : " + (cchName == 0 ? std::string("@") : win::Utf16ToUtf8(name)) + " = ";
        std::u16string text;
        for (DWORD b = 0; b + 1 < cbData; b += 2)
            text.push_back(static_cast<char16_t>(data[b] | (data[b + 1] << 8)));
        if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
            while (!text.empty() && text.back() == 0)
                text.pop_back();
            for (char16_t& c : text)
                if (c == 0)
                    c = u'|';
            line += (type == REG_SZ ? "s '" : (type == REG_EXPAND_SZ ? "e '" : "m '")) +
                    win::Utf16ToUtf8(text) + "'";
        } else if (type == REG_DWORD && cbData == 4) {
            line +=
                "d " + std::to_string(data[0] | (data[1] << 8) | (data[2] << 16) | (DWORD(data[3]) << 24));
        } else {
            line += "b ";
            for (DWORD b = 0; b < cbData; ++b) {
                char hex[4];
                std::snprintf(hex, sizeof(hex), "%02X", data[b]);
                line += hex;
            }
        }
        out += line + "\n";
    }
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        DWORD cchName = 256;
        if (RegEnumKeyExW(hKey, i, name, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY hSub = nullptr;
        if (RegOpenKeyExW(hKey, name, 0, KEY_READ, &hSub) != ERROR_SUCCESS)
            break;
        DumpRegistryKey(hSub, path.empty() ? win::Utf16ToUtf8(name) : path + "\\" + win::Utf16ToUtf8(name),
                        out);
        RegCloseKey(hSub);
    }
}

// The tree below a root's subkey; empty when the subkey is missing.
inline std::string DumpRegistry(HKEY hRoot, const char16_t* subKey = nullptr) {
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(hRoot, subKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return std::string();
    std::string out;
    DumpRegistryKey(hKey, subKey == nullptr ? std::string() : win::Utf16ToUtf8(subKey), out);
    RegCloseKey(hKey);
    return out;
}

} // namespace pravel::test
