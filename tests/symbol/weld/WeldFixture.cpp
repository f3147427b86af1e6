/*
 * Builds the objects the weld tests work on and reads their geometry back as plain values. Symbols
 * come from the host's factory list and are validated at once; points and point collections come
 * from the host's own factories. Tests pass these to the symbol's setters, then read the leader or
 * a reference point as XYZ and compare with KvNearXy.
 */
#include "tests/symbol/weld/WeldFixture.h"

#include "host/idl/IKvDbObject.h"
#include "src/symbol/weld/CKvDbDimWeld.h"

#include <cmath>

// The order is that of the stream record, so moving a row breaks tests that walk the table
// alongside a saved record.
const KvWeldText kWeldTexts[13] = {
    {"UpRightText1", &IKvWeld::get_UpRightText1, &IKvWeld::put_UpRightText1},
    {"UpLeftText", &IKvWeld::get_UpLeftText, &IKvWeld::put_UpLeftText},
    {"DownLeftText", &IKvWeld::get_DownLeftText, &IKvWeld::put_DownLeftText},
    {"UpRightText2", &IKvWeld::get_UpRightText2, &IKvWeld::put_UpRightText2},
    {"DownRightText1", &IKvWeld::get_DownRightText1, &IKvWeld::put_DownRightText1},
    {"DownRightText2", &IKvWeld::get_DownRightText2, &IKvWeld::put_DownRightText2},
    {"UpMiddleText", &IKvWeld::get_UpMiddleText, &IKvWeld::put_UpMiddleText},
    {"DownMiddleText", &IKvWeld::get_DownMiddleText, &IKvWeld::put_DownMiddleText},
    {"Caption", &IKvWeld::get_Caption, &IKvWeld::put_Caption},
    {"UpSpace", &IKvWeld::get_UpSpace, &IKvWeld::put_UpSpace},
    {"DownSpace", &IKvWeld::get_DownSpace, &IKvWeld::put_DownSpace},
    {"UpTextInSymbol", &IKvWeld::get_UpTextInSymbol, &IKvWeld::put_UpTextInSymbol},
    {"DownTextInSymbol", &IKvWeld::get_DownTextInSymbol, &IKvWeld::put_DownTextInSymbol},
};

CComPtr<IKvDbDimWeld> WeldTest::NewWeldSymbol() const {
    CComPtr<IKvDbDimWeld> weld = KvListObject<IKvDbDimWeld>(m_host, McfDbDimWeld);
    // EXPECT, because a function that returns a value cannot use ASSERT; on failure the caller
    // gets null.
    EXPECT_NE(weld, nullptr);
    if (CComQIPtr<IKvDbObject> obj{weld})
        obj->Validate(TRUE, nullptr);
    return weld;
}

CComPtr<IKvDbRefPt> WeldTest::RefPt(double i_dX, double i_dY) const {
    CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    pt->SetCalcPt(Point(i_dX, i_dY));
    return pt;
}

CComPtr<IKvIXYZColl> WeldTest::Points(std::initializer_list<std::pair<double, double>> i_Pts) const {
    CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    for (const auto& [x, y] : i_Pts)
        pts->AddTail(Point(x, y), nullptr);
    return pts;
}

// Unchecked casts, first to the dispatch base and from there to the class, so the pointer must
// come from a CKvDbDimWeld. The reference holds no count; the caller keeps the symbol alive.
CKvDbDimWeld& WeldTest::Impl(IKvDbDimWeld* i_ipWeld) {
    return static_cast<CKvDbDimWeld&>(*static_cast<IDispatchImpl<IKvDbDimWeld>*>(i_ipWeld));
}

XYZ WeldTest::Xy(IXYZ* i_ipPt) {
    XYZ p;
    i_ipPt->GetXYZ(&p.x, &p.y, &p.z);
    return p;
}

XYZ WeldTest::CalcOf(IKvDbRefPt* i_ipPt, bool i_bUpdate) {
    CComPtr<IXYZ> pt;
    i_ipPt->GetCalcPt(i_bUpdate ? VARIANT_TRUE : VARIANT_FALSE, &pt);
    return Xy(pt);
}

std::vector<XYZ> WeldTest::LeaderOf(IKvDbDimWeld* i_ipWeld) {
    CComPtr<IKvIXYZColl> pts;
    i_ipWeld->get_LeaderPts(&pts);
    return KvPointsOf(pts);
}

::testing::AssertionResult KvNearXy(const XYZ& i_Pt, double i_dX, double i_dY) {
    // z is not compared. A NaN coordinate fails, since its comparison is false.
    if (std::fabs(i_Pt.x - i_dX) < 1e-9 && std::fabs(i_Pt.y - i_dY) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << i_Pt.x << ", " << i_Pt.y << ") instead of (" << i_dX << ", " << i_dY << ")";
}
