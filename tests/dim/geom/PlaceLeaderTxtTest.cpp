// The dimension line's ends around its text: broken at the box, led out under a text outside, and the
// horizontal shoulder of a horizontal text outside.
#include "src/dim/geom/KvPlaceLeaderTxt.h"

#include "tests/dim/geom/DimGeomFixture.h"

#include <cmath>

namespace {

using PlaceLeaderTxtTest = KvDimGeomTest;

struct Ends {
    CComPtr<IXYZ> out1, out2, out3;
};

TEST_F(PlaceLeaderTxtTest, AlignedTextBreaksOrLeadsTheLine) {
    const double w = Measure(u"25", 3.5).width;
    const double w2 = Measure(u"12345", 3.5).width;
    struct {
        const char* name;
        short vpos;
        bool frame;
        const char16_t* second;
        int pos, plain;
        double yx, yy;
        double x1, x2;
    } const cases[] = {
        {"broken at the box", 1, false, u"", 0, 0, 20, 0, 20 - w / 2, 20 + w / 2},
        {"under the text", 0, false, u"", 1, 0, -10, 3, -10 - w / 2, 40},
        {"to the near edge", 1, false, u"", 1, 0, -10, 0, -10 + w / 2, 40},
        {"framed", 0, true, u"", 1, 0, -10, 3, -10 - w / 2 - 2.8, 40},
        {"wider second text", 0, false, u"12345", 2, 0, 50, 3, 0, 50 + w2 / 2},
        {"plain extension", 0, false, u"", 2, 1, 50, 3, 0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtVPos(c.vpos);
        m_ipDim->SetDrawTxtFrm(c.frame ? VARIANT_TRUE : VARIANT_FALSE);
        Ends e;
        EXPECT_EQ(PlaceLeaderTxt(m_ipDim, 1.0, u"25", c.second, c.pos, c.plain, 0, Pt(0, 0), Pt(c.yx, c.yy),
                                 Pt(0, 0), Pt(40, 0), &e.out1, &e.out2, &e.out3),
                  c.pos);
        EXPECT_TRUE(PtNear(e.out1, c.x1, 0, 1e-9));
        EXPECT_TRUE(PtNear(e.out2, c.x2, 0, 1e-9));
    }
}

TEST_F(PlaceLeaderTxtTest, HorizontalTextOutsideGetsAShoulderOrAnExtension) {
    m_ipDim->SetTxtAlign(1);
    m_ipDim->SetDLExtLen(1.25);
    const Box b = Measure(u"25", 3.5);
    // The shoulder height crosses the slanted line between its ends: the line is extended past P2 instead.
    Ends e;
    PlaceLeaderTxt(m_ipDim, 1.0, u"25", u"", 2, 0, 0, Pt(0, 0), Pt(10, 20 + 1 + b.height / 2), Pt(0, 0),
                   Pt(40, 40), &e.out1, &e.out2, &e.out3);
    EXPECT_TRUE(PtNear(e.out2, 40, 40));
    const double step = 1.25 / std::sqrt(2.0);
    EXPECT_TRUE(PtNear(e.out3, 40 + step, 40 + step));
    // Above the end of a vertical line the shoulder misses it, starts at P2 and runs at the reference height.
    Ends f;
    PlaceLeaderTxt(m_ipDim, 1.0, u"25", u"", 2, 0, 0, Pt(0, 40), Pt(10, 50), Pt(0, 0), Pt(0, 40), &f.out1,
                   &f.out2, &f.out3);
    EXPECT_TRUE(PtNear(f.out2, 0, 40));
    EXPECT_TRUE(PtNear(f.out3, 10 + b.width / 2, 40));
    // Plain extension: e past the end, both line ends kept.
    Ends g;
    PlaceLeaderTxt(m_ipDim, 1.0, u"25", u"", 1, 1, 0, Pt(0, 0), Pt(-10, 3), Pt(0, 0), Pt(40, 0), &g.out1,
                   &g.out2, &g.out3);
    EXPECT_TRUE(PtNear(g.out1, 0, 0));
    EXPECT_TRUE(PtNear(g.out3, -1.25, 0));
}

TEST_F(PlaceLeaderTxtTest, ShoulderMeetsTheDimensionLine) {
    CComPtr<IXYZ> start, end;
    // A line at 45 degrees, the text above and to the left of it: the shoulder runs right to the line.
    CalLeaderShoulderPts(m_ipDim, 1.0, Pt(0, 0), Pt(40, 40), Pt(0, 0), Pt(5, 23), 0, 10, 4, &start, &end);
    EXPECT_TRUE(PtNear(start, 20, 20));
    EXPECT_TRUE(PtNear(end, 5 - 5, 20));
    start.Release();
    end.Release();
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    CalLeaderShoulderPts(m_ipDim, 1.0, Pt(0, 0), Pt(40, 40), Pt(0, 0), Pt(5, 20), 1, 10, 4, &start, &end);
    EXPECT_TRUE(PtNear(start, 20, 20));
    EXPECT_TRUE(PtNear(end, 5 + 5 - 2.8, 20));
}

} // namespace
