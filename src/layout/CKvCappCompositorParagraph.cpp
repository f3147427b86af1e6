#include "src/layout/CKvCappCompositorParagraph.h"

bool CKvCappCompositorParagraph::Compose(CKvGlyphCompExt*, std::vector<CKvGlyph*>&, std::vector<CKvGlyph*>&) {
    return false;
}
