// A frame generated and drawn: the leader, the frame placed at the leader's end (to the right, to the left,
// upward), the all-round circle, the gravity mark, the extension line to a bound line, the blanking border
// drawn first, and frames of no size.
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/idl/InsertedObject.h"
#include "src/symbol/CKvSymbolLeader.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/RecordBytes.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Piece = KvFrameLayoutTest::Piece;

class FrameGenerateTest : public KvFrameLayoutTest {
protected:
    static std::vector<Piece> Tagged(IUnknown* i_ipFrame, LONG i_lCode) {
        std::vector<Piece> out;
        for (const Piece& p : DispPieces(i_ipFrame))
            if (p.lCode == i_lCode)
                out.push_back(p);
        return out;
    }
    static std::size_t Count(const std::vector<Piece>& i_Pieces, int i_iKind) {
        return static_cast<std::size_t>(std::count_if(i_Pieces.begin(), i_Pieces.end(),
                                                      [&](const Piece& p) { return p.kind == i_iKind; }));
    }
    static CComPtr<IKvLeaderStyle> Leader(IKvGeoTolStyle* i_ipStyle) {
        CComPtr<IKvLeaderStyle> leader;
        i_ipStyle->get_LeaderStyle(&leader);
        return leader;
    }
    static void NoNaN(IUnknown* i_ipFrame) {
        for (const Piece& p : DispPieces(i_ipFrame))
            for (double v : {p.a.x, p.a.y, p.a.z, p.b.x, p.b.y, p.b.z, p.dRadius})
                EXPECT_TRUE(std::isfinite(v));
    }
};

TEST_F(FrameGenerateTest, TheFrameStandsAtTheLeadersEnd) {
    // h 4: the symbol cell 8 wide, "1.000" a cell of 16: W 24 with the symbol, 16 without; H 8.
    struct Case {
        const char* name;
        std::initializer_list<std::pair<double, double>> leader;
        SHORT direction;
        LONG symbol;
        double x1, y1, x2, y2; // the top edge of the symbol cell (code 3), or the left edge (code 4)
    } const cases[] = {
        {"to the right", {{0, 0}, {10, 0}, {20, 0}}, 0, 9, 20, 4, 28, 4},
        {"to the left", {{20, 0}, {10, 0}}, 0, 9, -14, 4, -6, 4},
        {"to the left without a symbol cell", {{20, 0}, {10, 0}}, 0, 14, -6, 4, -6, -4},
        {"upward", {{0, 0}, {0, 10}}, 1, 9, -4, 10, -4, 18},
        {"upright and down", {{0, 10}, {0, 0}}, 1, 9, -4, -24, -4, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimGeoTol> frame = Frame(FrameStyle(4), {Row(c.symbol, u"1")}, c.leader);
        frame->put_Direction(c.direction);
        ASSERT_EQ(Ent(frame)->Generate(), S_OK);
        EXPECT_DOUBLE_EQ(Impl(frame).FrameBlock().width, c.symbol == 9 ? 24 : 16);
        EXPECT_DOUBLE_EQ(Impl(frame).FrameBlock().height, 8);
        const std::vector<Piece> edge = Tagged(frame, c.symbol == 9 ? 3 : 4);
        ASSERT_EQ(edge.size(), 1u);
        EXPECT_TRUE(Near(edge[0].a, c.x1, c.y1, 1e-9));
        EXPECT_TRUE(Near(edge[0].b, c.x2, c.y2, 1e-9));
        // The frame block itself stays in frame coordinates; placing it again gives the same drawing.
        const std::vector<Piece> before = DispPieces(frame);
        ASSERT_EQ(Impl(frame).TransFrameBlock(), S_OK);
        const std::vector<Piece> again = Tagged(frame, c.symbol == 9 ? 3 : 4);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_TRUE(Near(again[0].a, c.x1, c.y1, 1e-9));
        EXPECT_LT(DispPieces(frame).size(), before.size()) << "the frame pieces alone";
    }
}

TEST_F(FrameGenerateTest, TheLeaderRunsFromTheArrowTipThroughItsPoints) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(4);
    CComPtr<IKvDbDimGeoTol> frame = Frame(style, {Row(9, u"1")}, {{0, 0}, {10, 5}, {20, 5}});
    CComPtr<IKvDbRefPt> start;
    frame->get_StaRefPt(&start);
    start->SetCalcPt(Pt(-5, -5));
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    const std::vector<Piece> p = DispPieces(frame);
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p[0].kind, Piece::Line);
    EXPECT_TRUE(Near(p[0].a, -5, -5));
    EXPECT_TRUE(Near(p[0].b, 0, 0));
    // The leader lines follow the arrow.
    const auto line = [&](double x1, double y1, double x2, double y2) {
        return std::any_of(p.begin(), p.end(), [&](const Piece& q) {
            return q.kind == Piece::Line && q.lCode == 0 && Near(q.a, x1, y1) && Near(q.b, x2, y2);
        });
    };
    EXPECT_TRUE(line(0, 0, 10, 5));
    EXPECT_TRUE(line(10, 5, 20, 5));
    EXPECT_EQ(Tagged(frame, 3).size(), 1u);

    // One leader point: the leader's first segment and its arrow, no frame.
    frame->put_LeaderPts(Points({{3, 3}}));
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    const std::vector<Piece> one = DispPieces(frame);
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(Near(one[0].b, 3, 3));
    EXPECT_EQ(Count(one, Piece::Text), 0u);
    for (const Piece& q : one)
        EXPECT_EQ(q.lCode, 0);
    // No leader point: no segment to a point that does not exist, and no frame.
    frame->put_LeaderPts(Points({}));
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    EXPECT_TRUE(DispPieces(frame).empty());
}

TEST_F(FrameGenerateTest, AllRoundCircleAtTheLastBend) {
    CComPtr<IKvGeoTolStyle> style = FrameStyle(3.5);
    CComPtr<IKvDbDimGeoTol> frame = Frame(style, {Row(9, u"1")}, {{0, 0}, {10, 10}, {20, 10}});
    frame->put_PaperScale(2.0);
    frame->put_AllRoundSymbol(VARIANT_TRUE);
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    std::vector<Piece> circles;
    for (const Piece& p : DispPieces(frame))
        if (p.kind == Piece::Circle)
            circles.push_back(p);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_TRUE(Near(circles[0].a, 10, 10));
    EXPECT_DOUBLE_EQ(circles[0].dRadius, 3.5);
    // Sized by its own diameter, the circle scales as every other size does.
    CComPtr<IKvLeaderStyle> leader = Leader(style);
    leader->put_SymbolRltTxtHeight(VARIANT_FALSE);
    leader->put_SymbolDia(1.5);
    style->put_LeaderStyle(leader);
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    for (const Piece& p : DispPieces(frame))
        if (p.kind == Piece::Circle)
            EXPECT_DOUBLE_EQ(p.dRadius, 1.5);
}

TEST_F(FrameGenerateTest, TheGravityMark) {
    CComPtr<IKvDbDimGeoTol> frame = Frame(FrameStyle(2), {Row(9, u"1")}, {{0, 0}, {10, 0}});
    frame->put_IsDrawGDir(VARIANT_TRUE);
    CComPtr<IKvDbRefPt> g;
    frame->get_GDirLocPt(&g);
    g->SetCalcPt(Pt(100, 50));
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    const std::vector<Piece> p = DispPieces(frame);
    ASSERT_GE(p.size(), 8u);
    const std::vector<Piece> mark(p.end() - 8, p.end());
    const double s = 2;
    const double ends[7][4] = {
        {100 + s, 50, 100 - s, 50},
        {100 - s, 50, 100 - s, 50 - 1.7 * s},
        {100 + s, 50, 100 + s, 50 - 1.7 * s},
        {100 + s, 50 - 1.7 * s, 100 + 2 * s, 50 - 1.7 * s},
        {100 - s, 50 - 1.7 * s, 100 - 2 * s, 50 - 1.7 * s},
        {100 - 2 * s, 50 - 1.7 * s, 100, 42.4},
        {100 + 2 * s, 50 - 1.7 * s, 100, 42.4},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(mark[i].kind, Piece::Line);
        EXPECT_TRUE(Near(mark[i].a, ends[i][0], ends[i][1]));
        EXPECT_TRUE(Near(mark[i].b, ends[i][2], ends[i][3]));
    }
    EXPECT_EQ(mark[7].kind, Piece::Text);
    EXPECT_TRUE(Near(mark[7].a, 100, 41.4));
    EXPECT_NE(mark[7].text.find(u"G"), std::u16string::npos);
}

TEST_F(FrameGenerateTest, TheExtensionLineContinuesABoundLine) {
    CComPtr<IKvLeaderStyle> leader = Leader(FrameStyle(2));
    CComPtr<IKvAttribData> att = m_host.Db<IKvAttribData>(DoAttribData);
    // A line of the block that an insertion doubles: (0, 0) to (20, 0) on the sheet.
    CComPtr<IKvDbObject> insert = ScaledInsertion(2.0);
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> start = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    start->SetCalcPt(Pt(20, 0));
    ASSERT_EQ(BindInInsertion(start, insert, line), S_OK);
    const pravel::symbol::CKvSymbolLeader scaled(att, leader, 2.0);
    // Gap 1 and overshoot 2 of the leader style, both counting the scale.
    const auto ext = scaled.ExtensionLine(start, XYZ(25, 0, 0));
    ASSERT_TRUE(ext.has_value());
    EXPECT_TRUE(Near(ext->first, 22, 0));
    EXPECT_TRUE(Near(ext->second, 29, 0));
    // Beyond the other end the nearer end is the other one.
    const auto back = scaled.ExtensionLine(start, XYZ(-5, 0, 0));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(Near(back->first, -2, 0));
    EXPECT_TRUE(Near(back->second, -9, 0));
    // On the line, free, or without a leader style: none.
    EXPECT_FALSE(scaled.ExtensionLine(start, XYZ(5, 0, 0)).has_value());
    EXPECT_FALSE(pravel::symbol::CKvSymbolLeader(att, nullptr, 1.0).ExtensionLine(start, XYZ(25, 0, 0)));
    CComPtr<IKvDbRefPt> free = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    EXPECT_FALSE(scaled.ExtensionLine(free, XYZ(25, 0, 0)).has_value());

    // Bound to a line's end, the frame's arrow follows the line through the insertion.
    CComPtr<IKvDbDimGeoTol> frame = Frame(FrameStyle(2), {Row(9, u"1")}, {{30, 10}, {40, 10}});
    frame->put_StaRefPt(start);
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    EXPECT_TRUE(Near(DispPieces(frame)[0].a, 20, 0));
    CComPtr<IMatrix> twice = m_host.Math<IMatrix>(MoMatrix);
    twice->InitToScaleMat(Pt(0, 0), 3.0);
    CComQIPtr<InsertedObject>(insert)->SetMatrix(twice);
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    EXPECT_TRUE(Near(DispPieces(frame)[0].a, 30, 0));
}

// Bound beyond the end of a line, through a block insertion, the frame's leader starts on the line's
// extension and follows it; the extension line runs from past the line's end to past the start point.
TEST_F(FrameGenerateTest, AFrameBoundBeyondALineEndDrawsTheExtensionLine) {
    CComPtr<IKvDbObject> insert = ScaledInsertion(2.0);
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> start = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    start->SetCalcPt(Pt(30, 0));
    ASSERT_EQ(BindInInsertion(start, insert, line), S_OK);
    CComPtr<IKvDbDimGeoTol> frame = Frame(FrameStyle(2), {Row(9, u"1")}, {{40, 10}, {50, 10}});
    frame->put_StaRefPt(start);
    const auto extension = [&](double i_dEnd, double i_dStart) {
        for (const auto& p : DispPieces(frame))
            if (p.kind == Piece::Line && std::abs(p.a.y) < 1e-9 && std::abs(p.b.y) < 1e-9 && p.a.x > i_dEnd &&
                p.a.x < i_dStart && p.b.x > i_dStart)
                return true;
        return false;
    };
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    EXPECT_TRUE(Near(DispPieces(frame)[0].a, 30, 0));
    EXPECT_TRUE(extension(20, 30));
    // The insertion scaled by 3: the line ends at 30, the start point stands at 45.
    CComPtr<IMatrix> thrice = m_host.Math<IMatrix>(MoMatrix);
    thrice->InitToScaleMat(Pt(0, 0), 3.0);
    CComQIPtr<InsertedObject>(insert)->SetMatrix(thrice);
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    EXPECT_TRUE(Near(DispPieces(frame)[0].a, 45, 0));
    EXPECT_TRUE(extension(30, 45));
}

// The blanking border is the frame's outline whichever way the leader ends, never its arrowhead's.
TEST_F(FrameGenerateTest, TheBorderHidesTheFrameOnEitherSideOfItsLeader) {
    for (const double side : {1.0, -1.0}) {
        SCOPED_TRACE(side > 0 ? "leader ending to the right" : "leader ending to the left");
        CComPtr<IKvDbDimGeoTol> frame =
            Frame(FrameStyle(4), {Row(9, u"1", u"A")}, {{10 * side, 10}, {20 * side, 10}});
        CComPtr<IKvDbRefPt> start;
        frame->get_StaRefPt(&start);
        start->SetCalcPt(Pt(0, 0));
        ASSERT_EQ(Ent(frame)->Generate(), S_OK);
        CComPtr<IKvDbSolid> border;
        ASSERT_EQ(frame->get_HideBorder(&border), S_OK);
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        ASSERT_EQ(CComQIPtr<IKvDbEntity>(border)->GetBoxCoord(&minX, &minY, &maxX, &maxY), S_OK);
        // The frame stands beyond the leader's end at 20 (or -20); the arrowhead lies at the origin.
        if (side > 0) {
            EXPECT_GE(minX, 20 - 1e-9);
        } else {
            EXPECT_LE(maxX, -20 + 1e-9);
        }
        EXPECT_GT(maxX - minX, 5.0);
    }
}

TEST_F(FrameGenerateTest, TheBorderIsDrawnBeforeThePieces) {
    CComPtr<IKvDbDimGeoTol> frame = Frame(FrameStyle(4), {Row(9, u"1", u"A")}, {{0, 0}, {10, 0}, {20, 0}});
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    CComPtr<IKvDbSolid> border;
    EXPECT_EQ(frame->get_HideBorder(&border), S_OK);
    EXPECT_NE(border, nullptr);
    EXPECT_EQ(Impl(frame).BlankingEnabled(), 1);
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    device.Obj().Clear();
    EXPECT_EQ(CComQIPtr<IKvDisplay>(frame)->Draw(device.Itf()), S_OK);
    const auto& trace = device.Obj().GetTrace();
    const auto fill = std::find_if(trace.begin(), trace.end(),
                                   [](const std::string& l) { return l.rfind("FillPolyPolygon", 0) == 0; });
    ASSERT_NE(fill, trace.end());
    const auto line = std::find_if(trace.begin(), trace.end(), [](const std::string& l) {
        return l.rfind("Polyline", 0) == 0 || l.rfind("Line", 0) == 0;
    });
    EXPECT_LT(fill - trace.begin(), line - trace.begin());

    // Without the hide flag: no border.
    frame->SetHideFlag(1);
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    device.Obj().Clear();
    EXPECT_EQ(CComQIPtr<IKvDisplay>(frame)->Draw(device.Itf()), S_OK);
    const auto& plain = device.Obj().GetTrace();
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(),
                            [](const std::string& l) { return l.rfind("FillPolyPolygon", 0) == 0; }),
              0);
}

TEST_F(FrameGenerateTest, FramesOfNoSizeGenerateWithoutNaN) {
    for (double paper : {0.0, -1.0}) {
        CComPtr<IKvDbDimGeoTol> frame =
            Frame(FrameStyle(4), {Row(9, u"1", u"A")}, {{0, 0}, {10, 0}, {20, 0}});
        EXPECT_EQ(frame->put_PaperScale(paper), S_OK);
        // A scale that is not a number is refused: the frame keeps the one it had.
        EXPECT_EQ(frame->put_PaperScale(std::nan("")), E_INVALIDARG);
        frame->put_AllRoundSymbol(VARIANT_TRUE);
        frame->put_IsDrawGDir(VARIANT_TRUE);
        frame->put_TopNote(CComBSTR(u"N"));
        EXPECT_EQ(Ent(frame)->Generate(), S_OK);
        NoNaN(frame);
        EXPECT_EQ(Count(DispPieces(frame), Piece::Text), 0u);
    }
    CComPtr<IKvDbDimGeoTol> frame = Frame(FrameStyle(0), {Row(9, u"1")}, {{0, 0}, {10, 0}});
    EXPECT_EQ(Ent(frame)->Generate(), S_OK);
    NoNaN(frame);
}

TEST_F(FrameGenerateTest, SavedLoadedCopiedAndTransformedFrames) {
    CComPtr<IKvDbDimGeoTol> frame =
        Frame(FrameStyle(2), {Row(9, u"0.1", u"A", u"B")}, {{0, 0}, {10, 0}, {20, 0}});
    CComQIPtr<IKvDbObject>(frame)->Validate(TRUE, nullptr);
    CComPtr<IKvColor> colour = m_host.Db<IKvColor>(DoColor);
    frame->SetOverrideProperty(kGeoTolOvrTxtColor, CComVariant(static_cast<IUnknown*>(colour.p)));
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    const std::size_t pieces = DispPieces(frame).size();
    // Saved and loaded byte for byte; the loaded frame draws the same pieces.
    const Bytes saved = SavedRecord(CComQIPtr<IKvDbObject>(frame));
    CComPtr<IKvDbDimGeoTol> back = Frame(nullptr, {});
    CComQIPtr<IKvDbObject>(back)->Validate(TRUE, nullptr);
    ASSERT_EQ(CComQIPtr<IKvDbObject>(back)->Load(nullptr, HostStreamOf(saved), nullptr), S_OK);
    EXPECT_TRUE(SameBytes(saved, SavedRecord(CComQIPtr<IKvDbObject>(back))));
    ASSERT_EQ(Ent(back)->Generate(), S_OK);
    EXPECT_EQ(DispPieces(back).size(), pieces);
    // A copy shares the override map's objects.
    CComPtr<IKvDbDimGeoTol> copy = Frame(nullptr, {});
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(frame)), S_OK);
    CComVariant shared;
    ASSERT_EQ(copy->GetOverrideProperty(kGeoTolOvrTxtColor, &shared), S_OK);
    EXPECT_EQ(shared.punkVal, static_cast<IUnknown*>(colour.p));
    // Moved, turned, scaled and mirrored: the frame stays at its leader's end, scaled frames grow.
    const double width = Impl(frame).FrameBlock().width;
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    mat->InitToScaleMat(Pt(0, 0), 2.0);
    ASSERT_EQ(Ent(frame)->Trans(mat), S_OK);
    EXPECT_NEAR(Impl(frame).FrameBlock().width, 2 * width, 1e-9);
    std::vector<Piece> top = Tagged(frame, 3);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_TRUE(Near(top[0].a, 40, 4));
    CComPtr<IMatrix> turn = m_host.Math<IMatrix>(MoMatrix);
    CComPtr<IPlane> axis = m_host.Math<IPlane>(MoPlane);
    CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
    normal->PutXYZ(1, 0, 0);
    axis->Set(Pt(0, 0), normal);
    turn->InitToPlnMirrorMat(axis);
    ASSERT_EQ(Ent(frame)->Trans(turn), S_OK);
    top = Tagged(frame, 3);
    ASSERT_EQ(top.size(), 1u);
    // Mirrored about the y axis the leader ends to the left: the frame's right end stands on it.
    EXPECT_TRUE(Near(top[0].a, -40 - 2 * width, 4));
    NoNaN(frame);
}

TEST_F(FrameGenerateTest, TheFrameOfATextGlyph) {
    // As a glyph fills it: start and leader points at the origin, the style from overrides.
    CComPtr<IKvDbDimGeoTol> frame = Frame(nullptr, {Row(9, u"0.05", u"A")}, {{0, 0}, {0, 0}});
    CComPtr<IKvTxtStyle> txt = m_ipStyle;
    frame->SetOverrideProperty(0, CComVariant(2.0));
    frame->SetOverrideProperty(1, CComVariant(static_cast<IUnknown*>(txt.p)));
    frame->SetOverrideProperty(5, CComVariant(1.0));
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    // The frame ends at the origin (its last segment does not run to the right): 2h + "0.050" + "A".
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    Ent(frame)->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    EXPECT_NEAR(minX, -(4 + 8 + 4), 1e-6);
    EXPECT_NEAR(maxX, 0, 1e-6);
    EXPECT_NEAR(minY, -2, 1e-6);
    EXPECT_NEAR(maxY, 2, 1e-6);
}

} // namespace
