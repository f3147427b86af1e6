#include "src/glyph/KvGlyphChildren.h"

#include "src/glyph/KvPrefetch.h"

void KvGlyphChildren::Prefetch() const {
    if (m_pFirst == nullptr)
        return;
    const char* a = reinterpret_cast<const char*>(m_pFirst);
    const char* b = reinterpret_cast<const char*>(m_pLast);
    const char* from = a < b ? a : b;
    const char* to = (a < b ? b : a) + kPrefetchBlock;
    if (static_cast<std::size_t>(to - from) > m_uSize * 2 * kPrefetchBlock)
        return;
    for (const char* line = from; line < to; line += kPrefetchLine)
        KvPrefetch(line);
}
