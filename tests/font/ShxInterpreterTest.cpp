// The SHX shape interpreter on shape programs written for the tests: every command, the edge cases of pen,
// arcs, bulges and skipping, and the bounds it keeps on damaged programs.
#include "src/glyph/CKvShapeCharGlyph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct ShapeRun {
    std::vector<KvGePolyLn> polylines;
    double finalX = 0.0;
};

ShapeRun Interpret(std::vector<BYTE> program) {
    std::vector<BYTE> bytes{'s', 0};
    bytes.insert(bytes.end(), program.begin(), program.end());
    CKvShapeCharGlyph glyph;
    ShapeRun run;
    run.finalX = glyph.RunShapeProgram(bytes.data(), static_cast<int>(bytes.size()));
    run.polylines = glyph.GetPolylines();
    return run;
}

::testing::AssertionResult Near(const XYZ& p, double x, double y) {
    if (std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") != (" << x << ", " << y << ")";
}

struct LineCase {
    const char* what;
    std::vector<BYTE> program;
    std::vector<std::vector<std::pair<double, double>>> polylines;
    double finalX;
};

TEST(ShxInterpreterTest, StraightCommandsDrawTheirPolylines) {
    const std::vector<LineCase> cases = {
        {"pen up, right 1, pen down, up 2", {2, 0x10, 1, 0x24, 0}, {{{1, 0}, {1, 2}}}, 1},
        {"a vector byte draws from the origin", {0x11}, {{{0, 0}, {1, 0.5}}}, 1},
        {"every direction once",
         {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F},
         {{{0, 0},
           {2, 0},
           {4, 1},
           {6, 3},
           {7, 5},
           {7, 7},
           {6, 9},
           {4, 11},
           {2, 12},
           {0, 12},
           {-2, 11},
           {-4, 9},
           {-5, 7},
           {-5, 5},
           {-4, 3},
           {-2, 1},
           {0, 0}}},
         0},
        {"divide the scale by 2", {3, 2, 0x20}, {{{0, 0}, {1, 0}}}, 1},
        {"multiply the scale by 3", {4, 3, 0x10}, {{{0, 0}, {3, 0}}}, 3},
        {"a divisor of 0 leaves the scale", {3, 0, 0x10}, {{{0, 0}, {1, 0}}}, 1},
        {"push, move, pop: a new polyline at the pushed point",
         {0x10, 5, 0x14, 6, 0x10},
         {{{0, 0}, {1, 0}, {1, 1}}, {{1, 0}, {2, 0}}},
         2},
        {"one displacement", {8, 3, 0xFE}, {{{0, 0}, {3, -2}}}, 3},
        {"displacements up to (0, 0)", {9, 1, 1, 2, 0, 0, 0, 0x10}, {{{0, 0}, {1, 1}, {3, 1}, {4, 1}}}, 4},
        {"skip a vector byte", {14, 0x10, 0x14}, {{{0, 0}, {0, 1}}}, 0},
        {"skip a displacement run", {14, 9, 1, 1, 2, 2, 0, 0, 0x10}, {{{0, 0}, {1, 0}}}, 1},
        {"skip a pen up", {14, 2, 0x10}, {{{0, 0}, {1, 0}}}, 1},
        {"bulge 0 is straight", {4, 2, 12, 3, 1, 0}, {{{0, 0}, {6, 2}}}, 6},
        {"code 15 is ignored", {15, 0x10}, {{{0, 0}, {1, 0}}}, 1},
        {"a missing operand ends the program", {0x10, 8, 3}, {{{0, 0}, {1, 0}}}, 1},
        {"a program without its terminator ends at the end of the bytes", {0x10}, {{{0, 0}, {1, 0}}}, 1},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ShapeRun run = Interpret(c.program);
        EXPECT_DOUBLE_EQ(run.finalX, c.finalX);
        ASSERT_EQ(run.polylines.size(), c.polylines.size());
        for (std::size_t i = 0; i < c.polylines.size(); ++i) {
            const auto& pts = run.polylines[i].GetPts();
            ASSERT_EQ(pts.size(), c.polylines[i].size()) << "polyline " << i;
            for (std::size_t j = 0; j < pts.size(); ++j)
                EXPECT_TRUE(Near(pts[j], c.polylines[i][j].first, c.polylines[i][j].second)) << i << ":" << j;
        }
    }
}

// The ends of the arc polylines and where the pen stops.
struct ArcCase {
    const char* what;
    std::vector<BYTE> program;
    std::pair<double, double> from, to, centre;
    double radius;
    double finalX;
};

TEST(ShxInterpreterTest, ArcsRunFromThePenAboutTheirCentre) {
    const std::vector<ArcCase> cases = {
        // Full circle of radius 4 about (0, -4): start at the pen, through the bottom (0, -8).
        {"octant arc, 8 octants from octant 2", {10, 4, 0x20}, {0, 0}, {0, 0}, {0, -4}, 4, 0},
        // Clockwise from 90 deg over 90 deg: centre (0, -1), ends at (1, -1); drawn counterclockwise from
        // the end to the start.
        {"octant arc clockwise", {10, 1, 0xA2}, {1, -1}, {0, 0}, {0, -1}, 1, 1},
        // Half circle about (5, 0) from (0, 0) through (5, -5) to (10, 0).
        {"bulge 127", {12, 10, 0, 127}, {0, 0}, {10, 0}, {5, 0}, 5, 10},
        {"bulge -127 in a run", {13, 10, 0, 0x81, 0, 0}, {10, 0}, {0, 0}, {5, 0}, 5, 10},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ShapeRun run = Interpret(c.program);
        EXPECT_NEAR(run.finalX, c.finalX, 1e-9);
        ASSERT_EQ(run.polylines.size(), 1u);
        const auto& pts = run.polylines[0].GetPts();
        ASSERT_GE(pts.size(), 3u);
        EXPECT_TRUE(Near(pts.front(), c.from.first, c.from.second));
        EXPECT_TRUE(Near(pts.back(), c.to.first, c.to.second));
        for (const KvGePt& p : pts)
            EXPECT_NEAR(std::hypot(p.x - c.centre.first, p.y - c.centre.second), c.radius, 1e-9);
    }
}

TEST(ShxInterpreterTest, FractionalArcStartsAtItsOffset) {
    // s0 = 200: the start lies 200 x 45 / 256 = 35.16 deg on from octant 0; radius 10, one octant
    // counterclockwise, end offset 0: the sweep is 45 - 35.16 deg.
    const ShapeRun run = Interpret({11, 200, 0, 0, 10, 0x01});
    const double a0 = 200 * 45.0 / 256 * M_PI / 180;
    const double cx = -10 * std::cos(a0);
    const double cy = -10 * std::sin(a0);
    ASSERT_EQ(run.polylines.size(), 1u);
    EXPECT_TRUE(
        Near(run.polylines[0].GetPts().back(), cx + 10 * std::cos(M_PI / 4), cy + 10 * std::sin(M_PI / 4)));
    EXPECT_NEAR(run.finalX, cx + 10 * std::cos(M_PI / 4), 1e-9);
}

TEST(ShxInterpreterTest, BulgeStartAngles) {
    struct Case {
        double dx, dy, theta, q, expected;
    } cases[] = {
        {10, 0, 180, 127, 180}, {10, 0, 180, -127, 180}, {0, 10, 90, 0, 0},
        {0, 10, 90, 64, 315},   {-10, 0, 60, 50, 60},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(std::fmod(CKvShapeCharGlyph::BulgeArcStartAngle(c.dx, c.dy, c.theta, c.q) + 720.0, 360.0),
                    c.expected, 1e-9)
            << c.dx << " " << c.dy << " " << c.q;
}
} // namespace
