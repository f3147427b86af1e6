// The attribute records: defaults, the id types, the flag numbering of the change flags and the field
// comparison.
#include "src/glyph/GlyphAtt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Most fields use -1 for "not set" and the colour uses all bits set, but the three line flags
// start at 0, so a default record can't tell "off" from "not set". The change flags start the
// other way, with every one raised.
TEST(GlyphAtt, DefaultRecordMeansNothingSet) {
    const GlyphAtt att;
    EXPECT_EQ(-1.0, att.dHeight);
    EXPECT_EQ(0xFFFFFFFFu, att.ulColor);
    EXPECT_TRUE(att.sEFontName.IsEmpty());
    EXPECT_TRUE(att.sCFontName.IsEmpty());
    EXPECT_EQ(-1.0, att.dObliqueAng);
    EXPECT_EQ(-1, att.iIfThick);
    EXPECT_EQ(-1, att.iIfOblique);
    EXPECT_EQ(-1.0, att.dEHeightRatio);
    EXPECT_EQ(-1.0, att.dCHeightRatio);
    EXPECT_EQ(-1.0, att.dRatio);
    EXPECT_EQ(0, att.iIfOverLine);
    EXPECT_EQ(0, att.iIfMidLine);
    EXPECT_EQ(0, att.iIfDownLine);
    EXPECT_EQ(-1.0, att.dEWidFac);
    EXPECT_EQ(-1.0, att.dCWidFac);
    EXPECT_EQ(-1.0, att.dXIntFac);
    EXPECT_EQ(-1.0, att.dTableWide);

    const GlyphAttExt ext;
    for (BYTE flag : ext.bChangeFlag)
        EXPECT_EQ(1, flag);
}

// A record's font names are shared, not copied: a copy holds the same string, a name assigned again keeps it,
// and the names read and compare as strings whatever their origin.
TEST(GlyphAtt, CopiesShareTheirFontNames) {
    GlyphAtt att;
    att.sEFontName = u"RIROR.shx";
    att.sCFontName = CString(u"gbcbig.shx");
    const GlyphAtt copy = att;
    EXPECT_EQ(att.sEFontName.Handle().get(), copy.sEFontName.Handle().get());
    EXPECT_EQ(att.sCFontName.Handle().get(), copy.sCFontName.Handle().get());

    // The copy still holds this string, so its address can't be freed and used again. An equal
    // address after the next assignment therefore proves that the old string was kept rather than
    // replaced by an equal one.
    const CString* held = att.sEFontName.Handle().get();
    att.sEFontName = CString(u"RIROR.shx");
    EXPECT_EQ(held, att.sEFontName.Handle().get());
    EXPECT_EQ(u"RIROR.shx", copy.sEFontName.View());

    // A different name replaces the handle in this record only; the copy keeps the string that
    // both shared.
    att.sEFontName = u"txt.shx";
    EXPECT_EQ(CString(u"txt.shx"), att.sEFontName);
    EXPECT_EQ(CString(u"RIROR.shx"), copy.sEFontName);
    EXPECT_NE(att.sEFontName, copy.sEFontName);
    EXPECT_EQ(att.sCFontName, copy.sCFontName);
    EXPECT_TRUE(att.sCFontName == u"gbcbig.shx");

    // An interned name and a name typed anew are equal by their units.
    GlyphAtt other;
    // This name is built around a string object of its own, so the two handles differ and equality
    // can come only from comparing the text.
    other.sEFontName = KvFontName(std::make_shared<const CString>(u"txt.shx"));
    EXPECT_EQ(att.sEFontName, other.sEFontName);
    EXPECT_FALSE(att.IsFieldDiffer(other, GAID_EFONTNAME, 0.0));
    // The other record's second font name was never set, while this one still holds "gbcbig.shx".
    EXPECT_TRUE(att.IsFieldDiffer(other, GAID_CFONTNAME, 0.0));

    // An empty name holds nothing, and reads as an empty string.
    att.sEFontName = u"";
    EXPECT_EQ(nullptr, att.sEFontName.Handle());
    EXPECT_TRUE(att.sEFontName.IsEmpty());
    EXPECT_EQ(CString(), att.sEFontName);
    EXPECT_EQ(0u, att.sEFontName.View().size());
}

// Id 9 has a type but no flag, so from id 10 on the flag is one less than the id: 10 gives 9 and
// 16 gives 15. That makes 17 ids but 16 flags. Ids outside the table, such as 17 and -1, give
// VT_EMPTY and flag -1.
TEST(GlyphAtt, IdsTypesAndFlags) {
    struct Case {
        LONG id;
        VARTYPE vt;
        int flag;
    };
    const Case cases[] = {
        {0, VT_R8, 0},    {1, VT_UI4, 1},    {2, VT_BSTR, 2},    {3, VT_BSTR, 3},    {4, VT_R8, 4},
        {5, VT_I2, 5},    {6, VT_I2, 6},     {7, VT_R8, 7},      {8, VT_R8, 8},      {9, VT_R8, -1},
        {10, VT_BOOL, 9}, {11, VT_BOOL, 10}, {12, VT_BOOL, 11},  {13, VT_R8, 12},    {14, VT_R8, 13},
        {15, VT_R8, 14},  {16, VT_R8, 15},   {17, VT_EMPTY, -1}, {-1, VT_EMPTY, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.vt, GlyphAtt::TypeOfId(c.id)) << c.id;
        EXPECT_EQ(c.flag, GlyphAttExt::FlagOfId(c.id)) << c.id;
        // An id without a flag has no way back, so the reverse mapping is checked only for the
        // others.
        if (c.flag >= 0) {
            EXPECT_EQ(c.id, GlyphAttExt::IdOfFlag(c.flag)) << c.id;
        }
    }
    EXPECT_EQ(-1, GlyphAttExt::IdOfFlag(16));
}

// Sends each field out as a VARIANT and applies it to a fresh record, which must then hold an
// equal value. The fields left at their defaults make the trip too, so the "not set" values have
// to survive it as well.
TEST(GlyphAtt, ValuesGoOutAndComeBackByTheTableType) {
    GlyphAtt att;
    att.dHeight = 3.5;
    // With the top bit set, the colour would change if it passed through a signed or narrower
    // type.
    att.ulColor = 0x80000000u;
    att.sEFontName = u"Arial";
    att.iIfThick = 1;
    att.iIfDownLine = 1;
    for (LONG id = 0; id < kGlyphAttIdCount; ++id) {
        VARIANT value;
        att.GetValue(id, &value);
        EXPECT_EQ(GlyphAtt::TypeOfId(id), value.vt) << id;
        EXPECT_TRUE(att.IsValueEqual(id, value)) << id;
        GlyphAtt other;
        other.ApplyValue(id, value);
        EXPECT_TRUE(other.IsValueEqual(id, value)) << id;
        // The font names go out as BSTRs, which the receiver of the VARIANT has to free.
        VariantClear(&value);
    }
    VARIANT line;
    att.GetValue(GAID_IFDOWNLINE, &line);
    // The record stores the flag as 1, but a VARIANT's true is -1, so the value is converted on
    // the way out.
    EXPECT_EQ(VARIANT_TRUE, line.boolVal);
    // A boolean holding 1 (not VARIANT_TRUE) reads as the flag 1 as well.
    line.boolVal = 1;
    EXPECT_TRUE(att.IsValueEqual(GAID_IFDOWNLINE, line));
    VARIANT wrongType;
    VariantInit(&wrongType);
    // The number equals the stored 1, but the table type of this id is VT_I2. A value of another
    // type counts as unequal and isn't converted.
    wrongType.vt = VT_I4;
    wrongType.lVal = 1;
    EXPECT_FALSE(att.IsValueEqual(GAID_IFTHICK, wrongType));
}

TEST(SameAttribute, AllDifferentOnlyWhenEveryFlagIsCleared) {
    SAMEATTRIBUTE same;
    EXPECT_FALSE(same.IsAllDifferent());
    // bWidFac is left set on purpose: one remaining flag has to keep the answer false, and
    // clearing it has to turn the answer to true.
    same.bEFontName = same.bCFontName = same.bHeight = same.bColor = same.bObliqueAng = same.bXIntFac = false;
    EXPECT_FALSE(same.IsAllDifferent());
    same.bWidFac = false;
    EXPECT_TRUE(same.IsAllDifferent());
}

// The field comparison answers as a comparison of the two fields' VARIANTs would.
TEST(GlyphAtt, FieldsDifferAsTheirVariants) {
    // Each case names one change to a copy of the base record, the id that is then compared, and
    // the tolerance. The change may touch a field other than the one compared, which must not
    // count as a difference.
    struct Case {
        const char* name;
        LONG id;
        void (*change)(GlyphAtt&);
        double tolerance;
        bool differs;
    };
    // The stored width decides some answers: 700 + 65536 = 66236 has 700 in its low 16 bits, so as
    // a VT_I2 it is unchanged, and a line flag of 2 is as true as 1. A NaN must differ although no
    // comparison of its distance with the tolerance holds. An unknown id never differs.
    const Case cases[] = {
        {"height within the tolerance", GAID_HEIGHT, [](GlyphAtt& a) { a.dHeight += 0.0005; }, 0.001, false},
        {"height beyond it", GAID_HEIGHT, [](GlyphAtt& a) { a.dHeight += 0.002; }, 0.001, true},
        {"height exactly", GAID_HEIGHT, [](GlyphAtt& a) { a.dHeight += 1e-9; }, 0.0, true},
        {"a NaN", GAID_XINTFAC, [](GlyphAtt& a) { a.dXIntFac = std::nan(""); }, 0.001, true},
        {"bold in 16 bits", GAID_IFTHICK, [](GlyphAtt& a) { a.iIfThick += 65536; }, 0.0, false},
        {"bold", GAID_IFTHICK, [](GlyphAtt& a) { a.iIfThick = 400; }, 0.0, true},
        {"a line flag on either way", GAID_IFDOWNLINE, [](GlyphAtt& a) { a.iIfDownLine = 2; }, 0.0, false},
        {"a line flag off", GAID_IFDOWNLINE, [](GlyphAtt& a) { a.iIfDownLine = 0; }, 0.0, true},
        {"colour", GAID_COLOR, [](GlyphAtt& a) { a.ulColor ^= 0x80000000u; }, 0.0, true},
        {"font name case", GAID_EFONTNAME, [](GlyphAtt& a) { a.sEFontName = u"arial"; }, 0.0, true},
        {"another field", GAID_CFONTNAME, [](GlyphAtt& a) { a.sEFontName = u"txt.shx"; }, 0.0, false},
        {"an unknown id", 17, [](GlyphAtt& a) { a.dHeight = 9.0; }, 0.0, false},
    };
    for (const Case& c : cases) {
        GlyphAtt a;
        a.dHeight = 2.5;
        a.dXIntFac = 0.0;
        a.iIfThick = 700;
        a.iIfDownLine = 1;
        a.ulColor = 0x00FF00u;
        a.sEFontName = u"Arial";
        a.sCFontName = u"SimSun";
        // The copy starts equal in every field, so the one change is the sole source of a
        // difference. Both directions are then asked, since the answer must not depend on which
        // record comes first.
        GlyphAtt b = a;
        c.change(b);
        EXPECT_EQ(c.differs, a.IsFieldDiffer(b, c.id, c.tolerance)) << c.name;
        EXPECT_EQ(c.differs, b.IsFieldDiffer(a, c.id, c.tolerance)) << c.name;
    }
}

} // namespace
