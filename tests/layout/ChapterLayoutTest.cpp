// The chapter layout: paragraphs stacked by exact or minimum spacing, the chapter height of both rules, the
// frame's anchor by the nine alignments in and outside edit state, vertical compression into the frame in fit
// mode 1, and chapters without a frame.
#include "tests/layout/LayoutFixture.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/GlyphAtt.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPitch = 16.67; // 1.667 h

RootPos RelativeOf(const CKvGlyph* glyph) {
    RootPos pos{0.0, 0.0};
    glyph->GetRelativePos(pos.x, pos.y);
    return pos;
}

// A paragraph of Western characters whose first glyph is twice as high (ascent 16, descent 4).
CKvGlyphCompParagraph* AddTallText(LayoutText& text, std::u16string_view chars) {
    return text.AddText(chars, [](std::size_t k, KvTestCharMetrics& m) {
        if (k == 0)
            m.height *= 2.0;
    });
}

// The first glyph with a left bearing of 2.
void FirstBearsLeft(std::size_t k, KvTestCharMetrics& m) {
    if (k == 0)
        m.leftBearing = 2.0;
}

LayoutSettings Framed(double width, double height) {
    LayoutSettings s;
    s.areaWidth = width;
    s.areaHeight = height;
    return s;
}

} // namespace

TEST(ChapterLayout, AChapterWithoutParagraphsIsNotLaidOut) {
    LayoutText text(Framed(60, 40));
    text.Chapter().SetHeight(5.0);
    text.Chapter().SetWidth(6.0);
    CKvCompositorChapter compositor;
    EXPECT_FALSE(compositor.Compose(&text.Chapter()));
    EXPECT_FALSE(compositor.ComposeByAcadRule(&text.Chapter()));
    EXPECT_EQ(5.0, text.Chapter().GetHeight());
    EXPECT_EQ(6.0, text.Chapter().GetWidth());
    EXPECT_EQ(0.0, compositor.GetChapterHeightByOYRRule(&text.Chapter()));
    // A node that is no chapter, and none at all.
    CKvGlyphCompParagraph* p = text.AddText(u"ab");
    EXPECT_FALSE(compositor.ComposeByOYRRule(p));
    EXPECT_FALSE(compositor.Compose(nullptr));
    text.Chapter().SetLineWidth(-1.0);
    EXPECT_FALSE(compositor.Compose(&text.Chapter()));
}

// Regression: a chapter without a frame (area width or height not above 0) placed only its first paragraph
// and took its size; the other paragraphs overlapped it. Every paragraph is stacked by the spacing rules of a
// framed chapter, from (0, 0); the chapter is as high as the block and as wide as its widest paragraph, and a
// centred or right-aligned text stands each paragraph in the middle of that width or at its right.
TEST(ChapterLayout, AChapterWithoutAFrameStacksEveryParagraph) {
    struct Case {
        const char* name;
        double areaWidth;
        double areaHeight;
        int compositorFlag;
        int yIntStyle;
        int align;
        double secondY; // the tall second paragraph (ascent 16); the third follows one pitch below it
    };
    const Case cases[] = {
        {"no frame, minimum spacing", 0, 0, 0, 0, 0, -8 - 21.33 + 16},
        {"no frame height", 100, 0, 0, 0, 4, -8 - 21.33 + 16},
        {"no frame width, exact spacing", 0, 40, 1, 1, 8, -8 - kPitch + 16},
    };
    for (const Case& c : cases) {
        LayoutSettings s = Framed(c.areaWidth, c.areaHeight);
        s.compositorFlag = c.compositorFlag;
        s.yIntStyle = c.yIntStyle;
        s.align = c.align;
        s.editState = false;
        LayoutText text(s);
        text.Chapter().SetRelativePos(100.0, 50.0);
        CKvGlyphCompParagraph* first = text.AddText(u"ab");
        CKvGlyphCompParagraph* second = AddTallText(text, u"中文字");
        CKvGlyphCompParagraph* third = text.AddText(u"c");
        text.Layout();
        // Each paragraph stands in the widest (30) by the alignment's column: "ab" is 10 wide, "c" 5.
        const double shift = c.align % 3 / 2.0;
        EXPECT_DOUBLE_EQ(shift * (30.0 - 10.0), RelativeOf(first).x) << c.name;
        EXPECT_DOUBLE_EQ(0.0, RelativeOf(first).y) << c.name;
        EXPECT_DOUBLE_EQ(0.0, RelativeOf(second).x) << c.name;
        EXPECT_NEAR(c.secondY, RelativeOf(second).y, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(shift * (30.0 - 5.0), RelativeOf(third).x) << c.name;
        const double thirdY = c.secondY - 16 - kPitch + 8;
        EXPECT_NEAR(thirdY, RelativeOf(third).y, 1e-9) << c.name;
        EXPECT_NEAR(-thirdY + 10.0, text.Chapter().GetHeight(), 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(30.0, text.Chapter().GetWidth()) << c.name;
    }

    // One paragraph keeps its place and size, its widest row's left space added to the width.
    LayoutText text;
    CKvGlyphCompParagraph* p = text.AddText(u"ab", FirstBearsLeft);
    text.Layout();
    EXPECT_DOUBLE_EQ(0.0, RelativeOf(p).y);
    EXPECT_DOUBLE_EQ(8.0, p->GetWidth());
    EXPECT_DOUBLE_EQ(10.0, text.Chapter().GetWidth());
    EXPECT_DOUBLE_EQ(10.0, text.Chapter().GetHeight());
}

// Paragraphs follow one line distance apart with exact spacing; with minimum spacing at least that far, and
// as far as the previous descent, the next ascent and 0.333 h need, widened by the factor's difference from
// 1.667. An empty first paragraph advances the block by h.
TEST(ChapterLayout, ParagraphSpacing) {
    struct Case {
        const char* name;
        int compositorFlag;
        int yIntStyle;
        double lineSpace;
        bool tallSecond;
        bool emptyFirst;
        double secondY;
        double height;
    };
    const Case cases[] = {
        {"minimum", 0, 0, 1.667, false, false, -kPitch, 8 + kPitch + 2},
        {"minimum, tall", 0, 0, 1.667, true, false, -(8 + 21.33 - 16), 8 + 21.33 + 4},
        {"minimum, tall, factor 2", 0, 0, 2.0, true, false, -(8 + 21.33 + 3.33 - 16), 8 + 21.33 + 3.33 + 4},
        {"exact, tall, factor 2", 1, 1, 2.0, true, false, -(8 + 20 - 16), 8 + 20 + 4},
        {"exact, uniform", 1, 1, 1.667, false, false, -kPitch, 8 + kPitch + 2},
        {"AutoCAD minimum", 1, 0, 1.667, true, false, -(8 + 21.33 - 16), 8 + 21.33 + 4},
        {"empty first paragraph", 0, 0, 1.667, false, true, -(10 + kPitch - 8), 10 + kPitch + 2},
        {"empty first paragraph, exact", 1, 1, 1.667, false, true, -(10 + kPitch - 8), 10 + kPitch + 2},
    };
    for (const Case& c : cases) {
        LayoutSettings s = Framed(100, 100);
        s.compositorFlag = c.compositorFlag;
        s.yIntStyle = c.yIntStyle;
        s.lineSpace = c.lineSpace;
        LayoutText text(s);
        CKvGlyphCompParagraph* first = text.AddText(c.emptyFirst ? u"" : u"ab");
        CKvGlyphCompParagraph* second = c.tallSecond ? AddTallText(text, u"cd") : text.AddText(u"cd");
        text.Layout();
        EXPECT_DOUBLE_EQ(0.0, RelativeOf(first).y) << c.name;
        EXPECT_NEAR(c.secondY, RelativeOf(second).y, 1e-9) << c.name;
        EXPECT_NEAR(c.height, text.Chapter().GetHeight(), 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(10.0, text.Chapter().GetWidth()) << c.name;
    }
}

// The natural height of the block; with minimum spacing the one paragraph's external leading is taken off by
// the product rule always, by the AutoCAD rule for a centred single row.
TEST(ChapterLayout, ChapterHeight) {
    struct Case {
        const char* name;
        int yIntStyle;
        int align;
        double areaWidth;
        std::u16string_view second; // empty: one paragraph
        double acad;
        double product;
    };
    const Case cases[] = {
        {"one row, left", 0, 0, 0, u"", 10, 8.5},
        {"one row, centred", 0, 4, 0, u"", 8.5, 8.5},
        {"two rows, centred", 0, 4, 10, u"", 8 + kPitch + 2, 8 + kPitch + 2 - 1.5},
        {"exact spacing", 1, 4, 0, u"", 10, 10},
        {"two paragraphs", 0, 4, 0, u"cd", 8 + kPitch + 2, 8 + kPitch + 2},
        {"two paragraphs, exact", 1, 0, 0, u"cd", 8 + kPitch + 2, 8 + kPitch + 2},
    };
    for (const Case& c : cases) {
        LayoutSettings s;
        s.yIntStyle = c.yIntStyle;
        s.align = c.align;
        s.areaWidth = c.areaWidth;
        LayoutText text(s);
        text.AddText(u"中文", [](std::size_t, KvTestCharMetrics& m) { m.extLeading = 1.5; });
        if (!c.second.empty())
            text.AddText(c.second);
        text.Layout();
        CKvCompositorChapter compositor;
        EXPECT_NEAR(c.acad, compositor.GetChapterHeightByAcadRule(&text.Chapter()), 1e-9) << c.name;
        EXPECT_NEAR(c.product, compositor.GetChapterHeightByOYRRule(&text.Chapter()), 1e-9) << c.name;
    }
}

// Outside edit state the insertion point (the chapter's position) is the frame's corner, edge midpoint or
// centre that the alignment names; in edit state the frame's top-left corner lies at (0, 0). Each paragraph
// is aligned in the frame's width, the block in its height.
TEST(ChapterLayout, NineAlignments) {
    const double height = 8 + kPitch + 2;
    for (const bool edit : {false, true}) {
        const double ax[3] = {edit ? 0.0 : 100.0, edit ? 0.0 : 70.0, edit ? 0.0 : 40.0};
        const double ay[3] = {edit ? 0.0 : 50.0, edit ? 0.0 : 70.0, edit ? 0.0 : 90.0};
        for (int align = 0; align < 9; ++align) {
            const int column = align % 3;
            const int row = align / 3;
            LayoutSettings s = Framed(60, 40);
            s.align = align;
            s.editState = edit;
            LayoutText text(s);
            text.Chapter().SetRelativePos(100.0, 50.0);
            CKvGlyphCompParagraph* first = text.AddText(u"abcde");
            CKvGlyphCompParagraph* second = text.AddText(u"abc");
            text.Layout();
            const double top = ay[row] + (row == 1 ? (height - 40) / 2 : row == 2 ? height - 40 : 0.0);
            const double firstX = ax[column] + (column == 1 ? 30 - 12.5 : column == 2 ? 60 - 25 : 0.0);
            const double secondX = ax[column] + (column == 1 ? 30 - 7.5 : column == 2 ? 60 - 15 : 0.0);
            EXPECT_NEAR(firstX, RelativeOf(first).x, 1e-9) << "align " << align << " edit " << edit;
            EXPECT_NEAR(top, RelativeOf(first).y, 1e-9) << "align " << align << " edit " << edit;
            EXPECT_NEAR(secondX, RelativeOf(second).x, 1e-9) << "align " << align << " edit " << edit;
            EXPECT_NEAR(top - kPitch, RelativeOf(second).y, 1e-9) << "align " << align << " edit " << edit;
            EXPECT_NEAR(firstX, text.Chapter().GetOffSetX(), 1e-9) << "align " << align << " edit " << edit;
            EXPECT_NEAR(top, text.Chapter().GetOffSetY(), 1e-9) << "align " << align << " edit " << edit;
            EXPECT_NEAR(height, text.Chapter().GetHeight(), 1e-9) << "align " << align;
            EXPECT_DOUBLE_EQ(25.0, text.Chapter().GetWidth()) << "align " << align;
        }
    }
    // Bottom right: the block's bottom lies at the insertion point's y, each paragraph ends at its x.
    LayoutSettings s = Framed(60, 40);
    s.align = 8;
    s.editState = false;
    LayoutText text(s);
    text.Chapter().SetRelativePos(100.0, 50.0);
    CKvGlyphCompParagraph* p = text.AddText(u"abcde");
    text.AddText(u"abc");
    text.Layout();
    EXPECT_NEAR(50.0, text.Chapter().GetOffSetY() - text.Chapter().GetHeight(), 1e-9);
    EXPECT_NEAR(100.0, RelativeOf(p).x + p->GetWidth(), 1e-9);
}

// A centred paragraph was centred with its widest row's left space added to its width and then to its
// position, which put its ink half that space right of the middle, and its re-aligned last row a whole space.
// Its rows start their ink at its origin, so its ink, up to its last character's black box, is centred: the
// bearings at its ends leave no room of their own.
TEST(ChapterLayout, CentringPutsTheWidestRowsInkInTheMiddle) {
    const auto bearings = [](std::size_t k, KvTestCharMetrics& m) {
        if (k == 0)
            m.leftBearing = 2.0;
        if (k == 4)
            m.rightBearing = 3.0;
    };
    for (const int align : {0, 1}) {
        LayoutSettings s = Framed(60, 40);
        s.align = align;
        LayoutText text(s);
        CKvGlyphCompParagraph* p = text.AddText(u"abcde", bearings);
        text.Layout();
        EXPECT_DOUBLE_EQ(23.0, p->GetWidth());
        EXPECT_DOUBLE_EQ(2.0, p->GetMaxWideRowLeftSpace());
        // The ink reaches 23 - 3 = 20 right of the origin.
        EXPECT_DOUBLE_EQ(align == 1 ? 30 - 10.0 : 0.0, RelativeOf(p).x) << align;
        EXPECT_DOUBLE_EQ(align == 1 ? 30 - 10.0 : 0.0, text.Chapter().GetOffSetX()) << align;
        EXPECT_DOUBLE_EQ(23.0, text.Chapter().GetWidth()) << align;
    }
}

// A paragraph pressed into its frame (fit mode 1) is drawn narrower by the press, its last glyph's width and
// bearing too: its ink was centred as if that glyph kept its natural width, so that it stood left of the
// middle (a sign's text crossed the sign's side). Its ink, from its origin to 20 x the press, is centred: in
// a frame 20 wide, pressed across (20 / 23) and pressed down by a frame lower than the row.
TEST(ChapterLayout, APressedParagraphCentresItsDrawnInk) {
    const auto bearings = [](std::size_t k, KvTestCharMetrics& m) {
        if (k == 0)
            m.leftBearing = 2.0;
        if (k == 4)
            m.rightBearing = 3.0;
    };
    for (const double height : {40.0, 5.0}) {
        SCOPED_TRACE(height);
        LayoutSettings s = Framed(20, height);
        s.align = 1;
        s.fitMode = 1;
        LayoutText text(s);
        CKvGlyphCompParagraph* p = text.AddText(u"abcde", bearings);
        text.Layout();
        const double press = p->GetXPressRatio() * text.Chapter().GetYPressRatio();
        EXPECT_NEAR(height > 10 ? 20.0 / 23.0 : text.Chapter().GetYPressRatio(), press, 1e-12);
        EXPECT_LT(press, 1.0);
        EXPECT_NEAR(10.0 - 10.0 * press, RelativeOf(p).x, 1e-9);
    }
}

// The chapter re-aligns the last row of every paragraph of several rows in the paragraph's width.
TEST(ChapterLayout, TheLastRowOfAParagraphFollowsTheAlignment) {
    const double lastX[3] = {0, 5, 10};
    for (int align = 0; align < 9; ++align) {
        LayoutSettings s = Framed(25, 100);
        s.align = align;
        LayoutText text(s);
        CKvGlyphCompParagraph* p = text.AddText(u"ab cd ef");
        text.Layout();
        const double top = RootOf(p).y;
        EXPECT_TRUE(LayoutText::RowsAre(
            p, {{u"ab cd", 25, 0, top - 8}, {u" ef", 15, lastX[align % 3], top - 8 - kPitch}}))
            << "align " << align;
    }
}

// Fit mode 1 presses a block taller than the frame into it: the chapter's Y press ratio becomes frame height
// / block height, every paragraph is laid out again pressed by it (and pressed horizontally into the width),
// and the gaps between paragraphs shrink by the ratio.
TEST(ChapterLayout, FitModeOnePressesTheBlockIntoTheFrame) {
    LayoutSettings s = Framed(100, 20);
    s.fitMode = 1;
    LayoutText text(s);
    CKvGlyphCompParagraph* first = text.AddText(u"abcdefghijklmnopqrstuvwxyzabcd");
    CKvGlyphCompParagraph* second = text.AddText(u"cd");
    text.Layout();
    const double ratio = 20.0 / (8 + kPitch + 2);
    EXPECT_NEAR(ratio, text.Chapter().GetYPressRatio(), 1e-12);
    EXPECT_NEAR(100.0 / (150.0 * ratio), first->GetXPressRatio(), 1e-12);
    EXPECT_DOUBLE_EQ(1.0, second->GetXPressRatio());
    CComVariant stored;
    ASSERT_EQ(0, first->GetChildList().front()->GetAttributeInMap(GAID_RATIO, &stored));
    EXPECT_NEAR(100.0 / (150.0 * ratio), stored.dblVal, 1e-12);
    EXPECT_NEAR(-kPitch * ratio, RelativeOf(second).y, 1e-9);
    EXPECT_NEAR((8 + kPitch) * ratio + 2, text.Chapter().GetHeight(), 1e-9);
    // The glyphs advance by their width pressed by both ratios: the first paragraph just fills the width.
    EXPECT_NEAR(5.0 * ratio, RelativeOf(*std::next(second->GetChildList().begin())).x, 1e-9);
    EXPECT_NEAR(100.0 * 29 / 30, RelativeOf(first->GetChildList().back()).x, 1e-9);
    EXPECT_NEAR(100.0, first->GetWidth(), 1e-9);

    // Pressed paragraphs follow one pressed line distance apart, however tall they are.
    LayoutText tall(s);
    tall.AddText(u"ab");
    CKvGlyphCompParagraph* big = AddTallText(tall, u"cd");
    tall.Layout();
    const double tallRatio = 20.0 / (8 + 21.33 + 4);
    EXPECT_NEAR(tallRatio, tall.Chapter().GetYPressRatio(), 1e-12);
    EXPECT_NEAR(-(8 + kPitch - 16) * tallRatio, RelativeOf(big).y, 1e-9);
    EXPECT_NEAR((8 + kPitch) * tallRatio + 4, tall.Chapter().GetHeight(), 1e-9);

    // A block that fits keeps the ratio 1.
    LayoutSettings roomy = Framed(200, 100);
    roomy.fitMode = 1;
    LayoutText fits(roomy);
    fits.AddText(u"ab");
    CKvGlyphCompParagraph* p = fits.AddText(u"cd");
    fits.Layout();
    EXPECT_DOUBLE_EQ(1.0, fits.Chapter().GetYPressRatio());
    EXPECT_NEAR(-kPitch, RelativeOf(p).y, 1e-9);
}
