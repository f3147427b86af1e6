#include "src/glyph/KvGlyphChildren.h"

#include "platform/com/KvPrefetch.h"

#include <algorithm>
#include <cstdint>

void KvGlyphChildren::Prefetch() const {
    if (m_pFirst == nullptr)
        return;
    // Addresses as numbers: the glyphs are separate objects.
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(m_pFirst);
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(m_pLast);
    const std::uintptr_t from = a < b ? a : b;
    const std::uintptr_t to = (a < b ? b : a) + kPrefetchBlock;
    if (to - from > m_uSize * 2 * kPrefetchBlock)
        return;
    // Only the first glyphs of a long list: lines asked for beyond what the first-level cache holds push out
    // the glyphs the current walk still reads, and the walk over this list asks for its own as it goes.
    KvPrefetchSpan(reinterpret_cast<const void*>(from), std::min<std::uintptr_t>(to - from, kPrefetchReach));
}
