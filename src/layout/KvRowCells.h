// KvRowCells, the working copy of a paragraph's glyphs that the horizontal splitters walk: one flat cell per
// glyph with what splitting reads of it (metrics, code, kind, drafting symbol), filled once per layout, and
// the rows the walk finds as runs of cells.
//
// A walk over the glyphs themselves loads every glyph and asks its kind again for each question; the cells
// are read once and then walked in order. The compositor borrows the buffers from its thread's layout scratch
// for one layout, so that a steady stream of layouts allocates nothing and a held text keeps none of it.
#pragma once

#include "platform/com/KvPrefetch.h"
#include "platform/com/Types.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/KvGlyphChildren.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class KvParagraphRows;

// Asks the processor for the memory a little ahead of each glyph a walk over a child list reads: a splitter
// is the first to read the glyphs of a layout, so they are rarely in the cache. Glyphs made one after the
// other lie one after the other in memory, so the bytes after a glyph hold the next ones; asking by address
// waits on no glyph, where following the sibling links ahead of the walk waits on each in turn. Only a hint:
// no result depends on it, and a list whose glyphs lie apart is only read without it.
class KvGlyphPrefetch {
public:
    // Once for every glyph the walk reads: the lines of a glyph's size at the reach ahead of it, so that the
    // requests of one glyph after the other cover the memory ahead without a count of what was asked.
    static void Next(const CKvGlyph* glyph) {
        const char* const ahead = reinterpret_cast<const char*>(glyph) + kReach;
        for (std::size_t line = 0; line < kLines; ++line)
            KvPrefetch(ahead + line * kKvCacheLine);
    }

private:
    // About ten character glyphs: their memory arrives while the walk reads the glyphs before them.
    static constexpr std::size_t kReach = 2048;
    // A character glyph's block and a little more, so that glyphs that lie one after the other leave no line
    // unasked.
    static constexpr std::size_t kLines = 4;
};

// One glyph as the splitters read it, with its break class and flag by the walk's rule. For a glyph that is
// no character glyph the right bearing and the code are 0 and the kind is 0. Without member initialisers: a
// buffer that grows only clears its new memory.
struct KvRowCell {
    double w;    // the width
    double gh;   // the height
    double adv;  // GetAdvance
    double rb;   // the right bearing
    double up;   // height x base ratio: the ascent, the top of the glyph above its baseline
    double down; // height x (1 - base ratio): the descent
    // How far the glyph moves the AutoCAD walk's row on, as its glyph walk takes it: its advance (a
    // composite's width and the spacing), less the paragraph's first glyph's left bearing, then less the
    // right bearing. Taken by the fill, so that the walk asks no cell its kind for it; not written by the
    // product rule.
    double step;
    WCHAR code;
    BYTE type;        // GetCharType of a character glyph (1 or 2), 0 for any other glyph
    std::int16_t cls; // the break class
    // The break flag once the glyph is classified: a glyph given no class keeps the flag before it.
    std::int8_t flag;
    bool IsChar() const { return type != 0; }
    // A space (" " or U+3000) of a character glyph.
    bool IsSpace() const { return type != 0 && (code == u' ' || code == 0x3000); }
};
// A cache line a cell: the left bearing, which a walk asks only of a row's first glyph, is read from the
// glyph (KvRowCells::LeftBearing).
static_assert(sizeof(KvRowCell) == 64);

// A row of the walk: the cells from first up to last (not included).
struct KvRowSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty() const { return first == last; }
};

class KvRowCells {
public:
    // How the walk's rule classes a glyph that is no character glyph, given the classes before it (the rule
    // of the compositor that walks the cells).
    using JudgeComposite = int (*)(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag, bool acad);

    // Starts a walk over the list: a cell for every glyph, none read yet, classified by the AutoCAD rule
    // (acad) or the product rule from the start of a paragraph on; sp is the character spacing, which the
    // AutoCAD walk's steps include.
    void Begin(const KvGlyphChildren& glyphs, bool acad, JudgeComposite judgeComposite, double sp);
    // Reads the next block of glyphs into their cells, in order, and classifies them; a composite lays its
    // children out at natural size first, as the splitters need it. A block at a time, so that a walk reads a
    // glyph, splits its row and places it while the glyph is still in the cache. The cells before live (of
    // rows placed already) are read no more, and their room is taken for the block: the cells a walk holds
    // stay about a row's worth.
    void FillBlock(std::size_t live);
    // The cells read so far.
    std::size_t Filled() const { return m_uFilled; }
    // Reads a glyph's width and advance again, after the walk has changed them (a tab's stop).
    void Reread(std::size_t k);

    // The glyphs of the walk, a cell for each.
    std::size_t size() const { return m_uCount; }
    // A cell the walk holds: one read, and not before the last block's live one.
    const KvRowCell& operator[](std::size_t k) const { return m_Cells[k - m_uBase]; }
    CKvGlyph* Glyph(std::size_t k) const { return m_Glyphs[k]; }
    CKvGlyph* const* GlyphsFrom(std::size_t k) const { return m_Glyphs.data() + k; }
    // The glyph as a character glyph; the cell must be one.
    CKvCharGlyph* Char(std::size_t k) const;
    // The left bearing of a glyph the walk holds a cell of; 0 for a glyph that is no character glyph.
    double LeftBearing(std::size_t k) const {
        return (*this)[k].IsChar() ? static_cast<const CKvCharGlyph*>(m_Glyphs[k])->GetLeftBearing() : 0.0;
    }

    // The rows of the walk; the first is open once the walk starts.
    std::vector<KvRowSpan> m_Spans;
    // Appends the run of cells from first up to last to the row: the runs a row takes follow each other.
    void AddRun(std::size_t row, std::size_t first, std::size_t last) {
        if (first == last)
            return;
        KvRowSpan& span = m_Spans[row];
        if (span.empty())
            span.first = first;
        span.last = last;
    }
    // Gives the working rows the glyphs of every row: the first row is open already, the others are opened.
    void CopyRows(KvParagraphRows& rows) const;
    // Whether the spans are the working rows of the last split: a placement may then read the cells.
    bool m_bRowsFromCells = false;

    // The glyphs the buffers have room for: the glyph slots are a walk's whole paragraph, the cells about a
    // row's worth of it.
    std::size_t Room() const {
        return std::max({m_Cells.capacity(), m_Glyphs.capacity(), m_Spans.capacity()});
    }
    // Trades every buffer with the other cells (a thread's layout scratch).
    void Exchange(KvRowCells& other) noexcept {
        m_Cells.swap(other.m_Cells);
        m_Glyphs.swap(other.m_Glyphs);
        m_Spans.swap(other.m_Spans);
        std::swap(m_bRowsFromCells, other.m_bRowsFromCells);
        std::swap(m_uBase, other.m_uBase);
        std::swap(m_uCount, other.m_uCount);
    }

private:
    template <bool acad>
    void FillBlockBy(std::size_t live);

    // The cells from the one of m_uBase on.
    std::vector<KvRowCell> m_Cells;
    std::size_t m_uBase = 0;
    std::size_t m_uCount = 0;
    // The glyphs apart from the cells, so that a row's glyphs are copied as one block.
    std::vector<CKvGlyph*> m_Glyphs;
    // The walk's next glyph to read and its cell.
    KvGlyphChildren::const_iterator m_Next;
    std::size_t m_uFilled = 0;
    // The rule and what it carries from glyph to glyph: the classes of the two glyphs before and the flag.
    bool m_bAcad = false;
    double m_dSpacing = 0.0;
    JudgeComposite m_pJudgeComposite = nullptr;
    int m_iPrev = 0;
    int m_iPrevPrev = 0;
    int m_iFlag = 0;
};
