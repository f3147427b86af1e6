/*
 * Collects a root's paragraph children in child order, leaving out children that fail the cast.
 */
#include "src/glyph/KvParagraphsOf.h"

#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"

void KvParagraphs::push_back(CKvGlyphCompParagraph* i_pParagraph) {
    if (m_uSize < kInPlace) {
        m_InPlace[m_uSize++] = i_pParagraph;
        return;
    }
    // The fifth push copies the four in-place entries first, because data() reads only m_Spilled
    // once the size passes kInPlace.
    if (m_uSize == kInPlace)
        m_Spilled.assign(m_InPlace.begin(), m_InPlace.end());
    m_Spilled.push_back(i_pParagraph);
    ++m_uSize;
}

KvParagraphs KvParagraphsOf(const CKvGlyphCompChapter* i_pRoot) {
    KvParagraphs paragraphs;
    if (i_pRoot == nullptr)
        return paragraphs;
    for (CKvGlyph* child : i_pRoot->GetChildList())
        if (auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
            paragraphs.push_back(paragraph);
    return paragraphs;
}
