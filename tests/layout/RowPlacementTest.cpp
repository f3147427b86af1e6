// Row placement inside one paragraph: baselines exactly or at least one line pitch apart, the paragraph
// metrics the chapter stacks by, the external leading of the first row, the rows' selection boxes, and the
// re-alignment of the last row.
#include "tests/layout/LayoutFixture.h"

#include <gtest/gtest.h>

namespace {

struct RuleCase {
    const char* name;
    int compositorFlag;
    int yIntStyle;
};

// The three placements: exact spacing (AutoCAD rule), minimum spacing (AutoCAD rule), the product rule.
constexpr RuleCase kExactly{"exactly", 1, 1};
constexpr RuleCase kAtLeast{"at least", 1, 0};
constexpr RuleCase kByProductRule{"product rule", 0, 1};

LayoutSettings SettingsOf(const RuleCase& rule, double lineSpace = 1.667, double areaWidth = 0.0) {
    LayoutSettings s;
    s.compositorFlag = rule.compositorFlag;
    s.yIntStyle = rule.yIntStyle;
    s.lineSpace = lineSpace;
    s.areaWidth = areaWidth;
    return s;
}

// The four characters of two rows, the one at the index (if any) twice as high.
CKvGlyphCompParagraph* AddTwoRows(LayoutText& text, int tall) {
    return text.AddText(u"中文字符", [tall](std::size_t k, KvTestCharMetrics& m) {
        if (static_cast<int>(k) == tall)
            m.height *= 2.0;
    });
}

} // namespace

TEST(RowPlacement, OneRowSetsTheParagraphMetrics) {
    for (const RuleCase& rule : {kExactly, kAtLeast, kByProductRule}) {
        LayoutText text(SettingsOf(rule));
        CKvGlyphCompParagraph* p = text.AddText(u"abc");
        text.Layout();
        EXPECT_TRUE(LayoutText::RowsAre(p, {{u"abc", 15, 0, -8}})) << rule.name;
        EXPECT_DOUBLE_EQ(8.0, p->GetBaseYStart()) << rule.name;
        EXPECT_DOUBLE_EQ(8.0, p->GetBaseYEnd()) << rule.name;
        EXPECT_DOUBLE_EQ(2.0, p->GetDescentEnd()) << rule.name;
        EXPECT_DOUBLE_EQ(10.0, p->GetHeight()) << rule.name;
        EXPECT_DOUBLE_EQ(15.0, p->GetWidth()) << rule.name;
        EXPECT_EQ(1, p->GetRowCount()) << rule.name;
    }
}

// Exact spacing puts baselines one pitch apart whatever the glyphs; minimum spacing moves a row with a tall
// glyph down until descent + ascent + 0.333 h fit, with a factor other than 1.667 adding its difference.
TEST(RowPlacement, LineSpacing) {
    struct Case {
        RuleCase rule;
        double lineSpace;
        int tall; // the index of the tall glyph, -1 for none
        double firstBaseline;
        double secondBaseline;
        double descentEnd;
    };
    const Case cases[] = {
        {kExactly, 2.0, -1, -8, -28, 2},
        {kExactly, 2.0, 2, -8, -28, 4},
        {kExactly, 2.0, 0, -16, -36, 2},
        {kExactly, 1.667, 2, -8, -24.67, 4},
        {kAtLeast, 1.667, -1, -8, -24.67, 2},
        {kAtLeast, 1.667, 2, -8, -8 - 21.33, 4},
        {kAtLeast, 2.0, -1, -8, -28, 2},
        {kAtLeast, 2.0, 2, -8, -8 - 21.33 - 3.33, 4},
        {kAtLeast, 2.0, 0, -16, -36, 2},
        {kByProductRule, 1.667, 2, -8, -8 - 21.33, 4},
        {kByProductRule, 2.0, 2, -8, -8 - 21.33 - 3.33, 4},
        // A factor below 1.667 takes its difference off the room a row needs.
        {kByProductRule, 1.0, -1, -8, -8 - 13.33 + 6.67, 2},
    };
    for (const Case& c : cases) {
        LayoutText text(SettingsOf(c.rule, c.lineSpace, 20.0));
        CKvGlyphCompParagraph* p = AddTwoRows(text, c.tall);
        text.Layout();
        EXPECT_TRUE(
            LayoutText::RowsAre(p, {{u"中文", 20, 0, c.firstBaseline}, {u"字符", 20, 0, c.secondBaseline}}))
            << c.rule.name << " " << c.lineSpace;
        EXPECT_NEAR(-c.firstBaseline, p->GetBaseYStart(), 1e-9) << c.rule.name;
        EXPECT_NEAR(-c.secondBaseline, p->GetBaseYEnd(), 1e-9) << c.rule.name;
        EXPECT_DOUBLE_EQ(c.descentEnd, p->GetDescentEnd()) << c.rule.name;
        EXPECT_NEAR(-c.secondBaseline + c.descentEnd, p->GetHeight(), 1e-9) << c.rule.name;
    }
}

// The smallest external leading of the first row's characters, when below 100; a glyph that is no character
// takes the value of the character before it. Exact spacing and rows without characters leave it.
TEST(RowPlacement, ExternalLeadingOfTheFirstRow) {
    struct Case {
        RuleCase rule;
        std::vector<double> leadings; // -1: a composite
        double expected;
    };
    const Case cases[] = {
        {kByProductRule, {3, 1.5}, 1.5}, {kAtLeast, {3, 1.5, 2}, 1.5},
        {kByProductRule, {5, -1, 7}, 5}, {kAtLeast, {-1}, 42},
        {kByProductRule, {150}, 42},     {kByProductRule, {99.5}, 99.5},
        {kExactly, {3, 1.5}, 42},        {kByProductRule, {-1, 120}, 42},
    };
    for (const Case& c : cases) {
        LayoutText text(SettingsOf(c.rule));
        CKvGlyphCompParagraph* p = text.AddText(u"");
        p->SetExtLeading(42.0);
        for (const double leading : c.leadings) {
            if (leading < 0.0) {
                auto* comp = new KvTestCompChar(COMPCHAR_SUPER);
                comp->SetWidth(5.0);
                comp->SetHeight(10.0);
                comp->SetBaseRatio(0.8);
                LayoutText::Append(p, comp);
                continue;
            }
            text.AppendText(p, u"a",
                            [leading](std::size_t, KvTestCharMetrics& m) { m.extLeading = leading; });
        }
        text.Layout();
        EXPECT_DOUBLE_EQ(c.expected, p->GetExtLeading()) << c.rule.name << " " << c.leadings.size();
    }
}

// Every glyph of a row gets the same selection box: the highest glyph top of the row and the row's ascent
// plus descent.
TEST(RowPlacement, HighlightBoxesAreOneBandPerRow) {
    for (const RuleCase& rule : {kExactly, kAtLeast, kByProductRule}) {
        LayoutText text(SettingsOf(rule, 1.667, 20.0));
        CKvGlyphCompParagraph* p = AddTwoRows(text, 1);
        text.Layout();
        ASSERT_EQ(2, p->GetRowCount());
        std::vector<CKvGlyph*> first;
        p->GetRowItem(1, first);
        std::vector<CKvGlyph*> second;
        p->GetRowItem(2, second);
        for (const CKvGlyph* g : first) {
            EXPECT_DOUBLE_EQ(0.0, g->GetHighlightTop()) << rule.name;
            EXPECT_DOUBLE_EQ(20.0, g->GetHighlightHeight()) << rule.name;
        }
        double x = 0.0;
        double top = 0.0;
        second.front()->GetRelativePos(x, top);
        for (const CKvGlyph* g : second) {
            EXPECT_DOUBLE_EQ(top, g->GetHighlightTop()) << rule.name;
            EXPECT_DOUBLE_EQ(10.0, g->GetHighlightHeight()) << rule.name;
        }
    }
}

// An empty paragraph is one empty row: its first baseline lies h down and it keeps the height it had.
TEST(RowPlacement, EmptyParagraphKeepsItsHeight) {
    for (const RuleCase& rule : {kExactly, kAtLeast, kByProductRule}) {
        LayoutText text(SettingsOf(rule, 1.667, 20.0));
        CKvGlyphCompParagraph* p = text.AddText(u"");
        p->SetHeight(7.0);
        text.Layout();
        EXPECT_DOUBLE_EQ(7.0, p->GetHeight()) << rule.name;
        EXPECT_DOUBLE_EQ(10.0, p->GetBaseYStart()) << rule.name;
        EXPECT_DOUBLE_EQ(10.0, p->GetBaseYEnd()) << rule.name;
        EXPECT_EQ(0, p->GetRowCount()) << rule.name;
    }
}

TEST(RowPlacement, ComposeRefusesWhatItCannotLayOut) {
    LayoutText text(SettingsOf(kByProductRule));
    CKvGlyphCompParagraph* p = text.AddText(u"abc");
    p->SetLineWidth(-1.0);
    p->SetHeight(3.0);
    CKvCompositorParagraph compositor;
    std::vector<CKvGlyph*> starts;
    std::vector<CKvGlyph*> ends;
    EXPECT_FALSE(compositor.Compose(p, starts, ends));
    EXPECT_EQ(3.0, p->GetHeight());
    EXPECT_EQ(nullptr, compositor.GetComposedGlyph());

    // A paragraph of no chapter and a node that is no paragraph.
    CKvGlyphCompParagraph loose;
    EXPECT_FALSE(compositor.Compose(&loose, starts, ends));
    EXPECT_FALSE(compositor.Compose(&text.Chapter(), starts, ends));
    EXPECT_FALSE(compositor.Compose(nullptr, starts, ends));
    EXPECT_FALSE(compositor.AdjustAlign(&loose));
    EXPECT_FALSE(compositor.AdjustAlign(nullptr));
}

// The last row of a paragraph moves to the left, centre or right of the paragraph's width by the alignment's
// column; the rows above stay. A leading character's left bearing is taken off; under the AutoCAD rule
// characters are measured by their advances, and the spacing after the row's last glyph is not counted.
TEST(RowPlacement, AdjustAlignMovesTheLastRow) {
    struct Case {
        const char* name;
        int compositorFlag;
        double charSpace;
        double areaWidth;
        std::u16string_view text;
        double leftBearing; // of the last row's first glyph
        bool superLast;     // a 6 wide superscript composite ends the text
        double xs[3][3];    // the last row's x for the columns left, centre, right
    };
    const Case cases[] = {
        {"product rule", 0, 0.0, 25.0, u"ab cd ef", 0.0, false, {{0, 5, 10}, {5, 10, 15}, {10, 15, 20}}},
        {"AutoCAD rule, left bearing", 1, 0.0, 10.0, u"中ef", 1.0, false, {{-1, 4}, {-0.5, 4.5}, {0, 5}}},
        {"product rule, spacing", 0, 0.1, 21.0, u"中中e", 0.0, true, {{0, 6}, {4.5, 10.5}, {9, 15}}},
    };
    for (const Case& c : cases) {
        for (int align = 0; align < 9; ++align) {
            LayoutSettings s;
            s.compositorFlag = c.compositorFlag;
            s.charSpace = c.charSpace;
            s.areaWidth = c.areaWidth;
            LayoutText text(s);
            CKvGlyphCompParagraph* p = text.AddText(u"");
            text.AppendText(p, c.text, [&c](std::size_t k, KvTestCharMetrics& m) {
                if (c.text[k] == u'e')
                    m.leftBearing = c.leftBearing;
            });
            if (c.superLast) {
                auto* comp = new KvTestCompChar(COMPCHAR_SUPER);
                comp->SetWidth(6.0);
                comp->SetHeight(10.0);
                comp->SetBaseRatio(0.8);
                LayoutText::Append(p, comp);
            }
            text.Layout();
            ASSERT_EQ(2, p->GetRowCount()) << c.name;
            std::vector<CKvGlyph*> first;
            p->GetRowItem(1, first);
            std::vector<CKvGlyph*> last;
            p->GetRowItem(2, last);
            std::vector<RootPos> before;
            for (const CKvGlyph* g : first)
                before.push_back(RootOf(g));
            const double lastY = RootOf(last.front()).y;

            text.Text().m_iAlign = align;
            CKvCompositorParagraph compositor;
            EXPECT_TRUE(compositor.AdjustAlign(p));
            for (std::size_t k = 0; k < last.size(); ++k) {
                EXPECT_DOUBLE_EQ(c.xs[align % 3][k], RootOf(last[k]).x)
                    << c.name << " align " << align << " " << k;
                EXPECT_DOUBLE_EQ(lastY, RootOf(last[k]).y) << c.name;
            }
            for (std::size_t k = 0; k < first.size(); ++k)
                EXPECT_DOUBLE_EQ(before[k].x, RootOf(first[k]).x) << c.name << " the first row stays";
        }
    }
}
