#include "src/layout/CKvCompositorParagraph.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/GlyphAtt.h"
#include "src/layout/KvLineBreak.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr WCHAR kTab = 9;
constexpr WCHAR kIdeographicSpace = 0x3000;

CKvCharGlyph* AsChar(CKvGlyph* glyph) {
    return KvGlyphCast<CKvCharGlyph>(glyph);
}

double CharLeftBearing(const CKvCharGlyph* ch) {
    return ch != nullptr ? ch->GetLeftBearing() : 0.0;
}

double LeftBearing(CKvGlyph* glyph) {
    return CharLeftBearing(AsChar(glyph));
}

WCHAR CodeOf(const CKvCharGlyph* ch) {
    WCHAR code = 0;
    ch->GetChar(code);
    return code;
}

// Whether a glyph, given as a character glyph (null when it is none), is a space (" " or U+3000).
bool IsSpaceChar(const CKvCharGlyph* ch) {
    if (ch == nullptr)
        return false;
    const WCHAR code = CodeOf(ch);
    return code == u' ' || code == kIdeographicSpace;
}

// A composite lays its own children out at natural size before the row measures it.
void PrepareGlyph(CKvGlyph* glyph) {
    if (CKvCompChar* comp = KvGlyphCast<CKvCompChar>(glyph))
        comp->Compose(0, 1.0, 1.0);
}

// What a glyph moves the row on by when rows are measured by advances: a character glyph its advance under
// the AutoCAD rule, every other glyph (and every glyph under the product rule) its width plus the spacing.
// ch is the glyph as a character glyph (null when it is none).
double RowAdvance(const CKvGlyph* glyph, const CKvCharGlyph* ch, int compositorFlag, double sp,
                  bool* o_pAddedSpacing = nullptr) {
    const bool advance = compositorFlag == COMPOSITOR_ACAD && ch != nullptr;
    if (o_pAddedSpacing != nullptr)
        *o_pAddedSpacing = !advance;
    return advance ? ch->GetAdvance() : glyph->GetWidth() + sp;
}

// The same, asking the glyph's kind only where the rule needs it.
double RowAdvance(CKvGlyph* glyph, int compositorFlag, double sp, bool* o_pAddedSpacing = nullptr) {
    return RowAdvance(glyph, compositorFlag == COMPOSITOR_ACAD ? AsChar(glyph) : nullptr, compositorFlag, sp,
                      o_pAddedSpacing);
}

// The horizontal rules give dimensions a class of their own and judge no special, weld, tolerance or frame
// glyph.
int JudgeComposite(CKvGlyph* glyph, int prev, bool acad, int& flag) {
    return KvJudgeCompositeBreak(glyph, prev, !acad, true, flag);
}

// The rules' class of a glyph that is no character glyph, for the cell walks' cells.
int JudgeCellComposite(CKvGlyph* glyph, int prev, int prevPrev, int& flag, bool acad) {
    return KvJudgeGlyphBreak<JudgeComposite>(glyph, prev, prevPrev, flag, acad);
}

// TabWidth's work once the glyph is known to be a tab.
bool TabStopWidth(CKvCharGlyph* ch, CKvGlyph* glyph, double x, double wrap, bool wraps, double h,
                  double& tw) {
    if (glyph->GetAttributeInMap(GAID_TABLEWIDE, nullptr) == 0)
        return false;
    const double pitch = kKvTabPitch * h;
    tw = pitch;
    if (wraps && pitch > 0.0 && x + pitch <= wrap)
        tw = (std::floor(x / pitch) + 1.0) * pitch - x;
    glyph->SetWidth(tw);
    ch->SetAdvance(tw);
    return true;
}

// The width and advance a tab gets at row position x (ch: the glyph as a character glyph): up to the next tab
// stop when a whole stop still fits into the wrapping width, else one tab pitch. False for a glyph that is no
// tab or carries its own width. Inline: the splitters ask it of every glyph, and few are tabs.
inline bool TabWidth(CKvCharGlyph* ch, CKvGlyph* glyph, double x, double wrap, bool wraps, double h,
                     double& tw) {
    return ch != nullptr && CodeOf(ch) == kTab && TabStopWidth(ch, glyph, x, wrap, wraps, h, tw);
}

// Widens the ascent and descent to the greatest ascent and descent of the cells; answers the greatest ascent
// alone, whatever the ascent started from (-infinity for no cells).
double RowExtent(const KvRowCell* first, const KvRowCell* last, double& ascent, double& descent) {
    double highest = -std::numeric_limits<double>::infinity();
    double d = descent;
#if defined(__SSE2__)
    // The ascent and the descent lie side by side in a cell: one maximum takes both. maxpd(x, m) is
    // m < x ? x : m in each lane, which is std::max(m, x) to the bit, signed zeros and NaNs too.
    static_assert(offsetof(KvRowCell, down) == offsetof(KvRowCell, up) + sizeof(double));
    __m128d most = _mm_set_pd(d, highest);
    for (const KvRowCell* c = first; c != last; ++c)
        most = _mm_max_pd(_mm_loadu_pd(&c->up), most);
    highest = _mm_cvtsd_f64(most);
    d = _mm_cvtsd_f64(_mm_unpackhi_pd(most, most));
#else
    for (const KvRowCell* c = first; c != last; ++c) {
        highest = std::max(highest, c->up);
        d = std::max(d, c->down);
    }
#endif
    ascent = std::max(ascent, highest);
    descent = d;
    return highest;
}

void UpdateWidest(double x, std::size_t row, double& widest, std::size_t& widestRow) {
    if (x > widest) {
        widest = x;
        widestRow = row;
    }
}

} // namespace

CKvCompositorParagraph::Values CKvCompositorParagraph::ReadValues(CKvGlyphCompParagraph* paragraph,
                                                                  CKvGlyphCompChapter* chapter) const {
    Values v;
    ReadLayout(v, paragraph, chapter);
    v.ls = chapter->GetTxtLineSpace();
    v.pitch = v.h * v.ls;
    v.wrap = WrapWidth(chapter, v.h, v.wraps);
    v.flag = chapter->GetCompositorFlag();
    return v;
}

void CKvCompositorParagraph::BeginLayout(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) {
    m_Values = ReadValues(paragraph, chapter);
}

void CKvCompositorParagraph::SplitRows(Fit fit) {
    const Values& v = m_Values;
    // The cell walks start from an empty pending run and always wrap; the glyph walks do the rest.
    const bool cells = m_bCellWalk && v.wraps && m_Rows.m_CurSub.empty();
    m_Cells.m_bRowsFromCells = false;
    m_CellPlacement = Placement{};
    if (fit == Fit::OneRow)
        NotWrapSplitePara2Row(v);
    else if (v.flag == COMPOSITOR_ACAD)
        cells ? SplitCellsACAD(v) : SplitePara2RowACAD(v);
    else
        cells ? SplitCellsNORV(v) : SplitePara2RowNORV(v);
}

void CKvCompositorParagraph::PlaceRows(Fit) {
    CalcGlyphPos(m_Values, PlacementRule(m_Values));
}

CKvCompositorParagraph::RowRule CKvCompositorParagraph::PlacementRule(const Values& v) {
    if (v.flag != COMPOSITOR_ACAD)
        return RowRule::ByOYRRule;
    return v.chapter->GetYIntStyle() != 0 ? RowRule::Exactly : RowRule::AtLeast;
}

void CKvCompositorParagraph::CalcRowPerHighlightBox(CKvGlyphCompParagraph* paragraph, std::size_t index,
                                                    const std::vector<CKvGlyph*>& row, double height) {
    KvParagraphRows::CalcRowPerHighlightBox(paragraph, index, row, height);
}

void CKvCompositorParagraph::SetParagraphWidth(const Values& v, double widest, std::size_t widestRow,
                                               double width) const {
    const std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    if (widestRow < rows.size() && !rows[widestRow].empty())
        v.paragraph->SetMaxWideRowLeftSpace(LeftBearing(rows[widestRow].front()));
    v.paragraph->SetWidth(width);
    if (std::fabs(widest) > kKvLayoutZero)
        v.paragraph->SetLineWidth(width);
}

// The working state of a wrapping splitter's walk over the paragraph's glyphs.
struct CKvCompositorParagraph::Walk {
    double x = 0.0; // the running x of the row being filled
    double widest = 0.0;
    std::size_t widestRow = 0;
    std::size_t i = 0; // the row being filled
    double pendingHeight = 0.0;
    bool canBreak = false; // the row may end just before the pending run
    int prev = BREAKCLASS_START;
    int prevPrev = BREAKCLASS_START;
    int flag = BREAKFLAG_NONE;
    bool first = true;
    double prevRight = 0.0; // the AutoCAD splitter: the right bearing of the glyph before
    // The cell walks: the pending run is the cells from this one up to the cell being read.
    std::size_t pendingFirst = 0;
    // The cell walks: the row being filled, its cells and its height, which the rows' vectors get before the
    // rows are placed and the next block is read, and when the row is closed.
    KvRowSpan row;
    double rowHeight = 0.0;

    void Widen(double width, std::size_t at) { UpdateWidest(width, at, widest, widestRow); }
};

void CKvCompositorParagraph::BeginRows(const Values& v) {
    m_Rows.OpenRow();
    m_Rows.m_RowHeights.push_back(0.0);
    const KvGlyphChildren& children = v.paragraph->GetChildList();
    // Without wrapping every glyph joins the one pending run: its room is taken once, not doubled glyph by
    // glyph.
    if (!v.wraps)
        m_Rows.m_CurSub.reserve(children.size());
    if (!children.empty())
        children.front()->DeletAttribute(GAID_RATIO);
}

inline int CKvCompositorParagraph::ClassifyNext(const Values& v, Walk& walk, CKvGlyph* glyph,
                                                CKvCharGlyph* ch, double adv, double gh) {
    // A character glyph goes to its rule at once; JudgeCharState would find the same by asking its kind.
    int cls = 0;
    if (ch == nullptr)
        cls = JudgeCharState(glyph, walk.prev, walk.prevPrev, walk.flag, v.flag);
    else if (v.flag == COMPOSITOR_ACAD)
        cls = KvJudgeCharByAcadRule(ch, walk.prev, walk.flag);
    else
        cls = KvJudgeCharByOYRRule(ch, walk.prev, walk.prevPrev, walk.flag);
    walk.prevPrev = walk.prev;
    walk.prev = cls;
    if (!v.wraps)
        AddUnwrapped(walk, glyph, adv, gh);
    return cls;
}

void CKvCompositorParagraph::AddUnwrapped(Walk& walk, CKvGlyph* glyph, double adv, double gh) {
    walk.x += adv;
    m_Rows.m_CurSub.push_back(glyph);
    m_Rows.m_RowHeights[walk.i] = std::max(m_Rows.m_RowHeights[walk.i], gh);
    walk.widestRow = walk.i;
    walk.widest = walk.x;
}

void CKvCompositorParagraph::SplitePara2RowNORV(const Values& v) {
    std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    std::vector<double>& heights = m_Rows.m_RowHeights;
    std::vector<CKvGlyph*>& pending = m_Rows.m_CurSub;
    BeginRows(v);
    Walk walk;
    double& x = walk.x;
    std::size_t& i = walk.i;
    for (CKvGlyph* g : v.paragraph->GetChildList()) {
        KvGlyphPrefetch::Next(g);
        const bool first = walk.first;
        walk.first = false;
        CKvCharGlyph* ch = AsChar(g);
        if (ch == nullptr)
            PrepareGlyph(g);
        double w = g->GetWidth();
        const double gh = g->GetHeight();
        double adv = w + v.sp;
        if (first)
            adv -= CharLeftBearing(ch);
        double tw = 0.0;
        if (TabWidth(ch, g, x, v.wrap, v.wraps, v.h, tw)) {
            w = tw;
            adv = tw + v.sp;
        }
        ClassifyNext(v, walk, g, ch, adv, gh);
        if (!v.wraps)
            continue;
        if (walk.flag == BREAKFLAG_BREAK) {
            if (x + w <= v.wrap || first || std::fabs(x + w - v.wrap) < kKvLayoutZero) {
                // The row holds what came before the glyph; the glyph opens the run that may yet move on.
                walk.Widen(x, i);
                x += adv;
                m_Rows.AddRowFromCurSub(static_cast<int>(i));
                heights[i] = std::max({heights[i], walk.pendingHeight, gh});
                // An empty row may not end before the pending run: the run stays on it, beyond the edge if it
                // must.
                walk.canBreak = !m_Rows.m_Rows[i].empty();
            } else {
                m_Rows.AddRowFromCurSub(static_cast<int>(i));
                walk.Widen(x, i);
                heights[i] = std::max(heights[i], walk.pendingHeight);
                m_Rows.OpenRow();
                x = adv - CharLeftBearing(ch);
                heights.push_back(gh);
                walk.canBreak = false;
                ++i;
            }
            pending.assign(1, g);
            walk.pendingHeight = gh;
        } else {
            // The glyph stays with the one before it; so does a first glyph that no rule classifies, which
            // would otherwise fall out of every row. The row's width is taken when the row is closed.
            x += adv;
            walk.pendingHeight = std::max(walk.pendingHeight, gh);
            if (x > v.wrap && walk.canBreak) {
                m_Rows.OpenRow();
                x = 0.0;
                for (CKvGlyph* p : pending)
                    x += v.sp + p->GetWidth();
                if (!pending.empty())
                    x -= LeftBearing(pending.front());
                x += adv;
                heights.push_back(walk.pendingHeight);
                walk.canBreak = false;
                ++i;
            }
            pending.push_back(g);
        }
    }

    if (x - v.sp > v.wrap && !rows[i].empty()) {
        m_Rows.OpenRow();
        heights.push_back(walk.pendingHeight);
        ++i;
        // The new row holds the run alone.
        x = 0.0;
        for (CKvGlyph* p : pending)
            x += v.sp + p->GetWidth();
        if (!pending.empty())
            x -= LeftBearing(pending.front());
    }
    m_Rows.AddRowFromCurSub(static_cast<int>(i));
    heights[i] = std::max(heights[i], walk.pendingHeight);
    walk.Widen(x, i);
    SetParagraphWidth(v, walk.widest, walk.widestRow, walk.widest - v.sp);
}

// One glyph as the AutoCAD splitter measures it.
struct CKvCompositorParagraph::AcadGlyph {
    CKvGlyph* glyph = nullptr;
    CKvCharGlyph* ch = nullptr; // the glyph as a character glyph, null when it is none
    double w = 0.0;             // its width (a tab's up to its stop)
    double gh = 0.0;            // its height
    double adv = 0.0;           // how far it moves the row on
    double drawn = 0.0;         // how far the row reaches past its start when the glyph ends it
    bool first = false;         // the paragraph's first glyph
};

void CKvCompositorParagraph::SplitePara2RowACAD(const Values& v) {
    m_Rows.m_CurSub.clear();
    BeginRows(v);
    Walk walk;
    for (CKvGlyph* g : v.paragraph->GetChildList()) {
        KvGlyphPrefetch::Next(g);
        const AcadGlyph glyph = MeasureAcadGlyph(v, walk, g);
        const int before = walk.prev;
        const int cls = ClassifyNext(v, walk, g, glyph.ch, glyph.adv, glyph.gh);
        if (!v.wraps)
            continue;
        if (walk.flag == BREAKFLAG_BREAK)
            AcadBreakBefore(v, walk, glyph);
        else
            AcadStayWith(v, walk, glyph, before, cls);
    }
    AcadFinishRows(v, walk);
}

inline CKvCompositorParagraph::AcadGlyph CKvCompositorParagraph::MeasureAcadGlyph(const Values& v, Walk& walk,
                                                                                  CKvGlyph* g) {
    AcadGlyph glyph;
    glyph.glyph = g;
    glyph.first = walk.first;
    walk.first = false;
    glyph.ch = AsChar(g);
    CKvCharGlyph* ch = glyph.ch;
    if (ch == nullptr)
        PrepareGlyph(g);
    glyph.w = g->GetWidth();
    glyph.gh = g->GetHeight();
    glyph.adv = ch != nullptr ? ch->GetAdvance() : glyph.w + v.sp;
    if (glyph.first)
        glyph.adv -= CharLeftBearing(ch);
    // The right bearing of the glyph before is no part of the row until a glyph follows it.
    if (std::fabs(walk.x) > kKvLayoutZero)
        walk.x += walk.prevRight;
    if (ch != nullptr) {
        glyph.adv -= ch->GetRightBearing();
        walk.prevRight = ch->GetRightBearing();
    } else {
        walk.prevRight = 0.0;
    }
    // A row is drawn with whole advances (a composite without the spacing after it), so it is measured so.
    glyph.drawn = ch != nullptr ? glyph.adv + walk.prevRight : glyph.w;
    double tw = 0.0;
    if (TabWidth(ch, g, walk.x, v.wrap, v.wraps, v.h, tw)) {
        glyph.w = tw;
        glyph.adv = tw + v.sp;
        glyph.drawn = tw;
    }
    return glyph;
}

void CKvCompositorParagraph::AcadStartRowWith(Walk& walk, const AcadGlyph& glyph) {
    m_Rows.OpenRow();
    m_Rows.m_CurSub.assign(1, glyph.glyph);
    walk.x = glyph.adv - CharLeftBearing(glyph.ch);
    m_Rows.m_RowHeights.push_back(glyph.gh);
    walk.pendingHeight = glyph.gh;
    ++walk.i;
}

void CKvCompositorParagraph::AcadWidenByRow(const Values& v, Walk& walk, std::size_t row) const {
    double rw = 0.0;
    GetRowWide(v, m_Rows.m_Rows[row], rw, true, true);
    walk.Widen(rw, row);
}

inline void CKvCompositorParagraph::AcadBreakBefore(const Values& v, Walk& walk, const AcadGlyph& glyph) {
    std::vector<double>& heights = m_Rows.m_RowHeights;
    const double x = walk.x;
    const bool ideographicSpaceInside =
        glyph.ch != nullptr && CodeOf(glyph.ch) == kIdeographicSpace && x < v.wrap && v.wrap < x + glyph.w;
    if (x + glyph.drawn <= v.wrap || glyph.first || ideographicSpaceInside ||
        std::fabs(x + glyph.drawn - v.wrap) < kKvLayoutZero) {
        walk.x += glyph.adv;
        m_Rows.AddRowFromCurSub(static_cast<int>(walk.i));
        heights[walk.i] = std::max({heights[walk.i], walk.pendingHeight, glyph.gh});
        m_Rows.m_CurSub.assign(1, glyph.glyph);
        walk.pendingHeight = glyph.gh;
        // An empty row may not end before the pending run: the run stays on it, beyond the edge if it must.
        walk.canBreak = !m_Rows.m_Rows[walk.i].empty();
    } else {
        m_Rows.AddRowFromCurSub(static_cast<int>(walk.i));
        AcadWidenByRow(v, walk, walk.i);
        heights[walk.i] = std::max(heights[walk.i], walk.pendingHeight);
        AcadStartRowWith(walk, glyph);
        walk.canBreak = false;
    }
}

inline void CKvCompositorParagraph::AcadStayWith(const Values& v, Walk& walk, const AcadGlyph& glyph,
                                                 int before, int cls) {
    std::vector<CKvGlyph*>& pending = m_Rows.m_CurSub;
    const bool beyond = walk.x + glyph.drawn > v.wrap;
    walk.x += glyph.adv;
    walk.pendingHeight = std::max(walk.pendingHeight, glyph.gh);
    if (beyond && walk.canBreak && cls != BREAKCLASS_SPACE) {
        // The row ends before the pending run, which opens the next row.
        AcadWidenByRow(v, walk, walk.i);
        m_Rows.OpenRow();
        double x = 0.0;
        for (CKvGlyph* p : pending)
            x += v.flag == COMPOSITOR_ACAD ? p->GetAdvance() : p->GetWidth();
        if (!pending.empty())
            x -= LeftBearing(pending.front());
        pending.push_back(glyph.glyph);
        walk.x = x + glyph.adv;
        m_Rows.m_RowHeights.push_back(walk.pendingHeight);
        walk.canBreak = false;
        ++walk.i;
    } else if (beyond && before == BREAKCLASS_SPACE && cls != BREAKCLASS_SPACE) {
        // The row ends after the spaces that hang beyond the edge.
        m_Rows.AddRowFromCurSub(static_cast<int>(walk.i));
        AcadWidenByRow(v, walk, walk.i);
        m_Rows.m_RowHeights[walk.i] = std::max(m_Rows.m_RowHeights[walk.i], walk.pendingHeight);
        AcadStartRowWith(walk, glyph);
    } else {
        // Spaces hang beyond the edge, and a word that fills the whole row is not cut.
        pending.push_back(glyph.glyph);
    }
}

void CKvCompositorParagraph::AcadFinishRows(const Values& v, Walk& walk) {
    std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    std::vector<double>& heights = m_Rows.m_RowHeights;
    const std::vector<CKvGlyph*>& pending = m_Rows.m_CurSub;
    std::size_t& i = walk.i;
    double& x = walk.x;
    if (!pending.empty()) {
        bool allSpaces = true;
        for (CKvGlyph* p : pending) {
            const CKvCharGlyph* ch = AsChar(p);
            if (ch != nullptr && !IsSpaceChar(ch))
                allSpaces = false;
        }
        double rw = 0.0;
        GetRowWide(v, rows[i], rw, true, allSpaces);
        double pw = 0.0;
        GetRowWide(v, pending, pw, std::fabs(rw) < 0.00001, true);
        if (rw + pw <= v.wrap) {
            m_Rows.AddRowFromCurSub(static_cast<int>(i));
            x = rw + pw;
        } else {
            if (!rows[i].empty()) {
                m_Rows.OpenRow();
                heights.push_back(walk.pendingHeight);
                ++i;
            }
            m_Rows.AddRowFromCurSub(static_cast<int>(i));
            GetRowWide(v, rows[i], x, true, true);
        }
    } else {
        GetRowWide(v, rows[i], x, true, true);
    }
    heights[i] = std::max(heights[i], walk.pendingHeight);
    walk.Widen(x, i);
    SetParagraphWidth(v, walk.widest, walk.widestRow, walk.widest);
}

void CKvCompositorParagraph::GetRowWide(const Values& v, const std::vector<CKvGlyph*>& row, double& width,
                                        bool withoutBearing, bool withoutTrailingSpaces) const {
    if (row.empty())
        return;
    double total = 0.0;
    bool skipping = withoutTrailingSpaces;
    bool last = true;
    for (std::size_t k = row.size(); k-- > 0;) {
        CKvGlyph* g = row[k];
        if (g == nullptr)
            continue;
        const CKvCharGlyph* ch = AsChar(g);
        if (skipping && IsSpaceChar(ch))
            continue;
        if (ch != nullptr)
            skipping = false;
        bool addedSpacing = false;
        double part = RowAdvance(g, ch, v.flag, v.sp, &addedSpacing);
        // The spacing after the row's last glyph is no part of the row.
        if (last && addedSpacing)
            part -= v.sp;
        if (k == 0 && withoutBearing)
            part -= CharLeftBearing(ch);
        total += part;
        last = false;
    }
    width = total;
}

[[gnu::always_inline]] inline void CKvCompositorParagraph::CloseCellRow(Walk& walk, double nextHeight) {
    StoreCellRow(walk.i, walk.row, walk.rowHeight, nextHeight);
    walk.row = KvRowSpan{};
    walk.rowHeight = nextHeight;
    ++walk.i;
}

// AddRun of the row being filled.
[[gnu::always_inline]] inline void CKvCompositorParagraph::AddPendingCells(Walk& walk, std::size_t last) {
    if (walk.pendingFirst == last)
        return;
    if (walk.row.empty())
        walk.row.first = walk.pendingFirst;
    walk.row.last = last;
}

CKvCompositorParagraph::CellTab CKvCompositorParagraph::CellTabStop(const Values& v, std::size_t k,
                                                                    double x) {
    CellTab tab;
    tab.stop = TabStopWidth(m_Cells.Char(k), m_Cells.Glyph(k), x, v.wrap, v.wraps, v.h, tab.width);
    if (tab.stop)
        m_Cells.Reread(k);
    return tab;
}

double CKvCompositorParagraph::NorvCellRunX(const Values& v, std::size_t first, std::size_t last) const {
    double x = 0.0;
    for (std::size_t p = first; p < last; ++p)
        x += v.sp + m_Cells[p].w;
    if (first < last)
        x -= m_Cells.LeftBearing(first);
    return x;
}

void CKvCompositorParagraph::StoreCellRow(std::size_t i, KvRowSpan row, double height, double nextHeight) {
    m_Cells.m_Spans[i] = row;
    m_Rows.m_RowHeights[i] = height;
    m_Cells.m_Spans.emplace_back();
    m_Rows.m_RowHeights.push_back(nextHeight);
}

void CKvCompositorParagraph::SplitCellsNORV(const Values& v) {
    std::vector<double>& heights = m_Rows.m_RowHeights;
    BeginRows(v);
    KvRowCells& cells = m_Cells;
    cells.Begin(v.paragraph->GetChildList(), false, JudgeCellComposite, v.sp);
    std::vector<KvRowSpan>& spans = cells.m_Spans;
    spans.emplace_back();
    // The walk in locals that are given to no call but by value, so that the compiler keeps them in
    // registers: the rare steps (a tab's stop, a row closed before a glyph) call out of line. The running x
    // of the row being filled, the widest width and its row, the row being filled (its index, cells and
    // height), the pending run (its first cell and height), and whether the row may end just before the
    // pending run.
    double x = 0.0;
    double widest = 0.0;
    std::size_t widestRow = 0;
    std::size_t i = 0;
    KvRowSpan row;
    double rowHeight = 0.0;
    std::size_t pendingFirst = 0;
    double pendingHeight = 0.0;
    bool canBreak = false;
    const std::size_t n = cells.size();
    const double sp = v.sp;
    const double wrap = v.wrap;
    for (std::size_t k = 0; k < n;) {
        PlaceClosedCellRows(v, i);
        cells.FillBlock(row.empty() ? pendingFirst : std::min(row.first, pendingFirst));
        // The cells by a pointer of their own, which no store of the walk makes the compiler read again.
        const KvRowCell* cell = &cells[k];
        for (const std::size_t end = cells.Filled(); k < end; ++k, ++cell) {
            const KvRowCell& c = *cell;
            const bool first = k == 0;
            double w = c.w;
            const double gh = c.gh;
            double adv = w + sp;
            if (first)
                adv -= cells.LeftBearing(k);
            if (c.code == kTab) [[unlikely]] {
                const CellTab tab = CellTabStop(v, k, x);
                if (tab.stop) {
                    w = tab.width;
                    adv = tab.width + sp;
                }
            }
            if (c.flag == BREAKFLAG_BREAK) {
                // The pending run joins the row.
                if (pendingFirst != k) {
                    if (row.empty())
                        row.first = pendingFirst;
                    row.last = k;
                }
                UpdateWidest(x, i, widest, widestRow);
                if (x + w <= wrap || first || std::fabs(x + w - wrap) < kKvLayoutZero) [[likely]] {
                    // The row holds what came before the cell; the cell opens the run that may yet move on.
                    x += adv;
                    rowHeight = std::max({rowHeight, pendingHeight, gh});
                    // An empty row may not end before the pending run: the run stays on it, beyond the edge
                    // if it must.
                    canBreak = !row.empty();
                } else {
                    // The cell does not fit: the row closes before it, and it opens the next.
                    StoreCellRow(i, row, std::max(rowHeight, pendingHeight), gh);
                    ++i;
                    row = KvRowSpan{};
                    rowHeight = gh;
                    x = adv - cells.LeftBearing(k);
                    canBreak = false;
                }
                pendingFirst = k;
                pendingHeight = gh;
            } else {
                // The row's width is taken when the row is closed.
                x += adv;
                pendingHeight = std::max(pendingHeight, gh);
                if (x > wrap && canBreak) [[unlikely]] {
                    // The row closes before the pending run, which moves on to the next row with the cell.
                    StoreCellRow(i, row, rowHeight, pendingHeight);
                    ++i;
                    row = KvRowSpan{};
                    rowHeight = pendingHeight;
                    x = NorvCellRunX(v, pendingFirst, k) + adv;
                    canBreak = false;
                }
            }
        }
    }
    spans[i] = row;
    heights[i] = rowHeight;

    if (x - v.sp > v.wrap && !spans[i].empty()) {
        spans.emplace_back();
        heights.push_back(pendingHeight);
        ++i;
        // The new row holds the run alone.
        x = NorvCellRunX(v, pendingFirst, n);
    }
    cells.AddRun(i, pendingFirst, n);
    heights[i] = std::max(heights[i], pendingHeight);
    UpdateWidest(x, i, widest, widestRow);
    cells.CopyRows(m_Rows);
    cells.m_bRowsFromCells = true;
    SetParagraphWidth(v, widest, widestRow, widest - v.sp);
}

// One cell as the AutoCAD splitter measures it.
struct CKvCompositorParagraph::CellGlyph {
    std::size_t k = 0;
    const KvRowCell* c = nullptr; // its cell
    double adv = 0.0;             // how far it moves the row on
    double drawn = 0.0;           // how far the row reaches past its start when the glyph ends it
    // The paragraph's first glyph: its cell is the first.
    bool First() const { return k == 0; }
};

[[gnu::always_inline]] inline CKvCompositorParagraph::CellGlyph
CKvCompositorParagraph::MeasureAcadCell(const Values& v, Walk& walk, std::size_t k, const KvRowCell& c) {
    CellGlyph glyph;
    glyph.k = k;
    glyph.c = &c;
    glyph.adv = c.step;
    // A row is drawn with whole advances (a composite without the spacing after it), so it is measured so.
    glyph.drawn = c.IsChar() ? c.step + c.rb : c.w;
    // The right bearing of the glyph before is no part of the row until a glyph follows it.
    if (std::fabs(walk.x) > kKvLayoutZero)
        walk.x += walk.prevRight;
    walk.prevRight = c.rb;
    if (c.code == kTab) [[unlikely]] {
        const CellTab tab = CellTabStop(v, k, walk.x);
        if (tab.stop) {
            glyph.adv = tab.width + v.sp;
            glyph.drawn = tab.width;
        }
    }
    return glyph;
}

[[gnu::always_inline]] inline void CKvCompositorParagraph::AcadCellStartRowWith(Walk& walk,
                                                                                const CellGlyph& glyph) {
    const KvRowCell& c = *glyph.c;
    CloseCellRow(walk, c.gh);
    walk.pendingFirst = glyph.k;
    walk.x = glyph.adv - m_Cells.LeftBearing(glyph.k);
    walk.pendingHeight = c.gh;
}

[[gnu::always_inline]] inline void CKvCompositorParagraph::AcadCellBreakBefore(const Values& v, Walk& walk,
                                                                               const CellGlyph& glyph) {
    const KvRowCell& c = *glyph.c;
    const double x = walk.x;
    const bool ideographicSpaceInside = c.code == kIdeographicSpace && x < v.wrap && v.wrap < x + c.w;
    AddPendingCells(walk, glyph.k);
    if (x + glyph.drawn <= v.wrap || glyph.First() || ideographicSpaceInside ||
        std::fabs(x + glyph.drawn - v.wrap) < kKvLayoutZero) {
        walk.x += glyph.adv;
        walk.rowHeight = std::max({walk.rowHeight, walk.pendingHeight, c.gh});
        walk.pendingFirst = glyph.k;
        walk.pendingHeight = c.gh;
        // An empty row may not end before the pending run: the run stays on it, beyond the edge if it must.
        walk.canBreak = !walk.row.empty();
    } else {
        double rw = 0.0;
        GetCellsWide(v, walk.row, rw, true, true);
        walk.Widen(rw, walk.i);
        walk.rowHeight = std::max(walk.rowHeight, walk.pendingHeight);
        AcadCellStartRowWith(walk, glyph);
        walk.canBreak = false;
    }
}

[[gnu::always_inline]] inline void CKvCompositorParagraph::AcadCellStayWith(const Values& v, Walk& walk,
                                                                            const CellGlyph& glyph,
                                                                            int before, int cls) {
    const KvRowCell& c = *glyph.c;
    const bool beyond = walk.x + glyph.drawn > v.wrap;
    walk.x += glyph.adv;
    walk.pendingHeight = std::max(walk.pendingHeight, c.gh);
    if (!beyond || cls == BREAKCLASS_SPACE)
        return;
    if (walk.canBreak) {
        // The row ends before the pending run, which opens the next row.
        double rw = 0.0;
        GetCellsWide(v, walk.row, rw, true, true);
        walk.Widen(rw, walk.i);
        CloseCellRow(walk, walk.pendingHeight);
        double x = 0.0;
        for (std::size_t p = walk.pendingFirst; p < glyph.k; ++p)
            x += m_Cells[p].adv;
        if (walk.pendingFirst < glyph.k)
            x -= m_Cells.LeftBearing(walk.pendingFirst);
        walk.x = x + glyph.adv;
        walk.canBreak = false;
    } else if (before == BREAKCLASS_SPACE) {
        // The row ends after the spaces that hang beyond the edge.
        AddPendingCells(walk, glyph.k);
        double rw = 0.0;
        GetCellsWide(v, walk.row, rw, true, true);
        walk.Widen(rw, walk.i);
        walk.rowHeight = std::max(walk.rowHeight, walk.pendingHeight);
        AcadCellStartRowWith(walk, glyph);
    }
    // Otherwise spaces hang beyond the edge, and a word that fills the whole row is not cut: the glyph joins
    // the pending run.
}

void CKvCompositorParagraph::SplitCellsACAD(const Values& v) {
    m_Rows.m_CurSub.clear();
    BeginRows(v);
    m_Cells.Begin(v.paragraph->GetChildList(), true, JudgeCellComposite, v.sp);
    m_Cells.m_Spans.emplace_back();
    // The walk of the loop is given to no call, so that it stays in registers; the end gets a copy.
    Walk walk;
    const std::size_t n = m_Cells.size();
    for (std::size_t k = 0; k < n;) {
        PlaceClosedCellRows(v, walk.i);
        const KvRowSpan& row = walk.row;
        m_Cells.FillBlock(row.empty() ? walk.pendingFirst : std::min(row.first, walk.pendingFirst));
        const KvRowCell* cell = &m_Cells[k];
        for (const std::size_t end = m_Cells.Filled(); k < end; ++k, ++cell) {
            const CellGlyph glyph = MeasureAcadCell(v, walk, k, *cell);
            const int cls = cell->cls;
            if (cell->flag == BREAKFLAG_BREAK)
                AcadCellBreakBefore(v, walk, glyph);
            else
                AcadCellStayWith(v, walk, glyph, walk.prev, cls);
            walk.prev = cls;
        }
    }
    m_Cells.m_Spans[walk.i] = walk.row;
    m_Rows.m_RowHeights[walk.i] = walk.rowHeight;
    Walk end = walk;
    AcadCellFinishRows(v, end);
}

void CKvCompositorParagraph::AcadCellFinishRows(const Values& v, Walk& walk) {
    std::vector<KvRowSpan>& spans = m_Cells.m_Spans;
    std::vector<double>& heights = m_Rows.m_RowHeights;
    const KvRowSpan pending{walk.pendingFirst, m_Cells.size()};
    std::size_t& i = walk.i;
    double& x = walk.x;
    if (!pending.empty()) {
        bool allSpaces = true;
        for (std::size_t p = pending.first; p < pending.last; ++p) {
            if (m_Cells[p].IsChar() && !m_Cells[p].IsSpace())
                allSpaces = false;
        }
        double rw = 0.0;
        GetCellsWide(v, spans[i], rw, true, allSpaces);
        double pw = 0.0;
        GetCellsWide(v, pending, pw, std::fabs(rw) < 0.00001, true);
        if (rw + pw <= v.wrap) {
            m_Cells.AddRun(i, pending.first, pending.last);
            x = rw + pw;
        } else {
            if (!spans[i].empty()) {
                spans.emplace_back();
                heights.push_back(walk.pendingHeight);
                ++i;
            }
            m_Cells.AddRun(i, pending.first, pending.last);
            GetCellsWide(v, spans[i], x, true, true);
        }
    } else {
        GetCellsWide(v, spans[i], x, true, true);
    }
    heights[i] = std::max(heights[i], walk.pendingHeight);
    walk.Widen(x, i);
    m_Cells.CopyRows(m_Rows);
    m_Cells.m_bRowsFromCells = true;
    SetParagraphWidth(v, walk.widest, walk.widestRow, walk.widest);
}

void CKvCompositorParagraph::GetCellsWide(const Values& v, KvRowSpan run, double& width, bool withoutBearing,
                                          bool withoutTrailingSpaces) const {
    if (run.empty())
        return;
    const bool acad = v.flag == COMPOSITOR_ACAD;
    const double sp = v.sp;
    const KvRowCell* const first = &m_Cells[run.first];
    const KvRowCell* c = first + (run.last - run.first);
    double total = 0.0;
    bool skipping = withoutTrailingSpaces;
    bool last = true;
    // The glyphs from the row's end while spaces are passed by or none has counted yet, and the row's first
    // glyph; the glyphs between count whole.
    auto count = [&](const KvRowCell& cell) {
        if (skipping && cell.IsSpace())
            return;
        if (cell.IsChar())
            skipping = false;
        const bool advance = acad && cell.IsChar();
        double part = advance ? cell.adv : cell.w + sp;
        // The spacing after the row's last glyph is no part of the row.
        if (last && !advance)
            part -= sp;
        if (&cell == first && withoutBearing)
            part -= m_Cells.LeftBearing(run.first);
        total += part;
        last = false;
    };
    while (c != first && (skipping || last))
        count(*--c);
    // A loop for each rule, so that no cell asks which it is. It stops at the cell after the first by
    // comparing pointers: a difference of pointers compared with 1 costs two more instructions a cell.
    const KvRowCell* const second = first + 1;
    if (acad) {
        for (; c > second; --c)
            total += c[-1].IsChar() ? c[-1].adv : c[-1].w + sp;
    } else {
        for (; c > second; --c)
            total += c[-1].w + sp;
    }
    if (c != first)
        count(*first);
    width = total;
}

void CKvCompositorParagraph::CompressSplitePara2Row(const Values& v) {
    std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    std::vector<double>& heights = m_Rows.m_RowHeights;
    m_Rows.OpenRow();
    heights.push_back(0.0);
    const KvGlyphChildren& children = v.paragraph->GetChildList();
    const double area = v.chapter->GetAreaWidth();
    double sum = 0.0;
    double spacing = v.sp;
    auto ownWidth = [&children](CKvGlyph* g) {
        return g == children.front() ? g->GetWidth() - LeftBearing(g) : g->GetWidth();
    };
    if (area > 0.0) {
        const double yp = v.chapter->GetYPressRatio();
        double natural = 0.0;
        for (CKvGlyph* g : children) {
            PrepareGlyph(g);
            natural += yp * v.sp + yp * ownWidth(g);
        }
        double r = area / (natural - yp * v.sp);
        if (r >= 1.0)
            r = 1.0;
        v.paragraph->SetXPressRatio(r);
        if (!children.empty())
            children.front()->SetAttribute(GAID_RATIO, CComVariant(r));
        spacing = v.h * r * v.cs * yp;
        for (CKvGlyph* g : children) {
            sum += yp * r * ownWidth(g) + spacing;
            if (CKvCompChar* comp = KvGlyphCast<CKvCompChar>(g))
                comp->Compose(1, r, yp);
            rows[0].push_back(g);
            heights[0] = std::max(heights[0], g->GetHeight() * yp);
        }
    } else {
        for (CKvGlyph* g : children) {
            PrepareGlyph(g);
            sum += ownWidth(g) + v.sp;
            rows[0].push_back(g);
            heights[0] = std::max(heights[0], g->GetHeight());
        }
    }
    v.paragraph->SetWidth(sum - spacing);
    if (std::fabs(sum) > kKvLayoutZero)
        v.paragraph->SetLineWidth(sum - spacing);
}

void CKvCompositorParagraph::NotWrapSplitePara2Row(const Values& v) {
    std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    std::vector<double>& heights = m_Rows.m_RowHeights;
    BeginRows(v);
    const KvGlyphChildren& children = v.paragraph->GetChildList();
    if (children.empty()) {
        v.paragraph->SetWidth(0.0);
        return;
    }
    double total = 0.0;
    bool addedSpacing = false;
    for (CKvGlyph* g : children) {
        PrepareGlyph(g);
        total += RowAdvance(g, v.flag, v.sp, &addedSpacing);
        if (g == children.front())
            total -= LeftBearing(g);
        rows[0].push_back(g);
        heights[0] = std::max(heights[0], g->GetHeight());
    }
    if (const CKvCharGlyph* last = AsChar(children.back()))
        total -= last->GetRightBearing();
    if (addedSpacing)
        total -= v.sp;
    v.paragraph->SetWidth(total);
    if (std::fabs(total) > kKvLayoutZero)
        v.paragraph->SetLineWidth(total);
}

void CKvCompositorParagraph::CalcGlyphPos(const Values& v, RowRule rule) {
    const std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    CKvGlyphCompParagraph* p = v.paragraph;
    const bool cells = m_Cells.m_bRowsFromCells && m_Cells.m_Spans.size() == rows.size();
    Placement at = cells ? m_CellPlacement : Placement{};
    while (at.placed < rows.size())
        PlaceRow(v, rule, cells, at);
    if (!rows.empty()) {
        p->SetBaseYEnd(at.rowBase);
        p->SetDescentEnd(at.rowDescent);
    }
    double height = at.base - v.pitch + at.descent;
    if (std::fabs(height) < kKvLayoutZero)
        height = v.h;
    p->SetHeight(height);
    p->SetRelativePos(0.0, 0.0);
}

void CKvCompositorParagraph::PlaceRow(const Values& v, RowRule rule, bool cells, Placement& at) {
    const std::size_t i = at.placed;
    double& base = at.base;
    double& descent = at.descent;
    if (rule == RowRule::Exactly && cells)
        SortCellsExactly(v, i, base, descent);
    else if (rule == RowRule::Exactly)
        SortPerRowExactly(v, i, m_Rows.m_Rows[i], base, descent);
    else if (cells)
        SortCellsAtLeast(v, i, base, descent, rule);
    else
        SortPerRowAtLeast(v, i, m_Rows.m_Rows[i], base, descent, rule);
    if (i == 0) {
        // The glyphs of the first row: the cell walks copy their rows out only once the split is over.
        CKvGlyph* const* first = nullptr;
        std::size_t count = 0;
        if (cells) {
            first = m_Cells.GlyphsFrom(m_Cells.m_Spans[0].first);
            count = m_Cells.m_Spans[0].last - m_Cells.m_Spans[0].first;
        } else {
            first = m_Rows.m_Rows[0].data();
            count = m_Rows.m_Rows[0].size();
        }
        if (count == 0)
            base = v.h;
        CKvGlyphCompParagraph* p = v.paragraph;
        p->SetBaseYStart(base);
        p->SetBaseYEnd(base);
        p->SetDescentEnd(descent);
        if (rule != RowRule::Exactly) {
            double running = 1000.0;
            double least = 10000.0;
            for (std::size_t k = 0; k < count; ++k) {
                if (const CKvCharGlyph* ch = AsChar(first[k]))
                    running = ch->GetExtLeading();
                if (running <= least)
                    least = running;
            }
            if (least < 100.0)
                p->SetExtLeading(least);
        }
    }
    at.rowBase = base;
    at.rowDescent = descent;
    base += v.pitch;
    at.placed = i + 1;
}

void CKvCompositorParagraph::PlaceClosedCellRows(const Values& v, std::size_t closed) {
    const RowRule rule = PlacementRule(v);
    while (m_CellPlacement.placed < closed)
        PlaceRow(v, rule, true, m_CellPlacement);
}

void CKvCompositorParagraph::SortPerRowExactly(const Values& v, std::size_t index,
                                               std::vector<CKvGlyph*>& row, double& base, double& descent) {
    KvParagraphRows::SortPerRowExactly(v.paragraph, index, row, base, descent, v.sp);
}

void CKvCompositorParagraph::SortPerRowAtLeast(const Values& v, std::size_t index,
                                               std::vector<CKvGlyph*>& row, double& base, double& descent,
                                               RowRule rule) {
    if (row.empty())
        return;
    double ascent = -1000000.0;
    double rowDescent = -1000000.0;
    KvParagraphRows::RowExtent(row, ascent, rowDescent);
    if (std::fabs(base) < kKvLayoutZero) {
        base = ascent;
    } else {
        const double need = descent + ascent + kKvLeadingFactor * v.h;
        if (need > v.pitch)
            base += KvMinimumGap(need, v.pitch, v.ls, v.h) - v.pitch;
    }
    double x = -LeftBearing(row.front());
    // The selection box's top as CalcRowPerHighlightBox would find it, taken while placing.
    double top = -9999.0;
    for (CKvGlyph* g : row) {
        const double y = g->GetHeight() * g->GetBaseRatio() - base;
        g->SetRelativePos(x, y);
        top = std::max(top, y);
        if (rule == RowRule::ByOYRRule)
            x += g->GetWidth() + v.sp;
        else
            x += RowAdvance(g, v.flag, 0.0);
    }
    descent = rowDescent;
    v.paragraph->SetRowSelectionBox(index, top, ascent + rowDescent);
}

void CKvCompositorParagraph::SortCellsAtLeast(const Values& v, std::size_t row, double& base, double& descent,
                                              RowRule rule) {
    const KvRowSpan span = m_Cells.m_Spans[row];
    if (span.empty())
        return;
    // Locals and plain pointers: the compiler cannot tell the glyphs' doubles written below from the cells'
    // and the values' doubles, and would read those again after every store.
    const KvRowCell* const first = &m_Cells[span.first];
    const KvRowCell* const last = first + (span.last - span.first);
    CKvGlyph* const* glyph = m_Cells.GlyphsFrom(span.first);
    double ascent = -1000000.0;
    double rowDescent = -1000000.0;
    const double highest = RowExtent(first, last, ascent, rowDescent);
    double b = base;
    if (std::fabs(b) < kKvLayoutZero) {
        b = ascent;
    } else {
        const double need = descent + ascent + kKvLeadingFactor * v.h;
        if (need > v.pitch)
            b += KvMinimumGap(need, v.pitch, v.ls, v.h) - v.pitch;
    }
    base = b;
    // The selection box's top: the highest glyph's y, as a subtraction keeps the order of what it subtracts
    // from.
    const double top = std::max(-9999.0, highest - b);
    const double boxHeight = ascent + rowDescent;
    // One loop for each way of stepping, so that no glyph asks which it is.
    auto place = [&](auto stepOf) {
        double x = -m_Cells.LeftBearing(span.first);
        for (const KvRowCell* c = first; c != last; ++c, ++glyph) {
            CKvGlyph* g = *glyph;
            g->SetRelativePos(x, c->up - b);
            x += stepOf(*c);
        }
    };
    const double sp = v.sp;
    if (rule == RowRule::ByOYRRule)
        place([sp](const KvRowCell& c) { return c.w + sp; });
    else if (v.flag == COMPOSITOR_ACAD)
        place([](const KvRowCell& c) { return c.IsChar() ? c.adv : c.w + 0.0; });
    else
        place([](const KvRowCell& c) { return c.w + 0.0; });
    v.paragraph->SetRowSelectionBox(row, top, boxHeight);
    descent = rowDescent;
}

void CKvCompositorParagraph::SortCellsExactly(const Values& v, std::size_t row, double& base,
                                              double& descent) {
    const KvRowSpan span = m_Cells.m_Spans[row];
    const double b = base;
    const bool firstRow = std::fabs(b) < kKvLayoutZero;
    if (span.empty()) {
        if (firstRow)
            base = 0.0;
        descent = 0.0;
        return;
    }
    const KvRowCell* const first = &m_Cells[span.first];
    const KvRowCell* const last = first + (span.last - span.first);
    CKvGlyph* const* glyph = m_Cells.GlyphsFrom(span.first);
    double ascent = 0.0;
    double rowDescent = 0.0;
    const double highest = RowExtent(first, last, ascent, rowDescent);
    // The selection box's top: the highest glyph's y, as a subtraction keeps the order of what it subtracts
    // from.
    const double top = std::max(-9999.0, firstRow ? highest - b - ascent : highest - b);
    const double boxHeight = ascent + rowDescent;
    const double sp = v.sp;
    double x = first->IsChar() ? -m_Cells.LeftBearing(span.first) : 0.0;
    for (const KvRowCell* c = first; c != last; ++c, ++glyph) {
        const double y = firstRow ? c->up - b - ascent : c->up - b;
        CKvGlyph* g = *glyph;
        g->SetRelativePos(x, y);
        x += c->w + sp;
    }
    v.paragraph->SetRowSelectionBox(row, top, boxHeight);
    if (firstRow)
        base = ascent;
    descent = rowDescent;
}

void CKvCompositorParagraph::CompressCalcGlyphPos(const Values& v) {
    double base = 0.0;
    double descent = 0.0;
    if (!m_Rows.m_Rows.empty())
        CompressSortPerRow(v, m_Rows.m_Rows[0], base, descent);
    PlaceOneRowParagraph(v.paragraph, base, descent, v.h);
}

void CKvCompositorParagraph::CompressSortPerRow(const Values& v, std::vector<CKvGlyph*>& row, double& base,
                                                double& descent) {
    const double xp = v.paragraph->GetXPressRatio();
    const double yp = v.chapter->GetYPressRatio();
    double ascent = 0.0;
    double rowDescent = 0.0;
    KvParagraphRows::RowExtent(row, ascent, rowDescent);
    double x = row.empty() ? 0.0 : -LeftBearing(row.front()) * xp * yp;
    for (CKvGlyph* g : row) {
        g->SetRelativePos(x, -base - yp * (ascent - g->GetHeight() * g->GetBaseRatio()));
        x += g->GetWidth() * xp * yp + v.h * v.cs * xp * yp;
    }
    base = ascent;
    descent = rowDescent;
    CalcRowPerHighlightBox(v.paragraph, 0, row, ascent + rowDescent);
}

bool CKvCompositorParagraph::AdjustAlign(CKvGlyphCompParagraph* paragraph) {
    std::vector<CKvGlyph*> row;
    double sp = 0.0;
    const CKvGlyphCompChapter* chapter = LastRow(paragraph, row, sp);
    if (chapter == nullptr)
        return false;
    const int align = chapter->GetTxtAlign();
    const double width = paragraph->GetWidth();
    const int flag = chapter->GetCompositorFlag();
    if (row.empty())
        return true;

    const double leftBearing = LeftBearing(row.front());
    double a = -leftBearing;
    bool addedSpacing = false;
    for (CKvGlyph* g : row)
        a += RowAdvance(g, flag, sp, &addedSpacing);
    if (addedSpacing)
        a -= sp;
    double offset = 0.0;
    if (align % 3 == 1)
        offset = width / 2.0 - a / 2.0;
    else if (align % 3 == 2)
        offset = width - a;
    offset -= leftBearing;
    double run = 0.0;
    for (CKvGlyph* g : row) {
        double x = 0.0;
        double y = 0.0;
        g->GetRelativePos(x, y);
        g->SetRelativePos(run + offset, y);
        run += RowAdvance(g, flag, sp);
    }
    return true;
}

int CKvCompositorParagraph::JudgeCharState(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag,
                                           int compositorFlag) {
    if (compositorFlag == COMPOSITOR_ACAD)
        return AutoCadJudgeRule(glyph, prevClass, prevPrevClass, flag);
    return OYRJudgeRule(glyph, prevClass, prevPrevClass, flag);
}

int CKvCompositorParagraph::OYRJudgeRule(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag) {
    return KvJudgeGlyphBreak<JudgeComposite>(glyph, prevClass, prevPrevClass, flag, false);
}

int CKvCompositorParagraph::AutoCadJudgeRule(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag) {
    return KvJudgeGlyphBreak<JudgeComposite>(glyph, prevClass, prevPrevClass, flag, true);
}
