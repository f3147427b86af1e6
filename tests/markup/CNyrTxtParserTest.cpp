// The library markup: round trips of the written forms, the reader's handling of every construct and of
// malformed markup, the writer's groups and attribute codes, the composite codes through their records, and
// the search text.
#include "src/markup/CNyrTxtParser.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/markup/CTxt_Parser.h"
#include "tests/markup/MarkupTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Heights = std::vector<double>;

// Every string is written exactly as read, and read again it writes the same (text height 5, fonts Arial
// and SimSun).
TEST(LibraryMarkup, WrittenFormsRoundTripExactly) {
    const char16_t* const cases[] = {
        u"",
        u"abc",
        u"a{\\H2x;\\Lb}c",
        u"a{\\H2x;b\\Lc}d",
        u"x\\Py",
        u"\\P\\Pa\\P",
        u"{\\H2x;a\\Pb}c",
        u"%%%\\%{%}^|;$@\n",
        u"{\\H0.5x;a\\H3x;b\\H0.333333x;c}",
        u"{\\Q15;a\\Q-30;b}c",
        u"{\\Q0.5;a\\Q-12.25;b}c",
        u"{\\W0.8;a\\W^1.5;b\\W1.2^0.9;c}",
        u"{\\T0.5;a\\O\\M\\Lb\\o\\m\\lc}",
        u"{\\H2x;a\\T0.5;b\\T0;c}",
        u"{\\C1;r\\C256;l\\C0;b\\c1193046;x}",
        u"{\\Ftxt.shx;ab\\F^gbcbig.shx;\u4E2D}c",
        u"{\\fMono%|%{%%%}%^%\\|b0|i0;t\\f^SimSun|b1|i1;u}",
        u"%d%p%c%x",
        u"\u4E2D\u6587 and \u00E9",
    };
    for (const char16_t* markup : cases)
        EXPECT_TRUE(RoundTrips(markup));
}

// Forms the writer normalises: the string read gives another string, which then stays.
TEST(LibraryMarkup, ReadFormsNormalise) {
    struct Case {
        const char16_t* markup;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"a\r\nb", u"a\\Pb"},
        {u"a\\pb", u"a\\Pb"},
        {u"a\rb", u"ab"},
        {u"{\\H10;a}", u"{\\H2x;a}"},
        {u"{\\H2x;a}{\\H2x;b}", u"{\\H2x;ab}"},
        {u"{\\c255;r}", u"{\\C1;r}"},
        {u"{\\fArial|b1|i0;b}", u"{\\f^SimSun|b1|i0;b}"},
        {u"\\B1;\\E2;\\t3;\\G4;a", u"a"},
        {u"a\\\\b\\{c\\zd", u"abcd"},
        // An unknown font falls back to the text's own with the library's height ratio, and "|b0" is the
        // normal weight 400: the markup carries neither, so both glyphs show as the text.
        {u"\\Fnone.shx;a\\fArial|b0|i0;b", u"ab"},
        // The spacing that the inner group's end restores.
        {u"{\\H2x;a{\\T0.5;b}c}", u"{\\H2x;a\\T0.5;b\\T0;c}"},
        {u"{\\H2x;a}\\Pb", u"{\\H2x;a\\P}b"},
        {u"a%qb%", u"ab"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RoundTrips(c.markup, c.written));
}

TEST(LibraryMarkupReader, EmptyMarkupChangesNothing) {
    MarkupTestText text;
    int pair[2] = {7, 7};
    EXPECT_FALSE(text.Read(u"", pair));
    EXPECT_EQ(1, pair[0]);
    EXPECT_EQ(0, pair[1]);
    EXPECT_TRUE(text.Chapter().GetChildList().empty());
    EXPECT_TRUE(text.Read(u"a", pair));
    EXPECT_EQ(1, pair[1]);
}

TEST(LibraryMarkupReader, ATextWithoutChapterIsNotComplete) {
    MarkupTestText text;
    text.Tree().Text().m_pRoot = nullptr;
    int pair[2] = {7, 7};
    CTxt_Parser parser;
    EXPECT_FALSE(parser.GenFromNorvFormatStr(u"abc", &text.Tree().Text(), 0, pair));
    EXPECT_EQ(0, pair[0]);
    EXPECT_EQ(1, pair[1]);
    EXPECT_FALSE(parser.GenFromNorvFormatStr(u"abc", nullptr, 0, pair));
}

TEST(LibraryMarkupReader, GroupsSaveAndRestoreTheCurrentAttribute) {
    struct Case {
        const char16_t* markup;
        Heights heights;
    };
    const Case cases[] = {
        {u"a{\\H2x;b}c", {5, 10, 5}},
        {u"\\H2x;a}b", {10, 5}}, // a "}" without "{" restores the text's attribute
        {u"a{\\H2x;b", {5, 10}}, // an unclosed "{" leaves the group's attribute
        {u"{\\H2x;a{\\H2x;b}c}d", {10, 20, 10, 5}},
        {u"{\\H3;a\\H2x;b}", {3, 6}},
        // A glyph typed at a new paragraph's start is compared with the glyph before the break, whose
        // attributes it would inherit, not with the empty paragraph, which answers with the text's own.
        {u"{\\H2x;a}\\Pb", {10, 5}},
        {u"{\\H2x;a}\\P\\P\\Pb", {10, 5}},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        EXPECT_EQ(c.heights, text.Heights()) << Narrow(c.markup);
    }
}

// Groups nested beyond the kept depth still close in order; the text after them has the text's attribute.
TEST(LibraryMarkupReader, DeepGroupsAreBounded) {
    const std::size_t depth = CNyrTxtParser::kMaxGroupDepth + 50;
    const std::u16string markup =
        std::u16string(depth, u'{') + u"\\H2x;a" + std::u16string(depth, u'}') + u"b";
    MarkupTestText text;
    text.Read(markup);
    EXPECT_EQ((Heights{10, 5}), text.Heights());
    EXPECT_EQ(u"{\\H2x;a}b", text.Write());
}

TEST(LibraryMarkupReader, ParagraphBreaks) {
    struct Case {
        const char16_t* markup;
        const char16_t* plain;
    };
    const Case cases[] = {
        {u"a\r\nb", u"a/b"}, {u"a\rb", u"ab"}, {u"a\nb", u"a\nb"}, {u"a\\Pb", u"a/b"},
        {u"a\\pb", u"a/b"},  {u"\\P", u"/"},   {u"a\r", u"a"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        EXPECT_EQ(std::u16string(c.plain), text.Plain()) << Narrow(c.markup);
    }
}

// "\P" breaks a paragraph whatever the chapter's frame: a text without editor height or reported area width
// keeps its paragraphs when it is read again.
TEST(LibraryMarkupReader, BackslashPBreaksWithoutAFrame) {
    MarkupTestText text;
    ASSERT_EQ(0.0, text.Chapter().GetEditorHeight());
    ASSERT_EQ(0.0, text.Chapter().GetReportedAreaWidth());
    text.Read(u"one\\Ptwo");
    EXPECT_EQ(u"one/two", text.Plain());
    EXPECT_EQ(2u, text.Chapter().GetChildCount());
}

TEST(LibraryMarkupReader, EscapesAndSpecialCharacters) {
    MarkupTestText text;
    text.Read(u"%%%\\%{%}%d%p%x%c%q%");
    EXPECT_EQ(u"%\\{}\u00B0\u00B1\u00D7\u03C6", text.Plain()) << "Arial draws the diameter as phi";
}

TEST(LibraryMarkupReader, AttributeCodes) {
    struct Case {
        const char16_t* markup;
        LONG id;
        double value; // the attribute of the last character, numbers only
    };
    const double degree = std::numbers::pi / 180.0;
    const Case cases[] = {
        {u"\\H7;a", GAID_HEIGHT, 7.0},
        {u"\\H0.5x;a", GAID_HEIGHT, 2.5},
        {u"\\H0;a", GAID_HEIGHT, 5.0},
        {u"\\H0x;a", GAID_HEIGHT, 5.0},
        {u"\\H;a", GAID_HEIGHT, 5.0},
        {u"\\H1e999x;a", GAID_HEIGHT, 5.0},
        {u"\\H1e300x;\\H1e300x;a", GAID_HEIGHT, 5e300},
        {u"\\Q15;a", GAID_OBLIQUEANG, 15 * degree},
        {u"\\Q15;\\Q0;a", GAID_OBLIQUEANG, 0.0},
        {u"\\T0.25;a", GAID_XINTFAC, 0.25},
        {u"\\T0.00001;a", GAID_XINTFAC, 0.0},
        {u"\\T0.5;\\T0;a", GAID_XINTFAC, 0.0}, // a spacing of 0 is written so, and reads back
        {u"\\W0.5;a", GAID_EWIDFAC, 0.5},
        {u"\\W^0.5;a", GAID_CWIDFAC, 0.5},
        {u"\\W0.5^0.25;a", GAID_CWIDFAC, 0.25},
        {u"\\W0^2;a", GAID_EWIDFAC, 1.0},
        {u"\\L\\M\\Oa", GAID_IFDOWNLINE, 1.0},
        {u"\\L\\la", GAID_IFDOWNLINE, 0.0},
        {u"\\fTimes|b1|i1;a", GAID_IFTHICK, 700.0},
        {u"\\fTimes|b0|i1;a", GAID_IFTHICK, 400.0},
        {u"\\fTimes|b1|i1;a", GAID_IFOBLIQUE, 1.0},
        {u"\\fTimes|b1;a", GAID_IFTHICK, 0.0},
        {u"\\fTimes;a", GAID_IFTHICK, 0.0},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        const auto& glyphs = text.Paragraph(0)->GetChildList();
        GlyphAtt att;
        glyphs.back()->GetAllAttribute(att);
        CComVariant value;
        att.GetValue(c.id, &value);
        if (value.vt == VT_BOOL)
            value = value.boolVal != 0 ? 1.0 : 0.0;
        ASSERT_EQ(S_OK, VariantChangeType(&value, &value, 0, VT_R8));
        EXPECT_DOUBLE_EQ(c.value, value.dblVal) << Narrow(c.markup);
    }
}

// A code with several fields ends at its terminator whether its values are taken or refused.
TEST(LibraryMarkupReader, ARefusedWidthFactorStillEndsItsCode) {
    for (const char16_t* markup : {u"\\W0^0.5;abc", u"\\W0^2;abc", u"\\W0;abc", u"\\W^0;abc"}) {
        MarkupTestText text;
        text.Read(markup);
        EXPECT_EQ(u"abc", text.Plain()) << Narrow(markup);
    }
}

TEST(LibraryMarkupReader, FontCodes) {
    struct Case {
        const char16_t* markup;
        const char16_t* eFont;
        const char16_t* cFont;
        const char16_t* plain;
    };
    const Case cases[] = {
        {u"\\Ftxt.shx;abc", u"txt.shx", u"SimSun", u"abc"},
        {u"\\Ftxt.ttf;abc", u"Arial", u"SimSun", u"abc"},
        {u"\\Ftxt.SHX;abc", u"Arial", u"SimSun", u"abc"},
        {u"\\Ftxt;abc", u"Arial", u"SimSun", u"abc"},
        {u"\\F^gbcbig.shx;a", u"Arial", u"gbcbig.shx", u"a"},
        {u"\\Ftxt.shxa", u"txt.shx", u"SimSun", u"a"},
        {u"\\F;a", u"Arial", u"SimSun", u"a"},
        {u"\\F%qtxt.shx;a", u"Arial", u"SimSun", u"a"},
        {u"\\Ftxt{.shx;}a", u"Arial", u"SimSun", u".shx;a"},
        // A name the font library does not know falls back to its default of the same kind.
        {u"\\Fnone.shx;a", u"Arial", u"SimSun", u"a"},
        {u"\\F^none.shx;a", u"Arial", u"SimSun", u"a"},
        {u"\\fTimes|b0|i0;a", u"Times", u"SimSun", u"a"},
        {u"\\f^Times|b0|i0;a", u"Arial", u"SimSun", u"a"},
        {u"\\f|b0|i0;a", u"Arial", u"SimSun", u"a"},
        {u"\\fTi|x0|i0;a", u"Arial", u"SimSun", u"a"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Fonts().m_ERatios.emplace(u"Times", 1.0);
        text.Read(c.markup);
        GlyphAtt att;
        text.Paragraph(0)->GetChildList().back()->GetAllAttribute(att);
        EXPECT_EQ(CString(c.eFont), att.sEFontName) << Narrow(c.markup);
        EXPECT_EQ(CString(c.cFont), att.sCFontName) << Narrow(c.markup);
        EXPECT_EQ(std::u16string(c.plain), text.Plain()) << Narrow(c.markup);
    }
}

// Font names read back as the writer escapes them: "\F" reads "%|" as "\f" does, where it used to give up
// the code and lose the font, and a ";" in a name is written "%;" rather than ending the code.
TEST(LibraryMarkup, FontNamesWithReservedCharactersReadBack) {
    struct Case {
        const char16_t* name;
        const char16_t* markup;
    };
    const Case cases[] = {
        {u"a|b.shx", u"{\\Fa%|b.shx;y}"},
        {u"Semi;colon", u"{\\fSemi%;colon|b0|i0;y}"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Fonts().m_ERatios.emplace(c.name, 1.0);
        text.Read(c.markup);
        EXPECT_EQ(std::u16string(c.markup), text.Write()) << Narrow(c.name);
    }
}

TEST(LibraryMarkupReader, Colours) {
    struct Case {
        const char16_t* markup;
        DWORD colour;
    };
    // The text's own colour is 0x00123456; index 1 is red, RGB(255, 0, 0).
    const Case cases[] = {
        {u"\\C0;a", 0x00123456 | kGlyphColorByBlock},
        {u"\\C256;a", 0x00123456 | kGlyphColorByLayer},
        {u"\\C1;a", 0x000000FF},
        {u"\\C300;a", 0x00123456},
        {u"\\C;a", 0x00123456},
        {u"\\C1x;a", 0x00123456},
        {u"\\c255;a", 0x000000FF}, // an RGB the map knows as an index is applied too
        {u"\\c1193046;a", 0x00123456},
        // A value with the by-layer or by-block bit is no colour value: it would be written "\\C256;" or
        // "\\C0;" and read back as another colour.
        {u"\\c99999999999;a", 0x00123456},
        {u"\\c1192593043;a", 0x00123456},
        {u"\\c536870912;a", kGlyphColorForeground},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Chapter().SetTxtColor(0x00123456);
        text.Read(c.markup);
        GlyphAtt att;
        text.Paragraph(0)->GetChildList().back()->GetAllAttribute(att);
        EXPECT_EQ(c.colour, att.ulColor) << Narrow(c.markup);
    }
}

TEST(LibraryMarkupReader, CompositeCodesReachTheFactory) {
    struct Case {
        const char16_t* markup;
        const char* call;
    };
    const Case cases[] = {
        {u"\\D\\H0.7x;-0.01^+0.02|a;", "CreatDeviGlyph \"+0.02\" \"-0.01\" 2 5 0.7"},
        {u"\\D\\H0.7x;+0.02^-0.01|c;", "CreatDeviGlyph \"+0.02\" \"-0.01\" 0 5 0.7"},
        {u"\\V\\H0.5x;1^2|b;", "CreatFractionGlyph \"1\" \"2\" 4 5 0.5"},
        {u"\\V\\H0.5x;1%^^2%;|a;", "CreatFractionGlyph \"1^\" \"2;\" 3 5 0.5"},
        {u"\\S1^2;", "CreatSuperGlyph \"1\" \"2\" 8 5"},
        {u"\\S%d^%c;", "CreatSuperGlyph \"\\u00B0\" \"\\u03C6\" 8 5"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        const std::vector<std::string> calls = text.Calls("Creat");
        ASSERT_EQ(1u, calls.size()) << Narrow(c.markup);
        EXPECT_EQ(c.call, calls.front());
    }
}

// A malformed composite code creates no glyph; reading goes on after it.
TEST(LibraryMarkupReader, MalformedCompositesCreateNothing) {
    struct Case {
        const char16_t* markup;
        const char16_t* plain;
    };
    const Case cases[] = {
        {u"\\D\\H0.7x;1^2|a", u""},             // cut off before its ";"
        {u"\\D\\H0.7x;1^2|aX;b", u"b"},         // no ";" after the kind
        {u"\\D\\H0.7x;1^2|q;b", u"b"},          // unknown kind
        {u"\\D\\H0x;1^2|a;b", u"b"},            // a zero ratio: skipped to its ";"
        {u"\\R\\Hx;1^0^2^a^b^c^d^e^f;x", u"x"}, // an empty ratio
        {u"\\D1^2|a;b", u"b"},                  // no ratio: skipped to its ";"
        {u"\\D\\H0.7;1^2|a;b", u";1^2|a;b"},
        {u"\\D\\H0.7x1^2|a;b", u"b"},
        {u"\\D\\H0.7x;1|2^a;b", u"b"}, // "|" in the upper text
        {u"\\D\\H0.7x;1{^2|a;b", u"^2|a;b"},
        {u"\\D\\H0.7x;1;^2|a;b", u"^2|a;b"},
        {u"\\V\\H0.5x;1^2|c;b", u"b"},
        {u"\\S1;b", u"b"},
        {u"\\S1^2", u""},
        {u"\\R\\H1x;1^0^2^a^b^c^d^e;x", u"x"},
        {u"\\$\\H1x;1^2^;x", u"x"},
        {u"\\~\\H1x;1^2;x", u"x"},
        {u"\\#\\H1x;1^a^b^c^d^e$f$g$h$", u""},
        {u"\\#\\H1x;1^a^b^c^d^e$f$g$h$i$j$k$0^0^0^0^x;y", u"y"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        EXPECT_TRUE(text.Composites().empty()) << Narrow(c.markup);
        EXPECT_EQ(std::u16string(c.plain), text.Plain()) << Narrow(c.markup);
    }
}

// Every composite code goes through its record and back to the same markup.
TEST(LibraryMarkup, CompositeCodesRoundTripThroughTheirRecords) {
    const char16_t* const cases[] = {
        u"\\D\\H0.7x;+0.02^-0.01|a;",
        u"\\D\\H0.5x;0.1^0|b;",
        u"\\D\\H0.6x;0^-0.1|c;",
        u"\\V\\H0.5x;1^2|a;",
        u"\\V\\H0.5x;%{1%}^%\\2%%|b;",
        u"\\S%;^%|;",
        u"\\R\\H0.8x;3^1^-2^Ra 3.2^1.6%;^%^^cap^%c^0.8;",
        u"\\$\\H0.7x;25.4^25.4^%c^ H7^0^%p^+0.021^0^1^2^3^4^H^h^;",
        u"\\~\\H1x;1^2^3^4^5^-1^-7^a^b^c^d^e^f^g^h^caption^s1^s2^i1^i2^1^3^;",
        u"\\#\\H1x;2^0.05^0.1^%c^p2^5%%$%$x$top %{n%}$%;bottom$A$B%^$C%|$1^3^12^1^;",
        u"\\#\\H1x;1^a^^^^$$$$$$$0^0^25.4^0^;",
        u"%@abc%3%b",
        u"%@50%%%0%b",
    };
    for (const char16_t* markup : cases) {
        MarkupTestText text;
        text.Read(markup);
        ASSERT_EQ(1u, text.Composites().size()) << Narrow(markup);
        EXPECT_EQ(std::u16string(markup), text.Composites().front()) << Narrow(markup);
    }
}

// The "$"-ended fields decode their escapes and special codes like the other fields: "%{" reads as "{" and
// "%$" as a "$" inside the field, so that these fields survive a round trip.
TEST(LibraryMarkupReader, DollarFieldsDecodeTheirEscapes) {
    MarkupTestText text;
    text.Read(u"\\#\\H1x;2^a^b^c^d^%{p%}$%$q$%c$%;$%^$%%$x%y$1^3^12.5^1^;");
    const std::vector<std::string> calls = text.Calls("CreateGeoTolGryph");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(
        "CreateGeoTolGryph 2 \"a\" \"b\" \"c\" \"d\" \"{p}\" \"$q\" \"\\u03C6\" \";\" \"^\" \"%\" \"xy\" 1 3 "
        "12.5 1 5 1",
        calls.front());
}

// The weld code written by the writer gives back the caption frame flag and the location.
TEST(LibraryMarkupReader, WeldCodeKeepsCaptionFrameAndLocation) {
    MarkupTestText text;
    text.Read(u"\\~\\H1x;1^2^3^4^5^6^7^a^b^c^d^e^f^g^h^i^j^k^l^m^1^2^;");
    const std::vector<std::string> calls = text.Calls("CreateWeldGryph");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("CreateWeldGryph 1 2 3 4 5 6 7 \"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"g\" \"h\" \"i\" \"j\" "
              "\"k\" \"l\" "
              "\"m\" 1 2 5 1",
              calls.front());
}

TEST(LibraryMarkupReader, SpecialSigns) {
    struct Case {
        const char16_t* markup;
        const char16_t* sign; // as the writer writes the content and type the reader found
        const char16_t* plain;
    };
    const Case cases[] = {
        {u"%@abc%3%bx", u"%@abc%3%b", u"#x"},
        {u"%@a%%b%x%bx", u"%@a%%b%0%b", u"#x"},
        {u"%@abc", u"%@abc%0%b", u"#"},
        {u"%@", u"%@%-1%b", u"#"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        ASSERT_EQ(1u, text.Composites().size()) << Narrow(c.markup);
        EXPECT_EQ(std::u16string(c.sign), text.Composites().front());
        EXPECT_EQ(std::u16string(c.plain), text.Plain()) << Narrow(c.markup);
    }
}

// A character typed right after a composite of the markup carries the current height as its own override.
TEST(LibraryMarkupReader, TheCharacterAfterACompositeHasItsHeight) {
    MarkupTestText text;
    text.Read(u"\\S1^2;ab");
    CComVariant height;
    EXPECT_EQ(0, text.Glyph(0, 1)->GetAttributeInMap(GAID_HEIGHT, &height));
    EXPECT_EQ(5.0, height.dblVal);
    EXPECT_NE(0, text.Glyph(0, 2)->GetAttributeInMap(GAID_HEIGHT, &height));
}

// The reader as the editor's paste types: the same steps as reading a whole text, but no batch.
struct PasteLikeParser : CNyrTxtParser {
    void Type(const std::u16string& markup, CKvGlyphCompChapter& chapter) {
        SetSource(markup, &chapter);
        chapter.GetAllAttribute(m_BaseAtt);
        GlyphAttExt current;
        static_cast<GlyphAtt&>(current) = m_BaseAtt;
        Selection()->SetCurAttExt(current);
        Selection()->SetSelType(SELTYPE_IP);
        ParseLoop();
        chapter.Update();
    }
};

// The ids of a glyph's overrides, and a record with their values over the defaults.
std::pair<std::vector<LONG>, GlyphAtt> OverridesOf(const CKvGlyph* glyph) {
    std::pair<std::vector<LONG>, GlyphAtt> own;
    if (const CKvGlyph::AttributeMap* map = glyph->GetAttributeMap()) {
        for (const auto& [id, value] : *map) {
            own.first.push_back(id);
            own.second.ApplyValue(id, value);
        }
    }
    return own;
}

// Reading a whole text types each character after the one before without resolving attributes again; every
// glyph must still carry exactly the overrides that typing the markup glyph by glyph gives.
TEST(LibraryMarkupReader, ReadingSetsTheOverridesOfTyping) {
    const char16_t* const cases[] = {
        u"ab{\\H2x;cd\\Lef}gh\\Pij{\\C1;k{\\H0.5x;\\Ftxt.shx;l}m}n",
        u"{\\W0.8;a\\W^1.5;b\\S1^2;c}d%%e%df\\P\\Pg{\\T0.5;h\\Q15;}i",
        u"{\\fMono%|%{%%%}%^%\\|b1|i0;t\\f^SimSun|b1|i1;u\u4E2D}v{\\O\\M\\c1193046;w}x",
        // Special characters and composites between runs, an attribute change right after each.
        u"a%cb{\\H2x;%dc}%p\\H3;d\\D\\H0.7x;+1^-1|a;e{\\C3;f\\S1^2;}g\\S3^4;\\W2;h%@X%1%bi\\Pj%%%xk",
    };
    for (const char16_t* markup : cases) {
        MarkupTestText read;
        ASSERT_TRUE(read.Read(markup));
        MarkupTestText typed;
        PasteLikeParser().Type(markup, typed.Chapter());
        EXPECT_EQ(typed.Write(), read.Write()) << Narrow(markup);
        const auto& paragraphs = read.Chapter().GetChildList();
        ASSERT_EQ(typed.Chapter().GetChildList().size(), paragraphs.size()) << Narrow(markup);
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            const auto& glyphs = read.Paragraph(p)->GetChildList();
            const auto& expected = typed.Paragraph(p)->GetChildList();
            ASSERT_EQ(expected.size(), glyphs.size()) << Narrow(markup);
            auto want = expected.begin();
            for (const CKvGlyph* glyph : glyphs) {
                const auto [ids, values] = OverridesOf(glyph);
                const auto [wantIds, wantValues] = OverridesOf(*want++);
                EXPECT_EQ(wantIds, ids) << Narrow(markup) << " paragraph " << p;
                EXPECT_EQ(0u, GlyphAttExt::DifferFlags(wantValues, values, 0.0)) << Narrow(markup);
            }
        }
    }
}

TEST(LibraryMarkupWriter, AnEmptyChapterWritesNothing) {
    MarkupTestText text;
    int pair[2] = {7, 7};
    std::u16string out = u"old";
    CTxt_Parser().GetNorvFormatStr(&text.Chapter(), out, pair);
    EXPECT_EQ(u"", out);
    EXPECT_EQ(1, pair[0]);
    EXPECT_EQ(1, pair[1]);
}

TEST(LibraryMarkupWriter, ABrokenTreeLeavesTheOutput) {
    MarkupTestText text;
    text.Read(u"ab");
    CTxt_Parser parser;
    int pair[2] = {7, 7};
    std::u16string out = u"old";
    CKvGlyph* loose = new CKvGlyph();
    text.Chapter().Insert(text.Paragraph(0), loose);
    parser.GetNorvFormatStr(&text.Chapter(), out, pair);
    EXPECT_EQ(u"old", out);
    EXPECT_EQ(0, pair[0]);
    parser.GetStr4Find(&text.Chapter(), out, pair);
    EXPECT_EQ(u"old", out);
    EXPECT_EQ(0, pair[0]);
}

// Attributes set by hand on the glyphs of "abcd": one group, its codes relative to the glyph before.
TEST(LibraryMarkupWriter, GroupsAndCodes) {
    struct Case {
        const char* name;
        LONG id;
        CComVariant b;
        CComVariant c;
        const char16_t* written;
    };
    const Case cases[] = {
        {"height", GAID_HEIGHT, CComVariant(10.0), CComVariant(20.0), u"a{\\H2x;b\\H2x;c}d"},
        {"ratio only", GAID_RATIO, CComVariant(0.5), CComVariant(0.5), u"abcd"},
        // No code carries these: a group for them would hold no codes and be gone once read back.
        {"height ratio", GAID_EHEIGHTRATIO, CComVariant(1.2), CComVariant(1.2), u"abcd"},
        {"table width", GAID_TABLEWIDE, CComVariant(3.0), CComVariant(3.0), u"abcd"},
        {"oblique", GAID_OBLIQUEANG, CComVariant(0.2618), CComVariant(0.2618), u"a{\\Q15;bc}d"},
        {"spacing", GAID_XINTFAC, CComVariant(0.5), CComVariant(0.5004), u"a{\\T0.5;bc}d"},
        {"colour", GAID_COLOR, CComVariant(ULONG(0x00123456)), CComVariant(ULONG(0x000000FF)),
         u"a{\\c1193046;b\\C1;c}d"},
        {"by layer", GAID_COLOR, CComVariant(ULONG(0x80000000)), CComVariant(ULONG(0x40000000)),
         u"a{\\C256;b\\C0;c}d"},
        {"normal weights", GAID_IFTHICK, CComVariant(SHORT(400)), CComVariant(SHORT(0)), u"abcd"},
        // Back to a normal weight is back to the text's attribute as far as the markup goes.
        {"weight", GAID_IFTHICK, CComVariant(SHORT(700)), CComVariant(SHORT(400)),
         u"a{\\f^SimSun|b1|i0;b}cd"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(u"abcd");
        CKvGlyph* b = text.Glyph(0, 1);
        CKvGlyph* cGlyph = text.Glyph(0, 2);
        CKvGlyph* d = text.Glyph(0, 3);
        GlyphAtt base;
        text.Chapter().GetAllAttribute(base);
        CComVariant restore;
        base.GetValue(c.id, &restore);
        b->SetAttribute(c.id, c.b);
        cGlyph->SetAttribute(c.id, c.c);
        if (c.id != GAID_RATIO)
            d->SetAttribute(c.id, restore);
        EXPECT_EQ(std::u16string(c.written), text.Write()) << c.name;
    }
}

TEST(LibraryMarkupWriter, WeightAndSlantTravelWithATrueTypeFont) {
    struct Case {
        const char16_t* eFont;
        const char16_t* cFont;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"Arial", u"SimSun", u"a{\\f^SimSun|b1|i1;b}"},
        {u"Arial", u"gbcbig.shx", u"a{\\fArial|b1|i1;b}"},
        {u"txt.shx", u"gbcbig.shx", u"ab"}, // shape fonts carry neither, and no group opens for nothing
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Chapter().SetTxtFontEName(c.eFont);
        text.Chapter().SetTxtFontCName(c.cFont);
        text.Read(u"ab");
        text.Glyph(0, 1)->SetAttribute(GAID_IFTHICK, CComVariant(SHORT(700)));
        text.Glyph(0, 1)->SetAttribute(GAID_IFOBLIQUE, CComVariant(SHORT(1)));
        EXPECT_EQ(std::u16string(c.written), text.Write()) << Narrow(c.eFont);
    }
}

TEST(LibraryMarkupWriter, SpecialCharactersAndEscapes) {
    MarkupTestText text;
    text.Read(u"x");
    CKvGlyphCompParagraph* paragraph = text.Paragraph(0);
    for (const char16_t c : std::u16string_view(u"%{}\\\u00B0\u00B1\u00D7\u00D8\u03C6\u2205"))
        text.Tree().AddChar(paragraph, c);
    EXPECT_EQ(u"x%%%{%}%\\%d%p%x%c%c\u2205", text.Write());
    text.Chapter().SetTxtFontEName(u"txt.shx");
    EXPECT_EQ(u"%x%%%{%}%\\%d%p\u00D7\u00D8\u03C6%c", text.Write()) << "the codes of a shape font";
}

TEST(LibraryMarkupWriter, StringGlyphsWriteNothing) {
    MarkupTestText text;
    text.Read(u"ab");
    CKvStringGlyph* run = new CKvStringGlyph();
    run->SetString(u"merged");
    text.Paragraph(0)->Insert(text.Glyph(0, 0), run);
    EXPECT_EQ(u"ab", text.Write());
}

TEST(LibraryMarkupWriter, CompositeFormats) {
    struct Case {
        const char* name;
        std::u16string written;
        const char16_t* expected;
    };
    auto write = [](auto&& call) {
        CNyrTxtParser writer;
        call(writer);
        return writer.GetOutput();
    };
    GeoTolGlyphInfo geoTol;
    geoTol.lSymbol = 1;
    geoTol.dBaseVal = 25.4;
    geoTol.dHighRatio = 1.0;
    TolGlyphInfo tolerance;
    tolerance.dBaseVal = 25.4;
    tolerance.sBaseVal = u"25.4";
    tolerance.dHighRatio = 0.7;
    const Case cases[] = {
        {"deviation type 5", write([](CNyrTxtParser& w) { w.WriteDeviation(u"1", u"2", 0.7, 5); }),
         u"\\D\\H0.7x;1^2|a;"},
        {"fraction type 3", write([](CNyrTxtParser& w) { w.WriteFraction(u"1", u"2", 0.5, 3); }),
         u"\\V\\H0.5x;1^2|a;"},
        {"super", write([](CNyrTxtParser& w) { w.WriteSuper(u"a;b", u"c|d"); }), u"\\Sa%;b^c%|d;"},
        // The nominal value keeps its fraction; written as its integer part it read back as 25.
        {"tolerance", write([&](CNyrTxtParser& w) { w.WriteTol(tolerance); }),
         u"\\$\\H0.7x;25.4^25.4^^^0^^^^0^0^0^0^^^;"},
        // So does the base value of a geometric tolerance.
        {"geometric tolerance", write([&](CNyrTxtParser& w) { w.WriteGeoTol(geoTol); }),
         u"\\#\\H1x;1^^^^^$$$$$$$0^0^25.4^0^;"},
        {"special sign", write([](CNyrTxtParser& w) { w.WriteSpecial(u"5%", 2); }), u"%@5%%%2%b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(c.expected), c.written) << c.name;
}

TEST(SearchText, GlyphsWithoutFormatting) {
    MarkupTestText text;
    text.Read(u"a{\\H2x;\\Lb}\\P%%%{c}");
    std::u16string out = u"old";
    int pair[2] = {7, 7};
    CTxt_Parser().GetStr4Find(&text.Chapter(), out, pair);
    EXPECT_EQ(u"ab%%%{c", out);
    EXPECT_EQ(1, pair[0]);

    MarkupTestText empty;
    CTxt_Parser().GetStr4Find(&empty.Chapter(), out, pair);
    EXPECT_EQ(u"", out);
    EXPECT_EQ(1, pair[0]);
    EXPECT_EQ(1, pair[1]);
}

} // namespace
