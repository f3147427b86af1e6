#include "src/entity/KvDrawnLayout.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvStringGlyph.h"

#include <algorithm>

namespace {

void AddDrawn(CKvGlyph* i_pGlyph, KvDrawnLayout& io_Layout) {
    double x = 0.0, y = 0.0;
    i_pGlyph->GetRootCache(x, y);
    if (const auto* run = KvGlyphCast<CKvStringGlyph>(i_pGlyph)) {
        // The device draws character i over its share of the run width.
        const std::span<const float> shares = run->CharWidthShares();
        double share = 0.0;
        for (int i = 0; i < run->GetString().GetLength(); ++i) {
            io_Layout.chars.emplace_back(x + share * run->GetRunWidth(), y, 0.0);
            if (static_cast<std::size_t>(i) < shares.size())
                share += static_cast<double>(shares[static_cast<std::size_t>(i)]);
        }
    } else if (KvGlyphCast<CKvCharGlyph>(i_pGlyph) != nullptr) {
        io_Layout.chars.emplace_back(x, y, 0.0);
    } else if (CKvGlyphTools::IsCompChar(i_pGlyph)) {
        for (CKvGlyph* child : static_cast<CKvCompChar*>(i_pGlyph)->GetChildList())
            AddDrawn(child, io_Layout);
        if (CKvGlyphTools::CompCharType(i_pGlyph) == COMPCHAR_FRACTION) {
            std::array<double, 4> bar{};
            static_cast<const CKvFractionGlyph*>(i_pGlyph)->GetLinePos(bar[0], bar[1], bar[2], bar[3]);
            io_Layout.bars.push_back(bar);
        }
    }
}

} // namespace

KvDrawnLayout KvDrawnLayoutOf(CKvGlyphCompChapter* i_pRoot) {
    KvDrawnLayout layout;
    if (i_pRoot == nullptr || !i_pRoot->GetDrawDataState())
        return layout;
    for (CKvGlyph* glyph : i_pRoot->GetTextList())
        AddDrawn(glyph, layout);
    return layout;
}

std::size_t KvDrawnCharCount(CKvGlyph* i_pGlyph) {
    if (i_pGlyph == nullptr)
        return 0;
    if (KvGlyphCast<CKvCharGlyph>(i_pGlyph) != nullptr)
        return 1;
    if (const auto* run = KvGlyphCast<CKvStringGlyph>(i_pGlyph))
        return static_cast<std::size_t>(std::max(0, run->GetString().GetLength()));
    std::size_t count = 0;
    if (CKvGlyphTools::IsCompChar(i_pGlyph))
        for (CKvGlyph* child : static_cast<CKvCompChar*>(i_pGlyph)->GetChildList())
            count += KvDrawnCharCount(child);
    return count;
}
