// Generation of a text from library markup and its markup output, the compositor pair, the character
// creators and the attribute commands that compose markup.
#include "tests/entity/TextFixture.h"

#include "platform/win/Utf.h"
#include "src/entity/CKvAttributeDefine.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/layout/CKvCappCompositorChapter.h"
#include "src/layout/CKvCappCompositorParagraph.h"
#include "src/layout/CKvCompositorChapter.h"
#include "src/layout/CKvGlyphSelection.h"
#include "tests/support/DeviceTrace.h"

#include <functional>
#include <limits>
#include <memory>

namespace {

std::u16string Markup(IKvDbText* i_ipText) {
    CComBSTR markup;
    EXPECT_EQ(i_ipText->GetNorvFormatStr(&markup), S_OK);
    return markup.m_str != nullptr ? std::u16string(markup.m_str, markup.Length()) : std::u16string();
}

TEST_F(KvTextTest, GenerateChecksTheFrameTheContentsAndTheHeight) {
    struct Case {
        double areaHeight, areaWidth, height;
        const char16_t* contents;
        HRESULT expected;
    };
    for (const Case& c : {Case{5.0, 0.0, 2.5, u"A", S_FALSE}, Case{0.0, 5.0, 2.5, u"A", S_FALSE},
                          Case{-5.0, -5.0, 2.5, u"A", S_FALSE}, Case{0.0, 0.0, 2.5, u"", S_FALSE},
                          Case{0.0, 0.0, 0.0005, u"A", S_FALSE}, Case{0.0, 0.0, 0.001, u"A", S_OK},
                          Case{0.0, 0.0, 2.5, u"A", S_OK}, Case{5.0, 20.0, 2.5, u"A", S_OK}}) {
        SCOPED_TRACE(testing::Message() << c.areaHeight << " " << c.areaWidth << " " << c.height);
        CComPtr<IKvDbText> text = NewText();
        text->SetAreaHeight(c.areaHeight);
        text->SetAreaWidth(c.areaWidth);
        text->SetTextHeight(c.height);
        text->SetContents(CComBSTR(c.contents));
        CComQIPtr<IKvDbEntity> entity(text);
        EXPECT_EQ(entity->Generate(), c.expected);
        EXPECT_EQ(Impl(text).Root()->GetChildCount() != 0 || !Impl(text).Root()->IsTextListEmpty(),
                  c.expected == S_OK);
    }
}

TEST_F(KvTextTest, GenerationStoresTheNormalisedMarkup) {
    CComPtr<IKvDbText> united = NewText();
    Fill(united, u"{\\H2x;A}B\\PC");
    const std::u16string contents = Contents(united);
    EXPECT_EQ(Markup(united), contents) << "a united text answers with its contents";
    EXPECT_TRUE(Impl(united).IsUnited());

    CComPtr<IKvDbText> open = NewText();
    Fill(open, u"{\\H2x;A}B\\PC", 0);
    EXPECT_FALSE(Impl(open).IsUnited());
    EXPECT_EQ(Markup(open), Contents(open)) << "the tree written anew equals the contents";
    EXPECT_EQ(Contents(open), contents);

    // A second generation from the normalised markup changes nothing.
    CComPtr<IKvDbText> again = NewText();
    Fill(again, contents.c_str());
    EXPECT_EQ(Contents(again), contents);
}

TEST_F(KvTextTest, EmptyMarkupOrAnUnusableHeightGeneratesNothing) {
    CComPtr<IKvDbText> text = NewText();
    text->SetContents(CComBSTR(u"kept"));
    EXPECT_EQ(text->GenFromNorvFormatStr(nullptr, 1), S_FALSE);
    EXPECT_EQ(text->GenFromNorvFormatStr(CComBSTR(u""), 1), S_FALSE);
    EXPECT_EQ(Contents(text), u"kept");
    // Markup whose normalised form is empty.
    EXPECT_EQ(text->GenFromNorvFormatStr(CComBSTR(u"{}"), 1), S_FALSE);
    EXPECT_EQ(Contents(text), u"");
}

TEST_F(KvTextTest, AddedMarkupExtendsTheTree) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"A", 0);
    EXPECT_EQ(text->GenFromNorvFormatStrAdd(CComBSTR(u"B"), 0), S_OK);
    EXPECT_EQ(Contents(text), u"AB");
}

// Appending after a merged fill once typed into glyphs the merge had freed, and kept only the new markup.
TEST_F(KvTextTest, AddedMarkupExtendsAMergedTree) {
    struct Case {
        const char16_t *first, *added;
        LONG unite;
    };
    for (const Case& c : {Case{u"A", u"B", 1}, Case{u"a b", u"B", 1}, Case{u"a b", u"B", 0},
                          Case{u"{\\H2x;A}\\PC", u"D", 1}}) {
        SCOPED_TRACE(testing::Message()
                     << pravel::win::Utf16ToUtf8(c.first) << " + " << pravel::win::Utf16ToUtf8(c.added));
        CComPtr<IKvDbText> text = NewText();
        Fill(text, c.first);
        ASSERT_TRUE(Impl(text).IsUnited());
        const std::u16string expected = Contents(text) + c.added;
        if (c.first == std::u16string(u"A")) {
            EXPECT_EQ(expected, u"AB");
        }
        EXPECT_EQ(text->GenFromNorvFormatStrAdd(CComBSTR(c.added), c.unite), S_OK);
        EXPECT_EQ(Contents(text), expected);
        EXPECT_EQ(Impl(text).IsUnited(), c.unite != 0);
        // The extended text draws and generates again to the same contents.
        CComQIPtr<IKvDbEntity> entity(text);
        EXPECT_EQ(entity->Generate(), S_OK);
        EXPECT_EQ(Contents(text), expected);
    }
}

// The attribute definition hands the append to its own text, which is merged as every fill merges it.
TEST_F(KvTextTest, AnAttributeDefinitionAppendsToItsMergedText) {
    CComPtr<IKvAttributeDefine> def;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvAttributeDefine, &def), S_OK);
    CComQIPtr<IKvDbText> text(def);
    text->SetTxtStyle(m_ipStyle);
    text->SetTextHeight(2.5);
    ASSERT_EQ(text->GenFromNorvFormatStr(CComBSTR(u"A"), 1), S_OK);
    EXPECT_EQ(text->GenFromNorvFormatStrAdd(CComBSTR(u"B"), 1), S_OK);
    EXPECT_EQ(Contents(text), u"AB");
}

// A height of inf or 1e308 was taken, and the next generation dropped relative-height groups, whose sizes
// were no longer finite, for good; such heights are refused and the groups stay.
TEST_F(KvTextTest, HeightsWhoseGeneratedSizesAreNotFiniteAreRefused) {
    CComPtr<IKvDbText> text = NewText();
    text->SetContents(CComBSTR(u"{\\H2x;tall}"));
    for (double height :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e308, 1e200}) {
        SCOPED_TRACE(height);
        EXPECT_EQ(text->SetTextHeight(height), E_INVALIDARG);
        double kept = 0.0;
        text->GetTextHeight(&kept);
        EXPECT_EQ(kept, 2.5);
    }
    EXPECT_EQ(CComQIPtr<IKvDbEntity>(text)->Generate(), S_OK);
    EXPECT_EQ(Contents(text), u"{\\H2x;tall}");
    EXPECT_EQ(text->SetTextHeight(1e10), S_OK) << "a large height whose sizes stay finite is taken";
}

TEST_F(KvTextTest, CompositorFlagThreeInstallsTheProcessPlanningPair) {
    CComPtr<IKvDbText> text = NewText();
    EXPECT_EQ(text->SetCompositor(3), S_OK);
    EXPECT_NE(dynamic_cast<CKvCappCompositorChapter*>(Impl(text).Root()->GetCompositor()), nullptr);
    EXPECT_NE(dynamic_cast<CKvCappCompositorParagraph*>(Impl(text).Root()->GetCompsitorPara()), nullptr);
    INT flag = 0;
    text->GetCompositor(&flag);
    EXPECT_EQ(flag, 3);
    // The pair follows the flag: another flag gives the horizontal pair.
    EXPECT_EQ(text->SetCompositor(5), S_OK);
    EXPECT_NE(dynamic_cast<CKvCompositorChapter*>(Impl(text).Root()->GetCompositor()), nullptr);
    text->GetCompositor(&flag);
    EXPECT_EQ(flag, 5);
}

// A text generated again and again keeps its compositor pair when the kind stays: each generation, whatever
// the layouts before it left in the pair, must lay out and draw as a new text given the same state at once.
TEST_F(KvTextTest, AGenerationAgainLaysOutAsANewText) {
    struct Step {
        const char16_t* markup;
        double width, height;
        INT vertical, compositor;
        LONG unite;
    };
    const Step steps[] = {
        {u"Wrapped words in a narrow frame\\Pand a second paragraph of them", 12.0, 40.0, 0, 1, 1},
        {u"A", 0.0, 0.0, 0, 1, 1},
        {u"{\\H2x;big} and small\\Pnext", 0.0, 0.0, 0, 1, 0},
        {u"Long row pressed into a low frame\\Ptwo\\Pthree", 30.0, 3.0, 0, 1, 1},
        {u"0.05", 0.0, 0.0, 0, 1, 1},
        {u"Upright\\Pcolumns", 0.0, 0.0, 1, 1, 1},
        {u"Upright again, wrapped", 20.0, 6.0, 1, 1, 1},
        {u"Planning rows\\Pof a process sheet", 25.0, 20.0, 0, 3, 1},
        {u"Planning", 0.0, 0.0, 0, 3, 1},
        {u"Back to rows, wrapped in a frame", 10.0, 30.0, 0, 1, 1},
        {u"x", 0.0, 0.0, 0, 1, 1},
    };
    auto apply = [](IKvDbText* text, const Step& step) {
        text->SetAreaWidth(step.width);
        text->SetAreaHeight(step.height);
        text->SetTextDirection(step.vertical);
        text->SetCompositor(step.compositor);
    };
    struct Result {
        std::u16string markup;
        std::vector<std::string> drawn;
    };
    auto generate = [](IKvDbText* text, const Step& step) {
        EXPECT_EQ(text->GenFromNorvFormatStr(CComBSTR(step.markup), step.unite), S_OK);
        EXPECT_EQ(CComQIPtr<IKvDbEntity>(text)->Generate(), S_OK);
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().SetWorldWindow(-50, -50, 50, 50);
        CComQIPtr<IKvDisplay>(text)->Draw(device.Itf());
        // A text that once had a single row keeps asking the device whether it may draw it simply, whatever
        // its rows are now; that question is left out here, the drawing itself is compared.
        std::vector<std::string> drawn;
        for (const std::string& line : device.Obj().GetTrace())
            if (line.rfind("IsDrawSimpleText ", 0) != 0)
                drawn.push_back(line);
        return Result{Markup(text), drawn};
    };
    CComPtr<IKvDbText> reused = NewText();
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << pravel::win::Utf16ToUtf8(step.markup) << " vertical "
                                          << step.vertical << " compositor " << step.compositor);
        apply(reused, step);
        const Result again = generate(reused, step);
        CComPtr<IKvDbText> fresh = NewText();
        apply(fresh, step);
        const Result once = generate(fresh, step);
        EXPECT_EQ(again.markup, once.markup);
        EXPECT_FALSE(once.drawn.empty());
        EXPECT_EQ(again.drawn, once.drawn);
    }
}

TEST_F(KvTextTest, MarkupWritersOfAUnitedTextRebuildTheTreeForTheSearchText) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"{\\H2x;Ab}\\Pcd");
    CComBSTR find;
    ASSERT_EQ(text->GetStr4Find(&find), S_OK);
    EXPECT_EQ(std::u16string(find.m_str, find.Length()), u"Abcd");
}

// The glyph creators.

class TextCreatorTest : public KvTextTest {
protected:
    void SetUp() override {
        KvTextTest::SetUp();
        m_ipText = NewText();
        Impl(m_ipText).Root()->UpdateStyle();
        m_Att.dHeight = 2.5;
        m_Att.dEHeightRatio = 1.0;
        m_Att.dCHeightRatio = 1.0;
        m_Att.sEFontName = u"DejaVu Sans";
        m_Att.sCFontName = u"WenQuanYi Micro Hei";
    }
    std::unique_ptr<CKvGlyph> Create(HRESULT (IKvDbText::*i_Creator)(BSTR, LONG_PTR, LONG_PTR*),
                                     const char16_t* c, HRESULT i_hrExpected = S_OK) {
        LONG_PTR glyph = 0;
        EXPECT_EQ((m_ipText.p->*i_Creator)(CComBSTR(c), reinterpret_cast<LONG_PTR>(&m_Att), &glyph),
                  i_hrExpected);
        return std::unique_ptr<CKvGlyph>(reinterpret_cast<CKvGlyph*>(glyph));
    }
    CComPtr<IKvDbText> m_ipText;
    GlyphAtt m_Att;
};

TEST_F(TextCreatorTest, CharacterGlyphsTakeTheScaledHeightAndMarkBraces) {
    // The glyph is built at the attribute's height times the paper scale.
    auto one = Create(&IKvDbText::CreatCharGlyph, u"A");
    m_ipText->SetScaleChange(2.0);
    auto a = Create(&IKvDbText::CreatCharGlyph, u"A");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_GT(one->GetHeight(), 0.0);
    EXPECT_DOUBLE_EQ(a->GetHeight(), 2.0 * one->GetHeight());
    EXPECT_DOUBLE_EQ(static_cast<CKvCharGlyph*>(a.get())->GetAdvance(),
                     2.0 * static_cast<CKvCharGlyph*>(one.get())->GetAdvance());

    struct Case {
        const char16_t* text;
        int mark;
    };
    for (const Case& c : {Case{u"{", 20}, Case{u"}", 21}, Case{u"{a", 0}, Case{u"a", 0}}) {
        auto g = Create(&IKvDbText::CreatCharGlyph, c.text);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(static_cast<CKvCharGlyph*>(g.get())->GetSpecificGlyphType(), c.mark) << c.mark;
    }
    // A Chinese character takes the ratio of other characters.
    const double full = Create(&IKvDbText::CreatCharGlyph, u"\u4E2D")->GetHeight();
    m_Att.dCHeightRatio = 0.5;
    EXPECT_DOUBLE_EQ(Create(&IKvDbText::CreatCharGlyph, u"\u4E2D")->GetHeight(), full / 2.0);
}

TEST_F(TextCreatorTest, WithoutDisplayDataCharactersCarryNoMetrics) {
    m_ipText->SetIfGenerateDisplayData(0);
    auto a = Create(&IKvDbText::CreatCharGlyph, u"A");
    ASSERT_NE(a, nullptr);
    auto* ch = static_cast<CKvCharGlyph*>(a.get());
    EXPECT_EQ(ch->GetStrokeCount(), 0);
    EXPECT_EQ(ch->GetAdvance(), 0.0);
    INT flag = 1;
    m_ipText->GetIfGenerateDisplayData(&flag);
    EXPECT_EQ(flag, 0);
}

TEST_F(TextCreatorTest, ShapeCharactersAndRunsAreBuilt) {
    m_Att.sEFontName = u"simplex.fnt";
    auto shape = Create(&IKvDbText::CreatShapCharGlyph, u"A");
    ASSERT_NE(shape, nullptr);
    EXPECT_GT(shape->GetHeight(), 0.0);
    m_Att.sEFontName = u"DejaVu Sans";
    auto run = Create(&IKvDbText::CreatStringGlyph, u"AB");
    ASSERT_NE(run, nullptr);
    std::u16string text;
    run->GetText(text);
    EXPECT_EQ(text, u"AB");
    EXPECT_DOUBLE_EQ(run->GetHeight(), 2.5);
    // A roughness glyph takes null texts as empty ones.
    LONG_PTR glyph = 1;
    EXPECT_EQ(m_ipText->CreatRoughGlyph(0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, reinterpret_cast<LONG_PTR>(&m_Att), 1.0, &glyph),
              S_OK);
    ASSERT_NE(glyph, 0);
    std::unique_ptr<CKvGlyph> made(reinterpret_cast<CKvGlyph*>(glyph));
    EXPECT_EQ(CKvGlyphTools::CompCharType(made.get()), COMPCHAR_ROUGH);
    // One of no height ratio would be written in a code no reader takes back: none is made.
    EXPECT_EQ(m_ipText->CreatRoughGlyph(0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, reinterpret_cast<LONG_PTR>(&m_Att), 0.0, &glyph),
              E_FAIL);
    EXPECT_EQ(glyph, 0);
}

// The attribute commands.

TEST_F(KvTextTest, AttributeCommandsAppendTheirMarkup) {
    CComPtr<IKvDbText> text = NewText();
    text->SetTextHeight(5.0);
    struct Step {
        std::function<HRESULT(IKvDbText*)> command;
        const char16_t* appended;
    };
    const std::vector<Step> steps = {
        {[](IKvDbText* t) { return t->AddDeviation(CComBSTR(u"+0.1"), CComBSTR(u"-0.2"), 0.5, 0); },
         u"\\D\\H0.5x;+0.1^-0.2|c;"},
        {[](IKvDbText* t) { return t->AddDeviation(CComBSTR(u"+0.1"), CComBSTR(u"-0.2"), 0.5, 7); },
         u"\\D\\H0.5x;+0.1^-0.2|a;"},
        {[](IKvDbText* t) { return t->AddFractionGlyph(CComBSTR(u"1"), CComBSTR(u"2"), 0.5, 4); },
         u"\\V\\H0.5x;1^2|b;"},
        {[](IKvDbText* t) { return t->AddSuperGlyph(CComBSTR(u"a"), CComBSTR(u"b"), 3); }, u"\\Sa^b;"},
        {[](IKvDbText* t) { return t->SetCurHight(10.0); }, u"\\H2x;"},
        {[](IKvDbText* t) { return t->SetCurHight(5.0); }, u"\\H0.5x;"},
        {[](IKvDbText* t) { return t->SetCurObliqueAng(15.0); }, u"\\Q15;"},
        {[](IKvDbText* t) { return t->SetCurFontEName(CComBSTR(u"simplex.fnt")); }, u"\\Fsimplex.fnt;"},
        {[](IKvDbText* t) { return t->SetCurFontCName(CComBSTR(u"DejaVu Sans")); },
         u"\\f^DejaVu Sans|b0|i0;"},
        {[](IKvDbText* t) { return t->SetCurTxtEWidFac(0.8); }, u"\\W0.8;"},
        {[](IKvDbText* t) { return t->SetCurTxtCWidFac(1.25); }, u"\\W^1.25;"},
        {[](IKvDbText* t) { return t->SetCurColor(RGB(255, 0, 0)); }, u"\\C1;"},
        {[](IKvDbText* t) { return t->SetCurColor(RGB(1, 2, 3)); }, u"\\c197121;"},
        {[](IKvDbText* t) { return t->AddString(CComBSTR(u"xy")); }, u"xy"},
    };
    std::u16string expected;
    for (const Step& step : steps) {
        EXPECT_EQ(step.command(text), S_OK) << pravel::win::Utf16ToUtf8(step.appended);
        expected += step.appended;
        EXPECT_EQ(Contents(text), expected);
    }
    // An empty font name appends nothing.
    EXPECT_EQ(text->SetCurFontEName(CComBSTR(u"")), S_FALSE);
    EXPECT_EQ(Contents(text), expected);
}

TEST_F(KvTextTest, BoldAndItalicSwitchesNameATrueTypeFont) {
    CComPtr<IKvDbText> text = NewText();
    EXPECT_EQ(text->SetCurIfThick(1), S_OK);
    EXPECT_EQ(text->SetCurIfOblique(1), S_OK);
    EXPECT_EQ(Contents(text), u"\\fDejaVu Sans|b1|i0;\\fDejaVu Sans|b1|i1;");
    // Neither font of the style a TrueType font: nothing.
    m_ipStyle->put_EFontName(CComBSTR(u"simplex.fnt"));
    m_ipStyle->put_CFontName(CComBSTR(u"hztxt.shx"));
    CComPtr<IKvDbText> shapes = NewText();
    EXPECT_EQ(shapes->SetCurIfThick(1), S_FALSE);
    EXPECT_EQ(Contents(shapes), u"");
}

// A height command on a text of height 0 used to write "inf"; it writes the height itself.
TEST_F(KvTextTest, AHeightCommandOnATextWithoutHeightWritesNoInfinity) {
    CComPtr<IKvDbText> text = m_host.Db<IKvDbText>(DoDbText);
    EXPECT_EQ(text->SetCurHight(3.0), S_OK);
    EXPECT_EQ(Contents(text), u"\\H3;");
    // The commands' state goes with the next generation.
    text->SetTextHeight(2.5);
    text->AddString(CComBSTR(u"A"));
    CComQIPtr<IKvDbEntity>(text)->Generate();
    EXPECT_EQ(Impl(text).CurAttribute(), nullptr);
}

} // namespace
