#include "platform/com/Registrar.h"

#include "platform/win/Registry.h"

#include <cstring>
#include <optional>

namespace {

enum class Modifier { None, NoRemove, ForceRemove, Delete };

struct ScriptEntry {
    bool bNamedValue = false;
    Modifier modifier = Modifier::None;
    std::u16string name;
    bool bHasValue = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    std::vector<ScriptEntry> children;
};

struct ScriptRoot {
    HKEY hRoot = nullptr;
    std::vector<ScriptEntry> entries;
};

struct Token {
    std::u16string text;
    bool bQuoted = false;
};

char16_t FoldAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool IsScriptSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0xFEFF;
}

void AppendUtf16Bytes(std::vector<BYTE>& out, std::u16string_view s) {
    for (char16_t c : s) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<DWORD> ParseDword(std::u16string_view s) {
    int base = 10;
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 2 && s[0] == u'&' && (s[1] == u'h' || s[1] == u'H')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (char16_t c : s) {
        const int d = HexDigit(c);
        if (d < 0 || d >= base)
            return std::nullopt;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<DWORD>(v);
}

class ScriptParser {
public:
    explicit ScriptParser(std::u16string_view text) : m_text(text) {}

    bool Parse(std::vector<ScriptRoot>& roots) {
        Token tok;
        while (Next(tok)) {
            ScriptRoot root;
            if (tok.bQuoted || (root.hRoot = RootKey(tok.text)) == nullptr)
                return false;
            if (!Expect(u"{") || !ParseBody(root.entries, 1))
                return false;
            roots.push_back(std::move(root));
        }
        return !m_bError;
    }

private:
    static HKEY RootKey(std::u16string_view name) {
        struct Root {
            const char16_t* shortName;
            const char16_t* longName;
            HKEY hKey;
        };
        const Root roots[] = {
            {u"HKCR", u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
            {u"HKCU", u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
            {u"HKLM", u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
            {u"HKU", u"HKEY_USERS", HKEY_USERS},
            {u"HKCC", u"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        };
        for (const Root& r : roots)
            if (EqualsNoCase(name, r.shortName) || EqualsNoCase(name, r.longName))
                return r.hKey;
        return nullptr;
    }

    static bool IsWord(const Token& tok, std::u16string_view word) {
        return !tok.bQuoted && EqualsNoCase(tok.text, word);
    }

    // Reads the next token; false at the end of the text or on an unterminated quote (which sets m_bError).
    bool Next(Token& tok) {
        while (m_pos < m_text.size() && IsScriptSpace(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            return false;
        tok.text.clear();
        tok.bQuoted = m_text[m_pos] == u'\'';
        if (!tok.bQuoted) {
            while (m_pos < m_text.size() && !IsScriptSpace(m_text[m_pos]))
                tok.text.push_back(m_text[m_pos++]);
            return true;
        }
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size()) {
                m_bError = true;
                return false;
            }
            const char16_t c = m_text[m_pos++];
            if (c == u'\'') {
                if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
                    tok.text.push_back(u'\'');
                    ++m_pos;
                    continue;
                }
                return true;
            }
            tok.text.push_back(c);
        }
    }

    bool Peek(Token& tok) {
        const std::size_t pos = m_pos;
        const bool ok = Next(tok);
        m_pos = pos;
        return ok;
    }

    bool Expect(std::u16string_view word) {
        Token tok;
        return Next(tok) && IsWord(tok, word);
    }

    static bool IsStructural(const Token& tok) {
        return !tok.bQuoted && (tok.text == u"{" || tok.text == u"}" || tok.text == u"=");
    }

    // After "=": a type letter and the value text.
    bool ParseValue(ScriptEntry& entry) {
        Token type, value;
        if (!Next(type) || type.bQuoted || !Next(value) || IsStructural(value))
            return false;
        entry.bHasValue = true;
        if (IsWord(type, u"s")) {
            entry.type = REG_SZ;
            AppendUtf16Bytes(entry.data, value.text);
            AppendUtf16Bytes(entry.data, std::u16string_view(u"", 1));
        } else if (IsWord(type, u"d")) {
            const std::optional<DWORD> v = ParseDword(value.text);
            if (!v)
                return false;
            entry.type = REG_DWORD;
            for (int i = 0; i < 4; ++i)
                entry.data.push_back(static_cast<BYTE>(*v >> (8 * i)));
        } else if (IsWord(type, u"b")) {
            if (value.text.size() % 2 != 0)
                return false;
            entry.type = REG_BINARY;
            for (std::size_t i = 0; i < value.text.size(); i += 2) {
                const int hi = HexDigit(value.text[i]), lo = HexDigit(value.text[i + 1]);
                if (hi < 0 || lo < 0)
                    return false;
                entry.data.push_back(static_cast<BYTE>(hi * 16 + lo));
            }
        } else if (IsWord(type, u"m")) {
            entry.type = REG_MULTI_SZ;
            std::u16string_view rest = value.text;
            for (;;) {
                const std::size_t sep = rest.find(u"\\0");
                AppendUtf16Bytes(entry.data, rest.substr(0, sep));
                AppendUtf16Bytes(entry.data, std::u16string_view(u"", 1));
                if (sep == std::u16string_view::npos)
                    break;
                rest.remove_prefix(sep + 2);
            }
            AppendUtf16Bytes(entry.data, std::u16string_view(u"", 1));
        } else {
            return false;
        }
        return true;
    }

    // The inside of braces, up to and including the closing brace.
    bool ParseBody(std::vector<ScriptEntry>& entries, int depth) {
        if (depth > CRegObject::kMaxNesting)
            return false;
        Token tok;
        for (;;) {
            if (!Next(tok))
                return false;
            if (IsWord(tok, u"}"))
                return true;
            ScriptEntry entry;
            if (IsWord(tok, u"NoRemove"))
                entry.modifier = Modifier::NoRemove;
            else if (IsWord(tok, u"ForceRemove"))
                entry.modifier = Modifier::ForceRemove;
            else if (IsWord(tok, u"Delete"))
                entry.modifier = Modifier::Delete;
            if (entry.modifier != Modifier::None && !Next(tok))
                return false;
            if (IsWord(tok, u"val")) {
                if (entry.modifier != Modifier::None && entry.modifier != Modifier::NoRemove)
                    return false;
                entry.bNamedValue = true;
                if (!Next(tok) || IsStructural(tok))
                    return false;
                entry.name = tok.text;
                if (!Expect(u"=") || !ParseValue(entry))
                    return false;
                entries.push_back(std::move(entry));
                continue;
            }
            if (IsStructural(tok) || tok.text.empty() || tok.text.find(u'\\') != std::u16string::npos)
                return false;
            entry.name = tok.text;
            Token next;
            if (Peek(next) && IsWord(next, u"=")) {
                Next(next);
                if (!ParseValue(entry))
                    return false;
            }
            if (Peek(next) && IsWord(next, u"{")) {
                Next(next);
                if (!ParseBody(entry.children, depth + 1))
                    return false;
            }
            if (m_bError)
                return false;
            entries.push_back(std::move(entry));
        }
    }

    std::u16string_view m_text;
    std::size_t m_pos = 0;
    bool m_bError = false;
};

LONG SetValue(HKEY hKey, const ScriptEntry& entry, LPCWSTR name) {
    return RegSetValueExW(hKey, name, 0, entry.type, entry.data.data(),
                          static_cast<DWORD>(entry.data.size()));
}

LONG IgnoreMissing(LONG err) {
    return err == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : err;
}

LONG RegisterEntries(HKEY hParent, const std::vector<ScriptEntry>& entries) {
    for (const ScriptEntry& e : entries) {
        LONG err = ERROR_SUCCESS;
        if (e.bNamedValue) {
            err = SetValue(hParent, e, e.name.c_str());
        } else if (e.modifier == Modifier::Delete) {
            err = IgnoreMissing(RegDeleteTreeW(hParent, e.name.c_str()));
        } else {
            if (e.modifier == Modifier::ForceRemove)
                err = IgnoreMissing(RegDeleteTreeW(hParent, e.name.c_str()));
            HKEY hKey = nullptr;
            if (err == ERROR_SUCCESS)
                err = RegCreateKeyExW(hParent, e.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr);
            if (err == ERROR_SUCCESS) {
                if (e.bHasValue)
                    err = SetValue(hKey, e, nullptr);
                if (err == ERROR_SUCCESS)
                    err = RegisterEntries(hKey, e.children);
                RegCloseKey(hKey);
            }
        }
        if (err != ERROR_SUCCESS)
            return err;
    }
    return ERROR_SUCCESS;
}

LONG UnregisterEntries(HKEY hParent, const std::vector<ScriptEntry>& entries) {
    for (const ScriptEntry& e : entries) {
        if (e.modifier == Modifier::Delete)
            continue;
        if (e.bNamedValue) {
            if (e.modifier == Modifier::NoRemove)
                continue;
            const LONG err = IgnoreMissing(RegDeleteValueW(hParent, e.name.c_str()));
            if (err != ERROR_SUCCESS)
                return err;
            continue;
        }
        HKEY hKey = nullptr;
        LONG err = RegOpenKeyExW(hParent, e.name.c_str(), 0, KEY_READ | KEY_WRITE, &hKey);
        if (err == ERROR_FILE_NOT_FOUND)
            continue;
        if (err != ERROR_SUCCESS)
            return err;
        err = UnregisterEntries(hKey, e.children);
        DWORD cSubKeys = 0;
        if (err == ERROR_SUCCESS)
            err = RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, &cSubKeys, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(hKey);
        if (err == ERROR_SUCCESS && e.modifier != Modifier::NoRemove && cSubKeys == 0)
            err = IgnoreMissing(RegDeleteKeyW(hParent, e.name.c_str()));
        if (err != ERROR_SUCCESS)
            return err;
    }
    return ERROR_SUCCESS;
}

} // namespace

HRESULT CRegObject::AddReplacement(LPCOLESTR lpszKey, LPCOLESTR lpszItem) {
    if (lpszKey == nullptr || lpszItem == nullptr)
        return E_INVALIDARG;
    for (auto& [key, item] : m_replacements) {
        if (EqualsNoCase(key, lpszKey)) {
            item = lpszItem;
            return S_OK;
        }
    }
    m_replacements.emplace_back(lpszKey, lpszItem);
    return S_OK;
}

HRESULT CRegObject::AddReplacements(const _ATL_REGMAP_ENTRY* pMapEntries) {
    if (pMapEntries == nullptr)
        return S_OK;
    for (; pMapEntries->szKey != nullptr; ++pMapEntries) {
        const HRESULT hr = AddReplacement(pMapEntries->szKey, pMapEntries->szData);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CRegObject::ClearReplacements() {
    m_replacements.clear();
    return S_OK;
}

HRESULT CRegObject::StringRegister(LPCOLESTR lpszScript) {
    return Run(lpszScript, true);
}

HRESULT CRegObject::StringUnregister(LPCOLESTR lpszScript) {
    return Run(lpszScript, false);
}

std::u16string CRegObject::EscapeSingleQuotes(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        out.push_back(c);
        if (c == u'\'')
            out.push_back(u'\'');
    }
    return out;
}

HRESULT CRegObject::Run(LPCOLESTR lpszScript, bool bRegister) {
    if (lpszScript == nullptr)
        return E_INVALIDARG;
    // Replacements first, over the whole text.
    const std::u16string_view script(lpszScript);
    std::u16string text;
    text.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != u'%') {
            text.push_back(script[i]);
            continue;
        }
        const std::size_t end = script.find(u'%', i + 1);
        if (end == std::u16string_view::npos)
            return DISP_E_EXCEPTION;
        if (end == i + 1) {
            text.push_back(u'%');
        } else {
            const std::u16string_view name = script.substr(i + 1, end - i - 1);
            const std::u16string* item = nullptr;
            for (const auto& [key, value] : m_replacements)
                if (EqualsNoCase(key, name))
                    item = &value;
            if (item == nullptr)
                return DISP_E_EXCEPTION;
            text += *item;
        }
        i = end;
    }
    std::vector<ScriptRoot> roots;
    if (!ScriptParser(text).Parse(roots))
        return DISP_E_EXCEPTION;
    for (const ScriptRoot& root : roots) {
        LONG err = bRegister ? RegisterEntries(root.hRoot, root.entries)
                             : UnregisterEntries(root.hRoot, root.entries);
        if (err != ERROR_SUCCESS) {
            if (bRegister)
                for (const ScriptRoot& undo : roots)
                    UnregisterEntries(undo.hRoot, undo.entries);
            return HRESULT_FROM_WIN32(err);
        }
    }
    return S_OK;
}
