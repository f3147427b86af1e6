// The glyph toolbox: tree and kind queries, attribute value comparison, font kinds, special-symbol tokens and
// codes, height ratios and the AutoCAD corrections, with and without a font library.
#include "src/glyph/CKvGlyphTools.h"
#include "platform/win/Utf.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/glyph/CKvStringGlyph.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

namespace {

// Turns the UTF-16 test data into a narrow string that a gtest failure message can print.
std::string U8(std::u16string_view text) {
    return pravel::win::Utf16ToUtf8(text);
}

// The tokens differ in how strictly they are matched. "%d" is recognised by its start, so "%dabc"
// is 5 as well, whereas "%T" needs exactly one digit from 1 to 9 behind it and gives 10 plus that
// digit: "%T5" is 15, while "%T0" and "%T12" are 0. The case of the letter counts, so "%D" is no
// token. A result of 0 means ordinary text.
TEST(GlyphTools, JudgeSpecificGlyphType) {
    struct Case {
        const char16_t* token;
        int code;
    };
    const Case cases[] = {
        {u"\\V", 1},  {u"\\S", 2}, {u"\\D", 3}, {u"\\R", 4}, {u"%d", 5},   {u"%dabc", 5},
        {u"%x", 6},   {u"%p", 7},  {u"%c", 8},  {u"%%", 9},  {u"%T1", 11}, {u"%T5", 15},
        {u"%T9", 19}, {u"%{", 20}, {u"%}", 21}, {u"%T0", 0}, {u"%T12", 0}, {u"%T", 0},
        {u"%", 0},    {u"%D", 0},  {u"ab", 0},  {u"", -1},
    };
    for (const Case& c : cases) {
        CString token(c.token);
        EXPECT_EQ(c.code, CKvGlyphTools::JudgeSpecificGlyphType(token)) << U8(c.token);
    }
}

// One call of GetSpecialCode with its three results: the character to show, whether the font is
// reported to have it, and the token's number as JudgeSpecificGlyphType counts it.
struct SpecialCase {
    const char16_t* token;
    const char16_t* font;
    WCHAR code;
    int valid;
    int tokenCode;
};

void ExpectSpecialCodes(std::initializer_list<SpecialCase> cases) {
    for (const SpecialCase& c : cases) {
        // The presets differ from the results expected of a recognised token, where valid is 0 or
        // 1 and the token code is positive, so an output that was not written is noticed.
        int valid = -1;
        int tokenCode = 0;
        const WCHAR code = CKvGlyphTools::GetSpecialCode(c.token, c.font, &valid, &tokenCode);
        // The checks run inside a helper, where a failure reports the helper's own line. The token
        // and the font in the message tell which row of which table failed.
        const std::string name = U8(c.token) + " in " + U8(c.font);
        EXPECT_EQ(c.code, code) << name;
        EXPECT_EQ(c.valid, valid) << name;
        EXPECT_EQ(c.tokenCode, tokenCode) << name;
    }
}

// Shape fonts keep some symbols under codes of their own: "%x" is 120 here and 215 in a TrueType
// font, and the "%T" tokens stand on plain letters. "\V" is a recognised token that shows no
// character, so its code is 0 while valid is 1. A code of 0 alone is therefore no sign of failure.
TEST(GlyphTools, SpecialCodesOfShapeFonts) {
    ExpectSpecialCodes({
        {u"%d", u"txt.shx", 176, 1, 5},
        {u"%x", u"txt.shx", 120, 1, 6},
        {u"%p", u"txt.shx", 177, 1, 7},
        {u"%c", u"txt.shx", 0x2205, 1, 8},
        {u"%%", u"txt.shx", 37, 1, 9},
        {u"%T1", u"txt.shx", u'a', 1, 11},
        {u"%T3", u"txt.shx", u'e', 1, 13},
        {u"%T9", u"txt.shx", u'k', 1, 19},
        {u"\\V", u"txt.shx", 0, 1, 1},
        {u"", u"txt.shx", 0, -1, 0},
    });
    // The test font library is in place from here to the end of the test. "%c" then depends on the
    // shape font: 248 in norv.shx, and still 0x2205 in txt.shx.
    KvTestFontLibScope fonts;
    ExpectSpecialCodes({{u"%c", u"norv.shx", 248, 1, 8}, {u"%c", u"txt.shx", 0x2205, 1, 8}});
}

// A TrueType font that lacks a symbol reports it, and the glyph shows the symbol's own character rather than
// U+FFFF; without a font engine to ask, no TrueType font counts as having one.
TEST(GlyphTools, SpecialCodesOfTrueTypeFontsWithoutTheSymbol) {
    // With valid at 0 the returned code is still the symbol's character, so a caller has to read
    // the flag to learn that the font lacks it. "%c" and "%%" are reported as present even without
    // a font engine. "%T5" gives the same 176 as "%d" but keeps its own token code, 15.
    ExpectSpecialCodes({
        {u"%d", u"Arial", 176, 0, 5},
        {u"%x", u"Arial", 215, 0, 6},
        {u"%p", u"Arial", 177, 0, 7},
        {u"%c", u"Arial", 966, 1, 8},
        {u"%%", u"Arial", 37, 1, 9},
        {u"%T5", u"Arial", 176, 0, 15},
    });
}

// Translates a symbol's code when the font changes kind. For a TrueType font 120 becomes 215, and
// the codes 216, 248 and 0x2205 all become 966. For a shape font 215 goes back to 120, and the
// third symbol becomes 248 or 0x2205 depending on the font's name, whose case does not matter. A
// code that already suits the font is returned as it is, so a second call changes nothing.
TEST(GlyphTools, UpDataSpecificCode) {
    struct Case {
        WCHAR code;
        const char16_t* font;
        WCHAR result;
    };
    // 120 is also the letter x, and the function sees no more than a code and a font. A caller
    // must pass it codes of special symbols, since an ordinary x in Arial would come back as 215.
    const Case cases[] = {
        {120, u"Arial", 215},      {215, u"Arial", 215},     {216, u"Arial", 966},
        {966, u"Arial", 966},      {248, u"Arial", 966},     {0x2205, u"Arial", 966},
        {65, u"Arial", 65},        {120, u"txt.shx", 120},   {215, u"txt.shx", 120},
        {216, u"txt.shx", 0x2205}, {216, u"norv1.fnt", 248}, {0x2205, u"SIMPLEX.FNT", 248},
        {966, u"iso9.fnt", 248},   {65, u"norv1.fnt", 65},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, CKvGlyphTools::UpDataSpecificCode(c.code, c.font))
            << int(c.code) << " in " << U8(c.font);
}

// The name alone decides, without a look at any file. A last extension of .shx or .fnt, in either
// case, makes a shape font, and any other name counts as TrueType: "a.shx.ttf" ends in .ttf and
// "a.sh" matches neither.
TEST(GlyphTools, TrueTypeAndShapeFontNames) {
    struct Case {
        const char16_t* name;
        bool trueType;
    };
    const Case cases[] = {
        {u"txt.SHX", false}, {u"a.fnt", false},    {u".shx", false}, {u"Arial", true},
        {u"font.ttf", true}, {u"a.shx.ttf", true}, {u"a.sh", true},  {u"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.trueType, CKvGlyphTools::IsTrueFile(c.name)) << U8(c.name);
        EXPECT_EQ(c.trueType, CKvGlyphTools::IsTrueType(c.name));
    }
}

// Each character picks one of the two fonts, and one character that lands in a TrueType font is
// enough for true. A font that no character uses has no say: "abc" with txt.shx is false although
// the other font is SimSun.
TEST(GlyphTools, IsHaveTrueType) {
    struct Case {
        const char16_t* text;
        const char16_t* eFont;
        const char16_t* cFont;
        bool result;
    };
    // The last two rows pin the border between the fonts: U+0100 still takes the first font,
    // Arial, and U+0101 takes the second, SimSun.
    const Case cases[] = {
        {u"abc", u"txt.shx", u"SimSun", false},
        {u"ab\u4E2D", u"txt.shx", u"SimSun", true},
        {u"", u"Arial", u"SimSun", true},
        {u"abc", u"txt.shx", u"gbcbig.shx", false},
        {u"\u4E2D", u"Arial", u"gbcbig.shx", false},
        {u"a", u"Arial", u"gbcbig.shx", true},
        {u"\u0100", u"Arial", u"gbcbig.shx", true},
        {u"\u0101", u"txt.shx", u"SimSun", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, CKvGlyphTools::IsHaveTrueType(c.text, c.eFont, c.cFont)) << U8(c.text);
}

// The factors are looked up by font name. A TrueType name with no entry of its own, such as "Some
// Font", gets 1.3337 and 0.75 and still returns 1, so the return value does not tell a known font
// from an unknown one.
TEST(GlyphTools, AcadModifyRatio) {
    struct Case {
        const char16_t* font;
        double ratio;
        double baseline;
    };
    const Case cases[] = {
        {u"times new roman", 1.3327, 0.75}, {u"Arial", 1.3337, 0.75},     {u"RIROR", 1.5722, 0.7845},
        {u"FZShuTi", 1.32667, 0.7537},      {u"WingDings", 2.6654, 0.75}, {u"SimSun", 1.3327, 0.75},
        {u"KaiTi_GB2312", 1.3337, 0.75},    {u"Some Font", 1.3337, 0.75}, {u"YouYuan", 1.3327, 0.75},
    };
    for (const Case& c : cases) {
        double ratio = 0.0;
        double baseline = 0.0;
        EXPECT_EQ(1, CKvGlyphTools::GetACADModifyRatio(c.font, &ratio, &baseline));
        EXPECT_EQ(c.ratio, ratio) << U8(c.font);
        EXPECT_EQ(c.baseline, baseline);
    }
    // A shape font needs no correction: the function returns 0 and leaves both outputs, so a
    // caller must not use them without checking the result.
    double ratio = 7.0;
    double baseline = 7.0;
    EXPECT_EQ(0, CKvGlyphTools::GetACADModifyRatio(u"txt.shx", &ratio, &baseline));
    EXPECT_EQ(7.0, ratio);
    EXPECT_EQ(7.0, baseline);
}

TEST(GlyphTools, AscentAndDescentCorrections) {
    KvTestTree tree;
    // The glyph has no font of its own, so the name set on the chapter is the one that counts. It
    // selects the 1.3327 used below.
    tree.Chapter().SetTxtFontEName(u"Times New Roman");
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"a");
    CKvGlyph* a = tree.Glyph(0, 0);
    a->SetAttribute(GAID_HEIGHT, CComVariant(2.0));
    double ascent = 0.0;
    double descent = 0.0;
    CKvGlyphTools::GetModifyAesAndDes(a, &ascent, &descent);
    // The correction is the font's ascent less the glyph's own. The font gives 1.3327 * 2.0 * 0.75
    // = 1.99905, the glyph stands 1.875 above the baseline, and 0.12405 remains. The descent takes
    // the other quarter: 0.66635 - 0.625 = 0.04135.
    EXPECT_DOUBLE_EQ(1.3327 * 2.0 * 0.75 - 1.875, ascent);
    EXPECT_DOUBLE_EQ(1.3327 * 2.0 * 0.25 - 0.625, descent);
    // A null output or a null glyph has to be tolerated. These two calls are expected to return
    // and nothing more.
    CKvGlyphTools::GetModifyAesAndDes(a, nullptr, &descent);
    CKvGlyphTools::GetModifyAesAndDes(nullptr, &ascent, &descent);
    KvTestCompChar* comp = new KvTestCompChar();
    paragraph->Insert(a, comp);
    // Both are set to 5.0 first, so the zeros show that a composite, which gets no correction, has
    // its outputs written and not skipped.
    ascent = descent = 5.0;
    CKvGlyphTools::GetModifyAesAndDes(comp, &ascent, &descent);
    EXPECT_EQ(0.0, ascent);
    EXPECT_EQ(0.0, descent);
    CKvGlyphTools::GetModifyAesAndDes(4.0, 3.0, 0.5, u"txt.shx", &ascent, &descent);
    EXPECT_EQ(0.0, ascent);
    // This overload takes the numbers directly: 4.0 split by 0.5 gives 2.0 above and 2.0 below the
    // baseline, and 3.0 is the height the font's ratio applies to. The ascent is 3.000825 - 2.0 =
    // 1.000825 and the descent 1.000275 - 2.0 = -0.999725, so a correction can be negative.
    CKvGlyphTools::GetModifyAesAndDes(4.0, 3.0, 0.5, u"Arial", &ascent, &descent);
    EXPECT_DOUBLE_EQ(1.3337 * 3.0 * 0.75 - 2.0, ascent);
    EXPECT_DOUBLE_EQ(1.3337 * 3.0 * 0.25 - 2.0, descent);
}

TEST(GlyphTools, FontLibraryQueries) {
    double factor = 9.0;
    EXPECT_EQ(1.0, CKvGlyphTools::GetHeightRatio(u"Arial", FONTKIND_E)) << "no font library";
    EXPECT_EQ(0, CKvGlyphTools::GetFontCharXIntFac(u"txt.shx", &factor));
    EXPECT_EQ(9.0, factor);
    // The queries above ran without a library and fell back to a ratio of 1.0 and a result of 0.
    // The scope supplies one until the test ends, so the order of the checks matters.
    KvTestFontLibScope fonts;
    EXPECT_EQ(1.2, CKvGlyphTools::GetHeightRatio(u"Arial", FONTKIND_E));
    EXPECT_EQ(1.5, CKvGlyphTools::GetHeightRatio(u"SimSun", FONTKIND_C));
    EXPECT_EQ(1.2, CKvGlyphTools::GetHeightRatio(u"NoSuchFont", FONTKIND_E)) << "the default E font's ratio";
    // With the table of E fonts empty the fallback has nothing to find either, and the ratio ends
    // at the neutral 1.0.
    fonts.Lib().m_ERatios.clear();
    EXPECT_EQ(1.0, CKvGlyphTools::GetHeightRatio(u"NoSuchFont", FONTKIND_E));
    EXPECT_EQ(1, CKvGlyphTools::GetFontCharXIntFac(u"txt.shx", &factor));
    EXPECT_EQ(0.25, factor);
    // Even with the library in place a TrueType font has no such factor.
    EXPECT_EQ(0, CKvGlyphTools::GetFontCharXIntFac(u"Arial", &factor));
}

// IsChar covers plain characters, shape characters and string runs, while IsTrueTypeChar holds for
// the plain character alone. A composite character is recognised by its type and not by its class:
// a CKvCompChar without a type answers 0 and so does not count as one. Null is a valid argument
// and is of no kind.
TEST(GlyphTools, KindsOfGlyphs) {
    CKvCharGlyph ch;
    CKvShapeCharGlyph shape;
    CKvStringGlyph run;
    CKvGlyph plain;
    KvTestCompChar comp(COMPCHAR_TOL);
    CKvCompChar base;
    struct Case {
        const CKvGlyph* glyph;
        bool isChar;
        bool trueType;
        bool isShape;
        bool isString;
        int compType;
    };
    const Case cases[] = {
        {&ch, true, true, false, false, 0},       {&shape, true, false, true, false, 0},
        {&run, true, false, false, true, 0},      {&plain, false, false, false, false, 0},
        {&comp, false, false, false, false, 24},  {&base, false, false, false, false, 0},
        {nullptr, false, false, false, false, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.isChar, CKvGlyphTools::IsChar(c.glyph)) << i;
        EXPECT_EQ(c.trueType, CKvGlyphTools::IsTrueTypeChar(c.glyph)) << i;
        EXPECT_EQ(c.isShape, CKvGlyphTools::IsShapeChar(c.glyph)) << i;
        EXPECT_EQ(c.isString, CKvGlyphTools::IsStringGlyph(c.glyph)) << i;
        EXPECT_EQ(c.compType, CKvGlyphTools::CompCharType(c.glyph)) << i;
        EXPECT_EQ(c.compType != 0, CKvGlyphTools::IsCompChar(c.glyph)) << i;
        EXPECT_FALSE(CKvGlyphTools::IsParagraph(c.glyph)) << i;
    }
}

TEST(GlyphTools, TreeQueries) {
    KvTestTree tree;
    // Two advances make 2.5 and fit into 3.0, a third would reach 3.75, so c starts the second
    // row.
    tree.Chapter().SetLineWidth(3.0);
    CKvGlyphCompParagraph* first = tree.AddLine(u"abc");
    CKvGlyphCompParagraph* second = tree.AddLine(u"d");
    KvTestCompChar* comp = new KvTestCompChar();
    // A null position inserts at the front, so the composite stands before d and is the one that
    // begins the paragraph.
    second->Insert(nullptr, comp);
    CKvGlyph* inner = new CKvGlyph();
    comp->Insert(nullptr, inner);
    // The row queries below need the rows that Layout builds, while the queries about chapter and
    // paragraph follow the parents.
    tree.Layout();
    CKvGlyph* a = tree.Glyph(0, 0);
    CKvGlyph* b = tree.Glyph(0, 1);
    CKvGlyph* c = tree.Glyph(0, 2);
    // The search goes up through any depth, here from inner over the composite and the paragraph,
    // and starts with the node itself, so a chapter or a paragraph finds itself. It answers null
    // when the top is reached without a match.
    EXPECT_EQ(&tree.Chapter(), CKvGlyphTools::GetChapter(inner));
    EXPECT_EQ(&tree.Chapter(), CKvGlyphTools::GetChapter(&tree.Chapter()));
    CKvGlyph orphan;
    EXPECT_EQ(nullptr, CKvGlyphTools::GetChapter(&orphan));
    EXPECT_EQ(nullptr, CKvGlyphTools::GetParagraph(&orphan));
    EXPECT_EQ(second, CKvGlyphTools::GetParagraph(inner));
    EXPECT_EQ(first, CKvGlyphTools::GetParagraph(first));
    EXPECT_EQ(nullptr, CKvGlyphTools::GetParagraph(&tree.Chapter()));
    EXPECT_TRUE(CKvGlyphTools::IsParagraph(first));
    EXPECT_TRUE(CKvGlyphTools::IsChapter(&tree.Chapter()));
    EXPECT_FALSE(CKvGlyphTools::IsChapter(first));
    EXPECT_TRUE(CKvGlyphTools::IsInSameParagraph(a, c));
    EXPECT_FALSE(CKvGlyphTools::IsInSameParagraph(a, comp));
    // GetParagraph finds the same paragraph for both, yet a composite and a glyph inside it do not
    // count as being in the same paragraph. The two functions cannot stand in for each other.
    EXPECT_FALSE(CKvGlyphTools::IsInSameParagraph(comp, inner));
    EXPECT_TRUE(CKvGlyphTools::IsInSameRow(a, b));
    EXPECT_FALSE(CKvGlyphTools::IsInSameRow(b, c)) << "c wraps into the second row";
    EXPECT_FALSE(CKvGlyphTools::IsInSameRow(a, comp));
    EXPECT_TRUE(CKvGlyphTools::IsParBegin(a));
    EXPECT_TRUE(CKvGlyphTools::IsParBegin(comp));
    EXPECT_FALSE(CKvGlyphTools::IsParBegin(b));
    CKvGlyph* found = nullptr;
    EXPECT_TRUE(CKvGlyphTools::GetFirstShowGlyph(&tree.Chapter(), &found));
    EXPECT_EQ(a, found);
    EXPECT_FALSE(CKvGlyphTools::GetFirstShowGlyph(first, &found)) << "a paragraph is no chapter";
}

// The search passes over empty paragraphs to the first one that has a child, and it returns false
// when there is none. A caller must therefore check the result before using the pointer.
TEST(GlyphTools, FirstShownGlyph) {
    KvTestTree tree;
    CKvGlyph* found = nullptr;
    EXPECT_FALSE(CKvGlyphTools::GetFirstShowGlyph(&tree.Chapter(), &found)) << "no children";
    tree.AddParagraph();
    tree.AddParagraph();
    EXPECT_FALSE(CKvGlyphTools::GetFirstShowGlyph(&tree.Chapter(), &found)) << "every paragraph empty";
    CKvGlyphCompParagraph* third = tree.AddLine(u"x");
    EXPECT_TRUE(CKvGlyphTools::GetFirstShowGlyph(&tree.Chapter(), &found));
    EXPECT_EQ(third->GetChildList().front(), found);
    // Here the chapter's child is a glyph and no paragraph, so the search must take the child
    // itself and not look for children below it.
    CKvGlyphCompChapter flat;
    CKvGlyph* merged = new CKvGlyph();
    flat.Insert(nullptr, merged);
    EXPECT_TRUE(CKvGlyphTools::GetFirstShowGlyph(&flat, &found));
    EXPECT_EQ(merged, found) << "merged glyphs stand directly in the chapter";
}

TEST(GlyphTools, IsEqual) {
    struct Case {
        CComVariant a;
        CComVariant b;
        bool equal;
    };
    CComVariant nullA;
    nullA.vt = VT_NULL;
    CComVariant nullB;
    nullB.vt = VT_NULL;
    // A BSTR may be a null pointer, which COM treats as a string of length zero, so a comparison
    // has to allow for it before it reads any characters.
    CComVariant nullString;
    nullString.vt = VT_BSTR;
    nullString.bstrVal = nullptr;
    const Case cases[] = {
        {CComVariant(), CComVariant(), true},
        {nullA, nullB, true},
        {CComVariant(), nullA, false},
        {CComVariant(u"ab"), CComVariant(u"ab"), true},
        {CComVariant(u"ab"), CComVariant(u"aB"), false},
        {CComVariant(u"ab"), CComVariant(u"abc"), false},
        {CComVariant(u""), nullString, true},
        {CComVariant(LONG(3)), CComVariant(LONG(3)), true},
        {CComVariant(LONG(3)), CComVariant(LONG(4)), false},
        {CComVariant(1.5), CComVariant(1.5), true},
        {CComVariant(1.0), CComVariant(LONG(1)), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The table is const, so each call gets variants of its own to work on.
        CComVariant a(cases[i].a);
        CComVariant b(cases[i].b);
        EXPECT_EQ(cases[i].equal, CKvGlyphTools::IsEqual(a, b)) << i;
    }
}

} // namespace
