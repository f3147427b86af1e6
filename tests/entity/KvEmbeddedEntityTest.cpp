// What the glyphs that embed a drafting symbol share: the symbol takes the owner text's line type into its
// attribute data, the line type flag staying by block.
#include "src/glyph/KvEmbeddedEntity.h"

#include "host/db/DbEntityObjects.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "src/glyph/CKvGeoTolGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvRoughGlyph.h"
#include "src/glyph/CKvWeldGlyph.h"
#include "tests/entity/TextFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KvEmbeddedEntityTest : public KvTextTest {};

// The embedded symbol of the first glyph in the tree that embeds one.
CComPtr<IKvDbEntity> EmbeddedOf(CKvGlyph* i_pGlyph) {
    if (auto* frame = KvGlyphCast<CKvGeoTolGlyph>(i_pGlyph))
        return CComQIPtr<IKvDbEntity>(frame->GetFrame());
    if (auto* rough = KvGlyphCast<CKvRoughGlyph>(i_pGlyph))
        return CComQIPtr<IKvDbEntity>(rough->GetDimRough());
    if (auto* weld = KvGlyphCast<CKvWeldGlyph>(i_pGlyph))
        return CComQIPtr<IKvDbEntity>(weld->GetDimWeld());
    if (auto* comp = KvGlyphCast<CKvGlyphComp>(i_pGlyph))
        for (CKvGlyph* child : comp->GetChildList())
            if (CComPtr<IKvDbEntity> found = EmbeddedOf(child))
                return found;
    return nullptr;
}

TEST_F(KvEmbeddedEntityTest, TheSymbolTakesTheLineTypeOfItsText) {
    const char16_t* const markups[] = {
        u"a\\#\\H1x;9^0.05^^^^$$$$A$$$0^0^0^0^;b",
        u"a\\R\\H1x;0^0^7^Ra 3.2^^^^^;b",
        u"a\\~\\H1x;9^9^7^7^0^-1^2^300^a5^a5^^300^^^^^^^^^0^0^;b",
    };
    for (const char16_t* markup : markups) {
        SCOPED_TRACE(std::string(markup, markup + std::char_traits<char16_t>::length(markup)));
        CComPtr<IKvDbText> text = NewText();
        CComPtr<IUnknown> made;
        ASSERT_EQ(KvCreateLineType(nullptr, &made), S_OK);
        CComQIPtr<IKvDbObject> lineType(made);
        CComPtr<IKvAttribData> textAtt;
        ASSERT_EQ(CComQIPtr<IKvDbEntity>(text)->GetAttData(&textAtt), S_OK);
        textAtt->put_LineType(lineType);
        textAtt->put_LineTypeFlag(kKvLineTypeFlagOwn);
        Fill(text, markup, 0);
        CComPtr<IKvDbEntity> symbol = EmbeddedOf(Impl(text).Root());
        ASSERT_NE(symbol, nullptr);
        CComPtr<IKvAttribData> att;
        ASSERT_EQ(symbol->GetAttData(&att), S_OK);
        CComPtr<IKvDbObject> taken;
        ASSERT_EQ(att->get_LineType(&taken), S_OK);
        EXPECT_EQ(taken.p, lineType.p);
        LONG flag = -1;
        att->get_LineTypeFlag(&flag);
        EXPECT_EQ(flag, kKvLineTypeFlagByBlock);
    }
}

} // namespace
