/*
 * Splits a paragraph's glyphs into rows and gives every glyph its position on the text's row grid.
 * BeginLayout reads the measures into m_Values, SplitRows fills the row lists and row heights in
 * m_Rows, and PlaceRows turns them into positions, so the three must run in that order. The
 * compressed pair works the same way on a single row, its split setting the horizontal press ratio
 * that its placing reads back from the paragraph. AdjustAlign comes after placing and moves only
 * the last row.
 */
#include "src/layout/CKvCappCompositorParagraph.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvCompCharFaces.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/KvLineBreak.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr WCHAR kTab = 9;
// The upper and lower symbol codes of a plain weld, whose symbol stands high above the row's middle.
constexpr INT kPlainWeldUpBasic = 15;
constexpr INT kPlainWeldUpAuxiliary = 7;

CKvCharGlyph* AsChar(CKvGlyph* glyph) {
    return KvGlyphCast<CKvCharGlyph>(glyph);
}

// Zero for anything but a character, so the width sums can subtract it without asking what the
// glyph is.
double LeftBearing(CKvGlyph* glyph) {
    const CKvCharGlyph* ch = AsChar(glyph);
    return ch != nullptr ? ch->GetLeftBearing() : 0.0;
}

CKvCompChar* AsComposite(CKvGlyph* glyph) {
    return CKvGlyphTools::IsCompChar(glyph) ? KvGlyphCast<CKvCompChar>(glyph) : nullptr;
}

// A composite is measured 1/7 wider than it is, so that it has room on both sides.
double MeasuredWidth(CKvGlyph* glyph) {
    // A composite 14 wide measures 16; the placing methods start it w / 14 = 1 in from the left of
    // that room.
    const double w = glyph->GetWidth();
    return AsComposite(glyph) != nullptr ? w + w / 7.0 : w;
}

// A composite lays its own children out at natural size before the row measures it.
void PrepareGlyph(CKvGlyph* glyph) {
    if (CKvCompChar* comp = AsComposite(glyph))
        comp->Compose(0, 1.0, 1.0);
}

bool IsEmpty(const CString& text) {
    return text.GetLength() == 0;
}

// The special kinds the compressed row scales by the smaller of the two press ratios.
bool PressedBySmallerRatio(int kind) {
    return kind == COMPCHAR_SPECIAL || kind == COMPCHAR_GEOTOL;
}

// Process planning judges every composite kind; dimensions break with the other symbols.
int JudgeComposite(CKvGlyph* glyph, int prev, bool acad, int& flag) {
    return KvJudgeCompositeBreak(glyph, prev, !acad, false, flag);
}

// Whether a weld shows only its plain symbol above the line; strictly, also without a special symbol.
bool IsPlainWeld(const WeldGlyphInfo& w, bool strictly) {
    if (w.iUpBasicSymbol != kPlainWeldUpBasic || w.iUpAuxiliarySymbol != kPlainWeldUpAuxiliary ||
        w.iSupplementSymbol != 0 || !IsEmpty(w.sUpLeftText) || !IsEmpty(w.sUpRightText1) ||
        !IsEmpty(w.sUpRightText2))
        return false;
    const bool noSpace = IsEmpty(w.sUpSpace);
    const bool noSpecial = w.iSpecialSymbol == -1;
    // The loose test is met when either field is unset, so a weld with a special symbol but an
    // empty sUpSpace still passes it; the strict test needs both unset.
    return strictly ? noSpace && noSpecial : noSpace || noSpecial;
}

} // namespace

// Splits a glyph's height at its baseline: height 10 with base ratio 0.8 gives 8 up and 2 down.
// Some composite kinds then replace the upper part, and the lower one too where their symbol is to
// stand wholly above the baseline. A kind whose details cannot be read keeps the plain split.
void CKvCappCompositorParagraph::GetRowExtent(CKvGlyph* glyph, double& up, double& down) {
    const double g = glyph->GetHeight();
    const double b = glyph->GetBaseRatio();
    up = g * b;
    down = g * (1.0 - b);
    switch (CKvGlyphTools::CompCharType(glyph)) {
    case COMPCHAR_ROUGH:
        up = 0.9 * g;
        down = 0.0;
        break;
    case COMPCHAR_GEOTOL:
        if (const auto* frame = dynamic_cast<const KvGeoTolGlyphFace*>(glyph)) {
            // The top note is asked first and wins when both notes are present; a frame without
            // notes keeps the plain split.
            if (!IsEmpty(frame->GetTopNote())) {
                up = 0.5 * g;
                down = 0.0;
            } else if (!IsEmpty(frame->GetDownNote())) {
                up = 2.0 * g / 3.0;
                down = 0.0;
            }
        }
        break;
    case COMPCHAR_WELD:
        if (const auto* weld = dynamic_cast<const KvWeldGlyphFace*>(glyph)) {
            // Only the upper extent changes here. For g = 12 it is 3 with an upper middle text;
            // without either middle text 18 for a plain weld and 6 for others; with only the lower
            // one 4, unless the weld is strictly plain, which keeps the base ratio's share.
            const WeldGlyphInfo w = weld->GetWeldInfo();
            const bool upMiddle = !IsEmpty(w.sUpMiddleText);
            const bool downMiddle = !IsEmpty(w.sDownMiddleText);
            if (upMiddle)
                up = 0.25 * g;
            else if (!downMiddle)
                up = IsPlainWeld(w, false) ? 1.5 * g : 0.5 * g;
            else if (!IsPlainWeld(w, true))
                up = g / 3.0;
        }
        break;
    default:
        break;
    }
}

// Measures what a glyph contributes to its row's extents, while GetRowExtent gives the extent it
// is itself placed by. Only SortPerRowAtLeast uses the two side by side.
void CKvCappCompositorParagraph::GetCellExtent(CKvGlyph* glyph, double& up, double& down) {
    // A character stands in its row by the height it was made at, not by its own ink, which differs from
    // character to character: so every row of characters has its baseline at the same place in its cell.
    if (const CKvCharGlyph* ch = AsChar(glyph); ch != nullptr && ch->GetGenHeight() > 0.0) {
        up = ch->GetGenHeight();
        down = 0.0;
        return;
    }
    GetRowExtent(glyph, up, down);
}

CKvCappCompositorParagraph::Values
CKvCappCompositorParagraph::ReadValues(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) const {
    Values v;
    // Comes first because the wrapping width below is worked out from h.
    ReadLayout(v, paragraph, chapter);
    v.text = chapter->GetDbText();
    // Without a text object, R and indent keep the defaults of Values.
    if (v.text != nullptr) {
        v.text->GetRowHeight(&v.R);
        v.text->GetIndent(&v.indent);
    }
    v.wrap = WrapWidth(chapter, v.h, v.wraps);
    v.flag = chapter->GetCompositorFlag();
    return v;
}

void CKvCappCompositorParagraph::BeginLayout(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) {
    // A snapshot: splitting and placing both use it, so a change to the row height, the indent or
    // the wrapping width takes effect only with the next BeginLayout.
    m_Values = ReadValues(paragraph, chapter);
}

void CKvCappCompositorParagraph::SplitRows(Fit fit) {
    if (fit == Fit::OneRow)
        NotWrapSplitePara2Row(m_Values);
    else
        SplitePara2RowNORV(m_Values);
}

void CKvCappCompositorParagraph::PlaceRows(Fit fit) {
    // Exact placing needs both a one-row fit and a non-zero style; wrapped paragraphs stay on the
    // row grid whatever their style.
    if (fit == Fit::OneRow && m_Values.chapter->GetYIntStyle() != 0)
        CalcGlyphPosExactly(m_Values);
    else
        CalcGlyphPosAtLeast(m_Values);
}

// Breaks the paragraph greedily at the wrapping width. Row i holds the glyphs already settled, and
// pending holds the run since the last allowed break, which may still move to the next row as a
// whole. x is the width of both together. A glyph before which a break is allowed settles the run
// in front of it and starts a new one.
void CKvCappCompositorParagraph::SplitePara2RowNORV(const Values& v) {
    std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    std::vector<double>& heights = m_Rows.m_RowHeights;
    std::vector<CKvGlyph*>& pending = m_Rows.m_CurSub;
    pending.clear();
    // The index i starts at 0 and means the row opened here, so m_Rows must hold no rows and no
    // heights on entry.
    m_Rows.OpenRow();
    heights.push_back(0.0);
    const KvGlyphChildren& children = v.paragraph->GetChildList();
    if (!children.empty())
        children.front()->DeletAttribute(GAID_RATIO);

    double x = 0.0;
    double widest = 0.0;
    std::size_t widestRow = 0;
    std::size_t i = 0;
    double pendingHeight = 0.0;
    int prev = BREAKCLASS_START;
    int prevPrev = BREAKCLASS_START;
    int flag = BREAKFLAG_NONE;
    bool first = true;
    auto widen = [&](double width, std::size_t row) {
        // Only a strictly wider row takes over, so among equals the first one supplies the left
        // space.
        if (width > widest) {
            widest = width;
            widestRow = row;
        }
    };
    for (CKvGlyph* g : children) {
        const bool isFirst = first;
        first = false;
        PrepareGlyph(g);
        double w = MeasuredWidth(g);
        const double gh = g->GetHeight();
        double adv = v.sp + w;
        CKvCharGlyph* ch = AsChar(g);
        WCHAR code = 0;
        if (ch != nullptr)
            ch->GetChar(code);
        if (code == kTab && g->GetAttributeInMap(GAID_TABLEWIDE, nullptr) != 0) {
            // Up to the next tab stop beyond x; one whole pitch once x has passed the wrapping width.
            const double pitch = kKvTabPitch * v.h;
            double tw = pitch;
            // With a pitch of 20, x = 25 gives (1 + 1) * 20 - 25 = 15, up to the stop at 40.
            // Standing exactly on 40, the tab takes a whole pitch and is never zero wide.
            if (pitch > 0.0 && !(x > v.wrap))
                tw = (std::floor(x / pitch) + 1.0) * pitch - x;
            g->SetWidth(tw);
            // Placing steps by a character's advance and not by its width, so both must carry the
            // tab's size. ch is not null here, since only a character sets the code.
            ch->SetAdvance(tw);
            w = tw;
            adv = v.sp + tw;
        }
        if (isFirst)
            adv += 2.0 * v.indent - LeftBearing(g);
        // The judge returns the glyph's break class and sets flag to say whether a break may come
        // before it. It looks back over two classes, so both are shifted along after each glyph.
        const int cls = v.flag == COMPOSITOR_ACAD ? AutoCadJudgeRule(g, prev, prevPrev, flag)
                                                  : OYRJudgeRule(g, prev, prevPrev, flag);
        prevPrev = prev;
        prev = cls;

        // Without wrapping, everything collects in pending and reaches row 0 only after the loop.
        if (!v.wraps) {
            x += adv;
            pending.push_back(g);
            heights[i] = std::max(heights[i], gh);
            widestRow = i;
            widest = x;
        } else if (flag == BREAKFLAG_BREAK) {
            // The spacing is not counted against the edge: with wrap 100, x = 88, sp 2 and w 12
            // the glyph just fits, although x then becomes 102. The tolerance absorbs rounding,
            // and a first glyph is taken however wide it is.
            if (x + w <= v.wrap || isFirst || std::fabs(x + w - v.wrap) < kKvLayoutZero) {
                x += adv;
                m_Rows.AddRowFromCurSub(static_cast<int>(i));
                heights[i] = std::max({heights[i], pendingHeight, gh});
                widen(x, i);
            } else {
                // The run in front still fitted, so it is settled in the old row before the new
                // one opens with this glyph.
                m_Rows.AddRowFromCurSub(static_cast<int>(i));
                widen(x, i);
                heights[i] = std::max(heights[i], pendingHeight);
                m_Rows.OpenRow();
                x = adv - LeftBearing(g);
                heights.push_back(gh);
                ++i;
            }
            // The glyph is not settled yet: what follows may be bound to it and carry it to the
            // next row.
            pending.assign(1, g);
            pendingHeight = gh;
        } else {
            // The glyph stays with the one before it (so does a first glyph that no rule classifies), unless
            // it passes the wrapping width: then the row breaks right in front of it, though never in front
            // of a paragraph's first glyph. A closing mark never starts a row: as in the other compositors,
            // the run it closes goes to the next row with it, or the mark stays beyond the edge when the row
            // holds nothing before that run.
            x += adv;
            widen(x, i);
            pendingHeight = std::max(pendingHeight, gh);
            const bool closing = ch != nullptr && KvIsClosingMark(code, v.flag == COMPOSITOR_ACAD);
            if (x > v.wrap && closing) {
                // The run may move only if the row keeps something; otherwise the old row would be
                // left empty.
                if (!pending.empty() && !rows[i].empty()) {
                    m_Rows.OpenRow();
                    // Rebuilds x for the new row from the run and the mark. Two glyphs 10 wide, a
                    // mark 4 wide, sp 1 and a bearing of 0.5 give 5 - 0.5 + 11 + 11 = 26.5.
                    x = adv - LeftBearing(pending.front());
                    for (CKvGlyph* p : pending)
                        x += v.sp + MeasuredWidth(p);
                    heights.push_back(pendingHeight);
                    ++i;
                }
                pending.push_back(g);
            } else if (x > v.wrap && !(pending.empty() && rows[i].empty())) {
                // Here the run stays behind and only this glyph moves on, which is how a word
                // longer than the row gets split.
                m_Rows.AddRowFromCurSub(static_cast<int>(i));
                m_Rows.OpenRow();
                pending.assign(1, g);
                x = adv;
                heights.push_back(pendingHeight);
                ++i;
            } else {
                pending.push_back(g);
            }
        }
        g->SetAttribute(GAID_RATIO, CComVariant(1.0));
    }

    // The last run gets a row of its own when it passes the edge, but only if the current row
    // already holds settled glyphs. The trailing spacing is left out of the comparison.
    if (x - v.sp > v.wrap && v.wraps && !rows[i].empty()) {
        m_Rows.OpenRow();
        heights.push_back(pendingHeight);
        ++i;
    }
    // The glyphs since the last break are still pending; without this call they would be in no row
    // and never be placed.
    m_Rows.AddRowFromCurSub(static_cast<int>(i));
    heights[i] = std::max(heights[i], pendingHeight);
    widen(x, i);
    if (widestRow < rows.size() && !rows[widestRow].empty())
        v.paragraph->SetMaxWideRowLeftSpace(LeftBearing(rows[widestRow].front()));
    // Each glyph added its spacing to x, so one too many is taken off.
    v.paragraph->SetWidth(widest - v.sp);
    if (std::fabs(widest) > kKvLayoutZero)
        v.paragraph->SetLineWidth(widest - v.sp);
}

// Presses the paragraph into one row as wide as the frame less an indent on each side. A first
// pass sums the natural widths at the vertical ratio, the horizontal ratio follows from that sum,
// and a second pass composes and measures the glyphs with both. Without a frame width the glyphs
// keep their natural size and the paragraph's ratio is not touched.
void CKvCappCompositorParagraph::CompressSplitePara2Row(const Values& v) {
    // This reference and the next are into vectors, so they hold only as long as no further row or
    // height is added.
    std::vector<CKvGlyph*>& row = m_Rows.OpenRow();
    double& rowHeight = m_Rows.m_RowHeights.emplace_back(0.0);
    const KvGlyphChildren& children = v.paragraph->GetChildList();
    const double area = v.chapter->GetAreaWidth() - 2.0 * v.indent;
    double x = 0.0;
    double spacing = v.sp;
    if (area > 0.0) {
        const double yp = v.chapter->GetYPressRatio();
        double sum = 0.0;
        for (CKvGlyph* g : children) {
            PrepareGlyph(g);
            sum += MeasuredWidth(g) * yp + v.h * v.cs * yp;
            if (g == children.front() && AsChar(g) != nullptr)
                sum -= LeftBearing(g) * yp;
        }
        // An empty paragraph has nothing to press.
        const double natural = sum - v.h * v.cs * yp;
        // An area of 80 for a natural width of 100 gives 0.8. A width of 50 would give 1.6, which
        // the cap turns into 1: a row is pressed but not stretched.
        double xp = natural > 0.0 ? area / natural : 1.0;
        if (xp > 1.0)
            xp = 1.0;
        // CompressSortPerRow reads the ratio from the paragraph, so it must be stored before
        // placing; the glyphs get the same value as their attribute.
        v.paragraph->SetXPressRatio(xp);
        for (CKvGlyph* g : children)
            g->SetAttribute(GAID_RATIO, CComVariant(xp));
        spacing = v.h * xp * v.cs * yp;
        const double m = std::min(xp, yp);
        for (CKvGlyph* g : children) {
            double a = 0.0;
            double gh = g->GetHeight() * yp;
            if (CKvCompChar* comp = AsComposite(g)) {
                // Measured before Compose, which lays the composite out again with the press
                // ratios; the ratios are applied to the natural width below.
                const double measured = MeasuredWidth(g);
                // These kinds get one ratio for both directions and so keep their shape: with xp
                // 0.5 and yp 0.8 both directions use 0.5.
                if (PressedBySmallerRatio(CKvGlyphTools::CompCharType(g))) {
                    comp->Compose(1, 1.0, m);
                    a = measured * m;
                    gh = g->GetHeight() * m;
                } else {
                    comp->Compose(1, xp, yp);
                    a = measured * xp * yp;
                }
            } else {
                a = g->GetWidth() * xp * yp;
                if (g == children.front())
                    a -= LeftBearing(g) * xp * yp;
            }
            x += spacing + a;
            row.push_back(g);
            rowHeight = std::max(rowHeight, gh);
        }
    } else {
        for (CKvGlyph* g : children) {
            PrepareGlyph(g);
            double a = g->GetWidth();
            if (g == children.front())
                a -= LeftBearing(g);
            x += v.sp + a;
            row.push_back(g);
            rowHeight = std::max(rowHeight, g->GetHeight());
        }
    }
    v.paragraph->SetWidth(x - spacing);
    if (std::fabs(x) > kKvLayoutZero)
        v.paragraph->SetLineWidth(x - spacing);
}

// Puts all glyphs in one row whatever its width. The paragraph's width runs from ink to ink: the
// first character's left bearing, the last one's right bearing and the trailing spacing are taken
// off.
void CKvCappCompositorParagraph::NotWrapSplitePara2Row(const Values& v) {
    std::vector<CKvGlyph*>& row = m_Rows.OpenRow();
    double& rowHeight = m_Rows.m_RowHeights.emplace_back(0.0);
    const KvGlyphChildren& children = v.paragraph->GetChildList();
    if (children.empty()) {
        v.paragraph->SetWidth(0.0);
        // The empty row opened above stays, so placing still finds one row and gives the paragraph
        // a height.
        return;
    }
    children.front()->DeletAttribute(GAID_RATIO);
    double total = 0.0;
    for (CKvGlyph* g : children) {
        PrepareGlyph(g);
        const CKvCharGlyph* ch = AsChar(g);
        // A character's advance is used as it is, while other glyphs get the spacing added. Two
        // composites 10 and 6 wide with sp 1 give 11 + 7, less the last spacing, so 17.
        total += ch != nullptr ? ch->GetAdvance() : g->GetWidth() + v.sp;
        if (g == children.front())
            total -= LeftBearing(g);
        row.push_back(g);
        rowHeight = std::max(rowHeight, g->GetHeight());
    }
    if (const CKvCharGlyph* last = AsChar(children.back()))
        total -= last->GetRightBearing();
    total -= v.sp;
    v.paragraph->SetWidth(total);
    if (std::fabs(total) > kKvLayoutZero)
        v.paragraph->SetLineWidth(total);
}

void CKvCappCompositorParagraph::CalcGlyphPosAtLeast(const Values& v) {
    std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    CKvGlyphCompParagraph* p = v.paragraph;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows lie exactly R apart, however tall their glyphs are: with R = 10, three rows start
        // at 0, 10 and 20 and the paragraph is 30 high. SortPerRowAtLeast changes y, so it is
        // computed afresh for each row.
        double y = static_cast<double>(i) * v.R;
        double descent = 0.0;
        // The first row takes the room its split gave the indent: it starts that far in.
        SortPerRowAtLeast(v, i, rows[i], i == 0 ? v.indent : 0.0, y, descent);
        // The first row sets both ends, so a paragraph of one row needs no further step; the last
        // row then overwrites the end alone.
        if (i == 0) {
            p->SetBaseYStart(y);
            p->SetBaseYEnd(y);
            p->SetDescentEnd(descent);
        } else if (i + 1 == rows.size()) {
            p->SetBaseYEnd(y);
            p->SetDescentEnd(descent);
        }
    }
    double height = static_cast<double>(rows.size()) * v.R;
    // A height of zero, as with no rows at all, becomes one row height.
    if (std::fabs(height) < kKvLayoutZero)
        height = v.R;
    p->SetHeight(height);
    p->SetRelativePos(0.0, 0.0);
}

// Places rows by a running baseline instead of fixed cells: base carries over from row to row and
// grows by R after each, so the paragraph's height is the last baseline plus R.
void CKvCappCompositorParagraph::CalcGlyphPosExactly(const Values& v) {
    std::vector<std::vector<CKvGlyph*>>& rows = m_Rows.m_Rows;
    CKvGlyphCompParagraph* p = v.paragraph;
    double base = 0.0;
    double descent = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        KvParagraphRows::SortPerRowExactly(p, i, rows[i], base, descent, v.sp);
        if (i == 0) {
            if (rows[0].empty())
                base = v.h;
            p->SetBaseYStart(base);
            p->SetBaseYEnd(base);
            p->SetDescentEnd(descent);
        } else if (i + 1 == rows.size()) {
            p->SetBaseYEnd(base);
            p->SetDescentEnd(descent);
        }
        base += v.R;
    }
    double height = base;
    if (std::fabs(height) < kKvLayoutZero)
        height = v.h;
    p->SetHeight(height);
    p->SetRelativePos(0.0, 0.0);
}

void CKvCappCompositorParagraph::CompressCalcGlyphPos(const Values& v) {
    double y = 0.0;
    double descent = 0.0;
    // Only row 0 is placed, since the compressed split opens a single row. Without it the baseline
    // and descent stay 0.
    if (!m_Rows.m_Rows.empty())
        CompressSortPerRow(v, m_Rows.m_Rows[0], y, descent);
    PlaceOneRowParagraph(v.paragraph, y, descent, v.h);
}

// Works in two passes: the first finds the row's largest extents above and below the baseline, the
// second places the glyphs, centring the row on the grid line that y brings in.
void CKvCappCompositorParagraph::SortPerRowAtLeast(const Values& v, std::size_t index,
                                                   std::vector<CKvGlyph*>& row, double start, double& y,
                                                   double& descent) {
    double upMax = 0.0;
    if (v.text != nullptr)
        v.text->GetTextHeight(&upMax);
    double downMax = 0.0;
    for (CKvGlyph* g : row) {
        double up = 0.0;
        double down = 0.0;
        GetCellExtent(g, up, down);
        upMax = std::max(upMax, up);
        downMax = std::max(downMax, down);
    }
    const double mid = (upMax - downMax) / 2.0;
    // The first glyph's bearing is taken off so that its ink, not its box, begins at start.
    double x = start - (row.empty() ? 0.0 : LeftBearing(row.front()));
    for (CKvGlyph* g : row) {
        // Placed by its own upper extent, so that its baseline lands on the row's.
        double up = 0.0;
        double down = 0.0;
        GetRowExtent(g, up, down);
        const bool composite = AsComposite(g) != nullptr;
        const double margin = composite ? g->GetWidth() / 14.0 : 0.0;
        // With upMax 7 and downMax 1, mid is 3. In a row at y = 10, a glyph reaching 7 up is
        // placed at -6 and one reaching 4 up at -9, and both have their baseline at -13.
        g->SetRelativePos(x + margin, up - y - mid);
        const CKvCharGlyph* ch = AsChar(g);
        x += (ch != nullptr ? ch->GetAdvance() : MeasuredWidth(g) + v.sp) + 2.0 * margin;
    }
    if (!row.empty())
        descent = downMax;
    y -= mid;
    KvParagraphRows::CalcRowPerHighlightBox(v.paragraph, index, row, upMax + downMax);
}

// The compressed counterpart of SortPerRowAtLeast for the single pressed row. y is the row's
// offset on entry and receives the largest upper extent on return. The ratios must already be
// stored on the paragraph and the chapter.
void CKvCappCompositorParagraph::CompressSortPerRow(const Values& v, std::vector<CKvGlyph*>& row, double& y,
                                                    double& descent) {
    const double xp = v.paragraph->GetXPressRatio();
    const double yp = v.chapter->GetYPressRatio();
    const double m = std::min(xp, yp);
    // The extents of the compressed row: the special sign and the geometric tolerance shrink by the smaller
    // ratio.
    auto extent = [m](CKvGlyph* g, double& up, double& down) {
        GetRowExtent(g, up, down);
        const int kind = CKvGlyphTools::CompCharType(g);
        if (kind == COMPCHAR_SPECIAL) {
            up = m * g->GetHeight() * g->GetBaseRatio();
            down = m * g->GetHeight() * (1.0 - g->GetBaseRatio());
        } else if (kind == COMPCHAR_GEOTOL) {
            up *= m;
            down *= m;
        }
    };
    double upMax = 0.0;
    double downMax = 0.0;
    for (CKvGlyph* g : row) {
        double up = 0.0;
        double down = 0.0;
        extent(g, up, down);
        upMax = std::max(upMax, up);
        downMax = std::max(downMax, down);
    }
    double x = row.empty() ? 0.0 : -LeftBearing(row.front()) * xp * yp;
    for (CKvGlyph* g : row) {
        const int kind = CKvGlyphTools::CompCharType(g);
        double shift = 0.0;
        double margin = 0.0;
        double a = 0.0;
        if (PressedBySmallerRatio(kind)) {
            double up = 0.0;
            double down = 0.0;
            extent(g, up, down);
            // These kinds drop by half the difference, which centres them on the tallest upper
            // extent: upMax 10 and an extent of 6 give 2. The others drop by the full difference
            // times yp, to meet a common baseline.
            shift = 0.5 * std::max(0.0, upMax - up);
        } else {
            double up = 0.0;
            double down = 0.0;
            GetRowExtent(g, up, down);
            shift = yp * std::max(0.0, upMax - up);
        }
        const double w = g->GetWidth();
        if (AsComposite(g) == nullptr) {
            a = w * xp * yp;
        } else if (PressedBySmallerRatio(kind)) {
            margin = w / 14.0 * m;
            a = MeasuredWidth(g) * m;
        } else {
            margin = w / 14.0 * xp * yp;
            a = MeasuredWidth(g) * xp * yp;
        }
        g->SetRelativePos(x + margin, -y - shift);
        x += a + v.h * v.cs * xp * yp * yp;
    }
    y = upMax;
    descent = downMax;
    KvParagraphRows::CalcRowPerHighlightBox(v.paragraph, 0, row, upMax + downMax);
}

// Aligns the last row within the paragraph's width, since it may be shorter than the widest one.
// False means no chapter was found; an empty row counts as done.
bool CKvCappCompositorParagraph::AdjustAlign(CKvGlyphCompParagraph* paragraph) {
    std::vector<CKvGlyph*> row;
    double sp = 0.0;
    const CKvGlyphCompChapter* chapter = LastRow(paragraph, row, sp);
    if (chapter == nullptr)
        return false;
    if (row.empty())
        return true;
    const double leftBearing = LeftBearing(row.front());
    // Starting at minus sp cancels the spacing the loop adds after the last glyph: two glyphs 10
    // wide, sp 1 and a bearing of 0.5 give 20.5.
    double width = -leftBearing - sp;
    for (const CKvGlyph* g : row)
        width += g->GetWidth() + sp;
    const int align = chapter->GetTxtAlign();
    double offset = 0.0;
    // The remainder by 3 picks the column: 0 left, 1 centre, 2 right. A row 60 wide in a paragraph
    // of 100 moves by 20 when centred and by 40 when right-aligned; a value outside 0 to 8 is
    // treated as left.
    if (align >= 0 && align <= 8 && align % 3 == 1)
        offset = (paragraph->GetWidth() - width) / 2.0;
    else if (align >= 0 && align <= 8 && align % 3 == 2)
        offset = paragraph->GetWidth() - width;
    offset -= leftBearing;
    double run = 0.0;
    for (CKvGlyph* g : row) {
        double x = 0.0;
        double y = 0.0;
        g->GetRelativePos(x, y);
        // Only x is replaced; y keeps what placing gave it, so this must run after the rows are
        // placed.
        g->SetRelativePos(run + offset, y);
        run += g->GetWidth() + sp;
    }
    return true;
}

// Shares its judge with AutoCadJudgeRule and differs only in the last argument. The class it
// returns must come back as prevClass for the next glyph.
int CKvCappCompositorParagraph::OYRJudgeRule(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag) {
    return KvJudgeGlyphBreak<JudgeComposite>(glyph, prevClass, prevPrevClass, flag, false);
}

int CKvCappCompositorParagraph::AutoCadJudgeRule(CKvGlyph* glyph, int prevClass, int prevPrevClass,
                                                 int& flag) {
    return KvJudgeGlyphBreak<JudgeComposite>(glyph, prevClass, prevPrevClass, flag, true);
}
