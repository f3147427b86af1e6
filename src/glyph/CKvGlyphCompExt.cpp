/*
 * Lets a container take its line width from its parent, merge and split its children through
 * CKvGlyphUniteMaj, and swap its compositor.
 */
#include "src/glyph/CKvGlyphCompExt.h"

#include "src/glyph/CKvCompositor.h"
#include "src/glyph/CKvGlyphUniteMaj.h"

void CKvGlyphCompExt::SetParent(CKvGlyph* parent) {
    CKvGlyph::SetParent(parent);
    if (const CKvGlyphCompExt* ext = KvGlyphCast<CKvGlyphCompExt>(parent))
        m_dLineWidth = ext->GetLineWidth();
}

void CKvGlyphCompExt::UniteGlyph() {
    CKvGlyphUniteMaj::UniteChildren(this);
}

void CKvGlyphCompExt::SplitStringGlyph() {
    CKvGlyphUniteMaj::SplitChildren(this);
}

void CKvGlyphCompExt::SetCompositor(CKvCompositor* compositor) {
    // Without this test the delete would destroy the very compositor about to be stored.
    if (compositor == m_pCompositor)
        return;
    delete m_pCompositor;
    m_pCompositor = compositor;
}
