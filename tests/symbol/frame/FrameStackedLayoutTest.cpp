// The stacked frames in frame coordinates, measured with fixed metrics: the symbol column (letters merged
// or not, its outline beside the rows that have a symbol), the column layout with its merged cells,
// separators, column codes and cell keys, the row-by-row layout with its codes, the rows that count, and
// frames of four and five rows. Pieces are compared as lines of text in units of h.
#include "host/idl/IKvAttribData.h"
#include "src/symbol/frame/CKvFrameBuilder.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

using namespace pravel::symbol;
using Piece = KvFrameLayoutTest::Piece;

// The expected numbers in the tables are multiples of this value: a 4 there is 8 in the frame. A
// row is 2h high and the symbol column 2h wide. The cells in the column layout take 0.6h for each
// character plus 0.5h on both sides, so "0.100" needs 5 * 0.6 + 1 = 4h and "A" needs 1.6h.
constexpr double h = 2.0;

// The characters a cell shows: its markup without commands ("\...;") and braces.
std::string Visible(const std::u16string& i_Markup) {
    std::string out;
    for (std::size_t i = 0; i < i_Markup.size(); ++i) {
        // A command is skipped by putting i on its semicolon, and the loop's increment then steps
        // past it. "{\x1;j}" gives "j": both braces are dropped and nothing from the backslash to
        // the semicolon is kept. A command without a semicolon ends the text there.
        if (i_Markup[i] == u'\\') {
            const std::size_t semi = i_Markup.find(u';', i);
            if (semi == std::u16string::npos)
                break;
            i = semi;
        } else if (i_Markup[i] != u'{' && i_Markup[i] != u'}') {
            // The narrowing cast keeps the character only for ASCII, which is what the symbol
            // letters, digits and datums of these tests are.
            out += static_cast<char>(i_Markup[i]);
        }
    }
    return out;
}

// "T x y align text" or "L x1 y1 x2 y2" with " #code" for a tagged piece, coordinates in units of h.
std::string Describe(const Piece& i_Piece) {
    // snprintf cuts a longer description off instead of writing past the buffer, so a cell with
    // very long text would compare as a shortened line.
    char buf[128];
    // Adding 0 turns -0 into 0.
    auto u = [](double v) { return v / h + 0.0; };
    // %g prints six significant digits, which hides rounding noise from the layout's sums: a width
    // of 15.2 comes out as 7.6. Line ends keep the order in which they were drawn, so a line drawn
    // the other way round is a different string.
    if (i_Piece.kind == Piece::Text)
        std::snprintf(buf, sizeof buf, "T %g %g %d %s", u(i_Piece.a.x), u(i_Piece.a.y), i_Piece.iAlign,
                      Visible(i_Piece.text).c_str());
    else
        std::snprintf(buf, sizeof buf, "L %g %g %g %g", u(i_Piece.a.x), u(i_Piece.a.y), u(i_Piece.b.x),
                      u(i_Piece.b.y));
    std::string out = buf;
    // Code 0 means an untagged piece and adds nothing, so an expected string without "#" also
    // checks that the piece carries no tag.
    if (i_Piece.lCode != 0)
        out += " #" + std::to_string(i_Piece.lCode);
    return out;
}

// The tests fill this by position, so the order of the members matters: {true, false, true, true}
// merges symbols and datums and asks for columns. Reordering the members would change the cases
// without a compile error. Flags left out stay false.
struct Flags {
    bool mergeSymbol = false, mergeTol = false, mergeDatum = false, unitAlign = false, tol2 = false;
};

class FrameStackedLayoutTest : public KvFrameBuilderTest {
protected:
    // Each flag is written, the false ones too, so a case does not depend on what FrameStyle set
    // before.
    CComPtr<IKvGeoTolStyle> Style(const Flags& i_Flags) const {
        CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
        // VARIANT_TRUE is -1, not 1, so a C++ bool must not be cast straight to VARIANT_BOOL.
        // MergeSymbolCountsOnlyWhenItReadsTrue shows what a 1 does.
        auto vb = [](bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; };
        style->put_IsMergeSymbol(vb(i_Flags.mergeSymbol));
        style->put_IsMergeTolText(vb(i_Flags.mergeTol));
        style->put_IsMergeDatum(vb(i_Flags.mergeDatum));
        style->put_IsUnitAlign(vb(i_Flags.unitAlign));
        style->put_HasTol2(vb(i_Flags.tol2));
        return style;
    }
    // The block of the rows in the style; the pieces described.
    KvFrameBlock Build(IKvGeoTolStyle* i_ipStyle, std::initializer_list<IKvGeoTol*> i_Rows) {
        CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
        // The list holds raw pointers. Row objects made inside the braces of a call live until
        // that full expression ends, so they are still there while the rows are added and the
        // block is built.
        for (IKvGeoTol* row : i_Rows)
            rows->AddTail(row, nullptr);
        return Builder(i_ipStyle).BuildFrameBlock(rows, u"", u"");
    }
    // The order of drawing is kept, so comparing the whole list also fixes the sequence of the
    // pieces, not just their presence.
    std::vector<std::string> Described() const {
        std::vector<std::string> out;
        for (const Piece& p : Pieces(m_ipPieces))
            out.push_back(Describe(p));
        return out;
    }
    // The keys under which one text stands, for every text of the index.
    std::vector<std::set<LONG>> SharedKeys() const {
        // The index is turned round, from key to text into text to keys. Texts are told apart by
        // object, not by content: keys 3 and 8 on one merged "A" give {3, 8}, while two separate
        // cells that both show "A" give {3} and {8}. Keys run five to a row: row r, cell k has 5r
        // + k, with tolerance 1 as cell 1, tolerance 2 as cell 2 and the datums as cells 3 to 5.
        std::vector<std::set<LONG>> out;
        std::map<IKvDbEntity*, std::set<LONG>> by;
        for (const auto& [key, text] : m_Index)
            by[text.p].insert(key);
        for (const auto& [text, keys] : by)
            out.push_back(keys);
        // The map is ordered by object address, which differs from run to run. Sorting gives the
        // sets a fixed order that the tables can state.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(FrameStackedLayoutTest, TwoRowFramesPieceByPiece) {
    struct Case {
        const char* name;
        Flags flags;
        LONG upper, lower;
        const char16_t *tolA, *tolB, *datumA, *datumB;
        double width;
        std::vector<std::string> pieces;
        std::vector<std::set<LONG>> keys;
    };
    // Row r spans y from -2r to -2r - 2, so a cell of its own is centred at -2r - 1 and one merged
    // over both rows at -2. Symbol 9 shows the letter j and 14 shows none. In the first case the
    // width is 2 + 4 + 1.6 = 7.6. In the last case the upper row ends at 4 and the lower at 2 + 4
    // = 6, so the line between them, #10, runs to 6.
    const Case cases[] = {
        {"merged symbol, columns: equal datums merged, equal tolerances not",
         {true, false, true, true},
         9,
         9,
         u"0.1",
         u"0.1",
         u"A",
         u"A",
         7.6,
         {"T 1 -2 4 j", "L 0 0 2 0 #3", "L 2 0 2 -4", "L 2 -4 0 -4 #5", "L 0 -4 0 0 #4", "T 2.5 -1 3 0.100",
          "T 2.5 -3 3 0.100", "L 2 0 6 0", "L 6 0 6 -4 #11", "L 6 -4 2 -4 #21", "L 2 -2 6 -2", "T 6.5 -2 3 A",
          "L 6 0 7.6 0", "L 7.6 0 7.6 -4 #13", "L 7.6 -4 6 -4 #23"},
         {{1}, {3, 8}, {6}}},
        {"no symbols, columns, equal texts without merging: two cells and a separator each",
         {false, false, false, true},
         14,
         14,
         u"0.1",
         u"0.1",
         u"A",
         u"A",
         5.6,
         {"L 0 0 0 -4 #4", "T 0.5 -1 3 0.100", "T 0.5 -3 3 0.100", "L 0 0 4 0", "L 4 0 4 -4 #11",
          "L 4 -4 0 -4 #21", "L 0 -2 4 -2", "T 4.5 -1 3 A", "T 4.5 -3 3 A", "L 4 0 5.6 0",
          "L 5.6 0 5.6 -4 #13", "L 5.6 -4 4 -4 #23", "L 5.6 -2 4 -2"},
         {{1}, {3}, {6}, {8}}},
        {"the same symbol without merging: two letters, row by row",
         {},
         9,
         9,
         u"0.1",
         u"0.2",
         u"",
         u"",
         6,
         {"T 1 -1 4 j", "T 1 -3 4 j", "L 0 -2 2 -2", "L 0 0 2 0 #3", "L 2 0 2 -4", "L 2 -4 0 -4 #5",
          "L 0 -4 0 0 #4", "T 2.5 -1 3 0.100", "L 6 0 6 -2 #1", "T 2.5 -3 3 0.200", "L 6 -2 6 -4 #9",
          "L 2 0 6 0 #2", "L 2 -2 6 -2 #10", "L 2 -4 6 -4 #8"},
         {{1}, {6}}},
        {"only the upper symbol: its cell alone, row by row although columns are asked for",
         {false, false, false, true},
         9,
         14,
         u"0.1",
         u"0.2",
         u"",
         u"",
         6,
         {"T 1 -1 4 j", "L 0 0 2 0 #3", "L 2 0 2 -2", "L 2 -2 0 -2 #5", "L 0 -4 0 0 #4", "T 2.5 -1 3 0.100",
          "L 6 0 6 -2 #1", "T 0.5 -3 3 0.200", "L 4 -2 4 -4 #9", "L 2 0 6 0 #2", "L 0 -2 6 -2 #10",
          "L 0 -4 4 -4 #8"},
         {{1}, {6}}},
        {"only the lower symbol",
         {},
         14,
         9,
         u"0.1",
         u"0.2",
         u"",
         u"",
         6,
         {"T 1 -3 4 j", "L 0 -2 2 -2 #3", "L 2 -2 2 -4", "L 2 -4 0 -4 #5", "L 0 -4 0 0 #4",
          "T 0.5 -1 3 0.100", "L 4 0 4 -2 #1", "T 2.5 -3 3 0.200", "L 6 -2 6 -4 #9", "L 0 0 4 0 #2",
          "L 0 -2 6 -2 #10", "L 2 -4 6 -4 #8"},
         {{1}, {6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index belongs to the fixture and outlives one pass of the loop. It is emptied so
        // that SharedKeys reports the keys of this case alone.
        m_Index.clear();
        const KvFrameBlock block =
            Build(Style(c.flags), {Row(c.upper, c.tolA, c.datumA), Row(c.lower, c.tolB, c.datumB)});
        EXPECT_DOUBLE_EQ(block.width, c.width * h);
        EXPECT_DOUBLE_EQ(block.height, 4 * h);
        EXPECT_EQ(Described(), c.pieces);
        EXPECT_EQ(SharedKeys(), c.keys);
    }
}

TEST_F(FrameStackedLayoutTest, MergeSymbolCountsOnlyWhenItReadsTrue) {
    // The style keeps only -1 and 0: a put of 1 leaves the flag unset.
    CComPtr<IKvGeoTolStyle> style = Style({});
    // The cast goes round the conversion in Style, which would have written -1. Both symbols are
    // equal, so a set flag would give one letter at y -2 instead of letters at -1 and -3.
    style->put_IsMergeSymbol(static_cast<VARIANT_BOOL>(1));
    Build(style, {Row(9, u"0.1"), Row(9, u"0.2")});
    const std::vector<std::string> pieces = Described();
    // ASSERT ends the test when there are too few pieces, which keeps the two indexed reads below
    // within the vector.
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "T 1 -1 4 j");
    EXPECT_EQ(pieces[1], "T 1 -3 4 j");
}

// One letter stands at y -3, the middle of the 6h column. The last row has datum 2 but no datum 1:
// row by row, its cell follows the tolerance directly, from 6 to 8, yet its key stays 5 * 2 + 4 =
// 14, so the key names the compartment and not the place in the drawing.
TEST_F(FrameStackedLayoutTest, ThreeMergedSymbolsRowByRow) {
    const KvFrameBlock block =
        Build(Style({true}), {Row(1, u"0.1"), Row(1, u"0.2"), Row(1, u"0.3", u"", u"B")});
    EXPECT_DOUBLE_EQ(block.width, 8 * h);
    EXPECT_DOUBLE_EQ(block.height, 6 * h);
    const std::vector<std::string> expected = {
        "T 1 -3 4 c",       "L 0 0 2 0 #3",   "L 2 0 2 -6",       "L 2 -6 0 -6 #5", "L 0 -6 0 0 #4",
        "T 2.5 -1 3 0.100", "L 6 0 6 -2 #1",  "T 2.5 -3 3 0.200", "L 6 -2 6 -4 #9", "T 2.5 -5 3 0.300",
        "L 6 -4 6 -6",      "T 7 -5 4 B",     "L 8 -4 8 -6 #7",   "L 2 0 6 0 #2",   "L 2 -2 6 -2 #10",
        "L 2 -4 8 -4 #8",   "L 2 -6 8 -6 #6",
    };
    EXPECT_EQ(Described(), expected);
    EXPECT_EQ(SharedKeys(), (std::vector<std::set<LONG>>{{1}, {6}, {11}, {14}}));
}

TEST_F(FrameStackedLayoutTest, TheSymbolColumnOfThreeRows) {
    // The pieces before the first value cell: letters (align 4), the lines between symbol cells, the outline.
    struct Case {
        // P marks a row with a symbol and A a row without one; s and t stand for two different
        // symbols, so a repeated letter is a repeated symbol.
        const char* rows;
        LONG symbols[3];
        bool merge;
        std::vector<std::string> column;
        bool columns;
    };
    // The left edge #4 runs the full height in every case, while top #3 and bottom #5 follow the
    // first and the last row that has a symbol. With "A P P" the top lies at -2; with "P P A" the
    // bottom lies at -4. With "P A P" the right side is broken into two segments, leaving the
    // middle row open. Merging joins neighbouring rows only: "s s t" has one c centred at -2, "s t
    // s" keeps two.
    const Case cases[] = {
        {"P P P",
         {1, 2, 3},
         false,
         {"T 1 -1 4 c", "T 1 -3 4 e", "T 1 -5 4 g", "L 0 -2 2 -2", "L 0 -4 2 -4", "L 0 0 2 0 #3",
          "L 2 0 2 -6", "L 2 -6 0 -6 #5", "L 0 -6 0 0 #4"},
         true},
        {"P P A",
         {1, 2, 14},
         false,
         {"T 1 -1 4 c", "T 1 -3 4 e", "L 0 -2 2 -2", "L 0 0 2 0 #3", "L 2 0 2 -4", "L 2 -4 0 -4 #5",
          "L 0 -6 0 0 #4"},
         false},
        {"P A P",
         {1, 14, 3},
         false,
         {"T 1 -1 4 c", "T 1 -5 4 g", "L 0 0 2 0 #3", "L 2 0 2 -2", "L 2 -4 2 -6", "L 2 -6 0 -6 #5",
          "L 0 -6 0 0 #4"},
         false},
        {"P A A",
         {1, 14, 14},
         false,
         {"T 1 -1 4 c", "L 0 0 2 0 #3", "L 2 0 2 -2", "L 2 -2 0 -2 #5", "L 0 -6 0 0 #4"},
         false},
        {"A P P",
         {14, 2, 3},
         false,
         {"T 1 -3 4 e", "T 1 -5 4 g", "L 0 -4 2 -4", "L 0 -2 2 -2 #3", "L 2 -2 2 -6", "L 2 -6 0 -6 #5",
          "L 0 -6 0 0 #4"},
         false},
        {"A P A",
         {14, 2, 14},
         false,
         {"T 1 -3 4 e", "L 0 -2 2 -2 #3", "L 2 -2 2 -4", "L 2 -4 0 -4 #5", "L 0 -6 0 0 #4"},
         false},
        {"A A P",
         {14, 14, 3},
         false,
         {"T 1 -5 4 g", "L 0 -4 2 -4 #3", "L 2 -4 2 -6", "L 2 -6 0 -6 #5", "L 0 -6 0 0 #4"},
         false},
        {"A A A", {14, 14, 14}, false, {"L 0 0 0 -6 #4"}, true},
        {"s s t merged",
         {1, 1, 3},
         true,
         {"T 1 -2 4 c", "T 1 -5 4 g", "L 0 -4 2 -4", "L 0 0 2 0 #3", "L 2 0 2 -6", "L 2 -6 0 -6 #5",
          "L 0 -6 0 0 #4"},
         true},
        {"t s s merged",
         {3, 1, 1},
         true,
         {"T 1 -1 4 g", "T 1 -4 4 c", "L 0 -2 2 -2", "L 0 0 2 0 #3", "L 2 0 2 -6", "L 2 -6 0 -6 #5",
          "L 0 -6 0 0 #4"},
         true},
        {"s t s merged: the outer rows stay apart",
         {1, 3, 1},
         true,
         {"T 1 -1 4 c", "T 1 -3 4 g", "T 1 -5 4 c", "L 0 -2 2 -2", "L 0 -4 2 -4", "L 0 0 2 0 #3",
          "L 2 0 2 -6", "L 2 -6 0 -6 #5", "L 0 -6 0 0 #4"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        m_ipPieces->RemoveAll();
        // Each row gets a tolerance text, because a row without symbol and without text would be
        // dropped and the frame would have fewer rows than the case describes.
        Build(Style({c.merge, false, false, true}),
              {Row(c.symbols[0], u"1"), Row(c.symbols[1], u"2"), Row(c.symbols[2], u"3")});
        const std::vector<Piece> pieces = Pieces(m_ipPieces);
        std::vector<std::string> column;
        bool columns = false;
        // This needs its own pass over all the pieces: the tag of the first column's right edge
        // comes after the value cells, where the loop below has already stopped.
        for (const Piece& p : pieces)
            columns = columns || p.lCode == kFramePartColumnRight + 1;
        for (const Piece& p : pieces) {
            // Symbol letters have alignment 4 and the tolerance texts 3, so the first text with 3
            // marks the end of the symbol column. This relies on the symbol column being drawn
            // before the values.
            if (p.kind == Piece::Text && p.iAlign == 3)
                break;
            column.push_back(Describe(p));
        }
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(columns, c.columns) << "columns only with a symbol in every row or in none";
    }
}

TEST_F(FrameStackedLayoutTest, ThreeRowColumnsMergeNeighbouringEqualCells) {
    // The tolerance column: its cells, its separators and the keys they stand under.
    struct Case {
        const char* name;
        const char16_t* tols[3];
        std::vector<std::string> column;
        std::vector<std::set<LONG>> keys;
    };
    // A merged cell is centred over the rows it covers and the line inside it is left out. For
    // rows 0 and 1 the text stands at -2, the middle of 0 to -4, and the one separator left is at
    // -4. Both rows' keys, 1 and 6, lead to that text, so either row still finds its value.
    const Case cases[] = {
        {"all equal", {u"1", u"1", u"1"}, {"T 0.5 -3 3 1.000"}, {{1, 6, 11}}},
        {"rows 0 and 1",
         {u"1", u"1", u"2"},
         {"T 0.5 -2 3 1.000", "T 0.5 -5 3 2.000", "L 0 -4 4 -4"},
         {{1, 6}, {11}}},
        {"rows 1 and 2",
         {u"2", u"1", u"1"},
         {"T 0.5 -1 3 2.000", "T 0.5 -4 3 1.000", "L 0 -2 4 -2"},
         {{1}, {6, 11}}},
        {"rows 0 and 2 stay apart",
         {u"1", u"2", u"1"},
         {"T 0.5 -1 3 1.000", "T 0.5 -3 3 2.000", "T 0.5 -5 3 1.000", "L 0 -2 4 -2", "L 0 -4 4 -4"},
         {{1}, {6}, {11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipPieces->RemoveAll();
        m_Index.clear();
        const KvFrameBlock block = Build(Style({false, true, false, true}),
                                         {Row(14, c.tols[0]), Row(14, c.tols[1]), Row(14, c.tols[2])});
        EXPECT_DOUBLE_EQ(block.width, 4 * h);
        EXPECT_DOUBLE_EQ(block.height, 6 * h);
        // Only the cells and separators differ between the cases. The left edge before them and
        // the top, right and bottom edges after them are the same however many cells are merged,
        // and are therefore added around each case's column.
        std::vector<std::string> expected = {"L 0 0 0 -6 #4"};
        expected.insert(expected.end(), c.column.begin(), c.column.end());
        expected.insert(expected.end(), {"L 0 0 4 0", "L 4 0 4 -6 #11", "L 4 -6 0 -6 #21"});
        EXPECT_EQ(Described(), expected);
        EXPECT_EQ(SharedKeys(), c.keys);
    }
}

// Rows in columns end with their last cell that holds a text: an empty compartment after it is not drawn,
// whatever the other rows hold there. A row's band shows no upright beyond its right end, and the line
// between two rows reaches no further than the longer of them.
TEST_F(FrameStackedLayoutTest, ColumnsDrawNoEmptyCompartmentsAfterARowsLastCell) {
    struct Case {
        const char* name;
        std::vector<std::vector<const char16_t*>> rows; // tolerance, datum 1 to 3
    };
    // In "growing rows" the ends lie at 2 + 4 = 6h, then 7.6h with one datum and 9.2h with two.
    // The line between the first two rows may therefore reach 7.6h, but no upright may stand
    // beyond 6h in the first row.
    const Case cases[] = {
        {"growing rows", {{u"0.05", u"", u"", u""}, {u"0.1", u"A", u"", u""}, {u"0.2", u"A", u"B", u""}}},
        {"the short row in the middle",
         {{u"0.1", u"A", u"B", u""}, {u"0.2", u"", u"", u""}, {u"0.3", u"C", u"", u""}}},
        {"two rows", {{u"0.2", u"A", u"B", u"C"}, {u"0.05", u"", u"", u""}}},
    };
    constexpr double eps = 1e-9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipPieces->RemoveAll();
        m_Index.clear();
        CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
        for (const auto& r : c.rows)
            rows->AddTail(Row(9, r[0], r[1], r[2], r[3]), nullptr);
        const KvFrameBlock block =
            Builder(Style({false, false, false, true})).BuildFrameBlock(rows, u"", u"");
        // A frame without pieces would pass the checks on lines below, so a real width is demanded
        // first.
        ASSERT_GT(block.width, 0.0);
        const std::vector<Piece> pieces = Built();
        const std::size_t n = c.rows.size();
        // Each row's right end: the first upright in its band right of its last text.
        std::vector<double> ends(n, 0.0);
        for (std::size_t r = 0; r < n; ++r) {
            // Row r fills the band from -2hr down to 2h below that, for example -4 to -8 for row 1
            // with h = 2.
            const double top = -2.0 * h * static_cast<double>(r), bottom = top - 2.0 * h;
            // Value texts are placed by their left end, so the last text's x lies inside the last
            // filled cell, and the next upright to its right is that cell's right edge. Merging is
            // off in this style, so no text is centred over several rows.
            double lastText = 0.0;
            for (const Piece& p : pieces)
                if (p.kind == Piece::Text && p.a.y < top && p.a.y > bottom)
                    lastText = std::max(lastText, p.a.x);
            double end = 1e9;
            // The eps on both band edges leaves out an upright that merely touches the band from
            // the row above or below. One that spans several rows counts in each of them.
            for (const Piece& p : pieces)
                if (p.kind == Piece::Line && std::fabs(p.a.x - p.b.x) < eps && p.a.x > lastText &&
                    std::min(p.a.y, p.b.y) < top - eps && std::max(p.a.y, p.b.y) > bottom + eps)
                    end = std::min(end, p.a.x);
            ASSERT_LT(end, 1e9) << "row " << r;
            ends[r] = end;
        }
        for (const Piece& p : pieces) {
            if (p.kind != Piece::Line)
                continue;
            // Lines are drawn in either direction, the bottom edge from right to left for one, so
            // the ends are sorted before they are compared.
            const double x1 = std::min(p.a.x, p.b.x), x2 = std::max(p.a.x, p.b.x);
            const double y1 = std::min(p.a.y, p.b.y), y2 = std::max(p.a.y, p.b.y);
            for (std::size_t r = 0; r < n; ++r) {
                const double top = -2.0 * h * static_cast<double>(r), bottom = top - 2.0 * h;
                if (x2 - x1 < eps && y1 < top - eps && y2 > bottom + eps)
                    EXPECT_LE(x1, ends[r] + eps) << "an upright in row " << r << " at " << x1;
            }
            if (y2 - y1 < eps) {
                // The line on the boundary b between rows b - 1 and b.
                const std::size_t b = static_cast<std::size_t>(std::lround(-y1 / (2.0 * h)));
                // The frame's top edge has no row above it and its bottom edge none below. The
                // missing side counts as 0, which leaves the limit to the one neighbour and keeps
                // the index inside ends.
                const double above = b > 0 ? ends[b - 1] : 0.0, below = b < n ? ends[b] : 0.0;
                EXPECT_LE(x2, std::max(above, below) + eps) << "a line at " << y1 << " to " << x2;
            }
        }
    }
}

TEST_F(FrameStackedLayoutTest, EveryDrawnCellCountsAndEmptyRowsDrop) {
    // Row has no argument for tolerance 2, so it is set by hand on a row that is otherwise empty:
    // no symbol, no tolerance 1, no datum.
    CComPtr<IKvGeoTol> tol2Only = Row(14, u"");
    tol2Only->put_ToleVal2(CComBSTR(u"7"));
    struct Case {
        const char* name;
        std::vector<CComPtr<IKvGeoTol>> rows;
        double width, height;
        std::vector<std::set<LONG>> keys;
    };
    // Dropped rows take no height but do not renumber the others: with rows 0 and 2 left of three,
    // the height is 4 and the keys stay 1 and 11. If no row counts, the width is 0 while the
    // height still covers all rows given, 4 or 6. A symbol keeps its row but has no key, so only
    // the other row's 6 appears.
    const Case cases[] = {
        {"tolerance 2 alone counts", {Row(14, u"1"), tol2Only}, 4, 4, {{1}, {7}}},
        {"datum 3 alone counts", {Row(14, u"1"), Row(14, u"", u"", u"", u"C")}, 4, 4, {{1}, {10}}},
        {"a symbol alone counts", {Row(3, u""), Row(14, u"1")}, 4, 4, {{6}}},
        {"an empty lower row leaves the upper row's frame", {Row(14, u"1"), Row(14, u"")}, 4, 2, {{1}}},
        {"both empty", {Row(14, u""), Row(14, u"")}, 0, 4, {}},
        {"rows 0 and 2 of three: a two-row frame under their own keys",
         {Row(14, u"1"), Row(14, u""), Row(14, u"2")},
         4,
         4,
         {{1}, {11}}},
        {"one row of three", {Row(14, u""), Row(14, u"1"), Row(14, u"")}, 4, 2, {{6}}},
        {"three empty rows", {Row(14, u""), Row(14, u""), Row(14, u"")}, 0, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipPieces->RemoveAll();
        m_Index.clear();
        CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
        for (const CComPtr<IKvGeoTol>& row : c.rows)
            rows->AddTail(row, nullptr);
        // The last flag shows tolerance 2; the case that has nothing else in its lower row depends
        // on it.
        const KvFrameBlock block =
            Builder(Style({false, false, false, false, true})).BuildFrameBlock(rows, u"", u"");
        EXPECT_DOUBLE_EQ(block.width, c.width * h);
        EXPECT_DOUBLE_EQ(block.height, c.height * h);
        EXPECT_EQ(SharedKeys(), c.keys);
        if (c.width == 0)
            EXPECT_TRUE(Described().empty());
    }
}

TEST_F(FrameStackedLayoutTest, FourAndFiveRowsAreLaidOutRowByRow) {
    for (int n : {4, 5}) {
        SCOPED_TRACE(n);
        m_ipPieces->RemoveAll();
        m_Index.clear();
        CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
        for (int i = 0; i < n; ++i)
            rows->AddTail(Row(9, u"0.1"), nullptr);
        // All symbols equal and columns asked for: one letter, rows one by one all the same.
        const KvFrameBlock block = Builder(Style({true, true, true, true})).BuildFrameBlock(rows, u"", u"");
        EXPECT_DOUBLE_EQ(block.width, 6 * h);
        EXPECT_DOUBLE_EQ(block.height, 2.0 * n * h);
        // The frame is 2n high, so the single letter is centred at -n: for four rows it stands at
        // -4 and the outline goes down to -8.
        std::vector<std::string> expected = {
            "T 1 " + std::to_string(-n) + " 4 j", "L 0 0 2 0 #3", "L 2 0 2 " + std::to_string(-2 * n),
            "L 2 " + std::to_string(-2 * n) + " 0 " + std::to_string(-2 * n) + " #5",
            "L 0 " + std::to_string(-2 * n) + " 0 0 #4"};
        // The tags do not count up evenly: the fourth and fifth rows have 103 and 104 at their
        // right ends, and the lines above those rows have 203 and 204.
        const int rowEnds[] = {1, 9, 7, 103, 104};
        const int lines[] = {2, 10, 8, 203, 204};
        // Tolerance merging is on and the texts are equal, yet each row keeps its own text and its
        // own right end, since merged value cells belong to the column layout.
        for (int i = 0; i < n; ++i) {
            expected.push_back("T 2.5 " + std::to_string(-2 * i - 1) + " 3 0.100");
            expected.push_back("L 6 " + std::to_string(-2 * i) + " 6 " + std::to_string(-2 * i - 2) + " #" +
                               std::to_string(rowEnds[i]));
        }
        // There is one more line than rows. The bottom one carries 6 whatever n is, so four rows
        // give 2, 10, 8, 203, 6. Testing b == n first also keeps the table from being read at
        // index 5 when there are five rows.
        for (int b = 0; b <= n; ++b)
            expected.push_back("L 2 " + std::to_string(-2 * b) + " 6 " + std::to_string(-2 * b) + " #" +
                               std::to_string(b == n ? 6 : lines[b]));
        EXPECT_EQ(Described(), expected);
        // The find list knows three rows.
        EXPECT_EQ(SharedKeys(), (std::vector<std::set<LONG>>{{1}, {6}, {11}}));
    }
}

} // namespace
