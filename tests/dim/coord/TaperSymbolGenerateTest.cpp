// Generation of the taper and pitch symbols: the ratio and the slope sense measured from the bound edge and
// axis, the leader and the reference line with their part numbers, the triangle and the wedge by quadrant and
// direction, the symbol kept clear of the end point, the reference line re-laid along the base line (the
// pitch's horizontally without one), the dot, the frame and the text.
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IGeLineSeg.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"
#include "src/tolerance/CKvDbDimDevTol.h"
#include "tests/dim/coord/TaperSymbolFixture.h"
#include "tests/support/DeviceTrace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using TaperSymbolGenerateTest = KvTaperSymbolTest;

::testing::AssertionResult SidesAre(const std::vector<KvLinearDimTest::Piece>& i_Sides,
                                    const std::vector<std::pair<XYZ, XYZ>>& i_Expected) {
    // The counts are compared first, because the loop indexes the expected sides by the position
    // of the drawn ones. Order and direction both matter: a side drawn from b to a fails against
    // one expected from a to b.
    if (i_Sides.size() != i_Expected.size())
        return ::testing::AssertionFailure() << i_Sides.size() << " sides, expected " << i_Expected.size();
    for (std::size_t i = 0; i < i_Sides.size(); ++i) {
        const auto& [a, b] = i_Expected[i];
        if (!XYNear(i_Sides[i].a, a.x, a.y, 1e-9) || !XYNear(i_Sides[i].b, b.x, b.y, 1e-9))
            return ::testing::AssertionFailure()
                   << "side " << i << ": (" << i_Sides[i].a.x << ", " << i_Sides[i].a.y << ") - ("
                   << i_Sides[i].b.x << ", " << i_Sides[i].b.y << "), expected (" << a.x << ", " << a.y
                   << ") - (" << b.x << ", " << b.y << ")";
    }
    return ::testing::AssertionSuccess();
}

// The ratio is the run along the axis over the change across it, and a cone counts that change
// twice, once for each side. The rising cone climbs 5 over 50, so 50 / (2 * 5) gives 1:5, while
// the rising wedge climbs 10 over 100 and gives 1:10. The sense is 1 when the edge turns to the
// left of the axis direction and 2 when it turns to the right, whichever end the edge was drawn
// from.
TEST_F(TaperSymbolGenerateTest, TheRatioAndSlopeSenseComeFromTheEdgeAgainstTheAxis) {
    struct Case {
        const char* name;
        bool pitch;
        XYZ e1, e2, w1, w2;
        double value; // 0: kept
        LONG quadrant;
        const char16_t* text;
    } cases[] = {
        {"cone rising", false, {0, 10, 0}, {50, 15, 0}, {0, 0, 0}, {100, 0, 0}, 5.0, 1, u"1:5"},
        {"cone falling", false, {0, 15, 0}, {50, 10, 0}, {0, 0, 0}, {100, 0, 0}, 5.0, 2, u"1:5"},
        {"cone on an upright axis", false, {5, 0, 0}, {0, 50, 0}, {0, 0, 0}, {0, 100, 0}, 5.0, 1, u"1:5"},
        {"wedge rising", true, {0, 0, 0}, {100, 10, 0}, {0, 0, 0}, {100, 0, 0}, 10.0, 1, u"1:10"},
        {"wedge drawn backwards", true, {100, 10, 0}, {0, 0, 0}, {0, 0, 0}, {100, 0, 0}, 10.0, 1, u"1:10"},
        {"wedge falling", true, {100, 0, 0}, {0, 10, 0}, {0, 0, 0}, {100, 0, 0}, 10.0, 2, u"1:10"},
        {"edge along the axis keeps the value",
         true,
         {0, 10, 0},
         {100, 10, 0},
         {0, 0, 0},
         {100, 0, 0},
         0.0,
         1,
         u"1:7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbObject> edge = Line(c.e1.x, c.e1.y, c.e2.x, c.e2.y),
                             axis = Line(c.w1.x, c.w1.y, c.w2.x, c.w2.y);
        CComPtr<IKvDbDimTaper> dim = NewBound(c.pitch, edge, axis);
        // Value and quadrant start at 7 and 2, so a measured 5 or 10 and a quadrant of 1 can only
        // come from Generate. An edge parallel to the axis has no finite ratio: it keeps the 7 but
        // still resets the quadrant to 1.
        dim->put_Value(7.0);
        dim->put_Quadrant(2);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_NEAR(Value(dim), c.value == 0.0 ? 7.0 : c.value, 1e-9);
        EXPECT_EQ(QuadrantOf(dim), c.quadrant);
        EXPECT_EQ(TextOf(dim), c.text);
    }
}

TEST_F(TaperSymbolGenerateTest, AMovedEdgeChangesTheRatioAtTheNextGenerationUnlessTheTextIsTyped) {
    CComPtr<IKvDbObject> edge = Line(0, 10, 50, 15), axis = Line(0, 0, 100, 0);
    CComPtr<IKvDbDimTaper> dim = NewBound(false, edge, axis);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_NEAR(Value(dim), 5.0, 1e-9);
    // The edge now falls 5 over 100, so the ratio becomes 100 / (2 * 5) = 10 and the sense turns
    // to 2.
    CComQIPtr<IGeLineSeg>(edge)->SetCoords(0, 15, 0, 100, 10, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_NEAR(Value(dim), 10.0, 1e-9);
    EXPECT_EQ(QuadrantOf(dim), 2);
    dim->put_Text(CComBSTR(u"1:3"));
    // This puts back the edge that measured 5 with sense 1 at the start. Reading 10 and 2
    // afterwards shows that the typed text stopped the measuring altogether, not just the
    // rewriting of the text.
    CComQIPtr<IGeLineSeg>(edge)->SetCoords(0, 10, 0, 50, 15, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_NEAR(Value(dim), 10.0, 1e-9) << "a typed text keeps the value";
    EXPECT_EQ(QuadrantOf(dim), 2) << "and the slope sense";
}

// SetPara already places the text point, and Generate must not shift it when nothing has been
// dragged. Neither point is bound to a line, so the value stays at the 5 that was passed in and
// the text is "1:5".
TEST_F(TaperSymbolGenerateTest, ASymbolAsSetUpKeepsItsPlaceAndDrawsLeaderAndReferenceLine) {
    for (bool pitch : {false, true}) {
        SCOPED_TRACE(pitch ? "pitch" : "taper");
        CComPtr<IKvDbDimTaper> dim = NewSymbol(pitch, RefPt(0, 0), XYZ(10, 20, 0), 0.0);
        const double w = W(u"1:5"), Y = Gap(false), L = SymbolLen(pitch);
        const XYZ before = Get(dim, &IKvDbDimension::get_LocPt);
        // Along the reference line from the end point come a gap, the symbol, a second gap and
        // half the text width. For the taper that is 10 + 3.5 + 8.75 + 3.5 = 25.75, plus w / 2.
        EXPECT_TRUE(XYNear(before, 10 + 2 * Y + L + w / 2, 20, 1e-9));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), before.x, before.y, 1e-9));
        EXPECT_EQ(LineCodes(dim), (std::vector<LONG>{1, 2}));
        const std::vector<Piece> pieces = Pieces(dim);
        ASSERT_GE(pieces.size(), 2u);
        EXPECT_TRUE(XYNear(pieces[0].a, 0, 0) && XYNear(pieces[0].b, 10, 20)) << "the leader";
        EXPECT_TRUE(XYNear(pieces[1].a, 10, 20) && XYNear(pieces[1].b, before.x + w / 2, 20, 1e-9))
            << "the reference line to the text's far end";
        // The taper's triangle is closed with three sides, while the pitch's wedge is an open
        // angle of two.
        EXPECT_EQ(UntaggedLinesOf(dim).size(), pitch ? 2u : 3u);
        ASSERT_EQ(TextPoints(dim).size(), 1u);
        EXPECT_TRUE(pieces.back().bText) << "the text last";
        // The text stands above the reference line.
        const XYZ txt = TextPoints(dim)[0];
        EXPECT_NEAR(txt.x, before.x, 1e-9);
        // The text point is the middle of the text box, so it lies the style's gap of 1 plus half
        // the box height above the line at y = 20.
        EXPECT_NEAR(txt.y, 20 + 1.0 + Measure(u"1:5", kH).height / 2, 1e-9);
    }
}

TEST_F(TaperSymbolGenerateTest, TheTriangleTurnsByQuadrantAndDirection) {
    const double h = kH, L = SymbolLen(false), half = 0.7 * h;
    // The anchor sx is the symbol's far end, one gap before the text. Here it is 10 + 3.5 + 8.75 =
    // 22.25, so the triangle spans x from 13.5 to 22.25.
    const double sx = 10 + Gap(false) + L, y = 20;
    struct Case {
        LONG quadrant, dir;
        // Tells which end of the symbol holds the apex: the anchor, or the end nearer the leader.
        // Quadrant and direction each swap the ends, so changing both gives the same triangle
        // again, as {1, 1} and {2, 0} show. Quadrant 3 is expected to draw as quadrant 2 does.
        bool pointAtAnchor;
    } cases[] = {{1, 1, true}, {1, 0, false}, {2, 0, true}, {2, 1, false}, {3, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quadrant " << c.quadrant << ", direction " << c.dir);
        CComPtr<IKvDbDimTaper> dim = NewSymbol(false, RefPt(0, 0), XYZ(10, 20, 0), 0.0, c.dir, c.quadrant);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const XYZ a = c.pointAtAnchor ? XYZ(sx, y, 0) : XYZ(sx - L, y, 0);
        // The base stands upright at the end opposite the apex, 0.7 h = 2.45 above and below the
        // reference line. The sides are listed from the apex round through the base, the order
        // SidesAre insists on.
        const double bx = c.pointAtAnchor ? sx - L : sx;
        const XYZ b(bx, y + half, 0), cc(bx, y - half, 0);
        EXPECT_TRUE(SidesAre(UntaggedLinesOf(dim), {{a, b}, {b, cc}, {cc, a}}));
    }
}

TEST_F(TaperSymbolGenerateTest, TheWedgeTurnsByQuadrantAndDirection) {
    // Unlike the triangle, which is centred on the reference line, the wedge stands above it by
    // gd, the style's gap, and is h high. With L = 1.732 h its slanted side rises at 30 degrees.
    const double h = kH, L = SymbolLen(true), gd = 1.0;
    const double sx = 10 + Gap(false) + L, y = 20;
    auto at = [&](double i_dX, double i_dY) { return XYZ(sx + i_dX, y + i_dY, 0); };
    struct Case {
        LONG quadrant, dir;
        // The slanted side runs from a to b and the level side from c to a, so a is the wedge's
        // point. The quadrant decides whether the slant rises or falls from left to right, and the
        // direction whether the level side is at the top or at the bottom.
        XYZ a, b, c;
    } cases[] = {
        {1, 1, at(0, gd + h), at(-L, gd), at(-L, gd + h)},
        {1, 0, at(-L, gd), at(0, gd + h), at(0, gd)},
        {2, 1, at(-L, gd + h), at(0, gd), at(0, gd + h)},
        {2, 0, at(0, gd), at(-L, gd + h), at(-L, gd)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quadrant " << c.quadrant << ", direction " << c.dir);
        CComPtr<IKvDbDimTaper> dim = NewSymbol(true, RefPt(0, 0), XYZ(10, 20, 0), 0.0, c.dir, c.quadrant);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_TRUE(SidesAre(UntaggedLinesOf(dim), {{c.a, c.b}, {c.c, c.a}}));
    }
}

// Dragging the text towards the end point: the symbol keeps the gap and its own length from it.
TEST_F(TaperSymbolGenerateTest, TheSymbolKeepsClearOfTheEndPoint) {
    // The anchor is the text point less w / 2 and the gap, measured from the end point at the
    // origin. In the second case the drag leaves it at 5, less than the symbol's 8.75, so it moves
    // out to 8.75 + 3.5 = 12.25 and the text point to L + 2Y + w / 2. In the third case it falls
    // at -2 and is set one gap out, at 3.5.
    const double w = W(u"1:5"), Y = Gap(false), L = SymbolLen(false);
    struct Case {
        const char* name;
        double angle, dragX, expectX;
    } cases[] = {
        {"far enough", 0.0, 40.0, 40.0},
        {"anchor nearer than the symbol", 0.0, 5 + Y + w / 2, L + 2 * Y + w / 2},
        {"anchor behind the end point", 0.0, Y + w / 2 - 2, 2 * Y + w / 2},
        // To the left of the end point the symbol's length counts negative: only the second rule applies.
        {"leftwards, anchor near", kPi, -(5 + Y + w / 2), -(5 + Y + w / 2)},
        {"leftwards, anchor behind", kPi, -(Y + w / 2 - 2), -(2 * Y + w / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimTaper> dim = NewSymbol(false, RefPt(0, -10), XYZ(0, 0, 0), c.angle);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        BOOL valid = FALSE;
        // The grip is dragged to y = 3, yet the text point is expected at y = 0: the drag counts
        // only along the reference line. No Generate follows, so the grip update itself has to
        // apply the clearance.
        ASSERT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(1, c.dragX, 3.0), &valid), S_OK);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), c.expectX, 0, 1e-9));
    }
}

TEST_F(TaperSymbolGenerateTest, TheReferenceLineFollowsTheBaseLineAndThePitchsLiesFlatWithoutOne) {
    const double ang = kPi / 3;
    for (bool pitch : {false, true}) {
        SCOPED_TRACE(pitch ? "pitch" : "taper");
        CComPtr<IKvDbDimTaper> dim = NewSymbol(pitch, RefPt(0, 0), XYZ(10, 20, 0), ang);
        const XYZ loc = Get(dim, &IKvDbDimension::get_LocPt);
        // The distance from the end point to the text point is what the pitch keeps when its line
        // is laid flat: the text point swings from 60 degrees down to (10 + d, 20).
        const double d = std::hypot(loc.x - 10, loc.y - 20);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const XYZ now = Get(dim, &IKvDbDimension::get_LocPt);
        if (pitch)
            EXPECT_TRUE(XYNear(now, 10 + d, 20, 1e-9)) << "horizontal at the same length";
        else
            EXPECT_TRUE(XYNear(now, loc.x, loc.y, 1e-9)) << "kept";
        // Bound to a base line, both follow it.
        CComPtr<IKvDbObject> axis = Line(0, 0, -30, -30);
        // The axis is drawn down and to the left on purpose. The reference line takes its
        // 45-degree slope but not its direction, so the text point still ends up to the right of
        // the end point.
        CComPtr<IKvDbDimTaper> bound =
            NewSymbol(pitch, RefPt(0, 0), XYZ(10, 20, 0), 0.0, 0, 1, OnLine(axis, 0, 0));
        // The typed text keeps Generate from measuring a ratio, so only the direction of the base
        // line is tested here.
        bound->put_Text(CComBSTR(u"1:5"));
        ASSERT_EQ(Ent(bound)->Generate(), S_OK);
        const XYZ b = Get(bound, &IKvDbDimension::get_LocPt);
        EXPECT_NEAR(b.y - 20, b.x - 10, 1e-9) << "along the axis, read from left to right";
        EXPECT_GT(b.x, 10);
    }
}

TEST_F(TaperSymbolGenerateTest, LeaderDotFrameAndTextAreEachTheirOwnPieces) {
    struct Case {
        const char* name;
        bool pitch;
        VARIANT_BOOL lead;
        SHORT dot;
        bool framed;
        SHORT vpos;
        // Expected part numbers of the lines: 1 for the leader and 2 for the reference line.
        // Turning the leader off removes both, while the symbol and the text remain.
        std::vector<LONG> codes;
        // A frame adds four untagged lines to the symbol's own, giving 3 + 4 = 7 for the taper and
        // 2 + 4 = 6 for the pitch. The others are the pieces that are not lines: the text, and the
        // dot when the style asks for one.
        std::size_t untagged, others;
    } cases[] = {
        {"no leader", false, VARIANT_FALSE, 0, false, 0, {}, 3, 1},
        {"dot", true, VARIANT_TRUE, 1, false, 0, {1, 2}, 2, 2},
        {"framed taper", false, VARIANT_TRUE, 0, true, 0, {1, 2}, 7, 1},
        {"framed taper, text on the line", false, VARIANT_TRUE, 0, true, 1, {1, 2}, 7, 1},
        {"framed pitch", true, VARIANT_TRUE, 0, true, 1, {1, 2}, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The style object is shared by all the cases, so each one sets all three options;
        // otherwise a dot or frame from the case before would carry over.
        m_ipDim->SetOriDotStyle(c.dot);
        m_ipDim->SetDrawTxtFrm(c.framed ? VARIANT_TRUE : VARIANT_FALSE);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimTaper> dim = NewFree(c.pitch);
        dim->put_HasLeadLine(c.lead);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(LineCodes(dim), c.codes);
        EXPECT_EQ(UntaggedLinesOf(dim).size(), c.untagged);
        std::size_t others = 0;
        for (const Piece& p : Pieces(dim))
            others += p.bLine ? 0 : 1;
        EXPECT_EQ(others, c.others) << "the text and the dot";
        EXPECT_TRUE(Pieces(dim).back().bText);
    }
}

TEST_F(TaperSymbolGenerateTest, ATextFrameOnlyWithoutTolerance) {
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    CComPtr<IKvDbDimTaper> dim = NewFree(false);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(UntaggedLinesOf(dim).size(), 3u + 4u);
    CComPtr<IKvDbDimDevTol> tol;
    KvCreateByClsid(CLSID_KvDbDimDevTol, &tol);
    ASSERT_NE(tol, nullptr);
    // Any tolerance object on the symbol is enough for this test, as only the number of lines is
    // checked. The count has to drop from 7 to 3, which also shows that a second Generate replaces
    // the earlier pieces instead of adding to them.
    tol->SetPara(0.0, 0.1, -0.1, 1);
    dim->put_Tolerance(CComQIPtr<IKvDbDimTol>(tol));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(UntaggedLinesOf(dim).size(), 3u) << "the symbol alone";
}

// Drawing a symbol not yet generated generates it first: its five lines and its text reach the device.
TEST_F(TaperSymbolGenerateTest, DrawingGeneratesAndDrawsEveryPiece) {
    for (bool pitch : {false, true}) {
        SCOPED_TRACE(pitch ? "pitch" : "taper");
        CComPtr<IKvDbDimTaper> dim = NewFree(pitch);
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().SetWorldWindow(-100, -100, 100, 100);
        // Generate is not called before this, so whatever the trace and the display data hold was
        // made by Draw itself.
        ASSERT_EQ(CComQIPtr<IKvDisplay>(dim)->Draw(device.Itf()), S_OK);
        const std::vector<std::string>& trace = device.Obj().GetTrace();
        const auto lines = std::count_if(trace.begin(), trace.end(),
                                         [](const std::string& l) { return l.rfind("DrawLine", 0) == 0; });
        // The trace gives only a lower bound on the lines drawn; the exact number is checked on
        // the display data below, where the text adds one piece to the taper's five lines or the
        // pitch's four.
        EXPECT_GE(lines, pitch ? 4 : 5) << "leader, reference line and the symbol's sides";
        EXPECT_EQ(Pieces(dim).size(), (pitch ? 4u : 5u) + 1u);
    }
}

} // namespace
