#include "src/layout/CKvCompositorChapter.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvParagraphsOf.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/CKvCompositorParagraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

KvChapterFrame::KvChapterFrame(CKvGlyphCompChapter* chapter) {
    align = chapter->GetTxtAlign();
    column = align % 3;
    row = align / 3;
    h = chapter->GetTxtHeight() * chapter->GetPaperScale();
    ls = chapter->GetTxtLineSpace();
    lineDist = ls * h;
    yIntStyle = chapter->GetYIntStyle();
    fitMode = chapter->GetTxtFitMode();
    if (IKvDbText* text = chapter->GetDbText()) {
        text->GetAreaHeight(&areaHeight);
        text->GetAreaWidth(&areaWidth);
    }
    editState = chapter->GetEditState();
    if (editState)
        return;
    double x = 0.0;
    double y = 0.0;
    chapter->GetRelativePos(x, y);
    left = column == 1 ? x - areaWidth / 2.0 : column == 2 ? x - areaWidth : x;
    top = row == 1 ? y + areaHeight / 2.0 : row == 2 ? y + areaHeight : y;
}

double KvChapterFrame::AlignedTop(double blockHeight) const {
    if (row == 1)
        return top + (blockHeight - areaHeight) / 2.0;
    if (row == 2)
        return top + (blockHeight - areaHeight);
    return top;
}

double KvPressChapterIntoFrame(CKvGlyphCompChapter* chapter, const KvChapterFrame& frame,
                               double blockHeight) {
    if (!(blockHeight > frame.areaHeight) || frame.fitMode != 1)
        return 1.0;
    const double ratio = frame.areaHeight / blockHeight;
    chapter->SetYPressRatio(ratio);
    for (CKvGlyphCompParagraph* p : KvParagraphsOf(chapter)) {
        if (p->GetChildCount() == 0)
            continue;
        p->SetXPressRatio(1.0);
        p->GetChildList().front()->DeletAttribute(GAID_RATIO);
        p->Repair();
    }
    return ratio;
}

bool CKvCompositorChapter::Compose(CKvGlyphCompExt* chapter) {
    const CKvGlyphCompChapter* root = CKvGlyphTools::GetChapter(chapter);
    if (root == nullptr)
        return false;
    return root->GetCompositorFlag() == COMPOSITOR_ACAD ? ComposeByAcadRule(chapter)
                                                        : ComposeByOYRRule(chapter);
}

bool CKvCompositorChapter::ComposeByAcadRule(CKvGlyphCompExt* chapter) {
    return ComposeByRule(chapter, true);
}

bool CKvCompositorChapter::ComposeByOYRRule(CKvGlyphCompExt* chapter) {
    return ComposeByRule(chapter, false);
}

double CKvCompositorChapter::GetChapterHeightByAcadRule(CKvGlyphCompExt* chapter) {
    return GetChapterHeight(chapter, true);
}

double CKvCompositorChapter::GetChapterHeightByOYRRule(CKvGlyphCompExt* chapter) {
    return GetChapterHeight(chapter, false);
}

double CKvCompositorChapter::GetChapterHeight(CKvGlyphCompExt* node, bool acad) {
    CKvGlyphCompChapter* chapter = KvGlyphCast<CKvGlyphCompChapter>(node);
    if (chapter == nullptr || !CKvCompositor::Compose(node))
        return 0.0;
    const double h = chapter->GetTxtHeight() * chapter->GetPaperScale();
    const double ls = chapter->GetTxtLineSpace();
    const double lineDist = ls * h;
    const bool exact = chapter->GetYIntStyle() != 0;
    const KvParagraphs paragraphs = KvParagraphsOf(chapter);
    if (paragraphs.empty())
        return 0.0;
    double q = 0.0;
    for (std::size_t k = 0; k < paragraphs.size(); ++k) {
        const CKvGlyphCompParagraph* p = paragraphs[k];
        if (k == 0) {
            q = exact || p->GetChildCount() > 0 ? p->GetBaseYEnd() : h;
        } else if (exact) {
            q += lineDist - p->GetBaseYStart() + p->GetBaseYEnd();
        } else {
            const double need =
                kKvLeadingFactor * h + p->GetBaseYStart() + paragraphs[k - 1]->GetDescentEnd();
            q += KvMinimumGap(need, lineDist, ls, h) - p->GetBaseYStart() + p->GetBaseYEnd();
        }
    }
    double height = q + paragraphs.back()->GetDescentEnd();
    if (!exact && paragraphs.size() == 1) {
        const CKvGlyphCompParagraph* only = paragraphs.front();
        if (!acad || (only->GetRowCount() == 1 && chapter->GetTxtAlign() == 4))
            height -= only->GetExtLeading();
    }
    return height;
}

namespace {

// How far right of its origin a laid-out paragraph's ink reaches: the right edge of the black box of each
// row's last character that is not a space (of the box of a composite). Its rows start their ink at the
// origin, a row's first glyph standing back by its left bearing. A paragraph pressed into its row is drawn
// press times as wide, its glyphs' widths and bearings with it.
double InkRight(const CKvGlyphCompParagraph* p, double press) {
    double right = 0.0;
    for (const std::vector<CKvGlyph*>& row : p->EveryRowItems()) {
        for (auto it = row.rbegin(); it != row.rend(); ++it) {
            const CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(*it);
            WCHAR code = 0;
            if (ch != nullptr)
                ch->GetChar(code);
            if (ch != nullptr && (code == u' ' || code == 0x3000))
                continue;
            double x = 0.0, y = 0.0;
            (*it)->GetRelativePos(x, y);
            right = std::max(right,
                             x + press * ((*it)->GetWidth() - (ch != nullptr ? ch->GetRightBearing() : 0.0)));
            break;
        }
    }
    return right;
}

} // namespace

bool CKvCompositorChapter::ComposeByRule(CKvGlyphCompExt* node, bool acad) {
    CKvGlyphCompChapter* chapter = KvGlyphCast<CKvGlyphCompChapter>(node);
    if (chapter == nullptr)
        return false;
    const KvParagraphs paragraphs = KvParagraphsOf(chapter);
    if (paragraphs.empty())
        return false;
    const KvChapterFrame frame(chapter);
    double lineDist = frame.lineDist;
    double blockHeight = GetChapterHeight(node, acad);
    const bool framed = frame.HasFrame();
    double top = 0.0;
    if (framed) {
        const double ratio = KvPressChapterIntoFrame(chapter, frame, blockHeight);
        lineDist *= ratio;
        blockHeight *= ratio;
        top = frame.AlignedTop(blockHeight);
    }
    if (!CKvCompositor::Compose(node))
        return false;

    const double h = frame.h;
    const double yp = chapter->GetYPressRatio();
    const bool stretched = frame.yIntStyle == 0 && std::fabs(yp - 1.0) < kKvLayoutZero;
    double q = 0.0;
    double widest = 0.0;
    double previousDescent = 0.0;
    double leastX = 0.0;
    double lastTopDepth = 0.0;
    for (std::size_t k = 0; k < paragraphs.size(); ++k) {
        CKvGlyphCompParagraph* p = paragraphs[k];
        const double w = p->GetWidth();
        const double leftSpace = p->GetMaxWideRowLeftSpace();
        double px = 0.0;
        double reported = w + leftSpace;
        if (framed) {
            reported = w;
            if (frame.column == 2) {
                px = frame.left + frame.areaWidth - w;
            } else if (frame.column == 1) {
                // The paragraph's ink, from its origin to its farthest row's last black box, stands in the
                // middle of the frame: its bearings at either end leave no room of their own.
                const double press = frame.fitMode == 1 ? p->GetXPressRatio() * yp : 1.0;
                px = frame.left + frame.areaWidth / 2.0 - InkRight(p, press) / 2.0;
            } else {
                px = frame.left;
            }
        }
        leastX = k == 0 ? px : std::min(leastX, px);

        const double firstBase = p->GetBaseYStart() * yp;
        if (k > 0) {
            double gap = lineDist;
            if (stretched)
                gap = KvMinimumGap(firstBase + previousDescent + kKvLeadingFactor * h, lineDist, frame.ls, h);
            q += gap - firstBase;
        }
        p->SetRelativePos(px, top - q);
        lastTopDepth = q;
        if (framed && p->GetRowCount() > 1) {
            if (CKvCompositorParagraph* compositor =
                    dynamic_cast<CKvCompositorParagraph*>(p->GetCompositor()))
                compositor->AdjustAlign(p);
        }
        q += k == 0 && p->GetChildCount() == 0 ? h : p->GetBaseYEnd() * yp;
        previousDescent = p->GetDescentEnd();
        widest = std::max(widest, reported);
    }

    chapter->SetWidth(widest);
    if (!framed) {
        // Each paragraph stands in the block as the alignment's column names: flush left, in the middle of
        // the widest, or flush right.
        if (frame.column != 0) {
            for (CKvGlyphCompParagraph* p : paragraphs) {
                const double room = widest - (p->GetWidth() + p->GetMaxWideRowLeftSpace());
                double x = 0.0, y = 0.0;
                p->GetRelativePos(x, y);
                p->SetRelativePos(frame.column == 2 ? room : room / 2.0, y);
            }
        }
        // The block ends at the bottom of its last paragraph; for a single paragraph that is its own height.
        chapter->SetHeight(lastTopDepth + paragraphs.back()->GetHeight());
        return true;
    }
    chapter->SetHeight(q + previousDescent);
    chapter->SetOffSetY(top);
    chapter->SetOffSetX(leastX);
    return true;
}
