#include "src/glyph/KvParagraphsOf.h"

#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"

std::vector<CKvGlyphCompParagraph*> KvParagraphsOf(const CKvGlyphCompChapter* i_pRoot) {
    std::vector<CKvGlyphCompParagraph*> paragraphs;
    if (i_pRoot == nullptr)
        return paragraphs;
    for (CKvGlyph* child : i_pRoot->GetChildList())
        if (auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
            paragraphs.push_back(paragraph);
    return paragraphs;
}
