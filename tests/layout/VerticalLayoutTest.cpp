// The vertical layout: glyphs stacked into columns that break at the frame height (never before a closing
// mark), columns and paragraphs placed from right to left, the last column aligned by the alignment's row,
// compression of every paragraph by the smallest ratio in fit mode 1, and the vertical variant of the product
// rule.
#include "tests/layout/LayoutFixture.h"

#include "src/layout/KvLineBreak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLineDist = 16.67; // 1.667 h, the distance between columns and between paragraphs

LayoutSettings VerticalFrame(double width, double height, int align = 0) {
    LayoutSettings s;
    s.areaWidth = width;
    s.areaHeight = height;
    s.align = align;
    return s;
}

RootPos RelativeOf(const CKvGlyph* glyph) {
    RootPos pos{0.0, 0.0};
    glyph->GetRelativePos(pos.x, pos.y);
    return pos;
}

// The glyphs' x and y in the paragraph, in reading order.
std::vector<RootPos> PositionsIn(CKvGlyphCompParagraph* paragraph) {
    std::vector<RootPos> out;
    for (const CKvGlyph* g : paragraph->GetChildList())
        out.push_back(RelativeOf(g));
    return out;
}

::testing::AssertionResult PositionsAre(CKvGlyphCompParagraph* paragraph,
                                        const std::vector<RootPos>& expected) {
    const std::vector<RootPos> actual = PositionsIn(paragraph);
    bool same = actual.size() == expected.size();
    for (std::size_t k = 0; same && k < actual.size(); ++k)
        same = std::fabs(actual[k].x - expected[k].x) < 1e-9 && std::fabs(actual[k].y - expected[k].y) < 1e-9;
    if (same)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "positions (expected | actual):\n";
    for (std::size_t k = 0; k < std::max(actual.size(), expected.size()); ++k) {
        failure << "  ";
        if (k < expected.size())
            failure << "(" << expected[k].x << ", " << expected[k].y << ")";
        failure << " | ";
        if (k < actual.size())
            failure << "(" << actual[k].x << ", " << actual[k].y << ")";
        failure << "\n";
    }
    return failure;
}

} // namespace

// Columns break before a glyph that would pass the frame height; a first glyph taller than the frame stays in
// the first column; a paragraph without a line width keeps one column however long. The columns stand one
// line distance apart, the first at the right.
TEST(VerticalLayout, ColumnsBreakAtTheFrameHeightAndRunRightToLeft) {
    struct Case {
        const char* name;
        double areaWidth;
        double areaHeight;
        double charSpace;
        std::u16string text;
        std::u16string columns;
        double height;
        std::vector<RootPos> positions;
    };
    const double w3 = 15 + 2 * kLineDist;
    const Case cases[] = {
        {"two glyphs per column",
         100,
         25,
         0,
         u"abcde",
         u"ab|cd|e",
         20,
         {{w3 - 5, 0}, {w3 - 5, -10}, {w3 - 10 - kLineDist, 0}, {w3 - 10 - kLineDist, -10}, {0, 0}}},
        {"the limit is reached exactly",
         100,
         20,
         0,
         u"abc",
         u"ab|c",
         20,
         {{10 + kLineDist - 5, 0}, {10 + kLineDist - 5, -10}, {0, 0}}},
        {"spacing counts towards the limit",
         100,
         25,
         0.1,
         u"abc",
         u"ab|c",
         21,
         {{10 + kLineDist - 5, 0}, {10 + kLineDist - 5, -11}, {0, 0}}},
        {"a first glyph taller than the frame", 100, 5, 0, u"ab", u"a|b", 10, {{5 + kLineDist, 0}, {0, 0}}},
        {"no line width: one column", 0, 0, 0, u"abcd", u"abcd", 40, {{0, 0}, {0, -10}, {0, -20}, {0, -30}}},
        {"wide glyphs are wider columns",
         100,
         10,
         0,
         u"\u4E2D\u6587",
         u"\u4E2D|\u6587",
         10,
         {{10 + kLineDist, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutSettings s = VerticalFrame(c.areaWidth, c.areaHeight);
        s.charSpace = c.charSpace;
        LayoutText text(s, LayoutPair::Vertical);
        CKvGlyphCompParagraph* p = text.AddText(c.text);
        text.Layout();
        EXPECT_EQ(c.columns, LayoutText::RowTexts(p));
        EXPECT_NEAR(c.height, p->GetHeight(), 1e-9);
        EXPECT_TRUE(PositionsAre(p, c.positions));
    }
}

// A closing mark of the rule in use never starts a column: the glyph it closes, with the marks before it,
// goes on to the next column, which stays shorter than the limit; when that run is all the column holds, the
// mark stays in it beyond the limit. Other glyphs still break where the limit is.
TEST(VerticalLayout, AClosingMarkNeverStartsAColumn) {
    struct Case {
        int flag;
        double areaHeight;
        std::u16string text, columns;
        double height;
    };
    const Case cases[] = {
        {0, 60, u"\u5DE5\u4EF6\u5E94\u53BB\u6BDB\u523A\u3002", u"\u5DE5\u4EF6\u5E94\u53BB\u6BDB|\u523A\u3002",
         50},
        {COMPOSITOR_ACAD, 20, u"\u4E2D\u6587\u3002", u"\u4E2D|\u6587\u3002", 20},
        // Marks that would all start the column.
        {0, 20, u"\u4E2D\u6587\u3002\u300D", u"\u4E2D|\u6587\u3002\u300D", 30},
        {COMPOSITOR_ACAD, 20, u"\u4E2D\u6587\uFF09\u3002", u"\u4E2D|\u6587\uFF09\u3002", 30},
        {0, 30, u"\u4E2D\u6587\u300D\u3002", u"\u4E2D|\u6587\u300D\u3002", 30},
        // A column of one glyph keeps the mark.
        {0, 10, u"\u4E2D\u3002\u6587", u"\u4E2D\u3002|\u6587", 20},
        {COMPOSITOR_ACAD, 10, u"\u4E2D\uFF0C\u6587", u"\u4E2D\uFF0C|\u6587", 20},
        // Each rule's own Western closing marks.
        {0, 20, u"ab)", u"a|b)", 20},
        {0, 20, u"ab-", u"ab|-", 20},
        {COMPOSITOR_ACAD, 20, u"ab-", u"a|b-", 20},
        {0, 20, u"\u4E2D\u6587\u5B57", u"\u4E2D\u6587|\u5B57", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " height " << c.areaHeight);
        LayoutSettings s = VerticalFrame(100, c.areaHeight);
        s.compositorFlag = c.flag;
        LayoutText text(s, LayoutPair::Vertical);
        CKvGlyphCompParagraph* p = text.AddText(c.text);
        text.Layout();
        EXPECT_EQ(c.columns, LayoutText::RowTexts(p));
        EXPECT_NEAR(c.height, p->GetHeight(), 1e-9);
    }
}

// The characters of a paragraph share one cell, from their greatest ascent to their greatest descent, each
// on the cell's baseline and in the middle of the column, so that a column's characters follow one another
// by one advance whatever their ink: a narrow "a" 4 high (3 above its baseline) under a wide character 10 by
// 10 (7.5 above) is 2.5 in and 4.5 down in its cell of 10, and "b" starts the next cell.
TEST(VerticalLayout, CharactersStandInTheMiddleOfTheirCells) {
    LayoutText text(VerticalFrame(100, 100), LayoutPair::Vertical);
    CKvGlyphCompParagraph* p = text.AddText(u"\u4E2Dab", [](std::size_t k, KvTestCharMetrics& m) {
        if (k == 1)
            m.height = 4;
        m.baseRatio = 0.75;
    });
    text.Layout();
    EXPECT_TRUE(PositionsAre(p, {{0, 0}, {2.5, -14.5}, {2.5, -20}}));
    EXPECT_NEAR(30.0, p->GetHeight(), 1e-9);
    EXPECT_NEAR(10.0, p->GetWidth(), 1e-9);
}

// Regression: a column that a glyph taller than every earlier column opened did not count towards the
// paragraph's height, so the paragraph was shorter than its own glyphs.
TEST(VerticalLayout, AParagraphIsAsTallAsItsLongestColumn) {
    LayoutText text(VerticalFrame(100, 15), LayoutPair::Vertical);
    CKvGlyphCompParagraph* p = text.AddText(u"ab", [](std::size_t k, KvTestCharMetrics& m) {
        if (k == 1)
            m.height = 30;
    });
    text.Layout();
    EXPECT_EQ(u"a|b", LayoutText::RowTexts(p));
    EXPECT_NEAR(30.0, p->GetHeight(), 1e-9);
}

// The paragraphs of a chapter run from right to left one line distance apart from the frame's right edge
// (in edit state the frame's top-left corner is at 0, whatever the alignment); the alignment's row puts each
// paragraph at the top, the middle or the bottom of the frame; the chapter is as high as its tallest
// paragraph.
TEST(VerticalLayout, ParagraphsRunRightToLeftAlignedInTheFrame) {
    struct Case {
        int align;
        double right; // the right edge of the first paragraph
        double y[3];  // the paragraphs' tops
    };
    // Paragraphs of 1, 3 and 2 glyphs: 10, 30 and 20 high, each 5 wide; the block is 15 + 2 line distances.
    const double block = 15 + 2 * kLineDist;
    const Case cases[] = {
        {0, 100, {0, 0, 0}},
        {1, 100, {0, 0, 0}},
        {2, 100, {0, 0, 0}},
        {4, 100, {-40 + 5, -40 + 15, -40 + 10}},
        {8, 100, {-80 + 10, -80 + 30, -80 + 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        LayoutText text(VerticalFrame(100, 80, c.align), LayoutPair::Vertical);
        CKvGlyphCompParagraph* p[] = {text.AddText(u"a"), text.AddText(u"bcd"), text.AddText(u"ef")};
        text.Layout();
        for (int k = 0; k < 3; ++k) {
            const RootPos pos = RelativeOf(p[k]);
            EXPECT_NEAR(c.right - 5 - k * (5 + kLineDist), pos.x, 1e-9) << k;
            EXPECT_NEAR(c.y[k], pos.y, 1e-9) << k;
        }
        EXPECT_NEAR(30.0, text.Chapter().GetHeight(), 1e-9);
        EXPECT_NEAR(block, text.Chapter().GetWidth(), 1e-9);
    }
}

// Outside edit state the insertion point is the frame's corner, edge midpoint or centre that the alignment
// names: its row moves the frame's top, and the first column stands at the frame's right edge.
TEST(VerticalLayout, OutsideEditStateTheInsertionPointAnchorsTheFrame) {
    struct Case {
        int align;
        double right;
    };
    const Case cases[] = {{6, 7 + 100}, {7, 7 + 50}, {8, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        LayoutSettings s = VerticalFrame(100, 80, c.align);
        s.editState = false;
        LayoutText text(s, LayoutPair::Vertical);
        text.Chapter().SetRelativePos(7.0, 3.0);
        CKvGlyphCompParagraph* p = text.AddText(u"ab");
        text.Layout();
        // Bottom: the top lies at y + 80, the paragraph's bottom at y.
        EXPECT_NEAR(3.0 + 80 - 80 + 20, RelativeOf(p).y, 1e-9);
        EXPECT_NEAR(c.right - 5, RelativeOf(p).x, 1e-9);
    }
}

// The last column of a paragraph of several columns is aligned by the alignment's row inside the paragraph's
// height; the columns before keep their top.
TEST(VerticalLayout, TheLastColumnFollowsTheAlignmentRow) {
    struct Case {
        int align;
        double lastTop;
    };
    const Case cases[] = {{0, 0}, {3, -5}, {5, -5}, {6, -10}, {8, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        LayoutText text(VerticalFrame(100, 20, c.align), LayoutPair::Vertical);
        CKvGlyphCompParagraph* p = text.AddText(u"abc");
        text.Layout();
        ASSERT_EQ(2, p->GetRowCount());
        EXPECT_NEAR(0.0, RelativeOf(p->GetChildList().front()).y, 1e-9);
        EXPECT_NEAR(c.lastTop, RelativeOf(p->GetChildList().back()).y, 1e-9);
    }
}

// In columns every glyph has a selection band of its own: from its cell's top down over its step (its cell
// and the character spacing); the bands of a last column follow its alignment, and in fit mode 1 the glyphs
// as the chapter presses them.
TEST(VerticalLayout, EveryGlyphOfAColumnHasABandOfItsOwn) {
    struct Band {
        double top;
        double height;
    };
    struct Case {
        int align;
        int fitMode;
        double areaHeight;
        std::vector<Band> bands; // of "abc" (columns "ab" and "c" when wrapped), then of "de"
    };
    // h 10 and a spacing of 1: a step of 11; "abc" is 21 high, its last column 10.
    const Case cases[] = {
        {0, 0, 25, {{0, 11}, {-11, 11}, {0, 11}, {0, 11}, {-11, 11}}},
        {3, 0, 25, {{0, 11}, {-11, 11}, {-5.5, 11}, {0, 11}, {-11, 11}}},
        {6, 0, 25, {{0, 11}, {-11, 11}, {-11, 11}, {0, 11}, {-11, 11}}},
        // Pressed into 16: "abc" (32 long) by 0.5 and "de" (21) by less, the chapter by the smaller.
        {0, 1, 16, {{0, -1}, {-5.5, -1}, {-11, -1}, {0, -1}, {-5.5, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << " fit mode " << c.fitMode);
        LayoutSettings s = VerticalFrame(100, c.areaHeight, c.align);
        s.charSpace = 0.1;
        s.fitMode = c.fitMode;
        LayoutText text(s, LayoutPair::Vertical);
        CKvGlyphCompParagraph* p[] = {text.AddText(u"abc"), text.AddText(u"de")};
        text.Layout();
        std::vector<const CKvGlyph*> glyphs;
        for (const CKvGlyphCompParagraph* paragraph : p)
            glyphs.insert(glyphs.end(), paragraph->GetChildList().begin(), paragraph->GetChildList().end());
        ASSERT_EQ(c.bands.size(), glyphs.size());
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
            EXPECT_NEAR(c.bands[k].top, glyphs[k]->GetHighlightTop(), 1e-9) << k;
            if (c.bands[k].height >= 0.0) {
                EXPECT_NEAR(c.bands[k].height, glyphs[k]->GetHighlightHeight(), 1e-9) << k;
            }
        }
    }
}

// A glyph of a column keeps its band until the paragraph is laid out again, whatever is removed or inserted
// before it (the caret is placed by the band while an edit is under way); a glyph the layout has not placed
// has none.
TEST(VerticalLayout, AGlyphKeepsItsBandUntilTheNextLayout) {
    LayoutSettings s = VerticalFrame(100, 25);
    s.charSpace = 0.1;
    LayoutText text(s, LayoutPair::Vertical);
    CKvGlyphCompParagraph* p = text.AddText(u"abcd");
    text.Layout();
    std::vector<CKvGlyph*> glyphs(p->GetChildList().begin(), p->GetChildList().end());
    p->Remove(glyphs[0]);
    auto* inserted = new CKvGlyph();
    p->Insert(nullptr, inserted);
    const double tops[] = {-11, 0, -11};
    for (std::size_t k = 1; k < glyphs.size(); ++k) {
        EXPECT_NEAR(tops[k - 1], glyphs[k]->GetHighlightTop(), 1e-9) << k;
        EXPECT_NEAR(11.0, glyphs[k]->GetHighlightHeight(), 1e-9) << k;
    }
    EXPECT_EQ(0.0, inserted->GetHighlightHeight());
    p->Remove(inserted);
    text.Layout();
    EXPECT_NEAR(0.0, glyphs[1]->GetHighlightTop(), 1e-9) << "the first glyph now";
    EXPECT_NEAR(-11.0, glyphs[2]->GetHighlightTop(), 1e-9);
}

// Regression: a chapter without a frame placed only its first paragraph; the others kept whatever position
// they had. Every paragraph is placed, from right to left, the block starting at x = 0.
TEST(VerticalLayout, AChapterWithoutAFramePlacesEveryParagraph) {
    LayoutText text(VerticalFrame(0, 0, 2), LayoutPair::Vertical);
    CKvGlyphCompParagraph* p[] = {text.AddText(u"\u4E2D\u6587"), text.AddText(u"abc"), text.AddText(u"d")};
    for (CKvGlyphCompParagraph* paragraph : p)
        paragraph->SetRelativePos(99.0, 99.0);
    text.Layout();
    const double block = 10 + 5 + 5 + 2 * kLineDist;
    EXPECT_NEAR(block - 10, RelativeOf(p[0]).x, 1e-9);
    EXPECT_NEAR(block - 15 - kLineDist, RelativeOf(p[1]).x, 1e-9);
    EXPECT_NEAR(0.0, RelativeOf(p[2]).x, 1e-9);
    for (CKvGlyphCompParagraph* paragraph : p)
        EXPECT_NEAR(0.0, RelativeOf(paragraph).y, 1e-9);
    EXPECT_NEAR(30.0, text.Chapter().GetHeight(), 1e-9);
    EXPECT_NEAR(block, text.Chapter().GetWidth(), 1e-9);
}

// In fit mode 1 each paragraph is one column pressed into the frame height; the chapter presses all of them
// by the smallest ratio, which becomes its own.
TEST(VerticalLayout, FitModeOnePressesEveryParagraphByTheSmallestRatio) {
    LayoutSettings s = VerticalFrame(100, 40);
    s.fitMode = 1;
    LayoutText text(s, LayoutPair::Vertical);
    CKvGlyphCompParagraph* a = text.AddText(u"abcde");    // 50 long: 0.8
    CKvGlyphCompParagraph* b = text.AddText(u"abcdefgh"); // 80 long: 0.5
    CKvGlyphCompParagraph* c = text.AddText(u"ab");       // fits: 1
    text.Layout();
    EXPECT_NEAR(0.8, a->GetYPressRatio(), 1e-9);
    EXPECT_NEAR(0.5, b->GetYPressRatio(), 1e-9);
    EXPECT_NEAR(1.0, c->GetYPressRatio(), 1e-9);
    EXPECT_NEAR(0.5, text.Chapter().GetYPressRatio(), 1e-9);
    for (CKvGlyphCompParagraph* p : {a, b, c}) {
        ASSERT_EQ(1, p->GetRowCount());
        double depth = 0.0;
        for (const CKvGlyph* g : p->GetChildList()) {
            EXPECT_NEAR(-depth, RelativeOf(g).y, 1e-9);
            depth += 5.0;
        }
    }
    // A paragraph's width is its own ratio's column width, pressed again by the chapter's.
    EXPECT_NEAR(5 * 0.8 * 0.5, a->GetWidth(), 1e-9);
    EXPECT_NEAR(5 * 1.0 * 0.5, c->GetWidth(), 1e-9);
}

// Regression: in fit mode 1 a paragraph without a line width (a text without a frame) lost every glyph from
// the layout. It keeps one column at its natural length.
TEST(VerticalLayout, FitModeOneWithoutALineWidthKeepsTheGlyphs) {
    LayoutSettings s;
    s.fitMode = 1;
    LayoutText text(s, LayoutPair::Vertical);
    CKvGlyphCompParagraph* p = text.AddText(u"abc");
    text.Layout();
    EXPECT_EQ(u"abc", LayoutText::RowTexts(p));
    EXPECT_TRUE(PositionsAre(p, {{0, 0}, {0, -10}, {0, -20}}));
    EXPECT_NEAR(30.0, p->GetHeight(), 1e-9);
}

// Other fit modes keep one column; an empty paragraph keeps its height.
TEST(VerticalLayout, NoWrapKeepsOneColumnAndAnEmptyParagraphItsHeight) {
    LayoutSettings s = VerticalFrame(100, 15);
    s.fitMode = 2;
    LayoutText text(s, LayoutPair::Vertical);
    CKvGlyphCompParagraph* p = text.AddText(u"abc");
    CKvGlyphCompParagraph* empty = text.AddText(u"");
    empty->SetHeight(7.0);
    text.Layout();
    EXPECT_EQ(u"abc", LayoutText::RowTexts(p));
    EXPECT_NEAR(30.0, p->GetHeight(), 1e-9);
    EXPECT_NEAR(5.0, p->GetWidth(), 1e-9);
    EXPECT_NEAR(7.0, empty->GetHeight(), 1e-9);
    // A negative line width is refused and changes nothing.
    CKvCompositorParagraphVer compositor;
    std::vector<CKvGlyph*> starts;
    std::vector<CKvGlyph*> ends;
    p->SetLineWidth(-1.0);
    EXPECT_FALSE(compositor.Compose(p, starts, ends));
    EXPECT_FALSE(compositor.AdjustAlign(nullptr));
}

// The vertical variant of the product rule: no start-of-paragraph case, the dimension-like composites class
// 21 with a break allowed, and the Western and wide characters staying only after the listed classes.
TEST(VerticalLayout, TheVerticalRuleClassifiesGlyphs) {
    struct Case {
        const char* name;
        CKvGlyph* glyph;
        int prev;
        int prevPrev;
        int cls;
        int flag;
    };
    LayoutText text;
    auto ch = [&text](char16_t code) { return KvMakeTestChar(code, text.MetricsOf(code)); };
    const Case cases[] = {
        {"digit at the start", ch(u'1'), BREAKCLASS_START, BREAKCLASS_START, BREAKCLASS_DIGIT,
         BREAKFLAG_BREAK},
        {"digit after a digit", ch(u'1'), BREAKCLASS_DIGIT, BREAKCLASS_START, BREAKCLASS_DIGIT,
         BREAKFLAG_STAY},
        {"digit after 2 .", ch(u'1'), BREAKCLASS_POINT, BREAKCLASS_DIGIT, BREAKCLASS_DIGIT, BREAKFLAG_STAY},
        {"digit after a .", ch(u'1'), BREAKCLASS_POINT, BREAKCLASS_LETTER, BREAKCLASS_DIGIT, BREAKFLAG_BREAK},
        {"R after a letter", ch(u'R'), BREAKCLASS_LETTER, 0, BREAKCLASS_RADIUS, BREAKFLAG_STAY},
        {"letter at the start", ch(u'a'), BREAKCLASS_START, 0, BREAKCLASS_LETTER, BREAKFLAG_BREAK},
        {"% after a digit", ch(u'%'), BREAKCLASS_DIGIT, 0, BREAKCLASS_PERCENT, BREAKFLAG_STAY},
        {"- after a letter", ch(u'-'), BREAKCLASS_LETTER, 0, BREAKCLASS_MINUS, BREAKFLAG_BREAK},
        {"+ after an opening", ch(u'+'), BREAKCLASS_OPENING, 0, BREAKCLASS_PLUS, BREAKFLAG_STAY},
        {"space at the start", ch(u' '), BREAKCLASS_START, 0, BREAKCLASS_SPACE, BREAKFLAG_BREAK},
        {"( at the start", ch(u'('), BREAKCLASS_START, 0, BREAKCLASS_OPENING, BREAKFLAG_BREAK},
        {") after a closing", ch(u')'), BREAKCLASS_CLOSING, 0, BREAKCLASS_CLOSING, BREAKFLAG_BREAK},
        {"other Western", ch(u'#'), BREAKCLASS_LETTER, 0, BREAKCLASS_OTHER, BREAKFLAG_BREAK},
        {"wide after an opening", ch(u'\u4E2D'), BREAKCLASS_OPENING, 0, BREAKCLASS_WIDE, BREAKFLAG_STAY},
        {"wide at the start", ch(u'\u4E2D'), BREAKCLASS_START, 0, BREAKCLASS_WIDE, BREAKFLAG_BREAK},
        {"wide opening", ch(u'\u300C'), BREAKCLASS_START, 0, BREAKCLASS_OPENING, BREAKFLAG_BREAK},
        {"wide closing", ch(u'\u3002'), BREAKCLASS_WIDE, 0, BREAKCLASS_CLOSING, BREAKFLAG_STAY},
        {"fraction after a digit", new KvTestCompChar(COMPCHAR_FRACTION), BREAKCLASS_DIGIT, 0,
         BREAKCLASS_FRACTION, BREAKFLAG_STAY},
        {"fraction at the start", new KvTestCompChar(COMPCHAR_FRACTION), BREAKCLASS_START, 0,
         BREAKCLASS_FRACTION, BREAKFLAG_BREAK},
        {"roughness", new KvTestCompChar(COMPCHAR_ROUGH), BREAKCLASS_START, 0, BREAKCLASS_ROUGH,
         BREAKFLAG_BREAK},
        {"weld", new KvTestCompChar(COMPCHAR_WELD), BREAKCLASS_LETTER, 0, BREAKCLASS_VERTICAL_COMP,
         BREAKFLAG_BREAK},
        {"geometric tolerance", new KvTestCompChar(COMPCHAR_GEOTOL), BREAKCLASS_LETTER, 0,
         BREAKCLASS_VERTICAL_COMP, BREAKFLAG_BREAK},
        {"dimension", new KvTestCompChar(COMPCHAR_DIM), BREAKCLASS_LETTER, 0, BREAKCLASS_VERTICAL_COMP,
         BREAKFLAG_BREAK},
        {"unknown kind", new KvTestCompChar(7), BREAKCLASS_LETTER, 0, BREAKCLASS_NONE, BREAKFLAG_NONE},
    };
    CKvCompositorParagraphVer compositor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int flag = BREAKFLAG_NONE;
        EXPECT_EQ(c.cls, compositor.JudgeCharState(c.glyph, c.prev, c.prevPrev, flag));
        EXPECT_EQ(c.flag, flag);
        delete c.glyph;
    }
}
