// Editing sessions on the glyph engine's test text that once broke the tree: each must leave a tree the
// library markup writer writes whole.
#include "tests/support/lib/KvEditSession.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/layout/CKvGlyphSelection.h"
#include "src/markup/CTxt_Parser.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <string>

TEST(KvEditSession, SessionsLeaveAWritableTree) {
    KvTestFontLibScope fonts;
    const std::u16string sessions[] = {
        std::u16string(u"7DHQQ\u00057[\0\tE", 11),
        u"{GQ[\u00FFZZuR|{;Z|R|{;Z7K\u00DF",
        // A click beside a paragraph read the row ends of glyphs deleted since the last layout.
        u"Ka[<>P%\u0081H\u0081\u0081>}@\u0081\u0081}X[\u0006>",
        // A click after Select All, then Delete: a range extended afterwards met a deleted paragraph.
        u"|A@/K>{",
        // The only glyph deleted, one put back from the internal clipboard without a layout, then a click:
        // the paragraph's lookup of the point read the deleted glyph among its row ends.
        std::u16string(u"a2BA2[>I@@\0", 11),
        // A drag above the anchor left the range's start after its end; typing over it removed the paragraph
        // both ends had been moved to.
        u"a|c|@EE}~\u0002@T",
    };
    for (const std::u16string& script : sessions) {
        KvTestTree tree;
        tree.Chapter().SetTxtHeight(5.0);
        tree.Chapter().SetEditState(true);
        tree.Chapter().SetEditorHeight(40.0);
        tree.Text().m_dAreaWidth = 40.0;
        KvRunEditSession(*tree.Chapter().GetSelection(), script, false);
        CTxt_Parser parser;
        std::u16string written;
        int result[2] = {0, 0};
        parser.GetNorvFormatStr(&tree.Chapter(), written, result);
        EXPECT_EQ(1, result[0]) << ::testing::PrintToString(script);
    }
}

TEST(KvEditSession, InternalClipboardCopiesOutliveTheirText) {
    KvTestFontLibScope fonts;
    KvTestTree tree;
    tree.Chapter().SetTxtHeight(5.0);
    tree.Chapter().SetEditState(true);
    CKvGlyphSelection& selection = *tree.Chapter().GetSelection();
    // The whole text is copied, then deleted with its paragraphs, and the copies are pasted back.
    KvRunEditSession(selection, u"a|bAB<", false);
    ASSERT_EQ(2u, selection.GetClipBoardGlyphs().size());
    KvRunEditSession(selection, u"II", false);
    EXPECT_TRUE(selection.GetClipBoardGlyphs().empty());
    CTxt_Parser parser;
    std::u16string written;
    int result[2] = {0, 0};
    parser.GetNorvFormatStr(&tree.Chapter(), written, result);
    EXPECT_EQ(1, result[0]);
    EXPECT_EQ(u"ab", written);
}
