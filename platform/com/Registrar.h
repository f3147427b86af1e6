// CRegObject: the registrar of the original platform, which applies registry scripts (the text of .rgs
// resources) to the registry, to register a class or to unregister it.
//
// Script form:
//     HKCR { NoRemove CLSID { ForceRemove {guid} = s 'Text' { InprocServer32 = s '%MODULE%' {
//         val ThreadingModel = s 'Apartment' } ProgID = s 'X.Y.1' } } }
// - Tokens are separated by white space; a token in single quotes may hold spaces, '' stands for one quote.
// - Roots: HKCR, HKCU, HKLM, HKU, HKCC and their long names (HKEY_CLASSES_ROOT, ...), each followed by a
//   body in braces.
// - Inside braces: keys, each optionally preceded by NoRemove, ForceRemove or Delete, optionally followed by
//   "= type 'value'" (the default value) and by { ... } (its subkeys and values); and named values "val name
//   = type 'value'" (optionally NoRemove val ...). Key names holding '\' are refused.
// - Types: s (REG_SZ), d (REG_DWORD: decimal, or hexadecimal after 0x or &H), b (REG_BINARY: pairs of hex
//   digits), m (REG_MULTI_SZ: the parts separated by \0 in the text).
// - %NAME% is replaced by the replacement added under NAME (names compare case-insensitively) before parsing,
//   and %% stands for one %. The text is inserted as it is, so a value that may hold a single quote and is
//   used inside quotes must have its quotes doubled first (EscapeSingleQuotes), as the module does for
//   %MODULE%.
//
// Semantics:
// - Register creates the keys and sets the values. ForceRemove deletes an existing key with its whole tree
//   first; Delete deletes the key (and its tree) and creates nothing, its body, if any, is ignored.
// - Unregister removes the named values listed (unless NoRemove val) and, after its listed children were
//   processed, each listed key that has no subkeys left, unless it is NoRemove; keys that are missing are
//   skipped, keys still holding subkeys that the script does not list stay. Delete entries do nothing on
//   unregister.
// - A script is parsed completely before anything is written: a malformed script (or an unknown replacement)
//   returns DISP_E_EXCEPTION and leaves the registry unchanged. A registry failure while registering removes
//   again what the script registers and returns the error as an HRESULT.
#pragma once

#include "platform/com/Types.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A replacement of a module's registry map: the name without the % signs and its text.
struct _ATL_REGMAP_ENTRY {
    LPCOLESTR szKey;
    LPCOLESTR szData;
};

class CRegObject {
public:
    // Nesting deeper than this (keys inside keys) is a malformed script.
    static constexpr int kMaxNesting = 64;

    HRESULT AddReplacement(LPCOLESTR lpszKey, LPCOLESTR lpszItem);
    // Adds the entries up to the one whose szKey is null.
    HRESULT AddReplacements(const _ATL_REGMAP_ENTRY* pMapEntries);
    HRESULT ClearReplacements();

    HRESULT StringRegister(LPCOLESTR lpszScript);
    HRESULT StringUnregister(LPCOLESTR lpszScript);

    // The text with each single quote doubled, for a replacement used inside a quoted string.
    static std::u16string EscapeSingleQuotes(std::u16string_view text);

private:
    HRESULT Run(LPCOLESTR lpszScript, bool bRegister);

    std::vector<std::pair<std::u16string, std::u16string>> m_replacements;
};
