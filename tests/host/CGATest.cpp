// CGA::IsInLoop: concave and self-crossing loops, points on edges and vertices, rays through vertices, and
// edges given in any order and direction.
#include "host/ge/CGA.h"

#include "tests/host/GeomAssert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<KvGeLnSeg> Edges(const std::vector<XYZ>& i_Pts) {
    std::vector<KvGeLnSeg> edges;
    for (size_t i = 0; i < i_Pts.size(); ++i)
        edges.emplace_back(i_Pts[i], i_Pts[(i + 1) % i_Pts.size()]);
    return edges;
}

TEST(CGA, PointsAgainstAConcaveLoop) {
    // A U open at the top: arms x 0..1 and 3..4, floor y 0..1, height 4.
    const std::vector<XYZ> u = {XYZ(0, 0), XYZ(4, 0), XYZ(4, 4), XYZ(3, 4),
                                XYZ(3, 1), XYZ(1, 1), XYZ(1, 4), XYZ(0, 4)};
    const struct {
        XYZ pt;
        int32_t pos;
    } cases[] = {
        {XYZ(0.5, 3), CGA::PT_IN_LOOP}, // left arm
        {XYZ(3.5, 3), CGA::PT_IN_LOOP}, // right arm
        {XYZ(2, 0.5), CGA::PT_IN_LOOP}, // floor
        {XYZ(2, 3), CGA::PT_OUT_LOOP},  // in the notch
        {XYZ(2, 4), CGA::PT_OUT_LOOP},  // notch, level with the arm tops: the ray runs along an edge
        {XYZ(-1, 1), CGA::PT_OUT_LOOP}, // left of the loop, level with the reflex vertices
        {XYZ(0.5, 1), CGA::PT_IN_LOOP}, // the ray passes through both reflex vertices
        {XYZ(5, 2), CGA::PT_OUT_LOOP},         {XYZ(2, 1), CGA::PT_ON_LOOP}, // on the notch floor
        {XYZ(3, 1), CGA::PT_ON_LOOP},                                        // reflex vertex
        {XYZ(4, 4), CGA::PT_ON_LOOP},                                        // convex vertex
        {XYZ(0, 2.5), CGA::PT_ON_LOOP},                                      // outer edge
        {XYZ(1 + 0.5e-6, 3), CGA::PT_ON_LOOP}, {XYZ(1 - 1e-3, 3), CGA::PT_IN_LOOP},
        {XYZ(1 + 1e-3, 3), CGA::PT_OUT_LOOP},  {XYZ(0.5, 3, 99), CGA::PT_IN_LOOP}, // z plays no part
    };
    std::vector<KvGeLnSeg> scrambled = Edges(u);
    std::reverse(scrambled.begin(), scrambled.end());
    std::swap(scrambled[0], scrambled[5]);
    for (size_t i = 0; i < scrambled.size(); i += 2) // every other edge reversed
        scrambled[i] = KvGeLnSeg(scrambled[i].GetEndPt(), scrambled[i].GetStartPt());
    std::vector<KvGePt> open(u.begin(), u.end()); // not flagged closed: still taken as a loop
    for (const auto& c : cases) {
        SCOPED_TRACE(PtText(c.pt));
        EXPECT_EQ(CGA::IsInLoop(c.pt, Edges(u)), c.pos);
        EXPECT_EQ(CGA::IsInLoop(c.pt, scrambled), c.pos);
        EXPECT_EQ(CGA::IsInLoop(c.pt, KvGePolyLn(open)), c.pos);
    }
}

TEST(CGA, EvenOddRuleAndDegenerateLoops) {
    // A pentagram drawn in one stroke: its centre is covered twice, so it counts as outside.
    std::vector<XYZ> star;
    for (int k = 0; k < 5; ++k)
        star.emplace_back(std::cos(Deg(90 + 144 * k)), std::sin(Deg(90 + 144 * k)));
    EXPECT_EQ(CGA::IsInLoop(XYZ(0, 0.05), Edges(star)), CGA::PT_OUT_LOOP);
    EXPECT_EQ(CGA::IsInLoop(XYZ(0, 0.8), Edges(star)), CGA::PT_IN_LOOP); // inside the top point

    EXPECT_EQ(CGA::IsInLoop(XYZ(), std::vector<KvGeLnSeg>()), CGA::PT_OUT_LOOP);
    EXPECT_EQ(CGA::IsInLoop(XYZ(), KvGePolyLn()), CGA::PT_OUT_LOOP);
    EXPECT_EQ(CGA::IsInLoop(XYZ(1, 1), KvGePolyLn({XYZ(1, 1)})), CGA::PT_ON_LOOP);
    // A loop flattened onto a line has no inside.
    EXPECT_EQ(CGA::IsInLoop(XYZ(1, 0.5), Edges({XYZ(0, 0), XYZ(2, 0), XYZ(4, 0)})), CGA::PT_OUT_LOOP);
    // The tolerance can be given.
    const std::vector<XYZ> square = {XYZ(0, 0), XYZ(2, 0), XYZ(2, 2), XYZ(0, 2)};
    EXPECT_EQ(CGA::IsInLoop(XYZ(1, 1.9), Edges(square), 0.2), CGA::PT_ON_LOOP);
    EXPECT_EQ(CGA::IsInLoop(XYZ(1, 1.9), Edges(square)), CGA::PT_IN_LOOP);
}

} // namespace
