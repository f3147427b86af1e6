// The frame block in frame coordinates: the value cells of a row, the cell lines, the one-row frame with its
// symbol cell and part numbers, the notes, the font names and the cell index, measured with fixed metrics.
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "src/symbol/frame/CKvFrameBuilder.h"
#include "tests/support/DeviceTrace.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

namespace {

using namespace pravel::symbol;
using Piece = KvFrameLayoutTest::Piece;

std::u16string Str(BSTR i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

class FrameLayoutTest : public KvFrameBuilderTest {
protected:
    static constexpr double h = 2.0;
};

void ExpectLine(const Piece& i_Piece, double i_dX1, double i_dY1, double i_dX2, double i_dY2, LONG i_lCode) {
    EXPECT_EQ(i_Piece.kind, Piece::Line);
    EXPECT_TRUE(Near(i_Piece.a, i_dX1, i_dY1));
    EXPECT_TRUE(Near(i_Piece.b, i_dX2, i_dY2));
    EXPECT_EQ(i_Piece.lCode, i_lCode);
}

void ExpectText(const Piece& i_Piece, double i_dX, double i_dY, int i_iAlign, const std::u16string& i_Has) {
    EXPECT_EQ(i_Piece.kind, Piece::Text);
    EXPECT_TRUE(Near(i_Piece.a, i_dX, i_dY));
    EXPECT_EQ(i_Piece.iAlign, i_iAlign);
    EXPECT_NE(i_Piece.text.find(i_Has), std::u16string::npos)
        << std::string(i_Piece.text.begin(), i_Piece.text.end());
    EXPECT_EQ(i_Piece.lCode, 0);
}

TEST_F(FrameLayoutTest, ARowsCellsFollowEachOtherFromTheStart) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    CKvFrameBuilder builder = Builder(style);
    ASSERT_DOUBLE_EQ(builder.H(), h);
    // "0.050": five characters, 3h wide, and its margins: 4h. The datum "A" is narrower than h: a 2h cell.
    CComPtr<IKvGeoTol> row = Row(9, u"0.05", u"A");
    row->put_ToleVal2(CComBSTR(u"9"));
    CComPtr<IKvDbEntity> last;
    EXPECT_DOUBLE_EQ(builder.BuildFrameRow(row, XYZ(10, 5, 0), 1, &last), 6 * h);
    const std::vector<Piece> pieces = Built();
    ASSERT_EQ(pieces.size(), 4u) << "tolerance 2 only with HasTol2";
    ExpectText(pieces[0], 10 + h / 2, 5 - h, 3, u"0.050");
    ExpectLine(pieces[1], 10 + 4 * h, 5, 10 + 4 * h, 5 - 2 * h, 0);
    ExpectText(pieces[2], 10 + 4 * h + h, 5 - h, 4, u"A");
    ExpectLine(pieces[3], 10 + 6 * h, 5, 10 + 6 * h, 5 - 2 * h, 0);
    EXPECT_EQ(last.p, pieces[3].ipEnt.p);
    ASSERT_EQ(m_Index.size(), 2u);
    EXPECT_EQ(m_Index.at(6).p, pieces[0].ipEnt.p);
    EXPECT_EQ(m_Index.at(8).p, pieces[2].ipEnt.p);
}

TEST_F(FrameLayoutTest, EmptyCellsTakeNoRoom) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    style->put_HasTol2(VARIANT_TRUE);
    CKvFrameBuilder builder = Builder(style);
    // Tolerance 2 and datum 2 only, row 2: keys 12 and 14; a wide datum is its width plus h.
    CComPtr<IKvGeoTol> row = Row(14, u"", u"", u"ABCD");
    row->put_ToleVal2(CComBSTR(u"1"));
    EXPECT_DOUBLE_EQ(builder.BuildFrameRow(row, XYZ(0, 0, 0), 2, nullptr), 7.4 * h);
    const std::vector<Piece> pieces = Built();
    ASSERT_EQ(pieces.size(), 4u);
    ExpectText(pieces[0], h / 2, -h, 3, u"1.000");
    ExpectLine(pieces[1], 4 * h, 0, 4 * h, -2 * h, 0);
    ExpectText(pieces[2], 4 * h + 1.7 * h, -h, 4, u"ABCD");
    ExpectLine(pieces[3], 7.4 * h, 0, 7.4 * h, -2 * h, 0);
    EXPECT_EQ(m_Index.count(12), 1u);
    EXPECT_EQ(m_Index.count(14), 1u);
    EXPECT_EQ(m_Index.size(), 2u);

    m_ipPieces->RemoveAll();
    m_Index.clear();
    CComPtr<IKvDbEntity> last;
    EXPECT_DOUBLE_EQ(builder.BuildFrameRow(Row(3, u""), XYZ(0, 0, 0), 0, &last), 0.0);
    EXPECT_TRUE(Built().empty());
    EXPECT_TRUE(m_Index.empty());
    EXPECT_EQ(last, nullptr);
}

TEST_F(FrameLayoutTest, CellTextsAndCellLines) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    CKvFrameBuilder builder = Builder(style);
    EXPECT_DOUBLE_EQ(builder.AddCellText(u"", XYZ(0, 0, 0), {3}), 0.0);
    EXPECT_TRUE(Built().empty());
    EXPECT_TRUE(m_Index.empty());
    EXPECT_DOUBLE_EQ(builder.AddCellText(u"AB", XYZ(1, 2, 0), {3, 8}), 1.2 * h + h);
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(m_Index.at(3).p, m_Index.at(8).p);
    ExpectText(Built()[0], 1 + h / 2, 2 - h, 3, u"AB");

    // A text style that names no font: the cell is made without a font command.
    CComPtr<IKvGeoTolStyle> unnamed = FrameStyle(h);
    unnamed->put_TxtStyle(m_host.Db<IKvTxtStyle>(DoTxtStyle));
    CKvFrameBuilder plain = Builder(unnamed);
    m_ipPieces->RemoveAll();
    EXPECT_DOUBLE_EQ(plain.AddCellTextInFont(u"AB", XYZ(0, 0, 0), {1}, u"RIROR"), 1.2 * h + h);
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(Built()[0].text.find(u"RIROR"), std::u16string::npos);

    m_ipPieces->RemoveAll();
    builder.AddCellLines(XYZ(1, 2, 0), 5, 4);
    const std::vector<Piece> lines = Built();
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[0], 1, 2, 6, 2, 0);
    ExpectLine(lines[1], 6, 2, 6, -2, 0);
    ExpectLine(lines[2], 6, -2, 1, -2, 0);
    m_ipPieces->RemoveAll();
    builder.AddCellLines(XYZ(1, 2, 0), 0, 4);
    builder.AddCellLines(XYZ(1, 2, 0), 5, 1e-12);
    EXPECT_TRUE(Built().empty());
}

TEST_F(FrameLayoutTest, TheOneRowFramesPiecesAndPartNumbers) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
    rows->AddTail(Row(9, u"0.1", u"A"), nullptr);
    CKvFrameBuilder builder = Builder(style);
    EXPECT_EQ(builder.SymbolFontName(), u"RIROR");
    EXPECT_EQ(builder.SymbolShapeFontName(), u"KVGDTSHP");
    const KvFrameBlock block = builder.BuildFrameBlock(rows, u"", u"");
    EXPECT_DOUBLE_EQ(block.width, 2 * h + 4 * h + 2 * h);
    EXPECT_DOUBLE_EQ(block.height, 2 * h);
    const std::vector<Piece> p = Built();
    ASSERT_EQ(p.size(), 11u);
    ExpectText(p[0], h, -h, 4, u"j");
    EXPECT_NE(p[0].text.find(u"RIROR"), std::u16string::npos)
        << std::string(p[0].text.begin(), p[0].text.end());
    ExpectLine(p[1], 0, 0, 2 * h, 0, 3);
    ExpectLine(p[2], 2 * h, 0, 2 * h, -2 * h, 0);
    ExpectLine(p[3], 2 * h, -2 * h, 0, -2 * h, 5);
    ExpectLine(p[4], 0, -2 * h, 0, 0, 4);
    ExpectText(p[5], 2 * h + h / 2, -h, 3, u"0.100");
    ExpectLine(p[6], 6 * h, 0, 6 * h, -2 * h, 0);
    ExpectText(p[7], 7 * h, -h, 4, u"A");
    ExpectLine(p[8], 8 * h, 0, 8 * h, -2 * h, 1);
    ExpectLine(p[9], 2 * h, 0, 8 * h, 0, 2);
    ExpectLine(p[10], 2 * h, -2 * h, 8 * h, -2 * h, 10);
}

TEST_F(FrameLayoutTest, EveryDrawnCellCountsAndTheWidthIsTheFramesExtent) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    style->put_HasTol2(VARIANT_TRUE);
    struct Case {
        const char* name;
        LONG symbol;
        const char16_t *tol1, *tol2, *d2;
        double width;
        std::vector<LONG> codes;
    } const cases[] = {
        // No symbol cell: the left edge, and no room for a symbol in the width.
        {"tolerance 1", 14, u"1", u"", u"", 4 * h, {4, 0, 1, 2, 10}},
        {"tolerance 2", 14, u"", u"1", u"", 4 * h, {4, 0, 1, 2, 10}},
        {"datum 2", 14, u"", u"", u"B", 2 * h, {4, 0, 1, 2, 10}},
        {"nothing", 14, u"", u"", u"", 0, {}},
        {"the symbol cell alone", 3, u"", u"", u"", 2 * h, {0, 3, 0, 5, 4}},
        {"a code beyond the letters", 20, u"", u"", u"", 2 * h, {3, 0, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
        CComPtr<IKvGeoTol> row = Row(c.symbol, c.tol1, u"", c.d2);
        row->put_ToleVal2(CComBSTR(c.tol2));
        rows->AddTail(row, nullptr);
        CKvFrameBuilder builder = Builder(style);
        const KvFrameBlock block = builder.BuildFrameBlock(rows, u"", u"");
        EXPECT_DOUBLE_EQ(block.width, c.width);
        EXPECT_DOUBLE_EQ(block.height, 2 * h);
        std::vector<LONG> codes;
        for (const Piece& p : Built())
            codes.push_back(p.lCode);
        EXPECT_EQ(codes, c.codes);
        for (const Piece& p : Built())
            if (p.kind == Piece::Line)
                EXPECT_FALSE(Near(p.a, p.b.x, p.b.y)) << "no line of no length";
    }
}

// The characteristic symbols as the symbol cell draws them: in ISO 1101's proportions, at least as large as
// the numerals (the text height) and inside the 2h square with a margin, centred on the cell.
TEST_F(FrameLayoutTest, TheCharacteristicsStandCentredInTheirCell) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    for (LONG symbol = 0; symbol < 14; ++symbol) {
        SCOPED_TRACE(::testing::Message() << "symbol " << symbol);
        m_ipPieces->RemoveAll();
        CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
        rows->AddTail(Row(symbol, u"0.05"), nullptr);
        Builder(style).BuildFrameBlock(rows, u"", u"");
        const std::vector<Piece> pieces = Built();
        ASSERT_FALSE(pieces.empty());
        ASSERT_EQ(pieces[0].kind, Piece::Text) << "the letter first";
        KvTestDevice<CKvRecordingDevice> dev;
        dev.Obj().SetWorldWindow(-50, -50, 50, 50);
        dev.Obj().Clear();
        CComQIPtr<IKvDisplay>(pieces[0].ipEnt)->Draw(dev.Itf());
        double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
        for (const std::string& l : dev.Obj().GetTrace()) {
            if (l.rfind("Draw", 0) != 0 || l.find("=>") == std::string::npos)
                continue;
            std::string at = l.substr(l.find("=>") + 2);
            std::replace_if(
                at.begin(), at.end(), [](char c) { return c == '(' || c == ')'; }, ' ');
            std::istringstream in(at);
            double x = 0, y = 0;
            while (in >> x >> y) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
        }
        ASSERT_LT(x1, x2) << "no strokes drawn";
        const double w = x2 - x1, t = y2 - y1;
        EXPECT_GE(std::max(w, t), h - 1e-6) << w << " x " << t;
        EXPECT_LE(w, 1.8 * h) << "the cell's margin";
        EXPECT_LE(t, 1.8 * h) << "the cell's margin";
        EXPECT_NEAR(0.5 * (x1 + x2), h, 0.05 * h) << x1 << " .. " << x2;
        EXPECT_NEAR(0.5 * (y1 + y2), -h, 0.05 * h) << y1 << " .. " << y2;
    }
}

// The diameter sign and the circled modifiers beside a cell's numerals: at least the numerals' height (the
// text height), centred on the numerals' middle, half a text height above their baseline.
TEST_F(FrameLayoutTest, TheDiameterSignAndTheModifiersAreAsTallAsTheNumerals) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    CKvFrameBuilder builder = Builder(style);
    for (const char16_t* letter : {u"n", u"m", u"l", u"s", u"p"}) {
        SCOPED_TRACE(::testing::Message() << static_cast<char>(letter[0]));
        m_ipPieces->RemoveAll();
        builder.AddCellText(u"0.05{\\fRIROR|b0|i0;" + std::u16string(letter) + u"}", XYZ(0, 0, 0), {1});
        const std::vector<Piece> pieces = Built();
        ASSERT_EQ(pieces.size(), 1u);
        KvTestDevice<CKvRecordingDevice> dev;
        dev.Obj().SetWorldWindow(-50, -50, 50, 50);
        dev.Obj().Clear();
        CComQIPtr<IKvDisplay>(pieces[0].ipEnt)->Draw(dev.Itf());
        // The numerals are drawn as a string from their baseline, the symbol font's shapes as strokes.
        double baseline = 1e9, y1 = 1e9, y2 = -1e9;
        for (const std::string& l : dev.Obj().GetTrace()) {
            if (l.find("=>") == std::string::npos)
                continue;
            std::string at = l.substr(l.find("=>") + 2);
            std::replace_if(
                at.begin(), at.end(), [](char c) { return c == '(' || c == ')'; }, ' ');
            std::istringstream in(at);
            if (l.rfind("DrawString", 0) == 0) {
                double x = 0;
                in >> x >> baseline;
            } else if (l.rfind("DrawVertexs", 0) == 0) {
                for (double x = 0, y = 0; in >> x >> y;)
                    y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
        }
        ASSERT_NE(baseline, 1e9) << "no numerals drawn";
        ASSERT_LT(y1, y2) << "no strokes drawn";
        EXPECT_GE(y2 - y1, h - 1e-6) << y1 << " .. " << y2;
        EXPECT_LE(y2 - y1, 1.8 * h) << "the cell's margin";
        EXPECT_NEAR(0.5 * (y1 + y2), baseline + h / 2, 0.05 * h) << y1 << " .. " << y2;
    }
}

TEST_F(FrameLayoutTest, NotesStandClearOfTheFrame) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
    rows->AddTail(Row(14, u"1"), nullptr);
    CKvFrameBuilder builder = Builder(style);
    builder.BuildFrameBlock(rows, u"NOTE", u"UNDER");
    const std::vector<Piece> p = Built();
    ASSERT_EQ(p.size(), 7u);
    ExpectText(p.front(), 0, h / 2 + 0.2 * h, 3, u"NOTE");
    ExpectText(p.back(), 0, -2 * h - h / 2 - 0.2 * h, 3, u"UNDER");

    // A second row stacks under the first: the bottom note moves down with the frame.
    rows->AddTail(Row(3, u"5"), nullptr);
    const KvFrameBlock block = builder.BuildFrameBlock(rows, u"", u"UNDER");
    EXPECT_DOUBLE_EQ(block.width, 6 * h);
    EXPECT_DOUBLE_EQ(block.height, 4 * h);
    ASSERT_EQ(Built().size(), 13u);
    ExpectText(Built().back(), 0, -4 * h - h / 2 - 0.2 * h, 3, u"UNDER");

    double height = -1;
    EXPECT_DOUBLE_EQ(builder.LayoutOneRowFrame(rows, height, 2), 0.0);
    EXPECT_DOUBLE_EQ(height, 2 * h);
    CComPtr<IKvGeoTolColl> none = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
    height = -1;
    EXPECT_DOUBLE_EQ(builder.LayoutOneRowFrame(none, height, 0), 0.0);
    EXPECT_DOUBLE_EQ(height, -1);
    EXPECT_EQ(builder.BuildFrameBlock(none, u"NOTE", u"").width, 0.0);
    EXPECT_TRUE(Built().empty());
}

TEST_F(FrameLayoutTest, AShapeFontTextStyleSwitchesTheSymbolFontsAndLeavesTheRowAsPut) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    CComPtr<IKvTxtStyle> shape = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    shape->put_EFontName(CComBSTR(u"simplex.fnt"));
    style->put_TxtStyle(shape);
    CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
    CComPtr<IKvGeoTol> row = Row(9, u"0.1", u"A\\fRIROR|b0|i0;m");
    row->put_TolePostfix1(CComBSTR(u"\\fRIROR|b0|i0;m"));
    rows->AddTail(row, nullptr);
    CKvFrameBuilder builder = Builder(style);
    EXPECT_EQ(builder.SymbolFontName(), u"RIROR.shx");
    EXPECT_EQ(builder.SymbolShapeFontName(), u"KVGDTSHP.shx");
    builder.BuildFrameBlock(rows, u"", u"");
    CComBSTR datum, postfix;
    row->get_Datum1(&datum);
    row->get_TolePostfix1(&postfix);
    EXPECT_EQ(Str(datum), u"A\\fRIROR|b0|i0;m");
    EXPECT_EQ(Str(postfix), u"\\fRIROR|b0|i0;m");
}

TEST_F(FrameLayoutTest, EachBuildRegistersOnlyItsOwnCells) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
    CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
    CComPtr<IKvGeoTol> row = Row(9, u"0.1", u"A");
    rows->AddTail(row, nullptr);
    CKvFrameBuilder builder = Builder(style);
    builder.BuildFrameBlock(rows, u"", u"");
    EXPECT_EQ(m_Index.size(), 2u);
    row->put_Datum1(CComBSTR(u""));
    builder.BuildFrameBlock(rows, u"", u"");
    EXPECT_EQ(m_Index.size(), 1u);
    EXPECT_EQ(m_Index.count(3), 0u);
}

// The frame traces its blanking border from what the build counted and recorded, so the counts must be the
// block's texts and lines in every layout: one row, two rows (one without a symbol), three rows in
// columns and row by row, with notes and without.
TEST_F(FrameLayoutTest, TheCountedTextsAndRecordedLinesAreTheBlocksPieces) {
    using Case = std::tuple<const char*, int, bool, const char16_t*>;
    for (const auto& [name, count, columns, note] :
         {Case{"one row", 1, false, u""}, Case{"one row with notes", 1, false, u"2x"},
          Case{"two rows", 2, false, u"N"}, Case{"three rows in columns", 3, true, u""},
          Case{"three rows row by row", 3, false, u"N"}}) {
        SCOPED_TRACE(name);
        CComPtr<IKvGeoTolStyle> style = FrameStyle(h);
        style->put_HasTol2(VARIANT_TRUE);
        if (columns) {
            style->put_IsUnitAlign(VARIANT_TRUE);
            style->put_IsMergeSymbol(VARIANT_TRUE);
        }
        CComPtr<IKvGeoTolColl> rows = m_host.Db<IKvGeoTolColl>(DoGeoTolColl);
        const LONG symbols[] = {9, 14, 3};
        for (int r = 0; r < count; ++r)
            rows->AddTail(Row(symbols[r], u"0.1", u"A", r == 0 ? u"B" : u""), nullptr);
        CKvFrameBuilder builder = Builder(style);
        std::vector<KvFrameLine> lines;
        std::size_t texts = 0;
        builder.RecordLines(&lines);
        builder.CountTexts(&texts);
        builder.BuildFrameBlock(rows, note, note);
        std::size_t textPieces = 0, linePieces = 0;
        for (const Piece& piece : Built()) {
            textPieces += piece.kind == Piece::Text ? 1 : 0;
            linePieces += piece.kind == Piece::Line ? 1 : 0;
        }
        EXPECT_GT(textPieces, 0u);
        EXPECT_EQ(texts, textPieces);
        EXPECT_EQ(lines.size(), linePieces);
        EXPECT_EQ(texts + lines.size(), Built().size());
    }
}

} // namespace
