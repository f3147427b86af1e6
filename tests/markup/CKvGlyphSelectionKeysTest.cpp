// The editing keys of the selection on texts read from library markup: typing with the overrides that keep
// the rest of the text's look, Backspace, Delete and Enter at every kind of caret place, ranges replaced and
// deleted across paragraphs, caret moves by arrows, Home and End, Select All, and the destruction of every
// glyph the text no longer holds.
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/layout/CKvGlyphSelection.h"
#include "tests/markup/MarkupTestText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Heights = std::vector<double>;
using Pick = std::function<CKvGlyph*(MarkupTestText&)>;

Pick At(std::size_t paragraph, std::size_t index) {
    return [=](MarkupTestText& t) { return t.Glyph(paragraph, index); };
}

Pick Node(std::size_t paragraph) {
    return [=](MarkupTestText& t) { return static_cast<CKvGlyph*>(t.Paragraph(paragraph)); };
}

// One key at one caret place: the text afterwards and the glyph the caret is after.
struct KeyCase {
    const char16_t* markup;
    Pick caret;
    const char16_t* after;
    Pick caretAfter;
};

void RunKeys(const char* key, void (CKvGlyphSelection::*press)(), std::initializer_list<KeyCase> cases) {
    for (const KeyCase& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        c.caret(text)->Select(CARETPOS_AUTO);
        (text.Selection().*press)();
        EXPECT_EQ(std::u16string(c.after), text.Write()) << key << " in " << Narrow(c.markup);
        EXPECT_EQ(c.caretAfter(text), text.Selection().GetStart()) << key << " in " << Narrow(c.markup);
        EXPECT_EQ(SELTYPE_IP, text.Selection().GetSelType());
    }
}

TEST(SelectionKeys, TypingIntoAnEmptyTextMakesItsParagraph) {
    MarkupTestText text;
    text.Selection().KeyInsert(u'a', -1);
    text.Selection().KeyInsert(u'b', -1);
    EXPECT_EQ(u"ab", text.Plain());
    EXPECT_EQ(text.Glyph(0, 1), text.Selection().GetStart()) << "the caret after the typed character";
}

// A changed current attribute goes onto the typed glyph; the glyph after it keeps its look.
TEST(SelectionKeys, TypingKeepsTheLookOfTheGlyphAfter) {
    struct Case {
        const char16_t* markup;
        Pick caret;
        const char16_t* after;
        Heights heights;
    };
    const Case cases[] = {
        {u"ab", At(0, 0), u"a{\\H2x;X}b", {5, 10, 5}},
        {u"ab", Node(0), u"{\\H2x;X}ab", {10, 5, 5}},
        // The glyph after the caret is the next paragraph's first, not the paragraph node.
        {u"ab\\Pc{\\H2x;d}", At(0, 1), u"ab{\\H2x;X\\P}c{\\H2x;d}", {5, 5, 10, 5, 10}},
        {u"a\\P\\Pb", Node(1), u"a\\P{\\H2x;X\\P}b", {5, 10, 5}},
        // The glyph after the caret with overrides of its own, and after a caret with overrides of its own.
        {u"a{\\H3x;b}c", At(0, 0), u"a{\\H2x;X\\H1.5x;b}c", {5, 10, 15, 5}},
        {u"{\\H2x;a}{\\C1;b}c", At(0, 0), u"{\\H2x;aX\\H0.5x;\\C1;b}c", {10, 10, 5, 5}},
        {u"ab\\P{\\H3x;c}d", At(0, 1), u"ab{\\H2x;X\\P\\H1.5x;c}d", {5, 5, 10, 15, 5}},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        c.caret(text)->Select(CARETPOS_AUTO);
        text.Selection().SetCurGlyphHight(10.0);
        text.Selection().KeyInsert(u'X', -1);
        EXPECT_EQ(std::u16string(c.after), text.Write()) << Narrow(c.markup);
        EXPECT_EQ(c.heights, text.Heights()) << Narrow(c.markup);
    }
    // The overrides themselves: the new glyph's height, and the old height pinned on the glyph after it.
    MarkupTestText text;
    text.Read(u"ab");
    text.Glyph(0, 0)->Select(CARETPOS_AUTO);
    text.Selection().SetCurGlyphHight(10.0);
    text.Selection().KeyInsert(u'X', -1);
    CComVariant height;
    EXPECT_EQ(0, text.Glyph(0, 1)->GetAttributeInMap(GAID_HEIGHT, &height));
    EXPECT_EQ(10.0, height.dblVal);
    EXPECT_EQ(0, text.Glyph(0, 2)->GetAttributeInMap(GAID_HEIGHT, &height));
    EXPECT_EQ(5.0, height.dblVal);
    GlyphAttExt current;
    text.Selection().GetCurAttExt(current);
    EXPECT_EQ(1, current.bChangeFlag[0]) << "typing resets the change flags";
}

TEST(SelectionKeys, BackSpace) {
    RunKeys("BackSpace", &CKvGlyphSelection::KeyBackSpace,
            {
                {u"ab\\Pcd", Node(0), u"ab\\Pcd", Node(0)},
                {u"ab\\Pcd", Node(1), u"abcd", At(0, 1)},
                {u"\\Pcd", Node(1), u"cd", Node(0)},
                {u"abc", At(0, 1), u"ac", At(0, 0)},
                {u"abc", At(0, 0), u"bc", Node(0)},
                // The glyph after the deleted one takes over the overrides it inherited.
                {u"{\\H2x;ab}c", At(0, 0), u"{\\H2x;b}c", Node(0)},
            });
}

TEST(SelectionKeys, Delete) {
    RunKeys("Delete", &CKvGlyphSelection::KeyDelete,
            {
                {u"ab\\Pcd\\Pef", At(0, 1), u"abcd\\Pef", At(0, 1)},
                {u"ab\\Pcd", At(1, 1), u"ab\\Pcd", At(1, 1)},
                {u"abc", At(0, 0), u"ac", At(0, 0)},
                {u"abc", Node(0), u"bc", Node(0)},
                {u"ab\\P\\Pcd", Node(1), u"ab\\Pcd", Node(1)},
                {u"ab\\P", Node(1), u"ab\\P", Node(1)},
                // The glyph after the deleted one keeps its look.
                {u"x{\\H2x;ab}c", At(0, 0), u"x{\\H2x;b}c", At(0, 0)},
                {u"x\\P{\\H2x;ab}c", Node(1), u"x\\P{\\H2x;b}c", Node(1)},
                // It keeps it at the start of a text of one paragraph, where nothing else would hold it.
                {u"{\\H2x;ab}c", Node(0), u"{\\H2x;b}c", Node(0)},
                // And at a paragraph's start it keeps its spacing.
                {u"x\\P{\\T0.5;ab}c", Node(1), u"x\\P{\\T0.5;b}c", Node(1)},
            });
}

TEST(SelectionKeys, Enter) {
    RunKeys("Enter", &CKvGlyphSelection::KeyEnter,
            {
                {u"abcd", At(0, 1), u"ab\\Pcd", Node(1)},
                {u"abcd", Node(0), u"\\Pabcd", Node(1)},
                {u"a{\\H2x;bc}d", At(0, 1), u"a{\\H2x;b\\Pc}d", Node(1)},
                {u"ab", At(0, 1), u"ab\\P", Node(1)},
                // The glyph after the caret keeps the attributes it overrides itself.
                {u"{\\H2x;a\\H1.5x;b}", At(0, 0), u"{\\H2x;a\\P\\H1.5x;b}", Node(1)},
            });
    MarkupTestText empty;
    empty.Selection().KeyEnter();
    EXPECT_EQ(u"\\P", empty.Write());
    EXPECT_EQ(empty.Paragraph(1), empty.Selection().GetStart());
}

// A range from b to h over three paragraphs: every key replaces it, joining the first and the last.
TEST(SelectionKeys, ARangeOverThreeParagraphs) {
    struct Case {
        const char* key;
        std::function<void(CKvGlyphSelection&)> press;
        const char16_t* after;
        Pick caret;
    };
    const Case cases[] = {
        {"Delete", [](CKvGlyphSelection& s) { s.KeyDelete(); }, u"ai", At(0, 0)},
        {"BackSpace", [](CKvGlyphSelection& s) { s.KeyBackSpace(); }, u"ai", At(0, 0)},
        {"typing", [](CKvGlyphSelection& s) { s.KeyInsert(u'X', -1); }, u"aXi", At(0, 1)},
        {"Enter", [](CKvGlyphSelection& s) { s.KeyEnter(); }, u"a\\Pi", Node(1)},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(u"abc\\Pdef\\Pghi");
        CKvGlyphSelection& selection = text.Selection();
        selection.SetStart(text.Glyph(0, 1));
        selection.SetEnd(text.Glyph(2, 1));
        selection.SetSelType(SELTYPE_EXT);
        c.press(selection);
        EXPECT_EQ(std::u16string(c.after), text.Write()) << c.key;
        EXPECT_EQ(c.caret(text), selection.GetStart()) << c.key;
        EXPECT_EQ(SELTYPE_IP, selection.GetSelType()) << c.key;
    }
}

TEST(SelectionKeys, ClearingARangeKeepsTheLookAfterIt) {
    struct Case {
        const char16_t* markup;
        Pick start;
        Pick end;
        const char16_t* after;
    };
    const Case cases[] = {
        {u"a{\\H2x;bc}d", At(0, 1), At(0, 1), u"a{\\H2x;c}d"},
        {u"abc", At(0, 0), At(0, 2), u""},
        {u"ab\\Pcd", At(0, 0), At(0, 1), u"cd"},
        {u"ab\\P\\Pcd", Node(1), Node(1), u"ab\\Pcd"},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        text.Selection().SetStart(c.start(text));
        text.Selection().SetEnd(c.end(text));
        text.Selection().SetSelType(SELTYPE_EXT);
        text.Selection().ClearRange();
        EXPECT_EQ(std::u16string(c.after), text.Write()) << Narrow(c.markup);
    }
}

// The range type replaces the range by the typed character, which keeps the look of the range's first glyph.
TEST(SelectionKeys, TypingOverARange) {
    MarkupTestText text;
    text.Read(u"a{\\H2x;bc}d");
    CKvGlyphSelection& selection = text.Selection();
    selection.SetStart(text.Glyph(0, 1));
    selection.SetEnd(text.Glyph(0, 2));
    selection.SetSelType(SELTYPE_EXT);
    GlyphAttExt current;
    text.Glyph(0, 1)->GetAllAttribute(current);
    selection.SetCurAttExt(current);
    selection.KeyInsert(u'X', -1);
    EXPECT_EQ(u"a{\\H2x;X}d", text.Write());
    EXPECT_EQ(text.Glyph(0, 1), selection.GetStart());
}

// A selection type other than 1 and 2 makes the keys do nothing.
TEST(SelectionKeys, AnUnknownSelectionTypeDoesNothing) {
    MarkupTestText text;
    text.Read(u"ab\\Pcd");
    text.Glyph(0, 1)->Select(CARETPOS_AUTO);
    text.Selection().SetSelType(5);
    text.Selection().KeyInsert(u'X', -1);
    text.Selection().KeyBackSpace();
    text.Selection().KeyDelete();
    text.Selection().KeyEnter();
    text.Selection().KeyInsertSpecific(u"%d");
    EXPECT_EQ(u"ab\\Pcd", text.Write());
}

// Each glyph the text gives up is destroyed; glyphs of joined paragraphs move and live on.
TEST(SelectionKeys, GlyphsTakenOutAreDestroyed) {
    int destroyed = 0;
    class Counted : public CKvCharGlyph {
    public:
        Counted(WCHAR code, int* count) : m_pCount(count) { SetChar(code); }
        ~Counted() override { ++*m_pCount; }

    private:
        int* m_pCount;
    };
    {
        MarkupTestText text;
        for (const char16_t* line : {u"abcd", u"efgh", u"ijkl"}) {
            CKvGlyphCompParagraph* paragraph = text.Tree().AddParagraph();
            for (const char16_t* c = line; *c != 0; ++c)
                paragraph->Insert(paragraph->GetChildList().empty() ? nullptr
                                                                    : paragraph->GetChildList().back(),
                                  new Counted(*c, &destroyed));
        }
        CKvGlyphSelection& selection = text.Selection();
        text.Glyph(0, 1)->Select(CARETPOS_AUTO);
        selection.KeyBackSpace();
        EXPECT_EQ(1, destroyed);
        selection.KeyDelete();
        EXPECT_EQ(2, destroyed);
        EXPECT_EQ(u"ad/efgh/ijkl", text.Plain());
        text.Paragraph(1)->Select(CARETPOS_AUTO);
        selection.KeyBackSpace();
        text.Glyph(0, 5)->Select(CARETPOS_AUTO);
        selection.KeyDelete();
        EXPECT_EQ(2, destroyed) << "joining moves the glyphs";
        EXPECT_EQ(u"adefghijkl", text.Plain());
        selection.SetStart(text.Glyph(0, 2));
        selection.SetEnd(text.Glyph(0, 7));
        selection.SetSelType(SELTYPE_EXT);
        selection.KeyDelete();
        EXPECT_EQ(8, destroyed);
        EXPECT_EQ(u"adkl", text.Plain());
    }
    EXPECT_EQ(12, destroyed);
}

TEST(SelectionKeys, ArrowsAndTheRange) {
    MarkupTestText text;
    text.Read(u"abc\\Pde");
    CKvGlyphSelection& selection = text.Selection();
    text.Glyph(0, 0)->Select(CARETPOS_AUTO);
    selection.MoveRight(0, SELTYPE_EXT);
    EXPECT_EQ(SELTYPE_EXT, selection.GetSelType());
    EXPECT_EQ(text.Glyph(0, 1), selection.GetStart()) << "exactly the next glyph";
    EXPECT_EQ(text.Glyph(0, 1), selection.GetEnd());
    selection.MoveRight(0, SELTYPE_EXT);
    EXPECT_EQ(text.Glyph(0, 1), selection.GetStart());
    EXPECT_EQ(text.Glyph(0, 2), selection.GetEnd());
    selection.MoveRight(0, SELTYPE_IP);
    EXPECT_EQ(SELTYPE_IP, selection.GetSelType());
    EXPECT_EQ(text.Glyph(0, 2), selection.GetStart()) << "the caret goes to the range's end";
    selection.MoveRight(0, SELTYPE_IP);
    EXPECT_EQ(text.Paragraph(1), selection.GetStart()) << "across the paragraph break";
    selection.MoveLeft(0, SELTYPE_IP);
    selection.MoveLeft(0, SELTYPE_IP);
    EXPECT_EQ(text.Glyph(0, 1), selection.GetStart());

    // Extending to the left moves the range's start.
    selection.MoveLeft(0, SELTYPE_EXT);
    EXPECT_EQ(text.Glyph(0, 1), selection.GetStart());
    selection.MoveLeft(0, SELTYPE_EXT);
    EXPECT_EQ(text.Glyph(0, 0), selection.GetStart());
    EXPECT_EQ(text.Glyph(0, 1), selection.GetEnd());
    selection.MoveLeft(0, SELTYPE_IP);
    EXPECT_EQ(text.Paragraph(0), selection.GetStart());
}

// Extending over one glyph and back collapses the range where it began: the end the caret stands at moves,
// rather than the start whenever start and end are the same glyph.
TEST(SelectionKeys, ExtendingBackOverOneGlyphCollapses) {
    struct Case {
        const char* keys;
        void (CKvGlyphSelection::*first)(int const&, LONG const&);
        void (CKvGlyphSelection::*second)(int const&, LONG const&);
        std::size_t caret;  // the glyph the insertion point starts after
        std::size_t picked; // the glyph the first key selects
    };
    const Case cases[] = {
        {"right, then left", &CKvGlyphSelection::MoveRight, &CKvGlyphSelection::MoveLeft, 0, 1},
        {"left, then right", &CKvGlyphSelection::MoveLeft, &CKvGlyphSelection::MoveRight, 1, 1},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(u"abcd");
        CKvGlyphSelection& selection = text.Selection();
        text.Glyph(0, c.caret)->Select(CARETPOS_AUTO);
        double startX = 0.0;
        double y = 0.0;
        selection.GetCaret().GetLogCaretPos(startX, y);
        (selection.*c.first)(0, SELTYPE_EXT);
        EXPECT_EQ(text.Glyph(0, c.picked), selection.GetStart()) << c.keys;
        EXPECT_EQ(text.Glyph(0, c.picked), selection.GetEnd()) << c.keys;
        (selection.*c.second)(0, SELTYPE_EXT);
        EXPECT_EQ(text.Glyph(0, c.caret), selection.GetStart()) << c.keys;
        EXPECT_EQ(text.Glyph(0, c.caret), selection.GetEnd()) << c.keys;
        double x = 0.0;
        selection.GetCaret().GetLogCaretPos(x, y);
        EXPECT_EQ(startX, x) << c.keys << ": the caret is back where it began";
        EXPECT_EQ(SELTYPE_EXT, selection.GetSelType()) << c.keys;
    }
}

// "abcdefgh" wraps into rows of four glyphs (advance 2.5 in a line width of 10).
class SelectionRows : public ::testing::Test {
protected:
    SelectionRows() {
        text.Read(u"abcdefgh");
        text.Paragraph(0)->SetLineWidth(10.0);
        text.Tree().Layout();
    }
    double RootX(CKvGlyph* glyph) {
        double x = 0.0;
        double y = 0.0;
        glyph->GetRootPos(x, y);
        return x;
    }
    MarkupTestText text;
};

TEST_F(SelectionRows, HomeAndEnd) {
    ASSERT_EQ(2, text.Paragraph(0)->GetRowCount());
    CKvGlyphSelection& selection = text.Selection();
    double x = 0.0;
    double y = 0.0;
    text.Glyph(0, 5)->Select(CARETPOS_AUTO);
    selection.KeyHome(SELTYPE_IP);
    EXPECT_EQ(text.Glyph(0, 3), selection.GetStart()) << "the previous row's last glyph";
    selection.GetCaret().GetLogCaretPos(x, y);
    EXPECT_EQ(RootX(text.Glyph(0, 4)), x) << "drawn at the row's first glyph";
    text.Glyph(0, 1)->Select(CARETPOS_AUTO);
    selection.KeyHome(SELTYPE_IP);
    EXPECT_EQ(text.Paragraph(0), selection.GetStart());
    selection.KeyHome(SELTYPE_IP);
    EXPECT_EQ(text.Paragraph(0), selection.GetStart()) << "a paragraph node stays";

    text.Glyph(0, 5)->Select(CARETPOS_AUTO);
    selection.KeyEnd(SELTYPE_IP);
    EXPECT_EQ(text.Glyph(0, 7), selection.GetStart());
    text.Paragraph(0)->Select(CARETPOS_AUTO);
    selection.KeyEnd(SELTYPE_IP);
    EXPECT_EQ(text.Glyph(0, 3), selection.GetStart()) << "from a paragraph's start, its first row";

    text.Glyph(0, 5)->Select(CARETPOS_AUTO);
    selection.KeyEnd(SELTYPE_EXT);
    EXPECT_EQ(SELTYPE_EXT, selection.GetSelType());
    EXPECT_EQ(text.Glyph(0, 5), selection.GetStart());
    EXPECT_EQ(text.Glyph(0, 7), selection.GetEnd());
}

TEST_F(SelectionRows, UpAndDown) {
    CKvGlyphSelection& selection = text.Selection();
    text.Glyph(0, 5)->Select(CARETPOS_AUTO);
    selection.MoveUp(0, SELTYPE_IP);
    EXPECT_EQ(text.Glyph(0, 1), selection.GetStart());
    selection.MoveDown(0, SELTYPE_IP);
    EXPECT_EQ(text.Glyph(0, 5), selection.GetStart());
}

TEST(SelectionKeys, SelectAll) {
    struct Case {
        const char16_t* markup;
        Pick start;
        Pick end;
    };
    const Case cases[] = {
        {u"ab\\Pcd", At(0, 0), At(1, 1)},
        {u"\\P", Node(0), Node(1)},
    };
    for (const Case& c : cases) {
        MarkupTestText text;
        text.Read(c.markup);
        text.Selection().SelectAll();
        EXPECT_EQ(SELTYPE_EXT, text.Selection().GetSelType());
        EXPECT_EQ(c.start(text), text.Selection().GetStart());
        EXPECT_EQ(c.end(text), text.Selection().GetEnd());
    }
    MarkupTestText empty;
    empty.Selection().SelectAll();
    EXPECT_EQ(SELTYPE_IP, empty.Selection().GetSelType());
}

TEST(SelectionKeys, CompositesInsertAsOneCharacter) {
    MarkupTestText text;
    text.Selection().KeyInsertFraction(u"1", u"2", 0.5, 3);
    ASSERT_EQ(1u, text.Chapter().GetChildCount());
    EXPECT_EQ(u"#", text.Plain());
    EXPECT_EQ(text.Glyph(0, 0), text.Selection().GetStart());
    text.Selection().KeyInsert(u'a', -1);
    text.Selection().KeyInsertSpecific(u"%d");
    EXPECT_EQ(u"#a\u00B0", text.Plain());

    // A composite replacing a range leaves the glyph after it as it looked.
    MarkupTestText ranged;
    ranged.Read(u"a{\\H2x;bc}d");
    ranged.Selection().SetStart(ranged.Glyph(0, 1));
    ranged.Selection().SetEnd(ranged.Glyph(0, 1));
    ranged.Selection().SetSelType(SELTYPE_EXT);
    ranged.Selection().KeyInsertTol(TolGlyphInfo());
    EXPECT_EQ(u"a#cd", ranged.Plain());
    EXPECT_EQ((Heights{5, 10, 10, 5}), ranged.Heights());
    EXPECT_EQ(SELTYPE_IP, ranged.Selection().GetSelType());
}

} // namespace
