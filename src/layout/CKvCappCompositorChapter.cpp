/*
 * Stacks a chapter's paragraphs downward and aligns each one horizontally in the frame. Compose
 * first settles the block's height and, with a frame, the press ratio, then has the base class
 * compose the node, and only then reads the paragraphs' widths and heights to place them. The
 * running depth q and the pitch must advance by the same rule GetChapterHeight uses, or the block
 * would not fill the height it was aligned by.
 */
#include "src/layout/CKvCappCompositorChapter.h"

#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/KvParagraphsOf.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/CKvCappCompositorParagraph.h"
#include "src/layout/CKvCompositorChapter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Paragraphs follow each other in fit mode 1 by their pressed height plus this part of h.
constexpr double kPressedPitchDivisor = 12.0;

double RowHeightOf(const CKvGlyphCompChapter* chapter) {
    double R = 0.0;
    if (IKvDbText* text = chapter->GetDbText())
        text->GetRowHeight(&R);
    return R;
}

// The rows a paragraph takes on the grid: at least one, also when it is empty.
double GridRows(const CKvGlyphCompParagraph* p) {
    return static_cast<double>(std::max<LONG>(1, p->GetRowCount()));
}

} // namespace

double CKvCappCompositorChapter::GetChapterHeight(CKvGlyphCompExt* node) {
    const CKvGlyphCompChapter* chapter = KvGlyphCast<CKvGlyphCompChapter>(node);
    if (chapter == nullptr)
        return 0.0;
    const double h = chapter->GetTxtHeight() * chapter->GetPaperScale();
    const double yp = chapter->GetYPressRatio();
    const double R = RowHeightOf(chapter);
    const KvParagraphs paragraphs = KvParagraphsOf(chapter);
    double height = 0.0;
    if (chapter->GetTxtFitMode() == 1) {
        // With h = 12 and a press ratio of 0.5 the pitch is 0.5. The loop adds one after each
        // paragraph, so the last is taken off again on return.
        const double pitch = h * yp / kPressedPitchDivisor;
        for (const CKvGlyphCompParagraph* p : paragraphs)
            height += p->GetHeight() * yp + pitch;
        return height - pitch;
    }
    for (const CKvGlyphCompParagraph* p : paragraphs) {
        // Row counts of 1, 0 and 3 with R = 8 give 8 + 8 + 24 = 40. A paragraph laid out by
        // another compositor adds nothing here.
        if (dynamic_cast<CKvCappCompositorParagraph*>(p->GetCompositor()) != nullptr)
            height += GridRows(p) * R;
    }
    return height;
}

bool CKvCappCompositorChapter::Compose(CKvGlyphCompExt* node) {
    CKvGlyphCompChapter* chapter = KvGlyphCast<CKvGlyphCompChapter>(node);
    if (chapter == nullptr)
        return false;
    const KvParagraphs paragraphs = KvParagraphsOf(chapter);
    if (paragraphs.empty())
        return false;
    const KvChapterFrame frame(chapter);
    const double h = frame.h;
    const double R = RowHeightOf(chapter);
    double indent = 0.0;
    if (IKvDbText* text = chapter->GetDbText())
        text->GetIndent(&indent);
    const bool pressed = frame.fitMode == 1;
    const bool framed = frame.HasFrame();
    double pitch = pressed ? h * chapter->GetYPressRatio() / kPressedPitchDivisor : R;
    double blockHeight = GetChapterHeight(node);
    double top = 0.0;
    if (framed) {
        const double ratio = KvPressChapterIntoFrame(chapter, frame, blockHeight);
        // The pitch shrinks with the block, so that gaps and paragraphs keep their proportion.
        pitch *= ratio;
        blockHeight *= ratio;
        top = frame.AlignedTop(blockHeight);
    }
    if (!CKvCompositor::Compose(node))
        return false;
    // The height is taken anew because composing has just laid the paragraphs out; the top found
    // before it no longer counts.
    if (pressed && framed)
        top = (GetChapterHeight(node) - R) / 2.0;

    const double yp = chapter->GetYPressRatio();
    // With a frame but an alignment outside 0 to 8, no branch below sets px and the paragraphs
    // stay at x = 0.
    const bool inRange = frame.align >= 0 && frame.align <= 8;
    double q = 0.0;
    double leastX = 0.0;
    double widest = 0.0;
    double px = 0.0;
    for (std::size_t k = 0; k < paragraphs.size(); ++k) {
        CKvGlyphCompParagraph* p = paragraphs[k];
        const double w = p->GetWidth();
        const double leftSpace = p->GetMaxWideRowLeftSpace();
        double reported = w;
        bool centred = false;
        if (!framed) {
            px = 0.0;
            reported = w + leftSpace;
        } else if (inRange && frame.column == 0) {
            px = frame.left + (frame.editState ? indent : 0.0);
        } else if (inRange && frame.column == 1) {
            // The paragraph's width leaves out the left space of its widest row, so centring adds
            // it back. Width 100, left space 4 and a frame 200 wide from 0 give px = 100 - 52 =
            // 48, and the paragraph is placed at 52.
            reported = std::fabs(leftSpace) + w;
            px = frame.left + frame.areaWidth / 2.0 - reported / 2.0;
            centred = true;
        } else if (inRange) {
            px = frame.left + frame.areaWidth - w - (frame.editState ? indent : 0.0);
        }
        leastX = k == 0 ? px : std::min(leastX, px);
        // The y axis points up, so a growing q moves each next paragraph down.
        p->SetRelativePos(px + (centred ? leftSpace : 0.0), top - q);
        // A single row is already aligned by px; with more rows the last one may be shorter than
        // the paragraph and needs its own alignment.
        if (framed && p->GetRowCount() > 1) {
            if (auto* compositor = dynamic_cast<CKvCappCompositorParagraph*>(p->GetCompositor()))
                compositor->AdjustAlign(p);
        }
        q += pressed ? p->GetHeight() * yp + pitch : GridRows(p) * R;
        widest = std::max(widest, reported);
    }
    // Takes off the pitch added after the last paragraph, which separates it from nothing.
    if (pressed)
        q -= pitch;
    chapter->SetHeight(q > 0.0 ? q : h);
    chapter->SetWidth(widest);
    if (!framed)
        return true;
    chapter->SetOffSetY(pressed && paragraphs.size() > 1 ? 0.0 : top);
    chapter->SetOffSetX(leastX);
    return true;
}
