// The current attribute of the selection: the setters and their change flags, the font setters with the
// font library, values set by id from a VARIANT, the transfer onto glyphs, the refresh after caret moves and
// the uniformity queries over a range.
#include "src/layout/CKvGlyphSelection.h"
#include "tests/markup/MarkupTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A flag of 0 means the attribute was changed and 1 means it was not. The id must have a flag of
// its own, because the index from FlagOfId is used unchecked.
int Flag(const CKvGlyphSelection& selection, LONG id) {
    GlyphAttExt current;
    selection.GetCurAttExt(current);
    return current.bChangeFlag[GlyphAttExt::FlagOfId(id)];
}

// Returns a snapshot: later setters do not show in it, so a test has to take a new one after each
// change it wants to see.
GlyphAttExt Current(const CKvGlyphSelection& selection) {
    GlyphAttExt current;
    selection.GetCurAttExt(current);
    return current;
}

class CurrentAttribute : public ::testing::Test {
protected:
    // Gives three glyphs in one paragraph: "a" and "c" at the text's height 5 and "b" at 2 x 5 =
    // 10. The heights expected in the tests below come from this.
    CurrentAttribute() { text.Read(u"a{\\H2x;b}c"); }
    CKvGlyphSelection& Selection() { return text.Selection(); }
    MarkupTestText text;
};

// These setters compare for equality without a tolerance. A different value is stored and flagged
// 0; an equal one only sets the flag to 1.
TEST_F(CurrentAttribute, ExactSettersOnlyFlagAnEqualValue) {
    struct Case {
        const char* name;
        LONG id;
        std::function<void(CKvGlyphSelection&, int)> set;
        int current;
        int other;
    };
    // The field "current" is the value the text starts with, so the first call with "other" is a
    // real change in each case.
    const Case cases[] = {
        {"colour", GAID_COLOR, [](CKvGlyphSelection& s, int v) { s.SetCurGlyphColor(DWORD(v)); }, 0,
         0x123456},
        {"bold", GAID_IFTHICK, [](CKvGlyphSelection& s, int v) { s.SetCurGlyphIfThick(v); }, 0, 700},
        {"italic", GAID_IFOBLIQUE, [](CKvGlyphSelection& s, int v) { s.SetCurGlyphIfOblique(v); }, 0, 1},
        {"overline", GAID_IFOVERLINE, [](CKvGlyphSelection& s, int v) { s.SetCurGlyphIfOverLine(v); }, 0, 1},
        {"midline", GAID_IFMIDLINE, [](CKvGlyphSelection& s, int v) { s.SetCurGlyphIfMidLine(v); }, 0, 1},
        {"underline", GAID_IFDOWNLINE, [](CKvGlyphSelection& s, int v) { s.SetCurGlyphIfDownLine(v); }, 0, 1},
    };
    for (const Case& c : cases) {
        c.set(Selection(), c.other);
        EXPECT_EQ(0, Flag(Selection(), c.id)) << c.name;
        // The comparison is with the value set last, not with the one at the start. For bold the
        // steps 700, 0, 0 give the flags 0, 0, 1.
        c.set(Selection(), c.current);
        EXPECT_EQ(0, Flag(Selection(), c.id)) << c.name << ": back to the old value is a change too";
        c.set(Selection(), c.current);
        EXPECT_EQ(1, Flag(Selection(), c.id)) << c.name;
        GlyphAtt expected = Current(Selection());
        // The value is converted to the attribute's own VARIANT type before ApplyValue, since the
        // table holds plain integers for attributes of differing types.
        CComVariant value(LONG(c.current));
        ASSERT_EQ(S_OK, VariantChangeType(&value, &value, 0, GlyphAtt::TypeOfId(c.id)));
        expected.ApplyValue(c.id, value);
        EXPECT_FALSE(CKvGlyphSelection::IsAttributeDiffer(expected, Current(Selection()), c.id, 0.0))
            << c.name;
    }
}

TEST_F(CurrentAttribute, NumericSettersUseTheHostTolerance) {
    // The difference of 0.0000001 counts as equal, so the flag is 1 and the height stays exactly
    // 5.0. The 0.01 of the next call is beyond the tolerance and is stored as given.
    Selection().SetCurGlyphHight(5.0000001);
    EXPECT_EQ(1, Flag(Selection(), GAID_HEIGHT));
    EXPECT_EQ(5.0, Current(Selection()).dHeight) << "within the tolerance nothing is written";
    Selection().SetCurGlyphHight(5.01);
    EXPECT_EQ(0, Flag(Selection(), GAID_HEIGHT));
    EXPECT_EQ(5.01, Current(Selection()).dHeight);
    Selection().SetCurGlyphObliqueAng(0.5);
    Selection().SetCurGlyphEWidFac(0.8);
    Selection().SetCurGlyphCWidFac(0.7);
    Selection().SetCurGlyphXIntFac(0.25);
    Selection().SetCurGlyphTableWide(12.0);
    const GlyphAttExt current = Current(Selection());
    EXPECT_EQ(0.5, current.dObliqueAng);
    EXPECT_EQ(0.8, current.dEWidFac);
    EXPECT_EQ(0.7, current.dCWidFac);
    EXPECT_EQ(0.25, current.dXIntFac);
    EXPECT_EQ(12.0, current.dTableWide);
    for (LONG id : {GAID_OBLIQUEANG, GAID_EWIDFAC, GAID_CWIDFAC, GAID_XINTFAC, GAID_TABLEWIDE})
        EXPECT_EQ(0, Flag(Selection(), id)) << id;
    // A NaN compares unequal to everything, so a plain "differs from the current value" test would
    // let it through; the height set before has to stay.
    Selection().SetCurGlyphHight(std::nan(""));
    EXPECT_EQ(5.01, Current(Selection()).dHeight) << "not a number is no height";
}

// An unknown name falls back to the font library's default font of the setter's own kind: the Western setter
// takes the Western default, not the Chinese one.
TEST_F(CurrentAttribute, FontSetters) {
    struct Case {
        const char16_t* name;
        bool western;
        const char16_t* stored;
        double ratio;
    };
    const Case cases[] = {
        {u"txt.shx", true, u"txt.shx", 1.1},
        {u"NoSuchFont", true, u"Arial", 1.2},
        {u"gbcbig.shx", false, u"gbcbig.shx", 1.4},
        {u"NoSuchFont", false, u"SimSun", 1.5},
    };
    for (const Case& c : cases) {
        // A new text for each case keeps the font stored by one case from being the current font
        // of the next.
        MarkupTestText fresh;
        fresh.Read(u"a");
        CKvGlyphSelection& selection = fresh.Selection();
        c.western ? selection.SetCurGlyphFontEName(c.name) : selection.SetCurGlyphFontCName(c.name);
        const GlyphAttExt current = Current(selection);
        EXPECT_EQ(CString(c.stored), c.western ? current.sEFontName : current.sCFontName) << Narrow(c.name);
        EXPECT_EQ(c.ratio, c.western ? current.dEHeightRatio : current.dCHeightRatio) << Narrow(c.name);
        // Name and height ratio belong together and are flagged together. The unknown Western name
        // counts as a change although Arial is what gets stored, whereas naming Arial itself, the
        // current font, gives the flag 1 below.
        EXPECT_EQ(0, Flag(selection, c.western ? GAID_EFONTNAME : GAID_CFONTNAME));
        EXPECT_EQ(0, Flag(selection, c.western ? GAID_EHEIGHTRATIO : GAID_CHEIGHTRATIO));
    }
    Selection().SetCurGlyphFontEName(u"Arial");
    EXPECT_EQ(1, Flag(Selection(), GAID_EFONTNAME)) << "the current name";
    EXPECT_EQ(1, Flag(Selection(), GAID_EHEIGHTRATIO));
}

// Without a font library there is neither a ratio to look up nor a default to fall back on, so the
// names stay empty and the flag stays 1, even for names the other tests know.
TEST(CurrentAttributeWithoutFonts, FontSettersChangeNothing) {
    KvTestTree tree;
    CKvGlyphSelection& selection = *tree.Chapter().GetSelection();
    selection.SetCurGlyphFontEName(u"txt.shx");
    selection.SetCurGlyphFontCName(u"gbcbig.shx");
    const GlyphAttExt current = Current(selection);
    EXPECT_EQ(CString(), current.sEFontName);
    EXPECT_EQ(CString(), current.sCFontName);
    EXPECT_EQ(1, Flag(selection, GAID_EFONTNAME));
}

// A value given by id is converted to the attribute's type; one that does not convert is refused, and no
// new type is stamped on unchanged bits.
TEST_F(CurrentAttribute, ValuesByIdAreConverted) {
    struct Case {
        const char* name;
        LONG id;
        CComVariant value;
        bool stored;
    };
    // The cases run in this order on one selection, so each starts from what the earlier ones
    // stored. The colour -1 is refused because it does not fit the attribute's unsigned type,
    // while 0x80000000 given as a ULONG does. The ratio is refused although 0.5 is a valid number.
    const Case cases[] = {
        {"an integer height", GAID_HEIGHT, CComVariant(LONG(7)), true},
        {"a height as text", GAID_HEIGHT, CComVariant(u"2.5"), true},
        {"a height that is no number", GAID_HEIGHT, CComVariant(u"abc"), false},
        {"a negative colour", GAID_COLOR, CComVariant(LONG(-1)), false},
        {"a colour by layer", GAID_COLOR, CComVariant(ULONG(0x80000000)), true},
        {"underline from an integer", GAID_IFDOWNLINE, CComVariant(LONG(1)), true},
        {"a font name", GAID_EFONTNAME, CComVariant(u"txt.shx"), true},
        {"the ratio", GAID_RATIO, CComVariant(0.5), false},
        {"an unknown id", 20, CComVariant(0.5), false},
    };
    for (const Case& c : cases) {
        const GlyphAttExt before = Current(Selection());
        Selection().SetCurAttExtAt(c.id, c.value, false);
        const GlyphAttExt after = Current(Selection());
        // An id without a flag gives a negative index, which must not reach the array; this is why
        // the refused cases test it first.
        const int flag = GlyphAttExt::FlagOfId(c.id);
        if (!c.stored) {
            if (flag >= 0) {
                EXPECT_EQ(before.bChangeFlag[flag], after.bChangeFlag[flag]) << c.name;
            }
            // A refused value must leave the stored value as it was, not only the flag.
            EXPECT_FALSE(CKvGlyphSelection::IsAttributeDiffer(before, after, c.id, 0.0)) << c.name;
            continue;
        }
        EXPECT_EQ(0, after.bChangeFlag[flag]) << c.name;
        CComVariant expected = c.value;
        ASSERT_EQ(S_OK, VariantChangeType(&expected, &expected, 0, GlyphAtt::TypeOfId(c.id))) << c.name;
        GlyphAtt wanted = after;
        wanted.ApplyValue(c.id, expected);
        EXPECT_FALSE(CKvGlyphSelection::IsAttributeDiffer(wanted, after, c.id, 0.0)) << c.name;
    }
    // The text "2.5" replaced the earlier 7, and the refused "abc" after it left 2.5 in place.
    EXPECT_EQ(2.5, Current(Selection()).dHeight);
    EXPECT_EQ(1, Current(Selection()).iIfDownLine);
    // The third argument decides the flag: true marks the attribute as unchanged even though 3.0
    // differs from the current 2.5, and false in the loop above marks it as changed.
    Selection().SetCurAttExtAt(GAID_HEIGHT, CComVariant(3.0), true);
    EXPECT_EQ(1, Flag(Selection(), GAID_HEIGHT));
}

TEST_F(CurrentAttribute, IntCurAttExtStateKeepsSpacingAndTableWidth) {
    Selection().SetCurGlyphHight(9.0);
    Selection().SetCurGlyphXIntFac(0.5);
    Selection().SetCurGlyphTableWide(30.0);
    // All three setters have left the flag 0. The reset returns the height to 1 but leaves spacing
    // and table width at 0, so these two still count as changed afterwards.
    Selection().IntCurAttExtState();
    EXPECT_EQ(1, Flag(Selection(), GAID_HEIGHT));
    EXPECT_EQ(0, Flag(Selection(), GAID_XINTFAC));
    EXPECT_EQ(0, Flag(Selection(), GAID_TABLEWIDE));
}

// The first argument supplies the flags and the second the values. A flag of 0 lets the value
// through to the glyph; a new GlyphAttExt has none at 0.
TEST_F(CurrentAttribute, ChangeAttributeSetsOnlyFlaggedAttributes) {
    CKvGlyph glyph;
    GlyphAttExt all;
    GlyphAtt values;
    values.sCFontName = u"gbcbig.shx";
    Selection().ChangeAttribute(all, values, &glyph);
    // The glyph gets no attribute map at all while nothing is flagged, so a null map means "no
    // overrides" and has to be checked before use.
    EXPECT_EQ(nullptr, glyph.GetAttributeMap());
    all.bChangeFlag[GlyphAttExt::FlagOfId(GAID_CFONTNAME)] = 0;
    Selection().ChangeAttribute(all, values, &glyph);
    ASSERT_NE(nullptr, glyph.GetAttributeMap());
    ASSERT_EQ(1u, glyph.GetAttributeMap()->size());
    EXPECT_EQ(GAID_CFONTNAME, glyph.GetAttributeMap()->begin()->first);
    // A null glyph must be accepted without harm.
    Selection().ChangeAttribute(all, values, nullptr);
}

TEST_F(CurrentAttribute, SetAttributeChangeFlagComparesWithTheCaretGlyph) {
    text.Glyph(0, 1)->Select(CARETPOS_AUTO);
    GlyphAttExt record;
    text.Glyph(0, 1)->GetAllAttribute(record);
    // The record starts as a copy of the attribute of "b", whose height is 10, so 5.0 is the
    // single difference. Flag 0 is the height's, hence the loop expects 0 there and 1 elsewhere.
    record.dHeight = 5.0;
    Selection().SetAttributeChangeFlag(record);
    for (int flag = 0; flag < kGlyphAttFlagCount; ++flag)
        EXPECT_EQ(flag == 0 ? 0 : 1, record.bChangeFlag[flag]) << flag;
}

TEST_F(CurrentAttribute, TheCaretGlyphsAttributeIsNotTheCurrentOne) {
    text.Glyph(0, 1)->Select(CARETPOS_AUTO);
    // Changes the attribute for text still to be typed. The glyph at the caret keeps its height
    // 10, and both queries report the glyph.
    Selection().SetCurGlyphHight(20.0);
    GlyphAtt caret;
    Selection().GetCurAttrib(caret);
    EXPECT_EQ(10.0, caret.dHeight);
    Selection().GetSelAttrib(caret);
    EXPECT_EQ(10.0, caret.dHeight);
}

TEST_F(CurrentAttribute, CaretMovesRefreshTheCurrentAttribute) {
    int changed = 0;
    text.Glyph(0, 0)->Select(CARETPOS_AUTO);
    // The caret passes from behind "a" to behind "b". The refresh takes over the height 10 and
    // leaves the flag at 1, because the value now comes from the glyph and is not a change by the
    // user.
    Selection().MoveRight(0, SELTYPE_IP);
    EXPECT_EQ(10.0, Current(Selection()).dHeight) << "after b";
    EXPECT_EQ(1, Flag(Selection(), GAID_HEIGHT));
    Selection().GetIsAttChange(&changed);
    EXPECT_EQ(1, changed);
    // The first step goes back behind "a", the second to the paragraph's start, where the
    // selection's start is the paragraph itself and not a glyph.
    Selection().MoveLeft(0, SELTYPE_IP);
    Selection().MoveLeft(0, SELTYPE_IP);
    EXPECT_EQ(text.Paragraph(0), Selection().GetStart());
    EXPECT_EQ(5.0, Current(Selection()).dHeight)
        << "a paragraph's start patched from a, which has no override";

    // At a paragraph's start the overrides of the glyph after it are patched in and flagged.
    MarkupTestText second;
    // Here the first glyph has an override, 2 x 5 = 10, unlike the "a" above. The flag 0 marks the
    // height as differing from the paragraph's own.
    second.Read(u"{\\H2x;a}b");
    second.Paragraph(0)->Select(CARETPOS_AUTO);
    second.Selection().ChangeCurAttExtSelIP();
    EXPECT_EQ(10.0, Current(second.Selection()).dHeight);
    EXPECT_EQ(0, Flag(second.Selection(), GAID_HEIGHT));
}

// For a range, 0 means that the glyphs differ: "b" has 10 between "a" and "c" with 5. The colour
// is the same throughout and stays at 1.
TEST_F(CurrentAttribute, ARangeFlagsWhatVaries) {
    Selection().SetStart(text.Glyph(0, 0));
    Selection().SetEnd(text.Glyph(0, 2));
    Selection().SetSelType(SELTYPE_EXT);
    Selection().ChangeCurAttExtSelExt();
    EXPECT_EQ(5.0, Current(Selection()).dHeight);
    EXPECT_EQ(0, Flag(Selection(), GAID_HEIGHT));
    EXPECT_EQ(1, Flag(Selection(), GAID_COLOR));
}

// The range includes both its start and its end glyph: "a" to "b" compares 5 with 10 and fails,
// and "b" to "b" is a range of one glyph, which is uniform.
TEST_F(CurrentAttribute, Uniformity) {
    CKvGlyphSelection& selection = Selection();
    text.Glyph(0, 0)->Select(CARETPOS_AUTO);
    EXPECT_TRUE(selection.IsSameHeight()) << "an insertion point";
    selection.SetStart(text.Glyph(0, 0));
    selection.SetEnd(text.Glyph(0, 1));
    selection.SetSelType(SELTYPE_EXT);
    EXPECT_FALSE(selection.IsSameHeight());
    EXPECT_TRUE(selection.IsSameColor());
    EXPECT_TRUE(selection.IsSameEFontName());
    SAMEATTRIBUTE same;
    // Fills in the answers for the whole range at once; they must agree with the single queries
    // above.
    selection.IsSameSelAttribute(same);
    EXPECT_FALSE(same.bHeight);
    EXPECT_TRUE(same.bColor);
    selection.SetStart(text.Glyph(0, 1));
    selection.SetEnd(text.Glyph(0, 1));
    selection.SetSelType(SELTYPE_EXT);
    EXPECT_TRUE(selection.IsSameHeight()) << "one glyph";

    MarkupTestText even;
    // All three glyphs carry the same override. They are compared with each other and not with the
    // text's own height 5, so the range is uniform at 10.
    even.Read(u"{\\H2x;abc}");
    even.Selection().SetStart(even.Glyph(0, 0));
    even.Selection().SetEnd(even.Glyph(0, 2));
    even.Selection().SetSelType(SELTYPE_EXT);
    EXPECT_TRUE(even.Selection().IsSameHeight());
    EXPECT_TRUE(even.Selection().IsSameCharWidth());
}

} // namespace
