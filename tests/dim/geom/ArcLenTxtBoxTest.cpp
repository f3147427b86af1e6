// Crossings of a circle with a text box, and the fit decision of an arc-length dimension text.
#include "src/dim/geom/KvDimTxtBox.h"

#include "tests/dim/geom/DimGeomFixture.h"

#include <cmath>

namespace {

using ArcLenTxtBoxTest = KvDimGeomTest;

TEST_F(ArcLenTxtBoxTest, CircleCrossesTheBoxOnBothSidesOfTheDirection) {
    KvBoxCorners box;
    CalRectCorners(Pt(10, 0), 2, 2, 0, &box[0].p, &box[1].p, &box[2].p, &box[3].p);
    CComPtr<IXYZ> first, second;
    CalArcTxtBoxIntPts(box, Pt(10, -5), Pt(0, 0), 10, &first, &second);
    const double x = std::sqrt(99.0);
    EXPECT_TRUE(PtNear(first, x, -1));
    EXPECT_TRUE(PtNear(second, x, 1));
    // A circle that misses the box leaves both slots as they were.
    CComPtr<IXYZ> keep1 = Pt(7, 7), keep2 = Pt(8, 8);
    IXYZ* a = keep1;
    IXYZ* b = keep2;
    CalArcTxtBoxIntPts(box, Pt(10, -5), Pt(0, 0), 30, &a, &b);
    EXPECT_EQ(a, keep1.p);
    EXPECT_EQ(b, keep2.p);
}

// The fit test once compared the sweep angle with lengths, so a text never fitted on a large arc, and turned
// the symbol and box by the sweep instead of the text's direction.
TEST_F(ArcLenTxtBoxTest, FitIsDecidedInLengthsAlongTheArc) {
    const Box b = Measure(u"25", 3.5);
    const double G = b.width + 3.5 + 0.4 * 3.5; // text, sign beside it (as wide as the text is high), margin
    struct {
        double sweep;
        int place, inside;
    } const cases[] = {
        {1.0, 0, 1},          // an arc of 50: everything fits
        {(G - 1) / 50, 2, 1}, // shorter than the box, longer than both arrows (5)
        {4.0 / 50, -1, 0},    // room for nothing: TxtPlace 0 with the right half shown gives 2
    };
    for (const auto& c : cases) {
        int place = -1, inside = -1;
        EXPECT_EQ(CalArcLenDimTxtBox(m_ipDim, 1.0, u"25", Pt(0, 50), Pt(0, 0), Pt(10, 49), Pt(-10, 49), 50,
                                     c.sweep, &place, &inside),
                  1);
        EXPECT_EQ(place, c.place == -1 ? 2 : c.place) << "sweep " << c.sweep;
        EXPECT_EQ(inside, c.inside) << "sweep " << c.sweep;
    }
}

} // namespace
