#include "tests/symbol/rough/RoughFixture.h"

#include "host/db/StyleObjects.h"

CComPtr<IKvRoughStyle> KvRoughTest::RoughStyle(double i_dH, double i_dH1, double i_dH2,
                                               double i_dArrow) const {
    CComPtr<IUnknown> unk;
    CComPtr<IKvRoughStyle> style;
    EXPECT_EQ(KvCreateRoughStyle(nullptr, &unk), S_OK);
    if (unk == nullptr || FAILED(unk->QueryInterface(&style)))
        return nullptr;
    style->put_TxtHeight(i_dH);
    style->put_Scale(1.0);
    style->put_H1(i_dH1);
    style->put_H2(i_dH2);
    style->put_TxtStyle(m_ipStyle);
    CComPtr<IKvLeaderStyle> leader;
    style->get_LeaderStyle(&leader);
    leader->put_ArrowSize(i_dArrow);
    style->put_LeaderStyle(leader);
    return style;
}

CComPtr<IKvDbDimRough> KvRoughTest::NewRough(IKvRoughStyle* i_ipStyle, double i_dX, double i_dY) const {
    CComPtr<IKvDbDimRough> rough;
    EXPECT_EQ(rough.CoCreateInstance(CLSID_KvDbDimRough), S_OK);
    if (rough == nullptr)
        return rough;
    CComQIPtr<IKvDbObject>(rough)->Validate(TRUE, nullptr);
    Impl(rough).UseMetrics(&KvFixedFrameMetrics::Get());
    if (i_ipStyle != nullptr)
        EXPECT_EQ(rough->put_RoughStyle(i_ipStyle), S_OK);
    CComPtr<IKvDbRefPt> tip;
    rough->get_LocPt(&tip);
    tip->SetCalcPt(Pt(i_dX, i_dY));
    return rough;
}

CComPtr<IKvColor> KvRoughTest::NewColorOf(LONG i_lRgb) const {
    CComPtr<IKvColor> color = m_host.Db<IKvColor>(DoColor);
    if (color != nullptr)
        color->put_Color(i_lRgb);
    return color;
}

CKvDbDimRough& KvRoughTest::Impl(IKvDbDimRough* i_ipRough) {
    return static_cast<CKvDbDimRough&>(*static_cast<IDispatchImpl<IKvDbDimRough>*>(i_ipRough));
}

XYZ KvRoughTest::CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    i_ipPt->GetCalcPt(VARIANT_TRUE, &pt);
    return At(pt);
}

XYZ KvRoughTest::TipOf(IKvDbDimRough* i_ipRough) {
    CComPtr<IKvDbRefPt> tip;
    i_ipRough->get_LocPt(&tip);
    return CalcOf(tip);
}
