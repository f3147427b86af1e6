// The glyph node: fields and copies, positions, row places, caret movement, hit tests, the selection box,
// layout through Update and selection through Select.
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvDeviationGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/glyph/CKvSpecialGlyph.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/CKvSuperGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/layout/CKvGlyphSelection.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A glyph on its own, with no parent, is the base case for the overrides of the derived classes.
// Its caret moves answer the glyph itself rather than null, so a caller can chain them without a
// check, while Copy does answer null, so a caller that copies glyphs of mixed classes has to test
// the result.
TEST(Glyph, PlainGlyph) {
    CKvGlyph glyph;
    std::u16string text;
    glyph.GetText(text);
    EXPECT_EQ(u"@", text);
    EXPECT_EQ(nullptr, glyph.Copy());
    EXPECT_EQ(2, glyph.ModifyOwner());
    EXPECT_EQ(&glyph, glyph.LeftDoor(true));
    EXPECT_EQ(&glyph, glyph.RightDoor(true));
    EXPECT_EQ(&glyph, glyph.UpDoor(1.0, true));
    EXPECT_EQ(&glyph, glyph.DownDoor(1.0, true));
    // Both start at 1.0 so that the -1.0 expected below must have been written by GetRootCache.
    double x = 1.0;
    double y = 1.0;
    glyph.GetRootCache(x, y);
    EXPECT_EQ(-1.0, x);
    EXPECT_EQ(-1.0, y);
    // Without a parent there is nowhere to move, to draw or to hit.
    EXPECT_EQ(&glyph, glyph.Right(true));
    EXPECT_EQ(&glyph, glyph.Left(true));
    EXPECT_EQ(&glyph, glyph.Up(true));
    EXPECT_FALSE(glyph.HitTest(0.0, 0.0));
}

// Position, size, base ratio and highlight travel with both kinds of copy, while the attribute
// overrides do not. A copy-constructed glyph starts with no attribute map at all, and an assigned
// one stays with the map it had.
TEST(Glyph, CopiesTakeEveryFieldButTheOverrides) {
    CKvGlyph source;
    source.SetRelativePos(1.0, 2.0);
    source.SetWidth(3.0);
    source.SetHeight(4.0);
    source.SetBaseRatio(0.5);
    source.SetHighlight(true);
    source.SetAttribute(GAID_HEIGHT, CComVariant(9.0));
    CKvGlyph copy(source);
    CKvGlyph assigned;
    // An override of another attribute than the source's goes in before the assignment. Had the
    // two maps been merged, the count below would be 2.
    assigned.SetAttribute(GAID_COLOR, CComVariant(ULONG(1)));
    assigned = source;
    for (const CKvGlyph* glyph : {&copy, &assigned}) {
        double x = 0.0;
        double y = 0.0;
        glyph->GetRelativePos(x, y);
        EXPECT_EQ(1.0, x);
        EXPECT_EQ(2.0, y);
        EXPECT_EQ(3.0, glyph->GetWidth());
        EXPECT_EQ(4.0, glyph->GetHeight());
        EXPECT_EQ(0.5, glyph->GetBaseRatio());
        EXPECT_TRUE(glyph->GetHighlight());
    }
    EXPECT_EQ(nullptr, copy.GetAttributeMap());
    EXPECT_EQ(1u, assigned.GetAttributeMap()->size()) << "assignment keeps the glyph's own overrides";
}

// GetGlyphKinds is a bit mask that holds a class's own kind and those of its bases: a deviation
// answers COMP, COMPCHAR, FRACTION and DEVIATION together. The whole mask is compared, so a bit
// too many fails as well as a missing one. A class that derives from another must keep its base's
// bits.
TEST(Glyph, EveryClassAnswersItsKindAndItsBasesKinds) {
    constexpr unsigned comp = GLYPHKIND_COMP;
    constexpr unsigned compChar = comp | GLYPHKIND_COMPCHAR;
    constexpr unsigned fraction = compChar | GLYPHKIND_FRACTION;
    constexpr unsigned ext = comp | GLYPHKIND_COMPEXT;
    struct Case {
        const char* name;
        std::unique_ptr<CKvGlyph> glyph;
        unsigned kinds;
    };
    // The paragraph and the chapter stand here twice because each has two constructors, and both
    // have to set the same kinds.
    Case cases[] = {
        {"plain", std::make_unique<CKvGlyph>(), 0u},
        {"char", std::make_unique<CKvCharGlyph>(), GLYPHKIND_CHAR},
        {"shape char", std::make_unique<CKvShapeCharGlyph>(), GLYPHKIND_CHAR | GLYPHKIND_SHAPECHAR},
        {"string", std::make_unique<CKvStringGlyph>(), GLYPHKIND_STRING},
        {"composite", std::make_unique<CKvGlyphComp>(), comp},
        {"composite char", std::make_unique<KvTestCompChar>(), compChar},
        {"fraction", std::make_unique<CKvFractionGlyph>(), fraction},
        {"deviation", std::make_unique<CKvDeviationGlyph>(), fraction | GLYPHKIND_DEVIATION},
        {"super", std::make_unique<CKvSuperGlyph>(), fraction | GLYPHKIND_SUPER},
        {"tolerance", std::make_unique<CKvTolGlyph>(), compChar | GLYPHKIND_TOL},
        {"special", std::make_unique<CKvSpecialGlyph>(), compChar | GLYPHKIND_SPECIAL},
        {"extended composite", std::make_unique<CKvGlyphCompExt>(), ext},
        {"paragraph", std::make_unique<CKvGlyphCompParagraph>(), ext | GLYPHKIND_PARAGRAPH},
        {"paragraph of a compositor", std::make_unique<CKvGlyphCompParagraph>(nullptr),
         ext | GLYPHKIND_PARAGRAPH},
        {"chapter", std::make_unique<CKvGlyphCompChapter>(), ext | GLYPHKIND_CHAPTER},
        {"chapter of compositors", std::make_unique<CKvGlyphCompChapter>(nullptr, nullptr),
         ext | GLYPHKIND_CHAPTER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kinds, c.glyph->GetGlyphKinds()) << c.name;
        // The plain glyph's Copy answers null, so the check in the condition skips it. The
        // unique_ptr owns the copy, which is freed at the end of the branch.
        if (std::unique_ptr<CKvGlyph> copy{c.glyph->Copy()}) {
            EXPECT_EQ(c.kinds, copy->GetGlyphKinds()) << c.name << ": copy";
        }
    }
}

// The kind belongs to the object's class and is no field to copy. Were it carried over by
// assignment, the plain glyph would claim to be a character while still being a bare CKvGlyph, and
// a cast that trusted the kind would hand out a pointer of the wrong type.
TEST(Glyph, CopyingKeepsTheClassOfEachSide) {
    CKvGlyphCompExt source;
    const CKvGlyphCompExt copy(source);
    EXPECT_EQ(source.GetGlyphKinds(), copy.GetGlyphKinds());
    CKvCharGlyph ch;
    CKvGlyph plain;
    plain = ch;
    EXPECT_EQ(0u, plain.GetGlyphKinds()) << "an assignment changes no class";
    EXPECT_EQ(nullptr, KvGlyphCast<CKvCharGlyph>(&plain));
}

// Each node's position is relative to its parent, and the root position is the sum along the way
// up: x is 10 + 0 + 1 = 11 and y is 20 - 3 - 0.5 = 16.5. No layout runs here, so the positions set
// by hand stay as they are.
TEST(Glyph, PositionsAddUpToTheRoot) {
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"a");
    CKvGlyph* glyph = tree.Glyph(0, 0);
    tree.Chapter().SetRelativePos(10.0, 20.0);
    paragraph->SetRelativePos(0.0, -3.0);
    glyph->SetRelativePos(1.0, -0.5);
    double x = 0.0;
    double y = 0.0;
    glyph->GetRootPos(x, y);
    EXPECT_EQ(11.0, x);
    EXPECT_EQ(16.5, y);
    tree.Chapter().GetRootPos(x, y);
    EXPECT_EQ(10.0, x);
    EXPECT_EQ(20.0, y);
    // The list runs from the nearest ancestor outwards and leaves out the glyph itself, so for the
    // chapter, which is the root, nothing is added.
    KvGlyphList ancestors;
    glyph->GetParent(ancestors);
    EXPECT_EQ((KvGlyphList{paragraph, &tree.Chapter()}), ancestors);
    ancestors.clear();
    tree.Chapter().GetParent(ancestors);
    EXPECT_TRUE(ancestors.empty());
}

// "abcdef" wrapped into rows of three (line width 4), then "gh" and an empty paragraph.
class GlyphCaret : public ::testing::Test {
protected:
    // A character advances 1.25, so three take 3.75 of the line width 4 and a fourth would need 5,
    // which breaks "abcdef" after c. The width is set before Layout, since the wrapping is worked
    // out there and the rows exist from then on.
    GlyphCaret() {
        tree.Chapter().SetLineWidth(4.0);
        tree.AddLine(u"abcdef");
        tree.AddLine(u"gh");
        tree.AddParagraph();
        tree.Layout();
    }
    // Both indexes count from 0, so G(0, 3) is d, the first glyph of the second row. The pointers
    // are borrowed from the tree and hold for one test, as gtest builds a new fixture for each.
    CKvGlyph* G(std::size_t p, std::size_t i) { return tree.Glyph(p, i); }
    CKvGlyphCompParagraph* P(std::size_t p) { return tree.Paragraph(p); }

    KvTestTree tree;
};

// The caret tests below rest on these row counts and places, so a change in the layout shows here
// first. The h of "gh" stands one advance in, at x 1.25, and two rows of 2.5 down, at y -5.
TEST_F(GlyphCaret, TheLayoutIsAsAssumed) {
    ASSERT_EQ(2, P(0)->GetRowCount());
    ASSERT_EQ(1, P(1)->GetRowCount());
    double x = 0.0;
    double y = 0.0;
    G(1, 1)->GetRootPos(x, y);
    EXPECT_EQ(1.25, x);
    EXPECT_EQ(-5.0, y);
}

// A caret position is named by the node it stands behind. The paragraph node is therefore the
// place before its first glyph, and going from f to g takes two steps: G(0, 5), then P(1), then
// G(1, 0). Left walks the same chain backwards, and the chapter is its start.
TEST_F(GlyphCaret, MovingRightAndLeft) {
    EXPECT_EQ(G(0, 1), G(0, 0)->Right(true));
    EXPECT_EQ(P(1), G(0, 5)->Right(true)) << "the end of a paragraph moves to the next paragraph node";
    EXPECT_EQ(G(1, 0), P(1)->Right(true));
    EXPECT_EQ(P(2), G(1, 1)->Right(true));
    // An empty last paragraph is the end of the text: the caret stays, it does not wrap to the start.
    EXPECT_EQ(P(2), P(2)->Right(true));
    EXPECT_EQ(G(0, 0), G(0, 1)->Left(false));
    EXPECT_EQ(P(1), G(1, 0)->Left(false)) << "the first glyph moves left to its paragraph node";
    EXPECT_EQ(G(0, 5), P(1)->Left(false)) << "a paragraph node moves left to the previous paragraph's end";
    EXPECT_EQ(&tree.Chapter(), tree.Chapter().Left(false));
    EXPECT_EQ(G(0, 0), tree.Chapter().Right(true)->Right(true)) << "into the first paragraph";
}

// The fixture's text ends in an empty paragraph, where the last node is a paragraph. This test
// needs a text whose last node is a glyph, so it builds its own tree.
TEST_F(GlyphCaret, LastGlyphOfTheTextStays) {
    KvTestTree text;
    text.AddLine(u"ab");
    text.Layout();
    EXPECT_EQ(text.Glyph(0, 1), text.Glyph(0, 1)->Right(true));
}

// Down from b at x 1.25 in the first row leads to e at the same x in the second: index 1 plus the
// three glyphs of a row gives 4. Going up from the next paragraph enters the last row of the
// previous one, so g at x 0 leads to d and not to a. Up in the first row of the text leaves the
// caret where it is.
TEST_F(GlyphCaret, MovingUpAndDown) {
    EXPECT_EQ(G(0, 1), G(0, 1)->Up(true)) << "first row of the first paragraph";
    EXPECT_EQ(G(0, 4), G(0, 1)->Down(true));
    EXPECT_EQ(G(0, 1), G(0, 4)->Up(true));
    // From the last row the caret goes into the next paragraph, to the glyph nearest in x.
    EXPECT_EQ(G(1, 1), G(0, 4)->Down(true));
    EXPECT_EQ(G(0, 3), G(1, 0)->Up(true));
    EXPECT_EQ(G(1, 0), G(1, 0)->Up(true)->Down(true));
}

// The place is 0 for the first glyph of a row, 1 for one in between and 2 for the last. The second
// output is the centre of the row measured from the root: the first row spans 0 to -2.5 and gives
// -1.25, the second gives -3.75, and the row of "gh" starts at -5 and gives -6.25.
TEST_F(GlyphCaret, PlaceInTheRow) {
    struct Case {
        std::size_t paragraph;
        std::size_t glyph;
        int place;
        double centre;
    };
    const Case cases[] = {
        {0, 0, 0, -1.25}, {0, 1, 1, -1.25}, {0, 2, 2, -1.25}, {0, 3, 0, -3.75}, {1, 1, 2, -6.25},
    };
    for (const Case& c : cases) {
        double y = 99.0;
        int place = 99;
        G(c.paragraph, c.glyph)->GetGlyphPosition(y, place);
        EXPECT_EQ(c.place, place) << c.paragraph << " " << c.glyph;
        EXPECT_DOUBLE_EQ(c.centre, y) << c.paragraph << " " << c.glyph;
    }
    // When a glyph is both first and last in its row, the answer for last wins.
    KvTestTree single;
    CKvGlyphCompParagraph* paragraph = single.AddLine(u"x");
    single.Layout();
    double y = 0.0;
    int place = 99;
    single.Glyph(0, 0)->GetGlyphPosition(y, place);
    EXPECT_EQ(2, place) << "the only glyph of a row is its last";
    // The character is added after Layout and no layout follows, so the paragraph has it as a
    // child while no row holds it yet.
    single.AddChar(paragraph, u'y');
    // The outputs are preset to a value the function would not compute here, which shows that they
    // are left alone. A caller must therefore initialise both before the call.
    y = 7.0;
    place = 7;
    single.Glyph(0, 1)->GetGlyphPosition(y, place);
    EXPECT_EQ(7, place) << "a glyph in no row leaves both outputs";
    EXPECT_EQ(7.0, y);
}

TEST(GlyphHit, LeafHitTest) {
    // One row "abc" at the chapter's origin: a covers x 0 to 1.25, b 1.25 to 2.5, c 2.5 to 3.75; the glyphs
    // are 2.5 high with their tops at y 0; half a line spacing is 0.5.
    struct Case {
        std::size_t glyph;
        double x;
        double y;
        bool hit;
    };
    // The first glyph of a row takes everything to its left and the last everything to its right,
    // so x -100 hits a and x 100 hits c. The edge between two glyphs belongs to both: x 1.25 hits
    // a and b, and the order in which a caller asks decides. In y the row from 0 to -2.5 is
    // widened by 0.5 on each side, which accepts 0.5 to -3.0 and refuses 0.6 and -3.1.
    const Case cases[] = {
        {0, -100.0, -1.0, true}, {0, 1.25, -1.0, true}, {0, 1.3, -1.0, false}, {1, 1.25, -1.0, true},
        {1, 2.5, -1.0, true},    {1, 1.2, -1.0, false}, {1, 2.6, -1.0, false}, {2, 2.5, -1.0, true},
        {2, 100.0, -1.0, true},  {2, 2.4, -1.0, false}, {1, 2.0, 0.5, true},   {1, 2.0, 0.6, false},
        {1, 2.0, -3.0, true},    {1, 2.0, -3.1, false},
    };
    KvTestTree tree;
    tree.AddLine(u"abc");
    tree.Layout();
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, tree.Glyph(0, c.glyph)->HitTest(c.x, c.y)) << c.glyph << " at " << c.x << " " << c.y;

    // In a fit mode other than 0 any y hits; with a fixed row height the row centre decides.
    tree.Text().m_iFitMode = 2;
    EXPECT_TRUE(tree.Glyph(0, 1)->HitTest(2.0, 100.0));
    // The fit mode has to go back to 0 before the next checks, as any y would still hit otherwise.
    tree.Text().m_iFitMode = 0;
    // The reach is now half the fixed height on either side of the row centre: -1.25 + 2 = 0.75 is
    // the upper limit and -1.25 - 2 = -3.25 the lower. The tree is not laid out again, so the
    // centre stays at -1.25.
    tree.Text().m_dRowHeight = 4.0;
    EXPECT_TRUE(tree.Glyph(0, 1)->HitTest(2.0, 0.75));
    EXPECT_FALSE(tree.Glyph(0, 1)->HitTest(2.0, 0.8));
    EXPECT_TRUE(tree.Glyph(0, 1)->HitTest(2.0, -3.25));
    EXPECT_FALSE(tree.Glyph(0, 1)->HitTest(2.0, -3.3));
}

// Drawing goes to a device that records its calls as text, so the tests compare the calls and no
// pixels. The layout comes first because the box takes its top and height from the row.
class GlyphBox : public ::testing::Test {
protected:
    GlyphBox() {
        tree.AddLine(u"ab");
        tree.Layout();
    }
    KvTestTree tree;
    KvTestDevice<CKvRecordingDevice> device;
};

// The box for b spans its advance, x 1.25 to 2.5, and the height of the row, y 0 to -2.5. The pen
// colour, the logic op and the colour flag are set again after the fill in the reverse of the
// order they were changed in, so that what is drawn next is not painted in the selection's state.
// An edit that adds a state change needs its counterpart at the end.
TEST_F(GlyphBox, AHighlightedCharacterFillsItsAdvanceOverItsRow) {
    CKvGlyph* b = tree.Glyph(0, 1);
    // A glyph without highlight must leave the trace empty, which also means that the list below
    // holds the calls of the second Draw alone.
    b->Draw(device.Itf());
    EXPECT_TRUE(device.Obj().GetTrace().empty()) << "not highlighted";
    b->SetHighlight(true);
    b->Draw(device.Itf());
    EXPECT_TRUE(KvCallsAre(device.Obj(), {
                                             "GetColorLogOP",
                                             "EnableColorLogOP 1",
                                             "SetLogicOp 7",
                                             "GetPenColor",
                                             "SetPenColor 0xD6D6D6",
                                             "FillPolygon 4 (1.25 0 0) (2.5 0 0) (2.5 -2.5 0) (1.25 -2.5 0)",
                                             "SetPenColor 0x000000",
                                             "SetLogicOp 13",
                                             "EnableColorLogOP 0",
                                         }));
}

TEST_F(GlyphBox, ACompositeInAFixedRowTextIsWidenedAndYellow) {
    KvTestCompChar* comp = new KvTestCompChar();
    comp->SetWidth(2.0);
    comp->SetHeight(2.5);
    comp->SetBaseRatio(0.75);
    // Insert places the new child behind the given glyph, so the composite starts at 2.5, after a
    // and b.
    tree.Paragraph(0)->Insert(tree.Glyph(0, 1), comp);
    tree.Layout();
    // The fixed row height is set after the layout and so moves nothing. It selects how the box is
    // drawn, and the height of the box remains 2.5.
    tree.Text().m_dRowHeight = 3.0;
    comp->SetHighlight(true);
    comp->Draw(device.Itf());
    // The box spans 2.5 to 4.5, widened by 2/14 on each side.
    const std::vector<std::string> calls = KvTraceCalls(device.Obj());
    // An assertion that ends the test, since the lines below index into the list and a shorter one
    // would be read past its end.
    ASSERT_EQ(9u, calls.size());
    EXPECT_EQ("SetPenColor 0x00FFFF", calls[4]);
    EXPECT_EQ("FillPolygon 4 (2.35714 0 0) (4.64286 0 0) (4.64286 -2.5 0) (2.35714 -2.5 0)", calls[5]);
}

// The width shrinks by both ratios, 1.25 * 0.8 * 0.5 = 0.5, and the height by the chapter's alone,
// 2.5 * 0.5 = 1.25. The ratios are set after the fixture's layout, because a layout through Update
// puts the chapter's ratio back to 1.
TEST_F(GlyphBox, FitModeOnePressesTheBox) {
    tree.Text().m_iFitMode = 1;
    tree.Chapter().SetYPressRatio(0.5);
    tree.Paragraph(0)->SetXPressRatio(0.8);
    CKvGlyph* a = tree.Glyph(0, 0);
    a->SetHighlight(true);
    a->Draw(device.Itf());
    const std::vector<std::string> calls = KvTraceCalls(device.Obj());
    ASSERT_EQ(9u, calls.size());
    EXPECT_EQ("FillPolygon 4 (0 0 0) (0.5 0 0) (0.5 -1.25 0) (0 -1.25 0)", calls[5]);
}

// The selection box belongs to the row, which the paragraph keeps: a glyph that stands in no row of its
// parent, a copy of a laid-out glyph however it is made, has none.
TEST(GlyphBoxOfRow, AGlyphAnswersItsRowsBoxAndACopyNone) {
    KvTestTree tree;
    CKvGlyphCompParagraph* p = tree.AddLine(u"abc");
    // One advance of 1.25 fits into 2.0 and two do not, so each glyph gets a row of its own, with
    // tops at 0, -2.5 and -5.
    p->SetLineWidth(2.0);
    tree.Layout();
    ASSERT_EQ(3, p->GetRowCount());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(-2.5 * static_cast<double>(i), tree.Glyph(0, i)->GetHighlightTop()) << i;
        EXPECT_EQ(2.5, tree.Glyph(0, i)->GetHighlightHeight()) << i;
    }
    CKvGlyph* c = tree.Glyph(0, 2);
    const std::unique_ptr<CKvGlyph> copy{c->Copy()};
    const CKvGlyph constructed(*c);
    CKvGlyph assigned;
    assigned = *c;
    const CKvGlyph* const copies[] = {copy.get(), &constructed, &assigned};
    for (const CKvGlyph* glyph : copies) {
        // The copies still point to the paragraph as their parent. The zeros that follow therefore
        // come from the row lookup, which does not find the copy among the paragraph's glyphs, and
        // not from a missing parent.
        ASSERT_EQ(p, glyph->GetParent());
        EXPECT_EQ(0.0, glyph->GetHighlightTop());
        EXPECT_EQ(0.0, glyph->GetHighlightHeight());
    }
    const CKvGlyph fresh;
    EXPECT_EQ(0.0, fresh.GetHighlightTop());
    EXPECT_EQ(0.0, fresh.GetHighlightHeight());
    EXPECT_EQ(0.0, p->GetHighlightHeight()) << "a paragraph is no glyph of a row";
}

TEST(GlyphLayout, UpdateLaysOutTheGlyphsParagraphAndChapter) {
    KvTestTree tree;
    tree.AddLine(u"ab");
    tree.AddLine(u"c");
    // The ratio serves as a marker: a layout sets it back to 1.0, so a value still at 0.5 shows
    // that none has run.
    tree.Chapter().SetYPressRatio(0.5);
    tree.Chapter().GetSelection()->SetIfGenerateDisplayData(0);
    tree.Glyph(1, 0)->Update();
    EXPECT_EQ(0, tree.Paragraph(1)->GetRowCount()) << "no display data: no layout";
    EXPECT_EQ(0.5, tree.Chapter().GetYPressRatio());
    tree.Chapter().GetSelection()->SetIfGenerateDisplayData(1);
    tree.Glyph(1, 0)->Update();
    EXPECT_EQ(1.0, tree.Chapter().GetYPressRatio());
    EXPECT_EQ(1, tree.Paragraph(1)->GetRowCount());
    EXPECT_EQ(0, tree.Paragraph(0)->GetRowCount()) << "only the glyph's own ancestors are laid out";
    double x = 0.0;
    double y = 0.0;
    tree.Paragraph(1)->GetRelativePos(x, y);
    EXPECT_EQ(-2.5, y) << "the first paragraph keeps the height it was created with";
    // The chapter's height is the sum of both paragraphs, 2.5 each, even though the first has no
    // rows yet.
    EXPECT_EQ(5.0, tree.Chapter().GetHeight());
}

// Insert with a null position puts the child at the front, so the glyphs are inserted in the
// reverse of the expected order. The outer list ends up as r1, inner, r4 and the inner one as r2,
// r3. The inner glyphs are repaired when the walk reaches their parent, between r1 and r4.
TEST(GlyphLayout, UpdateRepairsTheSubtreeInPostOrder) {
    // The log is declared before the tree and so is destroyed after it, which keeps the address
    // given to the glyphs good for as long as they live.
    std::vector<std::string> log;
    CKvGlyphComp outer;
    outer.Insert(nullptr, new KvTestRepairGlyph("r4", &log));
    CKvGlyphComp* inner = new CKvGlyphComp();
    outer.Insert(nullptr, inner);
    inner->Insert(nullptr, new KvTestRepairGlyph("r3", &log));
    inner->Insert(nullptr, new KvTestRepairGlyph("r2", &log));
    outer.Insert(nullptr, new KvTestRepairGlyph("r1", &log));
    outer.Update();
    EXPECT_EQ((std::vector<std::string>{"r1", "r2", "r3", "r4"}), log);
}

TEST(GlyphLayout, UpdateRepairsTheChildrenThatTheChildOperationsLeave) {
    std::vector<std::string> log;
    CKvGlyphComp outer;
    CKvGlyphComp* left = new CKvGlyphComp();
    CKvGlyphComp* right = new CKvGlyphComp();
    outer.Insert(nullptr, left);
    outer.Insert(left, right);
    // Characters, whose repair does nothing, between the glyphs that log theirs: a, r1, b, r2.
    CKvGlyph* a = KvMakeTestChar(u'a', {});
    CKvGlyph* r1 = new KvTestRepairGlyph("r1", &log);
    CKvGlyph* b = KvMakeTestChar(u'b', {});
    CKvGlyph* r2 = new KvTestRepairGlyph("r2", &log);
    left->Insert(nullptr, a);
    left->Insert(a, r1);
    left->Insert(r1, b);
    left->Insert(b, r2);
    // The log is cleared before each Update and returned by value, so every result holds the
    // repairs of one pass.
    auto repaired = [&] {
        log.clear();
        outer.Update();
        return log;
    };
    using Log = std::vector<std::string>;
    EXPECT_EQ((Log{"r1", "r2"}), repaired());
    // The children from b up to the end, given by the null, move over. The log reads the same as
    // before because right comes after left in the outer list.
    right->TakeChildren(left, b, nullptr);
    EXPECT_EQ((Log{"r1", "r2"}), repaired()) << "b and r2 moved to the right";
    left->Remove(r1);
    EXPECT_EQ((Log{"r2"}), repaired());
    // The caller owns the released glyphs from here on. They are out of the tree, so Update no
    // longer reaches them.
    std::list<std::unique_ptr<CKvGlyph>> released = right->ReleaseChildren();
    EXPECT_EQ(Log{}, repaired());
    // Ownership goes back to the tree through release, as a glyph held by both the list and the
    // parent would be freed twice. Each one is inserted at the front, which turns b, r2 into r2,
    // b. The log does not show this, since b logs nothing.
    for (std::unique_ptr<CKvGlyph>& glyph : released)
        left->Insert(nullptr, glyph.release());
    EXPECT_EQ((Log{"r2"}), repaired()) << "inserted again";
    left->DeleteChildren();
    EXPECT_EQ(Log{}, repaired());
}

TEST(GlyphSelect, SelectMakesTheGlyphTheInsertionPoint) {
    KvTestTree tree;
    tree.AddLine(u"ab");
    tree.Layout();
    CKvGlyphSelection* selection = tree.Chapter().GetSelection();
    // The selection starts with another type, so the SELTYPE_IP expected below must come from
    // Select, which also collapses start and end onto the glyph.
    selection->SetSelType(SELTYPE_EXT);
    tree.Glyph(0, 0)->Select(CARETPOS_AUTO);
    EXPECT_EQ(tree.Glyph(0, 0), selection->GetStart());
    EXPECT_EQ(tree.Glyph(0, 0), selection->GetEnd());
    EXPECT_EQ(SELTYPE_IP, selection->GetSelType());
    EXPECT_EQ(tree.Glyph(0, 0), selection->GetCaret().GetGlyph());
    double x = 0.0;
    double y = 0.0;
    selection->GetCaret().GetLogCaretPos(x, y);
    EXPECT_EQ(1.25, x) << "after the first glyph of the row";
    // With no chapter above it there is no selection to change. Nothing is expected of the call
    // but that it returns.
    CKvGlyph loose;
    loose.Select(CARETPOS_AUTO);
}

} // namespace
