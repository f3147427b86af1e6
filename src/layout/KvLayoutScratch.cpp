#include "src/layout/KvLayoutScratch.h"

#include <memory>
#include <vector>

namespace {

// The thread's sets, one for each layout running at once on it.
struct KvScratchPool {
    std::vector<std::unique_ptr<KvLayoutScratch>> sets;
    std::size_t inUse = 0;
};

KvScratchPool& ThreadPool() {
    thread_local KvScratchPool pool;
    return pool;
}

} // namespace

void KvReleaseLargeLayoutScratch() {
    // The cells of a paragraph of a thousand glyphs, below the sizes the C library maps.
    constexpr std::size_t kKeptGlyphs = 1024;
    KvScratchPool& pool = ThreadPool();
    if (pool.inUse != 0)
        return;
    for (std::unique_ptr<KvLayoutScratch>& set : pool.sets) {
        if (set->cells.Room() > kKeptGlyphs || set->rows.Room() > kKeptGlyphs)
            *set = KvLayoutScratch{};
    }
}

KvLayoutScratchLease::KvLayoutScratchLease(KvParagraphRows& rows, KvRowCells* cells)
    : m_Rows(rows), m_pCells(cells) {
    KvScratchPool& pool = ThreadPool();
    if (pool.inUse == pool.sets.size())
        pool.sets.push_back(std::make_unique<KvLayoutScratch>());
    m_pScratch = pool.sets[pool.inUse++].get();
    Exchange();
}

KvLayoutScratchLease::~KvLayoutScratchLease() {
    Exchange();
    --ThreadPool().inUse;
}

void KvLayoutScratchLease::Exchange() {
    m_Rows.Exchange(m_pScratch->rows);
    if (m_pCells != nullptr)
        m_pCells->Exchange(m_pScratch->cells);
}
