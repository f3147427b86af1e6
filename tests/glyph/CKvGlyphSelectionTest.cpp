// The selection state of a text: construction, the range and its enumeration, caret placement and height in
// logical and screen coordinates, edge tests, highlight and character indexes, and typing at the insertion
// point.
#include "src/layout/CKvGlyphSelection.h"
#include "src/layout/CKvTxtUndo.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <list>

namespace {

using Glyphs = KvGlyphList;

TEST(GlyphSelection, ANewSelection) {
    CKvGlyphCompChapter chapter;
    // The position is given before the selection is made, because the caret takes its starting
    // place, 3.0 and 4.0, from the chapter at construction.
    chapter.SetRelativePos(3.0, 4.0);
    CKvGlyphSelection selection(&chapter);
    EXPECT_EQ(SELTYPE_IP, selection.GetSelType());
    EXPECT_EQ(nullptr, selection.GetAnchor());
    EXPECT_EQ(nullptr, selection.GetStart());
    EXPECT_EQ(nullptr, selection.GetEnd());
    EXPECT_EQ(10, selection.GetCaretHeight());
    int flag = 0;
    selection.GetIfGenerateDisplayData(&flag);
    EXPECT_EQ(1, flag);
    selection.GetIsAttChange(&flag);
    EXPECT_EQ(0, flag);
    EXPECT_EQ(SELCHANGE_INITIAL, selection.GetUndoState());
    ASSERT_NE(nullptr, selection.GetUndo());
    EXPECT_EQ(&selection, selection.GetUndo()->GetSelection());
    EXPECT_EQ(&chapter, selection.GetChapter());
    double x = 0.0;
    double y = 0.0;
    EXPECT_TRUE(selection.GetCaret().GetLogCaretPos(x, y));
    EXPECT_EQ(3.0, x);
    EXPECT_EQ(4.0, y);
    // In these flags 1 means unchanged and 0 marks an attribute to be set, so a new selection has
    // nothing waiting to be applied.
    GlyphAttExt current;
    selection.GetCurAttExt(current);
    for (BYTE f : current.bChangeFlag)
        EXPECT_EQ(1, f);

    // A selection without a chapter must still be usable: its caret stands at the origin, and
    // GetHighlightIndex leaves the caller's value alone and accepts a null pointer for the end.
    CKvGlyphSelection loose;
    EXPECT_EQ(nullptr, loose.GetChapter());
    loose.GetCaret().GetLogCaretPos(x, y);
    EXPECT_EQ(0.0, x);
    LONG start = 7;
    loose.GetHighlightIndex(&start, nullptr);
    EXPECT_EQ(7, start) << "no chapter: nothing";
}

// SetStart and SetEnd of the selection each drop the type back to an insertion point. To select a
// range, set both ends first and the type last; the other way round loses the type.
TEST(GlyphSelection, SettingAnEndMakesAnInsertionPoint) {
    CKvGlyphSelection selection;
    CKvGlyph glyph;
    selection.SetSelType(SELTYPE_EXT);
    selection.SetStart(&glyph);
    EXPECT_EQ(SELTYPE_IP, selection.GetSelType());
    selection.SetSelType(SELTYPE_EXT);
    selection.SetEnd(&glyph);
    EXPECT_EQ(SELTYPE_IP, selection.GetSelType());
    selection.SetSelType(SELTYPE_EXT);
    selection.CKvGlyphRange::SetStart(&glyph);
    selection.CKvGlyphRange::SetEnd(&glyph);
    EXPECT_EQ(SELTYPE_EXT, selection.GetSelType()) << "the range's own setters know no type";
    // The type is stored as given, without a check against the known values.
    selection.SetSelType(7);
    EXPECT_EQ(7, selection.GetSelType());
}

// "abc", "de", "fgh" and an empty paragraph.
class GlyphRanges : public ::testing::Test {
protected:
    GlyphRanges() {
        tree.AddLine(u"abc");
        tree.AddLine(u"de");
        tree.AddLine(u"fgh");
        tree.AddParagraph();
        tree.Layout();
    }
    CKvGlyph* G(std::size_t p, std::size_t i) { return tree.Glyph(p, i); }
    CKvGlyph* P(std::size_t p) { return tree.Paragraph(p); }
    // A new range for each call keeps the ends of one case out of the next. The range only points
    // at glyphs; the tree owns them.
    Glyphs Items(CKvGlyph* start, CKvGlyph* end, bool withParagraphs) {
        CKvGlyphRange range;
        range.SetStart(start);
        range.SetEnd(end);
        Glyphs items;
        range.GetRangeItems(items, withParagraphs);
        return items;
    }
    // The first list takes the partly covered paragraphs and the second the wholly covered ones.
    // Swapping them would still compile, as both have the same type.
    std::pair<Glyphs, Glyphs> Paras(CKvGlyph* start, CKvGlyph* end) {
        CKvGlyphRange range;
        range.SetStart(start);
        range.SetEnd(end);
        std::pair<Glyphs, Glyphs> lists;
        range.GetRangeParas(lists.first, lists.second);
        return lists;
    }
    KvTestTree tree;
};

TEST_F(GlyphRanges, ItemsInOneParagraph) {
    EXPECT_EQ((Glyphs{G(0, 1), G(0, 2)}), Items(G(0, 1), G(0, 2), true));
    // The node gives the starting place but is not listed itself, even when paragraphs are asked
    // for.
    EXPECT_EQ((Glyphs{G(0, 0), G(0, 1)}), Items(P(0), G(0, 1), true))
        << "a paragraph node starts at its first";
    EXPECT_EQ((Glyphs{G(1, 1)}), Items(G(1, 1), G(1, 1), false));
    // The range starts at c, and its end a lies further left. The items then run to the end of the
    // paragraph, which leaves c alone.
    EXPECT_EQ((Glyphs{G(0, 2)}), Items(G(0, 2), G(0, 0), false))
        << "an end before the start ends the paragraph";
    // A glyph outside any paragraph cannot start a range, and a null end cannot close one; both
    // give an empty list.
    CKvGlyph loose;
    EXPECT_TRUE(Items(&loose, G(0, 1), true).empty());
    EXPECT_TRUE(Items(G(0, 1), nullptr, true).empty());
}

TEST_F(GlyphRanges, ItemsOverThreeParagraphs) {
    // From c to g the start's own paragraph node is left out, while each later paragraph's node
    // comes just before its glyphs. That makes seven items with the nodes and five without.
    EXPECT_EQ((Glyphs{G(0, 2), P(1), G(1, 0), G(1, 1), P(2), G(2, 0), G(2, 1)}),
              Items(G(0, 2), G(2, 1), true));
    EXPECT_EQ((Glyphs{G(0, 2), G(1, 0), G(1, 1), G(2, 0), G(2, 1)}), Items(G(0, 2), G(2, 1), false));
    EXPECT_EQ((Glyphs{G(1, 0), G(1, 1), P(2)}), Items(G(1, 0), P(2), true))
        << "an end on a node: only the node";
    EXPECT_EQ((Glyphs{G(1, 0), G(1, 1)}), Items(G(1, 0), P(2), false));
    // The start lies in the third paragraph and the end in the first. The list holds the rest of
    // the start's paragraph and stops there, without wrapping round to the top.
    EXPECT_EQ((Glyphs{G(2, 0), G(2, 1), G(2, 2)}), Items(G(2, 0), G(0, 1), true))
        << "an end paragraph before the start's adds nothing";
}

TEST_F(GlyphRanges, WhollyAndPartlyCoveredParagraphs) {
    struct Case {
        const char* name;
        CKvGlyph* start;
        CKvGlyph* end;
        Glyphs partly;
        Glyphs wholly;
    };
    // A paragraph is wholly covered when the range takes it from its first glyph, or its node, to
    // its last. From b to g the first paragraph lacks a and the third lacks h, so both are partly
    // covered, and the one between them is whole.
    const Case cases[] = {
        {"first to last", G(0, 0), G(0, 2), {}, {P(0)}},
        {"missing the first", G(0, 1), G(0, 2), {P(0)}, {}},
        {"from the node", P(0), G(0, 2), {}, {P(0)}},
        {"an empty paragraph", P(3), P(3), {}, {P(3)}},
        {"three, ends inside", G(0, 1), G(2, 1), {P(0), P(2)}, {P(1)}},
        {"three, ends at the edges", G(0, 0), G(2, 2), {}, {P(0), P(1), P(2)}},
    };
    for (const Case& c : cases) {
        const auto [partly, wholly] = Paras(c.start, c.end);
        EXPECT_EQ(c.partly, partly) << c.name;
        EXPECT_EQ(c.wholly, wholly) << c.name;
    }
}

TEST_F(GlyphRanges, TheGlyphAfterTheRange) {
    CKvGlyphRange range;
    // The end alone is enough for this question; no start is set. After e comes the third
    // paragraph, and the answer is its first glyph f, not its node.
    range.SetEnd(G(1, 1));
    CKvGlyph* after = nullptr;
    range.GetRangeLastItem(&after);
    EXPECT_EQ(G(2, 0), after) << "a paragraph node stands for its first glyph";
    // Only a null pointer is filled in and a value already there is kept. That is why after is set
    // back to null before each further call.
    CKvGlyph* preset = G(0, 0);
    range.GetRangeLastItem(&preset);
    EXPECT_EQ(G(0, 0), preset);
    range.SetEnd(G(0, 0));
    after = nullptr;
    range.GetRangeLastItem(&after);
    EXPECT_EQ(G(0, 1), after);
    range.SetEnd(P(3));
    after = nullptr;
    range.GetRangeLastItem(&after);
    EXPECT_EQ(nullptr, after) << "nothing follows the text's end";
}

TEST_F(GlyphRanges, HighlightOnlyForARange) {
    CKvGlyphSelection* selection = tree.Chapter().GetSelection();
    // The ends are set before the type because each setter turns the selection into an insertion
    // point again. The range runs from c to d, across the node of the second paragraph, which
    // stays unlit.
    selection->SetStart(G(0, 2));
    selection->SetEnd(G(1, 0));
    selection->HilightSel(true);
    EXPECT_FALSE(G(0, 2)->GetHighlight()) << "an insertion point highlights nothing";
    selection->SetSelType(SELTYPE_EXT);
    selection->HilightSel(true);
    EXPECT_TRUE(G(0, 2)->GetHighlight());
    EXPECT_TRUE(G(1, 0)->GetHighlight());
    EXPECT_FALSE(G(0, 1)->GetHighlight());
    EXPECT_FALSE(P(1)->GetHighlight());
    selection->HilightSel(false);
    EXPECT_FALSE(G(0, 2)->GetHighlight());
}

TEST_F(GlyphRanges, CharacterIndexes) {
    CKvGlyphSelection* selection = tree.Chapter().GetSelection();
    struct Case {
        CKvGlyph* glyph;
        LONG index;
    };
    // A paragraph break counts for two: a b c are 0 to 2, d and e are 5 and 6, and f g h are 9 to
    // 11.
    const Case cases[] = {{G(0, 0), 0}, {G(0, 2), 2}, {G(1, 0), 5}, {G(1, 1), 6}, {G(2, 2), 11}};
    for (const Case& c : cases) {
        selection->SetStart(c.glyph);
        selection->SetEnd(c.glyph);
        // The start values of -1 are no valid index, so a call that writes nothing cannot pass for
        // the first case.
        LONG start = -1;
        LONG end = -1;
        selection->GetHighlightIndex(&start, &end);
        EXPECT_EQ(c.index, start);
        EXPECT_EQ(c.index, end);
    }
    selection->SetStart(P(1));
    LONG start = 77;
    selection->GetHighlightIndex(&start, nullptr);
    EXPECT_EQ(77, start) << "a paragraph node has no index of its own";

    // Index 1 is b and index 5 is d. The call sets the ends and the type and lights the range, so
    // no separate HilightSel(true) is needed.
    selection->SetHighlightIndex(1, 5);
    EXPECT_EQ(SELTYPE_EXT, selection->GetSelType());
    EXPECT_EQ(G(0, 1), selection->GetStart());
    EXPECT_EQ(G(1, 0), selection->GetEnd());
    EXPECT_EQ(G(0, 0), selection->GetCaret().GetGlyph()) << "the caret stands after the glyph before";
    EXPECT_TRUE(G(0, 2)->GetHighlight());
    // The highlight is taken off while the selection still holds the old range, since HilightSel
    // works on the current ends. After the next line b and c could no longer be reached this way.
    selection->HilightSel(false);
    selection->SetHighlightIndex(5, 6);
    EXPECT_EQ(P(1), selection->GetCaret().GetGlyph()) << "a paragraph's own index puts the caret on its node";
    EXPECT_EQ(G(1, 0), selection->GetStart());
    EXPECT_EQ(G(1, 1), selection->GetEnd());
    selection->HilightSel(false);
}

// "abcdef" wrapped in rows of three, then "gh".
class GlyphCaretPlace : public ::testing::Test {
protected:
    GlyphCaretPlace() {
        // Three characters take 3.75 of the 4.0 and a fourth would need 5.0. The rows are
        // therefore abc, def and gh, with their tops at 0, -2.5 and -5.0. The width must be set
        // before Layout, which breaks the rows.
        tree.Chapter().SetLineWidth(4.0);
        tree.AddLine(u"abcdef");
        tree.AddLine(u"gh");
        tree.Layout();
        selection = tree.Chapter().GetSelection();
    }
    CKvGlyph* G(std::size_t p, std::size_t i) { return tree.Glyph(p, i); }
    std::pair<double, double> CaretAt(CKvGlyph* start, CKvGlyph* end, eCaretPosType type) {
        selection->ResetCaretPos(start, end, type);
        std::pair<double, double> pt;
        selection->GetCaret().GetLogCaretPos(pt.first, pt.second);
        return pt;
    }
    KvTestTree tree;
    CKvGlyphSelection* selection = nullptr;
};

TEST_F(GlyphCaretPlace, TheAutomaticPlaceFollowsTheRow) {
    using Pt = std::pair<double, double>;
    // The caret after c could stand at 3.75 in the first row, but there the next typed character
    // would not fit, so the start of the second row is chosen. After f no row follows in the
    // paragraph, and the caret stays at 3.75.
    EXPECT_EQ(Pt(0.0, -2.5), CaretAt(G(0, 2), G(0, 2), CARETPOS_AUTO))
        << "end of a wrapped row: the next row";
    EXPECT_EQ(Pt(3.75, -2.5), CaretAt(G(0, 5), G(0, 5), CARETPOS_AUTO)) << "end of the paragraph: after it";
    EXPECT_EQ(Pt(2.5, 0.0), CaretAt(G(0, 1), G(0, 1), CARETPOS_AUTO));
    EXPECT_EQ(Pt(1.25, -2.5), CaretAt(G(0, 3), G(0, 3), CARETPOS_AUTO)) << "a row start: after it";
    EXPECT_EQ(Pt(0.0, -2.5), CaretAt(G(0, 5), G(0, 3), CARETPOS_AUTO))
        << "a row start while the start is the paragraph's end: before it";
    EXPECT_EQ(Pt(0.0, -5.0), CaretAt(tree.Paragraph(1), nullptr, CARETPOS_AUTO))
        << "a paragraph node: before";
    EXPECT_EQ(Pt(0.0, 0.0), CaretAt(&tree.Chapter(), nullptr, CARETPOS_AUTO));
    EXPECT_EQ(Pt(1.25, 0.0), CaretAt(G(0, 1), nullptr, CARETPOS_BEFORE));
    // Here the end glyph decides: the caret stands behind b at 2.5 and not behind a at 1.25, and
    // it also takes b as its glyph.
    EXPECT_EQ(Pt(2.5, 0.0), CaretAt(G(0, 0), G(0, 1), CARETPOS_NEXT));
    EXPECT_EQ(G(0, 1), selection->GetCaret().GetGlyph());
    // There is no new layout, so b still begins at 1.25. Only the step across it is pressed: 1.25
    // + 1.25 x 0.5 = 1.875.
    tree.Paragraph(0)->SetXPressRatio(0.5);
    EXPECT_EQ(Pt(1.875, 0.0), CaretAt(G(0, 1), G(0, 1), CARETPOS_AFTER)) << "pressed advance";
    CKvGlyph loose;
    loose.SetWidth(3.0);
    EXPECT_EQ(Pt(0.0, 0.0), CaretAt(&loose, &loose, CARETPOS_AUTO)) << "no paragraph: no press, no advance";
}

TEST_F(GlyphCaretPlace, EdgeStates) {
    // Without a start glyph no edge is reported, whereas the selected chapter counts as standing
    // on all four.
    selection->SetStart(nullptr);
    EXPECT_EQ(0, selection->GetCaretOnEdgeState(1));
    tree.Chapter().Select(CARETPOS_AUTO);
    for (LONG edge : {1, 2, 3, 4})
        EXPECT_EQ(1, selection->GetCaretOnEdgeState(edge));
    struct Case {
        CKvGlyph* glyph;
        int top;
        int bottom;
        int left;
        int right;
    };
    // Edges 1 to 4 are top, bottom, left and right, and they are judged within the glyph's own
    // paragraph. So e is on the bottom row although another paragraph follows, and h in a
    // paragraph of one row is on top and bottom at once.
    const Case cases[] = {
        {G(0, 1), 1, 0, 0, 0},
        {G(0, 4), 0, 1, 0, 0},
        {G(1, 1), 1, 1, 0, 1},
        {tree.Paragraph(0), 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        selection->SetStart(c.glyph);
        EXPECT_EQ(c.top, selection->GetCaretOnEdgeState(1));
        EXPECT_EQ(c.bottom, selection->GetCaretOnEdgeState(2));
        EXPECT_EQ(c.left, selection->GetCaretOnEdgeState(3));
        EXPECT_EQ(c.right, selection->GetCaretOnEdgeState(4));
        // A number outside 1 to 4 names no edge and gives 0.
        EXPECT_EQ(0, selection->GetCaretOnEdgeState(5));
    }
}

TEST_F(GlyphCaretPlace, WithoutADeviceOnlyTheLogicalPositionIsKept) {
    CCaretPos caret;
    // The false result reports that no screen position could be worked out; the logical one has
    // been stored all the same.
    EXPECT_FALSE(caret.SetLogCaretPos(4.0, 5.0));
    double x = 0.0;
    double y = 0.0;
    caret.GetLogCaretPos(x, y);
    EXPECT_EQ(4.0, x);
    EXPECT_EQ(5.0, y);
    EXPECT_FALSE(caret.SetCaretHeight(3.0));
    EXPECT_EQ(10, caret.GetHeight());
    // The reverse holds as well: the screen point is stored, but without a device it cannot be
    // turned into a logical one, so x stays at 4.0.
    EXPECT_FALSE(caret.SetScrCaretPos(POINT{7, 8}));
    EXPECT_EQ(7, caret.GetScrX());
    caret.GetLogCaretPos(x, y);
    EXPECT_EQ(4.0, x);
    tree.Chapter().Select(CARETPOS_AUTO);
    EXPECT_EQ(10, selection->GetCaretHeight());
}

TEST_F(GlyphCaretPlace, WithADeviceTheScreenPositionFollows) {
    KvTestDevice<CKvRecordingDevice> device;
    selection->SetGiDevice(device.Itf());
    // Setting the same device again must leave it usable; everything below depends on it.
    selection->SetGiDevice(device.Itf());
    tree.Chapter().SetPaperScale(2.0);
    tree.Chapter().Select(CARETPOS_AUTO);
    // The chapter's caret is 2.5 x 2.0 = 5.0 high in logical units. The expected pixels come from
    // the device's own conversion, so the test does not rely on its resolution.
    LONG chapterHeight = 0;
    device->LogToScrLen(5.0, &chapterHeight);
    EXPECT_EQ(chapterHeight, selection->GetCaretHeight()) << "text height times paper scale";
    // Select places the caret with the height it has, then takes the glyph's height.
    G(0, 1)->Select(CARETPOS_AUTO);
    POINT expected{};
    device->LogPtToScrPt(2.5, 0.0, &expected);
    const POINT pt = selection->GetCaretPos();
    EXPECT_EQ(expected.x, pt.x);
    EXPECT_EQ(expected.y - chapterHeight, pt.y) << "the caret's top is its height above the point";
    LONG pixels = 0;
    // The height of a character goes in as 2.5, without the paper scale that the chapter's height
    // was multiplied by.
    device->LogToScrLen(2.5, &pixels);
    EXPECT_EQ(pixels, selection->GetCaret().GetHeight());

    // A screen point given from outside, such as a mouse position, is converted back through the
    // device, so that the logical position agrees with it.
    selection->SetCaretPos(POINT{100, 200});
    double x = 0.0;
    double y = 0.0;
    device->ScrPtToLogPt(POINT{100, 200}, &x, &y);
    double lx = 0.0;
    double ly = 0.0;
    selection->GetCaret().GetLogCaretPos(lx, ly);
    EXPECT_EQ(x, lx);
    EXPECT_EQ(y, ly);
    CCaretPos copy(selection->GetCaret());
    EXPECT_EQ(device.Itf(), copy.GetDevice());
}

TEST_F(GlyphCaretPlace, CaretHeightByTheStartGlyph) {
    KvTestDevice<CKvRecordingDevice> device;
    selection->SetGiDevice(device.Itf());
    tree.Chapter().SetYPressRatio(0.5);
    CKvGlyphCompParagraph* empty = tree.AddParagraph();
    struct Case {
        CKvGlyph* start;
        double logical;
    };
    // The vertical press ratio of 0.5 halves the height for paragraphs and characters, to 1.25,
    // but not for the chapter itself. The empty paragraph shows that no character is needed to
    // find a height.
    const Case cases[] = {{&tree.Chapter(), 2.5}, {tree.Paragraph(0), 1.25}, {empty, 1.25}, {G(1, 0), 1.25}};
    for (const Case& c : cases) {
        // SetStart alone is enough, without a Select: GetCaretHeight works out the height from the
        // current start each time it is asked.
        selection->SetStart(c.start);
        LONG pixels = 0;
        device->LogToScrLen(c.logical, &pixels);
        EXPECT_EQ(pixels, selection->GetCaretHeight()) << c.logical;
    }
    CKvGlyph flat;
    selection->SetStart(&flat);
    // This reads the height stored in the caret without working it out again, which gives the
    // value the next call has to keep.
    const LONG kept = selection->GetCaret().GetHeight();
    EXPECT_EQ(kept, selection->GetCaretHeight()) << "a zero height keeps the old one";
}

TEST(CaretPos, RestrictCaretClampsIntoTheRectangle) {
    struct Case {
        POINT in;
        POINT out;
    };
    const RECT rect{10, 20, 100, 200};
    // Each coordinate is clamped by itself: x into 10 to 100 and y into 20 to 200, so (5, 250)
    // becomes (10, 200). The borders belong to the rectangle, as the last case shows.
    const Case cases[] = {
        {{5, 250}, {10, 200}}, {{150, 10}, {100, 20}}, {{50, 50}, {50, 50}}, {{10, 200}, {10, 200}}};
    for (const Case& c : cases) {
        CCaretPos caret;
        caret.SetScrCaretPos(c.in);
        caret.RestrictCaret(rect);
        EXPECT_EQ(c.out.x, caret.GetScrX()) << c.in.x << " " << c.in.y;
        EXPECT_EQ(c.out.y, caret.GetScrY()) << c.in.x << " " << c.in.y;
    }
}

class GlyphTyping : public ::testing::Test {
protected:
    GlyphTyping() {
        // The style is taken over before the text is loaded, so that the two characters start from
        // known attributes.
        tree.Chapter().UpdateStyle();
        tree.Chapter().LoadStringW("ab");
        selection = tree.Chapter().GetSelection();
    }
    // GetAllAttribute gives the value in effect, inherited or not, while GetAttributeInMap tells
    // whether the glyph has an entry of its own.
    DWORD ColorOf(CKvGlyph* glyph) {
        GlyphAtt att;
        glyph->GetAllAttribute(att);
        return att.ulColor;
    }
    KvTestTree tree;
    CKvGlyphSelection* selection = nullptr;
};

TEST_F(GlyphTyping, TheNewGlyphTakesTheChangedAttributeAndTheNextKeepsItsOwn) {
    CKvGlyph* a = tree.Glyph(0, 0);
    CKvGlyph* b = tree.Glyph(0, 1);
    a->Select(CARETPOS_AUTO);
    GlyphAttExt current;
    selection->GetCurAttExt(current);
    current.ulColor = 0x0000FF;
    current.bChangeFlag[1] = 1;
    selection->SetCurAttExt(current);
    // The insertion point stands after a, so x goes between a and b, and the selection moves on to
    // x. Typing on would continue behind it.
    selection->KeyInsert(u'x', -1);
    ASSERT_EQ(3u, tree.Paragraph(0)->GetChildCount());
    CKvGlyph* x = tree.Glyph(0, 1);
    EXPECT_EQ(x, selection->GetStart());
    EXPECT_EQ(0x0000FFu, ColorOf(x));
    EXPECT_EQ(kGlyphColorForeground, ColorOf(a));
    EXPECT_EQ(kGlyphColorForeground, ColorOf(b)) << "the glyph after the new one keeps its look";
    // An attribute set on a glyph also holds for those after it, so b would turn to the colour of
    // x. The insertion therefore writes the old colour into b's own map. A result of 0 means such
    // an entry exists, 2 that there is none.
    EXPECT_EQ(0, b->GetAttributeInMap(GAID_COLOR, nullptr));
    EXPECT_EQ(2, a->GetAttributeInMap(GAID_COLOR, nullptr));
    selection->GetCurAttExt(current);
    // Typing uses up the pending changes, so the flags are back at 1. The loop ends before flag
    // 14, the spacing flag, which IntCurAttExtState leaves as it is.
    for (int flag = 0; flag < 14; ++flag)
        EXPECT_EQ(1, current.bChangeFlag[flag]) << flag;
    EXPECT_EQ(2, x->GetAttributeInMap(GAID_HEIGHT, nullptr)) << "unchanged attributes are not copied";
}

TEST_F(GlyphTyping, TypingAtTheStartOfAParagraph) {
    tree.Paragraph(0)->Select(CARETPOS_AUTO);
    GlyphAttExt current;
    selection->GetCurAttExt(current);
    // Only the value is altered and no flag is touched; the typed glyph must get the height of 5.0
    // even so.
    current.dHeight = 5.0;
    selection->SetCurAttExt(current);
    // With the paragraph node selected the caret stands before all characters, so z becomes child
    // 0. The old first character must keep 2.5 and not inherit the 5.0 from its new neighbour.
    selection->KeyInsert(u'z', -1);
    CKvGlyph* z = tree.Glyph(0, 0);
    std::u16string text;
    z->GetText(text);
    EXPECT_EQ(u"z", text);
    EXPECT_EQ(5.0, z->GetHeight());
    GlyphAtt att;
    tree.Glyph(0, 1)->GetAllAttribute(att);
    EXPECT_EQ(2.5, att.dHeight);
}

TEST_F(GlyphTyping, OutsideEditStateTypingSkipsLayout) {
    tree.Chapter().SetEditState(false);
    // The row count is taken before typing, to show afterwards that the new glyph joined the
    // paragraph without a new layout. For the same reason the last glyph is not yet known as the
    // end of a row.
    const LONG rows = tree.Paragraph(0)->GetRowCount();
    tree.Glyph(0, 1)->Select(CARETPOS_AUTO);
    selection->KeyInsert(u'c', -1);
    EXPECT_EQ(3u, tree.Paragraph(0)->GetChildCount());
    EXPECT_EQ(tree.Glyph(0, 2), selection->GetStart());
    EXPECT_FALSE(tree.Paragraph(0)->IsRowEndItem(tree.Glyph(0, 2))) << "rows stay as they were";
    EXPECT_EQ(rows, tree.Paragraph(0)->GetRowCount());
    selection->SetSelType(SELTYPE_EXT);
    selection->KeyInsert(u'd', -1);
    EXPECT_EQ(3u, tree.Paragraph(0)->GetChildCount()) << "replacing a range is the editing keys' business";
    // Back to an insertion point, so that in the next step only the switched off glyph making can
    // be what stops the typing.
    selection->SetSelType(SELTYPE_IP);
    tree.Text().m_bMakeGlyphs = false;
    selection->KeyInsert(u'e', -1);
    EXPECT_EQ(3u, tree.Paragraph(0)->GetChildCount());
}

TEST_F(GlyphTyping, CurrentAttribOfTheStartGlyphNotTheCurrentAttribute) {
    tree.Glyph(0, 0)->Select(CARETPOS_AUTO);
    GlyphAttExt current;
    selection->GetCurAttExt(current);
    // The 9.0 is waiting for the next typed character. Both queries must still give the 2.5 of the
    // selected glyph.
    current.dHeight = 9.0;
    selection->SetCurAttExt(current);
    GlyphAtt att;
    selection->GetCurAttrib(att);
    EXPECT_EQ(2.5, att.dHeight);
    selection->GetSelAttrib(att);
    EXPECT_EQ(2.5, att.dHeight);
}

TEST_F(GlyphTyping, ChangeAttributeSetsOnlyTheChangedOnes) {
    CKvGlyph target;
    GlyphAttExt flags;
    GlyphAtt values;
    values.sCFontName = u"KaiTi";
    // With all flags at 1 nothing is written, and the glyph does not even get a map. Clearing flag
    // 3 then sets the C font name and no other attribute, so the map holds one entry.
    selection->ChangeAttribute(flags, values, &target);
    EXPECT_EQ(nullptr, target.GetAttributeMap());
    flags.bChangeFlag[3] = 0;
    selection->ChangeAttribute(flags, values, &target);
    ASSERT_NE(nullptr, target.GetAttributeMap());
    EXPECT_EQ(1u, target.GetAttributeMap()->size());
    EXPECT_EQ(0, target.GetAttributeInMap(GAID_CFONTNAME, nullptr));
    // A null target must be accepted; getting past this line is the whole check.
    selection->ChangeAttribute(flags, values, nullptr);
    flags.bChangeFlag[14] = 0;
    selection->SetCurAttExt(flags);
    selection->IntCurAttExtState();
    selection->GetCurAttExt(flags);
    EXPECT_EQ(1, flags.bChangeFlag[3]);
    EXPECT_EQ(0, flags.bChangeFlag[14]) << "a spacing change stays marked";
}

} // namespace
