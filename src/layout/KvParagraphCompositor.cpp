/*
 * Runs the layout steps common to the paragraph compositors and leaves splitting and placing to
 * virtual steps supplied by the derived kinds. Compose finds the chapter, borrows scratch rows,
 * lets the kind fill and place m_Rows, then copies the row ends out for the caller. The static
 * helpers turn chapter settings into scaled heights, spacing and wrap widths, so that the kinds
 * compute them alike. KvJudgeCompositeBreak stands outside the class and rates composite glyphs
 * for line breaking.
 */
#include "src/layout/KvParagraphCompositor.h"

#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/layout/KvLayoutScratch.h"

#include <cmath>

bool KvParagraphCompositor::Compose(CKvGlyphCompExt* node, std::vector<CKvGlyph*>& rowStarts,
                                    std::vector<CKvGlyph*>& rowEnds) {
    CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(node);
    CKvGlyphCompChapter* chapter = paragraph != nullptr ? CKvGlyphTools::GetChapter(paragraph) : nullptr;
    if (chapter == nullptr || !CKvCompositor::Compose(node))
        return false;
    // Read before the layout steps run, because an empty paragraph gets this value back at the
    // end.
    const double height = paragraph->GetHeight();
    const int fitMode = chapter->GetTxtFitMode();
    const Fit fit = fitMode == 0 ? Fit::Wrap : fitMode == 1 ? Fit::Compress : Fit::OneRow;
    // The lease lasts until Compose returns, so the row starts and ends must be collected within
    // this scope.
    const KvLayoutScratchLease scratch(m_Rows, LayoutCells());
    BeginLayout(paragraph, chapter);
    m_Rows.InitVectorRow(rowStarts, rowEnds);
    paragraph->ClearSelectionBoxes(IsColumnLayout());
    if (fit == Fit::Compress) {
        SplitCompressed();
        PlaceCompressed();
    } else {
        SplitRows(fit);
        PlaceRows(fit);
    }
    // Both getters append, relying on InitVectorRow having emptied the two vectors.
    m_Rows.GetRowEndItem(rowEnds);
    m_Rows.GetRowStartItem(rowStarts);
    if (paragraph->GetChildCount() == 0)
        paragraph->SetHeight(height);
    return true;
}

void KvParagraphCompositor::ReadLayout(Layout& layout, CKvGlyphCompParagraph* paragraph,
                                       CKvGlyphCompChapter* chapter) {
    layout.paragraph = paragraph;
    layout.chapter = chapter;
    layout.h = chapter->GetTxtHeight() * chapter->GetPaperScale();
    layout.cs = chapter->GetTxtCharSpace();
    layout.sp = layout.h * layout.cs;
}

double KvParagraphCompositor::WrapWidth(const CKvGlyphCompChapter* chapter, double h, bool& wraps) {
    double wrap = chapter->GetAreaWidth();
    // A zero area means no wrapping; slack added to it would turn an unlimited line into a very
    // narrow one.
    if (std::fabs(wrap) > kKvLayoutZero)
        wrap += kKvWrapSlack * h;
    wraps = !(std::fabs(wrap) < kKvLayoutZero);
    return wrap;
}

void KvParagraphCompositor::PlaceOneRowParagraph(CKvGlyphCompParagraph* paragraph, double base,
                                                 double descent, double h) {
    paragraph->SetBaseYStart(base);
    paragraph->SetBaseYEnd(base);
    paragraph->SetDescentEnd(descent);
    // With base 4 and descent 1 the height is 5; when both are 0, h stands in so that the
    // paragraph still takes up a line.
    double height = base + descent;
    if (std::fabs(height) < kKvLayoutZero)
        height = h;
    paragraph->SetHeight(height);
    paragraph->SetRelativePos(0.0, 0.0);
}

const CKvGlyphCompChapter* KvParagraphCompositor::LastRow(CKvGlyphCompParagraph* paragraph,
                                                          std::vector<CKvGlyph*>& row, double& sp) {
    if (paragraph == nullptr || paragraph->GetRowCount() == 0)
        return nullptr;
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(paragraph);
    if (chapter == nullptr)
        return nullptr;
    sp = chapter->GetTxtHeight() * chapter->GetPaperScale() * chapter->GetTxtCharSpace();
    paragraph->GetRowItem(paragraph->GetRowCount(), row);
    return chapter;
}

bool KvParagraphCompositor::GetRowStartItem(std::vector<CKvGlyph*>& items) {
    return m_Rows.GetRowStartItem(items);
}

bool KvParagraphCompositor::GetRowEndItem(std::vector<CKvGlyph*>& items) {
    return m_Rows.GetRowEndItem(items);
}

// The flag is written only together with a class other than BREAKCLASS_NONE, so check the returned
// class before using it.
int KvJudgeCompositeBreak(CKvGlyph* glyph, int prevClass, bool startStays, bool dimensionsApart, int& flag) {
    if (!CKvGlyphTools::IsCompChar(glyph))
        return BREAKCLASS_NONE;
    const bool atStart = startStays && prevClass == BREAKCLASS_START;
    auto stayWhen = [&flag](bool stays) { flag = stays ? BREAKFLAG_STAY : BREAKFLAG_BREAK; };
    switch (CKvGlyphTools::CompCharType(glyph)) {
    case COMPCHAR_FRACTION:
        // After a digit the flag becomes BREAKFLAG_STAY, which keeps a whole number with its
        // fraction; after a class not listed here it becomes BREAKFLAG_BREAK.
        stayWhen(prevClass == BREAKCLASS_DIGIT || prevClass == BREAKCLASS_PLUS ||
                 prevClass == BREAKCLASS_MINUS || atStart);
        return BREAKCLASS_FRACTION;
    case COMPCHAR_SUPER:
        flag = BREAKFLAG_STAY;
        return BREAKCLASS_SUPER;
    case COMPCHAR_DEVIATION:
        flag = BREAKFLAG_STAY;
        return BREAKCLASS_DEVIATION;
    case COMPCHAR_ROUGH:
        stayWhen(atStart);
        return BREAKCLASS_ROUGH;
    case COMPCHAR_DIM:
        if (dimensionsApart) {
            stayWhen(atStart);
            return BREAKCLASS_DIM;
        }
        // Reached only without dimensionsApart, so a dimension always gets past the check below
        // and shares the vertical class.
        [[fallthrough]];
    case COMPCHAR_SPECIAL:
    case COMPCHAR_WELD:
    case COMPCHAR_TOL:
    case COMPCHAR_GEOTOL:
        if (dimensionsApart)
            return BREAKCLASS_NONE;
        flag = BREAKFLAG_BREAK;
        return BREAKCLASS_VERTICAL_COMP;
    default:
        return BREAKCLASS_NONE;
    }
}
