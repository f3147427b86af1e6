// A section cut generated: the strokes of each segment by the plane line's state, the arrow feet at the ends
// or set in, the arrows' side and terminator end, hidden arrows, the type-1 arrow, the letters, and cuts with
// too few points for what they would draw.
#include "host/db/DbEntityObjects.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "tests/symbol/cuts/CutsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Piece = KvCutsTest::Piece;
using KvDimGeom::kPi;

class CutsGenerateTest : public KvCutsTest {
protected:
    // A style whose arrows are hidden, so that only the cut line is drawn.
    CComPtr<IKvCutsStyle> LineOnly() const {
        CComPtr<IKvCutsStyle> style = CutsStyle();
        style->put_IsArrowVisible(VARIANT_FALSE);
        return style;
    }
};

TEST_F(CutsGenerateTest, StrokesOfASegmentByThePlaneLinesState) {
    // Strokes 6 long at paper scale 1: thick lines at both ends, and the thin line between them by the state.
    struct Stroke {
        bool bThick;
        double x1, x2;
    };
    struct Case {
        double dLength;
        SHORT sState;
        std::vector<Stroke> strokes;
    } const cases[] = {
        {20, 1, {{true, 0, 6}, {true, 14, 20}, {false, 6, 14}}},
        {20, 0, {{true, 0, 6}, {true, 14, 20}}},
        {20, 2, {{false, 0, 20}}},
        {10, 0, {{true, 0, 10}}},
        {10, 1, {{true, 0, 10}}},
        {10, 2, {{true, 0, 10}}},
    };
    CComPtr<IKvDbObject> dashed;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvLineType, &dashed), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.dLength << ", state " << c.sState);
        CComPtr<IKvCutsStyle> style = LineOnly();
        style->put_PlaneLineVisibleState(c.sState);
        style->put_PlaneLineType(dashed);
        style->put_BaseLnColor(Colour(0x0000FF));
        CComPtr<IKvDbDimCuts> cut = Cut(style, {{0, 0}, {c.dLength, 0}});
        ASSERT_EQ(Ent(cut)->Generate(), S_OK);
        const std::vector<Piece> pieces = DispPieces(cut);
        ASSERT_EQ(pieces.size(), c.strokes.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            const Stroke& s = c.strokes[i];
            EXPECT_EQ(p.kind, Piece::Line);
            EXPECT_TRUE(Near3(p.a, s.x1, 0));
            EXPECT_TRUE(Near3(p.b, s.x2, 0));
            if (s.bThick) {
                EXPECT_EQ(p.lWidthFlag, 2);
                EXPECT_FLOAT_EQ(p.fWidth, 0.7f);
                EXPECT_EQ(p.dwRgb, 0x0000FFu);
            } else {
                EXPECT_EQ(p.lWidthFlag, 3);
                EXPECT_EQ(p.lTypeFlag, 2);
            }
        }
    }
}

TEST_F(CutsGenerateTest, EverySegmentOfASteppedCutAndThePaperScale) {
    CComPtr<IKvCutsStyle> style = LineOnly();
    CComPtr<IKvDbDimCuts> cut = Cut(style, {{0, 0}, {0, 30}, {20, 30}, {20, 60}});
    cut->put_PaperScale(2.0);
    ASSERT_EQ(Ent(cut)->Generate(), S_OK);
    // L = 12: the middle segment of 20 is shorter than 2L and is one thick line.
    const std::vector<Piece> lines = OfKind(DispPieces(cut), Piece::Line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(Near3(lines[0].b, 0, 12));
    EXPECT_TRUE(Near3(lines[1].a, 0, 18));
    EXPECT_TRUE(Near3(lines[2].a, 0, 30));
    EXPECT_TRUE(Near3(lines[2].b, 20, 30));
    EXPECT_TRUE(Near3(lines[4].a, 20, 48));
}

TEST_F(CutsGenerateTest, ArrowFeetAtTheEndsOrSetInAlongTheSegments) {
    struct Case {
        SHORT sOffset;
        double dFirst; // length of the first segment (the last is 20)
        double staX, endX;
    } const cases[] = {
        {0, 20, 0, 40},
        {1, 20, 3, 37},
        // A first segment shorter than a stroke keeps both feet at the ends.
        {1, 5, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.sOffset << ", first " << c.dFirst);
        CComPtr<IKvCutsStyle> style = CutsStyle();
        style->put_ArrowOffsetType(c.sOffset);
        CComPtr<IKvDbDimCuts> cut = Cut(style, {{0, 0}, {c.dFirst, 0}, {c.dFirst + 20, 0}});
        ASSERT_EQ(Ent(cut)->Generate(), S_OK);
        CComPtr<IXYZ> sta, end;
        cut->get_StaArrowPt(&sta);
        cut->get_EndArrowPt(&end);
        EXPECT_TRUE(Near3(At(sta), c.staX, 0));
        EXPECT_TRUE(Near3(At(end), c.endX, 0));
    }
}

TEST_F(CutsGenerateTest, ArrowsStandOnTheirSideWithTheTerminatorAtTheFreeEndOrTheFoot) {
    struct Case {
        SHORT sDir;
        VARIANT_BOOL vbIso;
        double dStemY; // the free end's y (stems 2 x 4 long)
        bool bAtFreeEnd;
    } const cases[] = {
        {0, VARIANT_FALSE, 8, false},
        {1, VARIANT_FALSE, -8, false},
        {0, VARIANT_TRUE, 8, true},
        {7, VARIANT_TRUE, -8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << c.sDir << ", ISO " << c.vbIso);
        CComPtr<IKvCutsStyle> style = CutsStyle();
        style->put_IsISOArrow(c.vbIso);
        style->put_ArrowColor(Colour(0x00FF00));
        CComPtr<IKvDbDimCuts> cut = Cut(style, {{0, 0}, {40, 0}});
        cut->put_ArrowDir(c.sDir);
        ASSERT_EQ(Ent(cut)->Generate(), S_OK);
        const std::vector<Piece> pieces = DispPieces(cut);
        // Two strokes, then per arrow its terminator and its stem.
        ASSERT_EQ(pieces.size(), 6u);
        const XYZ feet[2] = {XYZ(0, 0), XYZ(40, 0)};
        for (int k = 0; k < 2; ++k) {
            const Piece& head = pieces[2 + 2 * k];
            const Piece& stem = pieces[3 + 2 * k];
            EXPECT_EQ(head.kind, Piece::Other);
            ASSERT_EQ(stem.kind, Piece::Line);
            EXPECT_TRUE(Near3(stem.a, feet[k].x, 0));
            EXPECT_TRUE(Near3(stem.b, feet[k].x, c.dStemY));
            EXPECT_EQ(stem.dwRgb, 0x00FF00u);
            const XYZ free(feet[k].x, c.dStemY);
            EXPECT_EQ(BoxHolds(head, c.bAtFreeEnd ? free : feet[k]), true);
            EXPECT_EQ(BoxHolds(head, c.bAtFreeEnd ? feet[k] : free), false);
        }
    }
}

TEST_F(CutsGenerateTest, AnOverrideHidesTheArrowsOfAStyleThatShowsThem) {
    CComPtr<IKvCutsStyle> style = CutsStyle();
    CComPtr<IKvDbDimCuts> cut = Cut(style, {{0, 0}, {40, 0}});
    ASSERT_EQ(cut->SetOverrideProperty(kCutsOvrArrowVisible, CComVariant(0L)), S_OK);
    CComVariant held;
    ASSERT_EQ(cut->GetOverrideProperty(kCutsOvrArrowVisible, &held), S_OK);
    EXPECT_EQ(held.vt, VT_BOOL);
    EXPECT_EQ(held.boolVal, VARIANT_FALSE);
    ASSERT_EQ(Ent(cut)->Generate(), S_OK);
    EXPECT_EQ(DispPieces(cut).size(), 2u);
    // The hidden arrows leave the feet where they were put.
    CComPtr<IXYZ> sta;
    cut->get_StaArrowPt(&sta);
    EXPECT_TRUE(Near3(At(sta), 0, 0));
}

TEST_F(CutsGenerateTest, TheViewingDirectionArrowOfTypeOne) {
    CComPtr<IKvCutsStyle> style = CutsStyle();
    style->put_ArrowSize(3.0);
    style->put_ArrowStyle(5);
    CComPtr<IKvDbDimCuts> cut = Cut(style, {{10, 10}}, 1);
    cut->put_RotateAngle(kPi / 2.0);
    ASSERT_EQ(Ent(cut)->Generate(), S_OK);
    const std::vector<Piece> pieces = DispPieces(cut);
    ASSERT_EQ(pieces.size(), 2u);
    // A stem of 6 from the point at pi/2, the filled terminator (kind 1 whatever the style) at its end.
    EXPECT_EQ(pieces[0].kind, Piece::Other);
    EXPECT_TRUE(BoxHolds(pieces[0], XYZ(10, 16)));
    EXPECT_FALSE(BoxHolds(pieces[0], XYZ(10, 10)));
    ASSERT_EQ(pieces[1].kind, Piece::Line);
    EXPECT_TRUE(Near3(pieces[1].a, 10, 10));
    EXPECT_TRUE(Near3(pieces[1].b, 10, 16));
}

TEST_F(CutsGenerateTest, TheLettersStandAtTheirPlacesInTheTextColour) {
    CComPtr<IKvCutsStyle> style = LineOnly();
    style->put_TxtColor(Colour(0xFF0000));
    style->put_Scale(2.0);
    CComPtr<IKvDbDimCuts> cut = Cut(style, {{0, 0}, {40, 0}});
    cut->put_PaperScale(1.5);
    ASSERT_EQ(cut->AddCutsText(Pt(-3, 5), CComBSTR(u"A")), S_OK);
    ASSERT_EQ(cut->AddCutsText(Pt(43, 5), CComBSTR(u"A")), S_OK);
    ASSERT_EQ(Ent(cut)->Generate(), S_OK);
    const std::vector<Piece> texts = OfKind(DispPieces(cut), Piece::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(Near3(texts[0].a, -3, 5));
    EXPECT_TRUE(Near3(texts[1].a, 43, 5));
    for (const Piece& t : texts) {
        EXPECT_EQ(t.text, u"A");
        EXPECT_DOUBLE_EQ(t.dTextHeight, 1.5 * 5.0 * 2.0);
        EXPECT_EQ(t.dwRgb, 0xFF0000u);
    }
    // The box covers the letters.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    Ent(cut)->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    EXPECT_LT(minX, -3);
    EXPECT_GT(maxY, 5);
}

TEST_F(CutsGenerateTest, TooFewPointsDrawNoArrowsAndNoStyleNothing) {
    struct Case {
        const char* szWhat;
        LONG lType;
        std::initializer_list<std::pair<double, double>> pts;
        HRESULT hr;
        std::size_t nPieces;
    } const cases[] = {
        {"a cut line of one point", 0, {{1, 1}}, S_OK, 0},
        {"a cut line of no point", 0, {}, S_OK, 0},
        {"another type with one point", 2, {{1, 1}}, S_OK, 0},
        {"a viewing arrow without a point", 1, {}, S_OK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CComPtr<IKvDbDimCuts> cut = Cut(CutsStyle(), c.pts, c.lType);
        EXPECT_EQ(Ent(cut)->Generate(), c.hr);
        EXPECT_EQ(DispPieces(cut).size(), c.nPieces);
    }
    // Without a style: nothing, S_FALSE.
    CComPtr<IKvDbDimCuts> bare = Cut(nullptr, {{0, 0}, {20, 0}});
    EXPECT_EQ(Ent(bare)->Generate(), S_FALSE);
    EXPECT_TRUE(DispPieces(bare).empty());
    // Sizes that are no number draw no coordinate that is none.
    CComPtr<IKvDbDimCuts> odd = Cut(CutsStyle(), {{0, 0}, {20, 0}});
    odd->put_PaperScale(std::nan(""));
    odd->AddCutsText(Pt(1, 1), CComBSTR(u"B"));
    EXPECT_EQ(Ent(odd)->Generate(), S_OK);
    for (const Piece& p : DispPieces(odd))
        if (p.kind != Piece::Other)
            for (double v : {p.a.x, p.a.y, p.b.x, p.b.y})
                EXPECT_TRUE(std::isfinite(v));
}

} // namespace
