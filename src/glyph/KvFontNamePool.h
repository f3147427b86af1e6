// KvFontNamePool, the interning of font names: equal names handed out by one thread share one immutable
// string, so that the overrides of a text that switches between a few fonts hold no string of their own.
//
// Each thread keeps the last few names it interned; a name that fell out of that set is interned anew (a
// second string of the same contents is only a lost saving, never a wrong answer). Nothing is shared
// between threads but the strings, which never change.
#pragma once

#include "platform/com/CString.h"

#include <memory>
#include <string_view>

using KvFontName = std::shared_ptr<const CString>;

class KvFontNamePool {
public:
    // How many names a thread keeps.
    static constexpr int kKept = 8;

    // The shared string of the name.
    static KvFontName Intern(std::u16string_view name);
};

// A font name as an attribute record holds it: a share of an interned string, so that copying a record
// copies a pointer and allocates nothing. It reads as a CString (empty when no name is held); assigning a
// name interns it, unless the field holds that name already.
class KvFontNameField {
public:
    KvFontNameField() noexcept = default;
    KvFontNameField(const CString& name) { Assign(name.View()); }
    KvFontNameField(CString::PCXSTR name) { Assign(ViewOf(name)); }
    explicit KvFontNameField(KvFontName name) noexcept : m_name(std::move(name)) {}

    KvFontNameField& operator=(const CString& name) {
        Assign(name.View());
        return *this;
    }
    KvFontNameField& operator=(CString::PCXSTR name) {
        Assign(ViewOf(name));
        return *this;
    }
    // Holds the name, interned; no string is made when the field holds it already.
    void Set(std::u16string_view name) { Assign(name); }
    // Shares an interned name as it stands.
    KvFontNameField& operator=(const KvFontName& name) noexcept {
        m_name = name;
        return *this;
    }

    // The interned string held, null when no name was ever held.
    const KvFontName& Handle() const noexcept { return m_name; }
    const CString& Str() const noexcept { return m_name != nullptr ? *m_name : NoName(); }
    operator const CString&() const noexcept { return Str(); }
    std::u16string_view View() const noexcept { return Str().View(); }
    CString::PCXSTR GetString() const noexcept { return Str().GetString(); }
    int GetLength() const noexcept { return Str().GetLength(); }
    bool IsEmpty() const noexcept { return m_name == nullptr || m_name->IsEmpty(); }
    void Empty() noexcept { m_name.reset(); }
    // Whether both hold the same interned string (or both no name): equal without a look at the units.
    bool Shares(const KvFontNameField& other) const noexcept { return m_name == other.m_name; }
    int CompareNoCase(const CString& other) const noexcept { return Str().CompareNoCase(other); }
    int CompareNoCase(CString::PCXSTR other) const noexcept { return Str().CompareNoCase(other); }

    friend bool operator==(const KvFontNameField& a, const KvFontNameField& b) noexcept {
        return a.Shares(b) || pravel::com::SameUnits(a.View(), b.View());
    }
    friend bool operator==(const KvFontNameField& a, const CString& b) noexcept {
        return pravel::com::SameUnits(a.View(), b.View());
    }
    friend bool operator==(const KvFontNameField& a, CString::PCXSTR b) noexcept {
        return pravel::com::SameUnits(a.View(), ViewOf(b));
    }

private:
    static std::u16string_view ViewOf(CString::PCXSTR name) noexcept {
        return name != nullptr ? std::u16string_view(name) : std::u16string_view();
    }
    static const CString& NoName() noexcept;
    void Assign(std::u16string_view name);

    KvFontName m_name;
};
