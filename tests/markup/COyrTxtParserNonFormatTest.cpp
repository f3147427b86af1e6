// The plain content of a text: characters, special characters, line styles and paragraph breaks without
// any formatting. The composite forms are checked by the text entity's tests, whose texts make them.
#include "src/markup/COyrTxtParser.h"

#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/markup/CTxt_Parser.h"
#include "tests/markup/MarkupTestText.h"

#include <gtest/gtest.h>

namespace {

std::u16string PlainOf(MarkupTestText& text, int* o_piPair = nullptr) {
    CTxt_Parser parser;
    std::u16string plain;
    parser.GetNonFormatGontents(&text.Chapter(), plain, o_piPair);
    return plain;
}

// Trees read from library markup (text height 5, fonts Arial and SimSun).
TEST(PlainContent, KeepsWhatTheTextSays) {
    struct Case {
        const char16_t* library;
        const char16_t* plain;
    };
    const Case cases[] = {
        {u"", u""},
        {u"ab\\Pc", u"ab\\Pc"},
        {u"a\\P\\Pb", u"a\\P\\Pb"},
        {u"100%%", u"100%%"},
        {u"%d%p%c%x", u"%d%p%c%x"},
        {u"a{\\Lbc}d", u"a%ubc%ud"},
        {u"{\\O\\Ma}b", u"%o%ma%o%mb"},
        {u"{\\C1;\\H2x;\\fSimSun|b1|i1;\\Q15;\\W0.8;\\T0.5;x}y", u"xy"},
        {u"%{%}%\\^|;", u"{}\\^|;"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.library);
        EXPECT_EQ(std::u16string(c.plain), PlainOf(text)) << Narrow(c.library);
    }
}

// A text in red, 5 units high, gives the same plain content as the same text in black, 3.5 units high.
TEST(PlainContent, HeightColourAndFontLeaveNoTrace) {
    MarkupTestText red;
    red.Read(u"{\\C1;\\H2x;\\Ftxt.shx;Shaft 20}");
    MarkupTestText black;
    black.Chapter().SetTxtHeight(3.5);
    black.Read(u"Shaft 20");
    EXPECT_EQ(u"Shaft 20", PlainOf(red));
    EXPECT_EQ(PlainOf(black), PlainOf(red));
}

TEST(PlainContent, BrokenTreeLeavesTheOutput) {
    MarkupTestText text;
    text.Read(u"ab");
    // A chapter child outside every paragraph, as in a merged tree.
    text.Chapter().Insert(text.Paragraph(0), new CKvGlyph());
    CTxt_Parser parser;
    std::u16string output = u"kept";
    int pair[2] = {7, 7};
    parser.GetNonFormatGontents(&text.Chapter(), output, pair);
    EXPECT_EQ(u"kept", output);
    EXPECT_EQ(0, pair[0]);
    EXPECT_EQ(1, pair[1]);
}

} // namespace
