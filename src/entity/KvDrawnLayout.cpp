/*
 * Collects the points where a merged text draws its characters and fraction bars, either from the
 * packed runs or by a recursive walk over the glyph list. For markup that a text does not hold
 * yet, a scratch text takes over the settings, generates the markup and is read in the same way.
 * The character counts are separate: they walk glyphs or a paragraph row and need no drawn
 * positions.
 */
#include "src/entity/KvDrawnLayout.h"

#include "host/idl/IKvTxtStyle.h"
#include "src/entity/CKvDbText.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvHeldRuns.h"

#include <algorithm>

namespace {

void AddDrawn(CKvGlyph* i_pGlyph, KvDrawnLayout& io_Layout) {
    double x = 0.0, y = 0.0;
    i_pGlyph->GetRootCache(x, y);
    if (const auto* run = KvGlyphCast<CKvStringGlyph>(i_pGlyph)) {
        // The device draws character i over its share of the run width.
        const std::size_t shares = run->GetCharWidthCount();
        // Holds the sum of the shares before character i, as a fraction of the run width. With x
        // 10, run width 8 and shares 0.25 and 0.75, the characters land at 10 and 12.
        double share = 0.0;
        for (int i = 0; i < run->GetString().GetLength(); ++i) {
            io_Layout.chars.emplace_back(x + share * run->GetRunWidth(), y, 0.0);
            // A string may be longer than its list of shares; the characters beyond it then add
            // nothing to the sum.
            if (static_cast<std::size_t>(i) < shares)
                share += static_cast<double>(run->GetCharWidth(static_cast<std::size_t>(i)));
        }
    } else if (KvGlyphCast<CKvCharGlyph>(i_pGlyph) != nullptr) {
        io_Layout.chars.emplace_back(x, y, 0.0);
    } else if (CKvGlyphTools::IsCompChar(i_pGlyph)) {
        // The parts go first, so the bar of a fraction nested in another is stored before the
        // outer bar.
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
    // Held runs take precedence over the glyph list, and this path fills only the character
    // origins.
    if (const KvHeldRuns* held = i_pRoot->GetHeldRuns()) {
        // Read where the packed list keeps it.
        held->VisitCharOrigins([&layout](double x, double y) { layout.chars.emplace_back(x, y, 0.0); });
        return layout;
    }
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

std::size_t KvDrawnCharCount(CKvGlyphCompParagraph* i_pParagraph, int i_iRow) {
    std::vector<CKvGlyph*> row;
    if (i_pParagraph != nullptr)
        i_pParagraph->GetRowItem(i_iRow, row);
    std::size_t count = 0;
    for (CKvGlyph* glyph : row)
        count += KvDrawnCharCount(glyph);
    return count;
}

KvDrawnLayout KvDrawnLayoutOfTwin(IKvDbText* i_ipText, BSTR i_bsMarkup) {
    CComPtr<IKvDbText> twin;
    if (i_ipText == nullptr || FAILED(KvCreateDbObject(DoDbText, &twin)) || twin == nullptr)
        return {};
    double value = 0.0;
    i_ipText->GetScaleChange(&value);
    twin->SetScaleChange(value);
    i_ipText->GetTextHeight(&value);
    twin->SetTextHeight(value);
    // The frame is read back scaled; the twin scales it again.
    double scale = 1.0;
    // The factor is read from the twin because the twin applies it. With scale 2 and a frame
    // height read as 10, 5 is set and scales back to 10; a zero scale passes the value on
    // undivided.
    twin->GetScaleChange(&scale);
    i_ipText->GetAreaHeight(&value);
    twin->SetAreaHeight(scale != 0.0 ? value / scale : value);
    i_ipText->GetAreaWidth(&value);
    twin->SetAreaWidth(scale != 0.0 ? value / scale : value);
    CComPtr<IKvTxtStyle> style;
    i_ipText->GetTxtStyle(&style);
    twin->SetTxtStyle(style);
    INT mode = 0;
    i_ipText->GetFitMode(&mode);
    twin->SetFitMode(mode);
    i_ipText->GetTextAlign(&mode);
    twin->SetTextAlign(mode);
    // Generation comes after all the settings, so that the layout is made with them; a failure
    // gives an empty layout.
    if (FAILED(twin->GenFromNorvFormatStr(i_bsMarkup, 1)))
        return {};
    // The cast relies on DoDbText objects being CKvDbText. The layout is returned by value, so it
    // outlives the twin, which is released here.
    return KvDrawnLayoutOf(static_cast<CKvDbText*>(twin.p)->Root());
}
