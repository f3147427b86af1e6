#include "src/glyph/GlyphInfo.h"

namespace {

BSTR CopyContent(BSTR source) {
    if (source == nullptr)
        return nullptr;
    BSTR copy = pravel::com::BstrAlloc(pravel::com::BstrView(source));
    if (copy == nullptr)
        AtlThrow(E_OUTOFMEMORY);
    return copy;
}

} // namespace

SpecialGlyphInfo::SpecialGlyphInfo() : bsContent(SysAllocString(u"")) {
    if (bsContent == nullptr)
        AtlThrow(E_OUTOFMEMORY);
}

SpecialGlyphInfo::SpecialGlyphInfo(const SpecialGlyphInfo& other)
    : iType(other.iType), dHeight(other.dHeight), bsContent(CopyContent(other.bsContent)),
      ipTxtStyle(other.ipTxtStyle) {}

SpecialGlyphInfo& SpecialGlyphInfo::operator=(const SpecialGlyphInfo& other) {
    if (this != &other) {
        BSTR content = CopyContent(other.bsContent);
        SysFreeString(bsContent);
        bsContent = content;
        iType = other.iType;
        dHeight = other.dHeight;
        ipTxtStyle = other.ipTxtStyle;
    }
    return *this;
}

SpecialGlyphInfo::~SpecialGlyphInfo() {
    SysFreeString(bsContent);
}
