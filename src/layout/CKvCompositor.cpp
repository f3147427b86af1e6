#include "src/layout/CKvCompositor.h"

#include "src/glyph/CKvGlyphCompExt.h"

bool CKvCompositor::Compose(CKvGlyphCompExt* glyph) {
    if (glyph == nullptr || glyph->GetLineWidth() < 0.0)
        return false;
    m_pComposedGlyph = glyph;
    return true;
}
