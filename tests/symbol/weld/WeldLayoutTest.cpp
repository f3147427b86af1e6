// The weld symbol laid out along its reference line and generated at the end of its leader: the measures,
// the marks, the texts in both directions, the welding note and its frame, the order of the pieces, the
// leader with its extension line.
#include "tests/symbol/weld/WeldFixture.h"

#include "host/db/DbEntityObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IBox.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/weld/CKvDbDimWeld.h"
#include "src/symbol/weld/KvWeldLayout.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pravel::symbol;

namespace {

struct WeldPiece {
    enum Kind { Other, Text, Line, Circle, Solid } kind = Other;
    XYZ a, b;
    int iAlign = -1;
    double dHeight = 0.0, dRadius = 0.0;
    std::u16string text;
    std::vector<XYZ> vertices;
    bool bTagged = false;
};

XYZ PtAt(IXYZ* i_ipPt) {
    XYZ p;
    if (i_ipPt != nullptr)
        i_ipPt->GetXYZ(&p.x, &p.y, &p.z);
    return p;
}

WeldPiece ReadPiece(IUnknown* i_ipObj) {
    WeldPiece p;
    CComQIPtr<IKvDbEntity> ent(i_ipObj);
    CComPtr<IKvExtDataObj> record;
    p.bTagged =
        ent != nullptr &&
        SUCCEEDED(ent->GetExtDataObj(CKvGlobalData::GetKvAppID(), CComBSTR(u"KV_INNERPATH"), &record)) &&
        record != nullptr;
    if (CComQIPtr<IKvDbText> text(i_ipObj); text != nullptr) {
        p.kind = WeldPiece::Text;
        CComPtr<IXYZ> at;
        text->GetInsertPt(&at);
        p.a = PtAt(at);
        INT align = -1;
        text->GetTextAlign(&align);
        p.iAlign = align;
        text->GetTextHeight(&p.dHeight);
        CComBSTR contents;
        text->GetNorvFormatStr(&contents);
        p.text = std::u16string(pravel::com::BstrView(contents));
    } else if (CComQIPtr<IGeCircle> circle(i_ipObj); circle != nullptr) {
        p.kind = WeldPiece::Circle;
        CComPtr<IXYZ> centre;
        circle->GetCenter(&centre);
        p.a = PtAt(centre);
        circle->GetRadius(&p.dRadius);
    } else if (CComQIPtr<IGeLineSeg> line(i_ipObj); line != nullptr) {
        p.kind = WeldPiece::Line;
        CComQIPtr<IGeCurve> curve(line);
        CComPtr<IXYZ> s, e;
        curve->GetStartPt(&s);
        curve->GetEndPt(&e);
        p.a = PtAt(s);
        p.b = PtAt(e);
    } else if (CComQIPtr<IKvDbSolid> solid(i_ipObj); solid != nullptr) {
        p.kind = WeldPiece::Solid;
        CComPtr<IKvGeCurveColl> loops;
        solid->GetLooplist(&loops);
        std::vector<CComPtr<IGeCurve>> curves;
        KvCollItems<IGeCurve>(loops, curves);
        if (!curves.empty())
            if (CComQIPtr<IGePolyline> poly(curves.front()); poly != nullptr) {
                LONG n = 0;
                poly->GetVertexCount(&n);
                for (LONG i = 0; i < n; ++i) {
                    CComPtr<IXYZ> v;
                    poly->GetVertexAt(i, &v);
                    p.vertices.push_back(PtAt(v));
                }
            }
    }
    return p;
}

std::vector<WeldPiece> WeldPieces(IKvDbEntColl* i_ipColl) {
    std::vector<CComPtr<IKvDbEntity>> items;
    KvCollItems<IKvDbEntity>(i_ipColl, items);
    std::vector<WeldPiece> out;
    for (const CComPtr<IKvDbEntity>& item : items)
        out.push_back(ReadPiece(item));
    return out;
}

std::vector<WeldPiece> WeldDispPieces(IKvDbDimWeld* i_ipWeld) {
    CComPtr<IKvDispData> disp;
    CComQIPtr<IKvDbEntity>(i_ipWeld)->GetDispData(&disp);
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbEntColl> coll;
    pieces->GetPieceColl(&coll);
    return WeldPieces(coll);
}

// A line from (x1, y1) to (x2, y2).
struct Seg {
    double x1, y1, x2, y2;
};

::testing::AssertionResult SameLines(const std::vector<Seg>& i_Expected,
                                     const std::vector<WeldPiece>& i_Actual) {
    if (i_Expected.size() != i_Actual.size())
        return ::testing::AssertionFailure() << i_Actual.size() << " pieces instead of " << i_Expected.size();
    for (std::size_t i = 0; i < i_Expected.size(); ++i) {
        const Seg& e = i_Expected[i];
        const WeldPiece& a = i_Actual[i];
        if (a.kind != WeldPiece::Line || !Near(a.a, e.x1, e.y1) || !Near(a.b, e.x2, e.y2))
            return ::testing::AssertionFailure()
                   << "piece " << i << ": (" << a.a.x << ", " << a.a.y << ")->(" << a.b.x << ", " << a.b.y
                   << ") instead of (" << e.x1 << ", " << e.y1 << ")->(" << e.x2 << ", " << e.y2 << ")";
    }
    return ::testing::AssertionSuccess();
}

class WeldLayoutTest : public KvFrameLayoutTest {
protected:
    CComPtr<IKvWeld> NewWeld() const { return KvListObject<IKvWeld>(m_host, McfWeld); }
    CComPtr<IKvWeldStyle> NewWeldStyle() const { return KvListObject<IKvWeldStyle>(m_host, McfWeldStyle); }
    CComPtr<IKvDbDimWeld> NewWeldSymbol() const { return KvListObject<IKvDbDimWeld>(m_host, McfDbDimWeld); }
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) const {
        CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
        pt->SetCalcPt(Pt(i_dX, i_dY));
        return pt;
    }
    static CKvDbDimWeld& Impl(IKvDbDimWeld* i_ipWeld) {
        return static_cast<CKvDbDimWeld&>(*static_cast<IDispatchImpl<IKvDbDimWeld>*>(i_ipWeld));
    }
    // T = 2, S = 3 (symbol scale 1.5), D = 1.5 (offset scale 0.5); a character of a text is 0.6 T = 1.2
    // wide, so w("%x") = 2.4.
    CComPtr<IKvDbDimWeld> Symbol(IKvWeld* i_ipWeld,
                                 std::initializer_list<std::pair<double, double>> i_Leader = {}) {
        CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
        Impl(weld).UseMetrics(&KvFixedFrameMetrics::Get());
        CComPtr<IKvWeldStyle> style = NewWeldStyle();
        style->put_TxtHeight(2.0);
        style->put_SymbolScale(1.5);
        style->put_OffsetScale(0.5);
        weld->put_WeldStyle(style);
        CComPtr<IKvWeldColl> welds;
        weld->get_Welds(&welds);
        if (i_ipWeld != nullptr)
            welds->AddTail(i_ipWeld, nullptr);
        if (i_Leader.size() > 0) {
            auto it = i_Leader.begin();
            weld->put_StaRefPt(RefPt(it->first, it->second));
            CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
            for (++it; it != i_Leader.end(); ++it)
                pts->AddTail(Pt(it->first, it->second), nullptr);
            weld->put_LeaderPts(pts);
        }
        return weld;
    }
    CComPtr<IKvWeld> Record(std::initializer_list<std::pair<int, const char16_t*>> i_Texts = {}) const {
        CComPtr<IKvWeld> weld = NewWeld();
        for (const auto& [index, text] : i_Texts)
            (weld->*kWeldTextFields[index].put)(CComBSTR(text));
        return weld;
    }
    static std::u16string Text(IKvWeld* i_ipWeld, int i_iIndex) {
        CComBSTR text;
        (i_ipWeld->*kWeldTextFields[i_iIndex].get)(&text);
        return std::u16string(pravel::com::BstrView(text));
    }
    static std::vector<WeldPiece> Laid(IKvDbDimWeld* i_ipWeld, int i_iDirection) {
        Impl(i_ipWeld).LayoutWeldSymbols(i_iDirection);
        return WeldPieces(Impl(i_ipWeld).SymbolPieces());
    }
    static std::vector<WeldPiece> OfKind(const std::vector<WeldPiece>& i_Pieces, WeldPiece::Kind i_eKind) {
        std::vector<WeldPiece> out;
        for (const WeldPiece& p : i_Pieces)
            if (p.kind == i_eKind)
                out.push_back(p);
        return out;
    }
};

// The measures for a grid of records, with T = 2, S = 3, D = 1.5 and a text width of one unit a character.
TEST_F(WeldLayoutTest, TheMeasuresOfAGridOfRecords) {
    struct Case {
        const char* szName;
        KvWeldValues v;
        int iDir;
        KvWeldMeasures m; // T, S and D are the sizes given
    };
    auto values = [](int up, int down, int upAux, int downAux, int supp, int special, short dot, int loc,
                     std::initializer_list<std::pair<int, const char16_t*>> texts = {}) {
        KvWeldValues v;
        v.iUpBasic = up, v.iDownBasic = down, v.iUpAux = upAux, v.iDownAux = downAux, v.iSupplement = supp;
        v.iSpecial = special, v.sDotLine = dot, v.iLocation = loc;
        for (const auto& [i, t] : texts)
            v.texts[static_cast<std::size_t>(i)] = t;
        return v;
    };
    //                                   yU   yL    ys    Rs   Rb   P    LW  RW   W    Z  L     X0
    const Case cases[] = {
        {"defaults: the default surface shape 7 reserves no room",
         values(15, 15, 7, 7, 0, -1, 2, 0),
         0,
         {2, 3, 1.5, 0, 0, 0, 0, 0, 0, 0, 2.6, 1.5, 0, 5.9, 2.25}},
        {"dashed above, special below, flag and circle, texts, to the left",
         values(9, 15, 7, 7, 0x0C, -1, 0, 1,
                {{kWeldUpLeft, u"abc"},
                 {kWeldDownLeft, u"a"},
                 {kWeldUpRight1, u"10"},
                 {kWeldUpRight2, u"50"},
                 {kWeldDownRight1, u"5"}}),
         1,
         {2, 3, 1.5, 1.5, 0, 0, 4.5, 0, 4.5, 3, 6.6, 6.3, 0, 22.2, -14.85}},
        {"dashed below, special 16 below, circle, bracket and stagger",
         values(15, 15, 7, 7, 0x04 | 0x02 | 0x20, 16, 1, 1,
                {{kWeldUpSpace, u"(20)"}, {kWeldDownSpace, u"7"}}),
         0,
         {2, 3, 1.5, 0, -1.5, -1.5, 1, 3.6, 4.6, 0, 2.6, 7.5, 7, 23.5, 9.85}},
        {"no basic symbol: rectangle and a drawn surface shape",
         values(15, 15, 2, 7, 0x01, -1, 2, 0),
         0,
         {2, 3, 1.5, 0, 0, 0, 0, 0, 0, 0, 2.6, 8.4, 0, 12.8, 5.7}},
        {"dashed above, special above",
         values(3, 15, 7, 7, 0, 17, 0, 0),
         0,
         {2, 3, 1.5, 1.5, 0, 1.5, 0, 0, 0, 0, 2.6, 4.95, 0, 9.35, 3.975}},
        {"special 18",
         values(15, 15, 7, 7, 0, 18, 2, 0),
         0,
         {2, 3, 1.5, 0, 0, 0, 0, 0, 0, 0, 2.6, 9.3, 0, 13.7, 6.15}},
        {"special 19, dashed below, special above",
         values(15, 15, 7, 7, 0, 19, 1, 0),
         1,
         {2, 3, 1.5, 0, -1.5, 0, 0, 0, 0, 0, 2.6, 4.5, 0, 8.9, -5.45}},
        {"special 20 is sized as a basic symbol",
         values(15, 3, 7, 7, 0, 20, 2, 0),
         0,
         {2, 3, 1.5, 0, 0, 0, 0, 0, 0, 0, 2.6, 6.3, 0, 10.7, 4.65}},
        {"an upward bracket alone",
         values(15, 15, -1, -1, 0x40, -1, 2, 0),
         0,
         {2, 3, 1.5, 0, 0, 0, 0, 3.6, 3.6, 0, 2.6, 1.5, 0, 9.5, 5.85}},
        {"a bit above the marks reserves nothing",
         values(15, 15, 7, 7, 0x200, -1, 2, 0),
         0,
         {2, 3, 1.5, 0, 0, 0, 0, 0, 0, 0, 2.6, 1.5, 0, 5.9, 2.25}},
    };
    for (const Case& c : cases) {
        const KvWeldMeasures m = KvMeasureWeld(c.v, {2.0, 3.0, 1.5}, c.iDir, [](const std::u16string& t) {
            return static_cast<double>(t.size());
        });
        const double got[] = {m.T, m.S,  m.D,  m.yU, m.yL, m.ys, m.Rs, m.Rb,
                              m.P, m.LW, m.RW, m.W,  m.Z,  m.L,  m.X0};
        const double want[] = {c.m.T, c.m.S,  c.m.D,  c.m.yU, c.m.yL, c.m.ys, c.m.Rs, c.m.Rb,
                               c.m.P, c.m.LW, c.m.RW, c.m.W,  c.m.Z,  c.m.L,  c.m.X0};
        const char* names[] = {"T", "S",  "D",  "yU", "yL", "ys", "Rs", "Rb",
                               "P", "LW", "RW", "W",  "Z",  "L",  "X0"};
        for (std::size_t i = 0; i < std::size(got); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9) << c.szName << ": " << names[i];
    }
}

TEST_F(WeldLayoutTest, TheRightTextsAreJoinedByTheMultiplicationSign) {
    EXPECT_EQ(KvWeldRightText(u"5", u"30"), u"5%x30");
    EXPECT_EQ(KvWeldRightText(u"5", u""), u"5");
    EXPECT_EQ(KvWeldRightText(u"", u"30"), u"30");
    EXPECT_EQ(KvWeldRightText(u"", u""), u"");
}

// The sizes come from the style copy: T = TxtHeight x Scale x PaperScale, S = SymbolScale x T whatever
// IsSymbolRltTxtHeight says (the drawings are that high), D = OffsetScale x S.
TEST_F(WeldLayoutTest, OneSymbolSizeForTheLayoutAndTheDrawings) {
    for (const VARIANT_BOOL flag : {VARIANT_TRUE, VARIANT_FALSE}) {
        CComPtr<IKvWeldStyle> style = NewWeldStyle();
        style->put_TxtHeight(2.0);
        style->put_Scale(1.5);
        style->put_SymbolScale(2.0);
        style->put_OffsetScale(0.5);
        style->put_IsSymbolRltTxtHeight(flag);
        const KvWeldSizes sizes = KvWeldSizesOf(style, 2.0);
        EXPECT_DOUBLE_EQ(sizes.T, 6.0);
        EXPECT_DOUBLE_EQ(sizes.S, 12.0);
        EXPECT_DOUBLE_EQ(sizes.D, 6.0);
    }
}

// The texts around and inside the symbol in both directions; they read from left to right either way, and
// the middle texts stand on the symbol's centre.
TEST_F(WeldLayoutTest, TheTextsStandInTheirPlacesInBothDirections) {
    // LW = 2.4, RW = 3.6 + 2.4 + 0.6 = 6.6, W = 6.3, Z = 3.6 + 3 = 6.6, L = 23.7; X0 7.05 or -10.35.
    CComPtr<IKvWeld> rec = Record({{kWeldUpLeft, u"a"},
                                   {kWeldDownLeft, u"bb"},
                                   {kWeldUpMiddle, u"m"},
                                   {kWeldDownMiddle, u"n"},
                                   {kWeldUpRight1, u"5"},
                                   {kWeldUpRight2, u"30"},
                                   {kWeldDownRight1, u"4"},
                                   {kWeldUpSpace, u"(9)"},
                                   {kWeldUpInSymbol, u"u"},
                                   {kWeldDownInSymbol, u"d"}});
    rec->put_UpBasicSymbol(3);
    rec->put_DownBasicSymbol(4);
    rec->put_SupplementSymbol(0x20);
    CComPtr<IKvDbDimWeld> weld = Symbol(rec);
    struct Row {
        const char16_t* text;
        double x0, x1, y, h;
        int align;
    } const rows[] = {
        {u"a", 0.3, -16.8, 2.1, 2, 3},      {u"bb", 0.3, -16.8, -2.1, 2, 3},
        {u"m", 7.05, -10.35, 7.5, 2, 4},    {u"n", 7.05, -10.35, -7.5, 2, 4},
        {u"5%x30", 9.9, -6.9, 2.1, 2, 3},   {u"4", 9.9, -6.9, -2.1, 2, 3},
        {u"(9)", 20.4, -23.7, 2.1, 2, 3},   {u"u", 7.05, -10.35, 4.3, 1.4, 4},
        {u"d", 7.05, -10.35, -4.3, 1.4, 4},
    };
    for (int dir : {0, 1}) {
        const std::vector<WeldPiece> texts = OfKind(Laid(weld, dir), WeldPiece::Text);
        ASSERT_EQ(texts.size(), std::size(rows)) << dir;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Row& r = rows[i];
            EXPECT_NE(texts[i].text.find(r.text), std::u16string::npos)
                << dir << " " << i << " " << std::string(texts[i].text.begin(), texts[i].text.end());
            EXPECT_TRUE(Near(texts[i].a, dir == 0 ? r.x0 : r.x1, r.y)) << dir << " " << i;
            EXPECT_DOUBLE_EQ(texts[i].dHeight, r.h);
            EXPECT_EQ(texts[i].iAlign, r.align);
        }
        // The reference line runs to +-L.
        bool found = false;
        for (const WeldPiece& p : OfKind(Laid(weld, dir), WeldPiece::Line))
            found = found || (Near(p.a, 0, 0) && Near(p.b, dir == 0 ? 23.7 : -23.7, 0));
        EXPECT_TRUE(found) << dir;
    }
    // Each text is registered under its index; the right text under both of its indices.
    const auto& objs = Impl(weld).FindTextObjs();
    for (int index : {0, 1, 2, 3, 4, 5, 6, 9, 11, 12})
        EXPECT_EQ(objs.count(index), 1u) << index;
    EXPECT_EQ(objs.at(2).p, objs.at(3).p);
    EXPECT_EQ(objs.at(6).p, objs.at(7).p);
    EXPECT_EQ(objs.count(10), 0u);
}

// A groove's text (its angle) never stands over the symbol it belongs to: for every groove that holds one,
// above and below the line, under no, the flat and the tallest surface shape, with the dashed line on either
// side, its box lies clear beyond every piece of the symbols of its side, and the middle text's box clear
// beyond it.
TEST_F(WeldLayoutTest, AGroovesTextStandsClearOfItsSymbol) {
    struct Box {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    auto boxOf = [](IKvDbEntity* i_ipPiece) {
        Box b;
        CComPtr<IBox> box;
        double z = 0;
        if (SUCCEEDED(i_ipPiece->GetBox(&box)) && box != nullptr) {
            box->GetMinPosCoord(&b.x1, &b.y1, &z);
            box->GetMaxPosCoord(&b.x2, &b.y2, &z);
        }
        return b;
    };
    for (int basic : {2, 3, 4, 5, 6})
        for (int aux : {7, 0, 6})
            for (SHORT dotLine : {2, 0, 1}) {
                SCOPED_TRACE(::testing::Message()
                             << "basic " << basic << ", aux " << aux << ", dashed " << dotLine);
                CComPtr<IKvWeld> rec = Record({{kWeldUpInSymbol, u"60"},
                                               {kWeldDownInSymbol, u"45"},
                                               {kWeldUpMiddle, u"111"},
                                               {kWeldDownMiddle, u"112"}});
                rec->put_UpBasicSymbol(basic);
                rec->put_DownBasicSymbol(basic);
                rec->put_UpAuxiliarySymbol(aux);
                rec->put_DownAuxiliarySymbol(aux);
                rec->put_DotLine(dotLine);
                CComPtr<IKvDbDimWeld> weld = Symbol(rec);
                Impl(weld).LayoutWeldSymbols(0);
                std::vector<CComPtr<IKvDbEntity>> items;
                KvCollItems<IKvDbEntity>(Impl(weld).SymbolPieces(), items);
                const auto& objs = Impl(weld).FindTextObjs();
                ASSERT_EQ(objs.count(kWeldUpInSymbol), 1u);
                ASSERT_EQ(objs.count(kWeldDownInSymbol), 1u);
                const Box upText = boxOf(CComQIPtr<IKvDbEntity>(objs.at(kWeldUpInSymbol)));
                const Box downText = boxOf(CComQIPtr<IKvDbEntity>(objs.at(kWeldDownInSymbol)));
                const Box upMiddle = boxOf(CComQIPtr<IKvDbEntity>(objs.at(kWeldUpMiddle)));
                const Box downMiddle = boxOf(CComQIPtr<IKvDbEntity>(objs.at(kWeldDownMiddle)));
                EXPECT_LT(upText.y1, upText.y2);
                EXPECT_GT(upMiddle.y1, upText.y2);
                EXPECT_LT(downMiddle.y2, downText.y1);
                for (const CComPtr<IKvDbEntity>& piece : items) {
                    if (CComQIPtr<IKvDbText>(piece) != nullptr)
                        continue;
                    const Box b = boxOf(piece);
                    // The reference line and the dashed line run from the origin along the line.
                    if (std::fabs(b.y2 - b.y1) < 1e-9 && std::fabs(b.x1) < 1e-9)
                        continue;
                    if (b.y2 > 1e-9)
                        EXPECT_GT(upText.y1, b.y2) << "a piece up to " << b.y2;
                    if (b.y1 < -1e-9)
                        EXPECT_LT(downText.y2, b.y1) << "a piece down to " << b.y1;
                }
            }
}

// A text emptied since the last layout hands out nothing.
TEST_F(WeldLayoutTest, ALayoutForgetsTheTextsOfAnEarlierOne) {
    CComPtr<IKvWeld> rec = Record({{kWeldUpLeft, u"a"}});
    CComPtr<IKvDbDimWeld> weld = Symbol(rec);
    Laid(weld, 0);
    EXPECT_EQ(Impl(weld).FindTextObjs().count(kWeldUpLeft), 1u);
    rec->put_UpLeftText(CComBSTR(u""));
    Laid(weld, 0);
    EXPECT_TRUE(Impl(weld).FindTextObjs().empty());
}

// The pieces of each supplementary mark, in both directions, on a record without symbols or texts:
// RW = 3, W = 1.5 (3.6 with the rectangle), L = 6.3 (9.3 with the stagger).
TEST_F(WeldLayoutTest, TheMarksOfEachBitInBothDirections) {
    struct Case {
        int iBits, iDir;
        std::vector<Seg> lines;
        double dL;
    };
    const double xb0 = 2.1, xb1 = -2.1;
    const Case cases[] = {
        {0x01, 0, {{1.5, 0, 5.1, 0}, {5.1, 0, 5.1, -1.5}, {1.5, -1.5, 5.1, -1.5}, {1.5, 0, 1.5, -1.5}}, 8.4},
        {0x01,
         1,
         {{-7.2, 0, -3.6, 0}, {-3.6, 0, -3.6, -1.5}, {-7.2, -1.5, -3.6, -1.5}, {-7.2, 0, -7.2, -1.5}},
         8.4},
        // Bracket 0x02 opens towards +x in both directions.
        {0x02,
         0,
         {{xb0 + 1.8, 0.45, xb0 - 1.8, 0.45},
          {xb0 - 1.8, 3.45, xb0 - 1.8, 0.45},
          {xb0 - 1.8, 3.45, xb0 + 1.8, 3.45}},
         9.9},
        {0x02,
         1,
         {{xb1 + 1.8, 0.45, xb1 - 1.8, 0.45},
          {xb1 - 1.8, 3.45, xb1 - 1.8, 0.45},
          {xb1 - 1.8, 3.45, xb1 + 1.8, 3.45}},
         9.9},
        {0x10, 0, {{6.3, 0, 9.3, 3}, {6.3, 0, 9.3, -3}}, 6.3},
        {0x10, 1, {{-6.3, 0, -9.3, 3}, {-6.3, 0, -9.3, -3}}, 6.3},
        // With empty pitches Z = S.
        {0x20, 0, {{6.3, 3.75, 9.3, 3.75}, {6.3, -3.75, 9.3, 3.75}, {6.3, -3.75, 9.3, -3.75}}, 9.3},
        {0x20, 1, {{-9.3, 3.75, -6.3, 3.75}, {-9.3, -3.75, -6.3, 3.75}, {-9.3, -3.75, -6.3, -3.75}}, 9.3},
        {0x40,
         0,
         {{xb0 - 1.5, 4.05, xb0 - 1.5, 0.45},
          {xb0 + 1.5, 0.45, xb0 - 1.5, 0.45},
          {xb0 + 1.5, 0.45, xb0 + 1.5, 4.05}},
         9.9},
        {0x80,
         1,
         {{xb1 - 1.8, 0.45, xb1 + 1.8, 0.45},
          {xb1 + 1.8, 3.45, xb1 + 1.8, 0.45},
          {xb1 + 1.8, 3.45, xb1 - 1.8, 3.45}},
         9.9},
        {0x100,
         0,
         {{xb0 - 1.5, 0.45, xb0 - 1.5, 4.05},
          {xb0 + 1.5, 4.05, xb0 - 1.5, 4.05},
          {xb0 + 1.5, 4.05, xb0 + 1.5, 0.45}},
         9.9},
        // Nothing drawn and nothing reserved.
        {0x200, 0, {}, 6.3},
    };
    for (const Case& c : cases) {
        CComPtr<IKvWeld> rec = Record();
        rec->put_SupplementSymbol(c.iBits);
        const std::vector<WeldPiece> pieces = Laid(Symbol(rec), c.iDir);
        ASSERT_FALSE(pieces.empty());
        const std::vector<WeldPiece> marks(pieces.begin(), pieces.end() - 1);
        EXPECT_TRUE(SameLines(c.lines, marks)) << std::hex << c.iBits << " " << c.iDir;
        const double sgn = c.iDir == 0 ? 1 : -1;
        EXPECT_TRUE(SameLines({{0, 0, sgn * c.dL, 0}}, {pieces.back()})) << std::hex << c.iBits;
    }
}

// The circle and the flag at the origin: the flag's room (1.5 S) wins over the circle's (0.5 T), and the
// pennant points along the reference line.
TEST_F(WeldLayoutTest, TheCircleAndTheFlagAtTheOrigin) {
    for (int dir : {0, 1}) {
        CComPtr<IKvWeld> rec = Record();
        rec->put_SupplementSymbol(0x0C);
        const std::vector<WeldPiece> pieces = Laid(Symbol(rec), dir);
        ASSERT_EQ(pieces.size(), 4u);
        EXPECT_EQ(pieces[0].kind, WeldPiece::Circle);
        EXPECT_TRUE(Near(pieces[0].a, 0, 0));
        EXPECT_DOUBLE_EQ(pieces[0].dRadius, 1.0);
        EXPECT_TRUE(SameLines({{0, 0, 0, 4.5}}, {pieces[1]}));
        ASSERT_EQ(pieces[2].kind, WeldPiece::Solid);
        ASSERT_EQ(pieces[2].vertices.size(), 3u);
        const double sgn = dir == 0 ? 1 : -1;
        EXPECT_TRUE(Near(pieces[2].vertices[0], 0, 4.5));
        EXPECT_TRUE(Near(pieces[2].vertices[1], sgn * 4.5, 1.5));
        EXPECT_TRUE(Near(pieces[2].vertices[2], 0, 1.5));
        // L = P + W + RW + 0.6 S with P = 4.5.
        EXPECT_TRUE(SameLines({{0, 0, sgn * 10.8, 0}}, {pieces[3]}));
    }
}

// The order of the pieces: marks, texts, the note, its frame, the reference line, the dashed line.
TEST_F(WeldLayoutTest, ThePiecesComeInTheirOrder) {
    CComPtr<IKvWeld> rec = Record({{kWeldUpLeft, u"a"}, {kWeldCaption, u"C"}});
    rec->put_SupplementSymbol(0x04 | 0x10);
    rec->put_DotLine(0);
    rec->put_CaptionFrm(VARIANT_TRUE);
    const std::vector<WeldPiece> p = Laid(Symbol(rec), 0);
    const WeldPiece::Kind want[] = {WeldPiece::Circle, WeldPiece::Line, WeldPiece::Line, WeldPiece::Text,
                                    WeldPiece::Text,   WeldPiece::Line, WeldPiece::Line, WeldPiece::Line,
                                    WeldPiece::Line,   WeldPiece::Line, WeldPiece::Line};
    ASSERT_EQ(p.size(), std::size(want));
    for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_EQ(p[i].kind, want[i]) << i;
    // P = 1, LW = 1.2, W = 1.5, RW = 3: L = 8.5; the dashed line at D = 1.5, from beyond the circle's room
    // Rs = 1; the note 1.5 S beyond the fork.
    EXPECT_TRUE(Near(p[4].a, 13.0, 0));
    EXPECT_EQ(p[4].iAlign, 3);
    EXPECT_TRUE(SameLines({{0, 0, 8.5, 0}, {1, 1.5, 8.5, 1.5}}, {p[9], p[10]}));
    for (const WeldPiece& piece : p)
        EXPECT_FALSE(piece.bTagged);
}

// A note of three lines keeps every line, each a text of its own stacked about the reference line, and the
// frame holds them all with 0.5 S on both sides, also with the stagger and to the left.
TEST_F(WeldLayoutTest, TheNoteKeepsEveryLineAndItsFrameHoldsThem) {
    struct Case {
        const char16_t* caption;
        int iBits, iDir;
        std::vector<std::pair<const char16_t*, double>> lines; // text and y
    } const cases[] = {
        {u"ONE", 0x10, 0, {{u"ONE", 0}}},
        {u"L1\r\nL2", 0x10, 1, {{u"L1", 1.4}, {u"L2", -1.4}}},
        {u"L1\r\nL2\r\nL3", 0x30, 0, {{u"L1", 2.8}, {u"L2", 0}, {u"L3", -2.8}}},
    };
    for (const Case& c : cases) {
        CComPtr<IKvWeld> rec = Record({{kWeldCaption, c.caption}});
        rec->put_SupplementSymbol(c.iBits);
        rec->put_CaptionFrm(VARIANT_TRUE);
        CComPtr<IKvDbDimWeld> weld = Symbol(rec);
        const std::vector<WeldPiece> pieces = Laid(weld, c.iDir);
        const std::vector<WeldPiece> texts = OfKind(pieces, WeldPiece::Text);
        ASSERT_EQ(texts.size(), c.lines.size());
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_NE(texts[i].text.find(c.lines[i].first), std::u16string::npos);
            EXPECT_NEAR(texts[i].a.y, c.lines[i].second, 1e-9);
            EXPECT_EQ(texts[i].iAlign, c.iDir == 0 ? 3 : 5);
        }
        // The frame: the four lines before the reference line.
        const std::vector<WeldPiece> lines = OfKind(pieces, WeldPiece::Line);
        ASSERT_GE(lines.size(), 5u);
        const std::vector<WeldPiece> frame(lines.end() - 5, lines.end() - 1);
        for (const WeldPiece& side : frame)
            for (const XYZ& pt : {side.a, side.b}) {
                minX = std::min(minX, pt.x), maxX = std::max(maxX, pt.x);
                minY = std::min(minY, pt.y), maxY = std::max(maxY, pt.y);
            }
        // Every line's insertion point lies inside the frame, and the frame reaches beyond the text by
        // 0.5 S on the side the text starts.
        for (const WeldPiece& t : texts) {
            EXPECT_GT(t.a.y, minY);
            EXPECT_LT(t.a.y, maxY);
            if (c.iDir == 0)
                EXPECT_NEAR(minX, t.a.x - 1.5, 1e-6);
            else
                EXPECT_NEAR(maxX, t.a.x + 1.5, 1e-6);
        }
        EXPECT_GE(maxY, 3.0);
        EXPECT_LE(minY, -3.0);
    }
}

// Generation: the leader with its arrow at the start, the symbol at the last point, running to the side
// the leader ends towards.
TEST_F(WeldLayoutTest, GenerationPlacesTheSymbolAtTheLeadersEnd) {
    struct Case {
        std::initializer_list<std::pair<double, double>> leader;
        double x, y, sgn;
    } const cases[] = {
        {{{0, 0}, {10, 5}}, 10, 5, 1},
        {{{0, 0}, {10, 5}, {4, 5}}, 4, 5, -1},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbDimWeld> weld = Symbol(Record(), c.leader);
        ASSERT_EQ(CComQIPtr<IKvDbEntity>(weld)->Generate(), S_OK);
        const std::vector<WeldPiece> p = WeldDispPieces(weld);
        ASSERT_FALSE(p.empty());
        EXPECT_TRUE(Near(p.front().a, 0, 0));
        EXPECT_TRUE(Near(p.front().b, 10, 5));
        // The default record: L = W + RW + 0.6 S = 1.5 + 3 + 1.8.
        EXPECT_TRUE(SameLines({{c.x, c.y, c.x + c.sgn * 6.3, c.y}}, {p.back()}));
        for (const WeldPiece& piece : p)
            EXPECT_FALSE(piece.bTagged);
        SAFEARRAY* list = Impl(weld).FindTextList();
        ASSERT_NE(list, nullptr);
        LONG hi = -1;
        SafeArrayGetUBound(list, 1, &hi);
        EXPECT_EQ(hi, 12);
    }
}

// A leader that ends at the origin (a symbol standing in a text) leaves its lines and texts exactly where
// they were laid out, the mirrored symbol below the line and a dashed line on the reference line (no
// offset) included.
TEST_F(WeldLayoutTest, ASymbolEndingAtTheOriginStaysWhereItWasLaidOut) {
    for (const short dotLine : {short(0), short(1)}) {
        auto make = [&] {
            CComPtr<IKvWeld> record = Record({{kWeldUpLeft, u"a5"}, {kWeldDownRight1, u"300"}});
            record->put_UpBasicSymbol(9);
            record->put_DownBasicSymbol(9);
            record->put_DotLine(dotLine);
            CComPtr<IKvDbDimWeld> weld = Symbol(record, {{10, 0}, {0, 0}});
            CComPtr<IKvWeldStyle> style = NewWeldStyle();
            style->put_TxtHeight(2.0);
            style->put_SymbolScale(1.5);
            style->put_OffsetScale(0.0);
            weld->put_WeldStyle(style);
            return weld;
        };
        CComPtr<IKvDbDimWeld> weld = make();
        ASSERT_EQ(CComQIPtr<IKvDbEntity>(weld)->Generate(), S_OK);
        const std::vector<WeldPiece> shown = WeldDispPieces(weld);
        // The same symbol laid out to the left and never placed.
        const std::vector<WeldPiece> laid = Laid(make(), 1);
        ASSERT_EQ(OfKind(laid, WeldPiece::Line).size(), 8u) << dotLine;
        ASSERT_EQ(OfKind(laid, WeldPiece::Text).size(), 2u) << dotLine;
        // The leader's pieces come first; the symbol's follow in their order.
        ASSERT_GE(shown.size(), laid.size());
        const std::size_t first = shown.size() - laid.size();
        for (std::size_t i = 0; i < laid.size(); ++i) {
            const WeldPiece& s = shown[first + i];
            EXPECT_EQ(s.kind, laid[i].kind) << i;
            EXPECT_TRUE(s.a == laid[i].a && s.b == laid[i].b) << dotLine << ": piece " << i;
        }
    }
}

// A start point bound 10 units beyond a line's end: the extension line runs from the leader style's gap
// beyond the near end to its extent beyond the start point; on the line there is none.
TEST_F(WeldLayoutTest, TheExtensionLineContinuesTheBoundLine) {
    for (const double sx : {20.0, 5.0}) {
        CComPtr<IKvDbDimWeld> weld = Symbol(Record(), {{sx, 0}, {sx + 10, 10}});
        CComPtr<IKvWeldStyle> style;
        weld->get_WeldStyle(&style);
        CComPtr<IKvLeaderStyle> leader;
        style->get_LeaderStyle(&leader);
        leader->put_BorderOffSet(2.0);
        leader->put_BorderExtent(3.0);
        style->put_LeaderStyle(leader);
        CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
        CPIDManager::SetSelfPID(line);
        CComQIPtr<IGeLineSeg>(line)->SetCoords(0, 0, 0, 10, 0, 0);
        CComPtr<IKvDbRefPt> start = RefPt(sx, 0);
        VARIANT none;
        VariantInit(&none);
        ASSERT_EQ(start->SetReltnObj(none, line), S_OK);
        weld->put_StaRefPt(start);
        ASSERT_EQ(CComQIPtr<IKvDbEntity>(weld)->Generate(), S_OK);
        bool found = false;
        for (const WeldPiece& p : WeldDispPieces(weld))
            found = found || (p.kind == WeldPiece::Line && Near(p.a, 12, 0) && Near(p.b, 23, 0));
        EXPECT_EQ(found, sx == 20.0);
    }
}

// Find walks the thirteen texts in weld text index order; replace writes into the record at once.
TEST_F(WeldLayoutTest, FindAndReplaceWalkTheThirteenTexts) {
    CComPtr<IKvWeld> head = Record(
        {{kWeldUpLeft, u"a5"}, {kWeldUpRight1, u"3"}, {kWeldUpRight2, u"50"}, {kWeldDownInSymbol, u"x5"}});
    CComPtr<IKvDbDimWeld> weld = Symbol(head, {{0, 0}, {10, 0}});
    int next = -1, pos = -1;
    LONG code = 0;
    CComBSTR content;
    // No text list before the first generation.
    CComQIPtr<IKvDbEntity>(weld)->FindText(CComBSTR(u"5"), FALSE, FALSE, 0, 0, &next, &pos, &content, &code);
    EXPECT_EQ(code, -99);
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(weld)->Generate(), S_OK);
    // With the list, a search that matches nothing gives the same code, as the other symbols do.
    code = 0;
    CComQIPtr<IKvDbEntity>(weld)->FindText(CComBSTR(u"zz"), FALSE, FALSE, 0, 0, &next, &pos, &content, &code);
    EXPECT_EQ(code, -99);
    // From the empty UpMiddleText on, the next match is in UpRightText2 ("50").
    CComQIPtr<IKvDbEntity>(weld)->FindText(CComBSTR(u"5"), FALSE, FALSE, 1, 0, &next, &pos, &content, &code);
    EXPECT_EQ(next, kWeldUpRight2);
    EXPECT_NE(code, -99);
    // Reaching index 12.
    CComQIPtr<IKvDbEntity>(weld)->FindText(CComBSTR(u"x"), FALSE, FALSE, 9, 0, &next, &pos, &content, &code);
    EXPECT_EQ(next, kWeldDownInSymbol);
    EXPECT_NE(code, -99);
    // Replacing in index 2 and 3 changes only those texts, each at once.
    CComBSTR before, after;
    CComQIPtr<IKvDbEntity>(weld)->ReplaceText(CComBSTR(u"3"), CComBSTR(u"4"), FALSE, FALSE, 2, 0, &next, &pos,
                                              &before, &after, &code);
    EXPECT_EQ(Text(head, kWeldUpRight1), u"4");
    before.Empty(), after.Empty();
    CComQIPtr<IKvDbEntity>(weld)->ReplaceText(CComBSTR(u"0"), CComBSTR(u"1"), FALSE, FALSE, 3, 0, &next, &pos,
                                              &before, &after, &code);
    before.Empty(), after.Empty();
    CComQIPtr<IKvDbEntity>(weld)->ReplaceText(CComBSTR(u"5"), CComBSTR(u"6"), FALSE, FALSE, 3, 0, &next, &pos,
                                              &before, &after, &code);
    EXPECT_EQ(Text(head, kWeldUpRight2), u"61");
    EXPECT_EQ(Text(head, kWeldUpLeft), u"a5");
    // Nothing more to replace, and an index outside the texts: -99, nothing replaced.
    for (const int index : {12, 13, -1}) {
        code = 0;
        CComQIPtr<IKvDbEntity>(weld)->ReplaceText(CComBSTR(u"zz"), CComBSTR(u"1"), FALSE, FALSE, index, 0,
                                                  &next, &pos, &before, &after, &code);
        EXPECT_EQ(code, -99) << index;
    }
    // The text the last layout made for a text.
    CComPtr<IKvDbObject> found;
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(weld)->GetFindText(kWeldUpLeft, 0, &found), S_OK);
    EXPECT_NE(found, nullptr);
    found.Release();
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(weld)->GetFindText(kWeldDownLeft, 0, &found), S_OK);
    EXPECT_EQ(found, nullptr);
}

// The identification line is drawn with the style's dashed line type as its own; the reference line keeps the
// symbol's.
TEST_F(WeldLayoutTest, TheIdentificationLineOwnsTheDashedLineType) {
    CComPtr<IKvDbObject> dashed;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvLineType, &dashed), S_OK);
    CPIDManager::SetSelfPID(dashed);
    CComPtr<IKvWeld> rec = Record();
    rec->put_DotLine(1);
    CComPtr<IKvDbDimWeld> weld = Symbol(rec);
    CComPtr<IKvWeldStyle> style;
    weld->get_WeldStyle(&style);
    ASSERT_EQ(style->put_BaseLnType(dashed), S_OK);
    weld->put_WeldStyle(style);
    Laid(weld, 0);
    std::vector<CComPtr<IKvDbEntity>> items;
    KvCollItems<IKvDbEntity>(Impl(weld).SymbolPieces(), items);
    ASSERT_EQ(items.size(), 2u) << "the reference line and the dashed line";
    const auto lineType = [](IKvDbEntity* i_ipPiece) {
        CComPtr<IKvAttribData> att;
        i_ipPiece->GetAttData(&att);
        LONG flag = -1;
        CComPtr<IKvDbObject> type;
        att->get_LineTypeFlag(&flag);
        att->get_LineType(&type);
        return std::make_pair(flag, type);
    };
    EXPECT_NE(lineType(items[0]).first, kKvLineTypeFlagOwn);
    EXPECT_EQ(lineType(items[1]).first, kKvLineTypeFlagOwn);
    EXPECT_TRUE(lineType(items[1]).second.IsEqualObject(dashed));
}

// The explode gives the pieces drawn: lines, arcs, circles, solids and texts, by layer where the symbol was
// by block.
TEST_F(WeldLayoutTest, TheExplodeGivesThePiecesDrawnByLayer) {
    CComPtr<IKvWeld> rec = Record({{kWeldUpLeft, u"a5"}, {kWeldDownRight1, u"300"}});
    rec->put_UpBasicSymbol(6);
    rec->put_DownBasicSymbol(9);
    rec->put_SupplementSymbol(0x04 | 0x08);
    CComPtr<IKvDbDimWeld> weld = Symbol(rec, {{0, 0}, {10, 10}});
    CComQIPtr<IKvDbEntity> ent(weld);
    CComPtr<IKvAttribData> att;
    ent->GetAttData(&att);
    att->put_LineTypeFlag(1);
    att->put_ColorFlag(1);
    ASSERT_EQ(ent->Generate(), S_OK);
    const std::size_t shown = WeldDispPieces(weld).size();
    CComPtr<IKvDbEntColl> parts;
    ASSERT_EQ(ent->Explode(&parts), S_OK);
    ASSERT_NE(parts, nullptr);
    const std::vector<WeldPiece> pieces = WeldPieces(parts);
    EXPECT_EQ(pieces.size(), shown);
    EXPECT_EQ(OfKind(pieces, WeldPiece::Text).size(), 2u);
    EXPECT_EQ(OfKind(pieces, WeldPiece::Solid).size(), 2u) << "the pennant and the filled arrow";
    EXPECT_GE(OfKind(pieces, WeldPiece::Circle).size(), 1u);
    std::vector<CComPtr<IKvDbEntity>> items;
    KvCollItems<IKvDbEntity>(parts, items);
    bool arc = false;
    for (const CComPtr<IKvDbEntity>& item : items) {
        arc = arc || CComQIPtr<IGeArc>(item) != nullptr;
        CComPtr<IKvAttribData> a;
        item->GetAttData(&a);
        LONG colour = 1, type = 1;
        a->get_ColorFlag(&colour);
        a->get_LineTypeFlag(&type);
        EXPECT_NE(colour, 1);
        EXPECT_NE(type, 1);
    }
    EXPECT_TRUE(arc);
}

// Bound beyond a line's end (also through a block insertion that doubles the block), the leader starts where
// the line's extension puts the start point, follows the line when it moves, and continues it with the
// extension line.
TEST_F(WeldLayoutTest, ABoundLeaderFollowsItsLineThroughAnInsertion) {
    for (const bool inserted : {false, true}) {
        CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0);
        CComPtr<IKvDbObject> insert = inserted ? ScaledInsertion(2.0) : nullptr;
        CComPtr<IKvDbRefPt> start = RefPt(inserted ? 30 : 15, 0);
        VARIANT none;
        VariantInit(&none);
        ASSERT_EQ(inserted ? BindInInsertion(start, insert, line) : start->SetReltnObj(none, line), S_OK);
        CComPtr<IKvDbDimWeld> weld = Symbol(Record(), {{0, 0}, {40, 10}});
        weld->put_StaRefPt(start);
        CComQIPtr<IGeLineSeg>(line)->SetCoords(0, 0, 0, 20, 0, 0);
        ASSERT_EQ(CComQIPtr<IKvDbEntity>(weld)->Generate(), S_OK);
        const std::vector<WeldPiece> p = WeldDispPieces(weld);
        ASSERT_FALSE(p.empty());
        // The start point keeps its place along the line's extension: 1.5 times its length (on the
        // doubled block 60).
        const double sx = inserted ? 60 : 30, end = inserted ? 40 : 20;
        EXPECT_TRUE(Near(p.front().a, sx, 0)) << inserted;
        bool extension = false;
        for (const WeldPiece& piece : p)
            extension = extension || (piece.kind == WeldPiece::Line && Near(piece.a, end + 1, 0) &&
                                      Near(piece.b, sx + 2, 0));
        EXPECT_TRUE(extension) << inserted;
    }
}

// A piece takes its colour from its kind: the drawings and the marks the symbol colour, every text the text
// colour, the note's frame, the reference line and the identification line the symbol's own; only the
// identification line has a line type of its own.
TEST_F(WeldLayoutTest, EveryPieceIsDrawnInTheColourOfItsKind) {
    const auto colour = [this](LONG i_lRgb) {
        CComPtr<IKvColor> c = m_host.Db<IKvColor>(DoColor);
        c->put_Color(i_lRgb);
        return c;
    };
    constexpr LONG kSymbolRgb = 0x00FF00, kTextRgb = 0xFF0000, kOwnRgb = 0x0000FF;
    CComPtr<IKvDbObject> dashed;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvLineType, &dashed), S_OK);
    CPIDManager::SetSelfPID(dashed);
    for (const int direction : {0, 1}) {
        CComPtr<IKvWeld> rec = Record({{kWeldUpLeft, u"a5"},
                                       {kWeldDownLeft, u"a5"},
                                       {kWeldUpRight1, u"300"},
                                       {kWeldCaption, u"N1\r\nN2"},
                                       {kWeldUpSpace, u"50"},
                                       {kWeldUpInSymbol, u"x"}});
        rec->put_UpBasicSymbol(2);
        rec->put_DownBasicSymbol(9);
        rec->put_UpAuxiliarySymbol(1);
        rec->put_SpecialSymbol(17);
        rec->put_SupplementSymbol(0x1ff);
        rec->put_DotLine(0);
        rec->put_CaptionFrm(VARIANT_TRUE);
        CComPtr<IKvDbDimWeld> weld = Symbol(rec);
        CComPtr<IKvWeldStyle> style;
        weld->get_WeldStyle(&style);
        style->put_SymbolColor(colour(kSymbolRgb));
        style->put_TxtColor(colour(kTextRgb));
        style->put_BaseLnType(dashed);
        weld->put_WeldStyle(style);
        CComPtr<IKvAttribData> own;
        CComQIPtr<IKvDbEntity>(weld)->GetAttData(&own);
        own->put_Color(colour(kOwnRgb));
        Laid(weld, direction);
        std::vector<CComPtr<IKvDbEntity>> items;
        KvCollItems<IKvDbEntity>(Impl(weld).SymbolPieces(), items);
        ASSERT_FALSE(items.empty());
        bool textSeen = false;
        std::size_t texts = 0, owns = 0, ownType = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            CComPtr<IKvAttribData> att;
            items[i]->GetAttData(&att);
            CComPtr<IKvColor> c;
            att->get_Color(&c);
            LONG rgb = -1, typeFlag = -1;
            c->get_Color(&rgb);
            att->get_LineTypeFlag(&typeFlag);
            const bool text = CComQIPtr<IKvDbText>(items[i]) != nullptr;
            textSeen = textSeen || text;
            const LONG expected = text ? kTextRgb : textSeen ? kOwnRgb : kSymbolRgb;
            EXPECT_EQ(rgb, expected) << "piece " << i << " in direction " << direction;
            texts += text ? 1 : 0;
            owns += rgb == kOwnRgb ? 1 : 0;
            if (typeFlag == kKvLineTypeFlagOwn) {
                ++ownType;
                EXPECT_EQ(i + 2, items.size()) << "the identification line, before the text in the groove";
            }
        }
        EXPECT_EQ(texts, 7u) << "left twice, right, space, two note lines, in the groove";
        EXPECT_EQ(owns, 6u) << "the frame's four lines, the reference line and the identification line";
        EXPECT_EQ(ownType, 1u);
    }
}

// The find list holds the record's texts as the last generation read them: a text written since shows in
// it once the symbol is generated again.
TEST_F(WeldLayoutTest, TheFindListShowsTheTextsOfTheLastGeneration) {
    CComPtr<IKvWeld> head = Record({{kWeldUpLeft, u"a5"}, {kWeldDownInSymbol, u"x5"}});
    CComPtr<IKvDbDimWeld> weld = Symbol(head, {{0, 0}, {10, 0}});
    CComQIPtr<IKvDbEntity> ent(weld);
    const auto listed = [&] {
        std::vector<std::u16string> texts;
        SAFEARRAY* list = Impl(weld).FindTextList();
        BSTR* items = nullptr;
        if (list != nullptr && SUCCEEDED(SafeArrayAccessData(list, reinterpret_cast<void**>(&items)))) {
            for (ULONG i = 0; i < list->rgsabound[0].cElements; ++i)
                texts.emplace_back(pravel::com::BstrView(items[i]));
            SafeArrayUnaccessData(list);
        }
        return texts;
    };
    const auto recorded = [&] {
        std::vector<std::u16string> texts;
        for (int i = 0; i < kWeldTextCount; ++i)
            texts.push_back(Text(head, i));
        return texts;
    };
    // A find that answers nothing has found nothing.
    const auto finds = [&](const char16_t* i_sText) {
        int next = -1, pos = -1;
        LONG code = -99;
        CComBSTR content;
        ent->FindText(CComBSTR(i_sText), FALSE, FALSE, 0, 0, &next, &pos, &content, &code);
        return code != -99;
    };
    EXPECT_TRUE(listed().empty()) << "no list before the first generation";
    ASSERT_EQ(ent->Generate(), S_OK);
    const std::vector<std::u16string> first = recorded();
    EXPECT_EQ(listed(), first);
    EXPECT_EQ(listed(), first) << "asked for again";
    head->put_UpMiddleText(CComBSTR(u"q7"));
    EXPECT_EQ(listed(), first);
    EXPECT_FALSE(finds(u"q7"));
    EXPECT_TRUE(finds(u"a5"));
    ASSERT_EQ(ent->Generate(), S_OK);
    EXPECT_TRUE(finds(u"q7"));
    EXPECT_EQ(listed(), recorded());
    // Without a record the list is empty, and find finds nothing.
    CComPtr<IKvWeldColl> welds;
    weld->get_Welds(&welds);
    welds->RemoveAll();
    ASSERT_EQ(ent->Generate(), S_OK);
    ASSERT_NE(Impl(weld).FindTextList(), nullptr);
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(finds(u"a5"));
}

// A generation registers a style copy for itself, one for the layout (with a record) and one for every
// drawing it asks for, whether the kind has pieces or not (none when the style refers to nothing): the
// objects registered after it, and the records that name them, keep their identities however the pieces
// are made.
TEST_F(WeldLayoutTest, AGenerationTakesTheIdentitiesItAlwaysTook) {
    struct Case {
        int iUp, iDown, iUpAux, iDownAux, iSpecial, iLocation;
        bool bStyled, bRecord;
        LONG lIds;
    } const cases[] = {
        {15, 15, 7, 7, -1, 0, true, true, 4},  {9, 9, 7, 7, -1, 0, true, true, 4},
        {2, 6, 1, 3, 17, 0, true, true, 7},    {15, 15, 0, 0, 19, 1, true, true, 7},
        {-1, 16, 9, -2, 16, 2, true, true, 2}, {9, 9, 7, 7, -1, 0, false, true, 0},
        {9, 9, 7, 7, -1, 0, true, false, 1},   {3, 11, 2, 2, 20, 1, true, true, 7},
    };
    const auto probe = [this] {
        CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
        CPIDManager::SetSelfPID(line);
        return CPIDManager::GetSelfPID(line)->m_lID;
    };
    for (const Case& c : cases) {
        CComPtr<IKvWeld> rec = Record({{kWeldUpLeft, u"a5"}, {kWeldCaption, u"N1\r\nN2"}});
        rec->put_UpBasicSymbol(c.iUp);
        rec->put_DownBasicSymbol(c.iDown);
        rec->put_UpAuxiliarySymbol(c.iUpAux);
        rec->put_DownAuxiliarySymbol(c.iDownAux);
        rec->put_SpecialSymbol(c.iSpecial);
        rec->put_Location(c.iLocation);
        rec->put_SupplementSymbol(0x10);
        CComPtr<IKvDbDimWeld> weld =
            c.bStyled ? Symbol(c.bRecord ? rec.p : nullptr, {{0, 0}, {10, 5}}) : NewWeldSymbol();
        if (!c.bStyled) {
            CComPtr<IKvWeldColl> welds;
            weld->get_Welds(&welds);
            welds->AddTail(rec, nullptr);
            weld->put_LeaderPts(Points({{10, 5}}));
        }
        for (int round = 0; round < 2; ++round) {
            const LONG before = probe();
            ASSERT_EQ(CComQIPtr<IKvDbEntity>(weld)->Generate(), S_OK);
            EXPECT_EQ(probe() - before - 1, c.lIds)
                << c.iUp << " " << c.iDown << " " << c.iSpecial << " round " << round;
        }
    }
}

} // namespace
