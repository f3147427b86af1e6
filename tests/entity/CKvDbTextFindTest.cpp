// Find and replace over a text's characters: the positions that let a search go on, the look-ahead codes,
// case and whole-text modes, special codes, paragraphs; replacing, and the answers of "replace all" call by
// call against a golden file; and the searches by Western font.
#include "host/gi/CKvRecordingDevice.h"
#include "tests/entity/TextFixture.h"
#include "tests/entity/TextOpsSupport.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <cstdio>

namespace {

std::string Narrow(std::u16string_view i_s) {
    return std::string(i_s.begin(), i_s.end());
}

struct FindAnswer {
    HRESULT hr = E_FAIL;
    int strNext = -7;
    int next = -7;
    std::u16string content;
    LONG val = 0;
};

class TextFindTest : public KvTextTest {
protected:
    CComPtr<IKvDbText> TextOf(const char16_t* i_sMarkup) {
        CComPtr<IKvDbText> text = NewText();
        Fill(text, i_sMarkup);
        return text;
    }
    static FindAnswer Find(IKvDbText* i_ipText, const char16_t* i_sPattern, int i_iBegin, BOOL i_bMatch = 1,
                           BOOL i_bWhole = 0) {
        FindAnswer a;
        BSTR content = nullptr;
        a.hr = CComQIPtr<IKvDbEntity>(i_ipText)->FindText(CComBSTR(i_sPattern), i_bMatch, i_bWhole, 0,
                                                          i_iBegin, &a.strNext, &a.next, &content, &a.val);
        if (content != nullptr)
            a.content.assign(content, SysStringLen(content));
        SysFreeString(content);
        return a;
    }
    static FindAnswer Replace(IKvDbText* i_ipText, const char16_t* i_sPattern, const char16_t* i_sBy,
                              int i_iBegin = 0) {
        FindAnswer a;
        BSTR found = nullptr, replaced = nullptr;
        a.hr = CComQIPtr<IKvDbEntity>(i_ipText)->ReplaceText(CComBSTR(i_sPattern), CComBSTR(i_sBy), 1, 0, 0,
                                                             i_iBegin, &a.strNext, &a.next, &found, &replaced,
                                                             &a.val);
        SysFreeString(found);
        SysFreeString(replaced);
        return a;
    }
};

TEST_F(TextFindTest, ASearchGoesOnWhereTheLastMatchEnded) {
    CComPtr<IKvDbText> text = TextOf(u"xabyab");
    struct Step {
        int begin;
        LONG val;
        int next;
    };
    for (const Step& s : {Step{0, -93, 3}, Step{3, -94, 6}, Step{6, -99, 6}}) {
        const FindAnswer a = Find(text, u"ab", s.begin);
        EXPECT_EQ(a.hr, S_OK);
        EXPECT_EQ(a.val, s.val) << s.begin;
        EXPECT_EQ(a.next, s.next) << s.begin;
        EXPECT_EQ(a.strNext, 0);
    }
    // The text is merged again after every search.
    EXPECT_TRUE(Impl(text).IsUnited());
    EXPECT_EQ(Contents(text), u"xabyab");
}

// After a failed attempt the search goes on at the next glyph (formerly "ab" was not found in "aab").
TEST_F(TextFindTest, AMismatchRestartsAtTheNextGlyph) {
    const FindAnswer a = Find(TextOf(u"aab"), u"ab", 0);
    EXPECT_EQ(a.val, -94);
    EXPECT_EQ(a.next, 3);
    EXPECT_EQ(Find(TextOf(u"xaxab"), u"xab", 0).val, -94);
}

TEST_F(TextFindTest, CaseWholeTextSpecialCodesAndParagraphs) {
    EXPECT_EQ(Find(TextOf(u"xaby"), u"AB", 0, 0).val, -94);
    EXPECT_EQ(Find(TextOf(u"xaby"), u"AB", 0, 1).val, -99);
    EXPECT_EQ(Find(TextOf(u"xaby"), u"AB", 0, 0x10000).val, -94); // only the low 16 bits count
    EXPECT_EQ(Find(TextOf(u"ab"), u"ab", 0, 1, -1).val, -94);
    const FindAnswer longer = Find(TextOf(u"abc"), u"ab", 0, 1, -1);
    EXPECT_EQ(longer.val, -99);
    EXPECT_EQ(longer.next, 2);
    EXPECT_EQ(Find(TextOf(u"ab\\Pab"), u"ab", 0, 1, -1).val, -99);
    // A special character takes two positions.
    const FindAnswer degree = Find(TextOf(u"30%d"), u"%d", 0);
    EXPECT_EQ(degree.val, -94);
    EXPECT_EQ(degree.next, 4);
    EXPECT_EQ(Find(TextOf(u"30%d C"), u"0%d", 0).val, -94);
    // A match never runs from one paragraph into the next.
    EXPECT_EQ(Find(TextOf(u"xa\\Pby"), u"ab", 0).val, -99);
    EXPECT_EQ(Find(TextOf(u"xa\\Pab"), u"ab", 0).next, 4); // a paragraph break takes no position
    // An empty pattern is refused.
    EXPECT_EQ(Find(TextOf(u"ab"), u"", 0).hr, E_INVALIDARG);
}

TEST_F(TextFindTest, AReplacementTakesThePlaceOfTheMatch) {
    CComPtr<IKvDbText> text = TextOf(u"xaby");
    const FindAnswer gone = Replace(text, u"ab", u"");
    EXPECT_EQ(gone.val, -94);
    EXPECT_EQ(gone.next, 1);
    EXPECT_EQ(Contents(text), u"xy");
    CComPtr<IKvDbText> degrees = TextOf(u"t = ab");
    EXPECT_EQ(Replace(degrees, u"ab", u"5%d").val, -94);
    EXPECT_EQ(Contents(degrees), u"t = 5%d");
    CComPtr<IKvDbText> percent = TextOf(u"ab, ab");
    const FindAnswer first = Replace(percent, u"ab", u"%q");
    EXPECT_EQ(first.val, -93);
    EXPECT_EQ(Contents(percent), u"%%q, ab");
    EXPECT_EQ(Replace(percent, u"ab", u"z", first.next).val, -94);
    EXPECT_EQ(Contents(percent), u"%%q, z");
    EXPECT_EQ(Replace(percent, u"ab", u"z").val, -99);
}

TEST_F(TextFindTest, TheFontSearchesMatchOnlyCharactersOfTheFont) {
    CComPtr<IKvDbText> text = TextOf(u"ab{\\fDejaVu Serif|b0|i0;cd}ef");
    INT index = 0;
    ASSERT_EQ(text->FindStringForFontName(CComBSTR(u"cd"), CComBSTR(u"dejavu serif"), nullptr, &index), S_OK);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(text->FindStringForFontName(CComBSTR(u"cd"), CComBSTR(u"DejaVu Sans"), nullptr, &index), S_OK);
    EXPECT_EQ(index, -1);
    ASSERT_EQ(text->FindStringForFontName(CComBSTR(u"ef"), CComBSTR(u"DejaVu Sans"), nullptr, &index), S_OK);
    EXPECT_EQ(index, 4);

    CComBSTR deleted;
    ASSERT_EQ(text->DeleteStringForFontName(CComBSTR(u"cd"), CComBSTR(u"DejaVu Serif"), nullptr, &deleted),
              S_OK);
    EXPECT_EQ(std::u16string(deleted.m_str), u"abef");

    CComPtr<IKvDbText> other = TextOf(u"ab{\\fDejaVu Serif|b0|i0;cd}ef");
    CComBSTR replaced;
    ASSERT_EQ(other->ReplaceFormattedString(nullptr, nullptr, CComBSTR(u"cd"), CComBSTR(u"DejaVu Serif"),
                                            nullptr, CComBSTR(u"XY"), CComBSTR(u"DejaVu Sans Mono"),
                                            CComBSTR(u"DejaVu Sans"), &replaced),
              S_OK);
    const std::u16string markup(replaced.m_str);
    EXPECT_NE(markup.find(u"DejaVu Sans Mono"), std::u16string::npos)
        << std::string(markup.begin(), markup.end());
    EXPECT_NE(markup.find(u"X"), std::u16string::npos);
    EXPECT_NE(markup.find(u"Y"), std::u16string::npos);
    EXPECT_EQ(markup.find(u"cd"), std::u16string::npos);
}

// Replacing once spread the replacement's look to the text after it ("y" turned Serif): every variant keeps
// the glyphs after the change as they were.
TEST_F(TextFindTest, TheTextAfterAChangeKeepsItsLook) {
    const CComBSTR sans(u"DejaVu Sans"), serif(u"DejaVu Serif"), cjk(u"WenQuanYi Micro Hei");
    struct Case {
        const char16_t* markup;
        const char16_t* by;
        const char16_t* expected;
    };
    const Case formatted[] = {
        {u"xaby", u"Q", u"x{\\fDejaVu Serif|b0|i0;Q}y"},
        {u"xaby", u"QR", u"x{\\fDejaVu Serif|b0|i0;QR}y"},
        {u"ab", u"Q", u"{\\fDejaVu Serif|b0|i0;Q}"},
        {u"xab", u"Q", u"x{\\fDejaVu Serif|b0|i0;Q}"},
        {u"x{\\H5x;aby}", u"Q", u"x{\\fDejaVu Serif|b0|i0;\\H5x;Q\\fDejaVu Sans|b0|i0;y}"},
    };
    for (const Case& c : formatted) {
        CComPtr<IKvDbText> text = TextOf(c.markup);
        CComBSTR replaced;
        ASSERT_EQ(text->ReplaceFormattedString(nullptr, nullptr, CComBSTR(u"ab"), sans, nullptr,
                                               CComBSTR(c.by), serif, cjk, &replaced),
                  S_OK);
        EXPECT_EQ(std::u16string(replaced.m_str), c.expected) << Narrow(replaced.m_str);
    }
    const Case host[] = {
        {u"x{\\fDejaVu Serif|b0|i0;ab}y", u"Q", u"x{\\fDejaVu Serif|b0|i0;Q}y"},
        {u"x{\\fDejaVu Serif|b0|i0;ab}y", u"QR", u"x{\\fDejaVu Serif|b0|i0;QR}y"},
        {u"x{\\fDejaVu Serif|b0|i0;abc}y", u"", u"x{\\fDejaVu Serif|b0|i0;c}y"},
        {u"x{\\H5x;ab}y", u"Q", u"x{\\H5x;Q}y"},
    };
    for (const Case& c : host) {
        CComPtr<IKvDbText> text = TextOf(c.markup);
        EXPECT_EQ(Replace(text, u"ab", c.by).val, -94) << Narrow(c.markup);
        EXPECT_EQ(Contents(text), c.expected);
    }
    CComPtr<IKvDbText> text = TextOf(u"x{\\fDejaVu Serif|b0|i0;abc}y");
    CComBSTR deleted;
    ASSERT_EQ(text->DeleteStringForFontName(CComBSTR(u"ab"), serif, nullptr, &deleted), S_OK);
    EXPECT_EQ(std::u16string(deleted.m_str), u"x{\\fDejaVu Serif|b0|i0;c}y");
}

// A search that goes on answers from what the previous call found only while the text is as it was: a change
// between two calls (new contents, a new height, a replacement, another pattern or case) gives the answer a
// text made in the new state gives.
TEST_F(TextFindTest, ASearchThatGoesOnSeesAChangeBetweenCalls) {
    struct Case {
        const char* name;
        void (*change)(IKvDbText*);
        const char16_t* pattern;
        BOOL match;
    };
    const Case cases[] = {
        {"contents", [](IKvDbText* t) { Fill(t, u"xabyabzab"); }, u"ab", 1},
        {"height", [](IKvDbText* t) { t->SetTextHeight(7.0); }, u"ab", 1},
        {"replacement", [](IKvDbText* t) { Replace(t, u"ab", u"AB", 3); }, u"ab", 1},
        {"pattern", [](IKvDbText*) {}, u"y", 1},
        {"case", [](IKvDbText*) {}, u"AB", 0},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbText> text = TextOf(u"{\\H2x;x}abyab");
        CComPtr<IKvDbText> fresh = TextOf(u"{\\H2x;x}abyab");
        ASSERT_EQ(Find(text, u"ab", 0).val, -93) << c.name;
        c.change(text);
        c.change(fresh);
        const FindAnswer goingOn = Find(text, c.pattern, 3, c.match);
        const FindAnswer anew = Find(fresh, c.pattern, 3, c.match);
        EXPECT_EQ(goingOn.val, anew.val) << c.name;
        EXPECT_EQ(goingOn.next, anew.next) << c.name;
        EXPECT_EQ(goingOn.content, anew.content) << c.name << ": " << Narrow(goingOn.content);
        EXPECT_EQ(Contents(text), Contents(fresh)) << c.name;
    }
}

// Everything a call of ReplaceText gives back, and the contents it leaves.
struct ReplaceAnswer {
    HRESULT hr = E_FAIL;
    int strNext = -7;
    int next = -7;
    std::u16string before;
    std::u16string after;
    LONG val = 0;
    std::u16string contents;

    bool operator==(const ReplaceAnswer&) const = default;
};

ReplaceAnswer ReplaceStep(IKvDbText* i_ipText, const char16_t* i_sPattern, const char16_t* i_sBy,
                          BOOL i_bMatch, int i_iBegin) {
    ReplaceAnswer a;
    BSTR before = nullptr, after = nullptr;
    a.hr =
        CComQIPtr<IKvDbEntity>(i_ipText)->ReplaceText(CComBSTR(i_sPattern), CComBSTR(i_sBy), i_bMatch, 0, 0,
                                                      i_iBegin, &a.strNext, &a.next, &before, &after, &a.val);
    if (before != nullptr)
        a.before.assign(before, SysStringLen(before));
    if (after != nullptr)
        a.after.assign(after, SysStringLen(after));
    SysFreeString(before);
    SysFreeString(after);
    BSTR contents = nullptr;
    i_ipText->GetContents(&contents);
    if (contents != nullptr)
        a.contents.assign(contents, SysStringLen(contents));
    SysFreeString(contents);
    return a;
}

std::vector<std::string> DrawnCalls(IKvDbText* i_ipText) {
    KvTestDevice<CKvRecordingDevice> device;
    CComQIPtr<IKvDisplay>(i_ipText)->Draw(device.Itf());
    return KvTraceCalls(device.Obj());
}

::testing::AssertionResult SameBox(IKvDbText* i_ipA, IKvDbText* i_ipB) {
    double a[4] = {}, b[4] = {};
    CComQIPtr<IKvDisplay>(i_ipA)->GetBoxCoord(&a[0], &a[1], &a[2], &a[3]);
    CComQIPtr<IKvDisplay>(i_ipB)->GetBoxCoord(&b[0], &b[1], &b[2], &b[3]);
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i])
            return ::testing::AssertionFailure() << "box " << i << ": " << a[i] << " against " << b[i];
    return ::testing::AssertionSuccess();
}

// A "replace all" that goes on from call to call gives, call by call, what each call gives when it reads the
// text afresh (a search for a pattern the text lacks stands between the calls of the step-by-step run, so
// that nothing is kept from one call to the next): the answers, and the drawing and box the call leaves;
// afterwards both texts save, draw and search alike. The calls that go on write only the replaced paragraph
// into the markups the last call left: the cases put groups (nested ones too), line codes and special codes
// across paragraph breaks, end paragraphs with stacked composites, replace at a paragraph's end and in the
// first and last paragraph, next to stacked composites and in paragraphs of several rows, break a paragraph,
// and change the text between two calls (its direction too), also once later calls read on from the
// paragraphs that the calls before them kept.
TEST_F(TextFindTest, AReplaceAllThatGoesOnAnswersAsEachCallAlone) {
    using Change = void (*)(IKvDbText*);
    struct Case {
        const char16_t* markup;
        const char16_t* pattern;
        const char16_t* by;
        BOOL match;
        // Applied to both texts before the first call and after the call numbered at.
        Change before = nullptr;
        Change between = nullptr;
        int at = 0;
    };
    const Change vertical = [](IKvDbText* t) { t->SetTextDirection(1); };
    const Change returnFirst = [](IKvDbText* t) { t->SetYIntStyle(100); };
    const Change taller = [](IKvDbText* t) { t->SetTextHeight(7.0); };
    const Change refilled = [](IKvDbText* t) { Fill(t, u"ab {\\C1;ab}\\Pab ab\\P{\\L;ab} ab"); };
    const Change replaced = [](IKvDbText* t) { Replace(t, u"ab", u"A{B}", 0); };
    const Change aligned = [](IKvDbText* t) { t->SetTextAlign(4); };
    const Change turned = [](IKvDbText* t) { t->SetRotation(0.5); };
    // A frame narrow enough that the replaced paragraph takes several rows.
    const Change framed = [](IKvDbText* t) {
        t->SetAreaWidth(25.0);
        t->SetAreaHeight(40.0);
    };
    const Case cases[] = {
        {u"xabyabzab", u"ab", u"Q", 1},
        {u"ab ab\\Pab{\\C1;ab} {\\H2x;a}b ab", u"ab", u"bore", 1},
        {u"aaaa aa", u"aa", u"a", 1},
        {u"abab", u"ab", u"abab", 1},
        {u"AB ab Ab\\PaB", u"ab", u"", 0},
        {u"%c25 holes, %c8 holes\\Pholes %d", u"holes", u"%d bores", 1},
        {u"{\\L\\H0.7x;see holes} holes \u5B54 holes", u"holes", u"\u5B54%%", 1},
        {u"t = 20\\S2^3; 20 and 20%d", u"20", u"%p30", 1},
        {u"Tol 20\\D\\H0.5x;+0.02^-0.01|a; 20 {\\W0.6;20}", u"20", u"%x", 1},
        {u"edge\\Pedge\\P\\Pedge", u"edge", u"ab%q", 1},
        {u"{\\C1;ab\\Pab} ab\\P{\\L;ab\\Pab}ab\\Pab", u"ab", u"xyz", 1},
        {u"xa{\\C1;b}\\Pa{\\C1;b}\\Pa{\\L;b}", u"ab", u"Q", 1},
        {u"50%% ab\\P%%ab%%\\Pab {\\H2x;%%}", u"%%", u"%%%%", 1},
        {u"ab\\P20\\S2^3;ab\\P{\\C1;ab}", u"ab", u"%d", 1},
        {u"ab cd\\Pab cd", u"ab", u"a\rb", 1},
        {u"ab ab\\Pab {\\C1;ab}\\Pab", u"ab", u"xy", 1, vertical},
        {u"ab {\\L;ab}\\Pab ab\\Pab", u"ab", u"xy", 1, returnFirst},
        {u"ab ab\\Pab ab\\Pab ab", u"ab", u"xy", 1, nullptr, taller},
        {u"ab ab\\Pab ab\\Pab ab", u"ab", u"xy", 1, nullptr, refilled},
        {u"ab ab\\Pab ab\\Pab ab", u"ab", u"xy", 1, nullptr, replaced},
        {u"ab ab\\Pab ab\\Pab ab", u"ab", u"xy", 1, nullptr, aligned},
        {u"ab ab\\Pab ab\\Pab ab", u"ab", u"xy", 1, nullptr, turned},
        {u"ab 1\\V\\H0.5x;1^2|a;ab\\P\\V\\H0.5x;3^4|b;ab 20\\D\\H0.5x;+0.1^-0.1|c;ab", u"ab", u"a%%b", 1},
        {u"ab\\P{\\C1;holes ab holes} ab\\Pab", u"ab", u"a much longer word than this", 1, framed},
        {u"ab 20\\S2^3;\\Pab ab\\P\\V\\H0.5x;3^4|b;\\Pab ab", u"ab", u"xy", 1},
        {u"{\\C1;ab{\\H2x;ab\\Pab}ab\\Pab}ab\\Pab", u"ab", u"%%q", 1},
        {u"ab ab\\Pab ab\\Pab ab", u"ab", u"xy", 1, nullptr, vertical},
        // Replacements that end a paragraph whose group goes on into the next one.
        {u"ab {\\H2x;ab\\P%%ab}", u"ab", u"%%x", 1},
        {u"ab {\\C1;ab\\P%dab}\\Pab", u"ab", u"%p", 1},
        {u"ab {\\L;ab\\P\\P%cab}", u"ab", u"", 1},
        {u"50%% {\\H2x;50%%\r\n%%50%%}", u"0%", u"%%%%", 1},
        // Many paragraphs, so that later calls go on reading after the first ones, kept from the call before;
        // groups, special codes and composites stand at the breaks where reading goes on.
        {u"ab %%\\P{\\C1;ab\\Pab} 20\\S2^3;\\Pab {\\H2x;ab c\\P%%ab}\\P\\V\\H0.5x;3^4|b;ab\\Pab%%ab\\Pab",
         u"ab", u"%%x", 1},
        {u"ab\\P{\\C1;ab\\P{\\L;ab\\Pab}\\Pab}\\Pab\\Pab", u"ab", u"bore", 1},
        {u"ab ab\\Pab\\P\\Pab ab\\Pab\\Pab", u"ab", u"xy", 1, vertical},
        {u"ab ab\\Pab\\P\\Pab ab\\Pab\\Pab", u"ab", u"", 0, returnFirst},
        {u"ab ab\\Pab ab\\Pab ab\\Pab ab\\Pab", u"ab", u"Q", 1, framed},
        // The text changed between two calls after reading went on from what the calls before it kept.
        {u"ab ab\\Pab ab\\Pab ab\\Pab ab\\Pab", u"ab", u"xy", 1, nullptr, taller, 4},
        {u"ab ab\\Pab ab\\Pab ab\\Pab ab\\Pab", u"ab", u"xy", 1, nullptr, refilled, 4},
        {u"ab ab\\Pab ab\\Pab ab\\Pab ab\\Pab", u"ab", u"xy", 1, nullptr, replaced, 4},
        {u"ab ab\\Pab ab\\Pab ab\\Pab ab\\Pab", u"ab", u"xy", 1, nullptr, vertical, 4},
        {u"ab ab\\Pab ab\\Pab ab\\Pab ab\\Pab", u"ab", u"xy", 1, nullptr, aligned, 5},
        // Paragraphs after the replaced one, which later calls read as the call before read them: groups and
        // composites across their breaks, runs that a replacement spans, "%%" codes, replacements that end
        // their paragraph among ones that do not, longer replacements that take more rows, ones that break a
        // paragraph, the first and last paragraph, and changes between calls.
        {u"ab ab.\\Pab ab.\\Pab ab.\\Pab ab.\\Pab ab.\\Pab ab.", u"ab", u"xyz", 1},
        {u"ab {\\C1;ab.\\Pab} ab.\\P{\\H2x;ab.\\Pab.\\Pab} ab.\\Pab.", u"ab", u"Q", 1},
        {u"ab.\\Pxa{\\C1;b}.\\Pab.\\Pa{\\L;b} ab.\\Pab.", u"ab", u"%%d", 1},
        {u"%%ab ab%%.\\P50%% ab.\\P{\\C3;z}ab%%.\\Pab%%", u"ab%%", u"Q%%%%", 1},
        {u"\u5B54 ab {\\H0.7x;\u5B54ab}.\\Pab \u5B54\\P{\\W0.8;ab \u5B54}.\\Pab.", u"ab", u"\u5B54x", 1},
        {u"ab 1\\S1^2;\\Pab.\\P\\S3^4;ab.\\Pab 20\\D\\H0.5x;+0.1^-0.1|c;\\Pab.", u"ab", u"xy", 1},
        {u"ab ab\\Pab.\\P{\\C1;ab ab\\Pab.}\\Pab ab.\\Pab\\Pab.", u"ab", u"Q", 1},
        {u"ab ab.\\Pab ab.\\Pab ab.\\Pab ab.", u"ab", u"a much longer word than this", 1, framed},
        {u"ab ab.\\Pab ab.\\Pab ab.\\Pab.", u"ab", u"a\rb", 1},
        {u"ab ab.\\Pab ab.\\Pab ab.\\Pab ab.", u"ab", u"xy", 1, vertical},
        {u"ab ab.\\Pab ab.\\Pab ab.\\Pab ab.\\Pab ab.", u"ab", u"xy", 1, nullptr, replaced, 3},
        {u"ab ab.\\Pab ab.\\Pab ab.\\Pab ab.\\Pab ab.", u"ab", u"xy", 1, nullptr, refilled, 2},
        {u"ab ab.\\Pab ab.\\Pab ab.\\Pab ab.\\Pab ab.", u"ab", u"xy", 1, nullptr, taller, 3},
    };
    for (const Case& c : cases) {
        const std::string name = Narrow(c.markup);
        CComPtr<IKvDbText> goingOn = NewText();
        CComPtr<IKvDbText> stepwise = NewText();
        for (IKvDbText* text : {goingOn.p, stepwise.p}) {
            if (c.before != nullptr)
                c.before(text);
            Fill(text, c.markup);
        }
        int nextA = 0, nextB = 0;
        for (int call = 0; call < 64; ++call) {
            const ReplaceAnswer a = ReplaceStep(goingOn, c.pattern, c.by, c.match, nextA);
            Find(stepwise, u"\u0001", 0);
            const ReplaceAnswer b = ReplaceStep(stepwise, c.pattern, c.by, c.match, nextB);
            EXPECT_EQ(a, b) << name << ", call " << call << ": " << Narrow(a.contents) << " / "
                            << Narrow(b.contents);
            if (!(a == b))
                break;
            EXPECT_EQ(DrawnCalls(goingOn), DrawnCalls(stepwise)) << name << ", call " << call;
            EXPECT_TRUE(SameBox(goingOn, stepwise)) << name << ", call " << call;
            if (call == c.at && c.between != nullptr) {
                c.between(goingOn);
                c.between(stepwise);
            }
            nextA = a.next;
            nextB = b.next;
            if (a.val != -93)
                break;
        }
        EXPECT_EQ(Saved(goingOn), Saved(stepwise)) << name;
        EXPECT_EQ(DrawnCalls(goingOn), DrawnCalls(stepwise)) << name;
        const FindAnswer foundA = Find(goingOn, c.by[0] != 0 ? c.by : c.pattern, 0, c.match);
        const FindAnswer foundB = Find(stepwise, c.by[0] != 0 ? c.by : c.pattern, 0, c.match);
        EXPECT_EQ(foundA.val, foundB.val) << name;
        EXPECT_EQ(foundA.next, foundB.next) << name;
        EXPECT_EQ(foundA.content, foundB.content) << name;
    }
}

// A text copied over between two calls of a replace-all (from a text of the same contents made elsewhere,
// then set back to its place) goes on answering and drawing, call by call, as a text read afresh.
TEST_F(TextFindTest, AReplaceAllGoesOnOverATextCopiedBetweenCalls) {
    const char16_t* markup = u"ab ab\\Pab ab\\Pab ab\\Pab ab";
    CComPtr<IKvDbText> goingOn = NewText();
    CComPtr<IKvDbText> stepwise = NewText();
    Fill(goingOn, markup);
    Fill(stepwise, markup);
    int nextA = 0, nextB = 0;
    for (int call = 0; call < 16; ++call) {
        const ReplaceAnswer a = ReplaceStep(goingOn, u"ab", u"xy", 1, nextA);
        Find(stepwise, u"\u0001", 0);
        const ReplaceAnswer b = ReplaceStep(stepwise, u"ab", u"xy", 1, nextB);
        ASSERT_EQ(a, b) << "call " << call;
        EXPECT_EQ(DrawnCalls(goingOn), DrawnCalls(stepwise)) << "call " << call;
        if (call == 2) {
            CComPtr<IKvDbText> elsewhere = NewText(50.0, 20.0);
            Fill(elsewhere, a.contents.c_str());
            CComPtr<IXYZ> origin = m_host.Math<IXYZ>(MoXYZ);
            origin->PutXYZ(0.0, 0.0, 0.0);
            for (IKvDbText* text : {goingOn.p, stepwise.p}) {
                ASSERT_EQ(CComQIPtr<IKvDbObject>(text)->CopyFrom(CComQIPtr<IKvDbObject>(elsewhere)), S_OK);
                text->SetInsertPt(origin);
            }
        }
        nextA = a.next;
        nextB = b.next;
        if (a.val != -93)
            break;
    }
    EXPECT_EQ(Contents(goingOn), u"xy xy\\Pxy xy\\Pxy xy\\Pxy xy");
    EXPECT_EQ(DrawnCalls(goingOn), DrawnCalls(stepwise));
}

// A replaced text is what its contents say: it draws, boxes and saves as a text read afresh from them. The
// glyphs typed for a replacement were once left unplaced after the first of them, and the merged run that
// held them came out narrower.
TEST_F(TextFindTest, AReplacedTextIsWhatItsContentsSay) {
    struct Case {
        const char16_t* markup;
        const char16_t* pattern;
        const char16_t* by;
        bool all;
    };
    const Case cases[] = {
        {u"ab {\\C1;ab}\\Pab {\\H2x;ab} ab", u"ab", u"a word", false},
        {u"ab {\\C1;ab}\\Pab {\\H2x;ab} ab", u"ab", u"a word", true},
        {u"x{\\W0.6;ab}y {\\H0.5x;ab}", u"ab", u"%dwide", true},
        {u"{\\T2;ab} ab\\P{\\Q15;ab}", u"ab", u"M%%N", true},
        {u"\u5B54 ab \u5B54", u"ab", u"\u5B54 hole", false},
        {u"t = ab\\P{\\fDejaVu Serif|b0|i0;ab}", u"ab", u"", true},
    };
    for (const Case& c : cases) {
        const std::string name = Narrow(c.markup) + (c.all ? " (all)" : "");
        CComPtr<IKvDbText> text = TextOf(c.markup);
        int next = 0;
        for (int call = 0; call < 16; ++call) {
            const FindAnswer a = Replace(text, c.pattern, c.by, next);
            next = a.next;
            if (!c.all || a.val != -93)
                break;
        }
        const std::u16string contents = Contents(text);
        CComPtr<IKvDbText> fresh = TextOf(contents.c_str());
        EXPECT_EQ(Contents(fresh), contents) << name;
        EXPECT_EQ(DrawnCalls(text), DrawnCalls(fresh)) << name << ": " << Narrow(contents);
        double a[4] = {}, b[4] = {};
        CComQIPtr<IKvDisplay>(text)->GetBoxCoord(&a[0], &a[1], &a[2], &a[3]);
        CComQIPtr<IKvDisplay>(fresh)->GetBoxCoord(&b[0], &b[1], &b[2], &b[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-9) << name << ", box " << i;
        EXPECT_EQ(Saved(text), Saved(fresh)) << name;
    }
}

// A replace-all lays a framed, fitted, centred or vertical text of several paragraphs out as the text read
// afresh from its contents: a replacement that makes one paragraph wider or narrower moves the rows and
// paragraphs after it as a whole layout does.
TEST_F(TextFindTest, AReplaceAllLaysEveryKindOfLayoutOutAsItsContents) {
    struct Case {
        const char* name;
        double areaWidth;
        double areaHeight;
        INT fit;
        INT align;
        INT direction;
    };
    const Case cases[] = {
        {"framed", 30.0, 20.0, 0, 0, 0}, {"framed and fitted", 30.0, 6.0, 1, 0, 0},
        {"centred", 0.0, 0.0, 0, 4, 0},  {"right, base line", 0.0, 0.0, 0, 11, 0},
        {"vertical", 0.0, 0.0, 0, 0, 1}, {"vertical, framed", 20.0, 30.0, 0, 2, 1},
    };
    const char16_t* markup = u"ab holes ab\\Pholes {\\C1;ab} holes\\P\\Pab ab {\\H2x;ab}";
    for (const Case& c : cases) {
        for (const char16_t* by : {u"a much longer word", u"", u"%d"}) {
            const auto make = [&](const char16_t* i_sMarkup) {
                CComPtr<IKvDbText> text = NewText();
                text->SetAreaWidth(c.areaWidth);
                text->SetAreaHeight(c.areaHeight);
                text->SetFitMode(c.fit);
                text->SetTextAlign(c.align);
                text->SetTextDirection(c.direction);
                Fill(text, i_sMarkup);
                return text;
            };
            const std::string name = std::string(c.name) + " by \"" + Narrow(by) + "\"";
            CComPtr<IKvDbText> text = make(markup);
            int next = 0;
            for (int call = 0; call < 16; ++call) {
                const FindAnswer a = Replace(text, u"ab", by, next);
                next = a.next;
                if (a.val != -93)
                    break;
            }
            const std::u16string contents = Contents(text);
            CComPtr<IKvDbText> fresh = make(contents.c_str());
            EXPECT_EQ(Contents(fresh), contents) << name;
            EXPECT_EQ(DrawnCalls(text), DrawnCalls(fresh)) << name << ": " << Narrow(contents);
            EXPECT_EQ(Saved(text), Saved(fresh)) << name;
        }
    }
}

// Replacing the last glyphs of a paragraph took the look they handed on from the paragraph after it: its
// first glyph fell back to what the glyph before the match showed ("cd" left the group), while the markup
// rewritten for the replaced paragraph alone still said otherwise. The paragraph after keeps its look, and
// the contents say so.
TEST_F(TextFindTest, AReplacementAtAParagraphsEndKeepsTheNextParagraphsLook) {
    struct Case {
        const char16_t* markup;
        const char16_t* pattern;
        const char16_t* by;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"x{\\H2x;ab\\Pcd}", u"ab", u"Q", u"x{\\H2x;Q\\Pcd}"},
        {u"x{\\H2x;ab\\P%%ab}", u"ab", u"%%x", u"x{\\H2x;%%x\\P%%ab}"},
        {u"x{\\C1;ab\\Pcd}", u"ab", u"", u"x\\P{\\C1;cd}"},
        {u"x{\\L;ab\\P\\P%dcd}", u"ab", u"%c", u"x{\\L;%c\\P\\P%dcd}"},
        {u"x{\\H2x;50\r\n%pcd}", u"50", u"%d", u"x{\\H2x;%d\\P%pcd}"},
        {u"{\\C1;ab\\Pcd}", u"ab", u"Q", u"{\\C1;Q\\Pcd}"},
        // No group goes on across the break: the paragraph after has the text's own look already.
        {u"x{\\H2x;ab}\\Pcd", u"ab", u"Q", u"x{\\H2x;Q\\P}cd"},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbText> text = TextOf(c.markup);
        EXPECT_NE(Replace(text, c.pattern, c.by).val, -99) << Narrow(c.markup);
        const std::u16string contents = Contents(text);
        EXPECT_EQ(contents, c.expected) << Narrow(c.markup) << ": " << Narrow(contents);
        EXPECT_EQ(Saved(text), Saved(TextOf(contents.c_str()))) << Narrow(c.markup);
    }
}

// A text as one line of the golden file: ASCII as it is, every other unit (line breaks and Chinese
// characters among them) as \uXXXX.
std::string GoldenLine(std::u16string_view i_s) {
    std::string line;
    for (const char16_t unit : i_s) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\') {
            line += static_cast<char>(unit);
        } else {
            char code[8];
            std::snprintf(code, sizeof(code), "\\u%04X", static_cast<unsigned>(unit));
            line += code;
        }
    }
    return line;
}

std::string Hex(const std::vector<BYTE>& i_Bytes) {
    std::string hex;
    for (const BYTE b : i_Bytes) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", b);
        hex += pair;
    }
    return hex;
}

// Everything a "replace all" gives back, call by call (the host keeps the texts before and after as its undo
// record), and the record and drawing it leaves, for replacements of plain words, special codes ("%%", "%d"),
// matches across attribute runs and paragraphs, and a kilobyte of notes: the answers are those of the golden
// file to the byte.
TEST_F(TextFindTest, AReplaceAllAnswersAsTheGoldenFileSays) {
    struct Case {
        const char16_t* markup;
        const char16_t* pattern;
        const char16_t* by;
        BOOL match;
    };
    std::u16string notes;
    while (notes.size() < 1024)
        notes += u"Requirements: {\\H1.4x;\\C1;NOTE} edges deburred, %c25 holes reamed to H7.\\P"
                 u"\u6280\u672F{\\W0.8;\u672A\u6CE8} holes C0.5 {\\L\\H0.7x;see holes} "
                 u"Hardness {\\C5;HRC 45-50} holes, {\\W1.2;ho}les and 5%%%% holes.\\P";
    const Case cases[] = {
        {u"xabyabzab", u"ab", u"Q", 1},
        {u"ab ab\\Pab{\\C1;ab} {\\H2x;a}b ab", u"ab", u"bore", 1},
        {u"ho{\\C1;le}s and {\\H2x;hol}es, {\\L;holes}", u"holes", u"bores", 1},
        {u"aaaa aa", u"aa", u"a", 1},
        {u"AB ab Ab\\PaB", u"ab", u"", 0},
        {u"%c25 holes, %c8 holes\\Pholes %d", u"holes", u"%d bores", 1},
        {u"50%% and 60%%, 70 %%%%", u"%%", u"%d", 1},
        {u"50%% and 60%%", u"0%%", u"5%%%%", 1},
        {u"{\\L\\H0.7x;see holes} holes \u5B54 holes", u"holes", u"\u5B54%%", 1},
        {u"t = 20\\S2^3; 20 and 20%d", u"20", u"%p30", 1},
        {u"Tol 20\\D\\H0.5x;+0.02^-0.01|a; 20 {\\W0.6;20}", u"20", u"%x", 1},
        {u"edge\\Pedge\\P\\Pedge", u"edge", u"ab%q", 1},
        {notes.c_str(), u"holes", u"bores", 1},
        {notes.c_str(), u"%%", u"%%%%", 1},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        CComPtr<IKvDbText> text = TextOf(c.markup);
        lines.push_back("case " + GoldenLine(c.markup) + " | " + GoldenLine(c.pattern) + " | " +
                        GoldenLine(c.by) + " | " + std::to_string(c.match));
        int next = 0;
        for (int call = 0; call < 200; ++call) {
            const ReplaceAnswer a = ReplaceStep(text, c.pattern, c.by, c.match, next);
            lines.push_back("call " + std::to_string(call) + ": hr " + std::to_string(a.hr) + ", next " +
                            std::to_string(a.strNext) + " " + std::to_string(a.next) + ", val " +
                            std::to_string(a.val));
            lines.push_back("before " + GoldenLine(a.before));
            lines.push_back("after " + GoldenLine(a.after));
            lines.push_back("contents " + GoldenLine(a.contents));
            next = a.next;
            if (a.val != -93)
                break;
        }
        lines.push_back("record " + Hex(Saved(text)));
        for (const std::string& call : DrawnCalls(text))
            lines.push_back("draw " + call);
    }
    EXPECT_TRUE(TraceMatchesGolden(lines, "replace-all-answers"));
}

} // namespace
