// The parser base: escaping in list order, the special characters and their codes by font kind, and the
// escape reader over the current attribute's font.
#include "src/markup/CTxt_ParserBase.h"
#include "tests/markup/MarkupTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The base's protected state, reached for the escape reader.
class ProbeParser : public CTxt_ParserBase {
public:
    void Look(const std::u16string& markup, int index, CKvGlyphCompChapter* chapter) {
        m_sMarkup = markup;
        m_iLength = static_cast<int>(markup.size());
        m_iIndex = index;
        m_pChapter = chapter;
    }
    int Index() const { return m_iIndex; }
};

TEST(ParserBase, EscapingFollowsTheListOrder) {
    struct Case {
        const char16_t* input;
        std::vector<WCHAR> chars;
        const char16_t* output;
    };
    const Case cases[] = {
        {u"{%", {u'%', u'{'}, u"%{%%"},
        {u"{%", {u'{', u'%'}, u"%%{%%"},
        {u"a^b|c", {u'%', u'^', u'|'}, u"a%^b%|c"},
        {u"", {u'%'}, u""},
    };
    CTxt_ParserBase parser;
    for (const Case& c : cases) {
        CString out = u"old";
        parser.EscapeChars(c.input, out, c.chars);
        EXPECT_EQ(CString(c.output), out) << Narrow(c.input);
    }
}

// Escaping passes a text that holds none of the listed characters by: whatever the text and the list, the
// result must be that of escaping step by step, list by list, even when the output is the input itself.
TEST(ParserBase, EscapingMatchesTheStepByStepResult) {
    auto stepByStep = [](std::u16string text, const std::vector<WCHAR>& chars) {
        for (const WCHAR listed : chars) {
            std::u16string step;
            for (const WCHAR ch : text) {
                if (ch == listed)
                    step += u'%';
                step += ch;
            }
            text = step;
        }
        return text;
    };
    const std::vector<WCHAR> field = {u'%', u'^', u'{', u'}', u'\\', u'|', u';'};
    const std::vector<std::vector<WCHAR>> lists = {field, {u'{', u'%'}, {u'$'}, {}};
    const char16_t* const inputs[] = {
        u"",
        u"A",
        u"0.05",
        u"DejaVu Sans",
        u"WenQuanYi Micro Hei and more than a short string holds",
        u"50%",
        u"{",
        u"a;b",
        u"tail\\",
        u"$$",
        u"\u4E2D\u6587 %c25",
    };
    CTxt_ParserBase parser;
    for (const std::vector<WCHAR>& chars : lists) {
        for (const char16_t* input : inputs) {
            SCOPED_TRACE(Narrow(input));
            const CString expected(std::u16string_view(stepByStep(input, chars)));
            CString out = u"old";
            parser.EscapeChars(CString(input), out, chars);
            EXPECT_EQ(expected, out);
            CString same = input;
            parser.EscapeChars(same, same, chars);
            EXPECT_EQ(expected, same) << "the output given as the input";
        }
    }
}

TEST(ParserBase, SpecialCharactersByFontKind) {
    struct Case {
        const char16_t* text;
        const char16_t* font;
        const char16_t* encoded;
    };
    const Case cases[] = {
        {u"max 5x", u"simplex.fnt", u"ma%x 5%x"},
        {u"max 5x", u"Arial", u"max 5x"},
        {u"\u00B0\u00B1\u00D7\u00D8\u03C6\u00F8\u2205", u"Arial", u"%d%p%x%c%c\u00F8\u2205"},
        {u"\u00B0\u00B1\u00D7\u00D8\u03C6\u00F8\u2205", u"txt.SHX", u"%d%p\u00D7\u00D8\u03C6%c%c"},
        {u"\u00B0", u"", u"%d"},
    };
    CTxt_ParserBase parser;
    for (const Case& c : cases) {
        CString text = c.text;
        parser.EncodeSpecialChars(text, c.font);
        EXPECT_EQ(CString(c.encoded), text) << Narrow(c.text) << " in " << Narrow(c.font);
    }
    CString code = u"unchanged";
    EXPECT_FALSE(parser.GetSpecialCharCode(0x00D7, code, u"simplex.fnt"));
    EXPECT_EQ(CString(u"unchanged"), code);
    EXPECT_TRUE(parser.GetSpecialCharCode(0x00D7, code, u"Arial"));
    EXPECT_EQ(CString(u"%x"), code);
    EXPECT_TRUE(parser.GetSpecialCharCode(u'x', code, u"simplex.fnt"));
    EXPECT_EQ(CString(u"%x"), code);
}

TEST(ParserBase, TheEscapeReaderUsesTheCurrentFont) {
    MarkupTestText text;
    ProbeParser parser;
    struct Case {
        WCHAR unit;
        bool read;
        WCHAR result;
    };
    const Case cases[] = {
        {u'%', true, u'%'},   {u'\\', true, u'\\'}, {u'{', true, u'{'},   {u'}', true, u'}'},
        {u'd', true, 0x00B0}, {u'p', true, 0x00B1}, {u'x', true, 0x00D7}, {u'c', true, 0x03C6},
        {u'q', false, u'?'},  {u'^', false, u'?'},
    };
    for (const Case& c : cases) {
        parser.Look(std::u16string(1, c.unit), 0, &text.Chapter());
        WCHAR result = u'?';
        EXPECT_EQ(c.read, parser.ReadEscape(result)) << Narrow(std::u16string(1, c.unit));
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(0, parser.Index()) << "the index does not move";
    }
    // With a shape font current, "%x" is the letter the font draws as the sign.
    text.Selection().SetCurGlyphFontEName(u"txt.shx");
    parser.Look(u"x", 0, &text.Chapter());
    WCHAR result = 0;
    EXPECT_TRUE(parser.ReadEscape(result));
    EXPECT_EQ(u'x', result);
    parser.Look(u"x", 1, &text.Chapter());
    EXPECT_FALSE(parser.ReadEscape(result)) << "past the end";
}

TEST(ParserBase, AfterTypedOnAnEmptyChapterOnlyStoresTheFlag) {
    MarkupTestText text;
    ProbeParser parser;
    parser.Look(u"", 0, &text.Chapter());
    parser.AfterTyped(1);
    parser.AfterTyped(0);
    EXPECT_TRUE(text.Chapter().GetChildList().empty());
}

} // namespace
