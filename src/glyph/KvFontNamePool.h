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
