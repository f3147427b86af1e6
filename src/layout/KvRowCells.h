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

#include <cstddef>
#include <utility>
#include <vector>

class KvParagraphRows;

// Runs a few glyphs ahead of a walk over a child list and asks the processor for each glyph's memory: a
// splitter is the first to read the glyphs of a layout, so they are rarely in the cache, and a glyph asked
// for early arrives while the ones before it are read. Only a hint: no result depends on it.
class KvGlyphPrefetch {
public:
    explicit KvGlyphPrefetch(const KvGlyphChildren& glyphs) : m_Ahead(glyphs.begin()), m_End(glyphs.end()) {
        for (int k = 0; k < kDistance && m_Ahead != m_End; ++k)
            ++m_Ahead;
    }
    // Once for every glyph the walk reads.
    void Next() {
        if (m_Ahead == m_End)
            return;
        const char* glyph = reinterpret_cast<const char*>(*m_Ahead);
        for (std::size_t line = 0; line < sizeof(CKvCharGlyph); line += kKvCacheLine)
            KvPrefetch(glyph + line);
        ++m_Ahead;
    }

private:
    static constexpr int kDistance = 3;
    KvGlyphChildren::const_iterator m_Ahead;
    KvGlyphChildren::const_iterator m_End;
};

// One glyph as the splitters read it. For a glyph that is no character glyph the bearings and the code are
// 0 and the kind is 0. Without member initialisers: a buffer that grows only clears its new memory.
struct KvRowCell {
    double w;    // the width
    double gh;   // the height
    double adv;  // GetAdvance
    double lb;   // the left bearing
    double rb;   // the right bearing
    double up;   // height x base ratio: the ascent, the top of the glyph above its baseline
    double down; // height x (1 - base ratio): the descent
    WCHAR code;
    BYTE type;   // GetCharType of a character glyph, 0 for any other glyph
    BYTE symbol; // KvDraftSymbolOf
    bool IsChar() const { return type != 0; }
    // A space (" " or U+3000) of a character glyph.
    bool IsSpace() const { return type != 0 && (code == u' ' || code == 0x3000); }
};

// A row of the walk: the cells from first up to last (not included).
struct KvRowSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty() const { return first == last; }
};

class KvRowCells {
public:
    // Reads every glyph of the list into a cell, in order; a composite lays its children out at natural size
    // first, as the splitters need it.
    void Fill(const KvGlyphChildren& glyphs);
    // Reads a glyph's width and advance again, after the walk has changed them (a tab's stop).
    void Reread(std::size_t k);

    std::size_t size() const { return m_Cells.size(); }
    const KvRowCell& operator[](std::size_t k) const { return m_Cells[k]; }
    CKvGlyph* Glyph(std::size_t k) const { return m_Glyphs[k]; }
    CKvGlyph* const* GlyphsFrom(std::size_t k) const { return m_Glyphs.data() + k; }
    // The glyph as a character glyph; the cell must be one.
    CKvCharGlyph* Char(std::size_t k) const;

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

    // The glyphs the buffers have room for.
    std::size_t Room() const { return m_Cells.capacity(); }
    // Trades every buffer with the other cells (a thread's layout scratch).
    void Exchange(KvRowCells& other) noexcept {
        m_Cells.swap(other.m_Cells);
        m_Glyphs.swap(other.m_Glyphs);
        m_Spans.swap(other.m_Spans);
        std::swap(m_bRowsFromCells, other.m_bRowsFromCells);
    }

private:
    std::vector<KvRowCell> m_Cells;
    // The glyphs apart from the cells, so that a row's glyphs are copied as one block.
    std::vector<CKvGlyph*> m_Glyphs;
};
