#include "src/layout/KvRowCells.h"

#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyph.h"
#include "src/layout/KvLineBreak.h"
#include "src/layout/KvParagraphRows.h"

#include <algorithm>

namespace {

// As KvParagraphRows::RowExtent measures a glyph.
double Up(const CKvGlyph* glyph) {
    return glyph->GetHeight() * glyph->GetBaseRatio();
}

double Down(const CKvGlyph* glyph) {
    return glyph->GetHeight() * (1.0 - glyph->GetBaseRatio());
}

// GetCharType without a call: a character glyph answers by its code, a shape character glyph, the one kind
// with a rule of its own, is asked.
int CharTypeOf(const CKvCharGlyph* ch, WCHAR code) {
    if (ch->IsGlyphKind(GLYPHKIND_SHAPECHAR))
        return ch->GetCharType();
    return KvIsECharCode(code) ? 2 : 1;
}

// Writes a glyph's cell from what the walks read of it (a composite: no right bearing, code 0, kind 0). The
// AutoCAD walk's step follows the glyph walk's order of operations: from what the glyph moves the row on by
// before its bearings (a character glyph's advance, a composite's width and the spacing), the left bearing
// off for the paragraph's first glyph (the fill sets that cell again), then the right bearing. The product
// rule leaves it unwritten: its walk writes no more than it reads.
template <bool acad>
[[gnu::always_inline]] inline void SetCell(KvRowCell& c, bool isChar, double w, double gh, double adv,
                                           double rb, const CKvGlyph* glyph, WCHAR code, BYTE type, int cls,
                                           int flag, double sp) {
    c.w = w;
    c.gh = gh;
    c.adv = adv;
    c.rb = rb;
    c.up = Up(glyph);
    c.down = Down(glyph);
    if constexpr (acad)
        c.step = isChar ? adv - rb : w + sp;
    c.code = code;
    c.type = type;
    c.cls = static_cast<std::int16_t>(cls);
    c.flag = static_cast<std::int8_t>(flag);
}

} // namespace

void KvRowCells::Begin(const KvGlyphChildren& glyphs, bool acad, JudgeComposite judgeComposite, double sp) {
    m_bAcad = acad;
    m_dSpacing = sp;
    m_pJudgeComposite = judgeComposite;
    m_iPrev = BREAKCLASS_START;
    m_iPrevPrev = BREAKCLASS_START;
    m_iFlag = BREAKFLAG_NONE;
    m_Spans.clear();
    m_bRowsFromCells = false;
    const std::size_t n = glyphs.size();
    // Every glyph slot and cell is written as the walk reads its glyph.
    m_uBase = 0;
    m_uCount = n;
    m_Glyphs.resize(n);
    m_Next = glyphs.begin();
    m_uFilled = 0;
}

void KvRowCells::FillBlock(std::size_t live) {
    if (m_bAcad)
        FillBlockBy<true>(live);
    else
        FillBlockBy<false>(live);
}

template <bool acad>
void KvRowCells::FillBlockBy(std::size_t live) {
    // About as many glyphs as the first-level cache holds beside their cells.
    constexpr std::size_t kBlock = 128;
    // The live cells move to the front; the buffer only ever grows, so that its cells are written once, by
    // the walk, and never cleared first.
    std::copy(m_Cells.begin() + static_cast<std::ptrdiff_t>(live - m_uBase),
              m_Cells.begin() + static_cast<std::ptrdiff_t>(m_uFilled - m_uBase), m_Cells.begin());
    m_uBase = live;
    const std::size_t from = m_uFilled;
    const std::size_t to = std::min(m_uCount, from + kBlock);
    if (m_Cells.size() < to - m_uBase)
        m_Cells.resize(to - m_uBase);
    KvRowCell* cell = m_Cells.data() + (from - m_uBase);
    CKvGlyph** slot = m_Glyphs.data() + from;
    // Locals: the stores into the cells would otherwise make the compiler read the members again.
    KvGlyphChildren::const_iterator next = m_Next;
    int prev = m_iPrev;
    int prevPrev = m_iPrevPrev;
    int flag = m_iFlag;
    const double sp = m_dSpacing;
    for (std::size_t k = from; k < to; ++k, ++next) {
        CKvGlyph* g = *next;
        KvGlyphPrefetch::Next(g);
        *slot++ = g;
        KvRowCell& c = *cell++;
        CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(g);
        int cls = 0;
        if (ch == nullptr) {
            if (CKvCompChar* comp = KvGlyphCast<CKvCompChar>(g))
                comp->Compose(0, 1.0, 1.0);
            cls = m_pJudgeComposite(g, prev, prevPrev, flag, acad);
            SetCell<acad>(c, false, g->GetWidth(), g->GetHeight(), g->GetAdvance(), 0.0, g, 0, 0, cls, flag,
                          sp);
        } else {
            WCHAR code = 0;
            ch->GetChar(code);
            const int type = CharTypeOf(ch, code);
            // The font is read for a drafting symbol only where a rule asks for one.
            const auto symbolOf = [g, code, type] { return KvDraftSymbolOf(g, code, type); };
            if constexpr (acad)
                cls = KvJudgeCodeByAcadRule(code, type, symbolOf, prev, flag);
            else
                cls = KvJudgeCodeByOYRRule(code, type, symbolOf, prev, prevPrev, flag);
            SetCell<acad>(c, true, ch->GetWidth(), ch->GetHeight(), ch->GetAdvance(), ch->GetRightBearing(),
                          ch, code, static_cast<BYTE>(type == 2 ? 2 : 1), cls, flag, sp);
        }
        prevPrev = prev;
        prev = cls;
    }
    // The paragraph's first glyph steps without its left bearing (a composite has none).
    if constexpr (acad) {
        if (from == 0 && to > 0 && m_Cells[0].IsChar()) {
            KvRowCell& first = m_Cells[0];
            double step = first.adv;
            step -= LeftBearing(0);
            step -= first.rb;
            first.step = step;
        }
    }
    m_iPrev = prev;
    m_iPrevPrev = prevPrev;
    m_iFlag = flag;
    m_Next = next;
    m_uFilled = to;
}

void KvRowCells::Reread(std::size_t k) {
    m_Cells[k - m_uBase].w = m_Glyphs[k]->GetWidth();
    m_Cells[k - m_uBase].adv = m_Glyphs[k]->GetAdvance();
}

CKvCharGlyph* KvRowCells::Char(std::size_t k) const {
    return static_cast<CKvCharGlyph*>(m_Glyphs[k]);
}

void KvRowCells::CopyRows(KvParagraphRows& rows) const {
    for (std::size_t r = 0; r < m_Spans.size(); ++r) {
        std::vector<CKvGlyph*>& row = r == 0 ? rows.m_Rows.front() : rows.OpenRow();
        row.assign(m_Glyphs.begin() + static_cast<std::ptrdiff_t>(m_Spans[r].first),
                   m_Glyphs.begin() + static_cast<std::ptrdiff_t>(m_Spans[r].last));
    }
}
