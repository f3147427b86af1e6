#include "src/glyph/KvFontNamePool.h"

#include <array>

KvFontName KvFontNamePool::Intern(std::u16string_view name) {
    struct Kept {
        std::array<KvFontName, kKept> names;
        int next = 0;
    };
    thread_local Kept kept;
    for (const KvFontName& known : kept.names) {
        if (known != nullptr && pravel::com::SameUnits(known->View(), name))
            return known;
    }
    KvFontName made = std::make_shared<const CString>(name);
    kept.names[static_cast<std::size_t>(kept.next)] = made;
    kept.next = (kept.next + 1) % kKept;
    return made;
}

const CString& KvFontNameField::NoName() noexcept {
    static const CString none;
    return none;
}

void KvFontNameField::Assign(std::u16string_view name) {
    if (name.empty())
        m_name.reset();
    else if (m_name == nullptr || !pravel::com::SameUnits(m_name->View(), name))
        m_name = KvFontNamePool::Intern(name);
}
