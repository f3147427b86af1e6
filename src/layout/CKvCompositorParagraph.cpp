#include "src/layout/CKvCompositorParagraph.h"

#include "src/glyph/CKvGlyph.h"

#include <algorithm>

bool CKvCompositorParagraph::Compose(CKvGlyphCompExt*, std::vector<CKvGlyph*>&, std::vector<CKvGlyph*>&) {
    return false;
}

void CKvCompositorParagraph::CalcRowPerHighlightBox(std::vector<CKvGlyph*> row, double height) {
    double top = -9999.0;
    for (CKvGlyph* glyph : row) {
        if (glyph == nullptr)
            continue;
        double x = 0.0;
        double y = 0.0;
        glyph->GetRelativePos(x, y);
        top = std::max(top, y);
    }
    for (CKvGlyph* glyph : row) {
        if (glyph == nullptr)
            continue;
        glyph->SetHighlightTop(top);
        glyph->SetHighlightHeight(height);
    }
}
