// Glyph merging of laid-out texts of fixed-metric characters into the glyphs they are drawn with, and the
// split of string glyphs back into characters.
#include "src/glyph/CKvGlyphUniteMaj.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/CKvSuperGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kH = KvTestTree::kTextHeight;
// Width of one test character at text height; kAscent is the distance from a row's top down to its
// baseline. The positions checked below are whole multiples or sums of these two and kH.
constexpr double kAdvance = kH * KvTestText::kAdvanceRatio;
constexpr double kAscent = kH * KvTestText::kBaseRatio;

// What the chapter holds after a merge, one entry per glyph: "[text]" a string glyph, "text" a character
// glyph, "<code>" a composite of that kind; units from 128 show as "?".
std::vector<std::string> Drawn(const CKvGlyphCompChapter& chapter) {
    std::vector<std::string> out;
    for (CKvGlyph* glyph : chapter.GetChildList()) {
        // The text is read for every glyph, but a composite's is dropped and only its type code is
        // shown, so a fraction gives "<1>" whatever strings it holds.
        std::u16string text;
        glyph->GetText(text);
        std::string narrow;
        for (char16_t unit : text)
            narrow += unit < 128 ? char(unit) : '?';
        // The string test comes first and whatever fails both tests counts as a character glyph,
        // so the brackets are what tells a run "[a]" from a lone character "a".
        if (CKvGlyphTools::IsStringGlyph(glyph))
            out.push_back("[" + narrow + "]");
        else if (CKvGlyphTools::IsCompChar(glyph))
            out.push_back("<" + std::to_string(CKvGlyphTools::CompCharType(glyph)) + ">");
        else
            out.push_back(narrow);
    }
    return out;
}

// Sets the value on this glyph itself. Later glyphs of the line that have no value of their own
// take it over, so a colour set on index 2 of abcde also colours d and e.
void Override(CKvGlyph* glyph, LONG id, CComVariant value) {
    glyph->SetAttribute(id, value);
}

// A composite of the kind holding one fixed-metric character per unit, upper string first.
template <class Kind>
Kind* MakeTwoString(const char16_t* up, const char16_t* down, int type) {
    // The glyph is returned as a raw pointer, and each caller in these tests inserts it into a
    // parent.
    auto* comp = new Kind();
    comp->SetUpDownStr(up, down, type);
    comp->SetHeight(kH);
    comp->SetHeightRatio(0.5);
    // Insert places a glyph after the one passed first, and null is used while the list is empty.
    // Carrying the last glyph over from the upper string to the lower one keeps one continuous
    // order: "23" and "4" give the children 2, 3, 4.
    CKvGlyph* last = nullptr;
    for (const char16_t* text : {up, down}) {
        // Stops at the terminating zero unit, so an empty string adds no child.
        for (; *text != 0; ++text) {
            // Half the advance and half the height of the line's own characters, in step with the
            // height ratio of 0.5 set above.
            CKvGlyph* glyph = KvMakeTestChar(*text, {kAdvance / 2, kH / 2, 0.75});
            comp->Insert(last, glyph);
            last = glyph;
        }
    }
    return comp;
}

// Adds the glyph at the end by inserting it after the current last child. An empty paragraph has
// no last child, and calling back() on its list would be undefined, hence the null.
void Append(CKvGlyphCompParagraph* paragraph, CKvGlyph* glyph) {
    paragraph->Insert(paragraph->GetChildList().empty() ? nullptr : paragraph->GetChildList().back(), glyph);
}

// One merge scenario. The name becomes part of the gtest test name, so it must be unique and made
// of letters and digits; build fills the tree before layout, and drawn lists the expected glyphs
// in chapter order, in the notation of Drawn.
struct MergeCase {
    const char* name;
    std::function<void(KvTestTree&)> build;
    std::vector<std::string> drawn;
};

} // namespace

class GlyphMerge : public ::testing::TestWithParam<MergeCase> {};

// Takes each case along the same path: build the paragraphs, lay them out, merge, then compare the
// chapter's children. Layout has to come before the merge because the runs depend on it, as the
// row-end case shows, where the line width alone cuts the text.
TEST_P(GlyphMerge, GivesTheDrawnGlyphs) {
    KvTestTree tree;
    GetParam().build(tree);
    tree.Layout();
    tree.Chapter().UniteGlyph();
    EXPECT_EQ(GetParam().drawn, Drawn(tree.Chapter()));
    // The working lists and the current paragraph are static members of the merger, so anything
    // left in them would outlive this tree and still be there when the next chapter is merged. A
    // merge must therefore end with all of them cleared.
    EXPECT_TRUE(CKvGlyphUniteMaj::m_UnitList.empty());
    EXPECT_TRUE(CKvGlyphUniteMaj::m_ParList.empty());
    EXPECT_TRUE(CKvGlyphUniteMaj::m_DellList.empty());
    EXPECT_EQ(nullptr, CKvGlyphUniteMaj::m_pCurPargraph);
}

// The cases fall into three groups: changes that cut a run (paragraph, colour, font, row end),
// settings that keep every character single (vertical text, spacing, width factor, slant, shape
// list), and composites, which are either taken apart or kept whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphMerge,
    ::testing::Values(MergeCase{"OneRun", [](KvTestTree& text) { text.AddLine(u"abc"); }, {"[abc]"}},
                      MergeCase{"ParagraphsApart",
                                [](KvTestTree& text) {
                                    // Both lines look the same, so only the paragraph boundary can
                                    // keep ab and cd from joining.
                                    text.AddLine(u"ab");
                                    text.AddLine(u"cd");
                                },
                                {"[ab]", "[cd]"}},
                      MergeCase{"ColouredSpanStartsARun",
                                [](KvTestTree& text) {
                                    text.AddLine(u"abcde");
                                    // The colour is set on c alone, yet d and e end up in its run
                                    // because they inherit it; only the glyph where the look
                                    // changes starts a new run.
                                    Override(text.Glyph(0, 2), GAID_COLOR, CComVariant(ULONG(0xFF)));
                                },
                                {"[ab]", "[cde]"}},
                      MergeCase{"SingleCharacterBetweenChanges",
                                [](KvTestTree& text) {
                                    // Two changes in a row leave c with a run of one. Such a run
                                    // is not turned into a string glyph, so it shows without
                                    // brackets, while d and e share the second colour and merge.
                                    text.AddLine(u"abcde");
                                    Override(text.Glyph(0, 2), GAID_COLOR, CComVariant(ULONG(0xFF)));
                                    Override(text.Glyph(0, 3), GAID_COLOR, CComVariant(ULONG(0xFF00)));
                                },
                                {"[ab]", "c", "[de]"}},
                      MergeCase{"VerticalText",
                                [](KvTestTree& text) {
                                    // The direction belongs to the whole text, so no character of
                                    // the line is merged.
                                    text.Text().m_iDirection = 1;
                                    text.AddLine(u"abc");
                                },
                                {"a", "b", "c"}},
                      MergeCase{"CharacterSpacing",
                                [](KvTestTree& text) {
                                    text.AddLine(u"abc");
                                    // Set on the first character only, but b and c inherit the
                                    // spacing, so all three stay single. The width factor and
                                    // slant cases below work the same way.
                                    Override(text.Glyph(0, 0), GAID_XINTFAC, CComVariant(0.1));
                                },
                                {"a", "b", "c"}},
                      MergeCase{"CWidthFactor",
                                [](KvTestTree& text) {
                                    text.AddLine(u"abc");
                                    Override(text.Glyph(0, 0), GAID_CWIDFAC, CComVariant(2.0));
                                },
                                {"a", "b", "c"}},
                      MergeCase{"ObliqueText",
                                [](KvTestTree& text) {
                                    text.AddLine(u"abc");
                                    Override(text.Glyph(0, 0), GAID_OBLIQUEANG, CComVariant(0.2));
                                },
                                {"a", "b", "c"}},
                      MergeCase{"ShapeListInUse",
                                [](KvTestTree& text) {
                                    // Set on the chapter, not on a glyph: even two characters with
                                    // an identical look then stay apart.
                                    text.Chapter().SetUseShapeList(1);
                                    text.AddLine(u"ab");
                                },
                                {"a", "b"}},
                      MergeCase{"MixedClassesOfOneFont",
                                [](KvTestTree& text) {
                                    // Gives Chinese characters the font that Western ones already
                                    // have in the test tree. A change of character class then no
                                    // longer means a change of font, so the line stays one run;
                                    // the next case keeps the two default fonts and is cut at each
                                    // class change.
                                    text.Chapter().SetTxtFontCName(u"Arial");
                                    text.AddLine(u"ab\u4E2Dc");
                                },
                                {"[ab?c]"}},
                      MergeCase{"MixedClassesOfTwoFonts",
                                [](KvTestTree& text) { text.AddLine(u"ab\u4E2D\u4E2Dc"); },
                                {"[ab]", "[??]", "c"}},
                      MergeCase{"RunCutAtTheRowEnd",
                                [](KvTestTree& text) {
                                    // Room for two advances plus a small margin against rounding,
                                    // but not for a third: five characters fall into rows of two,
                                    // two and one, and each row gives its own run.
                                    text.Chapter().SetLineWidth(2 * kAdvance + 0.1);
                                    text.AddLine(u"abcde");
                                },
                                {"[ab]", "[cd]", "e"}},
                      MergeCase{"SuperscriptExplodes",
                                [](KvTestTree& text) {
                                    CKvGlyphCompParagraph* p = text.AddLine(u"xy");
                                    // The super glyph itself disappears from the output and its
                                    // characters go to the chapter. The two rows do not join: 2
                                    // and 3 of the upper row merge, the single 4 below stays a
                                    // character, and z does not join xy across the gap.
                                    Append(p, MakeTwoString<CKvSuperGlyph>(u"23", u"4", 8));
                                    text.AddChar(p, u'z');
                                },
                                {"[xy]", "[23]", "4", "z"}},
                      MergeCase{"FractionStaysWhole",
                                [](KvTestTree& text) {
                                    CKvGlyphCompParagraph* p = text.AddLine(u"xy");
                                    // Unlike the super glyph, a fraction stays one entry with its
                                    // children inside. The z stands in a second paragraph, so it
                                    // is a run of one.
                                    Append(p, MakeTwoString<CKvFractionGlyph>(u"1", u"2", 3));
                                    text.AddLine(u"z");
                                },
                                {"[xy]", "<1>", "z"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GlyphMergeRun, TheStringGlyphTakesTheRunsPlaceAndItsFirstOverrides) {
    KvTestTree tree;
    tree.AddLine(u"abcde");
    Override(tree.Glyph(0, 2), GAID_COLOR, CComVariant(ULONG(0xFF)));
    // A second override on the same glyph, to show that the merge picks what it carries over: the
    // colour goes to the string glyph, this one does not.
    Override(tree.Glyph(0, 2), GAID_IFDOWNLINE, CComVariant(true));
    tree.Layout();
    tree.Chapter().UniteGlyph();
    // The line gives [ab] and [cde], so the last child is the run that starts at the overridden
    // glyph.
    ASSERT_EQ(2u, tree.Chapter().GetChildCount());
    auto* run = dynamic_cast<CKvStringGlyph*>(tree.Chapter().GetChildList().back());
    ASSERT_NE(nullptr, run);
    EXPECT_EQ(CString(u"cde"), run->GetString());
    // Width: the last character's width plus the distance from the first to the last.
    EXPECT_DOUBLE_EQ(3 * kAdvance, run->GetRunWidth());
    double x = 0.0;
    double y = 0.0;
    // The run stands where its first character c stood, two advances from the left, with the width
    // of the three characters c, d and e.
    run->GetRelativePos(x, y);
    EXPECT_DOUBLE_EQ(2 * kAdvance, x);
    run->GetRootCache(x, y);
    EXPECT_DOUBLE_EQ(2 * kAdvance, x);
    EXPECT_DOUBLE_EQ(-kAscent, y) << "the cached root y is the baseline";
    EXPECT_DOUBLE_EQ(KvTestText::kBaseRatio, run->GetBaseRatio());
    // As used in these tests, GetAttributeInMap returns 0 when the glyph has an entry of its own
    // and 2 when it has none; it does not look at inherited values.
    EXPECT_EQ(0, run->GetAttributeInMap(GAID_COLOR, nullptr));
    EXPECT_EQ(2, run->GetAttributeInMap(GAID_IFDOWNLINE, nullptr)) << "decorations are not carried over";
    EXPECT_EQ(&tree.Chapter(), run->GetParent());
}

TEST(GlyphMergeRun, TheGlyphAtAChangeOfFontGetsTheFontAsItsOwn) {
    KvTestTree tree;
    tree.AddLine(u"a\u4E2D\u4E2Db");
    tree.Layout();
    // Fetched before the merge, since afterwards the chapter holds the merged glyphs and not the
    // paragraph through which this lookup by line and index goes. The pointer stays usable because
    // a run of one keeps its glyph.
    CKvGlyph* western = tree.Glyph(0, 3);
    // Expected result: a, the string of the two Chinese characters, b. The string is therefore the
    // second child.
    tree.Chapter().UniteGlyph();
    // The Chinese run became a string that carries its first glyph's font; the last character stays.
    auto* run = dynamic_cast<CKvStringGlyph*>(*std::next(tree.Chapter().GetChildList().begin()));
    ASSERT_NE(nullptr, run);
    CComVariant font;
    ASSERT_EQ(0, run->GetAttributeInMap(GAID_CFONTNAME, &font));
    EXPECT_EQ(std::u16string(u"SimSun"), std::u16string(font.bstrVal));
    EXPECT_EQ(0, run->GetAttributeInMap(GAID_CHEIGHTRATIO, nullptr));
    // The last character changes back to the Western font, so it gets that name as an entry of its
    // own, under the Western attribute and not the Chinese one.
    ASSERT_EQ(0, western->GetAttributeInMap(GAID_EFONTNAME, &font));
    EXPECT_EQ(std::u16string(u"Arial"), std::u16string(font.bstrVal));
}

TEST(GlyphMergeRun, ARunOfOneIsPlacedAtItsBaseline) {
    KvTestTree tree;
    tree.AddLine(u"a");
    tree.AddLine(u"b");
    tree.Layout();
    // The only character of the second line; the merge leaves the object in place, so its cached
    // position can be read through this pointer.
    CKvGlyph* b = tree.Glyph(1, 0);
    tree.Chapter().UniteGlyph();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Drawn(tree.Chapter()));
    double x = 0.0;
    double y = 0.0;
    b->GetRootCache(x, y);
    EXPECT_DOUBLE_EQ(0.0, x);
    // Y decreases downwards: the second row's top is at -kH, and the baseline lies a further
    // kAscent below it.
    EXPECT_DOUBLE_EQ(-kH - kAscent, y) << "second row top, lowered to the baseline";
}

TEST(GlyphMergeRun, MergingTwiceChangesNothing) {
    KvTestTree tree;
    tree.AddLine(u"abc");
    tree.Layout();
    tree.Chapter().UniteGlyph();
    // The string glyph from the first merge. The second merge must keep this very object, not
    // replace it with an equal one, so the list is compared by pointer.
    CKvGlyph* run = tree.Chapter().GetChildList().front();
    tree.Chapter().UniteGlyph();
    const KvGlyphChildren& children = tree.Chapter().GetChildList();
    EXPECT_EQ((KvGlyphList{run}), KvGlyphList(children.begin(), children.end()));
}

// A line whose red look comes back after a green one: [ab], [cd] red, [ef] green, [gh] red.
void BuildRepeatedLook(KvTestTree& tree) {
    tree.AddLine(u"abcdefgh");
    Override(tree.Glyph(0, 2), GAID_COLOR, CComVariant(ULONG(0xFF)));
    Override(tree.Glyph(0, 4), GAID_COLOR, CComVariant(ULONG(0xFF00)));
    // The same red as at index 2, set anew because the glyph would otherwise inherit the green
    // from index 4.
    Override(tree.Glyph(0, 6), GAID_COLOR, CComVariant(ULONG(0xFF)));
    // Layout and merge are done here, so callers get the finished four runs and must not expect
    // paragraphs below the chapter.
    tree.Layout();
    tree.Chapter().UniteGlyph();
}

// Merged glyph by position, counted from 0. The iterator is advanced unchecked, so the index must
// be below the number of children.
CKvGlyph* MergedAt(KvTestTree& tree, std::size_t index) {
    return *std::next(tree.Chapter().GetChildList().begin(), static_cast<std::ptrdiff_t>(index));
}

// Reads the colour in effect, inherited if need be, in contrast to GetAttributeInMap, which sees
// only the glyph's own entry. The tests on shared maps need both views.
ULONG ColourOf(CKvGlyph* glyph) {
    CComVariant colour;
    glyph->GetAttribute(GAID_COLOR, &colour);
    return colour.ulVal;
}

// The runs of one look keep one map; a change of one run's overrides, by any writer, reaches that run alone.
TEST(GlyphMergeRun, RunsOfOneLookHoldOneMapThatEachChangesApart) {
    struct WriteCase {
        const char* name;
        // Writes the last run; the run before it is given too.
        std::function<void(CKvGlyph* before, CKvGlyph* run)> write;
        ULONG colour; // the written run's colour after the write
    };
    const WriteCase cases[] = {
        {"SetAttribute",
         [](CKvGlyph*, CKvGlyph* g) { Override(g, GAID_COLOR, CComVariant(ULONG(0xFF0000))); }, 0xFF0000},
        {"SetAnotherAttribute", [](CKvGlyph*, CKvGlyph* g) { Override(g, GAID_HEIGHT, CComVariant(2 * kH)); },
         0xFF},
        {"SetAttributeFrom",
         [](CKvGlyph*, CKvGlyph* g) {
             // The record holds many attributes, but the id passed along selects the colour as the
             // one to take over.
             GlyphAtt record;
             record.ulColor = 0x123456;
             g->SetAttributeFrom(GAID_COLOR, record);
         },
         0x123456},
        // Without its own colour the last run takes the green of the run before it.
        {"DeletAttribute", [](CKvGlyph*, CKvGlyph* g) { g->DeletAttribute(GAID_COLOR); }, 0xFF00},
        // The overrides that make the run look as the record, apart from the run before it.
        {"ModifyAttribute",
         [](CKvGlyph* before, CKvGlyph* g) {
             GlyphAtt record;
             // Starting from everything in effect on the green run and changing only the colour
             // leaves a single difference for the last run to be given.
             before->GetAllAttribute(record);
             record.ulColor = 0xABCDEF;
             before->ModifyAttribute(g, record);
         },
         0xABCDEF},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case, because the write alters the merged runs and would spoil the
        // starting state of the next one.
        KvTestTree tree;
        BuildRepeatedLook(tree);
        ASSERT_EQ((std::vector<std::string>{"[ab]", "[cd]", "[ef]", "[gh]"}), Drawn(tree.Chapter()));
        // Index 1 is [cd] and index 3 is [gh], the two red runs; the green [ef] at index 2 lies
        // between them.
        CKvGlyph* first = MergedAt(tree, 1);
        CKvGlyph* last = MergedAt(tree, 3);
        // Without this check the comparison below would also hold if both runs had no map at all.
        ASSERT_NE(nullptr, first->GetAttributeMap());
        EXPECT_EQ(first->GetAttributeMap(), last->GetAttributeMap()) << "one map for the look";
        EXPECT_NE(first->GetAttributeMap(), MergedAt(tree, 2)->GetAttributeMap());
        // Copied before the write, while both red runs still hold the same map, so a write that
        // reached the shared map could show up here too.
        CKvGlyph* copy = first->Copy();
        ASSERT_NE(nullptr, copy);

        c.write(MergedAt(tree, 2), last);
        EXPECT_EQ(c.colour, ColourOf(last));
        EXPECT_EQ(0xFFu, ColourOf(first));
        EXPECT_EQ(0xFF00u, ColourOf(MergedAt(tree, 2)));
        CComVariant own;
        // The effective colour was checked above; this reads the first run's own map, the object
        // the last run shared until the write.
        ASSERT_EQ(0, first->GetAttributeInMap(GAID_COLOR, &own));
        EXPECT_EQ(0xFFu, own.ulVal);
        // Colour must remain the only entry. This is what catches the height case: a height
        // written into the shared map would leave the colour right but make the size 2.
        EXPECT_EQ(1u, first->GetAttributeMap()->size());
        // A copy made while the map was shared stays apart from both ways of writing.
        ASSERT_EQ(0, copy->GetAttributeInMap(GAID_COLOR, &own));
        EXPECT_EQ(0xFFu, own.ulVal);
        Override(copy, GAID_COLOR, CComVariant(ULONG(1)));
        ASSERT_EQ(0, first->GetAttributeInMap(GAID_COLOR, &own));
        EXPECT_EQ(0xFFu, own.ulVal);
        // The copy was never inserted into a parent, so the test has to delete it.
        delete copy;
    }
}

// Sharing reads nothing differently: the walk of attributes and the comparison of the merged glyphs give what
// the same runs with maps of their own give.
TEST(GlyphMergeRun, SharedMapsReadAsTheirOwn) {
    KvTestTree tree;
    BuildRepeatedLook(tree);
    std::vector<ULONG> colours;
    std::vector<bool> sameColour;
    for (CKvGlyph* glyph : tree.Chapter().GetChildList()) {
        colours.push_back(ColourOf(glyph));
        SAMEATTRIBUTE same;
        // The flag comes out true for [ab], which has no colour of its own, and false for the
        // three runs that carry one, including the second red one whose map is shared.
        glyph->Compare(same);
        sameColour.push_back(same.bColor);
    }
    // The first colour is the tree's default, which this test does not fix, so it is compared with
    // itself and only the other three are pinned.
    EXPECT_EQ((std::vector<ULONG>{colours.front(), 0xFF, 0xFF00, 0xFF}), colours);
    EXPECT_EQ((std::vector<bool>{true, false, false, false}), sameColour);
}

TEST(GlyphMergeComposite, TheFractionBarMovesToRootCoordinatesAndIsDrawnThere) {
    KvTestTree tree;
    CKvGlyphCompParagraph* p = tree.AddLine(u"xy");
    CKvFractionGlyph* fraction = MakeTwoString<CKvFractionGlyph>(u"1", u"2", 3);
    Append(p, fraction);
    tree.Layout();
    double before[4];
    // Before the merge the bar's end points are relative to the fraction, so they are kept
    // together with the fraction's root position to work out the expected result.
    fraction->GetLinePos(before[0], before[1], before[2], before[3]);
    double fx = 0.0;
    double fy = 0.0;
    fraction->GetRootPos(fx, fy);
    tree.Chapter().UniteGlyph();
    double after[4];
    fraction->GetLinePos(after[0], after[1], after[2], after[3]);
    // Each end point must be moved by the root offset exactly once: x values by fx, y values by
    // fy.
    EXPECT_DOUBLE_EQ(before[0] + fx, after[0]);
    EXPECT_DOUBLE_EQ(before[1] + fy, after[1]);
    EXPECT_DOUBLE_EQ(before[2] + fx, after[2]);
    EXPECT_DOUBLE_EQ(before[3] + fy, after[3]);
    EXPECT_EQ(&tree.Chapter(), fraction->GetParent());

    KvTestDevice<CKvRecordingDevice> device;
    fraction->Draw(device.Itf());
    std::vector<std::string> lines;
    // Keeps only the bar and any pushed translation. With the end points already in root
    // coordinates, a translation on top would shift the bar a second time, so a single DrawLine
    // has to be all that is left.
    for (const std::string& call : KvTraceCalls(device.Obj()))
        if (call.rfind("DrawLine", 0) == 0 || call.rfind("PushTransMatrix", 0) == 0)
            lines.push_back(call);
    ASSERT_EQ(1u, lines.size()) << "drawn at root coordinates without a translation";
    EXPECT_EQ(0u, lines[0].rfind("DrawLine", 0));
}

// A fraction inside a tolerance glyph was both left in the tolerance and put into the merged output, so
// that it was drawn twice and destroyed twice.
TEST(GlyphMergeComposite, AFractionInsideAToleranceStaysOnlyItsChild) {
    KvTestTree tree;
    CKvGlyphCompParagraph* p = tree.AddLine(u"x");
    auto* tolerance = new CKvTolGlyph();
    tolerance->SetHeight(kH);
    CKvFractionGlyph* fit = MakeTwoString<CKvFractionGlyph>(u"H", u"h", 3);
    tolerance->Insert(nullptr, KvMakeTestChar(u'5', {kAdvance, kH, 0.75}));
    // Inserted after the character 5, which makes the fraction the second and last child of the
    // tolerance glyph.
    tolerance->Insert(tolerance->GetChildList().front(), fit);
    Append(p, tolerance);
    tree.Layout();
    double fx = 0.0;
    double fy = 0.0;
    // The root position is taken before the merge and serves as the expected value for the cached
    // one afterwards.
    fit->GetRootPos(fx, fy);
    tree.Chapter().UniteGlyph();
    // Only the tolerance appears, as "<24>"; a "<1>" beside it would mean that the fraction had
    // been put into the chapter as well.
    EXPECT_EQ((std::vector<std::string>{"x", "<24>"}), Drawn(tree.Chapter()));
    ASSERT_EQ(2u, tolerance->GetChildCount());
    EXPECT_EQ(fit, tolerance->GetChildList().back());
    double x = 0.0;
    double y = 0.0;
    fit->GetRootCache(x, y);
    EXPECT_DOUBLE_EQ(fx, x) << "its children are still placed";
    EXPECT_DOUBLE_EQ(fy, y);
}

TEST(GlyphSplit, AStringGlyphBecomesOneCharacterPerUnitInItsParagraph) {
    KvTestTree tree;
    CKvGlyphCompParagraph* p = tree.AddParagraph();
    // A string glyph placed in a paragraph by hand, with neither layout nor merge before the
    // split.
    auto* run = new CKvStringGlyph();
    run->SetString(u"abc");
    run->SetHeight(kH);
    Override(run, GAID_COLOR, CComVariant(ULONG(0xFF)));
    Append(p, run);
    tree.AddChar(p, u'd');
    // The glyph tests have no font engine: no character gets strokes, and every one is kept all the same.
    tree.Chapter().SplitStringGlyph();
    // The string's three units replace it at its place and d follows: 3 + 1 = 4 children, read
    // back in order as abcd.
    ASSERT_EQ(4u, p->GetChildCount());
    std::u16string text;
    for (CKvGlyph* glyph : p->GetChildList()) {
        std::u16string unit;
        glyph->GetText(unit);
        text += unit;
    }
    EXPECT_EQ(u"abcd", text);
    EXPECT_EQ(0, tree.Glyph(0, 0)->GetAttributeInMap(GAID_COLOR, nullptr))
        << "the first carries the overrides";
    // The second character has no entry of its own; as the first one carries the colour, it can
    // inherit it, and so can those after it.
    EXPECT_EQ(2, tree.Glyph(0, 1)->GetAttributeInMap(GAID_COLOR, nullptr));
    for (CKvGlyph* glyph : p->GetChildList()) {
        EXPECT_TRUE(CKvGlyphTools::IsTrueTypeChar(glyph));
        EXPECT_EQ(p, glyph->GetParent());
    }
    EXPECT_TRUE(CKvGlyphUniteMaj::m_ParList.empty());
    EXPECT_EQ(nullptr, CKvGlyphUniteMaj::m_pCurPargraph);
}

TEST(GlyphSplit, AMergedChapterIsLeftAsItIs) {
    KvTestTree tree;
    tree.AddLine(u"abc");
    tree.Layout();
    tree.Chapter().UniteGlyph();
    // Here the string glyph is a direct child of the chapter, while in the test above it sat in a
    // paragraph. The split leaves this one whole and must still clear its paragraph list.
    tree.Chapter().SplitStringGlyph();
    EXPECT_EQ((std::vector<std::string>{"[abc]"}), Drawn(tree.Chapter()));
    EXPECT_TRUE(CKvGlyphUniteMaj::m_ParList.empty());
}
