#include "tests/support/lib/KvTestGlyphs.h"

CKvGlyph* KvTestCopyGlyph::Copy() {
    KvTestCopyGlyph* copy = new KvTestCopyGlyph(*this);
    if (const AttributeMap* map = GetAttributeMap()) {
        for (const auto& [id, value] : *map)
            copy->SetAttribute(id, value);
    }
    copy->SetParent(nullptr);
    return copy;
}
