// Frames around dimension texts and the part-number tag of generated pieces.
#include "src/dim/geom/GenDimTxtFrame.h"
#include "src/dim/geom/SetInnerPathCode.h"

#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <vector>

namespace {

using TxtFrameTest = KvDimGeomTest;

// The start points of the frame's four lines, in order.
std::vector<XYZ> Starts(IKvGeCurveColl* i_ipColl) {
    // The collection is read by index: FindIndex turns the index into a position, and GetAt
    // fetches the curve there. The pointer must not be null, since it is used without a check.
    std::vector<XYZ> pts;
    ULONG n = 0;
    i_ipColl->GetCount(&n);
    for (ULONG i = 0; i < n; ++i) {
        LONG_PTR pos = 0;
        // Declared inside the loop, so each pass hands empty pointers to the out-parameters and
        // releases what it got.
        CComPtr<IGeCurve> curve;
        CComPtr<IXYZ> start;
        i_ipColl->FindIndex(i, &pos);
        i_ipColl->GetAt(pos, &curve);
        curve->GetStartPt(&start);
        XYZ p;
        start->GetXYZ(&p.x, &p.y, &p.z);
        pts.push_back(p);
    }
    return pts;
}

TEST_F(TxtFrameTest, FrameAroundTheTextWithItsMargins) {
    const Box b = Measure(u"25", 3.5);
    CComPtr<IKvGeCurveColl> frame = GenDimTxtFrame(m_ipDim, 1.0, u"25", Pt(10, 20), 0);
    ASSERT_NE(frame, nullptr);
    const std::vector<XYZ> c = Starts(frame);
    ASSERT_EQ(c.size(), 4u);
    // The margins total 1.6 text heights across and 0.8 upright, so at height 3.5 the box grows by
    // 5.6 and 2.8.
    const double hw = (b.width + 1.6 * 3.5) / 2, hh = (b.height + 0.8 * 3.5) / 2;
    // Corners 0 and 2 are diagonal opposites, lower right and upper left, so together they fix the
    // unrotated frame.
    EXPECT_NEAR(c[0].x, 10 + hw, 1e-9);
    EXPECT_NEAR(c[0].y, 20 - hh, 1e-9);
    EXPECT_NEAR(c[2].x, 10 - hw, 1e-9);
    EXPECT_NEAR(c[2].y, 20 + hh, 1e-9);
    EXPECT_EQ(GenDimTxtFrame(m_ipDim, 1.0, u"   ", Pt(0, 0), 0), nullptr);
    EXPECT_EQ(GenDimTxtFrame(m_ipDim, 1.0, u"", Pt(0, 0), 0), nullptr);
}

TEST_F(TxtFrameTest, FrameBesideALineReachesDownToIt) {
    const Box b = Measure(u"25", 3.5);
    // The text's lower edge stands 1.0 above the line, the gap at which the frame is drawn down to
    // the line.
    const double y = b.height / 2 + 1.0;
    CComPtr<IKvGeCurveColl> frame =
        GenDimTxtFrameNearLine(m_ipDim, 1.0, u"25", Pt(20, y), Pt(0, 0), Pt(40, 0), 0);
    ASSERT_NE(frame, nullptr);
    std::vector<XYZ> c = Starts(frame);
    EXPECT_NEAR(c[0].y, 0, 1e-9);
    EXPECT_NEAR(c[2].y, b.height + 1.0 + 0.4 * 3.5, 1e-9);
    // Away from the standard gap: the plain frame around the text location.
    frame = GenDimTxtFrameNearLine(m_ipDim, 1.0, u"25", Pt(20, y + 1), Pt(0, 0), Pt(40, 0), 0);
    c = Starts(frame);
    EXPECT_NEAR(c[0].y, y + 1 - (b.height + 0.8 * 3.5) / 2, 1e-9);
}

TEST_F(TxtFrameTest, ArcLengthFrameHoldsTheSign) {
    const Box b = Measure(u"25", 3.5);
    m_ipDim->SetArcLenSymStyle(0);
    std::vector<XYZ> c = Starts(GenArcLenTxtFrame(m_ipDim, 1.0, u"25", Pt(0, 0), 0));
    // The text, the sign before it (as wide as the text is high) and the margins.
    EXPECT_NEAR(c[0].x - c[1].x, b.width + 3.5 + 1.9 * 3.5, 1e-9);
    m_ipDim->SetArcLenSymStyle(1);
    c = Starts(GenArcLenTxtFrame(m_ipDim, 1.0, u"25", Pt(0, 0), 0));
    // With the centre raised by 1.75, the frame reaches 6.65 above the text box but only 3.15
    // below it, making room for the sign on top.
    EXPECT_NEAR(c[2].y - c[1].y, b.height + 2.8 * 3.5, 1e-9);
    EXPECT_NEAR((c[2].y + c[1].y) / 2, 3.5 / 2, 1e-9);
}

TEST_F(TxtFrameTest, PieceCarriesItsPartNumber) {
    CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
    ASSERT_NE(line, nullptr);
    SetInnerPathCode(line, u"KV_INNERPATH", 4);
    CComPtr<IKvExtDataObj> record;
    ASSERT_EQ(line->GetExtDataObj(CKvGlobalData::GetKvAppID(), CComBSTR(u"KV_INNERPATH"), &record), S_OK);
    // A record without this interface leaves the pointer null, hence the assertion before it is
    // used.
    CComQIPtr<IKvExtDataValue> value(record);
    ASSERT_NE(value, nullptr);
    // Starting from 0 keeps a read that stores nothing from passing as 4.
    LONG code = 0;
    value->GetLongValue(&code);
    EXPECT_EQ(code, 4);
    // Not a database object: nothing happens.
    SetInnerPathCode(Pt(0, 0), u"KV_INNERPATH", 4);
}

} // namespace
