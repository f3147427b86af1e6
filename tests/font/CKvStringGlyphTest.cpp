// String glyphs: the width shares of their characters, their type, their decoration lines below the cached
// root position, regeneration from the resolved attributes, absolute lines, copies and drawing.
#include "src/glyph/CKvStringGlyph.h"

#include "platform/com/CComVariant.h"
#include "tests/font/FontEngineFixture.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTestTree.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// The E font iso9.fnt is current: its metric block is 8 high with descent 1.6, underscore position -0.64 and
// strikeout position 2.
class StringGlyphTest : public FontEngineTest {
protected:
    // The base SetUp runs first because the engine used here belongs to it. A failed ASSERT ends
    // SetUp and keeps the test body from running. The height of 8 is asserted because the expected
    // line positions rest on it: runs are 4 high, so font measures are scaled by 4 / 8 = 0.5.
    void SetUp() override {
        FontEngineTest::SetUp();
        CString e(u"iso9.fnt");
        CString c(u"norvdx.fnt");
        ASSERT_EQ(SetCurEAndCFont(e, c), KVFONT_OK);
        ASSERT_EQ(m_engine->GetCurEFontMetric().m_dHeight, 8.0);
    }

    // A run of the text 4 high and 10 wide whose top lies 7 above its baseline, generated with the lines.
    static std::unique_ptr<CKvStringGlyph> Run(bool under, bool mid, bool over, double charSpace = 0.25) {
        // Text, height, run width and root are set before the strokes are generated, because the
        // lines are placed from them. The result is checked with EXPECT, since a fatal ASSERT
        // cannot be used in a function that returns a value; a run is thus handed back even when
        // the check fails.
        auto glyph = std::make_unique<CKvStringGlyph>();
        glyph->SetString(CString(u"abc"));
        glyph->SetHeight(4.0);
        glyph->SetRunWidth(10.0);
        glyph->SetRootCache(20.0, -7.0);
        GlyphAtt att;
        att.iIfDownLine = under;
        att.iIfMidLine = mid;
        att.iIfOverLine = over;
        EXPECT_EQ(glyph->GenerateStringStrokes(2.0, 3.0, charSpace, att), -1);
        return glyph;
    }
};

::testing::AssertionResult ValuesAre(const std::vector<double>& actual, const std::vector<double>& expected) {
    // The sizes are compared first, so the loop can index both vectors. The tolerance is absolute
    // and takes up the rounding of shares kept as float: 0.2f is about 3e-9 away from 0.2.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " values, expected " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (std::fabs(actual[i] - expected[i]) > 1e-6)
            return ::testing::AssertionFailure()
                   << "value " << i << ": " << actual[i] << " != " << expected[i];
    return ::testing::AssertionSuccess();
}

TEST(StringGlyphWidthsTest, EachCharacterTakesItsShareOfTheRunWidth) {
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"abc");
    const double widths[] = {2, 3, 5};
    int i = 0;
    for (CKvGlyph* glyph : paragraph->GetChildList())
        glyph->SetWidth(widths[i++]);
    CKvGlyph* first = paragraph->GetChildList().front();

    // A share is width * xPress * yPress / runWidth: with 20, 2 and 0.5 the first is 2 * 2 * 0.5 /
    // 20 = 0.1. As many glyphs are read as the run has characters, so "ab" leaves the third out
    // and its shares add up to 0.5. A run width of 0 gives shares of 0 instead of a division.
    const struct {
        const char16_t* text;
        double runWidth, xPress, yPress;
        std::vector<double> shares;
    } cases[] = {
        {u"abc", 10, 1, 1, {0.2, 0.3, 0.5}},
        {u"abc", 10, 0.5, 1, {0.1, 0.15, 0.25}},
        {u"abc", 20, 2, 0.5, {0.1, 0.15, 0.25}},
        {u"ab", 10, 1, 1, {0.2, 0.3}},
        {u"abc", 0, 1, 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        CKvStringGlyph run;
        run.SetString(CString(c.text));
        run.SetRunWidth(c.runWidth);
        run.BuildCharWidths(first, c.xPress, c.yPress);
        const std::vector<float>& shares = run.GetCharWidths();
        EXPECT_TRUE(ValuesAre(std::vector<double>(shares.begin(), shares.end()), c.shares))
            << pravel::win::Utf16ToUtf8(c.text) << " over " << c.runWidth;
    }
}

// The text and the shares are kept together: a new text keeps the shares built for the old one until they
// are built again, and every step reads the same through the glyph, its copy and its drawing.
TEST(StringGlyphWidthsTest, TextAndSharesChangeApartThroughEveryEdit) {
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"abcdef");
    double width = 1.0;
    for (CKvGlyph* glyph : paragraph->GetChildList())
        glyph->SetWidth(width++);
    CKvGlyph* first = paragraph->GetChildList().front();

    enum Step { Text, Build };
    // Widths of 1 to 6 over a run width of 10 give shares of 0.1 to 0.6. A Build step has no text
    // of its own and fits the shares to the text set last. The steps pass through a text longer
    // than its shares, an empty text that still has six, and a build that empties them.
    const struct {
        Step step;
        const char16_t* text;
        LONG length;
        std::vector<float> shares;
    } steps[] = {
        {Text, u"abc", 3, {}},
        {Build, nullptr, 3, {0.1f, 0.2f, 0.3f}},
        {Text, u"\u4E2D\u6587abcd", 6, {0.1f, 0.2f, 0.3f}},
        {Build, nullptr, 6, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
        {Text, u"", 0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
        {Build, nullptr, 0, {}},
        {Text, u"ab", 2, {}},
        {Build, nullptr, 2, {0.1f, 0.2f}},
    };
    CKvStringGlyph run;
    run.SetRunWidth(10.0);
    // Before a text is set the length is -1, which is not the 0 of an empty text.
    EXPECT_EQ(run.GetLength(), -1);
    EXPECT_TRUE(run.GetCharWidths().empty());
    std::u16string text;
    for (const auto& s : steps) {
        if (s.step == Text) {
            run.SetString(CString(s.text));
            text = s.text;
        } else {
            run.BuildCharWidths(first, 1.0, 1.0);
        }
        SCOPED_TRACE(pravel::win::Utf16ToUtf8(text) + (s.step == Build ? " built" : ""));
        // Copied at each step, so also while text and shares differ in number; the copy has to
        // carry both over as they are. The caller owns what Copy returns.
        const std::unique_ptr<CKvGlyph> copied(run.Copy());
        const auto* copy = static_cast<const CKvStringGlyph*>(copied.get());
        for (const CKvStringGlyph* glyph : {static_cast<const CKvStringGlyph*>(&run), copy}) {
            EXPECT_EQ(glyph->GetLength(), s.length);
            EXPECT_EQ(glyph->GetString(), CString(text.c_str()));
            EXPECT_EQ(glyph->GetCharWidths(), s.shares);
            std::u16string got;
            const_cast<CKvStringGlyph*>(glyph)->GetText(got);
            EXPECT_EQ(got, text);
        }
        // The device reads a share per character drawn: a run whose shares were built for another text (it
        // read past them) is drawn without them.
        const bool matched = !s.shares.empty() && static_cast<LONG>(s.shares.size()) == s.length;
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().Clear();
        run.Draw(device.Itf());
        // After the third step, for example, three shares meet six characters, and null is
        // expected.
        std::string shares = matched ? "[" : "null";
        for (std::size_t i = 0; matched && i < s.shares.size(); ++i)
            shares += (i == 0 ? "" : " ") + CKvGiTraceLine::Number(static_cast<double>(s.shares[i])) +
                      (i + 1 == s.shares.size() ? "]" : "");
        // An empty text reaches the device as a null string of length 0. In the call below, -1 -1
        // is the root position and 0 the base ratio of a run where neither was set, and 10 is the
        // run width.
        const std::string drawn = text.empty() ? "null" : "\"" + pravel::win::Utf16ToUtf8(text) + "\"";
        EXPECT_TRUE(KvCallsAre(device.Obj(), {"DrawString " + drawn + " -1 -1 10 0 " + shares + " " +
                                              std::to_string(s.length)}));
    }
}

// A run keeps each distinct share once when its characters repeat few widths, and a share per character
// when they do not: either way every share reads back bit for bit, through a copy, a new text of the same
// length and the drawing, and -0.0 stays apart from 0.0.
TEST(StringGlyphWidthsTest, SharesReadTheSameWhetherKeptOnceOrPerCharacter) {
    // Three widths over 40 characters repeat, 20 distinct ones do not. 256 and 257 lie on either
    // side of what one byte can number. The zero row alternates 0.0 and -0.0, which compare equal,
    // so shares merged by == would lose a sign.
    const struct {
        const char* name;
        std::size_t count;
        double (*width)(std::size_t i);
    } cases[] = {
        {"three widths over 40", 40, [](std::size_t i) { return 1.0 + static_cast<double>(i % 3); }},
        {"a negative zero among zeros", 24, [](std::size_t i) { return i % 2 == 0 ? 0.0 : -0.0; }},
        {"all distinct", 20, [](std::size_t i) { return 1.0 + 0.125 * static_cast<double>(i); }},
        {"256 widths", 512, [](std::size_t i) { return 1.0 + static_cast<double>(i % 256); }},
        {"257 widths", 514, [](std::size_t i) { return 1.0 + static_cast<double>(i % 257); }},
        {"one character", 1, [](std::size_t) { return 3.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string text(c.count, u'x');
        KvTestTree tree;
        CKvGlyphCompParagraph* paragraph = tree.AddLine(text.c_str());
        std::size_t i = 0;
        for (CKvGlyph* glyph : paragraph->GetChildList())
            glyph->SetWidth(c.width(i++));
        // With a run width of 8 and a factor of 0.5 * 2.0 = 1 each share is exact in float, for
        // instance 257 / 8 = 32.125, so the bits can be compared below.
        const double runWidth = 8.0;
        std::vector<float> expected;
        for (std::size_t k = 0; k < c.count; ++k)
            expected.push_back(static_cast<float>(c.width(k) * 0.5 * 2.0 / runWidth));

        CKvStringGlyph run;
        run.SetString(CString(text.c_str()));
        run.SetRunWidth(runWidth);
        run.BuildCharWidths(paragraph->GetChildList().front(), 0.5, 2.0);
        const std::unique_ptr<CKvGlyph> copied(run.Copy());
        // Gets its shares for one text and then another text of the same length, which must leave
        // them in place.
        CKvStringGlyph renamed;
        renamed.SetString(CString(text.c_str()));
        renamed.SetRunWidth(runWidth);
        renamed.BuildCharWidths(paragraph->GetChildList().front(), 0.5, 2.0);
        renamed.SetString(CString(std::u16string(c.count, u'y').c_str()));
        for (const auto* glyph :
             {static_cast<const CKvStringGlyph*>(&run), static_cast<const CKvStringGlyph*>(copied.get()),
              static_cast<const CKvStringGlyph*>(&renamed)}) {
            const std::vector<float> shares = glyph->GetCharWidths();
            ASSERT_EQ(expected.size(), shares.size());
            ASSERT_EQ(expected.size(), glyph->GetCharWidthCount());
            for (std::size_t k = 0; k < expected.size(); ++k) {
                // Compared as bits, because == would accept -0.0 for 0.0. Shares are read both
                // ways, from the whole vector and one at a time by position.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(expected[k]), std::bit_cast<std::uint32_t>(shares[k]))
                    << "share " << k;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(expected[k]),
                          std::bit_cast<std::uint32_t>(glyph->GetCharWidth(k)))
                    << "share " << k;
            }
        }
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().Clear();
        run.Draw(device.Itf());
        std::string drawn = "DrawString \"" + std::string(c.count, 'x') + "\" -1 -1 8 0 [";
        for (std::size_t k = 0; k < expected.size(); ++k)
            drawn += (k == 0 ? "" : " ") + CKvGiTraceLine::Number(static_cast<double>(expected[k]));
        EXPECT_TRUE(KvCallsAre(device.Obj(), {drawn + "] " + std::to_string(c.count)}));
    }
}

// A right bearing is kept bit for bit, whether or not the run has decoration lines beside it.
TEST_F(StringGlyphTest, RightBearingKeepsItsBitsThroughLinesAndCopies) {
    for (const double bearing : {0.0, -0.0, 0.25}) {
        for (const bool under : {false, true}) {
            const auto run = Run(under, false, false);
            // The bearing is set while the underline, if asked for, is still there. The next call
            // generates with default attributes and takes the line away, and the bearing has to
            // outlast that. Its sign is checked apart from its value, since 0.0 and -0.0 compare
            // equal.
            run->SetRightBearing(bearing);
            run->GenerateStringStrokes(2.0, 3.0, 0.25, GlyphAtt());
            EXPECT_EQ(run->GetDecorationValueCount(), 0);
            const std::unique_ptr<CKvGlyph> copied(run->Copy());
            for (const CKvGlyph* glyph :
                 {static_cast<const CKvGlyph*>(run.get()), static_cast<const CKvGlyph*>(copied.get())}) {
                const double got = static_cast<const CKvStringGlyph*>(glyph)->GetRightBearing();
                EXPECT_EQ(std::signbit(got), std::signbit(bearing)) << bearing << " under " << under;
                EXPECT_EQ(got, bearing);
            }
        }
    }
}

TEST(StringGlyphTypeTest, TypeFollowsTheFirstCharacterWithoutTheDiameterException) {
    // The first character alone decides, and the border runs between U+0100, type 2, and U+0101,
    // type 1. An empty text gives 2. U+2205 gives 1 at the start of a string, while the
    // single-character glyph below makes an exception for it and gives 2.
    const struct {
        const char16_t* text;
        int type;
    } cases[] = {{u"abc", 2}, {u"\u0100x", 2}, {u"\u0101", 1}, {u"\u2205x", 1}, {u"x\u4E2D", 2}, {u"", 2}};
    for (const auto& c : cases) {
        CKvStringGlyph run;
        run.SetString(CString(c.text));
        EXPECT_EQ(run.GetCharType(), c.type) << pravel::win::Utf16ToUtf8(c.text);
    }
    CKvCharGlyph diameter;
    diameter.SetChar(u'\u2205');
    EXPECT_EQ(diameter.GetCharType(), 2);

    CKvStringGlyph run;
    EXPECT_EQ(run.GetLength(), -1);
    run.SetString(CString(u"\u4E2D\u6587"));
    EXPECT_EQ(run.GetLength(), 2);
    std::u16string text;
    run.GetText(text);
    EXPECT_EQ(text, u"\u4E2D\u6587");
}

TEST_F(StringGlyphTest, LinesLieBelowTheCachedRootAndReachOutByTheSpacing) {
    // k = 4 / 8; u = 0.64 below the descent: the underline lies u x k below the baseline 7 down.
    const double d = 0.25 * 4;
    // A line is four values, x and y of both ends, in the order under, mid, over. With d = 1 the
    // underline runs from -1 to 11, the other two from -1 to 10. From the baseline at -7 the
    // underline is at -7 - 0.64 * 0.5 = -7.32 and the middle line at -7 + 2 * 0.5 = -6; the
    // overline is 0.04 below the top at 0.
    const struct {
        bool under, mid, over;
        std::vector<double> lines;
    } cases[] = {
        {true, false, false, {-d, -7.32, 10 + d, -7.32}},
        {false, true, false, {-d, 2 * 0.5 - 7, 10, 2 * 0.5 - 7}},
        {false, false, true, {-d, -0.04, 10, -0.04}},
        {true, true, true, {-d, -7.32, 10 + d, -7.32, -d, -6, 10, -6, -d, -0.04, 10, -0.04}},
        {false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.under << c.mid << c.over);
        const auto run = Run(c.under, c.mid, c.over);
        EXPECT_DOUBLE_EQ(run->GetWidth(), 10.0) << "the run width";
        EXPECT_TRUE(ValuesAre(run->GetDecorationLines(), c.lines));
        EXPECT_EQ(run->GetDecorationValueCount(), static_cast<int>(c.lines.size()));
    }
}

TEST_F(StringGlyphTest, RegeneratingWithoutFlagsRemovesTheLines) {
    KvTestTree tree;
    tree.Chapter().SetTxtFontEName(u"iso9.fnt");
    tree.Chapter().SetTxtFontCName(u"norvdx.fnt");
    CKvGlyphCompParagraph* paragraph = tree.AddParagraph();
    // Not deleted here, since Insert passes the run to the paragraph. It has to be in the tree
    // before ModifyOwner, which takes the height and the line flags from the resolved attributes.
    auto* run = new CKvStringGlyph();
    run->SetString(CString(u"ab"));
    run->SetRunWidth(6.0);
    run->SetRootCache(0.0, -2.0);
    paragraph->Insert(nullptr, run);
    run->SetAttribute(GAID_IFDOWNLINE, CComVariant(true));

    EXPECT_EQ(run->ModifyOwner(), 0);
    EXPECT_DOUBLE_EQ(run->GetHeight(), KvTestTree::kTextHeight);
    EXPECT_DOUBLE_EQ(run->GetWidth(), 6.0);
    EXPECT_EQ(run->GetDecorationValueCount(), 4);

    // The lines are counted after the second ModifyOwner, which generates them again from the
    // attributes as they now stand: with the override gone, the four values of the underline go
    // too.
    run->DeletAttribute(GAID_IFDOWNLINE);
    EXPECT_EQ(run->ModifyOwner(), 0);
    EXPECT_EQ(run->GetDecorationValueCount(), 0);

    // A run outside a tree has no owner to resolve its attributes from: ModifyOwner returns 2 and
    // the height is still 0.
    CKvStringGlyph lone;
    EXPECT_EQ(lone.ModifyOwner(), 2);
    EXPECT_DOUBLE_EQ(lone.GetHeight(), 0.0);
}

TEST_F(StringGlyphTest, TransformedLinesKeepTheirExtentAtTheCachedRoot) {
    const auto run = Run(true, false, true);
    const std::vector<double> before = run->GetDecorationLines();
    // Changes the lines in place: both ends move by the root (20, -7) and y alone is scaled, so
    // the 0.5 must not shrink x. The second call starts from the result of the first. For the left
    // end of the underline x goes -1, 19, 39 and y goes -7.32, -14.32, then 2 * -14.32 - 7 =
    // -35.64.
    run->TransformDecorationLines(0.5, 1.0);
    std::vector<double> expected = before;
    for (std::size_t i = 0; i < expected.size(); i += 2) {
        expected[i] += 20.0;
        expected[i + 1] += -7.0;
    }
    EXPECT_TRUE(ValuesAre(run->GetDecorationLines(), expected));

    run->TransformDecorationLines(1.0, 2.0);
    for (std::size_t i = 0; i < expected.size(); i += 2) {
        expected[i] += 20.0;
        expected[i + 1] = 2.0 * expected[i + 1] - 7.0;
    }
    EXPECT_TRUE(ValuesAre(run->GetDecorationLines(), expected));
}

TEST_F(StringGlyphTest, DrawsTheRunThenItsLinesInItsFrame) {
    const auto run = Run(true, false, false);
    // DrawString gets the root 20, -7 directly, while the lines are drawn under a pushed matrix
    // moved by the relative position 3, 5 and popped afterwards. The shares are null because
    // BuildCharWidths was not called.
    run->SetBaseRatio(0.75);
    run->SetRelativePos(3.0, 5.0);
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().Clear();
    run->Draw(device.Itf());
    const auto N = [](double v) { return CKvGiTraceLine::Number(v); };
    const std::vector<double>& line = run->GetDecorationLines();
    EXPECT_TRUE(KvCallsAre(device.Obj(), {"DrawString \"abc\" 20 -7 10 0.75 null 3", "PushTransMatrix 0",
                                          "AddTranslate 3 5", "MoveTo " + N(line[0]) + " " + N(line[1]),
                                          "LineTo " + N(line[2]) + " " + N(line[3]), "PopTransMatrix 0"}));

    // With width shares and without lines: the string alone.
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"abc");
    const auto plain = Run(false, false, false);
    plain->SetBaseRatio(0.75);
    plain->BuildCharWidths(paragraph->GetChildList().front(), 1.0, 1.0);
    device.Obj().Clear();
    plain->Draw(device.Itf());
    // The three characters of the tree line are equally wide, kTextHeight * kAdvanceRatio, and the
    // run width is 10. Without lines no matrix is pushed, so the trace is a single call.
    const double share = KvTestTree::kTextHeight * KvTestText::kAdvanceRatio / 10.0;
    EXPECT_TRUE(KvCallsAre(device.Obj(), {"DrawString \"abc\" 20 -7 10 0.75 [" + N(share) + " " + N(share) +
                                          " " + N(share) + "] 3"}));
}

TEST_F(StringGlyphTest, CopyKeepsTheRunItsSharesLinesAndOverrides) {
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"abc");
    const auto run = Run(true, true, false);
    run->BuildCharWidths(paragraph->GetChildList().front(), 1.0, 1.0);
    run->SetLeftBearing(0.5);
    run->SetRightBearing(0.25);
    run->SetBaseRatio(0.75);
    run->SetRelativePos(1.0, 2.0);
    run->SetAttribute(GAID_XINTFAC, CComVariant(0.3));

    const std::unique_ptr<CKvGlyph> copied(run->Copy());
    // The cast gives null if Copy returned another glyph type, and the assertion then stops the
    // test before the pointer is used.
    auto* copy = dynamic_cast<CKvStringGlyph*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetString(), CString(u"abc"));
    EXPECT_EQ(copy->GetLength(), 3);
    EXPECT_EQ(copy->GetRunWidth(), 10.0);
    EXPECT_EQ(copy->GetWidth(), 10.0);
    EXPECT_EQ(copy->GetHeight(), 4.0);
    EXPECT_EQ(copy->GetBaseRatio(), 0.75);
    EXPECT_EQ(copy->GetLeftBearing(), 0.5);
    EXPECT_EQ(copy->GetRightBearing(), 0.25);
    EXPECT_EQ(copy->GetCharWidths(), run->GetCharWidths());
    EXPECT_EQ(copy->GetDecorationLines(), run->GetDecorationLines());
    double x = 0, y = 0;
    copy->GetRelativePos(x, y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    copy->GetRootCache(x, y);
    EXPECT_EQ(x, 20.0);
    EXPECT_EQ(y, -7.0);
    CComVariant value;
    // Neither the run nor its copy is in a tree, so the 0.3 can only come from the overrides the
    // copy carries itself.
    EXPECT_EQ(copy->GetAttributeInMap(GAID_XINTFAC, &value), 0);
    EXPECT_EQ(value.dblVal, 0.3);
}

} // namespace
