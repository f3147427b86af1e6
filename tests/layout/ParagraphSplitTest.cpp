// Row splitting of one paragraph, as tables of the rows each text is laid out into (text, width, position):
// the product and AutoCAD line-breaking rules with their punctuation rules, tab stops, the three fit modes
// and compression. Western characters are 5 wide, wide characters 10; text height 10 and the default line
// spacing 1.667, so that rows of these glyphs have their baselines at -8, -24.67, -41.34 (minimum spacing).
#include "tests/layout/LayoutFixture.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/GlyphAtt.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double kRow1 = -8.0;
constexpr double kRow2 = -8.0 - 16.67;
constexpr double kRow3 = -8.0 - 2 * 16.67;
constexpr double kRow4 = -8.0 - 3 * 16.67;

struct SplitCase {
    const char* name;
    double areaWidth;
    std::u16string_view text;
    std::vector<LayoutRow> rows;
    double paragraphWidth;
};

void ExpectSplits(int compositorFlag, const std::vector<SplitCase>& cases) {
    for (const SplitCase& c : cases) {
        LayoutSettings settings;
        settings.compositorFlag = compositorFlag;
        settings.areaWidth = c.areaWidth;
        LayoutText text(settings);
        CKvGlyphCompParagraph* p = text.AddText(c.text);
        text.Layout();
        EXPECT_TRUE(LayoutText::RowsAre(p, c.rows)) << c.name;
        EXPECT_DOUBLE_EQ(c.paragraphWidth, p->GetWidth()) << c.name;
        EXPECT_DOUBLE_EQ(c.paragraphWidth, p->GetLineWidth()) << c.name;
    }
}

} // namespace

TEST(ParagraphSplit, ProductRuleRows) {
    ExpectSplits(
        0,
        {
            {"words break at spaces, which start the next row",
             25.0,
             u"ab cd ef",
             {{u"ab cd", 25, 0, kRow1}, {u" ef", 15, 0, kRow2}},
             25},
            {"a word that fills the row overflows it", 20.0, u"abcdefgh", {{u"abcdefgh", 40, 0, kRow1}}, 40},
            {"a number stays whole: digits, point, percent",
             20.0,
             u"ab 12.5%",
             {{u"ab ", 15, 0, kRow1}, {u"12.5%", 25, 0, kRow2}},
             25},
            // The paragraph is as wide as its widest row: a glyph that moves on with its run to the next row
            // does not widen the row it left.
            {"a radius and a signed value stay whole",
             25.0,
             u"R12 -3",
             {{u"R12 ", 20, 0, kRow1}, {u"-3", 10, 0, kRow2}},
             20},
            {"any two CJK characters may part",
             25.0,
             u"中文字符测试",
             {{u"中文", 20, 0, kRow1}, {u"字符", 20, 0, kRow2}, {u"测试", 20, 0, kRow3}},
             20},
            {"a closing mark takes the character before it along",
             25.0,
             u"中文，字符。",
             {{u"中", 10, 0, kRow1}, {u"文，", 20, 0, kRow2}, {u"字", 10, 0, kRow3}, {u"符。", 20, 0, kRow4}},
             20},
            {"an opening mark goes with the character after it",
             35.0,
             u"中文《字符》",
             {{u"中文", 20, 0, kRow1}, {u"《字", 20, 0, kRow2}, {u"符》", 20, 0, kRow3}},
             20},
            {"of two closing marks the second may start a row",
             25.0,
             u"中文。」字",
             {{u"中", 10, 0, kRow1}, {u"文。", 20, 0, kRow2}, {u"」字", 20, 0, kRow3}},
             20},
            {"a glyph within 0.001 of the edge still fits",
             19.8995,
             u"中文字",
             {{u"中文", 20, 0, kRow1}, {u"字", 10, 0, kRow2}},
             20},
            {"Latin and CJK mixed",
             25.0,
             u"ab中文cd",
             {{u"ab中", 20, 0, kRow1}, {u"文cd", 20, 0, kRow2}},
             20},
            {"no area width: no wrapping", 0.0, u"ab cd ef 中文", {{u"ab cd ef 中文", 65, 0, kRow1}}, 65},
        });
}

TEST(ParagraphSplit, AutoCadRuleRows) {
    ExpectSplits(
        1,
        {
            // The spaces at the end of a row hang beyond the area width and count for no width.
            {"words break after the spaces, which hang",
             25.0,
             u"ab cd ef",
             {{u"ab cd ", 30, 0, kRow1}, {u"ef", 10, 0, kRow2}},
             25},
            {"a word that fills the row overflows it", 20.0, u"abcdefgh", {{u"abcdefgh", 40, 0, kRow1}}, 40},
            {"digits after a space break after the space",
             15.0,
             u"12 34",
             {{u"12 ", 15, 0, kRow1}, {u"34", 10, 0, kRow2}},
             10},
            {"CJK text breaks between characters",
             25.0,
             u"中文字符",
             {{u"中文", 20, 0, kRow1}, {u"字符", 20, 0, kRow2}},
             20},
            {"Latin after CJK may start a row",
             25.0,
             u"ab中文cd",
             {{u"ab中", 20, 0, kRow1}, {u"文cd", 20, 0, kRow2}},
             20},
            {"CJK punctuation takes the character before it along",
             25.0,
             u"中文。字",
             {{u"中", 10, 0, kRow1}, {u"文。", 20, 0, kRow2}, {u"字", 10, 0, kRow3}},
             20},
            {"a CJK symbol may start a row",
             25.0,
             u"中文※字",
             {{u"中文", 20, 0, kRow1}, {u"※字", 20, 0, kRow2}},
             20},
            {"a character after a wide opening bracket stays with it",
             35.0,
             u"中文（字）",
             {{u"中文", 20, 0, kRow1}, {u"（字）", 30, 0, kRow2}},
             30},
            {"a wide quotation mark stays with the character before it",
             25.0,
             u"中文“字",
             {{u"中", 10, 0, kRow1}, {u"文“字", 30, 0, kRow2}},
             30},
            {"an ideographic space that starts inside the area stays",
             25.0,
             u"中文\u3000字",
             {{u"中文\u3000", 30, 0, kRow1}, {u"字", 10, 0, kRow2}},
             20},
            {"no area width: no wrapping", 0.0, u"ab cd  ", {{u"ab cd  ", 35, 0, kRow1}}, 35},
        });
}

// A tab runs to the next stop, a multiple of 4 h, when a whole stop still fits into the row; else it is 4 h.
TEST(ParagraphSplit, TabStops) {
    struct Case {
        const char* name;
        int compositorFlag;
        double areaWidth;
        std::u16string_view text;
        std::vector<double> xs; // of every glyph
        std::u16string rows;
    };
    const Case cases[] = {
        {"to the next stop", 0, 100.0, u"a\tb", {0, 5, 40}, u"a\tb"},
        {"a tab at a stop runs a whole pitch",
         0,
         100.0,
         u"aaaaaaaa\tb",
         {0, 5, 10, 15, 20, 25, 30, 35, 40, 80},
         u"aaaaaaaa\tb"},
        {"two tabs", 1, 100.0, u"\t\tb", {0, 40, 80}, u"\t\tb"},
        {"near the edge a tab is one pitch and starts the next row",
         0,
         50.0,
         u"aaaaaaa\tb",
         {0, 5, 10, 15, 20, 25, 30, 0, 40},
         u"aaaaaaa|\tb"},
        {"without wrapping a tab is one pitch", 0, 0.0, u"aa\tb", {0, 5, 10, 50}, u"aa\tb"},
        {"without wrapping a tab is one pitch (AutoCAD)", 1, 0.0, u"aaa\tb", {0, 5, 10, 15, 55}, u"aaa\tb"},
    };
    for (const Case& c : cases) {
        LayoutSettings settings;
        settings.compositorFlag = c.compositorFlag;
        settings.areaWidth = c.areaWidth;
        LayoutText text(settings);
        CKvGlyphCompParagraph* p = text.AddText(c.text);
        text.Layout();
        EXPECT_EQ(c.rows, LayoutText::RowTexts(p)) << c.name;
        std::vector<double> xs;
        for (const CKvGlyph* g : p->GetChildList())
            xs.push_back(RootOf(g).x);
        EXPECT_EQ(c.xs, xs) << c.name;
    }

    // A tab that carries its own width keeps it.
    LayoutSettings settings;
    settings.areaWidth = 100.0;
    LayoutText text(settings);
    CKvGlyphCompParagraph* p = text.AddText(u"a\tb");
    CKvGlyph* tab = *std::next(p->GetChildList().begin());
    tab->SetWidth(7.0);
    tab->SetAttribute(GAID_TABLEWIDE, CComVariant(7.0));
    text.Layout();
    EXPECT_TRUE(LayoutText::RowsAre(p, {{u"a\tb", 17, 0, kRow1}}));
}

TEST(ParagraphSplit, FitModes) {
    struct Case {
        const char* name;
        int fitMode;
        int compositorFlag;
        double charSpace;
        std::vector<LayoutRow> rows;
        double paragraphWidth;
    };
    const Case cases[] = {
        {"wrap", 0, 0, 0.0, {{u"ab cd", 25, 0, kRow1}, {u" ef", 15, 0, kRow2}}, 25},
        {"no wrapping", 2, 0, 0.0, {{u"ab cd ef", 40, 0, kRow1}}, 40},
        {"no wrapping (AutoCAD)", 2, 1, 0.0, {{u"ab cd ef", 40, 0, kRow1}}, 40},
        {"no wrapping, the spacing after the last glyph not counted",
         2,
         0,
         0.1,
         {{u"ab cd ef", 47, 0, kRow1}},
         47},
        {"no wrapping with spacing (AutoCAD: by advances)", 3, 1, 0.1, {{u"ab cd ef", 47, 0, kRow1}}, 48},
        {"compress into the area", 1, 0, 0.0, {{u"ab cd ef", 25, 0, kRow1}}, 25},
    };
    for (const Case& c : cases) {
        LayoutSettings settings;
        settings.fitMode = c.fitMode;
        settings.compositorFlag = c.compositorFlag;
        settings.charSpace = c.charSpace;
        settings.areaWidth = 25.0;
        LayoutText text(settings);
        CKvGlyphCompParagraph* p = text.AddText(u"ab cd ef");
        text.Layout();
        EXPECT_TRUE(LayoutText::RowsAre(p, c.rows)) << c.name;
        EXPECT_NEAR(c.paragraphWidth, p->GetWidth(), 1e-9) << c.name;
    }
}

// Fit mode 1 presses each paragraph horizontally into the area width: the ratio is stored on the paragraph
// and as attribute 9 on its first glyph; a paragraph narrower than the area keeps ratio 1.
TEST(ParagraphSplit, Compression) {
    struct Case {
        const char* name;
        double areaWidth;
        double charSpace;
        std::u16string_view text;
        double ratio;
        std::vector<double> xs;
        double paragraphWidth;
    };
    const Case cases[] = {
        {"twice as wide as the area", 20.0, 0.0, u"abcdefgh", 0.5, {0, 2.5, 5, 7.5, 10, 12.5, 15, 17.5}, 20},
        {"narrower than the area", 20.0, 0.0, u"abc", 1.0, {0, 5, 10}, 15},
        {"with spacing",
         20.0,
         0.1,
         u"abcd",
         20.0 / 23.0,
         {0, 6 * 20.0 / 23, 12 * 20.0 / 23, 18 * 20.0 / 23},
         20},
        {"CJK", 25.0, 0.0, u"中文字符", 25.0 / 40.0, {0, 6.25, 12.5, 18.75}, 25},
    };
    for (const Case& c : cases) {
        LayoutSettings settings;
        settings.fitMode = 1;
        settings.charSpace = c.charSpace;
        settings.areaWidth = c.areaWidth;
        LayoutText text(settings);
        CKvGlyphCompParagraph* p = text.AddText(c.text);
        text.Layout();
        EXPECT_DOUBLE_EQ(c.ratio, p->GetXPressRatio()) << c.name;
        CComVariant stored;
        ASSERT_EQ(0, p->GetChildList().front()->GetAttributeInMap(GAID_RATIO, &stored)) << c.name;
        EXPECT_EQ(VT_R8, stored.vt) << c.name;
        EXPECT_DOUBLE_EQ(c.ratio, stored.dblVal) << c.name;
        ASSERT_EQ(1, p->GetRowCount()) << c.name;
        std::size_t k = 0;
        for (const CKvGlyph* g : p->GetChildList())
            EXPECT_NEAR(c.xs[k++], RootOf(g).x, 1e-9) << c.name;
        EXPECT_NEAR(c.paragraphWidth, p->GetWidth(), 1e-9) << c.name;
    }

    // Without an area width nothing is compressed and no ratio is stored.
    LayoutSettings settings;
    settings.fitMode = 1;
    LayoutText text(settings);
    CKvGlyphCompParagraph* p = text.AddText(u"abcdefgh");
    text.Layout();
    EXPECT_EQ(1.0, p->GetXPressRatio());
    EXPECT_EQ(2, p->GetChildList().front()->GetAttributeInMap(GAID_RATIO, nullptr));
    EXPECT_TRUE(LayoutText::RowsAre(p, {{u"abcdefgh", 40, 0, kRow1}}));

    // Laid out again with wrapping, the stored ratio is removed.
    CComVariant ratio(0.5);
    p->GetChildList().front()->SetAttribute(GAID_RATIO, ratio);
    text.Text().m_iFitMode = 0;
    text.Layout();
    EXPECT_EQ(2, p->GetChildList().front()->GetAttributeInMap(GAID_RATIO, nullptr));
}

// Regression: a paragraph whose first glyph no rule classifies (a composite of a kind the horizontal rules do
// not list, or a glyph that is neither a character nor a composite) lost that glyph: it was put into no row.
// It stays in the first row, as a glyph that stays with the one before it.
TEST(ParagraphSplit, UnclassifiedFirstGlyphStaysInTheFirstRow) {
    for (int flag : {0, 1}) {
        for (bool composite : {true, false}) {
            LayoutSettings settings;
            settings.compositorFlag = flag;
            settings.areaWidth = 20.0;
            LayoutText text(settings);
            CKvGlyphCompParagraph* p = text.AddText(u"");
            CKvGlyph* first = nullptr;
            if (composite) {
                auto* special = new KvTestCompChar(COMPCHAR_SPECIAL);
                special->SetSourceText(u"#");
                first = special;
            } else {
                first = new CKvGlyph();
            }
            first->SetWidth(10.0);
            first->SetHeight(10.0);
            first->SetBaseRatio(0.8);
            LayoutText::Append(p, first);
            text.AppendText(p, u"中文字");
            text.Layout();
            const std::u16string head = composite ? u"#" : u"@"; // a plain glyph reads as "@"
            EXPECT_TRUE(LayoutText::RowsAre(p, {{head + u"中", 20, 0, kRow1}, {u"文字", 20, 0, kRow2}}))
                << "flag " << flag << " composite " << composite;
            EXPECT_EQ(first, p->GetRowStarts().front());
        }
    }
}
