// The AutoCAD-style markup: the reader's handling of every construct and of malformed input, the writer's
// forms, and round trips that end in the writer's normal form.
#include "src/markup/CKvAutoCadTxtParser.h"

#include "host/kv/CKvColIndexMap.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/win/CodePage.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/markup/CTxt_Parser.h"
#include "tests/markup/MarkupTestText.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A markup test text that also knows the fonts the AutoCAD codes name, so that they are not replaced by
// the defaults, and whose selection starts from the text's own attribute as a generated text's does.
class AcadText : public MarkupTestText {
public:
    AcadText() {
        Fonts().m_ERatios.emplace(u"RIROR.shx", 1.0);
        Fonts().m_ERatios.emplace(u"simplex.fnt", 1.0);
        Fonts().m_CRatios.emplace(u"Arial", 1.2);
        GlyphAttExt own;
        Chapter().GetAllAttribute(own);
        Selection().SetCurAttExt(own);
    }

    bool ReadAcad(std::u16string_view markup, int area = 0, int* o_piPair = nullptr) {
        CTxt_Parser parser;
        return parser.GenFromAutoCadFormatStr(std::u16string(markup), area, Chapter().GetDbText(), o_piPair);
    }
    std::u16string WriteAcad(int* o_piPair = nullptr) {
        CTxt_Parser parser;
        std::u16string markup;
        parser.GetAutoCadFormatStr(&Chapter(), markup, o_piPair);
        return markup;
    }
    GlyphAtt Att(std::size_t paragraph, std::size_t index) {
        GlyphAtt att;
        Glyph(paragraph, index)->GetAllAttribute(att);
        return att;
    }
    COLORREF OwnColor() {
        GlyphAtt att;
        Chapter().GetAllAttribute(att);
        return att.ulColor;
    }
};

COLORREF IndexColor(LONG index) {
    COLORREF rgb = 0;
    CKvColIndexMap::GetColRGBbyIndex(index, &rgb);
    return rgb;
}

// Reads AutoCAD markup into a new text and writes it as AutoCAD markup: the output must be the expected
// string, and reading that into another new text must write it again unchanged.
::testing::AssertionResult AcadRoundTrips(std::u16string_view markup, std::u16string_view expected,
                                          int area = 0) {
    AcadText first;
    first.ReadAcad(markup, area);
    const std::u16string once = first.WriteAcad();
    if (once != expected)
        return ::testing::AssertionFailure() << "read " << Narrow(markup) << "\n  wrote    " << Narrow(once)
                                             << "\n  expected " << Narrow(expected);
    AcadText second;
    second.ReadAcad(once, area);
    const std::u16string twice = second.WriteAcad();
    if (twice != once)
        return ::testing::AssertionFailure()
               << "read " << Narrow(once) << " again\n  wrote " << Narrow(twice);
    return ::testing::AssertionSuccess();
}

TEST(AutoCadMarkupReader, EmptyMarkupChangesNothing) {
    AcadText text;
    int pair[2] = {7, 7};
    EXPECT_FALSE(text.ReadAcad(u"", 0, pair));
    EXPECT_EQ(1, pair[0]);
    EXPECT_EQ(0, pair[1]);
    EXPECT_EQ(0u, text.Chapter().GetChildCount());
}

TEST(AutoCadMarkupReader, TextWithoutChapterReportsIncomplete) {
    CKvAutoCadTxtParser parser;
    int pair[2] = {7, 7};
    EXPECT_FALSE(parser.ReadFormatStr(u"abc", 0, nullptr, pair));
    EXPECT_EQ(0, pair[0]);
    EXPECT_EQ(1, pair[1]);
}

// The characters each string types ("/" between paragraphs, "#" for a composite), on a single-line text
// (area 0) and on a text box (area 1).
TEST(AutoCadMarkupReader, TypesTheCharactersOfEachConstruct) {
    struct Case {
        const char16_t* markup;
        int area;
        const char16_t* typed;
    };
    const Case cases[] = {
        {u"ab\\Pcd", 0, u"ab/cd"},
        {u"a\\~b", 0, u"a b"},
        {u"\\{x\\}\\\\", 0, u"{x}\\"},
        {u"{\\{}", 0, u"{"},
        {u"a\tb", 0, u"a    b"},
        {u"\\Sabc", 0, u"\\Sabc"},
        {u"\\Xy", 0, u"\\Xy"},
        {u"ab\\", 0, u"ab\\"},
        {u"\\U+00B0\\U+00b0", 0, u"\u00B0\u00B0"},
        {u"\\U+4E2Dx", 0, u"\u4E2Dx"},
        {u"\\A1;a\\pxqc;b", 0, u"ab"},
        {u"\\A1", 0, u""},
        {u"%%123", 0, u"{"},
        {u"%%65%%0661", 0, u"AB1"},
        {u"%%%", 0, u"%"},
        {u"%%%", 1, u"%%%"},
        {u"%%x", 0, u"x"},
        {u"%%123", 1, u"%%123"},
        {u"%{a", 0, u"{a"},
        // On a text box the "{" after "%" opens a group.
        {u"%{a", 1, u"%a"},
        {u"%a", 0, u"%a"},
        {u"a%", 0, u"a%"},
        {u"%%", 0, u"%"},
        {u"%%u", 1, u"%%u"},
        {u"%\\U+0041", 0, u"A"},
        {u"%\\U+0041", 1, u"A"},
        {u"\\H2x;a\\H;b", 0, u"ab"},
        {u"\\H-2;a", 0, u"-2;a"},
        {u"\\C1abc", 0, u"abc"},
        {u"\\Fnone|b1;a\\fArial|x;b", 0, u"ab"},
        {u"\\S1/2;x\\S^2;", 0, u"#x#"},
        {u"\\S;x", 0, u"x"},
    };
    for (const Case& c : cases) {
        AcadText text;
        text.ReadAcad(c.markup, c.area);
        EXPECT_EQ(std::u16string(c.typed), text.Plain()) << Narrow(c.markup) << " area " << c.area;
    }
}

// Codes that would type the character code 0 type nothing: a NUL would cut the stored markup.
TEST(AutoCadMarkupReader, CodeZeroTypesNothing) {
    for (const char16_t* markup : {u"a%%0b", u"a%%000b", u"a\\U+0000b", u"a\\U+zzzzb", u"a\\M+10000b"}) {
        AcadText text;
        text.ReadAcad(markup);
        EXPECT_EQ(u"ab", text.Plain()) << Narrow(markup);
        EXPECT_EQ(std::u16string::npos, text.Write().find(u'\0')) << Narrow(markup);
    }
    AcadText stacked;
    stacked.ReadAcad(u"\\S1%%0/2;");
    EXPECT_EQ(std::vector<std::string>{"CreatFractionGlyph \"1\" \"2\" 3 5 1"}, stacked.Calls("Creat"));
}

// "\U" without "+" and four digits is no code: the "\" is a character.
TEST(AutoCadMarkupReader, ShortUnicodeCodesAreCharacters) {
    AcadText text;
    text.ReadAcad(u"\\Ux\\U+00");
    EXPECT_EQ(u"\\Ux\\U+00", text.Plain());
}

// "\M+" takes the code page its digit names: 1 Japanese, 2 traditional Chinese, 3 Korean, 4 Johab,
// 5 simplified Chinese; any other digit the ANSI code page (936 here).
TEST(AutoCadMarkupReader, DoubleByteCodesUseTheirCodePage) {
    struct Case {
        const char16_t* markup;
        const char16_t* typed;
    };
    std::vector<Case> cases = {
        {u"\\M+182A0", u"\u3042"}, {u"\\M+2A4A4", u"\u4E2D"}, {u"\\M+3B0A1", u"\uAC00"},
        {u"\\M+5D6D0", u"\u4E2D"}, {u"\\M+9D6D0", u"\u4E2D"}, {u"%\\M+5D6D0", u"\u4E2D"},
    };
    if (IsValidCodePage(1361))
        cases.push_back({u"\\M+48861", u"\uAC00"});
    for (const Case& c : cases) {
        AcadText text;
        text.ReadAcad(c.markup);
        EXPECT_EQ(std::u16string(c.typed), text.Plain()) << Narrow(c.markup);
    }
    // Cut short, the code is no code: its "\" and the rest are characters.
    AcadText cut;
    cut.ReadAcad(u"\\M+1B2");
    EXPECT_EQ(u"\\M+1B2", cut.Plain());
    AcadText percentCut;
    percentCut.ReadAcad(u"%\\M+1B");
    EXPECT_EQ(u"M+1B", percentCut.Plain());
}

TEST(AutoCadMarkupReader, GroupsRestoreTheTextsOwnAttribute) {
    AcadText text;
    text.ReadAcad(u"{\\C1;red}plain");
    EXPECT_EQ(IndexColor(1), text.Att(0, 0).ulColor);
    EXPECT_EQ(text.OwnColor(), text.Att(0, 3).ulColor);

    AcadText outer;
    outer.ReadAcad(u"\\C1;{x}y");
    EXPECT_EQ(IndexColor(1), outer.Att(0, 0).ulColor);
    EXPECT_EQ(outer.OwnColor(), outer.Att(0, 1).ulColor);

    AcadText nested;
    nested.ReadAcad(u"{\\C1;a{\\C3;b}c}d");
    EXPECT_EQ(IndexColor(1), nested.Att(0, 0).ulColor);
    EXPECT_EQ(IndexColor(3), nested.Att(0, 1).ulColor);
    EXPECT_EQ(IndexColor(1), nested.Att(0, 2).ulColor);
    EXPECT_EQ(nested.OwnColor(), nested.Att(0, 3).ulColor);
}

// Groups nest as deep as the input goes without harm; an unterminated group ends at the string's end.
TEST(AutoCadMarkupReader, DeepAndUnterminatedGroups) {
    const std::u16string deep = std::u16string(3000, u'{') + u"\\C1;a" + std::u16string(3000, u'}') + u"b";
    AcadText text;
    text.ReadAcad(deep);
    EXPECT_EQ(u"ab", text.Plain());
    EXPECT_EQ(IndexColor(1), text.Att(0, 0).ulColor);
    EXPECT_EQ(text.OwnColor(), text.Att(0, 1).ulColor);

    AcadText open;
    open.ReadAcad(u"{\\C1;abc");
    EXPECT_EQ(u"abc", open.Plain());
    EXPECT_EQ(IndexColor(1), open.Att(0, 2).ulColor);
}

TEST(AutoCadMarkupReader, AttributeCodes) {
    constexpr double h = MarkupTestText::kHeight;
    AcadText heights;
    heights.ReadAcad(u"\\H2x;a\\H0x;b\\H7;c\\H0.5x}d");
    // The "}" that ends the number closes a group: the text's own height is back.
    EXPECT_EQ((std::vector<double>{2 * h, 2 * h, 7.0, h}), heights.Heights());

    AcadText spacing;
    spacing.ReadAcad(u"\\T0.5;a\\T2;b\\T5;c");
    // A tracking factor below 0.75 changes nothing: "a" keeps the text's own spacing; 2 sets the spacing 1.
    GlyphAtt own;
    spacing.Chapter().GetAllAttribute(own);
    EXPECT_DOUBLE_EQ(0.0, own.dXIntFac);
    EXPECT_DOUBLE_EQ(0.0, spacing.Att(0, 0).dXIntFac);
    EXPECT_DOUBLE_EQ(1.0, spacing.Att(0, 1).dXIntFac);
    EXPECT_DOUBLE_EQ(1.0, spacing.Att(0, 2).dXIntFac);

    AcadText look;
    look.ReadAcad(u"\\W0.8;\\Q15;\\L\\Oa\\l\\ob");
    const GlyphAtt a = look.Att(0, 0);
    EXPECT_DOUBLE_EQ(0.8, a.dEWidFac);
    EXPECT_DOUBLE_EQ(0.8, a.dCWidFac);
    EXPECT_NEAR(15.0 * std::numbers::pi / 180.0, a.dObliqueAng, 1e-12);
    EXPECT_EQ(1, a.iIfDownLine);
    EXPECT_EQ(1, a.iIfOverLine);
    EXPECT_EQ(0, look.Att(0, 1).iIfDownLine);
    EXPECT_EQ(0, look.Att(0, 1).iIfOverLine);

    AcadText colours;
    colours.ReadAcad(u"\\C0;a\\C256;b\\c255;c\\C300;d");
    EXPECT_EQ(kGlyphColorByBlock, colours.Att(0, 0).ulColor);
    EXPECT_EQ(kGlyphColorByLayer, colours.Att(0, 1).ulColor);
    EXPECT_EQ(255u, colours.Att(0, 2).ulColor);
    EXPECT_EQ(255u, colours.Att(0, 3).ulColor);

    AcadText underline;
    underline.ReadAcad(u"%%uab");
    EXPECT_EQ(1, underline.Att(0, 0).iIfDownLine);
    AcadText boxUnderline;
    boxUnderline.ReadAcad(u"%%uab", 1);
    EXPECT_EQ(0, boxUnderline.Att(0, 0).iIfDownLine);
}

// Numbers beyond the double range, and "\c" values with the by-layer or by-block bit, set nothing.
TEST(AutoCadMarkupReader, OutOfRangeNumbersSetNothing) {
    AcadText text;
    text.ReadAcad(u"\\H1e999;a\\H1e300x;\\H1e300x;b\\W1e999;\\Q1e999;c\\c4294967295;d\\C99999999999;e");
    EXPECT_EQ(u"abcde", text.Plain());
    const GlyphAtt own = text.Att(0, 0);
    EXPECT_DOUBLE_EQ(MarkupTestText::kHeight, own.dHeight);
    for (std::size_t i = 2; i < 5; ++i) {
        const GlyphAtt att = text.Att(0, i);
        EXPECT_TRUE(std::isfinite(att.dHeight));
        EXPECT_TRUE(std::isfinite(att.dEWidFac));
        EXPECT_TRUE(std::isfinite(att.dObliqueAng));
        EXPECT_EQ(text.OwnColor(), att.ulColor);
    }
}

TEST(AutoCadMarkupReader, FontCodes) {
    AcadText shape;
    shape.ReadAcad(u"\\Fgdt,gbcbig;a\\Ftxt|c0;b");
    EXPECT_EQ(CString(u"RIROR.shx"), shape.Att(0, 0).sEFontName);
    EXPECT_EQ(CString(u"gbcbig.shx"), shape.Att(0, 0).sCFontName);
    EXPECT_EQ(CString(u"txt.shx"), shape.Att(0, 1).sEFontName);

    AcadText trueType;
    trueType.Fonts().m_UniqueNames.emplace(u"Mono Sys", u"Mono|{%}^\\");
    trueType.ReadAcad(u"\\fArial|b1|i0|c0|p34;a\\fArial|i1;b\\fMono Sys;c");
    const GlyphAtt a = trueType.Att(0, 0);
    EXPECT_EQ(CString(u"Arial"), a.sEFontName);
    EXPECT_EQ(CString(u"Arial"), a.sCFontName);
    EXPECT_EQ(700, a.iIfThick);
    EXPECT_EQ(0, a.iIfOblique);
    EXPECT_EQ(400, trueType.Att(0, 1).iIfThick);
    EXPECT_EQ(1, trueType.Att(0, 1).iIfOblique);
    EXPECT_EQ(CString(u"Mono|{%}^\\"), trueType.Att(0, 2).sEFontName);
    EXPECT_EQ(0, trueType.Att(0, 2).iIfOblique);
}

// A shape-font name from markup is a file name: a name with a path is not looked up in the font folders,
// so markup cannot list a file outside them.
TEST(AutoCadMarkupReader, ShapeFontNamesAreBareFileNames) {
    KvTestFontFolder folder;
    const pravel::test::Bytes font = pravel::test::ShxWriter::Shapes(KvTestFontFolder::EFont());
    folder.Write(folder.Extra() / "inside.shx", font);
    folder.Write(folder.Root() / "outside.shx", font);
    CComPtr<IKvFontLib> lib = KvCreateTestFontLib(folder);
    ASSERT_NE(nullptr, lib);
    lib->SetDefShxFilePath(CComBSTR(KvTestFontFolder::ToCString(folder.Extra()).GetString()));
    {
        KvTestTree tree;
        tree.Chapter().SetTxtHeight(5.0);
        tree.Chapter().SetEditState(false);
        CTxt_Parser parser;
        parser.GenFromAutoCadFormatStr(u"\\Finside;a\\F../outside;b\\F..\\\\outside;c", 0, &tree.Text(),
                                       nullptr);
        CKvFontManager* engine = KvGetFontManager();
        ASSERT_NE(nullptr, engine);
        EXPECT_EQ(KVFONT_OK, engine->FindFont(u"inside.shx", FONTKIND_E));
        EXPECT_NE(KVFONT_OK, engine->FindFont(u"../outside.shx", FONTKIND_E));
        EXPECT_NE(KVFONT_OK, engine->FindFont(u"..\\outside.shx", FONTKIND_E));
    }
    CKvGlobalData::SetFontlib(nullptr);
}

TEST(AutoCadMarkupReader, StackedTexts) {
    struct Case {
        const char16_t* markup;
        const char* call;
    };
    const Case cases[] = {
        {u"\\S1/2;", "CreatFractionGlyph \"1\" \"2\" 3 5 1"},
        {u"\\S1#2;", "CreatFractionGlyph \"1\" \"2\" 4 5 1"},
        // The fraction stands at the height before the relative height code, which gives its ratio.
        {u"\\H0.7x;\\S1/2;", "CreatFractionGlyph \"1\" \"2\" 3 5 0.7"},
        {u"\\H2;\\H0.5x;\\S1/2;", "CreatFractionGlyph \"1\" \"2\" 3 2 0.5"},
        // A super/subscript is made at twice the current height.
        {u"\\S+0.1^-0.2;", "CreatSuperGlyph \"+0.1\" \"-0.2\" 8 10"},
        {u"\\S1\\/2/3\\;;", "CreatFractionGlyph \"1/2\" \"3;\" 3 5 1"},
        // A "%" that starts no code stays in the stacked text.
        {u"\\S%%d%a/%%%;", "CreatFractionGlyph \"\\u00B0%a\" \"%\" 3 5 1"},
        {u"\\Sab;", "CreatFractionGlyph \"ab\" null 3 5 1"},
        {u"\\S1/2", "CreatFractionGlyph \"1\" \"2\" 3 5 1"},
        {u"\\Sx\\", "CreatFractionGlyph \"x\" null 3 5 1"},
        {u"\\S^2;", "CreatSuperGlyph null \"2\" 8 10"},
    };
    for (const Case& c : cases) {
        AcadText text;
        text.ReadAcad(c.markup);
        EXPECT_EQ(std::vector<std::string>{c.call}, text.Calls("Creat")) << Narrow(c.markup);
        EXPECT_EQ(u"#", text.Plain()) << Narrow(c.markup);
    }
    // The text after a stack keeps the height the "\H" code set before it.
    constexpr double h = MarkupTestText::kHeight;
    AcadText after;
    after.ReadAcad(u"\\H0.5x;\\S1/2;a");
    EXPECT_NEAR(h / 2, after.Heights()[1], 1e-9);
}

// The special characters of "%%d", "%%c" and "%%p" (and of the empty set and plus-minus signs they stand
// for) are the current font's, on a single-line text and on a text box alike.
TEST(AutoCadMarkupReader, SpecialCharactersOfTheCurrentFont) {
    for (int area : {0, 1}) {
        AcadText text;
        text.ReadAcad(u"%%d%%D%%p%%c\u2205\u00B1", area);
        const std::u16string typed = text.Plain();
        ASSERT_EQ(6u, typed.size());
        EXPECT_EQ(u'\u00B0', typed[0]);
        EXPECT_EQ(typed[0], typed[1]);
        EXPECT_EQ(u'\u00B1', typed[2]);
        EXPECT_EQ(typed[3], typed[4]);
        EXPECT_EQ(typed[2], typed[5]);
    }
}

TEST(AutoCadMarkupWriter, BrokenTreeLeavesTheOutput) {
    AcadText text;
    text.ReadAcad(u"ab\\Pcd");
    // A chapter child outside every paragraph, as in a merged tree.
    text.Chapter().Insert(text.Paragraph(0), new CKvGlyph());
    std::u16string output = u"kept";
    int pair[2] = {7, 7};
    CTxt_Parser parser;
    parser.GetAutoCadFormatStr(&text.Chapter(), output, pair);
    EXPECT_EQ(u"kept", output);
    EXPECT_EQ(0, pair[0]);
    EXPECT_EQ(1, pair[1]);
}

// Trees read from library markup, written as AutoCAD markup (text fonts Arial and SimSun, height 5). The
// composite kinds are written by the text entity's tests, whose texts make them.
TEST(AutoCadMarkupWriter, WritesEachGlyph) {
    struct Case {
        const char16_t* library;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"ab", u"ab"},
        {u"a\\Pb", u"a\\Pb"},
        {u"%{%\\%}", u"\\{\\\\\\}"},
        {u"%d%p%c%x", u"%%D%%P%%C\\U+00D7"},
        // The first glyph with overrides also writes its font: the font kind last written starts as the C
        // font's, and the text's C font differs from its E font.
        {u"a{\\C1;b}c", u"a{\\fArial|b0|i0|c0|p0;\\C1;b}c"},
        {u"a{\\C1;bc}", u"a{\\fArial|b0|i0|c0|p0;\\C1;bc}"},
        {u"{\\H2x;\\Q15;\\W0.8;\\T0.5;\\O\\La}", u"{\\fArial|b0|i0|c0|p0;\\H2x;\\Q15;\\W0.8;\\T1.5;\\O\\La}"},
        {u"{\\c1193046;a\\C256;b\\C0;c}", u"{\\fArial|b0|i0|c0|p0;\\c1193046;a\\C256;b\\C0;c}"},
        {u"{\\Fsimplex.fnt;a\\FRIROR.shx;b}", u"{\\Fgbcbig|c0;a\\Fgdt|c0;b}"},
        {u"{\\fArial|b1|i1;a}", u"{\\fArial|b1|i1|c0|p0;a}"},
    };
    for (const Case& c : cases) {
        AcadText text;
        text.Fonts().m_ERatios.emplace(u"simplex.fnt", 1.0);
        text.Read(c.library);
        EXPECT_EQ(std::u16string(c.written), text.WriteAcad()) << Narrow(c.library);
    }
}

// In a text whose E and C fonts are the same, a colour override opens a group with the colour alone.
TEST(AutoCadMarkupWriter, ColourGroupOfATextInOneFont) {
    AcadText text;
    text.Chapter().SetTxtFontCName(u"Arial");
    text.Read(u"{\\C1;a}bc");
    EXPECT_EQ(u"{\\C1;a}bc", text.WriteAcad());
}

// AutoCAD strings read and written give the writer's normal form, which stays on a second round.
TEST(AutoCadMarkup, RoundTripsEndInTheNormalForm) {
    struct Case {
        const char16_t* markup;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"", u""},
        {u"plain text", u"plain text"},
        {u"line 1\\Pline 2\\P", u"line 1\\Pline 2\\P"},
        {u"\\{x\\}\\\\", u"\\{x\\}\\\\"},
        {u"a\\~b\tc", u"a b    c"},
        {u"%%d%%p%%c", u"%%D%%P%%C"},
        {u"\\U+00D7\\U+4E2D", u"\\U+00D7\u4E2D"},
        {u"{\\C1;red} plain", u"{\\fArial|b0|i0|c0|p0;\\C1;red} plain"},
        {u"\\H2x;big", u"{\\fArial|b0|i0|c0|p0;\\H2x;big}"},
        {u"{\\H0.5x;small}big", u"{\\fArial|b0|i0|c0|p0;\\H0.5x;small}big"},
        {u"\\Q15;\\W0.8;\\T2;\\Lslant", u"{\\fArial|b0|i0|c0|p0;\\Q15;\\W0.8;\\T2;\\Lslant}"},
        {u"\\fArial|b1|i0|c0|p34;bold", u"{\\fArial|b1|i0|c0|p0;bold}"},
        {u"\\Ftxt;shx", u"{\\Ftxt|c0;shx}"},
        {u"\\A1;\\pxqc;aligned", u"aligned"},
        {u"{\\C0;a\\C256;b}", u"{\\fArial|b0|i0|c0|p0;\\C0;a\\C256;b}"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(AcadRoundTrips(c.markup, c.written));
}

// The special characters by font kind, for a text and for one character.
TEST(AutoCadMarkupParser, SpecialCharacterCodes) {
    CKvAutoCadTxtParser parser;
    CString code = u"kept";
    EXPECT_TRUE(parser.GetSpecialCharCode(0x00D7, code, u"Arial"));
    EXPECT_EQ(CString(u"\\U+00D7"), code);
    code = u"kept";
    EXPECT_FALSE(parser.GetSpecialCharCode(0x00D7, code, u"simplex.fnt"));
    EXPECT_EQ(CString(u"kept"), code);
    EXPECT_TRUE(parser.GetSpecialCharCode(0x2205, code, u"txt.shx"));
    EXPECT_EQ(CString(u"%%C"), code);

    CString trueType = u"5\u00D7\u00D8x\u00B0";
    parser.EncodeSpecialChars(trueType, u"Arial");
    EXPECT_EQ(CString(u"5x%%Cx%%D"), trueType);
    CString shape = u"max 5x\u00F8\u00B1";
    parser.EncodeSpecialChars(shape, u"simplex.fnt");
    EXPECT_EQ(CString(u"max 5x%%C%%P"), shape);

    CString escaped;
    parser.EscapeChars(u"{\\", escaped, {u'\\', u'{'});
    EXPECT_EQ(CString(u"\\{\\\\"), escaped);
}

} // namespace
