// Find, replace and explode of a dimension through a scratch text over the test fonts.
#include "tests/dim/base/DimFixture.h"

#include "host/idl/IKvDbObjColl.h"
#include "src/idl/IKvFontLib.h"
#include "tests/support/lib/KvTestFontFolder.h"

namespace {

class DimFindTest : public KvDimTest {
protected:
    void SetUp() override {
        KvDimTest::SetUp();
        m_ipFontLib = KvCreateTestFontLib(m_fonts);
        ASSERT_NE(m_ipFontLib, nullptr);
    }
    void TearDown() override {
        m_ipFontLib.Release();
        KvDimTest::TearDown();
    }
    struct Found {
        int strNext = -7;
        int next = -7;
        std::u16string content;
        LONG val = 0;
    };
    static Found Find(IKvDbDimension* i_ipDim, const char16_t* i_sFind, int i_iStr, int i_iBegin) {
        Found f;
        CComBSTR content;
        CComPtr<IKvDbEntity> entity;
        i_ipDim->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity));
        EXPECT_EQ(entity->FindText(CComBSTR(i_sFind), FALSE, FALSE, i_iStr, i_iBegin, &f.strNext, &f.next,
                                   &content, &f.val),
                  S_OK);
        f.content = Str(content);
        return f;
    }

private:
    KvTestFontFolder m_fonts;
    CComPtr<IKvFontLib> m_ipFontLib;
};

TEST_F(DimFindTest, FindWalksTheBuiltTextThenTheNote) {
    CComPtr<IKvDbDimension> dim = NewDim();
    dim->put_Value(25);
    dim->put_Postfix(CComBSTR(u" x25"));
    dim->put_NoteText(CComBSTR(u"25 holes"));
    Found f = Find(dim, u"25", 0, 0);
    EXPECT_EQ(f.val, kKvFindMatchMore);
    EXPECT_EQ(f.strNext, 0);
    f = Find(dim, u"25", 0, f.next);
    // The last match of string 0; the note holds the string too.
    EXPECT_EQ(f.val, kKvFindMatchMore);
    EXPECT_EQ(f.strNext, 0);
    f = Find(dim, u"25", 0, f.next);
    EXPECT_EQ(f.strNext, 1);
    EXPECT_EQ(f.val, kKvFindMatch);
    Found none = Find(dim, u"zz", 1, 0);
    EXPECT_EQ(none.val, kKvFindNone);
}

// ReplaceText wrote the scratch text's old markup into the dimension's Text, which holds library markup,
// and set it after a replacement in the note as well; the replaced string 0 now comes back in library
// markup through the Text setter, and a replacement in the note leaves Text alone.
TEST_F(DimFindTest, ReplaceKeepsLibraryMarkupAndTouchesOnlyTheReplacedString) {
    CComPtr<IKvDbDimension> dim = NewDim();
    dim->put_Value(25);
    dim->put_NoteText(CComBSTR(u"note A"));
    CComPtr<IKvDbEntity> entity;
    dim->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity));
    int strNext = 0, next = 0;
    CComBSTR findContent, replaceContent;
    LONG val = 0;
    EXPECT_EQ(entity->ReplaceText(CComBSTR(u"A"), CComBSTR(u"B"), FALSE, FALSE, 1, 0, &strNext, &next,
                                  &findContent, &replaceContent, &val),
              S_OK);
    EXPECT_EQ(val, kKvFindMatch);
    CComBSTR note, text;
    dim->get_NoteText(&note);
    EXPECT_EQ(Str(note), u"note B");
    dim->get_Text(&text);
    EXPECT_EQ(Str(text), u"");
    findContent.Empty();
    replaceContent.Empty();
    dim->put_Text(CComBSTR(u"{\\C1;25}"));
    EXPECT_EQ(entity->ReplaceText(CComBSTR(u"25"), CComBSTR(u"30"), FALSE, FALSE, 0, 0, &strNext, &next,
                                  &findContent, &replaceContent, &val),
              S_OK);
    EXPECT_NE(val, kKvFindNone);
    text.Empty();
    dim->get_Text(&text);
    EXPECT_NE(Str(text).find(u"30"), std::u16string::npos);
    EXPECT_EQ(Str(text).find(u"25"), std::u16string::npos);
    // Library markup, as the Text held it, not the old markup the scratch text reports.
    EXPECT_EQ(Str(text), u"{\\C1;30}") << std::string(Str(replaceContent).begin(), Str(replaceContent).end());
}

TEST_F(DimFindTest, ExplodeOfAnUngeneratedDimensionIsAnEmptyCollection) {
    CComPtr<IKvDbDimension> dim = NewDim();
    CComPtr<IKvDbEntity> entity;
    dim->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity));
    CComPtr<IKvDbEntColl> coll;
    EXPECT_EQ(entity->Explode(&coll), S_OK);
    ASSERT_NE(coll, nullptr);
    ULONG count = 9;
    coll->GetCount(&count);
    EXPECT_EQ(count, 0u);
}

} // namespace
