// The paragraph and its base CKvGlyphCompExt: compositor and line width, rows and row queries, neighbours in
// other rows, doors, copies, hit tests and the item picker.
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/layout/CKvCompositorParagraph.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A compositor that counts how many of its kind were destroyed.
class KvCountedCompositor : public CKvCompositor {
public:
    explicit KvCountedCompositor(int* destroyed) : m_pDestroyed(destroyed) {}
    ~KvCountedCompositor() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

TEST(GlyphCompExt, SetCompositorDestroysTheOneItReplaces) {
    int destroyed = 0;
    CKvGlyphCompParagraph paragraph;
    KvCountedCompositor* first = new KvCountedCompositor(&destroyed);
    paragraph.SetCompositor(first);
    paragraph.SetCompositor(first);
    EXPECT_EQ(0, destroyed);
    paragraph.SetCompositor(new KvCountedCompositor(&destroyed));
    EXPECT_EQ(1, destroyed);
    paragraph.SetCompositor(nullptr);
    EXPECT_EQ(2, destroyed);
    {
        CKvGlyphCompParagraph holder(new KvCountedCompositor(&destroyed));
        delete holder.GetCompositor();
    }
    EXPECT_EQ(3, destroyed) << "the destructor destroys no compositor";
}

TEST(GlyphCompExt, AParagraphTakesItsParentsLineWidth) {
    CKvGlyphCompChapter chapter;
    chapter.SetLineWidth(12.0);
    CKvGlyphCompParagraph* paragraph = new CKvGlyphCompParagraph();
    chapter.Insert(nullptr, paragraph);
    EXPECT_EQ(12.0, paragraph->GetLineWidth());
    CKvGlyph plain;
    paragraph->SetParent(&plain);
    EXPECT_EQ(12.0, paragraph->GetLineWidth()) << "a parent that is no container leaves it";
    paragraph->SetParent(&chapter);
}

TEST(GlyphParagraph, AnEmptyParagraph) {
    KvTestTree tree;
    tree.AddLine(u"a");
    CKvGlyphCompParagraph* empty = tree.AddParagraph();
    tree.AddLine(u"b");
    tree.Layout();
    EXPECT_EQ(0, empty->GetRowCount());
    EXPECT_EQ(0, empty->GetRowOrder(tree.Glyph(0, 0)));
    EXPECT_EQ(empty, empty->UpDoor(1.0, true));
    EXPECT_EQ(empty, empty->DownDoor(1.0, true));
    EXPECT_EQ(nullptr, empty->GetUpBrother(tree.Glyph(0, 0)));
    EXPECT_EQ(tree.Glyph(2, 0), empty->Right(false))
        << "Right always enters, and moves past an empty paragraph";
    EXPECT_EQ(empty, empty->GetLeftBrother(tree.Glyph(0, 0)));
    EXPECT_FALSE(empty->IsParaStartItem(nullptr));
    EXPECT_FALSE(empty->IsParaEndItem(nullptr));
    GlyphAtt att;
    empty->GetAllAttribute(att);
    EXPECT_EQ(2.5, att.dHeight);
    EXPECT_EQ(CString(u"Arial"), att.sEFontName);
    std::u16string text;
    empty->GetText(text);
    EXPECT_EQ(u"\r\n", text);
}

TEST(GlyphParagraph, ThePlainParagraphAttributesAreThoseOfItsLastGlyph) {
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = tree.AddLine(u"ab");
    tree.Glyph(0, 1)->SetAttribute(GAID_HEIGHT, CComVariant(6.0));
    GlyphAtt att;
    paragraph->GetAllAttribute(att);
    EXPECT_EQ(6.0, att.dHeight);
}

// "abcdef" in rows of three (line width 4) and the one-row paragraph "gh".
class GlyphParagraphRows : public ::testing::Test {
protected:
    GlyphParagraphRows() {
        tree.Chapter().SetLineWidth(4.0);
        tree.AddLine(u"abcdef");
        tree.AddLine(u"gh");
        tree.Layout();
    }
    CKvGlyph* G(std::size_t p, std::size_t i) { return tree.Glyph(p, i); }
    CKvGlyphCompParagraph* P(std::size_t p) { return tree.Paragraph(p); }
    KvTestTree tree;
};

TEST_F(GlyphParagraphRows, RowQueries) {
    CKvGlyphCompParagraph* p = P(0);
    EXPECT_EQ(2, p->GetRowCount());
    EXPECT_EQ(1, p->GetRowOrder(G(0, 2)));
    EXPECT_EQ(2, p->GetRowOrder(G(0, 3)));
    EXPECT_EQ(0, p->GetRowOrder(G(1, 0)));
    std::vector<CKvGlyph*> row{G(1, 0)};
    p->GetRowItem(2, row);
    EXPECT_EQ((std::vector<CKvGlyph*>{G(1, 0), G(0, 3), G(0, 4), G(0, 5)}), row) << "appended, not cleared";
    row.clear();
    p->GetRowItem(3, row);
    p->GetRowItem(0, row);
    EXPECT_TRUE(row.empty());
    EXPECT_TRUE(p->IsRowStartItem(G(0, 3)));
    EXPECT_TRUE(p->IsRowEndItem(G(0, 2)));
    EXPECT_FALSE(p->IsRowEndItem(G(0, 3)));
    EXPECT_TRUE(p->IsParaStartItem(G(0, 0)));
    EXPECT_TRUE(p->IsParaEndItem(G(0, 5)));
    EXPECT_FALSE(p->IsLastParagraph());
    EXPECT_TRUE(P(1)->IsLastParagraph());
    EXPECT_EQ(1.875, p->GetBaseYStart());
    EXPECT_EQ(4.375, p->GetBaseYEnd());
    EXPECT_EQ(0.625, p->GetDescentEnd());
}

TEST_F(GlyphParagraphRows, StaleRowsAnswerSafely) {
    CKvGlyphCompParagraph* p = P(0);
    p->Remove(G(0, 3));
    EXPECT_EQ(0, p->GetRowOrder(G(0, 3))) << "the row whose start is gone holds nothing";
    std::vector<CKvGlyph*> row;
    p->GetRowItem(2, row);
    EXPECT_TRUE(row.empty());
    EXPECT_EQ(1, p->GetRowOrder(G(0, 0)));
}

// Rows as a compositor may leave them: overlapping, reversed, or bounded by a glyph of another paragraph.
// Each child's row, in child order, is the first row that runs over it, read the same either way.
TEST_F(GlyphParagraphRows, RowOrdersOfOddRows) {
    CKvGlyphCompParagraph* p = P(0);
    CKvGlyph* stranger = G(1, 0);
    struct Case {
        std::vector<std::size_t> starts;
        std::vector<std::size_t> ends;
        std::vector<LONG> orders;
    };
    constexpr std::size_t kStranger = 99;
    const Case cases[] = {
        {{0, 3}, {2, 5}, {1, 1, 1, 2, 2, 2}},
        {{0, 1}, {3, 5}, {1, 1, 1, 1, 2, 2}},         // the second row starts inside the first
        {{4, 0}, {1, 2}, {2, 2, 2, 0, 0, 0}},         // the first row ends before it starts
        {{kStranger, 2}, {1, 4}, {0, 0, 2, 2, 2, 0}}, // a start of another paragraph
        {{1, 3}, {kStranger, 3}, {0, 0, 0, 2, 0, 0}}, // an end of another paragraph
        {{0, 2, 4}, {1, 3}, {1, 1, 2, 2, 0, 0}},      // a start without an end
        {{3, 0}, {5, 2}, {2, 2, 2, 1, 1, 1}},         // the second row comes before the first
    };
    for (const Case& c : cases) {
        const auto glyphs = [&](const std::vector<std::size_t>& at) {
            std::vector<CKvGlyph*> out;
            for (std::size_t i : at)
                out.push_back(i == kStranger ? stranger : G(0, i));
            return out;
        };
        p->GetRowStarts() = glyphs(c.starts);
        p->GetRowEnds() = glyphs(c.ends);
        EXPECT_EQ(c.orders, p->RowOrders());
        for (std::size_t i = 0; i < c.orders.size(); ++i)
            EXPECT_EQ(c.orders[i], p->GetRowOrder(G(0, i))) << "child " << i;
        const std::vector<std::vector<CKvGlyph*>> items = p->EveryRowItems();
        for (std::size_t r = 0; r < items.size(); ++r) {
            std::vector<CKvGlyph*> row;
            p->GetRowItem(static_cast<int>(r + 1), row);
            EXPECT_EQ(row, items[r]) << "row " << r + 1 << " read alone";
        }
        // Rows of another paragraph appended hold nothing: the same answers come from a paragraph of a few
        // rows and from one of many, which are walked differently.
        for (std::size_t pad = 1; pad <= 8; ++pad) {
            p->GetRowStarts() = glyphs(c.starts);
            p->GetRowEnds() = glyphs(c.ends);
            for (std::size_t i = 0; i < pad; ++i) {
                p->GetRowStarts().push_back(stranger);
                p->GetRowEnds().push_back(i % 2 == 0 ? stranger : G(0, 5));
            }
            EXPECT_EQ(c.orders, p->RowOrders()) << pad << " rows appended";
            std::vector<std::vector<CKvGlyph*>> padded = items;
            padded.resize(std::min(p->GetRowStarts().size(), p->GetRowEnds().size()));
            EXPECT_EQ(padded, p->EveryRowItems()) << pad << " rows appended";
        }
    }
}

TEST_F(GlyphParagraphRows, NeighboursInOtherRows) {
    EXPECT_EQ(nullptr, P(0)->GetUpBrother(G(0, 1)));
    EXPECT_EQ(G(0, 4), P(0)->GetDownBrother(G(0, 1)));
    EXPECT_EQ(G(0, 2), P(0)->GetUpBrother(G(0, 5)));
    EXPECT_EQ(nullptr, P(0)->GetDownBrother(G(0, 5)));
    EXPECT_EQ(nullptr, P(1)->GetUpBrother(G(1, 0)));
    EXPECT_EQ(nullptr, P(1)->GetDownBrother(G(1, 1))) << "a one-row paragraph has no rows above or below";
    EXPECT_EQ(G(0, 0), P(0)->GetDownBrother(G(1, 0))) << "a glyph in no row looks into the first row";
}

TEST_F(GlyphParagraphRows, DoorsAndTheNearestGlyph) {
    EXPECT_EQ(G(0, 0), P(0)->UpDoor(0.625, true)) << "of equal distances the earlier glyph";
    EXPECT_EQ(G(0, 1), P(0)->UpDoor(0.7, true));
    EXPECT_EQ(G(0, 5), P(0)->DownDoor(100.0, false));
    CKvGlyphCompParagraph unlaid;
    unlaid.Insert(nullptr, new CKvGlyph());
    EXPECT_EQ(nullptr, unlaid.UpDoor(0.0, true)) << "children but no rows";
}

TEST_F(GlyphParagraphRows, LeftBrothers) {
    KvTestCompChar* comp = new KvTestCompChar();
    P(1)->Insert(G(1, 0), comp);
    EXPECT_EQ(P(0), P(0)->GetLeftBrother(G(0, 0)));
    EXPECT_EQ(G(0, 0), P(0)->GetLeftBrother(G(0, 1)));
    EXPECT_EQ(comp, P(1)->GetLeftBrother(G(1, 2))) << "a closed composite is its own right door";
    CKvGlyph stranger;
    EXPECT_EQ(G(1, 2), P(1)->GetLeftBrother(&stranger)) << "a glyph that is no child lies past the end";
}

TEST_F(GlyphParagraphRows, CopyIsAnEmptyParagraph) {
    P(0)->SetXPressRatio(0.5);
    P(0)->SetYPressRatio(0.5);
    CKvGlyph* copy = P(0)->Copy();
    CKvGlyphCompParagraph* paragraph = dynamic_cast<CKvGlyphCompParagraph*>(copy);
    ASSERT_NE(nullptr, paragraph);
    EXPECT_EQ(0u, paragraph->GetChildCount());
    EXPECT_EQ(0, paragraph->GetRowCount());
    EXPECT_EQ(nullptr, paragraph->GetCompositor());
    EXPECT_EQ(0.0, paragraph->GetLineWidth());
    EXPECT_EQ(1.0, paragraph->GetXPressRatio());
    EXPECT_EQ(1.0, paragraph->GetYPressRatio());
    delete copy;
}

TEST_F(GlyphParagraphRows, RepairRunsOnlyAParagraphCompositor) {
    CKvGlyphCompParagraph* p = P(1);
    tree.AddChar(p, u'i');
    p->GetRowStarts().clear();
    int destroyed = 0;
    CKvGlyphCompParagraph* loose = new CKvGlyphCompParagraph(new KvCountedCompositor(&destroyed));
    tree.Chapter().Insert(p, loose);
    loose->Insert(nullptr, new CKvGlyph());
    loose->Repair();
    EXPECT_EQ(0, loose->GetRowCount());
    // The library's own paragraph compositor lays the paragraph out: its one glyph, which no line-break rule
    // classifies, stays in the first row.
    loose->SetCompositor(new CKvCompositorParagraph());
    EXPECT_EQ(1, destroyed);
    loose->Repair();
    EXPECT_EQ(1, loose->GetRowCount());
    loose->SetCompositor(nullptr);
    p->Repair();
    EXPECT_EQ(1, p->GetRowCount());
    EXPECT_EQ(G(1, 2), p->GetRowEnds().front());
}

TEST_F(GlyphParagraphRows, HitTestOfOrdinaryTextSharesTheGapBetweenParagraphs) {
    P(1)->SetRelativePos(0.0, -6.0);
    // The first paragraph covers y 0 to -5, the second -6 to -8.5: the gap of 1 is shared half and half.
    struct Case {
        std::size_t paragraph;
        double x;
        double y;
        bool hit;
    };
    const Case cases[] = {
        {0, 0.0, 0.0, true},    {0, 0.0, 0.1, false},    {0, 0.0, -5.5, true}, {0, 0.0, -5.6, false},
        {0, -0.1, -1.0, false}, {0, 1000.0, -1.0, true}, {1, 0.0, -5.5, true}, {1, 0.0, -5.4, false},
        {1, 0.0, -8.5, true},   {1, 0.0, -8.6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, P(c.paragraph)->HitTest(c.x, c.y)) << c.paragraph << " at " << c.x << " " << c.y;
}

TEST_F(GlyphParagraphRows, HitTestWithAFixedRowHeight) {
    tree.Text().m_dRowHeight = 4.0;
    tree.Text().m_iFitMode = 0;
    // Row 1's middle line: ascent 1.875, descent 0.625, so base = its last glyph's top (0) - 1.875 + 0.625.
    // The paragraph takes the height of its rows: 4 per row.
    EXPECT_TRUE(P(0)->HitTest(0.0, 0.75));
    EXPECT_FALSE(P(0)->HitTest(0.0, 0.8));
    EXPECT_EQ(8.0, P(0)->GetHeight());
    EXPECT_TRUE(P(0)->HitTest(0.0, -7.25));
    EXPECT_FALSE(P(0)->HitTest(0.0, -7.3));
    EXPECT_FALSE(P(0)->HitTest(4.1, -1.0)) << "the line width bounds x";
    EXPECT_TRUE(P(0)->HitTest(4.0, -1.0));
}

TEST(GlyphParagraph, HitTestWithAFixedRowHeightInFitMode) {
    KvTestTree tree;
    tree.Chapter().SetLineWidth(4.0);
    tree.AddLine(u"ab");
    tree.Layout();
    tree.Text().m_dRowHeight = 3.0;
    tree.Text().m_iFitMode = 1;
    CKvGlyphCompParagraph* p = tree.Paragraph(0);
    EXPECT_TRUE(p->HitTest(0.0, -3.0));
    EXPECT_TRUE(p->HitTest(4.0, 0.0));
    // Above the row, the second test with its small offset (H / 24) still takes it.
    EXPECT_TRUE(p->HitTest(0.0, 0.1));
    EXPECT_FALSE(p->HitTest(0.0, 0.2));
    EXPECT_FALSE(p->HitTest(4.1, -1.0));
}

TEST_F(GlyphParagraphRows, APointInThePargraphButOnNoGlyphPicksTheNearestRowEnd) {
    // With the next paragraph far below, the first one reaches down to -7.5, below its glyphs.
    P(1)->SetRelativePos(0.0, -10.0);
    KvGlyphList items;
    EXPECT_TRUE(P(0)->GetItemListByPos(50.0, -6.5, items));
    EXPECT_EQ((KvGlyphList{G(0, 5), P(0)}), items) << "the row end nearest in y: row 2's top is -2.5";
    items.clear();
    EXPECT_FALSE(P(0)->GetItemListByPos(1.5, -1.0, items)) << "a glyph was hit: the chapter asks on";
    EXPECT_EQ((KvGlyphList{G(0, 1), P(0)}), items);
    items.clear();
    EXPECT_FALSE(P(0)->GetItemListByPos(-1.0, -1.0, items));
    EXPECT_TRUE(items.empty());
}

} // namespace
