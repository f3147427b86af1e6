// Writing one paragraph again into the markup of a whole tree: both writers mark where each paragraph lies
// and their state at every break; a paragraph written again takes its old place when the writer ends it in
// the state the next paragraph was written from, and the markup is then what writing the whole tree gives.
#include "src/markup/KvParagraphMarks.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/CKvGlyph.h"
#include "src/markup/CTxt_Parser.h"
#include "tests/markup/MarkupTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Gives the glyph the colour the other glyph shows.
void TakeColour(CKvGlyph* io_pGlyph, CKvGlyph* i_pFrom) {
    GlyphAtt att;
    i_pFrom->GetAllAttribute(att);
    CComVariant colour;
    att.GetValue(GAID_COLOR, &colour);
    io_pGlyph->SetAttribute(GAID_COLOR, colour);
}

struct KvBothMarkups {
    std::u16string library;
    KvParagraphMarks libraryMarks;
    std::u16string old;
    KvParagraphMarks oldMarks;
};

KvBothMarkups WriteMarked(CKvGlyphCompChapter* i_pChapter) {
    KvBothMarkups written;
    CTxt_Parser().GetNorvFormatStr(i_pChapter, written.library, nullptr, &written.libraryMarks);
    CTxt_Parser().GetOyrFormatStr(i_pChapter, written.old, nullptr, &written.oldMarks);
    return written;
}

std::string Narrow(std::u16string_view i_s) {
    return std::string(i_s.begin(), i_s.end());
}

// Writes every paragraph of the tree read from the markup again into both markups of the whole tree.
::testing::AssertionResult EveryParagraphTakesItsOwnPlace(const char16_t* i_sMarkup) {
    MarkupTestText text;
    if (!text.Read(i_sMarkup))
        return ::testing::AssertionFailure() << Narrow(i_sMarkup) << ": not read";
    const KvBothMarkups whole = WriteMarked(&text.Chapter());
    if (whole.library != text.Write())
        return ::testing::AssertionFailure() << Narrow(i_sMarkup) << ": marked " << Narrow(whole.library)
                                             << ", unmarked " << Narrow(text.Write());
    for (std::size_t i = 0; i < whole.libraryMarks.ParagraphCount(); ++i) {
        KvBothMarkups again = whole;
        if (!CTxt_Parser().RewriteNorvParagraph(&text.Chapter(), text.Paragraph(i), i, again.libraryMarks,
                                                again.library) ||
            !CTxt_Parser().RewriteOyrParagraph(&text.Chapter(), text.Paragraph(i), i, again.oldMarks,
                                               again.old))
            return ::testing::AssertionFailure() << Narrow(i_sMarkup) << ": paragraph " << i << " refused";
        if (again.library != whole.library || again.old != whole.old)
            return ::testing::AssertionFailure()
                   << Narrow(i_sMarkup) << ": paragraph " << i << " gives " << Narrow(again.library)
                   << " and " << Narrow(again.old) << ", the whole tree " << Narrow(whole.library) << " and "
                   << Narrow(whole.old);
    }
    return ::testing::AssertionSuccess();
}

// Every paragraph of an unchanged tree written again leaves both markups as they were: groups, line codes,
// special codes and composites across the breaks, empty paragraphs and the last one.
TEST(ParagraphMarks, AParagraphWrittenAgainTakesItsOwnPlace) {
    for (const char16_t* markup :
         {u"ab", u"{\\C1;ab\\Pab} ab\\P{\\L;ab\\Pab}ab\\Pab", u"50%% ab\\P%%ab%%\\P\\Pab {\\H2x;%%}",
          u"ab\\P20\\S2^3;ab\\P{\\C1;ab}", u"Tol 20\\D\\H0.5x;+0.02^-0.01|a; 20\\P{\\W0.6;20}"})
        EXPECT_TRUE(EveryParagraphTakesItsOwnPlace(markup));
}

// A paragraph changed inside, ending in the state it ended in before, is written into the markup as the
// whole tree writes it; one that now ends inside a group is refused and the markup left as it was.
TEST(ParagraphMarks, AParagraphThatEndsOtherwiseIsRefused) {
    MarkupTestText text;
    ASSERT_TRUE(text.Read(u"ab{\\C1;c}d\\Pxy{\\C1;z}"));
    KvBothMarkups marked = WriteMarked(&text.Chapter());
    TakeColour(text.Glyph(0, 1), text.Glyph(0, 2));
    EXPECT_TRUE(CTxt_Parser().RewriteNorvParagraph(&text.Chapter(), text.Paragraph(0), 0, marked.libraryMarks,
                                                   marked.library));
    EXPECT_EQ(marked.library, u"a{\\C1;bc}d\\Pxy{\\C1;z}");
    EXPECT_EQ(marked.library, WriteMarked(&text.Chapter()).library);
    // The marks follow the paragraph that grew: the last paragraph takes its place again.
    EXPECT_TRUE(CTxt_Parser().RewriteNorvParagraph(&text.Chapter(), text.Paragraph(1), 1, marked.libraryMarks,
                                                   marked.library));
    EXPECT_EQ(marked.library, u"a{\\C1;bc}d\\Pxy{\\C1;z}");

    TakeColour(text.Glyph(0, 3), text.Glyph(0, 2));
    const std::u16string before = marked.library;
    EXPECT_FALSE(CTxt_Parser().RewriteNorvParagraph(&text.Chapter(), text.Paragraph(0), 0,
                                                    marked.libraryMarks, marked.library));
    EXPECT_EQ(marked.library, before);
}

} // namespace
