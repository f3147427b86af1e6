// KvLayoutScratch, the working buffers of paragraph layouts on one thread: the working rows and the
// splitters' cells. A paragraph compositor borrows them for one layout (KvLayoutScratchLease) and gives them
// back when the layout ends, so that a held text keeps no layout's buffers, while a steady stream of layouts
// on a thread still reuses the same storage and allocates nothing.
//
// A layout that runs inside another on the same thread (a composite laid out while its paragraph is) borrows
// the next set, so that the two never share a buffer.
#pragma once

#include "src/layout/KvParagraphRows.h"
#include "src/layout/KvRowCells.h"

struct KvLayoutScratch {
    KvParagraphRows rows;
    KvRowCells cells;
};

class KvLayoutScratchLease {
public:
    // Hands the compositor's rows (and cells, when it has them) the storage of the thread's next free set.
    KvLayoutScratchLease(KvParagraphRows& rows, KvRowCells* cells);
    // Takes the storage back: the compositor keeps only a pending run the layout left unplaced.
    ~KvLayoutScratchLease();
    KvLayoutScratchLease(const KvLayoutScratchLease&) = delete;
    KvLayoutScratchLease& operator=(const KvLayoutScratchLease&) = delete;

private:
    void Exchange();

    KvParagraphRows& m_Rows;
    KvRowCells* m_pCells;
    KvLayoutScratch* m_pScratch;
};
