#include "src/layout/CKvCompositorParagraphVer.h"

bool CKvCompositorParagraphVer::Compose(CKvGlyphCompExt*, std::vector<CKvGlyph*>&, std::vector<CKvGlyph*>&) {
    return false;
}
