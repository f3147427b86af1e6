#include "src/glyph/CKvCompositor.h"

#include "src/glyph/CKvGlyphCompExt.h"

#include <cmath>

double KvMinimumGap(double need, double lineDist, double lineSpace, double h) {
    if (lineDist >= need)
        return lineDist;
    if (std::fabs(lineSpace - kKvDefaultLineSpace) >= kKvLayoutZero)
        return need + (lineSpace - kKvDefaultLineSpace) * h;
    return need;
}

bool CKvCompositor::Compose(CKvGlyphCompExt* glyph) {
    if (glyph == nullptr || glyph->GetLineWidth() < 0.0)
        return false;
    m_pComposedGlyph = glyph;
    return true;
}

bool CKvCompositor::Compose(CKvGlyphCompExt*, std::vector<CKvGlyph*>&, std::vector<CKvGlyph*>&) {
    return false;
}
