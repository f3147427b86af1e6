// Attribute overrides of glyphs and their resolution in reading order over the chapter's defaults.
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/layout/CKvGlyphSelection.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

// A double argument selects the VT_R8 constructor, which is the type a height override is stored
// in, so the height tests hand SetAttribute a value it need not convert.
CComVariant R8(double value) {
    return CComVariant(value);
}

// Asks for the height alone, so it takes the single-attribute path. The type check does not end
// the test: on a mismatch dblVal is still read and returned, and the caller's comparison then
// fails as well.
double HeightOf(CKvGlyph* glyph) {
    CComVariant value;
    glyph->GetAttribute(GAID_HEIGHT, &value);
    EXPECT_EQ(VT_R8, value.vt);
    return value.dblVal;
}

// Takes the height out of the whole record. This is a separate query from the one in HeightOf, and
// the two may differ outside the edit state, so several tests compare both with the same expected
// number.
double AllHeightOf(CKvGlyph* glyph) {
    GlyphAtt att;
    glyph->GetAllAttribute(att);
    return att.dHeight;
}

// Lists the ids of the glyph's own map and never resolves anything. A glyph without a map and one
// with an empty map both give an empty vector, so tests cannot tell these two states apart here.
std::vector<LONG> OverrideIds(const CKvGlyph* glyph) {
    std::vector<LONG> ids;
    if (const CKvGlyph::AttributeMap* map = glyph->GetAttributeMap()) {
        for (const auto& entry : *map)
            ids.push_back(entry.first);
    }
    return ids;
}

// A text of two paragraphs, "abcd" and "ef", with a colour and fonts of its own.
class GlyphAttributes : public ::testing::Test {
protected:
    // The constructor gives the chapter only a colour. The height 2.5 and the fonts that the tests
    // expect are already in the chapter that KvTestTree builds.
    GlyphAttributes() {
        tree.Chapter().SetTxtColor(0x00FF00);
        tree.AddLine(u"abcd");
        tree.AddLine(u"ef");
        // The vector follows the reading order across both paragraphs: indices 0 to 3 are "abcd",
        // 4 and 5 are "ef". The pointers belong to the tree and are valid only while it keeps
        // those glyphs.
        glyphs = {tree.Glyph(0, 0), tree.Glyph(0, 1), tree.Glyph(0, 2),
                  tree.Glyph(0, 3), tree.Glyph(1, 0), tree.Glyph(1, 1)};
    }

    KvTestTree tree;
    std::vector<CKvGlyph*> glyphs;
};

TEST_F(GlyphAttributes, WithoutOverridesEveryGlyphHasTheChapterStyle) {
    for (CKvGlyph* glyph : glyphs) {
        GlyphAtt att;
        glyph->GetAllAttribute(att);
        EXPECT_EQ(2.5, att.dHeight);
        EXPECT_EQ(0x00FF00u, att.ulColor);
        EXPECT_EQ(CString(u"Arial"), att.sEFontName);
        EXPECT_EQ(CString(u"SimSun"), att.sCFontName);
        EXPECT_EQ(0.0, att.dObliqueAng);
        EXPECT_EQ(0, att.iIfThick);
        EXPECT_EQ(0, att.iIfOblique);
        EXPECT_EQ(1.0, att.dEHeightRatio);
        EXPECT_EQ(1.0, att.dCHeightRatio);
        EXPECT_EQ(1.0, att.dEWidFac);
        EXPECT_EQ(1.0, att.dCWidFac);
        EXPECT_EQ(0.0, att.dXIntFac);
        EXPECT_EQ(10.0, att.dTableWide);
        EXPECT_EQ(0, att.iIfDownLine);
        // The ratio has no chapter value in the whole record, but 1.0 when asked alone.
        EXPECT_EQ(-1.0, att.dRatio);
        CComVariant ratio;
        glyph->GetAttribute(GAID_RATIO, &ratio);
        EXPECT_EQ(VT_R8, ratio.vt);
        EXPECT_EQ(1.0, ratio.dblVal);
        CComVariant font;
        glyph->GetAttribute(GAID_CFONTNAME, &font);
        ASSERT_EQ(VT_BSTR, font.vt);
        EXPECT_EQ(std::u16string(u"SimSun"), std::u16string(font.bstrVal));
    }
}

// An override is stored on one node but holds for the glyphs after it, across paragraph ends,
// until a later node sets the same id. A caller that changes one glyph therefore changes its
// followers too, unless the next one has a value of its own.
TEST_F(GlyphAttributes, AnOverrideHoldsForEveryLaterGlyphUntilTheNextOne) {
    struct Override {
        int paragraph;
        int glyph; // -1: the paragraph node
        double height;
    };
    struct Case {
        const char* name;
        std::vector<Override> overrides;
        std::vector<double> heights; // of a, b, c, d, e, f
    };
    // In "third and fifth glyph", a and b have nothing before them and take the chapter's 2.5; c
    // sets 5.0, which d inherits; e sets 1.0, which f inherits. With the third glyph alone, the
    // 5.0 runs on into e and f.
    const Case cases[] = {
        {"none", {}, {2.5, 2.5, 2.5, 2.5, 2.5, 2.5}},
        {"third glyph", {{0, 2, 5.0}}, {2.5, 2.5, 5.0, 5.0, 5.0, 5.0}},
        {"third and fifth glyph", {{0, 2, 5.0}, {1, 0, 1.0}}, {2.5, 2.5, 5.0, 5.0, 1.0, 1.0}},
        {"first glyph", {{0, 0, 3.0}}, {3.0, 3.0, 3.0, 3.0, 3.0, 3.0}},
        {"second paragraph node", {{1, -1, 4.0}}, {2.5, 2.5, 2.5, 2.5, 4.0, 4.0}},
        // The first paragraph node stands before the first glyph: its override holds from the text's start.
        {"first paragraph node", {{0, -1, 4.0}}, {4.0, 4.0, 4.0, 4.0, 4.0, 4.0}},
        {"first paragraph node and third glyph", {{0, -1, 4.0}, {0, 2, 5.0}}, {4.0, 4.0, 5.0, 5.0, 5.0, 5.0}},
        {"last glyph", {{1, 1, 6.0}}, {2.5, 2.5, 2.5, 2.5, 2.5, 6.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tree for each case keeps the overrides of one case from reaching the next; the
        // fixture's own tree is not used here.
        KvTestTree text;
        text.AddLine(u"abcd");
        text.AddLine(u"ef");
        for (const Override& o : c.overrides) {
            CKvGlyph* target = o.glyph < 0 ? text.Paragraph(o.paragraph) : text.Glyph(o.paragraph, o.glyph);
            target->SetAttribute(GAID_HEIGHT, R8(o.height));
        }
        // The order matches the columns of the heights, a to f. The pointers are const, and the
        // cast below is needed because the helpers take a glyph they may call non-const methods
        // on.
        const CKvGlyph* all[] = {text.Glyph(0, 0), text.Glyph(0, 1), text.Glyph(0, 2),
                                 text.Glyph(0, 3), text.Glyph(1, 0), text.Glyph(1, 1)};
        for (std::size_t i = 0; i < 6; ++i) {
            CKvGlyph* glyph = const_cast<CKvGlyph*>(all[i]);
            EXPECT_EQ(c.heights[i], HeightOf(glyph)) << "glyph " << i;
            EXPECT_EQ(c.heights[i], AllHeightOf(glyph)) << "glyph " << i;
        }
    }
}

// Paragraph nodes after empty paragraphs: the walk meets each of them, as the caret at a paragraph's start
// inherits them (the glyph before, then every paragraph node since), before the paragraph's first glyph.
TEST_F(GlyphAttributes, EveryParagraphNodeHoldsFromItsParagraphOn) {
    struct Case {
        const char* name;
        std::vector<std::u16string_view> lines;
        std::vector<std::pair<int, double>> nodes; // paragraph, height
        std::vector<double> heights;               // of every glyph in order
    };
    // In "two empty paragraphs" the glyph a takes 2.5. The node of paragraph 1 sets 3.0 but has no
    // glyph to show it, paragraph 2 sets nothing, and the node of paragraph 3 sets 4.0 just before
    // b, so b takes 4.0.
    const Case cases[] = {
        {"an empty first paragraph", {u"", u"ab"}, {{0, 3.0}}, {3.0, 3.0}},
        {"the node after an empty first paragraph", {u"", u"ab"}, {{1, 4.0}}, {4.0, 4.0}},
        {"both", {u"", u"ab"}, {{0, 3.0}, {1, 4.0}}, {4.0, 4.0}},
        {"the node after an empty paragraph", {u"a", u"", u"bc"}, {{2, 4.0}}, {2.5, 4.0, 4.0}},
        {"two empty paragraphs", {u"a", u"", u"", u"b"}, {{1, 3.0}, {3, 4.0}}, {2.5, 4.0}},
        {"an empty paragraph's own", {u"a", u"", u"b"}, {{1, 3.0}}, {2.5, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvTestTree text;
        for (std::u16string_view line : c.lines)
            text.AddLine(line);
        for (const auto& [paragraph, height] : c.nodes)
            text.Paragraph(static_cast<std::size_t>(paragraph))->SetAttribute(GAID_HEIGHT, R8(height));
        // The glyphs are gathered paragraph by paragraph, so an empty line adds none and the index
        // i counts visible glyphs, not lines. The size assertion below must come before the loop
        // that indexes heights.
        std::vector<CKvGlyph*> all;
        for (std::size_t p = 0; p < c.lines.size(); ++p)
            for (CKvGlyph* glyph : text.Paragraph(p)->GetChildList())
                all.push_back(glyph);
        ASSERT_EQ(c.heights.size(), all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(c.heights[i], HeightOf(all[i])) << "glyph " << i;
            EXPECT_EQ(c.heights[i], AllHeightOf(all[i])) << "glyph " << i;
        }
    }
}

// SetAttribute turns the value into the type that belongs to the id. If the conversion fails, as
// for -1 into an unsigned colour or "abc" into a number, the override is dropped instead of being
// stored in the wrong type.
TEST_F(GlyphAttributes, SetAttributeConvertsToTheTypeOfTheId) {
    struct Case {
        const char* name;
        LONG id;
        CComVariant value;
        VARTYPE stored; // VT_EMPTY: not stored
    };
    const Case cases[] = {
        {"colour as I4", GAID_COLOR, CComVariant(LONG(0x00FF00)), VT_UI4},
        {"negative I4 colour", GAID_COLOR, CComVariant(LONG(-1)), VT_EMPTY},
        {"height as text", GAID_HEIGHT, CComVariant(u"1.5"), VT_R8},
        {"height as bad text", GAID_HEIGHT, CComVariant(u"abc"), VT_EMPTY},
        {"bold as double", GAID_IFTHICK, CComVariant(1.0), VT_I2},
        {"overline as I2", GAID_IFOVERLINE, CComVariant(SHORT(1)), VT_BOOL},
        {"font as text", GAID_EFONTNAME, CComVariant(u"Arial"), VT_BSTR},
        {"unknown id", 20, CComVariant(LONG(5)), VT_I4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new glyph has no overrides, so a result of 2 (not found) can only mean that this
        // SetAttribute stored nothing; 0 means found.
        CKvGlyph glyph;
        glyph.SetAttribute(c.id, c.value);
        CComVariant stored;
        const int found = glyph.GetAttributeInMap(c.id, &stored);
        if (c.stored == VT_EMPTY) {
            EXPECT_EQ(2, found);
            continue;
        }
        EXPECT_EQ(0, found);
        EXPECT_EQ(c.stored, stored.vt);
    }
    CKvGlyph* a = glyphs[0];
    a->SetAttribute(GAID_COLOR, CComVariant(LONG(0x00FF00)));
    CComVariant colour;
    a->GetAttributeInMap(GAID_COLOR, &colour);
    EXPECT_EQ(0x00FF00u, colour.ulVal);
    // The value is stored as VT_BOOL, where COM writes true as -1, yet the record must report the
    // flag as 1.
    a->SetAttribute(GAID_IFOVERLINE, CComVariant(SHORT(1)));
    GlyphAtt att;
    a->GetAllAttribute(att);
    EXPECT_EQ(1, att.iIfOverLine);
    // An id outside the table is kept as given and takes no part in resolution.
    a->SetAttribute(20, CComVariant(LONG(5)));
    CComVariant unknown;
    a->GetAttribute(20, &unknown);
    EXPECT_EQ(VT_EMPTY, unknown.vt);
}

TEST_F(GlyphAttributes, GetAttributeInMapReportsOnlyTheGlyphsOwnOverride) {
    CKvGlyph* a = glyphs[0];
    // The 7 is a marker. With no map the call returns 2 and leaves it in place; with a map that
    // lacks the id it also returns 2 but empties the variant. Callers must therefore go by the
    // return value and not by the variant.
    CComVariant out(LONG(7));
    EXPECT_EQ(2, a->GetAttributeInMap(GAID_HEIGHT, &out));
    EXPECT_EQ(VT_I4, out.vt) << "without a map the out value is left as it was";
    a->SetAttribute(GAID_COLOR, CComVariant(ULONG(0xFF)));
    EXPECT_EQ(2, a->GetAttributeInMap(GAID_HEIGHT, &out));
    EXPECT_EQ(VT_EMPTY, out.vt);
    EXPECT_EQ(0, a->GetAttributeInMap(GAID_COLOR, &out));
    EXPECT_EQ(0xFFu, out.ulVal);
    EXPECT_EQ(2, glyphs[1]->GetAttributeInMap(GAID_COLOR, &out))
        << "later glyphs resolve it but do not own it";
}

// ModifyAttribute is called on the reference glyph and compares the given record with what that
// glyph resolves to. Equal fields leave no override on the target, which keeps the maps small and
// lets the target go on inheriting.
TEST_F(GlyphAttributes, ModifyAttributeKeepsOnlyWhatDiffersFromTheReference) {
    CKvGlyph* reference = glyphs[1];
    CKvGlyph* target = glyphs[2];
    GlyphAtt att;
    reference->GetAllAttribute(att);
    reference->ModifyAttribute(target, att);
    EXPECT_TRUE(OverrideIds(target).empty());

    // Only the colour now differs from the reference, so only its id is stored. The glyph after
    // the target then resolves to the new colour without owning it.
    att.ulColor = 0x0000FF;
    reference->ModifyAttribute(target, att);
    EXPECT_EQ(std::vector<LONG>{GAID_COLOR}, OverrideIds(target));
    GlyphAtt resolved;
    glyphs[3]->GetAllAttribute(resolved);
    EXPECT_EQ(0x0000FFu, resolved.ulColor);
}

// The fourth glyph inherits 5.0 from the second. ReserveAttribute writes that resolved value into
// its own map, so when the second loses its override, the third falls back to 2.5 and the fourth
// keeps 5.0.
TEST_F(GlyphAttributes, ReserveAttributePinsTheEffectiveHeight) {
    glyphs[1]->SetAttribute(GAID_HEIGHT, R8(5.0));
    glyphs[3]->ReserveAttribute();
    EXPECT_EQ(std::vector<LONG>{GAID_HEIGHT}, OverrideIds(glyphs[3]));
    glyphs[1]->DeletAttribute(GAID_HEIGHT);
    EXPECT_EQ(2.5, HeightOf(glyphs[2]));
    EXPECT_EQ(5.0, HeightOf(glyphs[3]));
}

TEST_F(GlyphAttributes, ResolutionWithoutATextToWalk) {
    CKvGlyphCompChapter empty;
    empty.SetTxtHeight(4.0);
    CKvGlyph loose;
    // SetParent alone gives the glyph a chapter to ask without making it a child, so the chapter's
    // tree and side lists stay empty. The variant starts as an integer to show that the query
    // really empties it.
    loose.SetParent(&empty);
    CComVariant value(LONG(1));
    loose.GetAttribute(GAID_HEIGHT, &value);
    EXPECT_EQ(VT_EMPTY, value.vt) << "a chapter without children and side lists has no glyph to start from";

    // A glyph without a chapter gets the record's defaults with its own override.
    CKvGlyph orphan;
    orphan.GetAttribute(GAID_HEIGHT, &value);
    EXPECT_EQ(-1.0, value.dblVal);
    orphan.SetAttribute(GAID_HEIGHT, R8(3.0));
    orphan.GetAttribute(GAID_HEIGHT, &value);
    EXPECT_EQ(3.0, value.dblVal);
    // The 9.0 is a marker: without a chapter the whole-record query leaves the caller's record
    // untouched and does not even apply the glyph's own 3.0, unlike the single query above.
    GlyphAtt untouched;
    untouched.dHeight = 9.0;
    orphan.GetAllAttribute(untouched);
    EXPECT_EQ(9.0, untouched.dHeight);
}

// The whole-record query may skip the walk when the chapter is not being edited and its selection
// reports no change. Overrides set in that state are stored, but that query does not show them
// yet.
TEST_F(GlyphAttributes, OutsideEditStateWithNoAttributeChangeTheOverridesAreNotRead) {
    tree.Chapter().SetEditState(false);
    glyphs[2]->SetAttribute(GAID_HEIGHT, R8(5.0));
    EXPECT_EQ(2.5, AllHeightOf(glyphs[2]));
    EXPECT_EQ(5.0, HeightOf(glyphs[2])) << "the single-attribute query always walks";
    // Once the selection reports a change, the overrides count.
    GlyphAttExt current;
    tree.Chapter().GetSelection()->SetCurAttExt(current);
    EXPECT_EQ(5.0, AllHeightOf(glyphs[2]));
}

TEST_F(GlyphAttributes, SideListsStandForTheTextWithoutParagraphs) {
    CKvGlyphCompChapter chapter;
    chapter.SetTxtHeight(2.0);
    for (int i = 0; i < 2; ++i) {
        CKvGlyph* glyph = new CKvGlyph();
        glyph->SetParent(&chapter);
        chapter.GetTextList().push_back(glyph);
    }
    CKvGlyph* first = chapter.GetTextList().front();
    CKvGlyph* second = chapter.GetTextList().back();
    first->SetAttribute(GAID_HEIGHT, R8(4.0));
    // With the selector at its initial value the text list is walked in list order, as paragraphs
    // would be, so the second glyph inherits from the first.
    EXPECT_EQ(4.0, HeightOf(second));
    // The shape list is named but empty, or the selector names no list: no walk, only the glyph's own
    // override.
    for (int selector : {1, 2}) {
        chapter.SetUseShapeList(selector);
        EXPECT_EQ(2.0, HeightOf(second)) << selector;
        EXPECT_EQ(4.0, HeightOf(first)) << selector;
    }
}

// A glyph the caret cannot reach (inside a closed composite) in a text ending with an empty paragraph: the
// walk goes once through the text and stops, rather than running round forever.
TEST_F(GlyphAttributes, ResolvingAnUnreachableGlyphEnds) {
    KvTestCompChar* comp = new KvTestCompChar();
    // The composite goes behind f, the last glyph of the second paragraph. The override is set on
    // e, which is earlier in reading order, so 7.0 is the value in force when the walk passes the
    // composite and when it ends.
    tree.Paragraph(1)->Insert(glyphs[5], comp);
    CKvGlyph* inner = new CKvGlyph();
    comp->Insert(nullptr, inner);
    tree.AddParagraph();
    glyphs[4]->SetAttribute(GAID_HEIGHT, R8(7.0));
    EXPECT_EQ(7.0, AllHeightOf(inner));
    EXPECT_EQ(7.0, HeightOf(inner));
}

// A delete on a composite clears the id from its own map and from the maps of its children. Other
// ids stay: the first glyph still has its height afterwards.
TEST_F(GlyphAttributes, DeletingFromACompositeReachesEveryChild) {
    CKvGlyphCompParagraph* paragraph = tree.Paragraph(0);
    paragraph->SetAttribute(GAID_COLOR, CComVariant(ULONG(1)));
    for (CKvGlyph* glyph : paragraph->GetChildList())
        glyph->SetAttribute(GAID_COLOR, CComVariant(ULONG(2)));
    glyphs[0]->SetAttribute(GAID_HEIGHT, R8(1.0));
    paragraph->DeletAttribute(GAID_COLOR);
    EXPECT_TRUE(OverrideIds(paragraph).empty());
    // A null out pointer is accepted and turns the call into a plain test for presence.
    for (CKvGlyph* glyph : paragraph->GetChildList())
        EXPECT_EQ(2, glyph->GetAttributeInMap(GAID_COLOR, nullptr));
    EXPECT_EQ(std::vector<LONG>{GAID_HEIGHT}, OverrideIds(glyphs[0]));
}

TEST_F(GlyphAttributes, CompareClearsTheFlagsOfOverriddenAttributes) {
    struct Case {
        LONG id;
        // The member pointer lets one loop check a different flag for each id. Both width factors
        // share bWidFac, so an override of either one clears it.
        bool SAMEATTRIBUTE::*flag;
    };
    const Case cases[] = {
        {GAID_HEIGHT, &SAMEATTRIBUTE::bHeight},         {GAID_COLOR, &SAMEATTRIBUTE::bColor},
        {GAID_EFONTNAME, &SAMEATTRIBUTE::bEFontName},   {GAID_CFONTNAME, &SAMEATTRIBUTE::bCFontName},
        {GAID_OBLIQUEANG, &SAMEATTRIBUTE::bObliqueAng}, {GAID_EWIDFAC, &SAMEATTRIBUTE::bWidFac},
        {GAID_CWIDFAC, &SAMEATTRIBUTE::bWidFac},        {GAID_XINTFAC, &SAMEATTRIBUTE::bXIntFac},
    };
    for (const Case& c : cases) {
        CKvGlyph glyph;
        // The record serves as a source of correctly typed values: GetValue fills the variant for
        // the id, and SetAttribute stores it on the bare glyph.
        GlyphAtt values;
        values.sEFontName = u"x";
        values.sCFontName = u"y";
        CComVariant value;
        values.GetValue(c.id, &value);
        glyph.SetAttribute(c.id, value);
        // The flags start out true, as the check of a second record below shows, and Compare
        // clears those whose ids the glyph overrides. Whoever compares several glyphs into one
        // record must start from a fresh one.
        SAMEATTRIBUTE same;
        glyph.Compare(same);
        EXPECT_FALSE(same.*c.flag) << c.id;
        same.*c.flag = true;
        EXPECT_FALSE(same.IsAllDifferent());
        SAMEATTRIBUTE all;
        EXPECT_TRUE(all.bEFontName && all.bCFontName && all.bHeight && all.bColor && all.bObliqueAng &&
                    all.bXIntFac && all.bWidFac);
    }
    CKvGlyph bold;
    bold.SetAttribute(GAID_IFTHICK, CComVariant(SHORT(1)));
    SAMEATTRIBUTE same;
    bold.Compare(same);
    EXPECT_TRUE(same.bHeight && same.bColor && same.bWidFac) << "other ids change nothing";
}

} // namespace
