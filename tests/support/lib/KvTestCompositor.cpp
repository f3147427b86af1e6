#include "tests/support/lib/KvTestCompositor.h"

#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"

#include <algorithm>

bool KvTestParagraphCompositor::Compose(CKvGlyphCompExt* node, std::vector<CKvGlyph*>& rowStarts,
                                        std::vector<CKvGlyph*>& rowEnds) {
    CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(node);
    if (paragraph == nullptr || !CKvCompositor::Compose(node))
        return false;
    rowStarts.clear();
    rowEnds.clear();
    paragraph->ClearSelectionBoxes(false);
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(paragraph);
    const int fitMode = chapter != nullptr ? chapter->GetTxtFitMode() : 0;
    const double lineWidth = paragraph->GetLineWidth();

    std::vector<std::vector<CKvGlyph*>> rows;
    double x = 0.0;
    for (CKvGlyph* child : paragraph->GetChildList()) {
        if (CKvCompChar* comp = KvGlyphCast<CKvCompChar>(child))
            comp->Compose(0, 1.0, 1.0);
        const double advance = child->GetAdvance();
        if (rows.empty() || (fitMode == 0 && lineWidth > 0.0 && x > 0.0 && x + advance > lineWidth)) {
            rows.emplace_back();
            x = 0.0;
        }
        rows.back().push_back(child);
        x += advance;
    }

    double top = 0.0;
    double width = 0.0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double ascent = 0.0;
        double descent = 0.0;
        for (const CKvGlyph* glyph : rows[r]) {
            ascent = std::max(ascent, glyph->GetHeight() * glyph->GetBaseRatio());
            descent = std::max(descent, glyph->GetHeight() * (1.0 - glyph->GetBaseRatio()));
        }
        double left = 0.0;
        for (CKvGlyph* glyph : rows[r]) {
            glyph->SetRelativePos(left, top - (ascent - glyph->GetHeight() * glyph->GetBaseRatio()));
            left += glyph->GetAdvance();
        }
        width = std::max(width, left);
        rowStarts.push_back(rows[r].front());
        rowEnds.push_back(rows[r].back());
        CalcRowPerHighlightBox(paragraph, r, rows[r], ascent + descent);
        if (r == 0)
            paragraph->SetBaseYStart(ascent);
        paragraph->SetBaseYEnd(-top + ascent);
        paragraph->SetDescentEnd(descent);
        top -= ascent + descent;
    }
    if (!rows.empty()) {
        paragraph->SetHeight(-top);
        paragraph->SetWidth(width);
    }
    return true;
}

bool KvTestChapterCompositor::Compose(CKvGlyphCompExt* node) {
    if (!CKvCompositor::Compose(node))
        return false;
    double depth = 0.0;
    double width = 0.0;
    for (CKvGlyph* child : node->GetChildList()) {
        if (!CKvGlyphTools::IsParagraph(child))
            continue;
        child->SetRelativePos(0.0, -depth);
        depth += child->GetHeight();
        width = std::max(width, child->GetWidth());
    }
    node->SetHeight(depth);
    node->SetWidth(width);
    return true;
}
