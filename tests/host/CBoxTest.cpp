// CBox: the empty state, growth, the point test on the boundary and transformation.
#include "host/math/CBox.h"

#include "host/math/CMatrix.h"
#include "tests/host/GeomAssert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CBox, EmptyBoxHoldsNothingAndHasNoExtent) {
    CBox box;
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.GetMinPos(), XYZ(CMT::GetInfinite(), CMT::GetInfinite(), CMT::GetInfinite()));
    EXPECT_EQ(box.GetMaxPos(), XYZ(-CMT::GetInfinite(), -CMT::GetInfinite(), -CMT::GetInfinite()));
    EXPECT_FALSE(box.IfPtIn(XYZ()));
    EXPECT_EQ(box.GetWidth(), 0.0);
    EXPECT_EQ(box.GetHeight(), 0.0);
    EXPECT_EQ(box.GetCentre(), XYZ());
    CMatrix m;
    m.InitToScale(-2.0);
    box.Trans(m);
    EXPECT_TRUE(box.IsEmpty());
    box.AddBox(CBox());
    EXPECT_TRUE(box.IsEmpty());

    box.AddPt(XYZ(1, 2, 3));
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.GetMinPos(), XYZ(1, 2, 3));
    EXPECT_EQ(box.GetMaxPos(), XYZ(1, 2, 3));
    EXPECT_TRUE(box.IfPtIn(XYZ(1, 2, 3)));

    // A raw corner beyond the other makes the box empty again.
    box.SetMinPos(XYZ(2, 0, 0));
    EXPECT_TRUE(box.IsEmpty());
}

TEST(CBox, GrowsByPointsAndBoxes) {
    CBox box(XYZ(4, -1, 0), XYZ(1, 3, 0)); // corners in any order
    EXPECT_EQ(box.GetMinPos(), XYZ(1, -1, 0));
    EXPECT_EQ(box.GetMaxPos(), XYZ(4, 3, 0));
    box.AddBox(CBox(XYZ(-2, 0, -1), XYZ(0, 10, 1)));
    EXPECT_EQ(box.GetMinPos(), XYZ(-2, -1, -1));
    EXPECT_EQ(box.GetMaxPos(), XYZ(4, 10, 1));
    EXPECT_EQ(box.GetWidth(), 6.0);
    EXPECT_EQ(box.GetHeight(), 11.0);
    EXPECT_EQ(box.GetDepth(), 2.0);
    EXPECT_EQ(box.GetCentre(), XYZ(1, 4.5, 0));
}

TEST(CBox, PointTestCountsTheBoundaryAndTheTolerance) {
    const CBox box(XYZ(0, 0, 0), XYZ(10, 5, 0)); // a flat box, as the entities' boxes are
    const struct {
        XYZ pt;
        bool in;
    } cases[] = {
        {XYZ(5, 2), true},      {XYZ(0, 0), true},           {XYZ(10, 5), true},
        {XYZ(10, 2.5), true},   {XYZ(10 + 0.5e-6, 2), true}, {XYZ(10 + 2e-6, 2), false},
        {XYZ(-1e-3, 2), false}, {XYZ(5, 2, 1e-3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PtText(c.pt));
        EXPECT_EQ(box.IfPtIn(c.pt), c.in);
    }
    EXPECT_TRUE(box.IfPtIn(XYZ(10.4, 2), 0.5));
}

TEST(CBox, TransformTakesTheBoxOfTheTurnedCorners) {
    CBox box(XYZ(-1, -1, 0), XYZ(1, 1, 0));
    CMatrix turn;
    turn.InitToRotZ(CMT::PI / 4);
    box.Trans(turn);
    const double r = std::sqrt(2.0);
    EXPECT_TRUE(PtNear(XYZ(-r, -r, 0), box.GetMinPos()));
    EXPECT_TRUE(PtNear(XYZ(r, r, 0), box.GetMaxPos()));

    CMatrix mirror;
    ASSERT_TRUE(mirror.InitToLnMirrorMat(XYZ(5, 0), XYZ(5, 1)));
    CBox unit(XYZ(0, 0, 0), XYZ(1, 2, 3));
    unit.Trans(mirror);
    EXPECT_TRUE(PtNear(XYZ(9, 0, 0), unit.GetMinPos()));
    EXPECT_TRUE(PtNear(XYZ(10, 2, 3), unit.GetMaxPos()));
}

} // namespace
