// The super/subscript glyph: its characters at the superscript size of the current Western font, and its two
// rows placed by that font's superscript and subscript offsets; strings measured by a text of the host's
// factory (KvMeasureText).
#include "src/glyph/CKvSuperGlyph.h"

#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/KvFontAccess.h"
#include "tests/glyph/KvMeasureText.h"
#include "tests/support/lib/KvTestFontFolder.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kH = KvTestTree::kTextHeight;

// Lays out a super glyph against real font metrics. The expected values are recomputed in each
// test from M, the metrics of the current Western font, so they do not depend on fixed numbers for
// the font.
class SuperGlyphTest : public ::testing::Test {
protected:
    SuperGlyphTest() {
        tree.Chapter().SetTxtFontEName(u"DejaVu Sans");
        tree.Chapter().SetTxtFontCName(u"DejaVu Sans");
        paragraph = tree.AddParagraph();
        CString e = u"DejaVu Sans";
        // The metrics are those of whatever font is current, so the font has to be selected before
        // they are read.
        CString c = e;
        KvSetCurEAndCFont(e, c);
        M = KvGetFontManager()->GetCurEFontMetric();
    }

    CKvSuperGlyph* Make(const char16_t* up, const char16_t* down) {
        auto* glyph = new CKvSuperGlyph();
        glyph->SetHeight(kH);
        glyph->SetUpDownStr(up, down, 8);
        // The glyph joins the paragraph before Generate, so that it already has its place in the
        // tree while its characters are made.
        paragraph->Insert(nullptr, glyph);
        GlyphAtt att;
        tree.Chapter().GetAllAttribute(att);
        att.dObliqueAng = 0.3;
        // The result is kept for the tests: -1 when characters were built, 0 when both strings are
        // empty.
        built = glyph->Generate(nullptr, att, 0, 1.0, 0);
        return glyph;
    }
    // The superscript size of the font for a height.
    double Sized(double height) const { return M.m_lSuperscriptSizeY * height / M.m_dHeight; }
    static double X(const CKvGlyph* glyph) {
        double x = 0.0;
        double y = 0.0;
        glyph->GetRelativePos(x, y);
        return x;
    }
    static double Y(const CKvGlyph* glyph) {
        double x = 0.0;
        double y = 0.0;
        glyph->GetRelativePos(x, y);
        return y;
    }

    // The order matters: the library is created from the font folder, and members are destroyed in
    // reverse, so the tree goes before the text factory, the library and the folder.
    KvTestFontFolder fonts;
    CComPtr<IKvFontLib> lib = KvCreateTestFontLib(fonts);
    KvMeasureTextScope texts;
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = nullptr;
    FontMetric M;
    int built = 0;
};

} // namespace

TEST_F(SuperGlyphTest, TheFontGivesSizeAndOffsets) {
    ASSERT_GT(M.m_lSuperscriptSizeY, 0) << "the test font has superscript metrics";
    CKvSuperGlyph* glyph = Make(u"2", u"3");
    ASSERT_EQ(-1, built);
    ASSERT_EQ(2u, glyph->GetChildCount());
    CKvGlyph* upper = glyph->GetChildList().front();
    CKvGlyph* lower = glyph->GetChildList().back();
    EXPECT_DOUBLE_EQ(Sized(kH), upper->GetHeight());
    CComVariant height;
    // The upper character carries the height as its own entry and the lower one, coming after it,
    // has none, yet the superscript size applies to both.
    ASSERT_EQ(0, upper->GetAttributeInMap(GAID_HEIGHT, &height));
    EXPECT_DOUBLE_EQ(Sized(kH), height.dblVal);
    EXPECT_EQ(2, lower->GetAttributeInMap(GAID_HEIGHT, nullptr)) << "the first lower character has none";

    glyph->Compose(0, 1.0, 1.0);
    const double s = kH * tree.Chapter().GetTxtEHeightRatio();
    const double top = KvMeasureText::kBoxTop * Sized(kH); // the top of both measured strings
    // Offsets are in font units and scaled by s over the font height. In lowerTop the top cancels
    // out: with s = 10, a font height of 1000 and offsets of 350 and 140, row 2 starts 3.5 + 1.4 =
    // 4.9 below row 1.
    const double base = top + s * M.m_lSuperscriptOffsetY / M.m_dHeight;
    const double lowerTop = base + s * M.m_lSubscriptOffsetY / M.m_dHeight - top;
    EXPECT_DOUBLE_EQ(s * M.m_lSuperscriptOffsetX / M.m_dHeight, X(upper));
    EXPECT_DOUBLE_EQ(0.0, Y(upper));
    EXPECT_DOUBLE_EQ(s * M.m_lSubscriptOffsetX / M.m_dHeight, X(lower));
    EXPECT_DOUBLE_EQ(-lowerTop, Y(lower));
    // One glyph a row reaches no deeper than its own baseline depth: the height ends with row 2.
    EXPECT_DOUBLE_EQ(lower->GetHeight() + lowerTop, glyph->GetHeight());
    EXPECT_DOUBLE_EQ(base / glyph->GetHeight(), glyph->GetBaseRatio());
    EXPECT_DOUBLE_EQ(M.m_lSuperscriptSizeY / M.m_dHeight, glyph->GetHeightRatio());
}

TEST_F(SuperGlyphTest, OnlyALowerStringFillsRowTwo) {
    CKvSuperGlyph* glyph = Make(u"", u"34");
    ASSERT_EQ(-1, built);
    // With no upper string the first child is a lower character, and it gets no height entry
    // either.
    EXPECT_EQ(2, glyph->GetChildList().front()->GetAttributeInMap(GAID_HEIGHT, nullptr));
    glyph->Compose(0, 1.0, 1.0);
    for (CKvGlyph* child : glyph->GetChildList())
        EXPECT_LT(Y(child), 0.0) << "below the top: in the lower row";
    // Both characters share one y, so they stand in the same row.
    EXPECT_DOUBLE_EQ(Y(glyph->GetChildList().front()), Y(glyph->GetChildList().back()));
}

TEST_F(SuperGlyphTest, OnlyAnUpperStringGivesTheLowerRowItsHeight) {
    CKvSuperGlyph* glyph = Make(u"2", u"");
    glyph->Compose(0, 1.0, 1.0);
    // Row 2 is empty; being 0 high it takes row 1's height, so the glyph reaches one row below the offset.
    const double s = kH * tree.Chapter().GetTxtEHeightRatio();
    const double top = KvMeasureText::kBoxTop * Sized(kH);
    const double base = top + s * M.m_lSuperscriptOffsetY / M.m_dHeight;
    const double lowerTop = base + s * M.m_lSubscriptOffsetY / M.m_dHeight - top;
    EXPECT_DOUBLE_EQ(Sized(kH) + lowerTop, glyph->GetHeight());
}

TEST_F(SuperGlyphTest, TwoEmptyStringsBuildNothing) {
    CKvSuperGlyph* glyph = Make(u"", u"");
    // Zero reports that nothing was built, and the glyph stays without children.
    EXPECT_EQ(0, built);
    EXPECT_EQ(0u, glyph->GetChildCount());
}

TEST_F(SuperGlyphTest, ACopyHasTheStringsChildrenAndOverrides) {
    CKvSuperGlyph* glyph = Make(u"2", u"3");
    glyph->SetAttribute(GAID_COLOR, CComVariant(ULONG(5)));
    // The copy has no parent to delete it, so the test owns it; the copied children are counted
    // below.
    std::unique_ptr<CKvGlyph> copied(glyph->Copy());
    auto* copy = dynamic_cast<CKvSuperGlyph*>(copied.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(CString(u"2"), copy->GetUpStr());
    EXPECT_EQ(CString(u"3"), copy->GetDownStr());
    EXPECT_EQ(8, copy->GetType());
    EXPECT_EQ(2u, copy->GetChildCount());
    EXPECT_EQ(0, copy->GetAttributeInMap(GAID_COLOR, nullptr));
    EXPECT_EQ(COMPCHAR_SUPER, CKvGlyphTools::CompCharType(copy));
}
