// Generation of the coordinate dimensions: the leader put through the feature point, where it stops for
// the text by the style's vertical position, the terminators, the origin marker and the feature dot, the
// hole position's text, the aligned dimension line and its terminator, and the origin line with one or two
// texts.
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCoord.h"
#include "src/dim/coord/CKvDbDimHolePos.h"
#include "src/dim/coord/CKvDbDimOriAlign.h"
#include "src/dim/coord/CKvDbDimOrigin.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/coord/CoordDimFixture.h"

#include <cmath>

namespace {

using CoordDimGenerateTest = KvCoordDimTest;

TEST_F(CoordDimGenerateTest, TheLeaderRunsFromTheFeaturePointToTheText) {
    const double w = Measure(u"3", 3.5).width;
    struct Case {
        SHORT vpos;
        double end; // the leader's end along x
    } const cases[] = {{0, 10 + w / 2}, {1, 10 - w / 2}, {2, 10 + w / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vpos);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimCoord> dim = NewCoord(Place());
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        // Generating again changes nothing (read before the pieces are looked into).
        const std::vector<BYTE> once = Saved(dim);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(Saved(dim), once);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 10, 3));
        EXPECT_DOUBLE_EQ(Value(dim), 3);
        EXPECT_EQ(ShownText(dim), u"3");
        const Piece leader = LineTagged(dim, kCoordPieceLeader);
        EXPECT_TRUE(XYNear(leader.a, 2.625, 3));
        EXPECT_TRUE(XYNear(leader.b, c.end, 3));
        EXPECT_EQ(TextCount(dim), 1);
        EXPECT_EQ(Pieces(dim).size(), 2u);
    }
}

// Direction 2 puts the leader along the user y axis (the leader angle is UCSAngle + pi/2), turned with the
// user axes.
TEST_F(CoordDimGenerateTest, DirectionTwoRunsTheLeaderAlongTheUserYAxis) {
    struct Case {
        double angle, lx, ly, value;
    } const cases[] = {{0, 2, 7, 2}, {kHalfPi, 10, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Place at;
        at.angle = c.angle;
        at.direction = 2;
        CComPtr<IKvDbDimCoord> dim = NewCoord(at);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), c.lx, c.ly));
        EXPECT_NEAR(Value(dim), c.value, 1e-9);
        const Piece leader = LineTagged(dim, kCoordPieceLeader);
        EXPECT_NEAR((leader.b.x - leader.a.x) * std::cos(c.angle) +
                        (leader.b.y - leader.a.y) * std::sin(c.angle),
                    0, 1e-9);
    }
}

TEST_F(CoordDimGenerateTest, MarkersTerminatorsAndDotsFollowTheirSwitches) {
    struct Case {
        const char* name;
        VARIANT_BOOL drawOri;
        LONG oriArrow;
        SHORT dot;
        int markers;
        bool arrow;
    } const cases[] = {
        {"nothing", 0, 0, 0, 0, false},        {"DrawOriPt 1 is no TRUE", 1, 0, 0, 0, false},
        {"origin marker", -1, 0, 0, 1, false}, {"feature dot", 0, 0, 1, 1, false},
        {"terminator", 0, 1, 0, 0, true},      {"all", -1, 1, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetOriDotStyle(c.dot);
        CComPtr<IKvDbDimCoord> coord = NewCoord(Place());
        CComPtr<IKvDbDimHolePos> hole = NewHolePos(Place());
        CComPtr<IKvDbDimOriAlign> align = NewOriAlign(Place(), 6, 10, 1);
        for (IKvDbDimCoordBase* dim :
             {static_cast<IKvDbDimCoordBase*>(coord), static_cast<IKvDbDimCoordBase*>(hole),
              static_cast<IKvDbDimCoordBase*>(align)}) {
            dim->put_DrawOriPt(c.drawOri);
            dim->put_OriArrow(c.oriArrow);
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            EXPECT_EQ(MarkerCount(dim), c.markers);
            // Pieces beyond the leader, the text and the markers are the terminator's; the hole position
            // draws none.
            const bool isHole = dim == static_cast<IKvDbDimCoordBase*>(hole);
            const std::size_t plain = 2 + static_cast<std::size_t>(c.markers);
            EXPECT_EQ(Pieces(dim).size() > plain, c.arrow && !isHole);
        }
    }
}

TEST_F(CoordDimGenerateTest, TheHolePositionShowsTheValueOrTheTypedTextBeyondLocPt) {
    struct Case {
        const char16_t* text;
        bool alt;
        const char16_t* shown;
    } const cases[] = {
        {u"", false, u"3"},
        {u"", true, u"3 [0.118]"},
        {u"M6", false, u"4-M6 THRU"},
        {u"M6", true, u"4-M6 THRU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alt);
        m_ipDim->SetDispAltUnit(c.alt ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbDimHolePos> dim = NewHolePos(Place(), c.text);
        dim->put_Prefix(CComBSTR(u"4-"));
        dim->put_Postfix(CComBSTR(u" THRU"));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(ShownText(dim), c.shown);
        const double w = Measure(c.shown, 3.5).width;
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), 10 + w / 2, 3, 1e-9));
        const Piece leader = LineTagged(dim, 1);
        EXPECT_TRUE(XYNear(leader.a, 2.625, 3));
        EXPECT_TRUE(XYNear(leader.b, 10, 3));
        EXPECT_EQ(GripIds(dim), std::vector<LONG>{kCoordGripLoc});
    }
    m_ipDim->SetDispAltUnit(VARIANT_FALSE);
    // SetPara's sign flag is SignFlag alone: a VARIANT TRUE sets it and OriArrow is cleared.
    CComPtr<IKvDbDimHolePos> dim = NewHolePos(Place());
    dim->put_OriArrow(1);
    ASSERT_EQ(dim->SetPara(RefPt(3, -4), Pt(9, 9), Pt(0, 0), 0, 0, nullptr, m_ipDim, nullptr, 1, -1, nullptr,
                           nullptr, nullptr),
              S_OK);
    LONG flag = 0;
    dim->get_SignFlag(&flag);
    EXPECT_EQ(flag, 1);
    dim->get_OriArrow(&flag);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(Value(dim), 4);
    // Direction 0 measures nothing: the value given stays.
    ASSERT_EQ(dim->SetPara(RefPt(3, -4), Pt(9, 9), Pt(0, 0), 0, 17.0, nullptr, m_ipDim, nullptr, 0, 0,
                           nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_DOUBLE_EQ(Value(dim), 17);
}

TEST_F(CoordDimGenerateTest, TheAlignedDimensionLineIsDrawnWhileItsSwitchesHoldZero) {
    struct Case {
        LONG dimLn, arrow;
        std::vector<LONG> codes;
        bool terminator;
    } const cases[] = {
        {0, 0, {kOriAlignPieceLeader, kOriAlignPieceDimLine}, true},
        {0, 1, {kOriAlignPieceLeader, kOriAlignPieceDimLine}, false},
        {1, 0, {kOriAlignPieceLeader}, false},
        {5, 5, {kOriAlignPieceLeader}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dimLn << " " << c.arrow);
        CComPtr<IKvDbDimOriAlign> dim = NewOriAlign(Place(), 6, 10, c.dimLn, c.arrow);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(LineCodes(dim), c.codes);
        EXPECT_EQ(Pieces(dim).size() > c.codes.size() + 1, c.terminator);
        if (c.codes.size() == 2) {
            const Piece line = LineTagged(dim, kOriAlignPieceDimLine);
            EXPECT_TRUE(XYNear(line.a, 6, 10));
            EXPECT_TRUE(XYNear(line.b, 6, 3));
        }
    }
    // A typed text goes through BaseValue: one that differs from the measured value stays the user's.
    CComPtr<IKvDbDimOriAlign> typed;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimOriAlign, &typed), S_OK);
    ASSERT_EQ(typed->SetPara(Pt(6, 10), RefPt(2, 3), Pt(10, 7), Pt(0, 0), 0, 0, CComBSTR(u"99"), 0, 0, 0,
                             m_ipDim, nullptr, 1, 0, nullptr, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(Ent(typed)->Generate(), S_OK);
    EXPECT_EQ(ShownText(typed), u"99");
    VARIANT_BOOL user = 0;
    typed->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_TRUE);
}

// A leader with no direction once ended the generation after the leader alone; the text, the marker and the
// leader's terminator are still made, only the dimension line is left out, and the answer stays S_FALSE.
TEST_F(CoordDimGenerateTest, AnAlignedLeaderWithoutDirectionLeavesOutOnlyTheDimensionLine) {
    Place at;
    at.lx = at.fx;
    at.ly = at.fy;
    CComPtr<IKvDbDimOriAlign> dim = NewOriAlign(at, 6, 10);
    dim->put_DrawOriPt(VARIANT_TRUE);
    EXPECT_EQ(Ent(dim)->Generate(), S_FALSE);
    EXPECT_EQ(LineCodes(dim), std::vector<LONG>{kOriAlignPieceLeader});
    EXPECT_EQ(TextCount(dim), 1);
    EXPECT_EQ(MarkerCount(dim), 1);
}

TEST_F(CoordDimGenerateTest, TheOriginLineStopsForATextOnItAndRunsUnderOneBesideIt) {
    const double w = Measure(u"42", 3.5).width;
    struct Case {
        SHORT vpos;
        VARIANT_BOOL bi;
        double a, b;
        int texts;
    } const cases[] = {
        {1, 0, -5, 10 - w / 2, 1},
        {1, -1, -5 + w / 2, 10 - w / 2, 2},
        {0, 0, -5, 10 + w / 2, 1},
        {0, -1, -5 - w / 2, 10 + w / 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vpos << " " << c.bi);
        m_ipDim->SetTxtVPos(c.vpos);
        Place at;
        at.fx = -5;
        at.fy = 3;
        CComPtr<IKvDbDimOrigin> dim = NewOrigin(at, 42, c.bi);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const Piece line = LineTagged(dim, kOriginPieceLine);
        EXPECT_TRUE(XYNear(line.a, c.a, 0));
        EXPECT_TRUE(XYNear(line.b, c.b, 0));
        EXPECT_EQ(TextCount(dim), c.texts);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 10, 0));
        EXPECT_DOUBLE_EQ(Value(dim), 42);
        // The feature point is measured on a copy: the reference point stays where it was.
        EXPECT_TRUE(XYNear(FeatureOf(dim), -5, 3));
    }
}

} // namespace
