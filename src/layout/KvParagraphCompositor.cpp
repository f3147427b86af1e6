#include "src/layout/KvParagraphCompositor.h"

#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"

bool KvParagraphCompositor::Compose(CKvGlyphCompExt* node, std::vector<CKvGlyph*>& rowStarts,
                                    std::vector<CKvGlyph*>& rowEnds) {
    CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(node);
    CKvGlyphCompChapter* chapter = paragraph != nullptr ? CKvGlyphTools::GetChapter(paragraph) : nullptr;
    if (chapter == nullptr || !CKvCompositor::Compose(node))
        return false;
    const double height = paragraph->GetHeight();
    const int fitMode = chapter->GetTxtFitMode();
    const Fit fit = fitMode == 0 ? Fit::Wrap : fitMode == 1 ? Fit::Compress : Fit::OneRow;
    BeginLayout(paragraph, chapter);
    m_Rows.InitVectorRow(rowStarts, rowEnds);
    SplitRows(fit);
    PlaceRows(fit);
    m_Rows.GetRowEndItem(rowEnds);
    m_Rows.GetRowStartItem(rowStarts);
    if (paragraph->GetChildCount() == 0)
        paragraph->SetHeight(height);
    return true;
}

bool KvParagraphCompositor::GetRowStartItem(std::vector<CKvGlyph*>& items) {
    return m_Rows.GetRowStartItem(items);
}

bool KvParagraphCompositor::GetRowEndItem(std::vector<CKvGlyph*>& items) {
    return m_Rows.GetRowEndItem(items);
}
