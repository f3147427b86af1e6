// The text entity's AutoCAD-style markup and plain content: generation from AutoCAD markup, its output in
// the writer's normal form with the composite kinds, the plain content checked against a peer reader's
// plain text, and texts carried from AutoCAD markup through library markup and back.
#include "tests/entity/TextFixture.h"

#include "host/kv/CKvColIndexMap.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"

#include <string>
#include <vector>

namespace {

std::u16string StringOf(const CComBSTR& text) {
    return std::u16string(pravel::com::BstrView(text));
}

std::string Narrow(std::u16string_view text) {
    return ::testing::PrintToString(std::u16string(text));
}

std::u16string AutoCad(IKvDbText* i_ipText) {
    CComBSTR markup;
    EXPECT_EQ(S_OK, i_ipText->GetAutoCadFormatStr(&markup));
    return StringOf(markup);
}

std::u16string PlainContent(IKvDbText* i_ipText) {
    CComBSTR plain;
    EXPECT_EQ(S_OK, i_ipText->GetNonFormatGontents(&plain));
    return StringOf(plain);
}

std::u16string Library(IKvDbText* i_ipText) {
    CComBSTR markup;
    EXPECT_EQ(S_OK, i_ipText->GetNorvFormatStr(&markup));
    return StringOf(markup);
}

class KvTextAutoCadTest : public KvTextTest {
protected:
    // A new text filled from AutoCAD markup (united unless told otherwise); a text box when framed.
    CComPtr<IKvDbText> FromAutoCad(std::u16string_view i_sMarkup, bool i_bFramed = false, LONG i_bUnite = 1) {
        CComPtr<IKvDbText> text = NewText();
        if (i_bFramed) {
            text->SetAreaWidth(200.0);
            text->SetAreaHeight(50.0);
        }
        text->GenFromAutoCadFormatStr(CComBSTR(static_cast<int>(i_sMarkup.size()), i_sMarkup.data()),
                                      i_bUnite);
        return text;
    }
};

TEST_F(KvTextAutoCadTest, GenerationFromAutoCadMarkup) {
    CComPtr<IKvDbText> text = NewText();
    EXPECT_EQ(S_FALSE, text->GenFromAutoCadFormatStr(CComBSTR(u""), 1));
    EXPECT_EQ(S_FALSE, text->GenFromAutoCadFormatStr(nullptr, 1));
    EXPECT_EQ(S_OK, text->GenFromAutoCadFormatStr(CComBSTR(u"{\\C1;A}B\\PC"), 1));
    EXPECT_EQ(u"{\\C1;A}B\\PC", Contents(text)) << "the contents are the tree as library markup";
    EXPECT_TRUE(Impl(text).IsUnited());

    EXPECT_EQ(E_INVALIDARG, text->GetAutoCadFormatStr(nullptr));
    EXPECT_EQ(E_INVALIDARG, text->GetNonFormatGontents(nullptr));

    // An empty united text answers with empty strings at once.
    CComPtr<IKvDbText> empty = NewText();
    Fill(empty, u"x");
    empty->SetContents(CComBSTR(u""));
    EXPECT_EQ(u"", AutoCad(empty));
    EXPECT_EQ(u"", PlainContent(empty));
}

// A text read again starts from its own attribute, whatever the previous reading left current.
TEST_F(KvTextAutoCadTest, EachReadingStartsFromTheTextsAttribute) {
    CComPtr<IKvDbText> text = FromAutoCad(u"\\C1;\\H2x;red");
    text->GenFromAutoCadFormatStr(CComBSTR(u"plain"), 1);
    EXPECT_EQ(u"plain", Contents(text));
}

// "%%" codes of a single-line text and of a text box.
TEST_F(KvTextAutoCadTest, TheFrameDecidesThePercentCodes) {
    EXPECT_EQ(u"100%%%%%% %%%%u", Contents(FromAutoCad(u"100%%% {%%u}", true)));
    EXPECT_EQ(u"100%%{\\Lx}", Contents(FromAutoCad(u"100%%%%%ux")));
}

// Written from united and from open trees alike, the composite kinds included.
TEST_F(KvTextAutoCadTest, WritesTheNormalFormOfEveryGlyphKind) {
    struct Case {
        const char16_t* library;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"ab\\Pc", u"ab\\Pc"},
        {u"%{%\\%}", u"\\{\\\\\\}"},
        {u"%d%p%c%x", u"%%D%%P%%C\\U+00D7"},
        {u"\\V\\H0.5x;1^2|a;", u"\\H0.5x;\\S1/2;\\H2x;"},
        {u"\\V\\H0.5x;1^2|b;", u"\\H0.5x;\\S1#2;\\H2x;"},
        {u"\\V\\H0.5x;%d/%\\^#|a;", u"\\H0.5x;\\S%%D\\/\\\\/\\#;\\H2x;"},
        {u"\\D\\H0.5x;+0.1^-0.2|a;", u"\\S +0.1^-0.2;"},
        {u"\\S2^;", u"{\\H0.5x;\\S2^;}"},
        // The first glyph with overrides also writes its font: the font kind last written starts as the C
        // font's, and the text's C font differs from its E font.
        {u"a{\\C1;b}c", u"a{\\fDejaVu Sans|b0|i0|c0|p34;\\C1;b}c"},
    };
    for (const Case& c : cases) {
        for (LONG unite : {0, 1}) {
            CComPtr<IKvDbText> text = NewText();
            Fill(text, c.library, unite);
            EXPECT_EQ(std::u16string(c.written), AutoCad(text)) << Narrow(c.library) << " united " << unite;
        }
    }
}

// AutoCAD strings with stacks read and written give the writer's normal form, which stays.
TEST_F(KvTextAutoCadTest, StackedRoundTripsEndInTheNormalForm) {
    struct Case {
        const char16_t* markup;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"\\S1/2;", u"\\H1x;\\S1/2;\\H1x;"},
        {u"\\H0.5x;\\S1#2;", u"\\H0.5x;\\S1#2;\\H2x;"},
        // The super/subscript made at twice the height carries that height.
        {u"\\S2^3;", u"{\\fDejaVu Sans|b0|i0|c0|p34;\\H2x;{\\H0.5x;\\S2^3;}}"},
        {u"\\S1\\/2/3\\;;", u"\\H1x;\\S1\\/2/3\\;;\\H1x;"},
        {u"3\\S1/4;\\\" THREAD", u"3\\H1x;\\S1/4;\\H1x;\\\\\" THREAD"},
    };
    for (const Case& c : cases) {
        const std::u16string once = AutoCad(FromAutoCad(c.markup));
        EXPECT_EQ(std::u16string(c.written), once) << Narrow(c.markup);
        EXPECT_EQ(once, AutoCad(FromAutoCad(once))) << Narrow(once);
    }
}

TEST_F(KvTextAutoCadTest, PlainContentOfComposites) {
    struct Case {
        const char16_t* library;
        const char16_t* plain;
    };
    const Case cases[] = {
        {u"\\V\\H0.5x;1^2|a;", u"\\V\\H0.5x;1^2|a;"},
        {u"\\V\\H0.5x;1^2|b;", u"\\V\\H0.5x;1^2|b;"},
        {u"\\S2^;", u"\\S2^;"},
        {u"\\D\\H0.5x;+0.1^-0.2|a;", u"\\D\\H0.5x;+0.1^-0.2|a;"},
        {u"\\D\\H0.5x;+0.1^-0.2|c;", u"\\D\\H0.5x;+0.1^-0.2|c;"},
        {u"\\V\\H0.5x;%%^%d|a;", u"\\V\\H0.5x;%%^%d|a;"},
        {u"x\\S%{^%|;", u"x\\S%{^%|;"},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbText> text = NewText();
        Fill(text, c.library);
        EXPECT_EQ(std::u16string(c.plain), PlainContent(text)) << Narrow(c.library);
    }
}

// A text read from AutoCAD markup, written as library markup and read back, writes the same AutoCAD
// markup: characters, heights, colours, stacks and fonts survive the library's own form.
TEST_F(KvTextAutoCadTest, LibraryMarkupKeepsWhatAutoCadMarkupSays) {
    const char16_t* const cases[] = {
        u"NOTES:\\P1. {\\H2x;BIG} and {\\C1;RED} {\\C5;\\H0.5x;small blue}",
        u"{\\fDejaVu Serif|b1|i1|c0|p0;Serif} {\\Ftxt|c0;shape} \u4E2D\u6587",
        u"%%c25 H7 45%%d %%p0.1",
        u"3\\H0.7x;\\S1/4;\\H1.42857x; and \\S2^3;",
        u"{\\Q15;\\W0.8;\\T1.5;\\L\\Oslanted}",
    };
    for (const char16_t* markup : cases) {
        CComPtr<IKvDbText> first = FromAutoCad(markup);
        const std::u16string acad = AutoCad(first);
        CComPtr<IKvDbText> second = NewText();
        Fill(second, Library(first).c_str());
        EXPECT_EQ(acad, AutoCad(second)) << Narrow(markup);
        EXPECT_EQ(Library(first), Library(second)) << Narrow(markup);
    }
}

// Our plain content in the notation of the peer's plain text, for the differences that are the plain
// content's own: "\P" for a paragraph break, "%d", "%p" and "%c" for the degree, plus-minus and diameter
// characters, "%x" for the letter x of a shape font (the table holds no multiplication sign), "%%" for a "%",
// "%o", "%m" and "%u" toggles of the line styles, and fractions written as
// "\V\H" ratio "x;" upper "^" lower "|a;" (or "|b;" for a "#" stack).
std::u16string InPeerNotation(std::u16string_view plain) {
    std::u16string out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char16_t c = plain[i];
        const char16_t next = i + 1 < plain.size() ? plain[i + 1] : u'\0';
        if (c == u'%' && next != u'\0') {
            ++i;
            switch (next) {
            case u'%':
                out += u'%';
                break;
            case u'd':
                out += u'\u00B0';
                break;
            case u'p':
                out += u'\u00B1';
                break;
            case u'c':
                out += u'\u00D8';
                break;
            case u'x':
                out += u'x';
                break;
            case u'o':
            case u'm':
            case u'u':
                break;
            default:
                out += c;
                out += next;
                break;
            }
            continue;
        }
        if (c == u'\\' && next == u'P') {
            out += u'\n';
            ++i;
            continue;
        }
        if (c == u'\\' && next == u'V') {
            const std::size_t text = plain.find(u"x;", i);
            const std::size_t caret = plain.find(u'^', text);
            const std::size_t bar = plain.find(u'|', caret);
            if (text != std::u16string_view::npos && caret != std::u16string_view::npos &&
                bar != std::u16string_view::npos && bar + 2 < plain.size()) {
                out += InPeerNotation(plain.substr(text + 2, caret - text - 2));
                out += plain[bar + 1] == u'b' ? u'#' : u'/';
                out += InPeerNotation(plain.substr(caret + 1, bar - caret - 1));
                i = bar + 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Real-world AutoCAD multi-line texts with the plain text that the peer reader ezdxf (0.18, MText.plain_text
// of a text box) gives; generated once, kept as data. The texts are read as text boxes, as multi-line texts
// are. The plain content agrees with it in the peer's notation (InPeerNotation). Left out of the table,
// where the two differ by what this library's reader does: "\S" stacks with "^" (the peer reads "^" and a
// character as a control code), "\U+" and "\M+" codes (which the peer decodes only when it loads a
// drawing), a "\" that starts no code (kept with the "\" here, dropped by the peer), and "%%" codes other
// than "%%d", "%%c" and "%%p" in a single-line text (read here, kept as they stand by the peer).
TEST_F(KvTextAutoCadTest, PlainContentAgreesWithThePeerReader) {
    struct Case {
        const char16_t* markup;
        const char16_t* peer;
    };
    const Case cases[] = {
        {u"NOTES:\\P1. ALL DIMENSIONS IN MM.\\P2. BREAK ALL SHARP EDGES.",
         u"NOTES:\n1. ALL DIMENSIONS IN MM.\n2. BREAK ALL SHARP EDGES."},
        {u"{\\fArial|b1|i0|c0|p34;GENERAL NOTES}", u"GENERAL NOTES"},
        {u"{\\fArial|b0|i1|c0|p34;italic remark}", u"italic remark"},
        {u"{\\C1;RED} AND {\\C5;BLUE}", u"RED AND BLUE"},
        {u"{\\C256;BYLAYER} {\\C0;BYBLOCK}", u"BYLAYER BYBLOCK"},
        {u"\\c16711680;TRUE COLOUR", u"TRUE COLOUR"},
        {u"{\\H2.5;TITLE}\\P{\\H1.8;subtitle}", u"TITLE\nsubtitle"},
        {u"\\H0.7x;small text", u"small text"},
        {u"{\\W0.8;NARROW} {\\W1.5;WIDE}", u"NARROW WIDE"},
        {u"{\\Q15;SLANTED 15}", u"SLANTED 15"},
        {u"{\\T1.5;TRACKED}", u"TRACKED"},
        {u"\\LUNDERLINED\\l and \\OOVERLINED\\o", u"UNDERLINED and OVERLINED"},
        {u"%%c25 H7", u"\u00D825 H7"},
        {u"45%%d CHAMFER", u"45\u00B0 CHAMFER"},
        {u"%%p0.05", u"\u00B10.05"},
        {u"%%C12 THRU", u"\u00D812 THRU"},
        {u"%%D", u"\u00B0"},
        {u"\\S1/2;\\\" THREAD", u"1/2\\\" THREAD"},
        {u"3\\S1/4; INCH", u"31/4 INCH"},
        {u"\\H0.7x;\\S3/8;", u"3/8"},
        {u"\\S1#2;", u"1#2"},
        {u"\\S 1/4;", u" 1/4"},
        {u"DETAIL A\\PSCALE 2:1", u"DETAIL A\nSCALE 2:1"},
        {u"SECTION B-B", u"SECTION B-B"},
        {u"\\pxqc;{\\H1.5x;CENTERED}", u"CENTERED"},
        {u"\\A1;ALIGNED MIDDLE", u"ALIGNED MIDDLE"},
        {u"{\\Fromans|c0;ROMANS}", u"ROMANS"},
        {u"\\Fgdt,gbcbig;xyz", u"xyz"},
        {u"\\fSimSun|b0|i0|c134|p2;\u4E2D\u6587\u8BF4\u660E", u"\u4E2D\u6587\u8BF4\u660E"},
        {u"\u6280\u672F\u8981\u6C42\\P1.\u672A\u6CE8\u5706\u89D2R2",
         u"\u6280\u672F\u8981\u6C42\n1.\u672A\u6CE8\u5706\u89D2R2"},
        {u"\\{NOT A GROUP\\}", u"{NOT A GROUP}"},
        {u"C:\\\\TEMP\\\\FILE", u"C:\\TEMP\\FILE"},
        {u"a\\~b\\~c", u"a b c"},
        {u"tab\there", u"tab    here"},
        {u"{{NESTED} GROUPS}", u"NESTED GROUPS"},
        {u"100%%", u"100%%"},
        {u"50%% OFF", u"50%% OFF"},
        {u"%%u not underlined in a box", u"%%u not underlined in a box"},
        {u"%%123 stays", u"%%123 stays"},
        {u"{\\H3x;\\C2;YELLOW BIG}", u"YELLOW BIG"},
        {u"M10x1.5-6H", u"M10x1.5-6H"},
        {u"2X R5 TYP.", u"2X R5 TYP."},
        {u"{\\fTimes New Roman|b0|i0|c0|p18;Serif} text", u"Serif text"},
        {u"\u00F820 \u00B10.1 \u00B0C", u"\u00F820 \u00B10.1 \u00B0C"},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbText> text = FromAutoCad(c.markup, true);
        EXPECT_EQ(std::u16string(c.peer), InPeerNotation(PlainContent(text))) << Narrow(c.markup);
    }
}

} // namespace
