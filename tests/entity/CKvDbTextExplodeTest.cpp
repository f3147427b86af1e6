// The explodes of a text: row and space pieces, the single-row parts and strokes, the AutoCAD form, the
// symbol-font pieces and the process-planning rows; every explode leaves the source's record as it was, and
// what it gives covers the source and saves and loads like any entity.
#include "tests/entity/TextFixture.h"
#include "tests/entity/TextOpsSupport.h"
#include "tests/support/DeviceTrace.h"
#include "tools/KvDemoExplodes.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbObjColl.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvStringGlyph.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace {

using Entities = std::vector<CComPtr<IKvDbEntity>>;

Entities Items(IKvDbEntColl* i_ipColl) {
    Entities items;
    LONG_PTR pos = 0;
    if (i_ipColl != nullptr)
        i_ipColl->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> e;
        i_ipColl->GetNext(&pos, &e);
        items.push_back(e);
    }
    return items;
}

std::u16string PlainOf(IKvDbText* i_ipText) {
    CComBSTR s;
    i_ipText->GetNonFormatGontents(&s);
    return s.m_str != nullptr ? std::u16string(s.m_str, s.Length()) : std::u16string();
}

std::vector<std::u16string> Plains(const Entities& i_Items) {
    std::vector<std::u16string> out;
    for (const auto& e : i_Items)
        if (CComQIPtr<IKvDbText> t{e})
            out.push_back(PlainOf(t));
        else if (CComQIPtr<IGeLineSeg>{e})
            out.push_back(u"<line>");
        else
            out.push_back(u"<other>");
    return out;
}

// The box of points, as (min x, min y, max x, max y).
struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(const XYZ& p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool Near(const Box& o, double tol) const {
        return std::fabs(x0 - o.x0) <= tol && std::fabs(y0 - o.y0) <= tol && std::fabs(x1 - o.x1) <= tol &&
               std::fabs(y1 - o.y1) <= tol;
    }
};

std::string BoxText(const Box& b) {
    return "(" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ") - (" + std::to_string(b.x1) + ", " +
           std::to_string(b.y1) + ")";
}

Box BorderBox(IKvDbText* i_ipText) {
    Box b;
    for (const XYZ& p : static_cast<CKvDbText*>(i_ipText)->Border())
        b.Add(p);
    return b;
}

// One text of the sheet.
struct SheetText {
    const char* name;
    const char16_t* markup;
    INT align = 0;
    double degrees = 0.0;
    double width = 0.0, height = 0.0;
    double scale = 1.0;
    INT mirror = 0;
};

const SheetText kSheet[] = {
    {"Latin", u"Plain text"},
    {"Chinese", u"中文 文字"},
    {"Rows", u"First row\\PSecond row\\PThird"},
    {"Centred", u"Centred\\Pblock", 4},
    {"Super", u"x\\S2^3;y"},
    {"Fraction", u"a\\V\\H0.5x;1^22|a;b"},
    {"Deviation", u"20\\D\\H0.5x;+0.02^-0.01|a;"},
    {"Turned", u"Turned\\Ptwo rows", 0, 30.0},
    {"Mirrored", u"Mirrored", 0, 0.0, 0.0, 0.0, 1.0, 1},
    {"Scaled", u"Scaled\\Ptext", 0, 0.0, 0.0, 0.0, 2.0},
    {"Framed", u"A framed text wraps in its frame", 0, 0.0, 30.0, 12.0},
    {"FramelessCentre", u"x\\S2^3;y", 4},
};

class TextExplodeTest : public KvTextTest {
protected:
    CComPtr<IKvDbText> SheetTextOf(const SheetText& i_Def, double i_dX = 10.0, double i_dY = 20.0) {
        CComPtr<IKvDbText> text = NewText(i_dX, i_dY);
        text->SetTextAlign(i_Def.align);
        text->SetRotation(i_Def.degrees * std::numbers::pi / 180.0);
        text->SetAreaWidth(i_Def.width);
        text->SetAreaHeight(i_Def.height);
        text->SetScaleChange(i_Def.scale);
        text->SetMirrState(i_Def.mirror);
        Fill(text, i_Def.markup);
        return text;
    }
    void UseShapeFonts() {
        m_ipStyle->put_EFontName(CComBSTR(u"simplex.fnt"));
        m_ipStyle->put_CFontName(CComBSTR(u"hztxt.shx"));
    }
    static Entities RowExplode(IKvDbText* i_ipText, HRESULT* o_phr = nullptr) {
        CComPtr<IKvDbEntColl> coll;
        const HRESULT hr = CComQIPtr<IKvDbEntity>(i_ipText)->Explode(&coll);
        if (o_phr != nullptr)
            *o_phr = hr;
        return Items(coll);
    }
    static Entities CappExplode(IKvDbText* i_ipText) {
        CComPtr<IKvDbEntColl> coll;
        EXPECT_EQ(S_OK, i_ipText->ExplodeForCapp(&coll));
        return Items(coll);
    }
    static Entities AutoCadExplode(IKvDbText* i_ipText, HRESULT* o_phr = nullptr) {
        CComPtr<IKvDbEntColl> coll;
        const HRESULT hr = i_ipText->Explode2AutoCad(&coll);
        if (o_phr != nullptr)
            *o_phr = hr;
        return Items(coll);
    }
    static Entities SymbolExplode(IKvDbText* i_ipText, Entities* o_pStyles = nullptr) {
        CComPtr<IKvDbEntColl> texts;
        CComPtr<IKvDbObjColl> styles;
        EXPECT_EQ(S_OK, i_ipText->ExplodeSymbol2Part(&texts, &styles));
        if (o_pStyles != nullptr && styles != nullptr) {
            LONG_PTR pos = 0;
            styles->GetHeadPosition(&pos);
            while (pos != 0) {
                CComPtr<IKvDbObject> obj;
                styles->GetNext(&pos, &obj);
                o_pStyles->push_back(CComQIPtr<IKvDbEntity>(obj));
                if (o_pStyles->back() == nullptr)
                    o_pStyles->back() = reinterpret_cast<IKvDbEntity*>(obj.p); // kept only for counting
            }
        }
        return Items(texts);
    }
};

// Every explode kind over the sheet: the source's record bytes stay the same, and every text the explode
// gives saves and loads to the same record.
TEST_F(TextExplodeTest, EveryExplodeLeavesTheSourceAsItWas) {
    for (bool spaces : {false, true}) {
        if (spaces)
            UseShapeFonts();
        for (const SheetText& def : kSheet) {
            SCOPED_TRACE(std::string(def.name) + (spaces ? " in shape fonts, split at spaces" : ""));
            CComPtr<IKvDbText> text = SheetTextOf(def);
            text->SetSpaceExpLode(spaces ? 1 : 0);
            const std::vector<BYTE> before = Saved(text);
            std::vector<Entities> results;
            results.push_back(RowExplode(text));
            EXPECT_EQ(before, Saved(text)) << "row explode";
            results.push_back(CappExplode(text));
            EXPECT_EQ(before, Saved(text)) << "process-planning explode";
            results.push_back(AutoCadExplode(text));
            EXPECT_EQ(before, Saved(text)) << "AutoCAD explode";
            results.push_back(SymbolExplode(text));
            EXPECT_EQ(before, Saved(text)) << "symbol-font explode";
            EXPECT_TRUE(Impl(text).IsUnited());
            for (const Entities& items : results)
                for (const auto& e : items)
                    if (CComQIPtr<IKvDbText> t{e}) {
                        // As the host does when it adds the entity to its database.
                        CComQIPtr<IKvDbObject>(t)->Validate(TRUE, nullptr);
                        const std::vector<BYTE> bytes = Saved(t);
                        CComPtr<IKvDbText> back = Loaded(bytes);
                        ASSERT_NE(nullptr, back);
                        EXPECT_EQ(bytes, Saved(back));
                    }
        }
    }
}

// The row explode's texts cover the rows of the source.
TEST_F(TextExplodeTest, RowTextsCoverTheSourceRows) {
    for (const SheetText& def : kSheet) {
        SCOPED_TRACE(def.name);
        CComPtr<IKvDbText> text = SheetTextOf(def);
        const Entities items = RowExplode(text);
        Box pieces;
        for (const auto& e : items) {
            CComQIPtr<IKvDbText> t(e);
            if (t == nullptr)
                continue;
            Box b = BorderBox(t);
            pieces.Add(XYZ(b.x0, b.y0, 0));
            pieces.Add(XYZ(b.x1, b.y1, 0));
        }
        if (pieces.x0 > pieces.x1)
            continue; // a single row explodes into strokes
        const Box source = BorderBox(text);
        // The part texts of a single row start at their first glyph's position, which lies a little left
        // of the row's origin.
        EXPECT_TRUE(pieces.Near(source, 0.3)) << BoxText(pieces) << " against " << BoxText(source);
    }
}

TEST_F(TextExplodeTest, ASingleRowIsLeftWholeOrGoesToTheSingleLineExplode) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"ab");
    text->SetSingleExplode(0);
    HRESULT hr = E_FAIL;
    EXPECT_TRUE(RowExplode(text, &hr).empty());
    EXPECT_EQ(S_OK, hr);
    // Not merged: nothing to explode, whatever the option says.
    Fill(text, u"ab", 0);
    text->SetSingleExplode(1);
    CComPtr<IKvDbEntColl> coll;
    EXPECT_EQ(S_OK, CComQIPtr<IKvDbEntity>(text)->Explode(&coll));
    EXPECT_EQ(nullptr, coll);
}

TEST_F(TextExplodeTest, ParagraphsBecomeRowTextsWithTheSourceProperties) {
    CComPtr<IKvDbText> text = NewText(10, 20);
    text->SetScaleChange(2.0);
    Fill(text, u"First\\PSecond");
    const Entities items = RowExplode(text);
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ((std::vector<std::u16string>{u"First", u"Second"}), Plains(items));
    for (const auto& e : items) {
        CComQIPtr<IKvDbText> t(e);
        EXPECT_EQ(2.5, TextValue<double>(t, &IKvDbText::GetTextHeight));
        EXPECT_EQ(0, TextValue<INT>(t, &IKvDbText::GetTextAlign));
        EXPECT_EQ(2.0, TextValue<double>(t, &IKvDbText::GetScaleChange));
        CComPtr<IKvAttribData> att;
        EXPECT_EQ(S_OK, e->GetAttData(&att));
        EXPECT_NE(nullptr, att);
    }
}

struct SpaceCase {
    const char16_t* markup;
    std::vector<std::u16string> pieces;
};

TEST_F(TextExplodeTest, ShapeFontRowsAreCutAtSpaces) {
    UseShapeFonts();
    const SpaceCase cases[] = {
        {u"ab  cd", {u"ab", u"cd"}},
        {u" ab", {u"ab"}},
        {u"ab ", {u"ab"}},
        {u"   ", {}},
        {u"a\u3000b c", {u"a\u3000b", u"c"}},
        {u"ab cd\\Pef", {u"ab", u"cd", u"ef"}},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.markup, c.markup + std::char_traits<char16_t>::length(c.markup)));
        CComPtr<IKvDbText> text = NewText();
        text->SetSpaceExpLode(1);
        Fill(text, c.markup);
        EXPECT_EQ(c.pieces, Plains(RowExplode(text)));
    }
    // A TrueType Western font switches the splitting off: the single row goes to the single-line explode.
    m_ipStyle->put_EFontName(CComBSTR(u"DejaVu Sans"));
    CComPtr<IKvDbText> text = NewText();
    text->SetSpaceExpLode(1);
    text->SetSingleExplode(0);
    Fill(text, u"ab cd");
    EXPECT_TRUE(RowExplode(text).empty());
}

TEST_F(TextExplodeTest, TurnedRowsStandWhereTheUnturnedRowsStoodTurnedAboutTheInsertionPoint) {
    CComPtr<IKvDbText> flat = NewText(10, 20);
    Fill(flat, u"First\\PSecond");
    CComPtr<IKvDbText> turned = NewText(10, 20);
    turned->SetRotation(std::numbers::pi / 2);
    Fill(turned, u"First\\PSecond");
    const Entities a = RowExplode(flat), b = RowExplode(turned);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const XYZ p = InsertOf(CComQIPtr<IKvDbText>(a[i]));
        const XYZ q = InsertOf(CComQIPtr<IKvDbText>(b[i]));
        EXPECT_NEAR(10.0 - (p.y - 20.0), q.x, 1e-9);
        EXPECT_NEAR(20.0 + (p.x - 10.0), q.y, 1e-9);
        EXPECT_DOUBLE_EQ(std::numbers::pi / 2,
                         TextValue<double>(CComQIPtr<IKvDbText>(b[i]), &IKvDbText::GetRotation));
    }
}

TEST_F(TextExplodeTest, ProcessPlanningRowsAreEvenlySpacedAndMarkLaterParagraphs) {
    CComPtr<IKvDbText> text = NewText(10, 20);
    text->SetAreaWidth(12.0);
    text->SetAreaHeight(30.0);
    Fill(text, u"one two three four five six seven\\P\\Plast");
    const Entities items = CappExplode(text);
    ASSERT_GE(items.size(), 4u);
    // The first paragraph's rows, then the empty paragraph, then the last.
    const std::size_t rows = items.size() - 2;
    ASSERT_GE(rows, 2u);
    std::vector<INT> styles;
    for (const auto& e : items)
        styles.push_back(TextValue<INT>(CComQIPtr<IKvDbText>(e), &IKvDbText::GetYIntStyle));
    std::vector<INT> expected(rows, 0);
    expected.push_back(100);
    expected.push_back(100);
    EXPECT_EQ(expected, styles);
    EXPECT_EQ(u"", PlainOf(CComQIPtr<IKvDbText>(items[rows])));
    const double step =
        InsertOf(CComQIPtr<IKvDbText>(items[0])).y - InsertOf(CComQIPtr<IKvDbText>(items[1])).y;
    EXPECT_GT(step, 0.0);
    for (std::size_t i = 1; i < rows; ++i) {
        CComQIPtr<IKvDbText> t(items[i]);
        EXPECT_NEAR(step * static_cast<double>(i), InsertOf(CComQIPtr<IKvDbText>(items[0])).y - InsertOf(t).y,
                    1e-9);
        EXPECT_EQ(0, TextValue<INT>(t, &IKvDbText::GetFitMode));
        EXPECT_EQ(0, TextValue<INT>(t, &IKvDbText::GetTextAlign));
    }
    // A leading empty paragraph is not marked; the row after it is.
    CComPtr<IKvDbText> lead = NewText();
    Fill(lead, u"\\Pa");
    std::vector<INT> leadStyles;
    for (const auto& e : CappExplode(lead))
        leadStyles.push_back(TextValue<INT>(CComQIPtr<IKvDbText>(e), &IKvDbText::GetYIntStyle));
    EXPECT_EQ((std::vector<INT>{0, 100}), leadStyles);
}

// Rows of height 3 and 1.5 heights apart: a paragraph of three rows is 4.5 + 4.5 + 3 = 12 high, so its row
// texts stand 12 / 3 = 4 apart, although its rows were laid out 4.5 apart; the next paragraph (an empty one
// too) starts a row pitch below the last row, 9 + 4.5. The text of an empty paragraph is written as "-".
TEST_F(TextExplodeTest, ProcessPlanningRowsByTable) {
    struct Case {
        const char16_t* markup;
        std::vector<std::u16string> plains;
        std::vector<double> drops; // of each row text's insertion point below the text's (none for "-")
        std::vector<INT> styles;
    };
    const Case cases[] = {
        {u"A A A", {u"A ", u"A ", u"A"}, {0, 4, 8}, {0, 0, 0}},
        {u"A A A\\PB", {u"A ", u"A ", u"A", u"B"}, {0, 4, 8, 13.5}, {0, 0, 0, 100}},
        {u"A\\PB", {u"A", u"B"}, {0, 4.5}, {0, 100}},
        {u"A\\P\\PB", {u"A", u"-", u"B"}, {0, 9}, {0, 100, 100}},
        {u"\\PA", {u"-", u"A"}, {4.5}, {0, 100}},
        {u"\\P\\PA", {u"-", u"-", u"A"}, {9}, {0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.markup, c.markup + std::char_traits<char16_t>::length(c.markup)));
        CComPtr<IKvDbText> text = NewText(10, 20);
        text->SetTextHeight(3.0);
        text->SetYIntFac(1.5);
        text->SetAreaWidth(1.0);
        text->SetAreaHeight(40.0);
        Fill(text, c.markup);
        const Entities items = CappExplode(text);
        std::vector<std::u16string> plains;
        std::vector<double> drops;
        std::vector<INT> styles;
        for (const auto& e : items) {
            CComQIPtr<IKvDbText> t(e);
            const std::u16string plain = PlainOf(t);
            plains.push_back(plain.empty() ? u"-" : plain);
            if (!plain.empty()) {
                const XYZ at = InsertOf(t);
                EXPECT_NEAR(10.0, at.x, 1e-9);
                drops.push_back(20.0 - at.y);
            }
            styles.push_back(TextValue<INT>(t, &IKvDbText::GetYIntStyle));
        }
        EXPECT_EQ(c.plains, plains);
        EXPECT_EQ(c.styles, styles);
        ASSERT_EQ(c.drops.size(), drops.size());
        for (std::size_t i = 0; i < drops.size(); ++i)
            EXPECT_NEAR(c.drops[i], drops[i], 1e-9) << "row text " << i;
    }
}

TEST_F(TextExplodeTest, CompositesGiveTheirPartsInOrder) {
    struct Case {
        const char16_t* markup;
        std::vector<std::u16string> single, autocad;
    };
    const Case cases[] = {
        {u"x\\S2^3;y", {u"x", u"2", u"3", u"y"}, {u"x\\S2^3;y"}},
        {u"a\\V\\H0.5x;1^22|a;b", {u"a", u"1", u"22", u"<line>", u"b"}, {u"a", u"1", u"22", u"<line>", u"b"}},
        {u"a\\D\\H0.5x;+0.02^-0.01|a;b", {u"a", u"+0.02", u"-0.01", u"b"}, {u"a", u"+0.02", u"-0.01", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.markup, c.markup + std::char_traits<char16_t>::length(c.markup)));
        CComPtr<IKvDbText> text = NewText(10, 20);
        text->SetAreaWidth(40.0);
        text->SetAreaHeight(5.0);
        Fill(text, c.markup);
        const Entities single = RowExplode(text);
        EXPECT_EQ(c.single, Plains(single));
        EXPECT_EQ(c.autocad, Plains(AutoCadExplode(text)));
        for (const auto& e : single) {
            CComPtr<IKvAttribData> att;
            e->GetAttData(&att);
            EXPECT_NE(nullptr, att);
        }
    }
}

// What a merged text draws, in drawing coordinates of an unturned text: each character at the point its run
// places it (the run's baseline origin plus the shares of the characters before it), and each fraction bar.
struct DrawnChar {
    char16_t code;
    double x, y;
    bool first; // the first character of what the device draws in one call
};
struct DrawnPieces {
    std::vector<DrawnChar> chars;
    std::vector<std::array<double, 4>> bars;
};

void AddDrawn(CKvGlyph* i_pGlyph, const XYZ& i_At, DrawnPieces& io_Drawn) {
    double x = 0.0, y = 0.0;
    i_pGlyph->GetRootCache(x, y);
    if (const auto* run = KvGlyphCast<CKvStringGlyph>(i_pGlyph)) {
        const CString text = run->GetString();
        double share = 0.0;
        for (int i = 0; i < text.GetLength(); ++i) {
            io_Drawn.chars.push_back({text[i], i_At.x + x + share * run->GetRunWidth(), i_At.y + y, i == 0});
            if (static_cast<std::size_t>(i) < run->GetCharWidths().size())
                share += static_cast<double>(run->GetCharWidths()[static_cast<std::size_t>(i)]);
        }
    } else if (const auto* character = KvGlyphCast<CKvCharGlyph>(i_pGlyph)) {
        WCHAR code = 0;
        character->GetChar(code);
        io_Drawn.chars.push_back({code, i_At.x + x, i_At.y + y, true});
    } else if (CKvGlyphTools::IsCompChar(i_pGlyph)) {
        auto* comp = static_cast<CKvCompChar*>(i_pGlyph);
        for (CKvGlyph* child : comp->GetChildList())
            AddDrawn(child, i_At, io_Drawn);
        if (CKvGlyphTools::CompCharType(i_pGlyph) == COMPCHAR_FRACTION) {
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            static_cast<CKvFractionGlyph*>(i_pGlyph)->GetLinePos(x1, y1, x2, y2);
            io_Drawn.bars.push_back({i_At.x + x1, i_At.y + y1, i_At.x + x2, i_At.y + y2});
        }
    }
}

// The same for a text, turned by its rotation about its insertion point.
void AddDrawn(IKvDbText* i_ipText, DrawnPieces& io_Drawn) {
    CComPtr<IXYZ> at;
    i_ipText->GetInsertPt(&at);
    XYZ p;
    at->GetXYZ(&p.x, &p.y, &p.z);
    double a = 0.0;
    i_ipText->GetRotation(&a);
    const double c = std::cos(a), s = std::sin(a);
    const auto turn = [&](double& x, double& y) {
        const double dx = x - p.x, dy = y - p.y;
        x = p.x + c * dx - s * dy;
        y = p.y + s * dx + c * dy;
    };
    const std::size_t chars = io_Drawn.chars.size(), bars = io_Drawn.bars.size();
    for (CKvGlyph* glyph : static_cast<CKvDbText*>(i_ipText)->Root()->GetTextList())
        AddDrawn(glyph, p, io_Drawn);
    for (std::size_t i = chars; i < io_Drawn.chars.size(); ++i)
        turn(io_Drawn.chars[i].x, io_Drawn.chars[i].y);
    for (std::size_t i = bars; i < io_Drawn.bars.size(); ++i) {
        turn(io_Drawn.bars[i][0], io_Drawn.bars[i][1]);
        turn(io_Drawn.bars[i][2], io_Drawn.bars[i][3]);
    }
}

// The single-line and the AutoCAD explode put every piece where the source drew it: each character of the
// part texts at the source's own point, a fraction's bar on the source's bar, for every composite kind,
// framed and frameless, in the alignments that move a frameless text.
TEST_F(TextExplodeTest, ExplodedPiecesLieWhereTheSourceDrewThem) {
    const char16_t* markups[] = {
        u"x\\S2^3;y",
        u"a\\V\\H0.5x;1^22|a;b",
        u"a\\V\\H0.5x;3^4|b;b",
        u"a\\D\\H0.5x;+0.02^-0.01|a;b",
    };
    for (const char16_t* markup : markups) {
        for (INT align : {0, 4, 9}) {
            for (int variant = 0; variant < 4; ++variant) {
                const bool framed = variant % 2 == 1, autocad = variant >= 2;
                SCOPED_TRACE(testing::Message()
                             << std::string(markup, markup + std::char_traits<char16_t>::length(markup))
                             << " align " << align << (framed ? " framed" : " frameless")
                             << (autocad ? " AutoCAD" : ""));
                CComPtr<IKvDbText> text = NewText(10, 20);
                text->SetTextAlign(align);
                if (framed) {
                    text->SetAreaWidth(40.0);
                    text->SetAreaHeight(5.0);
                }
                Fill(text, markup);
                DrawnPieces source;
                AddDrawn(text, source);
                DrawnPieces exploded;
                for (const auto& e : autocad ? AutoCadExplode(text) : RowExplode(text)) {
                    if (CComQIPtr<IKvDbText> piece{e}) {
                        AddDrawn(piece, exploded);
                    } else if (CComQIPtr<IGeCurve> bar{e}; bar != nullptr && CComQIPtr<IGeLineSeg>{e}) {
                        CComPtr<IXYZ> a, b;
                        bar->GetPt(0.0, &a);
                        bar->GetPt(1.0, &b);
                        XYZ p, q;
                        a->GetXYZ(&p.x, &p.y, &p.z);
                        b->GetXYZ(&q.x, &q.y, &q.z);
                        exploded.bars.push_back({p.x, p.y, q.x, q.y});
                    }
                }
                // Within 1e-9; the characters after the first of a merged run are placed by the device's
                // single-precision width shares, so they agree to those.
                ASSERT_EQ(exploded.chars.size(), source.chars.size());
                for (std::size_t i = 0; i < source.chars.size(); ++i) {
                    const double tol = exploded.chars[i].first && source.chars[i].first ? 1e-9 : 1e-6;
                    EXPECT_EQ(exploded.chars[i].code, source.chars[i].code) << i;
                    EXPECT_NEAR(exploded.chars[i].x, source.chars[i].x, tol) << i;
                    EXPECT_NEAR(exploded.chars[i].y, source.chars[i].y, 1e-9) << i;
                }
                ASSERT_EQ(exploded.bars.size(), source.bars.size());
                for (std::size_t i = 0; i < source.bars.size(); ++i)
                    for (std::size_t k = 0; k < 4; ++k)
                        EXPECT_NEAR(exploded.bars[i][k], source.bars[i][k], 1e-9) << i << " " << k;
            }
        }
    }
}

// Every explode form puts every character of every face where the source drew it: the symbol-font pieces of
// one row and of several, the rows, the process-planning rows and the AutoCAD form of several paragraphs, for
// the sans and serif faces, the Chinese face and a shape font, turned or not.
TEST_F(TextExplodeTest, EveryExplodeFormPutsEachFaceOnItsSource) {
    enum Form { Symbol, Rows, Capp, AutoCad };
    const char16_t* markups[] = {
        u"Sans {\\fDejaVu Serif|b0|i0;Serif} Sans",
        u"{\\fDejaVu Serif|b0|i0;Serif} \u4E2D\u6587 {\\Fsimplex.fnt;shx} g",
        u"Sans {\\fDejaVu Serif|b0|i0;Serif}\\P\u4E2D\u6587 {\\Fsimplex.fnt;shape} gj\\PSerif",
    };
    for (const char16_t* markup : markups) {
        // The row forms explode a text of one row into its parts, not into texts: they take the text of
        // several.
        const bool rows = std::u16string_view(markup).find(u"\\P") != std::u16string_view::npos;
        for (Form form : {Symbol, Rows, Capp, AutoCad}) {
            if (form != Symbol && !rows)
                continue;
            for (double degrees : {0.0, 30.0}) {
                SCOPED_TRACE(testing::Message()
                             << std::string(markup, markup + std::char_traits<char16_t>::length(markup))
                             << " form " << form << " turned " << degrees);
                CComPtr<IKvDbText> text = NewText(10, 20);
                text->SetRotation(degrees * std::numbers::pi / 180.0);
                Fill(text, markup);
                DrawnPieces source;
                AddDrawn(text, source);
                Entities pieces = form == Symbol ? SymbolExplode(text)
                                  : form == Rows ? RowExplode(text)
                                  : form == Capp ? CappExplode(text)
                                                 : AutoCadExplode(text);
                DrawnPieces exploded;
                for (const auto& e : pieces) {
                    CComQIPtr<IKvDbText> piece{e};
                    ASSERT_NE(piece, nullptr);
                    // The host generates a piece that is not merged yet when it adds it.
                    if (!static_cast<CKvDbText*>(piece.p)->IsUnited())
                        e->Generate();
                    AddDrawn(piece, exploded);
                }
                ASSERT_EQ(exploded.chars.size(), source.chars.size());
                for (std::size_t i = 0; i < source.chars.size(); ++i) {
                    const double tol = exploded.chars[i].first && source.chars[i].first ? 1e-9 : 1e-6;
                    EXPECT_EQ(exploded.chars[i].code, source.chars[i].code) << i;
                    EXPECT_NEAR(exploded.chars[i].x, source.chars[i].x, tol) << i;
                    EXPECT_NEAR(exploded.chars[i].y, source.chars[i].y, 1e-9) << i;
                }
            }
        }
    }
}

// A text without composites explodes into strokes: polylines that cover the source's rows.
TEST_F(TextExplodeTest, StrokesCoverTheSourceText) {
    for (bool shapes : {false, true}) {
        SCOPED_TRACE(shapes ? "shape font" : "TrueType");
        if (shapes)
            UseShapeFonts();
        CComPtr<IKvDbText> text = NewText(10, 20);
        Fill(text, u"AB");
        const std::vector<BYTE> before = Saved(text);
        const Entities items = RowExplode(text);
        ASSERT_FALSE(items.empty());
        Box strokes;
        for (const auto& e : items) {
            CComQIPtr<IGePolyline> poly(e);
            ASSERT_NE(nullptr, poly);
            LONG n = 0;
            poly->GetVertexCount(&n);
            for (LONG i = 0; i < n; ++i) {
                CComPtr<IXYZ> p;
                poly->GetVertexAt(i, &p);
                strokes.Add(PointOf(p));
            }
        }
        const Box source = BorderBox(text);
        EXPECT_GE(strokes.x0, source.x0 - 0.05);
        EXPECT_LE(strokes.x1, source.x1 + 0.05);
        EXPECT_GE(strokes.y0, source.y0 - 0.05);
        EXPECT_LE(strokes.y1, source.y1 + 0.05);
        // The test's shape fonts draw these letters as little marks; the TrueType letters fill their row.
        if (!shapes) {
            EXPECT_GT(strokes.x1 - strokes.x0, 0.8 * (source.x1 - source.x0));
        }
        EXPECT_EQ(before, Saved(text));
    }
}

// A device that keeps the polylines and the filled contours drawn on it, in world coordinates.
class StrokeDevice : public CKvRecordingDevice {
public:
    std::vector<std::vector<XYZ>> m_Lines, m_Fills;

protected:
    void OnDrawPolyline(const std::vector<XYZ>& i_Pts) override { m_Lines.push_back(i_Pts); }
    void OnPolyPolygon(const std::vector<std::vector<XYZ>>& i_Contours, bool i_bFill) override {
        if (i_bFill)
            m_Fills.insert(m_Fills.end(), i_Contours.begin(), i_Contours.end());
    }
};

std::vector<std::vector<XYZ>> PolylinesOf(const Entities& i_Items) {
    std::vector<std::vector<XYZ>> out;
    for (const auto& e : i_Items) {
        CComQIPtr<IGePolyline> poly(e);
        if (poly == nullptr)
            continue;
        LONG n = 0;
        poly->GetVertexCount(&n);
        out.emplace_back();
        for (LONG i = 0; i < n; ++i) {
            CComPtr<IXYZ> p;
            poly->GetVertexAt(i, &p);
            out.back().push_back(PointOf(p));
        }
    }
    return out;
}

// The polylines of a stroke explode are the strokes the source draws, point by point, wherever it stands:
// shape-font characters draw their polylines, slanted TrueType characters their outlines.
TEST_F(TextExplodeTest, StrokesAreTheSourcesOwnStrokes) {
    struct Case {
        const char* name;
        bool shapes;
        INT align = 0;
        double degrees = 0.0;
        double width = 0.0, height = 0.0;
        double scale = 1.0;
    };
    const Case cases[] = {
        {"shape font", true},
        {"shape font, turned", true, 0, 30.0},
        {"shape font, centred", true, 4},
        {"shape font, on the baseline", true, 10},
        {"shape font, framed", true, 0, 0.0, 20.0, 5.0},
        {"shape font, scaled", true, 0, 0.0, 0.0, 0.0, 2.0},
        {"slanted TrueType", false},
        {"slanted TrueType, turned and centred", false, 4, 30.0},
        {"slanted TrueType, right on the baseline", false, 11},
        {"slanted TrueType, framed and scaled", false, 0, 0.0, 20.0, 5.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shapes) {
            UseShapeFonts();
            m_ipStyle->put_ObliqueAng(0.0);
        } else {
            m_ipStyle->put_EFontName(CComBSTR(u"DejaVu Sans"));
            m_ipStyle->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));
            m_ipStyle->put_ObliqueAng(15.0 * std::numbers::pi / 180.0);
        }
        CComPtr<IKvDbText> text = NewText(10, 20);
        text->SetTextAlign(c.align);
        text->SetRotation(c.degrees * std::numbers::pi / 180.0);
        text->SetAreaWidth(c.width);
        text->SetAreaHeight(c.height);
        text->SetScaleChange(c.scale);
        Fill(text, c.shapes ? u"A0x" : u"AB");
        KvTestDevice<StrokeDevice> device;
        device.Obj().SetWorldWindow(-50, -50, 50, 50);
        ASSERT_EQ(S_OK, CComQIPtr<IKvDisplay>(text)->Draw(device.Itf()));
        const std::vector<std::vector<XYZ>>& drawn = c.shapes ? device.Obj().m_Lines : device.Obj().m_Fills;
        ASSERT_FALSE(drawn.empty());
        const std::vector<std::vector<XYZ>> strokes = PolylinesOf(RowExplode(text));
        ASSERT_EQ(drawn.size(), strokes.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_EQ(drawn[i].size(), strokes[i].size()) << "stroke " << i;
            for (std::size_t k = 0; k < drawn[i].size(); ++k)
                EXPECT_TRUE(PtNear(drawn[i][k], strokes[i][k], 1e-9)) << "stroke " << i << " point " << k;
        }
    }
}

// Fixed metrics for the anchor offset of a frameless text: a block of rows 10 wide and 4 high whose widest
// row starts 1 in from the left and whose first baseline lies 1.5 below the top.
void FixBlock(CKvDbText& io_Text) {
    LONG_PTR handle = 0;
    io_Text.GetBorder(&handle);
    *reinterpret_cast<KvTextBorder*>(handle) = {XYZ(0, 0, 0), XYZ(10, 0, 0), XYZ(10, -4, 0), XYZ(0, -4, 0)};
    for (CKvGlyph* child : io_Text.Root()->GetChildList()) {
        auto* paragraph = static_cast<CKvGlyphCompParagraph*>(child);
        paragraph->SetMaxWideRowLeftSpace(1.0);
        paragraph->SetBaseYStart(1.5);
    }
}

TEST_F(TextExplodeTest, AFramelessTextsAnchorOffsetFollowsItsAlignment) {
    struct Case {
        INT align;
        double dx, dy;
    };
    const Case cases[] = {{0, 0, 0},     {1, -4, 0},     {2, -10, 0}, {3, 0, 2},   {4, -4, 2},
                          {5, -10, 2},   {6, 0, 4},      {7, -4, 4},  {8, -10, 4}, {9, 0, 1.5},
                          {10, -5, 1.5}, {11, -10, 1.5}, {12, 0, 0},  {-1, 0, 0}};
    CComPtr<IKvDbText> text = NewText();
    auto fix = [&](INT i_iAlign, const char16_t* i_sMarkup) {
        text->SetTextAlign(i_iAlign);
        Fill(text, i_sMarkup, 0);
        FixBlock(Impl(text));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        fix(c.align, u"Offset");
        double dx = 1.0, dy = 1.0;
        Impl(text).GetFramelessAnchorOffset(&dx, &dy);
        EXPECT_DOUBLE_EQ(c.dx, dx);
        EXPECT_DOUBLE_EQ(c.dy, dy);
        // A framed text has none.
        text->SetAreaWidth(20.0);
        text->SetAreaHeight(5.0);
        Impl(text).GetFramelessAnchorOffset(&dx, &dy);
        EXPECT_EQ(0.0, dx);
        EXPECT_EQ(0.0, dy);
        text->SetAreaWidth(0.0);
        text->SetAreaHeight(0.0);
    }
    // The baseline alignments need a glyph in the first paragraph; the others do not.
    for (INT align : {9, 10, 11}) {
        fix(align, u"\\Pb");
        double dx = 1.0, dy = 1.0;
        Impl(text).GetFramelessAnchorOffset(&dx, &dy);
        EXPECT_EQ(0.0, dx);
        EXPECT_EQ(0.0, dy);
    }
    fix(8, u"\\Pb");
    double dx = 0.0, dy = 0.0;
    Impl(text).GetFramelessAnchorOffset(&dx, &dy);
    EXPECT_DOUBLE_EQ(-10.0, dx);
    EXPECT_DOUBLE_EQ(4.0, dy);
}

// A run's text stands at its first glyph's x and its highest glyph's y, moved by the anchor offset.
TEST_F(TextExplodeTest, ARunTextStandsAtItsFirstGlyphAndItsHighestGlyph) {
    struct Case {
        INT align;
        double x, y; // from the insertion point (10, 20)
    };
    // Glyphs at root (1, 0), (2, -2) and (3, -1); the offsets of the fixed block above.
    for (const Case& c : {Case{0, 1, 0}, Case{4, 1 - 4, 2}, Case{8, 1 - 10, 4}}) {
        SCOPED_TRACE(c.align);
        CComPtr<IKvDbText> text = NewText(10, 20);
        text->SetTextAlign(c.align);
        Fill(text, u"abc", 0);
        FixBlock(Impl(text));
        auto* paragraph = static_cast<CKvGlyphCompParagraph*>(Impl(text).Root()->GetChildList().front());
        paragraph->SetRelativePos(0.0, 0.0);
        Impl(text).Root()->SetRelativePos(0.0, 0.0);
        std::vector<CKvGlyph*> run(paragraph->GetChildList().begin(), paragraph->GetChildList().end());
        ASSERT_EQ(3u, run.size());
        const double ys[] = {0.0, -2.0, -1.0};
        for (std::size_t i = 0; i < run.size(); ++i)
            run[i]->SetRelativePos(static_cast<double>(i + 1), ys[i]);
        CComPtr<IKvDbEntColl> coll = m_host.Db<IKvDbEntColl>(DoEntColl);
        Impl(text).MeasureAndFillRunText(run, 2.5, 50.0, 50.0, m_ipStyle, nullptr, coll);
        const Entities items = Items(coll);
        ASSERT_EQ(1u, items.size());
        const XYZ at = InsertOf(CComQIPtr<IKvDbText>(items[0]));
        EXPECT_DOUBLE_EQ(10.0 + c.x, at.x);
        EXPECT_DOUBLE_EQ(20.0 + c.y, at.y);
    }
}

// The kept text of a run has the measuring frame, also at paper scale 2.
TEST_F(TextExplodeTest, ARunTextKeepsTheMeasuringFrameAtEveryScale) {
    for (double scale : {1.0, 2.0}) {
        CComPtr<IKvDbText> text = NewText();
        text->SetScaleChange(scale);
        Fill(text, u"ab", 0);
        std::vector<CKvGlyph*> run;
        for (CKvGlyph* p : Impl(text).Root()->GetChildList())
            for (CKvGlyph* g : static_cast<CKvGlyphComp*>(p)->GetChildList())
                run.push_back(g);
        ASSERT_FALSE(run.empty());
        CComPtr<IKvDbEntColl> coll = m_host.Db<IKvDbEntColl>(DoEntColl);
        Impl(text).MeasureAndFillRunText(run, 2.5, 50.0, 50.0, m_ipStyle, nullptr, coll);
        const Entities items = Items(coll);
        ASSERT_EQ(1u, items.size());
        CComQIPtr<IKvDbText> kept(items[0]);
        EXPECT_DOUBLE_EQ(50.0 * scale, TextValue<double>(kept, &IKvDbText::GetAreaWidth));
        EXPECT_DOUBLE_EQ(50.0 * scale, TextValue<double>(kept, &IKvDbText::GetAreaHeight));
        EXPECT_EQ(u"ab", PlainOf(kept));
    }
}

// Several paragraphs are a success: the AutoCAD explode of each row text, row after row.
TEST_F(TextExplodeTest, TheAutoCadFormOfSeveralParagraphsSucceeds) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"one\\Px\\S2^3;y");
    HRESULT hr = E_FAIL;
    const Entities items = AutoCadExplode(text, &hr);
    EXPECT_EQ(S_OK, hr);
    EXPECT_EQ((std::vector<std::u16string>{u"one", u"x\\S2^3;y"}), Plains(items));
}

TEST_F(TextExplodeTest, SymbolFontRunsBecomePiecesWithTheirOwnStyles) {
    CComPtr<IKvDbText> plain = NewText(10, 20);
    Fill(plain, u"plain");
    Entities styles;
    EXPECT_EQ(1u, SymbolExplode(plain, &styles).size());
    EXPECT_EQ(1u, styles.size());

    CComPtr<IKvDbText> mixed = NewText(10, 20);
    Fill(mixed, u"ab{\\Fsimplex.fnt;cd}ef");
    Entities mixedStyles;
    const Entities pieces = SymbolExplode(mixed, &mixedStyles);
    EXPECT_EQ((std::vector<std::u16string>{u"ab", u"cd", u"ef"}), Plains(pieces));
    EXPECT_EQ(pieces.size(), mixedStyles.size());
    if (pieces.size() == 3) {
        CComPtr<IKvTxtStyle> style;
        CComQIPtr<IKvDbText>(pieces[1])->GetTxtStyle(&style);
        ASSERT_NE(nullptr, style);
        CComBSTR e;
        style->get_EFontName(&e);
        EXPECT_EQ(u"simplex.fnt", std::u16string(e.m_str, e.Length()));
        // The shape-font piece stands where the source drew its characters, on the row's baseline.
        DrawnPieces source, exploded;
        AddDrawn(mixed, source);
        for (const auto& entity : pieces) {
            CComQIPtr<IKvDbText> piece{entity};
            if (!static_cast<CKvDbText*>(piece.p)->IsUnited())
                entity->Generate();
            AddDrawn(piece, exploded);
        }
        ASSERT_EQ(source.chars.size(), exploded.chars.size());
        for (std::size_t i = 0; i < source.chars.size(); ++i)
            EXPECT_NEAR(source.chars[i].y, exploded.chars[i].y, 1e-9) << i;
    }
}

// The demonstration's font-pieces row is read as the AutoCAD-style markup it is written in, so its explode
// shows what it is meant to: one piece per run of one font, the middle one in the serif face.
TEST_F(TextExplodeTest, TheDemonstrationsFontPiecesRowExplodesIntoItsFonts) {
    std::size_t row = KvDemoExplodes::RowCount();
    for (std::size_t i = 0; i < KvDemoExplodes::RowCount(); ++i) {
        CComPtr<IKvDbText> text = KvDemoExplodes::MakeRowText(m_host.Factory(), m_ipStyle, i, 10, 20);
        if (text != nullptr && PlainOf(text) == u"Sans Serif Sans")
            row = i;
    }
    ASSERT_LT(row, KvDemoExplodes::RowCount());
    CComPtr<IKvDbText> text = KvDemoExplodes::MakeRowText(m_host.Factory(), m_ipStyle, row, 10, 20);
    const Entities pieces = Items(KvDemoExplodes::ExplodeRowText(text, row));
    ASSERT_EQ((std::vector<std::u16string>{u"Sans ", u"Serif", u" Sans"}), Plains(pieces));
    CComPtr<IKvTxtStyle> style;
    CComQIPtr<IKvDbText>(pieces[1])->GetTxtStyle(&style);
    ASSERT_NE(nullptr, style);
    CComBSTR e;
    style->get_EFontName(&e);
    EXPECT_EQ(u"DejaVu Serif", std::u16string(e.m_str, e.Length()));
}

} // namespace
