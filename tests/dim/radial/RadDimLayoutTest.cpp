// The radius dimension's two plain layout rules: the rows of the three texts about a horizontal text, and the
// dimension-line pieces with the terminator by the text's position code.
#include "src/dim/radial/KvRadDimLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr double kF = 5.0, kHN = 3.0;

std::string Row(const std::optional<double>& i_Row) {
    return i_Row ? std::to_string(*i_Row) : "-";
}

TEST(RadDimLayoutTest, HorizontalRowsFollowTheVerticalPosition) {
    struct Case {
        short vpos;
        bool note, alt, beside;
        std::optional<double> dim, alt_, note_;
    };
    const std::optional<double> none;
    const double f = kF, hN = kHN;
    const Case cases[] = {
        {0, true, false, true, 0.0, none, -(hN + f)},  {0, true, false, false, f, none, -hN},
        {0, false, true, true, 0.0, -2 * f, none},     {0, false, true, false, f, -f, none},
        {0, true, true, true, 2 * f, 0.0, -(hN + f)},  {0, true, true, false, 3 * f, f, -hN},
        {1, true, false, false, f, none, -hN},         {1, false, true, true, f, -f, none},
        {1, true, true, false, 2 * f, 0.0, -(hN + f)}, {2, true, false, true, 0.0, none, hN + f},
        {2, true, false, false, -f, none, hN},         {2, false, true, true, 0.0, 2 * f, none},
        {2, false, true, false, -f, f, none},          {2, true, true, true, 0.0, -2 * f, hN + f},
        {2, true, true, false, -f, -3 * f, hN},
    };
    for (const Case& c : cases) {
        const KvRadTextRows rows = KvRadDimHorizontalRows(c.vpos, c.note, c.alt, c.beside, kF, kHN);
        SCOPED_TRACE(::testing::Message() << "vpos " << c.vpos << " note " << c.note << " alt " << c.alt
                                          << " beside " << c.beside);
        EXPECT_EQ(Row(rows.dim), Row(c.dim));
        EXPECT_EQ(Row(rows.alt), Row(c.alt_));
        EXPECT_EQ(Row(rows.note), Row(c.note_));
    }
    // Neither note nor alternate text, or another vertical position: nothing moves.
    for (short vpos : {0, 1, 2})
        EXPECT_FALSE(KvRadDimHorizontalRows(vpos, false, false, true, kF, kHN).dim);
    EXPECT_FALSE(KvRadDimHorizontalRows(3, true, true, true, kF, kHN).dim);
}

::testing::AssertionResult Same(const XYZ& i_A, double i_dX, double i_dY) {
    if (std::fabs(i_A.x - i_dX) < 1e-9 && std::fabs(i_A.y - i_dY) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << i_A.x << ", " << i_A.y << ") is not (" << i_dX << ", " << i_dY << ")";
}

// The arc point L at (10, 0), the other end R at the centre (0, 0); extension 1, arrow length 2.5.
KvRadLineInput Input(int i_iCode, XYZ i_B1, XYZ i_B2) {
    KvRadLineInput in;
    in.code = i_iCode;
    in.L = XYZ(10, 0, 0);
    in.R = XYZ(0, 0, 0);
    in.B1 = i_B1;
    in.B2 = i_B2;
    in.txt = XYZ(5, 0, 0);
    in.arrowLen = 2.5;
    in.ext = 1.0;
    return in;
}

TEST(RadDimLayoutTest, LinePiecesByPositionCode) {
    // Beyond the arc point: the line from the text's break point to the centre, the terminator inside.
    KvRadLinePlan plan = KvRadDimLinePlan(Input(1, XYZ(14, 0, 0), XYZ(0, 0, 0)));
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_EQ(plan.lines[0].code, kRadPieceDimLine);
    EXPECT_TRUE(Same(plan.lines[0].a, 14, 0));
    EXPECT_TRUE(Same(plan.lines[0].b, 0, 0));
    EXPECT_EQ(plan.direct, 1);
    EXPECT_TRUE(Same(plan.from, 10, 0));
    EXPECT_TRUE(Same(plan.to, 0, 0));
    // The same with no half shown: only the lead to the arc point, the terminator turned outwards.
    KvRadLineInput in = Input(1, XYZ(14, 0, 0), XYZ(0, 0, 0));
    in.ldl = in.rdl = false;
    plan = KvRadDimLinePlan(in);
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_TRUE(Same(plan.lines[0].b, 10, 0));
    EXPECT_EQ(plan.direct, 0);
    // A terminator that does not fit, close to the text: the line starts one extension past the arc point.
    in = Input(1, XYZ(11, 0, 0), XYZ(0, 0, 0));
    in.fitsInside = 0;
    plan = KvRadDimLinePlan(in);
    EXPECT_TRUE(Same(plan.lines[0].a, 11, 0));
    EXPECT_EQ(plan.direct, 0);
    in.omitArrow = true;
    EXPECT_EQ(KvRadDimLinePlan(in).kind, 0) << "an outside terminator left out";

    // Beyond the other end: the arc point to the far break point, the terminator at the arc point, inside.
    in = Input(2, XYZ(10, 0, 0), XYZ(-6, 0, 0));
    plan = KvRadDimLinePlan(in);
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_TRUE(Same(plan.lines[0].a, 10, 0));
    EXPECT_TRUE(Same(plan.lines[0].b, -6, 0));
    EXPECT_EQ(plan.direct, 1);
    EXPECT_TRUE(Same(plan.to, -6, 0));
    in.reverse = true;
    plan = KvRadDimLinePlan(in);
    EXPECT_TRUE(Same(plan.lines[0].a, 11, 0)) << "reversed: one extension past the arc point";

    // Between, broken: the two pieces, each to its end.
    plan = KvRadDimLinePlan(Input(0, XYZ(7, 0, 0), XYZ(3, 0, 0)));
    ASSERT_EQ(plan.lines.size(), 2u);
    EXPECT_EQ(plan.lines[0].code, kRadPieceToArc);
    EXPECT_TRUE(Same(plan.lines[0].b, 10, 0));
    EXPECT_EQ(plan.lines[1].code, kRadPieceToEnd);
    EXPECT_TRUE(Same(plan.lines[1].b, 0, 0));
    // Between, not crossing the text: the whole line.
    plan = KvRadDimLinePlan(Input(0, XYZ(10, 0, 0), XYZ(0, 0, 0)));
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_EQ(plan.lines[0].code, kRadPieceDimLine);
    EXPECT_TRUE(Same(plan.lines[0].a, 10, 0));
    EXPECT_TRUE(Same(plan.lines[0].b, 0, 0));
    // Terminators outside (flag 0): both ends led one extension outwards.
    in = Input(0, XYZ(7, 0, 0), XYZ(3, 0, 0));
    in.inside = 0;
    plan = KvRadDimLinePlan(in);
    EXPECT_TRUE(Same(plan.lines[0].b, 11, 0));
    EXPECT_TRUE(Same(plan.lines[1].b, -1, 0));
}

TEST(RadDimLayoutTest, AnUnbrokenLineReachesFromTheTextToTheEndOnItsSide) {
    // The two break points coincide: the text's foot beyond the centre side draws the piece to that end, on
    // the arc point's side (or on the line) the piece to the arc point.
    struct Case {
        const char* name;
        XYZ txt;
        double endX;
    } cases[] = {
        {"beyond the other end", XYZ(-4, 2, 0), 0.0},
        {"over the line", XYZ(5, 2, 0), 10.0},
        {"beyond the arc point", XYZ(13, 2, 0), 10.0},
    };
    for (const Case& c : cases) {
        KvRadLineInput in = Input(0, XYZ(5, 0, 0), XYZ(5, 0, 0));
        in.txt = c.txt;
        const KvRadLinePlan plan = KvRadDimLinePlan(in);
        ASSERT_EQ(plan.lines.size(), 1u) << c.name;
        EXPECT_TRUE(Same(plan.lines[0].a, 5, 0)) << c.name;
        EXPECT_TRUE(Same(plan.lines[0].b, c.endX, 0)) << c.name;
    }
}

} // namespace
