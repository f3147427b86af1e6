// The markup string builder: what each call appends, the line flags across groups, and a deviation with one
// side only.
#include "src/markup/CKvFormatStrManager.h"

#include "tests/markup/MarkupTestText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the calls on a builder of their own, so each case starts with no group open and no line
// flag on. The text is copied into a std::u16string because the view refers to the local CString,
// which ends with this function.
std::u16string Built(const std::function<void(CKvFormatStrManager&)>& build) {
    CKvFormatStrManager builder;
    build(builder);
    CString markup;
    builder.GetFormatStr(markup);
    return std::u16string(markup.View());
}

// In the font cases the second argument 1 puts "^" before the name and 2 does not. The name
// gbcbig.shx is written with "\F" and loses its bold flag, while Arial is written with "\f" and
// both style fields. Refused calls, such as colour index 300 or an end without an open group, must
// return false and append nothing.
TEST(FormatStrManager, EachCallAppendsItsCode) {
    struct Case {
        std::function<void(CKvFormatStrManager&)> build;
        const char16_t* markup;
    };
    // The last argument of AddDeviation picks the closing letter: 0 gives "c", 1 "b", 2 "a", and 9
    // gives "a" as well. Escaping depends on the place: plain text gets "%" before braces and the
    // backslash but keeps "^" and "|", while the sides of a stack must also escape the separators,
    // so the script "x^2" with "1" becomes "x%^2^1". Codes such as "%d" and "%c" pass unchanged.
    const Case cases[] = {
        {[](CKvFormatStrManager& b) { b.AddDeviation(u"+0.1", u"-0.2", 0.7, 2); },
         u"\\D\\H0.7x;+0.1^-0.2|a;"},
        {[](CKvFormatStrManager& b) { b.AddDeviation(u"+0.1", u"-0.2", 0.7, 0); },
         u"\\D\\H0.7x;+0.1^-0.2|c;"},
        {[](CKvFormatStrManager& b) { b.AddDeviation(u"+0.1", u"-0.2", 0.7, 1); },
         u"\\D\\H0.7x;+0.1^-0.2|b;"},
        {[](CKvFormatStrManager& b) { b.AddDeviation(u"+0.1", u"-0.2", 0.7, 9); },
         u"\\D\\H0.7x;+0.1^-0.2|a;"},
        {[](CKvFormatStrManager& b) { b.AddFraction(u"1", u"2", 0.5, 3); }, u"\\V\\H0.5x;1^2|a;"},
        {[](CKvFormatStrManager& b) { b.AddFraction(u"1", u"2", 0.5, 4); }, u"\\V\\H0.5x;1^2|b;"},
        {[](CKvFormatStrManager& b) { b.AddFraction(u"a|b", u"{%c}", 0.5, 3); },
         u"\\V\\H0.5x;a%|b^%{%c%}|a;"},
        {[](CKvFormatStrManager& b) { b.AddString(u"a{b}\\%d^|"); }, u"a%{b%}%\\%d^|"},
        {[](CKvFormatStrManager& b) { b.AddScript(u"x^2", u"1", 0); }, u"\\Sx%^2^1;"},
        {[](CKvFormatStrManager& b) { b.SetNewAttFontName(u"gbcbig.shx", 1, true, false); },
         u"\\F^gbcbig.shx;"},
        {[](CKvFormatStrManager& b) { b.SetNewAttFontName(u"Arial", 2, true, false); }, u"\\fArial|b1|i0;"},
        {[](CKvFormatStrManager& b) { b.SetNewAttFontName(u"A|{b}", 1, false, true); },
         u"\\f^A%|%{b%}|b0|i1;"},
        {[](CKvFormatStrManager& b) { b.SetNewAttHeight(2.5, false); }, u"\\H2.5;"},
        {[](CKvFormatStrManager& b) { b.SetNewAttHeight(0.5, true); }, u"\\H0.5x;"},
        {[](CKvFormatStrManager& b) { b.SetNewAttColorByRGB(255); }, u"\\c255;"},
        {[](CKvFormatStrManager& b) { b.SetNewAttColorByRGB(0xFFFFFFFFu); }, u"\\c-1;"},
        {[](CKvFormatStrManager& b) { EXPECT_TRUE(b.SetNewAttColorByIndex(1)); }, u"\\C1;"},
        {[](CKvFormatStrManager& b) { EXPECT_FALSE(b.SetNewAttColorByIndex(300)); }, u""},
        {[](CKvFormatStrManager& b) { EXPECT_FALSE(b.SetNewAttEnd()); }, u""},
        {[](CKvFormatStrManager& b) { b.AddRough(u"a", u"b", u"c", 0.5, 1); }, u""},
        {[](CKvFormatStrManager& b) {
             b.SetNewAttUnderlineBegin();
             // The underline is already on, so this call appends nothing; the expected string has
             // a single "\L". The second overline end below is dropped in the same way.
             b.SetNewAttUnderlineBegin();
             b.SetNewAttMidlineBegin();
             b.SetNewAttUplineBegin();
             b.SetNewAttUplineEnd();
             b.SetNewAttUplineEnd();
             b.SetNewAttMidlineEnd();
             b.SetNewAttUnderlineEnd();
         },
         u"\\L\\M\\O\\o\\m\\l"},
        // After the group the underline is off again, as the reader's "}" restores it.
        {[](CKvFormatStrManager& b) {
             b.SetNewAttBegin();
             b.SetNewAttUnderlineBegin();
             b.SetNewAttEnd();
             b.SetNewAttUnderlineEnd();
         },
         u"{\\L}"},
        {[](CKvFormatStrManager& b) {
             b.SetNewAttMidlineBegin();
             b.SetNewAttBegin();
             // The group inherits the midline from outside, so ending it here writes "\m". Closing
             // the group turns the midline on again, and the last call therefore has to write a
             // second "\m".
             b.SetNewAttMidlineEnd();
             b.SetNewAttEnd();
             b.SetNewAttMidlineEnd();
         },
         u"\\M{\\m}\\m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Built(c.build), c.markup);
}

// A deviation with one side only keeps the markup built before it and stands with "0" for the missing side.
TEST(FormatStrManager, ADeviationWithOneSideKeepsTheMarkupBefore) {
    EXPECT_EQ(Built([](CKvFormatStrManager& b) {
                  b.AddString(u"abc");
                  b.AddDeviation(u"+0.1", u"", 0.7, 0);
              }),
              u"abc\\D\\H0.7x;+0.1^0|c;");
    // With the upper side missing, the "0" goes before the "^". The open group must survive the
    // call, so that its end still finds something to close.
    EXPECT_EQ(Built([](CKvFormatStrManager& b) {
                  b.SetNewAttBegin();
                  b.AddString(u"x");
                  b.AddDeviation(u"", u"-0.2", 0.7, 2);
                  b.SetNewAttEnd();
              }),
              u"{x\\D\\H0.7x;0^-0.2|a;}");
    // With both sides empty there is nothing to stack: no "0^0" is made up.
    EXPECT_EQ(Built([](CKvFormatStrManager& b) {
                  b.AddString(u"abc");
                  b.AddDeviation(u"", u"", 0.7, 0);
              }),
              u"abc");
}

TEST(FormatStrManager, GroupsAreCountedAndCopiesKeepTheirFlags) {
    CKvFormatStrManager builder;
    builder.SetNewAttBegin();
    builder.SetNewAttUnderlineBegin();
    builder.SetNewAttBegin();
    EXPECT_EQ(builder.GetCount(), 2);
    // The copy takes over both open groups and the flags saved for them, and then counts on its
    // own: two ends succeed, the third fails, and the original still reports 2.
    CKvFormatStrManager copy(builder);
    EXPECT_TRUE(copy.SetNewAttEnd());
    EXPECT_TRUE(copy.SetNewAttEnd());
    EXPECT_FALSE(copy.SetNewAttEnd());
    // Closing the outer group has put the underline back to off, so this appends nothing and the
    // result ends in "}}".
    copy.SetNewAttUnderlineEnd();
    CString markup;
    copy.GetFormatStr(markup);
    EXPECT_EQ(std::u16string(markup.View()), u"{\\L{}}");
    EXPECT_EQ(builder.GetCount(), 2);
}

// What the builder makes is library markup that the reader takes: a deviation and a fraction become
// composites of their texts.
TEST(FormatStrManager, TheLibraryReaderTakesWhatItBuilds) {
    MarkupTestText text;
    text.Read(Built([](CKvFormatStrManager& b) {
        b.AddString(u"20");
        b.AddDeviation(u"+0.1", u"", 0.7, 0);
        b.AddFraction(u"1", u"2", 0.5, 3);
    }));
    // Each "#" stands for one composite. Their stored markup equals what the builder wrote,
    // including the "0" filled in for the missing lower side.
    EXPECT_EQ(text.Plain(), u"20##");
    EXPECT_EQ(text.Composites(),
              (std::vector<std::u16string>{u"\\D\\H0.7x;+0.1^0|c;", u"\\V\\H0.5x;1^2|a;"}));
}

} // namespace
