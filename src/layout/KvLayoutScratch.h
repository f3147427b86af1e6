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

// Gives the allocator back the buffers of this thread's sets that a long paragraph made large, when no
// layout runs on it; the buffers of a paragraph's usual size stay. A text calls it when its layout is over
// (it is merged), as a text's compositor freed them when it went: blocks that large are the C library's to
// map and unmap, and it raises its thresholds for the text's other large temporaries only once such a block
// is freed, so a buffer held for good would leave every later long text's temporaries to fresh pages.
void KvReleaseLargeLayoutScratch();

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
