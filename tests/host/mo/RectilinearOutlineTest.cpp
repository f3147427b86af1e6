// The outline of lines along the axes without general noding: where it applies it gives the GEOS path's ring
// vertex for vertex (cells, junctions, a leader ending on an edge, an island, a notch, an arrow nearer to the
// outside point); where only noding can tell (crossings, a slanted line near the core, two regions, faces
// meeting at a corner, a piece as near as the core) it declines, and the outline is still the GEOS path's.
#include "host/mo/KvOutline.h"
#include "host/mo/KvRectilinearOutline.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::vector<XYZ>>;

std::vector<XYZ> Line(std::initializer_list<std::pair<double, double>> i_Pts) {
    std::vector<XYZ> line;
    for (const auto& [x, y] : i_Pts)
        line.emplace_back(x, y, 0.5);
    return line;
}

// A rectangle as four lines, the way the frame builder draws a cell.
void AddRect(Lines& io_Lines, double x0, double y0, double x1, double y1) {
    io_Lines.push_back(Line({{x0, y0}, {x1, y0}}));
    io_Lines.push_back(Line({{x1, y0}, {x1, y1}}));
    io_Lines.push_back(Line({{x1, y1}, {x0, y1}}));
    io_Lines.push_back(Line({{x0, y1}, {x0, y0}}));
}

// A one-row frame: the symbol cell, the cells after it on a top and a bottom line with their separators.
Lines OneRowFrame(double x0) {
    Lines lines;
    AddRect(lines, x0, 6.5, x0 + 7, 13.5);
    lines.push_back(Line({{x0 + 24.24, 13.5}, {x0 + 24.24, 6.5}}));
    lines.push_back(Line({{x0 + 31.24, 13.5}, {x0 + 31.24, 6.5}}));
    lines.push_back(Line({{x0 + 7, 13.5}, {x0 + 31.24, 13.5}}));
    lines.push_back(Line({{x0 + 7, 6.5}, {x0 + 31.24, 6.5}}));
    return lines;
}

// A leader from (0, 0) with its arrow, ending at (x, 10).
void AddLeader(Lines& io_Lines, double i_dEnd) {
    const double side = i_dEnd < 0 ? -1.0 : 1.0;
    io_Lines.push_back(Line({{0, 0}, {10 * side, 10}}));
    io_Lines.push_back(Line({{0, 0}, {1.86 * side, 2.39}, {2.39 * side, 1.86}, {0, 0}}));
    io_Lines.push_back(Line({{10 * side, 10}, {i_dEnd, 10}}));
}

struct Case {
    const char* name;
    Lines lines;
    XYZ outside;
    bool fast;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"a one-row frame", OneRowFrame(20), XYZ(251.24, 10.5, 0), true});
    {
        Lines l = OneRowFrame(20);
        AddLeader(l, 20);
        cases.push_back({"a leader ending on the left edge", l, XYZ(251.24, 10.5, 0), true});
    }
    {
        // The arrow is nearer to the outside point than the frame, which ends short of the leader.
        Lines l = OneRowFrame(-51.24 - 1e-14);
        AddLeader(l, -20);
        cases.push_back({"an arrow nearer than the frame", l, XYZ(20, 20.5, 0), true});
    }
    {
        Lines l = OneRowFrame(20);
        AddRect(l, 30, 8, 32, 10);
        cases.push_back({"an island in a cell", l, XYZ(100, 10, 0), true});
    }
    {
        // An L as one polyline with a vertex halfway along its bottom, closed by a second polyline.
        Lines l;
        l.push_back(Line({{0, 0}, {5, 0}, {10, 0}, {10, 4}, {4, 4}}));
        l.push_back(Line({{4, 4}, {4, 10}, {0, 10}, {0, 0}}));
        cases.push_back({"a notched outline", l, XYZ(50, 2, 0), true});
    }
    {
        Lines l = OneRowFrame(20);
        l.push_back(Line({{60, 0}, {70, 5}}));
        cases.push_back({"a slanted line far away", l, XYZ(200, 10, 0), true});
    }
    {
        Lines l;
        AddRect(l, 0, 0, 10, 10);
        cases.push_back({"the outside point inside", l, XYZ(5, 5, 0), true});
    }
    {
        Lines l = OneRowFrame(20);
        l.push_back(Line({{30, 0}, {35, 20}}));
        cases.push_back({"a slanted line through the frame", l, XYZ(200, 10, 0), false});
    }
    {
        Lines l;
        AddRect(l, 0, 0, 10, 10);
        l.push_back(Line({{-5, 5}, {15, 5}}));
        l.push_back(Line({{5, -5}, {5, 15}}));
        cases.push_back({"lines crossing inside both", l, XYZ(50, 5, 0), false});
    }
    {
        Lines l;
        AddRect(l, 0, 0, 10, 10);
        AddRect(l, 20, 0, 30, 10);
        cases.push_back({"two regions", l, XYZ(50, 5, 0), false});
    }
    {
        Lines l;
        AddRect(l, 0, 0, 10, 10);
        AddRect(l, 10, 10, 20, 20);
        cases.push_back({"faces meeting at a corner", l, XYZ(50, 5, 0), false});
    }
    {
        Lines l;
        AddRect(l, 0, 0, 10, 10);
        l.push_back(Line({{30, 5}, {35, 0}, {40, 5}, {35, 10}, {30, 5}}));
        cases.push_back({"a diamond as near as the square", l, XYZ(20, 5, 0), false});
    }
    {
        Lines l;
        AddRect(l, 0, 0, 10, 10);
        l.push_back(Line({{31, 5}, {35, 0}, {40, 5}, {35, 10}, {31, 5}}));
        cases.push_back({"a diamond a little farther", l, XYZ(20, 5, 0), true});
    }
    {
        Lines l;
        AddRect(l, 0, 0, 10, 10);
        l.push_back(Line({{-5, -5}, {15, -5}, {5, 30}, {-5, -5}}));
        cases.push_back({"a triangle around the square", l, XYZ(50, 5, 0), false});
    }
    {
        Lines l;
        l.push_back(Line({{0, 0}, {10, 0}}));
        l.push_back(Line({{10, 0}, {10, 10}}));
        cases.push_back({"open lines", l, XYZ(50, 5, 0), false});
    }
    for (int separators : {20, 300}) {
        Lines l;
        AddRect(l, 0, 0, separators + 1, 2);
        for (int i = 1; i <= separators; ++i)
            l.push_back(Line({{double(i), 2}, {double(i), 0}}));
        cases.push_back({separators < 100 ? "a frame of many cells" : "more lines than the fast path takes",
                         l, XYZ(500, 1, 0), separators < 100});
    }
    return cases;
}

TEST(RectilinearOutline, GivesTheGeneralRingOrDeclines) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<XYZ> general, ring;
        const bool traced = KvTraceOuterOutlineGeneral(c.lines, c.outside, general);
        ASSERT_EQ(KvTraceOuterOutline(c.lines, c.outside, ring), traced);
        ASSERT_EQ(ring.size(), general.size());
        for (std::size_t i = 0; i < ring.size(); ++i) {
            EXPECT_EQ(ring[i].x, general[i].x) << "vertex " << i;
            EXPECT_EQ(ring[i].y, general[i].y) << "vertex " << i;
            EXPECT_EQ(ring[i].z, general[i].z) << "vertex " << i;
        }
        std::vector<XYZ> fast;
        EXPECT_EQ(KvTraceOuterOutlineFast(c.lines, c.outside, fast), c.fast);
    }
}

TEST(RectilinearOutline, TheRingKeepsEveryNodeFromItsLowestLeftmostCorner) {
    Lines l = OneRowFrame(20);
    AddLeader(l, 20);
    KvCoreOutline core;
    ASSERT_TRUE(KvTraceRectilinearOutline(l, XYZ(251.24, 10.5, 0), core));
    EXPECT_TRUE(core.m_bOthersFarther);
    EXPECT_DOUBLE_EQ(core.m_dDistance, 200.0);
    const double a = 20 + 24.24, b = 20 + 31.24;
    const double expected[][2] = {{20, 6.5}, {27, 6.5},  {a, 6.5},   {b, 6.5}, {b, 13.5},
                                  {a, 13.5}, {27, 13.5}, {20, 13.5}, {20, 10}, {20, 6.5}};
    ASSERT_EQ(core.m_Ring.size(), std::size(expected));
    for (std::size_t i = 0; i < core.m_Ring.size(); ++i) {
        EXPECT_EQ(core.m_Ring[i].x, expected[i][0]) << "vertex " << i;
        EXPECT_EQ(core.m_Ring[i].y, expected[i][1]) << "vertex " << i;
        EXPECT_EQ(core.m_Ring[i].z, 0.5);
    }
}

TEST(RectilinearOutline, BadInputIsLeftToTheGeneralPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Lines square;
    AddRect(square, 0, 0, 10, 10);
    Lines repeated = square;
    repeated[0] = Line({{0, 0}, {0, 0}, {10, 0}});
    Lines notANumber = square;
    notANumber.push_back(Line({{nan, 0}, {1, 1}}));
    KvCoreOutline core;
    EXPECT_FALSE(KvTraceRectilinearOutline(square, XYZ(nan, 0, 0), core));
    EXPECT_FALSE(KvTraceRectilinearOutline(repeated, XYZ(50, 0, 0), core));
    EXPECT_FALSE(KvTraceRectilinearOutline(notANumber, XYZ(50, 0, 0), core));
    EXPECT_FALSE(KvTraceRectilinearOutline({}, XYZ(50, 0, 0), core));
}

} // namespace
