/*
 * Implements glyph copying and builds character glyphs from given numbers instead of from a font.
 */
#include "tests/support/lib/KvTestGlyphs.h"

CKvGlyph* KvTestCopyGlyph::Copy() {
    KvTestCopyGlyph* copy = new KvTestCopyGlyph(*this);
    if (const AttributeMap* map = GetAttributeMap()) {
        for (const auto& [id, value] : *map)
            copy->SetAttribute(id, value);
    }
    // The copy belongs to no parent until the caller inserts it somewhere.
    copy->SetParent(nullptr);
    return copy;
}

CKvCharGlyph* KvMakeTestChar(char16_t code, const KvTestCharMetrics& metrics) {
    CKvCharGlyph* glyph = new CKvCharGlyph();
    glyph->SetChar(code);
    glyph->SetWidth(metrics.width);
    glyph->SetHeight(metrics.height);
    glyph->SetBaseRatio(metrics.baseRatio);
    // A width of 2.0 with spacing 0.5 advances by 2.5.
    glyph->SetAdvance(metrics.width + metrics.spacing);
    glyph->SetLeftBearing(metrics.leftBearing);
    glyph->SetRightBearing(metrics.rightBearing);
    glyph->SetExtLeading(metrics.extLeading);
    return glyph;
}
