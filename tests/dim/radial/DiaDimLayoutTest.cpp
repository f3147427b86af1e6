// The diameter's layout rules on plain numbers: the pieces of its line by where the text stands, with the
// terminators it keeps, and the rows of a horizontal stack (the radius table with the note-alone case of its
// own).
#include "src/dim/radial/KvDiaDimLayout.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* name;
    int code;
    XYZ b1, b2;
    bool ldl, rdl, drawDimLn;
    int inside, fits;
    bool reverse;
    std::vector<LONG> codes;
    int flag, lKind, rKind;
    XYZ firstA, firstB;
};

TEST(DiaDimLayoutTest, ThePiecesOfTheLineByPlacement) {
    const XYZ L(-10, 0, 0), R(10, 0, 0);
    const LineCase cases[] = {
        {"beyond L, inside",
         1,
         XYZ(-14, 0, 0),
         R,
         true,
         true,
         true,
         1,
         1,
         false,
         {1},
         1,
         1,
         1,
         XYZ(-14, 0, 0),
         R},
        {"beyond L, outside",
         1,
         XYZ(-14, 0, 0),
         R,
         true,
         true,
         true,
         1,
         0,
         false,
         {1},
         0,
         1,
         1,
         XYZ(-14, 0, 0),
         XYZ(12, 0, 0)},
        {"beyond L, reversed",
         1,
         XYZ(-14, 0, 0),
         R,
         true,
         true,
         true,
         1,
         1,
         false,
         {1},
         1,
         1,
         1,
         XYZ(-14, 0, 0),
         R},
        {"beyond L, no line",
         1,
         XYZ(-14, 0, 0),
         R,
         true,
         true,
         false,
         1,
         1,
         false,
         {2},
         0,
         1,
         0,
         XYZ(-14, 0, 0),
         L},
        {"beyond R, inside",
         2,
         L,
         XYZ(14, 0, 0),
         true,
         true,
         true,
         1,
         1,
         false,
         {1},
         1,
         1,
         1,
         XYZ(14, 0, 0),
         L},
        {"beyond R, outside",
         2,
         L,
         XYZ(14, 0, 0),
         true,
         true,
         true,
         1,
         0,
         false,
         {1},
         0,
         1,
         1,
         XYZ(-12, 0, 0),
         XYZ(14, 0, 0)},
        {"beyond R, halves off",
         2,
         L,
         XYZ(14, 0, 0),
         false,
         false,
         true,
         1,
         1,
         false,
         {3},
         0,
         0,
         1,
         XYZ(14, 0, 0),
         R},
        {"between, unbroken", 0, L, R, true, true, true, 1, 1, false, {1}, 1, 1, 1, L, R},
        {"between, unbroken, outside",
         0,
         L,
         R,
         true,
         true,
         true,
         0,
         1,
         false,
         {1},
         0,
         1,
         1,
         XYZ(-12, 0, 0),
         XYZ(12, 0, 0)},
        {"between, broken",
         0,
         XYZ(-3, 0, 0),
         XYZ(3, 0, 0),
         true,
         true,
         true,
         1,
         1,
         false,
         {2, 3},
         1,
         1,
         1,
         XYZ(-3, 0, 0),
         L},
        {"between, broken, outside",
         0,
         XYZ(-3, 0, 0),
         XYZ(3, 0, 0),
         true,
         true,
         true,
         0,
         1,
         false,
         {2, 3},
         0,
         1,
         1,
         XYZ(-3, 0, 0),
         XYZ(-12, 0, 0)},
        {"between, halves off",
         0,
         XYZ(-3, 0, 0),
         XYZ(3, 0, 0),
         false,
         false,
         true,
         1,
         1,
         false,
         {},
         1,
         1,
         1,
         L,
         L},
        {"between, one point",
         0,
         XYZ(4, 0, 0),
         XYZ(4, 0, 0),
         true,
         true,
         true,
         1,
         1,
         false,
         {1},
         1,
         1,
         1,
         XYZ(4, 0, 0),
         L},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        KvDiaLineInput in;
        in.code = c.code;
        in.L = L;
        in.R = R;
        in.B1 = c.b1;
        in.B2 = c.b2;
        in.loc = XYZ(0, 0, 0);
        in.ldl = c.ldl;
        in.rdl = c.rdl;
        in.drawDimLn = c.drawDimLn;
        in.inside = c.inside;
        in.fitsInside = c.fits;
        in.reverse = std::string(c.name).find("reversed") != std::string::npos;
        if (in.reverse)
            in.fitsInside = 0;
        in.arrowLen = 2.5;
        in.ext = 2.0;
        const KvDiaLinePlan plan = KvDiaDimLinePlan(in);
        std::vector<LONG> codes;
        for (const KvRadLine& l : plan.lines)
            codes.push_back(l.code);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(plan.inside, c.flag);
        EXPECT_EQ(plan.lKind, c.lKind);
        EXPECT_EQ(plan.rKind, c.rKind);
        if (!plan.lines.empty()) {
            EXPECT_TRUE(XYNear(plan.lines[0].a, c.firstA.x, c.firstA.y));
            EXPECT_TRUE(XYNear(plan.lines[0].b, c.firstB.x, c.firstB.y));
        }
    }
}

TEST(DiaDimLayoutTest, ALineThatIsNotBrokenRunsToTheEndOnTheLocationsSide) {
    KvDiaLineInput in;
    in.L = XYZ(-10, 0, 0);
    in.R = XYZ(10, 0, 0);
    in.B1 = in.B2 = XYZ(4, 0, 0);
    in.loc = XYZ(15, 0, 0);
    const KvDiaLinePlan beyond = KvDiaDimLinePlan(in);
    ASSERT_EQ(beyond.lines.size(), 1u);
    EXPECT_TRUE(XYNear(beyond.lines[0].b, 10, 0));
    in.loc = XYZ(-15, 0, 0);
    const KvDiaLinePlan before = KvDiaDimLinePlan(in);
    ASSERT_EQ(before.lines.size(), 1u);
    EXPECT_TRUE(XYNear(before.lines[0].b, -10, 0));
    // Outside terminators left out by the style.
    in.inside = 0;
    in.omitArrow = true;
    const KvDiaLinePlan omitted = KvDiaDimLinePlan(in);
    EXPECT_EQ(omitted.lKind, 0);
    EXPECT_EQ(omitted.rKind, 0);
}

TEST(DiaDimLayoutTest, TheHorizontalStackTable) {
    const double f = 2.0, hN = 1.5, locDy = -4.0;
    struct Row {
        SHORT vpos;
        bool note, alt, beside;
        std::optional<double> dim, alt_, noteRow;
        bool dimAtLoc;
    } rows[] = {
        {0, true, false, true, 0.0, {}, locDy - hN, false},
        {0, true, false, false, locDy + hN, {}, locDy - hN, true},
        {0, false, true, true, 0.0, -2 * f, {}, false},
        {0, false, true, false, f, -f, {}, false},
        {0, true, true, true, 2 * f, 0.0, -(hN + f), false},
        {0, true, true, false, 3 * f, f, -hN, false},
        {1, true, false, false, f, {}, -hN, false},
        {1, false, true, false, f, -f, {}, false},
        {1, true, true, false, 2 * f, 0.0, -(hN + f), false},
        {2, true, false, true, 0.0, {}, hN + f, false},
        {2, true, false, false, -f, {}, hN, false},
        {2, false, true, true, 0.0, 2 * f, {}, false},
        {2, false, true, false, -f, f, {}, false},
        {2, true, true, true, 0.0, -2 * f, hN + f, false},
        {2, true, true, false, -f, -3 * f, hN, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.vpos << r.note << r.alt << r.beside);
        bool atLoc = false;
        const KvRadTextRows got =
            KvDiaDimHorizontalRows(r.vpos, r.note, r.alt, r.beside, f, hN, locDy, &atLoc);
        EXPECT_EQ(got.dim, r.dim);
        EXPECT_EQ(got.alt, r.alt_);
        EXPECT_EQ(got.note, r.noteRow);
        EXPECT_EQ(atLoc, r.dimAtLoc);
    }
    // Neither a note nor an alternate text: nothing moves.
    const KvRadTextRows none = KvDiaDimHorizontalRows(0, false, false, false, f, hN, locDy, nullptr);
    EXPECT_FALSE(none.dim || none.alt || none.note);
}

} // namespace
