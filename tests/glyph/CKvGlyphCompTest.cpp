// The glyph container: children and their order, brothers and doors, the item picker, attribute propagation,
// and drawing with the device font kept in step; the static drawing utilities.
#include "src/glyph/CKvGlyphComp.h"
#include "host/db/DbObjects.h"
#include "host/idl/IKvTxtStyle.h"
#include "src/glyph/CKvGlyphDrawMaj.h"
#include "src/idl/IKvFontLib.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The children front to back; the links back to front and the count must tell the same list.
std::vector<CKvGlyph*> ChildrenOf(const CKvGlyphComp& comp) {
    const KvGlyphChildren& children = comp.GetChildList();
    std::vector<CKvGlyph*> forward(children.begin(), children.end());
    // This walk follows the links from the last child to the first. Turned round again it must
    // equal the forward walk, so a link broken in one direction alone fails the tests that call
    // this helper.
    std::vector<CKvGlyph*> backward(children.rbegin(), children.rend());
    EXPECT_EQ(forward, std::vector<CKvGlyph*>(backward.rbegin(), backward.rend())) << "the links back";
    EXPECT_EQ(forward.size(), children.size());
    EXPECT_EQ(forward.empty(), children.empty());
    // The ends are compared only when there is a child, as an empty list has no first or last
    // element to read.
    if (!forward.empty()) {
        EXPECT_EQ(forward.front(), children.front());
        EXPECT_EQ(forward.back(), children.back());
    }
    return forward;
}

// A leaf glyph whose ModifyOwner answers a fixed value and counts its calls.
class KvOwnerGlyph : public CKvGlyph {
public:
    explicit KvOwnerGlyph(int answer) : m_iAnswer(answer) {}
    int ModifyOwner() override {
        ++m_iCalls;
        return m_iAnswer;
    }
    // An answer of 0 lets the composite's ModifyOwner go on to the next child; anything else ends
    // its walk.
    int m_iAnswer;
    int m_iCalls = 0;
};

// The glyphs are created with new and never deleted here, because Insert hands them to the
// composite. The list grows as a; b a; b c a; d b c a; d b c a e, and then shrinks again from the
// middle and the front.
TEST(GlyphComp, InsertAndRemoveKeepTheOrderAndOwnership) {
    CKvGlyphComp comp;
    CKvGlyph* a = new CKvGlyph();
    CKvGlyph* b = new CKvGlyph();
    CKvGlyph* c = new CKvGlyph();
    comp.Insert(nullptr, a);
    comp.Insert(nullptr, b);
    EXPECT_EQ((std::vector<CKvGlyph*>{b, a}), ChildrenOf(comp)) << "a null position inserts first";
    comp.Insert(b, c);
    EXPECT_EQ((std::vector<CKvGlyph*>{b, c, a}), ChildrenOf(comp)) << "right after the position";
    CKvGlyph* d = new CKvGlyph();
    comp.Insert(&comp, d);
    EXPECT_EQ(d, comp.GetChildList().front()) << "the composite itself as position inserts first";
    // The stranger lives on the stack, so it may serve as a position or as an argument to Remove
    // but must never be inserted: the composite would then own an object it cannot delete.
    CKvGlyph stranger;
    CKvGlyph* e = new CKvGlyph();
    comp.Insert(&stranger, e);
    EXPECT_EQ(e, comp.GetChildList().back()) << "a position that is no child appends";
    for (CKvGlyph* child : comp.GetChildList())
        EXPECT_EQ(&comp, child->GetParent());
    // From here on c is not touched again, since its owner has let go of it. Its neighbours b and
    // a must become direct brothers, which ChildrenOf checks in both directions.
    comp.Remove(c);
    EXPECT_EQ((std::vector<CKvGlyph*>{d, b, a, e}), ChildrenOf(comp));
    // Removing a glyph that is no child is ignored: the four left after c went are still there.
    comp.Remove(&stranger);
    EXPECT_EQ(4u, comp.GetChildCount());
    // The overload taking an iterator removes the child it points at, here d at the front.
    comp.Remove(comp.GetChildList().begin());
    EXPECT_EQ((std::vector<CKvGlyph*>{b, a, e}), ChildrenOf(comp));
    // A null glyph is not stored, so walks over the children need not expect a null entry.
    comp.Insert(nullptr, nullptr);
    EXPECT_EQ(3u, comp.GetChildCount());
}

// Moved glyphs are the children of their new composite only: their brothers are found there, and the
// composite they left no longer knows them.
TEST(GlyphComp, TakeChildrenMovesTheTailAndItsPlaces) {
    CKvGlyphComp from;
    CKvGlyphComp to;
    CKvGlyph* a = new CKvGlyph();
    CKvGlyph* b = new CKvGlyph();
    CKvGlyph* c = new CKvGlyph();
    CKvGlyph* x = new CKvGlyph();
    CKvGlyph* y = new CKvGlyph();
    // Each insertion at a null position goes to the front, so the glyphs are inserted last to
    // first to get a b c here and x y in the other composite.
    from.Insert(nullptr, c);
    from.Insert(nullptr, b);
    from.Insert(nullptr, a);
    to.Insert(nullptr, y);
    to.Insert(nullptr, x);
    // The arguments are the source, the first glyph to move and the position in the target. The
    // first glyph takes all its right brothers along: b and c leave, a stays, and x y becomes x b
    // c y.
    to.TakeChildren(&from, b, x);
    EXPECT_EQ((std::vector<CKvGlyph*>{a}), ChildrenOf(from));
    EXPECT_EQ((std::vector<CKvGlyph*>{x, b, c, y}), ChildrenOf(to)) << "placed right after the position";
    for (CKvGlyph* moved : {b, c})
        EXPECT_EQ(&to, moved->GetParent());
    EXPECT_EQ(x, to.GetLeftBrother(b));
    EXPECT_EQ(y, to.GetRightBrother(c));
    // GetRightBrother returns the glyph itself when it is no child, while null means that it is
    // the last child. Getting c back therefore proves that the old composite has forgotten it.
    EXPECT_EQ(c, from.GetRightBrother(c)) << "no child of the composite it left";
    EXPECT_EQ(nullptr, from.GetRightBrother(a));
    from.Remove(b);
    EXPECT_EQ(4u, to.GetChildCount()) << "removing through the old composite does nothing";

    // Here y already belongs to the target and not to the source, so the source must keep its one
    // child and the target its order.
    to.TakeChildren(&from, y, nullptr);
    EXPECT_EQ(1u, from.GetChildCount()) << "a first glyph that is no child of it moves nothing";
    to.TakeChildren(&from, a, &to);
    EXPECT_EQ((std::vector<CKvGlyph*>{a, x, b, c, y}), ChildrenOf(to)) << "the composite itself: first";
    EXPECT_EQ(0u, from.GetChildCount());
    // With b gone the list is a x c y. The places recorded for the moved glyphs must still be
    // right for x and c to find each other.
    to.Remove(b);
    EXPECT_EQ(c, to.GetRightBrother(x));
    EXPECT_EQ(x, to.GetLeftBrother(c));
}

// Released glyphs belong to the caller: the composite is empty and no longer knows them.
TEST(GlyphComp, ReleaseChildrenHandsThemOver) {
    CKvGlyphComp comp;
    CKvGlyph* a = new CKvGlyph();
    CKvGlyph* b = new CKvGlyph();
    comp.Insert(nullptr, b);
    comp.Insert(nullptr, a);
    // The unique pointers in this list now own a and b and delete them at the end of the test,
    // before the composite goes, because the list was declared after it.
    std::list<std::unique_ptr<CKvGlyph>> released = comp.ReleaseChildren();
    ASSERT_EQ(2u, released.size());
    EXPECT_EQ(a, released.front().get());
    EXPECT_EQ(b, released.back().get());
    EXPECT_EQ(0u, comp.GetChildCount());
    // The two brother calls answer differently for a glyph that is no child: the glyph itself on
    // the right, null on the left.
    EXPECT_EQ(a, comp.GetRightBrother(a));
    EXPECT_EQ(nullptr, comp.GetLeftBrother(b));
    EXPECT_EQ(&comp, a->GetParent()) << "the parent stays";
    // The parent link of a still names this composite, yet Remove must go by the child list and do
    // nothing. Deleting a here would free it a second time when the released list ends.
    comp.Remove(a);
}

// The doors give the outermost child on their side, or the composite itself when asked with false.
// Left(true) comes in from the right and so lands on the last child, Right(true) comes in from the
// left and lands on the first.
TEST(GlyphComp, BrothersAndDoors) {
    CKvGlyphComp comp;
    EXPECT_EQ(&comp, comp.LeftDoor(true));
    EXPECT_EQ(&comp, comp.RightDoor(true));
    EXPECT_EQ(&comp, comp.Left(true)) << "an empty composite entered from the right is itself";
    CKvGlyph* a = new CKvGlyph();
    CKvGlyph* b = new CKvGlyph();
    comp.Insert(nullptr, b);
    comp.Insert(nullptr, a);
    CKvGlyph stranger;
    EXPECT_EQ(nullptr, comp.GetLeftBrother(a));
    EXPECT_EQ(a, comp.GetLeftBrother(b));
    EXPECT_EQ(b, comp.GetRightBrother(a));
    EXPECT_EQ(nullptr, comp.GetRightBrother(b));
    EXPECT_EQ(&stranger, comp.GetRightBrother(&stranger));
    EXPECT_EQ(nullptr, comp.GetLeftBrother(&stranger));
    // A plain composite sets its children side by side, so even a real child has no brother above
    // or below.
    EXPECT_EQ(nullptr, comp.GetUpBrother(a));
    EXPECT_EQ(nullptr, comp.GetDownBrother(a));
    EXPECT_EQ(a, comp.LeftDoor(true));
    EXPECT_EQ(b, comp.RightDoor(true));
    EXPECT_EQ(&comp, comp.LeftDoor(false));
    EXPECT_EQ(&comp, comp.RightDoor(false));
    EXPECT_EQ(b, comp.Left(true));
    EXPECT_EQ(a, comp.Right(true));
}

TEST(GlyphComp, AnEmptyCompositeMovesOnToTheNextGlyph) {
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"a");
    CKvGlyphComp* empty = new CKvGlyphComp();
    // A null position puts the empty composite first, which makes the character child 1. Entering
    // the composite from the left finds nothing to stop at, so the step has to pass on to that
    // character.
    paragraph->Insert(nullptr, empty);
    EXPECT_EQ(tree.Glyph(0, 1), empty->Right(true));
}

TEST(GlyphComp, ChildrenArePostOrder) {
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"a");
    KvTestCompChar* fraction = new KvTestCompChar();
    paragraph->Insert(paragraph->GetChildList().back(), fraction);
    CKvGlyph* up = new CKvGlyph();
    CKvGlyph* down = new CKvGlyph();
    fraction->Insert(nullptr, down);
    fraction->Insert(nullptr, up);
    // Children come before the composite that holds them: the character, then up and down, then
    // the fraction. The paragraph on which the call is made is not in the list.
    KvGlyphList all;
    paragraph->GetChildren(all);
    EXPECT_EQ((KvGlyphList{tree.Glyph(0, 0), up, down, fraction}), all);
}

TEST(GlyphComp, ModifyOwnerStopsAtTheFirstNonZeroAnswer) {
    CKvGlyphComp comp;
    EXPECT_EQ(0, comp.ModifyOwner());
    KvOwnerGlyph* first = new KvOwnerGlyph(0);
    KvOwnerGlyph* second = new KvOwnerGlyph(2);
    KvOwnerGlyph* third = new KvOwnerGlyph(0);
    comp.Insert(nullptr, third);
    comp.Insert(nullptr, second);
    comp.Insert(nullptr, first);
    // The first child answers 0, so the second is asked; its 2 becomes the result and the third is
    // never called. The call counts prove the early stop, which the result alone would not.
    EXPECT_EQ(2, comp.ModifyOwner());
    EXPECT_EQ(1, first->m_iCalls);
    EXPECT_EQ(1, second->m_iCalls);
    EXPECT_EQ(0, third->m_iCalls);
    // The 0 of the first child lets the walk reach the plain glyph, whose own answer is 2.
    CKvGlyphComp plain;
    plain.Insert(nullptr, new KvOwnerGlyph(0));
    plain.Insert(nullptr, new CKvGlyph());
    EXPECT_EQ(2, plain.ModifyOwner()) << "a plain glyph has nothing to re-apply";
}

TEST(GlyphComp, ItemsUnderAPointInnermostFirst) {
    KvTestTree tree;
    tree.AddLine(u"ab");
    tree.Layout();
    CKvGlyphCompParagraph* paragraph = tree.Paragraph(0);
    KvGlyphList items;
    // A character is 1.25 wide and 2.5 high, with y falling downwards, so x 1.5 and y -1.0 lie in
    // the second character. The qualified call runs the container's own version even if the
    // paragraph overrides it.
    EXPECT_TRUE(paragraph->CKvGlyphComp::GetItemListByPos(1.5, -1.0, items));
    EXPECT_EQ((KvGlyphList{tree.Glyph(0, 1), paragraph}), items);
    items.clear();
    // An x of -1.0 is left of the row. A miss must return false and leave the list as it was,
    // without the paragraph in it.
    EXPECT_FALSE(paragraph->CKvGlyphComp::GetItemListByPos(-1.0, -1.0, items));
    EXPECT_TRUE(items.empty());
}

TEST(GlyphDrawMaj, PenColourFromTheEncodedColour) {
    struct Case {
        DWORD color;
        const char* call;
    };
    // The highest bit decides before the one below it, which is why 0xC0000000 still asks for the
    // layer colour. In the last case the top byte is dropped and 0x1200FF00 reaches the device as
    // 0x00FF00.
    const Case cases[] = {
        {0x80000000u, "UseLayerColor"},        {0xC0000000u, "UseLayerColor"},
        {0x40000000u, "UseBlockColor"},        {0x20000000u, "UseBkGrndModePenColor"},
        {0x000000FFu, "SetPenColor 0x0000FF"}, {0x1200FF00u, "SetPenColor 0x00FF00"},
    };
    for (const Case& c : cases) {
        // Each case gets a new device, so the trace holds the calls of that case alone.
        KvTestDevice<CKvRecordingDevice> device;
        CKvGlyphDrawMaj::SetPenColor(c.color, device.Itf());
        EXPECT_TRUE(KvCallsAre(device.Obj(), {c.call})) << std::hex << c.color;
    }
    KvTestDevice<CKvRecordingDevice> device;
    // The paper scale is static and multiplies the font height: 1.5 times 2.0 is sent as 3. It is
    // put back to 1.0 afterwards, or later tests in the same process would draw at double size.
    CKvGlyphDrawMaj::SetPaperScale(2.0);
    CKvGlyphDrawMaj::SetFontHeight(1.5, device.Itf());
    CKvGlyphDrawMaj::SetPaperScale(1.0);
    CKvGlyphDrawMaj::SetFont(u"Arial", FONTKIND_E, device.Itf());
    EXPECT_TRUE(KvCallsAre(device.Obj(), {"SetFontHeight 3", "SetFontCharSet 1", "SetFontName \"Arial\""}));
}

TEST(GlyphDrawMaj, TrueTypeCharactersOfOneRowAreDrawnAsOneRun) {
    KvTestTree tree;
    // Two characters take 2.5 of the 3.0, a third would need 3.75, so c wraps. The baselines lie
    // 0.75 of the height of 2.5 below the top of their row: -1.875 for the first, and -2.5 - 1.875
    // = -4.375 for the second.
    tree.Chapter().SetLineWidth(3.0);
    tree.AddLine(u"abc");
    tree.Layout();
    ASSERT_EQ(2, tree.Paragraph(0)->GetRowCount());
    KvTestDevice<CKvRecordingDevice> device;
    for (std::size_t i = 0; i < 3; ++i)
        CKvGlyphDrawMaj::Draw(tree.Glyph(0, i), device.Itf());
    EXPECT_TRUE(KvCallsAre(device.Obj(), {
                                             "DrawString \"ab\" 0 -1.875 2.5 0.75 null 2",
                                             "DrawString \"c\" 0 -4.375 1.25 0.75 null 1",
                                         }));
    // The list of gathered glyphs is static too. A glyph left in it would outlive its tree as a
    // dangling pointer and turn up in the next drawing.
    EXPECT_TRUE(CKvGlyphDrawMaj::m_DrawList.empty());
}

// Draws the second paragraph "ab" followed by a Chinese character. The paragraph node overrides the C font
// and its height ratio, which the C character resolves.
class GlyphCompDraw : public ::testing::Test {
protected:
    GlyphCompDraw() {
        // This line makes the drawn paragraph number 1, so the tests address its characters as
        // Glyph(1, i).
        tree.AddLine(u"x");
        paragraph = tree.AddLine(u"ab\u4E2D");
        paragraph->SetAttribute(GAID_CFONTNAME, CComVariant(u"KaiTi"));
        paragraph->SetAttribute(GAID_CHEIGHTRATIO, CComVariant(1.5));
        tree.Layout();
    }
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = nullptr;
    KvTestDevice<CKvRecordingDevice> device;
};

TEST_F(GlyphCompDraw, TheFontSwitchesOnceAtTheCCharacter) {
    // The characters a and b cause no font calls. The C character is drawn at the text height of
    // 2.5 times the paragraph's ratio of 1.5, which gives 3.75.
    paragraph->Draw(device.Itf());
    EXPECT_TRUE(KvCallsAre(device.Obj(), {
                                             "SetFontCharSet 1",
                                             "SetFontName \"KaiTi\"",
                                             "SetFontHeight 3.75",
                                             "SetFontWidthRatio 1",
                                         }));
}

TEST_F(GlyphCompDraw, OverridesOnCharactersChangeTheFontWhereTheyStand) {
    CKvGlyph* b = tree.Glyph(1, 1);
    b->SetAttribute(GAID_EFONTNAME, CComVariant(u"Times"));
    b->SetAttribute(GAID_HEIGHT, CComVariant(4.0));
    // The casts settle the variant's type: CComVariant makes VT_UI4 from a ULONG and VT_I2 from a
    // SHORT, while a bare integer literal would give VT_I4.
    b->SetAttribute(GAID_COLOR, CComVariant(ULONG(0x0000FF)));
    b->SetAttribute(GAID_IFTHICK, CComVariant(SHORT(1)));
    paragraph->Draw(device.Itf());
    // The C character's height of 6 is the 4.0 set at b times the ratio of 1.5 from the paragraph
    // node, so both overrides act together.
    EXPECT_TRUE(KvCallsAre(device.Obj(), {
                                             "SetPenColor 0x0000FF",
                                             "SetFontBold 1",
                                             "SetFontHeight 4",
                                             "SetFontCharSet 1",
                                             "SetFontName \"Times\"",
                                             "SetFontHeight 4",
                                             "SetFontWidthRatio 1",
                                             // Bold stays set; the C character takes the height changed at b.
                                             "SetFontBold 1",
                                             "SetFontCharSet 1",
                                             "SetFontName \"KaiTi\"",
                                             "SetFontHeight 6",
                                             "SetFontWidthRatio 1",
                                         }));
}

TEST_F(GlyphCompDraw, ACompositeTakesItsHeightRatioAndRestoresTheFontAfterwards) {
    KvTestCompChar* comp = new KvTestCompChar();
    comp->SetHeightRatio(0.5);
    // The composite goes in after the first character. Its height is 2.5 x 0.5 x 2.0 = 2.5; behind
    // it the text returns to 2.5 x 2.0 = 5, and the C character gets 2.5 x 1.5 x 2.0 = 7.5.
    paragraph->Insert(tree.Glyph(1, 0), comp);
    tree.Chapter().SetPaperScale(2.0);
    paragraph->Draw(device.Itf());
    EXPECT_TRUE(KvCallsAre(device.Obj(), {
                                             "SetFontHeight 2.5",
                                             "SetFontCharSet 1",
                                             "SetFontName \"Arial\"",
                                             "SetFontWidthRatio 1",
                                             "SetFontHeight 5",
                                             "SetFontWidthRatio 1",
                                             "SetFontCharSet 1",
                                             "SetFontName \"KaiTi\"",
                                             "SetFontHeight 7.5",
                                             "SetFontWidthRatio 1",
                                         }));
    EXPECT_EQ(2.0, CKvGlyphDrawMaj::m_dPaperScale);
    // The chapter's scale has reached the static value, so it must be reset for the tests that
    // follow. The expectations above do not end the test when they fail, so this line still runs.
    CKvGlyphDrawMaj::SetPaperScale(1.0);
}

TEST(GlyphCompDrawWidth, AStyleWidthFactorIsSetBeforeTheFirstTrueTypeCharacter) {
    CComPtr<IUnknown> unknown;
    // This has to be an ASSERT: the style is dereferenced right below, and without an object that
    // would crash the whole run.
    ASSERT_EQ(S_OK, KvCreateTxtStyle(nullptr, &unknown));
    CComQIPtr<IKvTxtStyle> style(unknown);
    style->put_EWidFac(0.8);
    style->put_CWidFac(0.6);
    CComBSTR eName(u"Arial");
    CComBSTR cName(u"SimSun");
    style->put_EFontName(eName);
    style->put_CFontName(cName);
    struct Case {
        const char16_t* text;
        std::vector<std::string> calls;
    };
    // The E character needs the width factor and nothing else. For the C character the factor
    // comes first, and the font switch then sends it once more after name and height.
    const Case cases[] = {
        {u"a", {"SetFontWidthRatio 0.8"}},
        {u"\u4E2D",
         {"SetFontWidthRatio 0.6", "SetFontCharSet 1", "SetFontName \"SimSun\"", "SetFontHeight 2.5",
          "SetFontWidthRatio 0.6"}},
    };
    for (const Case& c : cases) {
        KvTestTree tree;
        // The style must be in place before UpdateStyle reads it, and both come before the line is
        // added. A new tree for each case keeps the font state of one from hiding calls in the
        // next.
        tree.Text().m_ipStyle = style;
        tree.Chapter().UpdateStyle();
        CKvGlyphCompParagraph* paragraph = tree.AddLine(c.text);
        KvTestDevice<CKvRecordingDevice> device;
        paragraph->Draw(device.Itf());
        EXPECT_TRUE(KvCallsAre(device.Obj(), c.calls));
    }
}

} // namespace
