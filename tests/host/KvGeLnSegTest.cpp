// KvGeLnSeg and KvGePolyLn: closest points, crossings of segments and lines, polyline length, box and copies.
#include "host/ge/KvGeLnSeg.h"

#include "host/ge/KvGePolyLn.h"
#include "host/math/CMatrix.h"
#include "tests/host/GeomAssert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Checks distance, closest-point and crossing queries on segments, then length, box, copying and
// transforms of polylines. A boolean argument makes the segment queries treat a segment as an
// endless line, so the case tables hold separate answers for both readings. Zero-length segments,
// parallel lines and empty polylines are included because they have no direction, no crossing or
// no extent. The last test compares two transform routes bit by bit, where the others use values
// or tolerances.
TEST(KvGeLnSeg, ClosestPointAndDistance) {
    const KvGeLnSeg seg(XYZ(0, 0, 0), XYZ(4, 0, 0));
    EXPECT_EQ(seg.GetLength(), 4.0);
    EXPECT_EQ(seg.GetDir(), CVector(1, 0, 0));
    // The point (-2, 1) projects to x = -2, before the start, so the segment answers its end (0,
    // 0) while the endless line answers (-2, 0). Likewise x = 7 is cut back to 4.
    const struct {
        XYZ pt;
        XYZ onSeg;
        XYZ onLine;
    } cases[] = {
        {XYZ(1, 3), XYZ(1, 0), XYZ(1, 0)},
        {XYZ(-2, 1), XYZ(0, 0), XYZ(-2, 0)},
        {XYZ(7, -4, 2), XYZ(4, 0), XYZ(7, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PtText(c.pt));
        EXPECT_TRUE(PtNear(c.onSeg, seg.GetClosestPt(c.pt)));
        EXPECT_TRUE(PtNear(c.onLine, seg.GetClosestPt(c.pt, true)));
        EXPECT_DOUBLE_EQ(seg.GetDistToPt(c.pt), c.pt.GetDistToPt(c.onSeg));
    }
    // The nearest point is the end (4, 0), so the offset is (3, -4) and the distance 5, not the 4
    // measured to the endless line.
    EXPECT_DOUBLE_EQ(KvGeLnSeg(XYZ(0, 0), XYZ(4, 0)).GetDistToPt(XYZ(7, -4)), 5.0);
    // With equal ends there is no direction to divide by: the direction is the zero vector, and
    // the closest point is the one point there is, even when extension is asked for.
    const KvGeLnSeg dot(XYZ(1, 1), XYZ(1, 1));
    EXPECT_EQ(dot.GetDir(), CVector());
    EXPECT_EQ(dot.GetClosestPt(XYZ(5, 5), true), XYZ(1, 1));
}

TEST(KvGeLnSeg, CrossingsOfSegmentsAndLines) {
    // Crossings are found in XY and z is taken from the first segment. In the first case b lies at
    // z = 0, and a reaches z = 4 halfway along, so the answer is (2, 2, 4). Parallel and
    // overlapping segments have no single crossing and are refused in both modes.
    const struct {
        const char* name;
        KvGeLnSeg a;
        KvGeLnSeg b;
        bool asSegs;
        bool asLines;
        XYZ pt;
    } cases[] = {
        {"cross", {XYZ(0, 0, 0), XYZ(4, 4, 8)}, {XYZ(0, 4), XYZ(4, 0)}, true, true, XYZ(2, 2, 4)},
        {"touching ends", {XYZ(0, 0), XYZ(2, 0)}, {XYZ(2, 0), XYZ(2, 5)}, true, true, XYZ(2, 0)},
        {"end within tolerance",
         {XYZ(0, 0), XYZ(2, 0)},
         {XYZ(2 + 0.5e-6, -1), XYZ(2 + 0.5e-6, 1)},
         true,
         true,
         XYZ(2 + 0.5e-6, 0)},
        {"beyond an end", {XYZ(0, 0), XYZ(1, 0)}, {XYZ(3, -1), XYZ(3, 1)}, false, true, XYZ(3, 0)},
        {"parallel", {XYZ(0, 0), XYZ(1, 1)}, {XYZ(0, 1), XYZ(2, 3)}, false, false, XYZ()},
        {"collinear overlap", {XYZ(0, 0), XYZ(3, 0)}, {XYZ(1, 0), XYZ(5, 0)}, false, false, XYZ()},
        {"length zero", {XYZ(1, 1), XYZ(1, 1)}, {XYZ(0, 0), XYZ(2, 2)}, false, false, XYZ()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool extend : {false, true}) {
            // The marker value shows that a refused crossing leaves the output point alone.
            const XYZ untouched(-9, -9, -9);
            XYZ pt = untouched;
            const bool expected = extend ? c.asLines : c.asSegs;
            EXPECT_EQ(c.a.IntWith(c.b, pt, extend), expected);
            // 1e-9 is far finer than the 0.5e-6 gap in the tolerance case, so the answer must be
            // the true crossing and not the nearby end of the segment.
            EXPECT_TRUE(PtNear(expected ? c.pt : untouched, pt, 1e-9));
        }
    }
}

TEST(KvGePolyLn, LengthBoxTransformAndCopies) {
    KvGePolyLn poly({XYZ(0, 0), XYZ(3, 0), XYZ(3, 4)});
    EXPECT_EQ(poly.GetLength(), 7.0);
    poly.SetClosed(true);
    // Closing adds the edge from (3, 4) back to (0, 0), which is 5 long: 3 + 4 + 5 = 12.
    EXPECT_EQ(poly.GetLength(), 12.0);
    const CBox box = poly.GetBox();
    EXPECT_EQ(box.GetMinPos(), XYZ(0, 0));
    EXPECT_EQ(box.GetMaxPos(), XYZ(3, 4));
    EXPECT_TRUE(KvGePolyLn().GetBox().IsEmpty());
    // The closing edge of a single point runs from the point to itself and adds nothing.
    EXPECT_EQ(KvGePolyLn({XYZ(1, 1)}, true).GetLength(), 0.0);

    const KvGePolyLn copy = poly;
    CMatrix shear; // (x, y) -> (2 x + y, y): a scale then a slant, as character strokes are made
    shear.SetAt(0, 0, 2.0);
    shear.SetAt(0, 1, 1.0);
    poly.Trans(shear);
    // The point (3, 4) goes to x = 2 * 3 + 4 = 10 with y unchanged. The copy made before must
    // still hold (3, 4), so the two may not share points that Trans changes.
    EXPECT_EQ(poly.GetPts()[2], XYZ(10, 4));
    EXPECT_EQ(copy.GetPts()[2], XYZ(3, 4));
    EXPECT_TRUE(copy.IsClosed());
}

TEST(KvGePolyLn, InPlaneTransformIsTheMatrixTransformToTheBit) {
    // Zeros of both signs and values whose products round: the sign of each zero and every rounding must
    // come out as the 4x4 product makes them.
    const std::vector<KvGePt> points = {KvGePt(0.0, -0.0, -0.0), KvGePt(-0.0, 0.0, 3.0),
                                        KvGePt(-1.5, 2.25, -7.0), KvGePt(0.1, 0.7, 1e-300),
                                        KvGePt(-3e8, 1.0 / 3.0, 0.0)};
    // Each row lists the factors of x and y and the move for the new x, then the same three for
    // the new y.
    const double rows[][6] = {{2.5, 0.0, 0.0, 0.0, 0.4, 0.0},
                              {1.0, 0.17632698070846498, 0.0, 0.0, 1.0, 0.0},
                              {-1.0, 0.0, 0.0, 0.0, -1.0, 0.0},
                              {0.3, -0.2, 5.0, 0.7, 0.1, -0.0}};
    for (const auto& r : rows) {
        CMatrix m;
        m.SetAt(0, 0, r[0]);
        m.SetAt(0, 1, r[1]);
        // Column 3 holds the move. Column 2, the share of z, keeps its 0 from the identity, but
        // the full product still adds that zero term, which can turn -0.0 into 0.0. The in-plane
        // route has to give the same sign.
        m.SetAt(0, 3, r[2]);
        m.SetAt(1, 0, r[3]);
        m.SetAt(1, 1, r[4]);
        m.SetAt(1, 3, r[5]);
        KvGePolyLn byMatrix(points);
        KvGePolyLn inPlane(points);
        byMatrix.Trans(m);
        inPlane.TransInPlane(r[0], r[1], r[2], r[3], r[4], r[5]);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The bits are compared because == calls 0.0 and -0.0 equal and would hide a wrong
            // sign. z is included, since the in-plane route must also treat it as the matrix does.
            for (const auto& [got, want] : {std::pair{inPlane.GetPts()[i].x, byMatrix.GetPts()[i].x},
                                            std::pair{inPlane.GetPts()[i].y, byMatrix.GetPts()[i].y},
                                            std::pair{inPlane.GetPts()[i].z, byMatrix.GetPts()[i].z}})
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
                    << "point " << i << ": " << got << " for " << want;
        }
    }
}

} // namespace
