// The text chapter: its defaults and settings, the glyph factory and the composite creators, compositors and
// paragraphs, style reloading, typing a byte string, hit tests and the item picker, drawing, merging and
// copying.
#include "src/glyph/CKvGlyphCompChapter.h"
#include "host/db/DbObjects.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/win/CodePage.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvParagraphsOf.h"
#include "src/layout/CKvCappCompositorChapter.h"
#include "src/layout/CKvCappCompositorParagraph.h"
#include "src/layout/CKvCompositorParagraph.h"
#include "src/layout/CKvCompositorParagraphVer.h"
#include "src/layout/CKvGlyphSelection.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTestEntity.h"
#include "tests/support/lib/KvTestFactory.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The attribute the chapter's glyph factory is given in these tests.
GlyphAtt Attribute() {
    // The height of 2.0 differs on purpose from the 2.5 of the test tree's chapter and the 3.0 set
    // in the placeholder test, so a result shows which of the two sources its height came from.
    GlyphAtt att;
    att.dHeight = 2.0;
    att.sEFontName = u"Arial";
    att.sCFontName = u"SimSun";
    att.dEHeightRatio = 1.0;
    att.dCHeightRatio = 1.0;
    return att;
}

std::u16string TextOf(CKvGlyph* glyph) {
    std::u16string text;
    glyph->GetText(text);
    return text;
}

// A chapter built without a text has no usable height yet: -1.0 stands for it, and the table width
// is 0.0. Setting the height to 2.5 also brings the table width to 10.0.
TEST(GlyphChapter, ANewChapter) {
    CKvGlyphCompChapter chapter;
    EXPECT_EQ(-1.0, chapter.GetTxtHeight());
    EXPECT_EQ(0u, chapter.GetTxtColor());
    EXPECT_EQ(0.4, chapter.GetTxtLineSpace());
    EXPECT_EQ(1, chapter.GetCompositorFlag());
    EXPECT_EQ(0, chapter.GetUseShapeList());
    EXPECT_EQ(0xFFFFFFFFu, chapter.GetLayerCol());
    EXPECT_EQ(0.0, chapter.GetTableWide());
    EXPECT_EQ(1.0, chapter.GetTxtEWidFac());
    EXPECT_EQ(1.0, chapter.GetTxtEHeightRatio());
    EXPECT_EQ(1.0, chapter.GetPaperScale());
    EXPECT_EQ(1.0, chapter.GetYPressRatio());
    EXPECT_EQ(-1.0, chapter.GetYIntFac());
    EXPECT_EQ(-1, chapter.GetYIntStyle());
    // The chapter is its own parent, so a climb through GetParent must stop at the chapter itself;
    // waiting for a null parent would loop forever.
    EXPECT_EQ(&chapter, chapter.GetParent());
    EXPECT_TRUE(CKvGlyphTools::IsChapter(&chapter));
    ASSERT_NE(nullptr, chapter.GetSelection());
    EXPECT_EQ(&chapter, chapter.GetSelection()->GetStart());
    EXPECT_TRUE(chapter.GetTxtFontEName().IsEmpty()) << "no font library: no default fonts";
    EXPECT_EQ(0, chapter.GetTxtAlign());
    EXPECT_EQ(0, chapter.GetTxtIfThick());
    chapter.SetTxtHeight(2.5);
    EXPECT_EQ(10.0, chapter.GetTableWide());

    // The scope has to exist before the second chapter is built, because the default font names
    // are taken from the font library at construction.
    KvTestFontLibScope fonts;
    CKvGlyphCompChapter withFonts;
    EXPECT_EQ(CString(u"Arial"), withFonts.GetTxtFontEName());
    EXPECT_EQ(CString(u"SimSun"), withFonts.GetTxtFontCName());
}

// After 2 is passed the state still reads 0, while 0 and 1 are taken as given.
TEST(GlyphChapter, MirrorState) {
    CKvGlyphCompChapter chapter;
    chapter.SetMirrState(2);
    EXPECT_EQ(0, chapter.GetMirrState());
    chapter.SetMirrState(1);
    EXPECT_EQ(1, chapter.GetMirrState());
    chapter.SetMirrState(0);
    EXPECT_EQ(0, chapter.GetMirrState());
    // Init puts the relative position back to 0 and the cached root position to -1.0, so a
    // position set before Init is lost.
    chapter.SetRelativePos(3.0, 4.0);
    chapter.Init();
    double x = 1.0;
    double y = 1.0;
    chapter.GetRelativePos(x, y);
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(0.0, y);
    chapter.GetRootCache(x, y);
    EXPECT_EQ(-1.0, x);
}

// The code decides which of the two fonts counts, and that font's file type decides between a
// character and a shape glyph. The font that does not count has no influence, even if it is a
// shape font.
TEST(GlyphChapter, CreateGlyphChoosesTheFontByTheCode) {
    struct Case {
        unsigned int code;
        const char* eFont;
        const char* cFont;
        const char* creator;
    };
    // At 255 the E font Arial counts and gives a character glyph; at 256 the C font x.fnt counts
    // and gives a shape glyph. 0x2205 is an exception above that limit: it goes by the E font, so
    // txt.shx makes it a shape although the C font is SimSun.
    const Case cases[] = {
        {u'A', "Arial", "SimSun", "CreatCharGlyph"},
        {0x2205, "Arial", "txt.SHX", "CreatCharGlyph"},
        {0x2205, "txt.shx", "SimSun", "CreatShapCharGlyph"},
        {0x4E2D, "txt.shx", "SimSun", "CreatCharGlyph"},
        {0x4E2D, "Arial", "gbcbig.shx", "CreatShapCharGlyph"},
        {255, "Arial", "x.fnt", "CreatCharGlyph"},
        {256, "Arial", "x.fnt", "CreatShapCharGlyph"},
    };
    for (const Case& c : cases) {
        KvTestTree tree;
        GlyphAtt att = Attribute();
        att.sEFontName = CString(c.eFont);
        att.sCFontName = CString(c.cFont);
        // The factory hands the glyph to the caller, who must delete it or insert it into a tree;
        // here the unique_ptr does so.
        std::unique_ptr<CKvGlyph> glyph(tree.Chapter().CreateGlyph(c.code, att, 1));
        ASSERT_NE(nullptr, glyph) << c.code;
        ASSERT_EQ(1u, tree.Text().m_Calls.size());
        // rfind from position 0 tests for a prefix, so only the name of the text's creator method
        // is compared and not the arguments traced behind it.
        EXPECT_EQ(0u, tree.Text().m_Calls[0].rfind(c.creator, 0)) << tree.Text().m_Calls[0];
        EXPECT_EQ(std::u16string(1, char16_t(c.code)), TextOf(glyph.get()));
    }
}

// With flag 0 the new glyph stores its height as an override of its own; with flag 1 it gets no
// map at all. Both measure 2.0, but only the first would keep that height against an override
// earlier in the text.
TEST(GlyphChapter, CreateGlyphWithHeightFlagZeroPinsTheHeight) {
    KvTestTree tree;
    std::unique_ptr<CKvGlyph> pinned(tree.Chapter().CreateGlyph(0x2205, Attribute(), 0));
    CComVariant height;
    ASSERT_EQ(0, pinned->GetAttributeInMap(GAID_HEIGHT, &height));
    EXPECT_EQ(2.0, height.dblVal);
    std::unique_ptr<CKvGlyph> free(tree.Chapter().CreateGlyph(0x2205, Attribute(), 1));
    EXPECT_EQ(nullptr, free->GetAttributeMap());
    EXPECT_EQ(2.0, free->GetHeight());
    // A code that is no UTF-16 unit, and a text that makes no glyph, give none.
    EXPECT_EQ(nullptr, tree.Chapter().CreateGlyph(0x10000, Attribute(), 0));
    tree.Text().m_bMakeGlyphs = false;
    EXPECT_EQ(nullptr, tree.Chapter().CreateGlyph(u'a', Attribute(), 0));
}

// Without a text to create real glyphs, single characters and tokens become plain glyphs sized by
// the chapter's height of 3.0, not by the 2.0 of the attribute. Composites have no such substitute
// and come back null.
TEST(GlyphChapter, WithoutATextTheFactoryMakesPlaceholders) {
    CKvGlyphCompChapter chapter;
    chapter.SetTxtHeight(3.0);
    std::unique_ptr<CKvGlyph> glyph(chapter.CreateGlyph(u'a', Attribute(), 0));
    ASSERT_NE(nullptr, glyph);
    EXPECT_EQ(nullptr, dynamic_cast<CKvCharGlyph*>(glyph.get()));
    EXPECT_EQ(3.0, glyph->GetWidth());
    EXPECT_EQ(3.0, glyph->GetHeight());
    std::unique_ptr<CKvGlyph> specific(chapter.CreateSpecificGlyph(u"%d", Attribute()));
    EXPECT_EQ(3.0, specific->GetHeight());
    EXPECT_EQ(nullptr, chapter.CreateFraction(u"1", u"2", 0.5, 0, Attribute()));
    EXPECT_EQ(nullptr, chapter.CreateTol(TolGlyphInfo(), Attribute()));
}

TEST(GlyphChapter, SpecialTokensKeepTheirCode) {
    struct Case {
        const char16_t* token;
        const char* font;
        char16_t code;
        int type;
    };
    // The same token may give different codes by font: "%x" is the letter x in the shape font but
    // the sign 215 in a TrueType font. The glyph type is the same in both, so code that looks for
    // the symbol should ask for the type and not for the character.
    const Case cases[] = {
        {u"%d", "txt.shx", 176, SPECIFIC_DEGREE},
        {u"%x", "txt.shx", u'x', SPECIFIC_MULTIPLY},
        {u"%T3", "txt.shx", u'e', 13},
        // A TrueType font that lacks the symbol (no font engine to ask) still shows the symbol's character.
        {u"%d", "Arial", 176, SPECIFIC_DEGREE},
        {u"%p", "Arial", 177, SPECIFIC_PLUSMINUS},
        {u"%x", "Arial", 215, SPECIFIC_MULTIPLY},
        {u"%c", "Arial", 966, SPECIFIC_DIAMETER},
        {u"%%", "Arial", u'%', SPECIFIC_PERCENT},
    };
    for (const Case& c : cases) {
        KvTestTree tree;
        GlyphAtt att = Attribute();
        att.sEFontName = CString(c.font);
        std::unique_ptr<CKvGlyph> glyph(tree.Chapter().CreateSpecificGlyph(c.token, att));
        CKvCharGlyph* ch = dynamic_cast<CKvCharGlyph*>(glyph.get());
        ASSERT_NE(nullptr, ch) << c.font;
        WCHAR code = 0;
        ch->GetChar(code);
        EXPECT_EQ(c.code, code) << c.font;
        EXPECT_EQ(c.type, ch->GetSpecificGlyphType()) << c.font;
        EXPECT_EQ(nullptr, glyph->GetAttributeMap());
    }
    KvTestTree tree;
    // Unknown and empty tokens are turned down before the text is asked for a glyph, which is why
    // the call trace must stay empty.
    EXPECT_EQ(nullptr, tree.Chapter().CreateSpecificGlyph(u"%q", Attribute()))
        << "no symbol, no NUL character";
    EXPECT_EQ(nullptr, tree.Chapter().CreateSpecificGlyph(u"", Attribute()));
    EXPECT_TRUE(tree.Text().m_Calls.empty());
}

// Each creator takes its info record apart into the long parameter list of the text's method. The
// fields get distinct values so that two swapped arguments would change the trace.
TEST(GlyphChapter, CompositeCreatorsForwardTheirArguments) {
    KvTestTree tree;
    CKvGlyphCompChapter& chapter = tree.Chapter();
    GlyphAtt att = Attribute();
    std::vector<std::unique_ptr<CKvGlyph>> made;
    made.emplace_back(chapter.CreateFraction(u"1", u"2", 0.5, 3, att));
    made.emplace_back(chapter.CreateDeviation(u"+0.1", u"-0.2", 0.7, 1, att));
    made.emplace_back(chapter.CreateSuper(u"a", u"b", 2, att));
    SpecialGlyphInfo special;
    special.iType = 4;
    // This 9.0 appears nowhere in the expected call: the height in the info record is not passed
    // on to the text.
    special.dHeight = 9.0;
    SysReAllocString(&special.bsContent, u"sign");
    made.emplace_back(chapter.CreateSpecial(special, att));
    RoughGlyphInfo rough;
    rough.iSymbol = 2;
    rough.bSameRequirement = 1;
    rough.iVein = 3;
    rough.sUpVal = u"Ra3.2";
    rough.sMinRough = u"m";
    rough.dHighRatio = 0.8;
    made.emplace_back(chapter.CreateRough(rough, att));
    // Only the symbol is set, so the expected call shows what untouched fields turn into: zeros
    // and null strings.
    RoughGlyphInfo2 rough2;
    rough2.iSymbol = 1;
    made.emplace_back(chapter.CreateRough2(rough2, att));
    TolGlyphInfo tol;
    tol.dBaseVal = 12.5;
    tol.sBaseVal = u"12.5";
    tol.sPrefix = u"pre";
    tol.sPostfix = u"post";
    tol.bUserText = 1;
    tol.sTolSign = u"H7";
    tol.sUpTol = u"+0.018";
    tol.sDownTol = u"0";
    tol.lTolInput = 2;
    tol.lTolOutPut = 3;
    tol.iFitBase = 4;
    tol.iFitMode = 5;
    tol.sHoleSign = u"H";
    tol.sShaftSign = u"g";
    tol.dHighRatio = 0.6;
    made.emplace_back(chapter.CreateTol(tol, att));
    WeldGlyphInfo weld;
    weld.iUpBasicSymbol = 1;
    weld.iDotLine = 2;
    weld.sUpRightText1 = u"r1";
    weld.sDownTextInSymbol = u"in";
    weld.bCaptionFrm = 1;
    weld.iLocation = 7;
    made.emplace_back(chapter.CreateWeld(weld, att));
    GeoTolGlyphInfo geo;
    geo.lSymbol = 5;
    geo.sVal1 = u"0.05";
    geo.sBase3 = u"C";
    geo.bAllRoundSymbol = 1;
    geo.iRank = 2;
    geo.dBaseVal = 3.5;
    geo.bIfSelF = 1;
    made.emplace_back(chapter.CreateGeoTol(geo, att));

    // The entries follow the order of the creator calls above, and the arguments in them follow
    // the parameter order of the text's methods, which is not that of the assignments: sMinRough,
    // for example, comes after four other strings.
    const std::vector<std::string> expected = {
        "CreatFractionGlyph \"1\" \"2\" 3 2 0.5",
        "CreatDeviGlyph \"+0.1\" \"-0.2\" 1 2 0.7",
        "CreatSuperGlyph \"a\" \"b\" 2 2",
        "CreatSpecialGlyph 2 null \"sign\" 2.74 4",
        "CreatRoughGlyph 2 1 3 \"Ra3.2\" null null null null \"m\" null 2 0.8",
        "CreatRoughGlyph2 1 0 0 null null null null null null null 2 0",
        "CreateTolGryph 12.5 \"12.5\" 1 \"pre\" \"post\" \"H7\" \"+0.018\" \"0\" 2 3 4 5 \"H\" \"g\" null 2 "
        "0.6",
        "CreateWeldGryph 1 0 0 0 0 -1 2 \"r1\" null null null null null null null null null null null \"in\" "
        "1 7 2 1",
        "CreateGeoTolGryph 5 \"0.05\" null null null null null null null null null \"C\" 1 2 3.5 1 2 1",
    };
    // Empty strings go as null BSTRs, which every receiver reads as empty.
    EXPECT_EQ(expected, tree.Text().m_Calls);
    // Both rough creators yield the same composite kind, so the kind alone does not tell which of
    // the two made a glyph.
    const int kinds[] = {COMPCHAR_FRACTION, COMPCHAR_DEVIATION, COMPCHAR_SUPER,
                         COMPCHAR_SPECIAL,  COMPCHAR_ROUGH,     COMPCHAR_ROUGH,
                         COMPCHAR_TOL,      COMPCHAR_WELD,      COMPCHAR_GEOTOL};
    ASSERT_EQ(9u, made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(kinds[i], CKvGlyphTools::CompCharType(made[i].get())) << i;
    // When the text returns no glyph, the creator passes the null on, so callers have to check the
    // result.
    tree.Text().m_bMakeGlyphs = false;
    EXPECT_EQ(nullptr, chapter.CreateSuper(u"a", u"b", 2, att));
}

// A release call takes one glyph off the front and leaves the rest, so emptying a list takes as
// many calls as it has entries. On an empty list the call does nothing.
TEST(GlyphChapter, SideListsAreReleasedFromTheFront) {
    CKvGlyphCompChapter chapter;
    for (int i = 0; i < 3; ++i)
        chapter.GetTextList().push_back(new CKvGlyph());
    CKvGlyph* second = *std::next(chapter.GetTextList().begin());
    chapter.ReleaseTextList();
    EXPECT_EQ(2u, chapter.GetTextList().size());
    EXPECT_EQ(second, chapter.GetTextList().front());
    chapter.ReleaseShapeList();
    EXPECT_TRUE(chapter.IsShapeListEmpty());
    EXPECT_FALSE(chapter.IsTextListEmpty());
}

TEST(GlyphChapter, DefaultCompositorsByDirectionAndFlag) {
    struct Case {
        int direction;
        int flag;
        const char* kind;
    };
    // The compositor flag is looked at before the direction: flag 3 gives the process planning
    // kind, otherwise direction 1 gives the vertical one and 0 the horizontal one.
    const Case cases[] = {{0, 1, "horizontal"}, {1, 1, "vertical"}, {0, 3, "process planning"}};
    for (const Case& c : cases) {
        KvTestText* text = KvTestText::Create();
        text->m_iDirection = c.direction;
        {
            // The chapter uses the text by pointer. The inner block destroys the chapter first,
            // and only then is the text released.
            CKvGlyphCompChapter chapter;
            chapter.SetText(text);
            chapter.SetCompositorFlag(c.flag);
            chapter.SetLineWidth(7.0);
            // The default compositor is made when a paragraph is first needed, so text, flag and
            // line width are set before this call. The new paragraph is not in the tree yet and
            // belongs to the caller, hence the unique_ptr.
            std::unique_ptr<CKvGlyphCompParagraph> paragraph(chapter.CreateParagraph());
            CKvCompositor* compositor = chapter.GetCompsitorPara();
            EXPECT_EQ(compositor, paragraph->GetCompositor()) << c.kind;
            const bool rightKind =
                c.flag == 3        ? dynamic_cast<CKvCappCompositorParagraph*>(compositor) != nullptr
                : c.direction == 1 ? dynamic_cast<CKvCompositorParagraphVer*>(compositor) != nullptr
                                   : dynamic_cast<CKvCompositorParagraph*>(compositor) != nullptr;
            EXPECT_TRUE(rightKind) << c.kind;
            EXPECT_EQ(7.0, paragraph->GetLineWidth());
            EXPECT_EQ(-1.0, paragraph->GetHeight()) << "the height of the selection's glyph, the chapter";
        }
        text->ReleaseText();
    }
}

// The paragraph list holds a few paragraphs in place and the rest in memory of its own: whatever the count,
// on either side of that limit and in copies, it must list the paragraph children of the root in order.
TEST(GlyphChapter, ParagraphsOfListTheParagraphChildrenInOrder) {
    EXPECT_TRUE(KvParagraphsOf(nullptr).empty());
    for (const std::size_t count : {0u, 1u, 3u, 4u, 5u, 8u, 9u}) {
        SCOPED_TRACE(count);
        // Declared before the chapter, the lent compositor is destroyed after it, so the
        // paragraphs never hold a dangling pointer.
        KvTestParagraphCompositor lent;
        CKvGlyphCompChapter chapter(nullptr, &lent);
        CKvGlyph* last = nullptr;
        std::vector<CKvGlyphCompParagraph*> expected;
        for (std::size_t i = 0; i < count; ++i) {
            // A glyph that is no paragraph stands between them, and is passed by.
            CKvGlyph* other = new CKvGlyph();
            // Insert places the new child behind the given one, or at the front when that is null.
            // Chaining through last gives the order other, paragraph, other, paragraph, and
            // expected collects the paragraphs in that same order.
            chapter.Insert(last, other);
            CKvGlyphCompParagraph* paragraph = chapter.CreateParagraph();
            chapter.Insert(other, paragraph);
            expected.push_back(paragraph);
            last = paragraph;
        }
        const KvParagraphs paragraphs = KvParagraphsOf(&chapter);
        EXPECT_EQ(expected, std::vector<CKvGlyphCompParagraph*>(paragraphs.begin(), paragraphs.end()));
        ASSERT_EQ(expected.size(), paragraphs.size());
        EXPECT_EQ(expected.empty(), paragraphs.empty());
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(expected[i], paragraphs[i]);
        if (count != 0) {
            EXPECT_EQ(expected.front(), paragraphs.front());
            EXPECT_EQ(expected.back(), paragraphs.back());
        }
        // The copy is then overwritten with an empty list and filled again, so assignment is tried
        // from filled to empty and back, for counts on both sides of the in-place limit.
        KvParagraphs copy = paragraphs;
        EXPECT_EQ(expected, static_cast<std::vector<CKvGlyphCompParagraph*>>(copy));
        copy = KvParagraphs();
        EXPECT_TRUE(copy.empty());
        copy = paragraphs;
        EXPECT_EQ(expected, static_cast<std::vector<CKvGlyphCompParagraph*>>(copy));
    }
}

TEST(GlyphChapter, SetCompsitorParaHandsTheNewOneToEveryParagraph) {
    KvTestParagraphCompositor lent;
    CKvGlyphCompChapter chapter(nullptr, &lent);
    chapter.Insert(nullptr, chapter.CreateParagraph());
    chapter.Insert(nullptr, chapter.CreateParagraph());
    EXPECT_EQ(&lent, static_cast<CKvGlyphCompParagraph*>(chapter.GetChildList().front())->GetCompositor());
    auto owned = std::make_unique<KvTestParagraphCompositor>();
    // The raw pointer is taken before the move, since owned is null afterwards.
    CKvCompositor* replacement = owned.get();
    chapter.SetCompsitorPara(std::move(owned));
    EXPECT_EQ(replacement, chapter.GetCompsitorPara());
    for (CKvGlyph* child : chapter.GetChildList())
        EXPECT_EQ(replacement, static_cast<CKvGlyphCompParagraph*>(child)->GetCompositor());
    // The chapter owns the replacement (and destroys it with itself); the lent one stays the test's.
    chapter.SetCompsitorPara(std::make_unique<KvTestParagraphCompositor>());
}

// A chapter that no text lends compositors to lays out with stand-by ones of its own, whatever the order of
// its calls, and destroys them with itself (the leak check of the sanitizer build sees any left over).
TEST(GlyphChapter, StandbyCompositorsBelongToTheChapter) {
    // The lent compositors live outside the block and so outlive the chapter, which must not
    // destroy them; only the stand-by ones are its own.
    KvTestParagraphCompositor lentPara;
    CKvCappCompositorChapter lentChapter;
    {
        CKvGlyphCompChapter chapter;
        chapter.SetCompositorFlag(3);
        // Without paragraphs there is nothing to lay out, but the call already makes the chapter's
        // stand-by compositor, so a later switch meets an existing one.
        chapter.Repair();
        chapter.Insert(nullptr, chapter.CreateParagraph());
        CKvCompositor* standby = chapter.GetCompsitorPara();
        EXPECT_NE(nullptr, dynamic_cast<CKvCappCompositorParagraph*>(standby));
        chapter.Repair();
        // Lent compositors take the place of the stand-by ones also in paragraphs that already
        // exist: the loop below finds the lent one in the old paragraph as well as in the new one.
        chapter.UseCompositors(&lentChapter, &lentPara);
        chapter.Insert(nullptr, chapter.CreateParagraph());
        for (CKvGlyph* child : chapter.GetChildList())
            EXPECT_EQ(&lentPara, static_cast<CKvGlyphCompParagraph*>(child)->GetCompositor());
        // Null arguments take the lent compositors away again. The next paragraph then gets a
        // stand-by one that fits the flag now set: flag 1 gives the ordinary horizontal kind
        // instead of the process planning kind used before.
        chapter.UseCompositors(nullptr, nullptr);
        chapter.SetCompositorFlag(1);
        chapter.Insert(nullptr, chapter.CreateParagraph());
        EXPECT_NE(nullptr, dynamic_cast<CKvCompositorParagraph*>(chapter.GetCompsitorPara()));
        chapter.SetCompositorFlag(3);
        chapter.Repair();
    }
}

TEST(GlyphChapter, RepairRunsTheChapterCompositor) {
    KvTestTree tree;
    tree.AddLine(u"ab");
    tree.AddLine(u"c");
    tree.Layout();
    double x = 0.0;
    double y = 0.0;
    tree.Paragraph(1)->GetRelativePos(x, y);
    // Positions run downwards from 0 into the negative. Each paragraph is one row of height 2.5,
    // so the second starts at -2.5 and the chapter is 5.0 high.
    EXPECT_EQ(-2.5, y);
    EXPECT_EQ(5.0, tree.Chapter().GetHeight());

    CKvGlyphCompChapter capp;
    capp.SetCompositorFlag(3);
    capp.Repair();
    CKvCompositor* made = capp.GetCompositor();
    EXPECT_NE(nullptr, dynamic_cast<CKvCappCompositorChapter*>(made));
    // A chapter without paragraphs is refused before anything is remembered.
    EXPECT_EQ(nullptr, made->GetComposedGlyph());
}

// At either end of the text a paragraph is its own neighbour, so the result is never null here,
// and a loop over neighbours has to stop when it gets the same paragraph back.
TEST(GlyphChapter, NeighbourParagraphs) {
    KvTestTree tree;
    CKvGlyphCompParagraph* first = tree.AddLine(u"ab");
    CKvGlyphCompParagraph* empty = tree.AddParagraph();
    CKvGlyphCompParagraph* last = tree.AddLine(u"c");
    CKvGlyphCompChapter& chapter = tree.Chapter();
    EXPECT_EQ(first, chapter.GetUpBrother(first));
    EXPECT_EQ(first, chapter.GetUpBrother(empty));
    EXPECT_EQ(last, chapter.GetDownBrother(last));
    EXPECT_EQ(empty, chapter.GetDownBrother(first));
    EXPECT_EQ(first, chapter.GetLeftBrother(first));
    // Going left enters the previous paragraph at its last glyph, here b. An empty paragraph has
    // no glyph to offer and is returned itself, as the next check shows; going right also gives
    // the paragraph node.
    EXPECT_EQ(tree.Glyph(0, 1), chapter.GetLeftBrother(empty))
        << "the previous paragraph entered from the right";
    EXPECT_EQ(empty, chapter.GetLeftBrother(last));
    EXPECT_EQ(last, chapter.GetRightBrother(empty));
}

TEST(GlyphChapter, HitTestOfTheTextArea) {
    struct Case {
        double rowHeight;
        int fitMode;
        double x;
        double y;
        bool hit;
    };
    // Area width 10 (line width 4), editor height 6, offset y 1: without a row height the area is y -5 to 1.
    const Case cases[] = {
        {0.0, 0, 0.0, 1.0, true},   {0.0, 0, 0.0, 1.1, false},  {0.0, 0, 10.0, -5.0, true},
        {0.0, 0, 10.1, 0.0, false}, {0.0, 0, -0.1, 0.0, false}, {2.0, 1, 0.0, 0.0, true},
        {2.0, 1, 0.0, -6.0, true},  {2.0, 1, 0.0, 0.1, false},  {2.0, 0, 0.0, 2.0, true},
        {2.0, 0, 0.0, 2.1, false},  {2.0, 0, 0.0, -4.0, true},  {2.0, 0, 0.0, -4.1, false},
        {2.0, 2, 0.0, 0.0, false},  {2.0, 2, 5.0, -1.0, false},
    };
    for (const Case& c : cases) {
        KvTestTree tree;
        // The width comes from the text and not from the chapter's line width of 4.0: x 10.0 still
        // hits, and the reported area width is 10.0.
        tree.Text().m_dAreaWidth = 10.0;
        tree.Text().m_dRowHeight = c.rowHeight;
        tree.Text().m_iFitMode = c.fitMode;
        tree.Chapter().SetLineWidth(4.0);
        tree.Chapter().SetEditorHeight(6.0);
        tree.Chapter().SetOffSetY(1.0);
        EXPECT_EQ(c.hit, tree.Chapter().HitTest(c.x, c.y))
            << c.rowHeight << " " << c.fitMode << " at " << c.x << " " << c.y;
        EXPECT_EQ(10.0, tree.Chapter().GetReportedAreaWidth());
    }
}

TEST(GlyphChapter, ItemsUnderAPoint) {
    KvTestTree tree;
    tree.AddLine(u"ab");
    tree.AddLine(u"cd");
    tree.Layout();
    CKvGlyphCompChapter& chapter = tree.Chapter();
    chapter.SetLineWidth(10.0);
    chapter.SetEditorHeight(20.0);
    KvGlyphList items;
    EXPECT_FALSE(chapter.GetItemListByPos(0.5, 1.0, items)) << "above the text area";
    // The second row lies between y -2.5 and -5.0, so -3.0 falls into "cd". The list runs from the
    // innermost item to the outermost: the glyph first, the chapter last.
    EXPECT_TRUE(chapter.GetItemListByPos(1.5, -3.0, items));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(tree.Glyph(1, 1), items.front());
    EXPECT_EQ(&chapter, items.back());
    // Above the first paragraph, the point is taken at the first paragraph's top.
    chapter.SetOffSetY(2.0);
    // The list is emptied so that front() speaks of the second query and not of an item left from
    // the first.
    items.clear();
    EXPECT_TRUE(chapter.GetItemListByPos(0.5, 1.0, items));
    EXPECT_EQ(tree.Glyph(0, 0), items.front());
}

TEST(GlyphChapter, LoadStringTypesEachCharacter) {
    KvTestTree tree;
    tree.Chapter().UpdateStyle();
    // An empty string reports false and leaves the chapter without a paragraph; typing real
    // characters creates the first paragraph by itself.
    EXPECT_FALSE(tree.Chapter().LoadStringW(""));
    EXPECT_EQ(0u, tree.Chapter().GetChildCount());
    EXPECT_TRUE(tree.Chapter().LoadStringW("ab"));
    ASSERT_EQ(1u, tree.Chapter().GetChildCount());
    ASSERT_EQ(2u, tree.Paragraph(0)->GetChildCount());
    EXPECT_EQ(u"a", TextOf(tree.Glyph(0, 0)));
    EXPECT_EQ(u"b", TextOf(tree.Glyph(0, 1)));
    EXPECT_EQ(2.5, tree.Glyph(0, 1)->GetHeight());
    EXPECT_EQ(tree.Glyph(0, 1), tree.Chapter().GetSelection()->GetStart()) << "the caret follows the typing";
}

// Bytes from 0x80 are characters of the ANSI code page, not negative codes.
TEST(GlyphChapter, LoadStringDecodesTheAnsiCodePage) {
    struct Case {
        UINT codePage;
        const char* bytes;
        std::u16string text;
    };
    // Under 936 the bytes B0 A1 form one character and z stays a single byte, so three bytes give
    // two glyphs. Under 1252 each of the two bytes is a character of its own.
    const Case cases[] = {
        {936, "\xB0\xA1z", u"\u554Az"},
        {1252, "\xE9\x80", u"\u00E9\u20AC"},
    };
    // The loop changes the active code page, so the old one is kept here and put back after the
    // last case.
    const UINT saved = GetACP();
    for (const Case& c : cases) {
        ASSERT_TRUE(SetACP(c.codePage));
        KvTestTree tree;
        tree.Chapter().UpdateStyle();
        EXPECT_TRUE(tree.Chapter().LoadStringW(c.bytes));
        std::u16string typed;
        for (CKvGlyph* glyph : tree.Paragraph(0)->GetChildList())
            typed += TextOf(glyph);
        EXPECT_EQ(c.text, typed) << c.codePage;
    }
    SetACP(saved);
}

TEST(GlyphChapter, UpdateStyleWithoutAStyleTakesTheDefaults) {
    KvTestFontLibScope fonts;
    KvTestTree tree;
    CKvGlyphCompChapter& chapter = tree.Chapter();
    // The text's spacing factor of 2.0 shows up in GetYIntFac, while the line space keeps its
    // default of 0.4. The factor only replaces the line space when there is a style, as the style
    // test below shows.
    tree.Text().m_dYIntFac = 2.0;
    tree.Text().m_iYIntStyle = 1;
    chapter.UpdateStyle();
    EXPECT_EQ(kGlyphColorForeground, chapter.GetTxtColor())
        << "a text without attribute data draws in the colour that contrasts with the paper";
    EXPECT_EQ(1.0, chapter.GetTxtEWidFac());
    EXPECT_EQ(0.0, chapter.GetTxtOblique());
    EXPECT_EQ(0.4, chapter.GetTxtLineSpace()) << "without a style the text's own factor is not read";
    EXPECT_EQ(2.0, chapter.GetYIntFac());
    EXPECT_EQ(1, chapter.GetYIntStyle());
    EXPECT_EQ(CString(u"Arial"), chapter.GetTxtFontEName());
    EXPECT_EQ(1.2, chapter.GetTxtEHeightRatio());
    EXPECT_EQ(1.5, chapter.GetTxtCHeightRatio());
    // UpdateStyle also writes the new values into the selection's current attribute, so that newly
    // typed characters match the chapter, and it leaves the attribute marked as changed.
    GlyphAttExt current;
    chapter.GetSelection()->GetCurAttExt(current);
    EXPECT_EQ(2.5, current.dHeight);
    EXPECT_EQ(1.2, current.dEHeightRatio);
    EXPECT_EQ(CString(u"SimSun"), current.sCFontName);
    EXPECT_EQ(0, current.iIfThick);
    int changed = 0;
    chapter.GetSelection()->GetIsAttChange(&changed);
    EXPECT_EQ(1, changed);
}

// The colour value carries its kind in the high byte: 0x80 by layer, 0x40 by block, 0x20
// foreground, 0 for a plain RGB value. The low three bytes hold the RGB part, and the layer's own
// colour is kept in a separate field.
TEST(GlyphChapter, UpdateStyleTakesTheColourOfTheEntity) {
    struct Case {
        const char* name;
        LONG flag;
        DWORD rgb;
        LONG layerColor; // -2: no layer
        DWORD color;
        DWORD layerField;
    };
    // In "by layer" the entity's 0x0000FF stays in the low bytes and the layer's 0x00FF00 goes to
    // the layer field. When the entity has no colour, the layer's fills the low bytes, giving
    // 0x80123456; without a layer the foreground colour is used.
    const Case cases[] = {
        {"own colour", kKvColorFlagRGB, 0x0000FF, -2, 0x0000FF, 0xFFFFFFFF},
        {"by layer", kKvColorFlagByLayer, 0x0000FF, 0x00FF00, 0x800000FF, 0x00FF00},
        {"by block", kKvColorFlagByBlock, 0x0000FF, -1, 0x400000FF, 0xFFFFFFFF},
        {"foreground", kKvColorFlagForeground, 0x00FFFF, -2, 0x2000FFFF, 0xFFFFFFFF},
        {"no colour", kKvColorFlagRGB, 0xFFFFFFFF, 0x123456, kGlyphColorForeground, 0x123456},
        {"by layer, no colour", kKvColorFlagByLayer, 0xFFFFFFFF, 0x123456, 0x80123456, 0x123456},
        {"by layer, no colour, no layer", kKvColorFlagByLayer, 0xFFFFFFFF, -2, kGlyphColorForeground,
         0xFFFFFFFF},
    };
    // The factory is needed to make the colour object. Without it each case would fall back to the
    // foreground colour, as the next test shows.
    KvTestFactoryScope factory;
    for (const Case& c : cases) {
        KvTestTree tree;
        // -2 means that there is no layer at all, -1 a layer whose colour is -1. In both cases the
        // layer field ends up as 0xFFFFFFFF.
        CComPtr<IKvLayer> layer = c.layerColor == -2 ? nullptr : KvTestLayer::Create(c.layerColor);
        tree.Text().m_ipAttData = KvTestAttribData::Create(c.flag, c.rgb, layer);
        tree.Chapter().UpdateStyle();
        EXPECT_EQ(c.color, tree.Chapter().GetTxtColor()) << c.name;
        EXPECT_EQ(c.layerField, tree.Chapter().GetLayerCol()) << c.name;
    }
}

// These are the same data as in the "own colour" case above, so the missing factory is what turns
// 0x0000FF into the foreground colour.
TEST(GlyphChapter, UpdateStyleWithoutAHostColourFallsBackToTheForeground) {
    KvTestTree tree;
    tree.Text().m_ipAttData = KvTestAttribData::Create(kKvColorFlagRGB, 0x0000FF, nullptr);
    tree.Chapter().UpdateStyle();
    EXPECT_EQ(kGlyphColorForeground, tree.Chapter().GetTxtColor()) << "no factory to make the colour object";
}

TEST(GlyphChapter, UpdateStyleReadsTheTextStyle) {
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(S_OK, KvCreateTxtStyle(nullptr, &unknown));
    CComQIPtr<IKvTxtStyle> style(unknown);
    ASSERT_TRUE(style);
    style->put_EWidFac(0.8);
    style->put_CWidFac(0.9);
    style->put_ObliqueAng(0.25);
    style->put_XIntFac(0.1);
    style->put_YIntFac(3.0);
    CComBSTR eName(u"Times");
    CComBSTR cName(u"KaiTi");
    style->put_EFontName(eName);
    style->put_CFontName(cName);
    struct Case {
        double textFactor;
        double lineSpace;
    };
    // A text factor of -1.0 counts as not set, and so does -1.0005, because the comparison has a
    // tolerance; the style's 3.0 is then the line space. A factor of 1.5 takes precedence over the
    // style.
    for (const Case& c : {Case{-1.0, 3.0}, Case{-1.0005, 3.0}, Case{1.5, 1.5}}) {
        KvTestTree tree;
        tree.Text().m_ipStyle = style;
        tree.Text().m_dYIntFac = c.textFactor;
        CKvGlyphCompChapter& chapter = tree.Chapter();
        chapter.UpdateStyle();
        EXPECT_EQ(0.8, chapter.GetTxtEWidFac());
        EXPECT_EQ(0.9, chapter.GetTxtCWidFac());
        EXPECT_EQ(0.25, chapter.GetTxtOblique());
        EXPECT_EQ(0.1, chapter.GetTxtCharSpace());
        EXPECT_EQ(CString(u"Times"), chapter.GetTxtFontEName());
        EXPECT_EQ(CString(u"KaiTi"), chapter.GetTxtFontCName());
        EXPECT_EQ(c.lineSpace, chapter.GetTxtLineSpace()) << c.textFactor;
        GlyphAttExt current;
        chapter.GetSelection()->GetCurAttExt(current);
        EXPECT_EQ(0.8, current.dEWidFac);
        EXPECT_EQ(0.1, current.dXIntFac);
        EXPECT_EQ(CString(u"Times"), current.sEFontName);
    }
}

// An unchanged font of the current attribute follows the style together with its own height ratio: the E font
// the E ratio, the C font the C ratio.
TEST(GlyphChapter, UpdateStyleRefreshesTheRatioOfTheFontThatFollowsTheStyle) {
    struct Case {
        int followingFont; // flag of the unchanged font: 2 E, 3 C
        double eRatio;
        double cRatio;
    };
    // With flag 2 set the E font follows the style and its ratio goes from 9.0 to 1.2, while the C
    // ratio stays at 9.0. With flag 3 it is the reverse, and the C ratio becomes 1.5.
    const Case cases[] = {{2, 1.2, 9.0}, {3, 9.0, 1.5}};
    KvTestFontLibScope fonts;
    for (const Case& c : cases) {
        KvTestTree tree;
        GlyphAttExt current;
        // The flags are cleared first, so the font marked on the next line is the only attribute
        // that follows the style. The 9.0 ratios are markers that show which of them was
        // refreshed.
        for (BYTE& flag : current.bChangeFlag)
            flag = 0;
        current.bChangeFlag[c.followingFont] = 1;
        current.dEHeightRatio = 9.0;
        current.dCHeightRatio = 9.0;
        // The prepared attribute must be in the selection before UpdateStyle runs, because that
        // call decides from its flags what to refresh.
        tree.Chapter().GetSelection()->SetCurAttExt(current);
        tree.Chapter().UpdateStyle();
        tree.Chapter().GetSelection()->GetCurAttExt(current);
        EXPECT_EQ(c.eRatio, current.dEHeightRatio) << c.followingFont;
        EXPECT_EQ(c.cRatio, current.dCHeightRatio) << c.followingFont;
    }
}

TEST(GlyphChapter, LineWidthReachesTheParagraphsOfDrawnData) {
    KvTestTree tree;
    tree.AddLine(u"abcd");
    tree.Layout();
    tree.Chapter().SetLineWidth(3.0);
    EXPECT_EQ(0.0, tree.Paragraph(0)->GetLineWidth()) << "not while the glyphs carry no draw data";
    tree.Chapter().SetDrawDataState(true);
    // The value is the same as before, yet it must be handed on: the chapter already had 3.0, but
    // its paragraph did not. At that width two glyphs fit in a row, so "abcd" breaks into "ab" and
    // "cd".
    tree.Chapter().SetLineWidth(3.0);
    EXPECT_EQ(3.0, tree.Paragraph(0)->GetLineWidth());
    EXPECT_EQ(2, tree.Paragraph(0)->GetRowCount()) << "and the text is laid out again";
}

TEST(GlyphChapter, TransUpdataCachesTheParagraphPositions) {
    KvTestTree tree;
    tree.AddLine(u"a");
    tree.AddLine(u"b");
    tree.Chapter().SetRelativePos(5.0, 6.0);
    tree.Layout();
    // The cached root position is the chapter's position plus the paragraph's own: x is 5.0 + 0, y
    // is 6.0 - 2.5 = 3.5. The layout has to run first, since it sets the paragraph's -2.5.
    tree.Chapter().TransUpdata();
    double x = 0.0;
    double y = 0.0;
    tree.Paragraph(1)->GetRootCache(x, y);
    EXPECT_EQ(5.0, x);
    EXPECT_EQ(3.5, y);
}

// The tree the merge tests merge: "abc" in rows of width 3 (runs "ab" and "c"), then a paragraph "d".
static void LayOutTheMergeTree(KvTestTree& tree) {
    // The width is set before the lines are added because a paragraph takes it from the chapter
    // when it is created; as long as there are no draw data, a later change would not reach it.
    tree.Chapter().SetLineWidth(3.0);
    tree.AddLine(u"abc");
    tree.AddLine(u"d");
    tree.Layout();
}

TEST(GlyphChapter, UniteGlyphCollectsTheRowsOnce) {
    KvTestTree tree;
    LayOutTheMergeTree(tree);
    // Both glyphs are looked up before the merge, since afterwards the tree is arranged
    // differently and their old indices no longer hold.
    CKvGlyph* c = tree.Glyph(0, 2);
    CKvGlyph* d = tree.Glyph(1, 0);
    tree.Chapter().UniteGlyph();
    EXPECT_TRUE(tree.Chapter().GetDrawDataState());
    // "ab" became one string glyph, so its characters are gone; "c" and "d" stay as runs of one.
    EXPECT_EQ((std::vector<CKvGlyph*>{nullptr, c, d}), tree.Chapter().GetRowStartItems());
    EXPECT_EQ((std::vector<CKvGlyph*>{nullptr, c, d}), tree.Chapter().GetRowEndItems());
    // A chapter without content has nothing to merge and does not enter the draw data state.
    CKvGlyphCompChapter empty;
    empty.UniteGlyph();
    EXPECT_FALSE(empty.GetDrawDataState());
}

// The rows that outlive a merge are found the same way for a chapter of a few rows as for one of many:
// runs merged into strings leave null entries, runs of one glyph keep theirs. A held text keeps the row
// vectors, with no room beyond their rows however many paragraphs gave them.
TEST(GlyphChapter, UniteGlyphDropsTheMergedRowsOfFewAndManyRows) {
    for (std::size_t singles : {0u, 1u, 2u, 3u, 5u, 8u}) {
        KvTestTree tree;
        tree.Chapter().SetLineWidth(3.0);
        tree.AddLine(u"abc");
        for (std::size_t i = 0; i < singles; ++i)
            tree.AddLine(u"d");
        tree.Layout();
        // The expected rows are built before the merge, while the indices still hold: null for the
        // merged "ab", then c, then one entry for each added line. With two such lines that makes
        // four rows: null, c, d, d.
        std::vector<CKvGlyph*> expected{nullptr, tree.Glyph(0, 2)};
        for (std::size_t i = 0; i < singles; ++i)
            expected.push_back(tree.Glyph(i + 1, 0));
        tree.Chapter().UniteGlyph();
        EXPECT_EQ(expected, tree.Chapter().GetRowStartItems()) << singles << " rows of one glyph";
        EXPECT_EQ(expected, tree.Chapter().GetRowEndItems()) << singles << " rows of one glyph";
        // Capacity equal to size shows that the vectors hold no spare room; growing them step by
        // step could leave some.
        EXPECT_EQ(expected.size(), tree.Chapter().GetRowStartItems().capacity()) << singles;
        EXPECT_EQ(expected.size(), tree.Chapter().GetRowEndItems().capacity()) << singles;
    }
}

// The attribute walk's memory goes with the merge: the overrides that a merged chapter's glyphs are given
// afterwards hold for the glyphs after them, and the walk stands at the chapter's own values without them.
TEST(GlyphChapter, AMergedChapterResolvesTheOverridesSetAfterTheMerge) {
    KvTestTree tree;
    LayOutTheMergeTree(tree);
    auto colorOf = [](CKvGlyph* glyph) {
        CComVariant value;
        glyph->GetAttribute(GAID_COLOR, &value);
        // The odd value marks a result of the wrong type, so an unresolved colour cannot pass for
        // one of the small numbers used below.
        return value.vt == VT_UI4 ? value.ulVal : ULONG(0xDEAD);
    };
    // "ab" becomes one string glyph; "c" and "d" stay.
    CKvGlyph* c = tree.Glyph(0, 2);
    CKvGlyph* d = tree.Glyph(1, 0);
    const ULONG plain = colorOf(d);
    tree.Chapter().UniteGlyph();
    ASSERT_TRUE(tree.Chapter().GetDrawDataState());
    CKvGlyph* run = nullptr;
    // The merged run is a new glyph that no earlier pointer refers to, so it is searched for; the
    // null check in the visitor keeps the first one found.
    tree.Chapter().VisitDescendants([&run](CKvGlyph* glyph) {
        if (run == nullptr && KvGlyphCast<CKvStringGlyph>(glyph) != nullptr)
            run = glyph;
    });
    ASSERT_NE(nullptr, run);
    EXPECT_EQ(plain, colorOf(c));
    // The run stands before c and d, so its colour holds for both of them; the 7 set on c
    // afterwards takes over from there on. Deleting both must bring back the colour noted before
    // the merge, which fails if the walk still held an old value.
    run->SetAttribute(GAID_COLOR, CComVariant(ULONG(5)));
    EXPECT_EQ(5u, colorOf(c));
    EXPECT_EQ(5u, colorOf(d));
    c->SetAttribute(GAID_COLOR, CComVariant(ULONG(7)));
    EXPECT_EQ(7u, colorOf(d));
    run->DeletAttribute(GAID_COLOR);
    c->DeletAttribute(GAID_COLOR);
    EXPECT_EQ(plain, colorOf(d));
}

// The copy takes settings, side lists and row vectors, but no paragraphs. Row entries point at
// glyphs, so they have to be redirected to the copied ones; a plain copy of the pointers would
// leave the target referring to glyphs owned by the source.
TEST(GlyphChapter, CopyFromTakesTheSideListsAndBindsTheRowsToTheCopies) {
    KvTestTree source;
    source.Chapter().SetLineWidth(3.0);
    source.AddLine(u"abc");
    source.Layout();
    source.Chapter().UniteGlyph();
    KvTestCopyGlyph* listed = new KvTestCopyGlyph();
    listed->SetHeight(4.0);
    listed->SetAttribute(GAID_COLOR, CComVariant(ULONG(5)));
    source.Chapter().GetTextList().push_back(listed);
    source.Chapter().GetShapeList().push_back(new CKvGlyph()); // not copyable: left out
    // Merging would have put the row glyphs into the text list: let the first row start there.
    const_cast<std::vector<CKvGlyph*>&>(source.Chapter().GetRowStartItems())[0] = listed;
    source.Chapter().SetYPressRatio(0.5);
    source.Chapter().SetMirrState(1);
    source.Chapter().SetSingleLine(true);
    source.Chapter().SetHeight(8.0);
    source.Chapter().SetEditorHeight(3.0);
    source.Chapter().SetCompositorFlag(3);
    source.Chapter().SetUseShapeList(1);

    KvTestTree target;
    // The target starts with a paragraph of its own to show that CopyFrom removes the old content:
    // the child count is 0 afterwards.
    target.AddLine(u"xyz");
    target.Chapter().CopyFrom(&source.Chapter());
    CKvGlyphCompChapter& copy = target.Chapter();
    EXPECT_EQ(0u, copy.GetChildCount()) << "the paragraphs are not copied";
    ASSERT_EQ(1u, copy.GetTextList().size());
    EXPECT_TRUE(copy.IsShapeListEmpty());
    CKvGlyph* copied = copy.GetTextList().front();
    EXPECT_NE(listed, copied);
    EXPECT_EQ(&copy, copied->GetParent());
    EXPECT_EQ(4.0, copied->GetHeight());
    EXPECT_EQ(0, copied->GetAttributeInMap(GAID_COLOR, nullptr));
    // The row vectors keep their length; an entry is the copy of its glyph or, where no copy exists, null.
    EXPECT_EQ((std::vector<CKvGlyph*>{copied, nullptr}), copy.GetRowStartItems());
    EXPECT_EQ((std::vector<CKvGlyph*>{nullptr, nullptr}), copy.GetRowEndItems());
    EXPECT_TRUE(copy.GetDrawDataState());
    EXPECT_EQ(0.5, copy.GetYPressRatio());
    EXPECT_EQ(1, copy.GetMirrState());
    EXPECT_TRUE(copy.GetSingleLine());
    EXPECT_EQ(8.0, copy.GetHeight());
    EXPECT_TRUE(copy.GetEditState());
    EXPECT_EQ(3.0, copy.GetEditorHeight());
    EXPECT_EQ(3, copy.GetCompositorFlag());
    EXPECT_EQ(1, copy.GetUseShapeList());
    // The selection starts at the copy itself, not at a glyph of the source or of the removed
    // paragraph.
    EXPECT_EQ(&copy, copy.GetSelection()->GetStart());
    EXPECT_EQ(CString(u"Arial"), copy.GetTxtFontEName()) << "the style cache stays";
}

class GlyphChapterDraw : public ::testing::Test {
protected:
    GlyphChapterDraw() {
        tree.AddLine(u"ab");
        tree.Layout();
    }
    // Drops the seven font calls that a chapter's Draw begins with and returns the rest. This
    // holds only for a trace with a single Draw, so the tests clear the device before each one; a
    // trace of fewer than seven calls would put the range out of bounds.
    std::vector<std::string> PenCalls() {
        std::vector<std::string> calls = KvTraceCalls(device.Obj());
        return {calls.begin() + 7, calls.end()};
    }
    KvTestTree tree;
    KvTestDevice<CKvRecordingDevice> device;
};

TEST_F(GlyphChapterDraw, ThePenFollowsTheEncodedColour) {
    tree.Chapter().SetPaperScale(2.0);
    tree.Chapter().SetYPressRatio(0.5);
    tree.Chapter().SetTxtColor(0x0000FF);
    tree.Chapter().Draw(device.Itf());
    EXPECT_TRUE(KvCallsAre(device.Obj(), {
                                             "SetFontName \"Arial\"",
                                             "SetFontHeight 2.5",
                                             "SetFontWidth 0",
                                             "SetFontCharSet 0",
                                             "SetFontWidthRatio 1",
                                             "SetFontBold 0",
                                             "SetFontItalic 0",
                                             "SetPenColor 0x0000FF",
                                         }));
    struct Case {
        DWORD color;
        std::vector<std::string> calls;
    };
    // The high byte selects the pen calls. For 0x800000FF the low bytes become the layer colour,
    // 0x0000FF. For the block colour a white pen is set first, and the switch is enclosed in a
    // push and a pop so that it does not outlast this drawing.
    const Case cases[] = {
        {0x800000FFu, {"SetLayerColor 0x0000FF", "UseLayerColor"}},
        {0x40000000u, {"SetPenColor 0xFFFFFF", "PushPenDrawPara", "UseBlockColor", "PopPenDrawPara"}},
        {0x20000000u, {"UseBkGrndModePenColor"}},
    };
    for (const Case& c : cases) {
        device.Obj().Clear();
        tree.Chapter().SetTxtColor(c.color);
        tree.Chapter().Draw(device.Itf());
        EXPECT_EQ(c.calls, PenCalls()) << std::hex << c.color;
    }
    device.Obj().Clear();
    // With draw data the seven font calls are still made, but no pen call follows them.
    tree.Chapter().SetDrawDataState(true);
    tree.Chapter().Draw(device.Itf());
    EXPECT_TRUE(PenCalls().empty()) << "draw data carry their own pen";
}

TEST_F(GlyphChapterDraw, BlockAndForegroundColoursTakeTheLayersColour) {
    struct Case {
        DWORD color;
        LONG layerColor;
        std::vector<std::string> calls;
    };
    // Unlike in the test before, the text has attribute data with a layer, so block and foreground
    // colours get an extra SetLayerColor. For the block colour it comes before the pop. A by-layer
    // colour keeps using its own low bytes, 0x0000FF, and not the layer's 0x123456.
    const Case cases[] = {
        {0x40000000u,
         0x123456,
         {"SetPenColor 0xFFFFFF", "PushPenDrawPara", "UseBlockColor", "SetLayerColor 0x123456",
          "PopPenDrawPara"}},
        {0x20000000u, -1, {"UseBkGrndModePenColor", "SetLayerColor 0xFFFFFFFF"}},
        {0x800000FFu, 0x123456, {"SetLayerColor 0x0000FF", "UseLayerColor"}},
    };
    for (const Case& c : cases) {
        device.Obj().Clear();
        tree.Text().m_ipAttData =
            KvTestAttribData::Create(kKvColorFlagByLayer, 0, KvTestLayer::Create(c.layerColor));
        tree.Chapter().SetTxtColor(c.color);
        tree.Chapter().Draw(device.Itf());
        EXPECT_EQ(c.calls, PenCalls()) << std::hex << c.color;
    }
}

TEST_F(GlyphChapterDraw, TheSelectionIsHighlightedWhileDrawing) {
    CKvGlyphSelection* selection = tree.Chapter().GetSelection();
    // Start and end are both included: the two glyphs give two filled boxes. The draw sets the
    // highlight on them itself, since nothing here does so.
    selection->SetStart(tree.Glyph(0, 0));
    selection->SetEnd(tree.Glyph(0, 1));
    selection->SetSelType(SELTYPE_EXT);
    tree.Chapter().Draw(device.Itf());
    std::size_t boxes = 0;
    for (const std::string& call : KvTraceCalls(device.Obj()))
        boxes += call.rfind("FillPolygon", 0) == 0 ? 1 : 0;
    EXPECT_EQ(2u, boxes);
    EXPECT_FALSE(tree.Glyph(0, 0)->GetHighlight()) << "and the highlight cleared afterwards";
}

TEST_F(GlyphChapterDraw, DrawnDataComeFromTheChosenSideList) {
    // In this state the glyphs to draw come from a side list and not from the paragraphs, so the
    // "ab" of the fixture plays no part in the count.
    tree.Chapter().SetDrawDataState(true);
    CKvGlyph* listed = new CKvGlyph();
    listed->SetParent(&tree.Chapter());
    // The highlight gives the bare glyph something to draw: a filled box that can be counted in
    // the trace.
    listed->SetHighlight(true);
    listed->SetWidth(1.0);
    tree.Chapter().GetShapeList().push_back(listed);
    tree.Chapter().Draw(device.Itf());
    std::size_t boxes = 0;
    for (const std::string& call : KvTraceCalls(device.Obj()))
        boxes += call.rfind("FillPolygon", 0) == 0 ? 1 : 0;
    EXPECT_EQ(0u, boxes) << "the text list is chosen: empty";
    tree.Chapter().SetUseShapeList(1);
    tree.Chapter().Draw(device.Itf());
    // The device is not cleared between the two draws, so this count covers both; it is still 1
    // because the first draw added no box.
    boxes = 0;
    for (const std::string& call : KvTraceCalls(device.Obj()))
        boxes += call.rfind("FillPolygon", 0) == 0 ? 1 : 0;
    EXPECT_EQ(1u, boxes);
}

} // namespace
