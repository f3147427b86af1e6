#include "tests/symbol/datum/DatumFixture.h"

#include "host/db/StyleObjects.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvIXYZColl.h"

CComPtr<IKvDatumStyle> KvDatumTest::DatumStyle(double i_dH, SHORT i_sFrame, double i_dArrow) const {
    CComPtr<IUnknown> unk;
    CComPtr<IKvDatumStyle> style;
    EXPECT_EQ(KvCreateDatumStyle(nullptr, &unk), S_OK);
    if (unk == nullptr || FAILED(unk->QueryInterface(&style)))
        return nullptr;
    style->put_TxtHeight(i_dH);
    style->put_Scale(1.0);
    style->put_SymbolFrmStyle(i_sFrame);
    style->put_TxtStyle(m_ipStyle);
    CComPtr<IKvLeaderStyle> leader;
    style->get_LeaderStyle(&leader);
    leader->put_ArrowSize(i_dArrow);
    style->put_LeaderStyle(leader);
    return style;
}

CComPtr<IKvDbDimDatum> KvDatumTest::NewDatum(IKvDatumStyle* i_ipStyle, double i_dX, double i_dY) const {
    CComPtr<IKvDbDimDatum> datum;
    EXPECT_EQ(datum.CoCreateInstance(CLSID_KvDbDimDatum), S_OK);
    if (datum == nullptr)
        return datum;
    CComQIPtr<IKvDbObject>(datum)->Validate(TRUE, nullptr);
    if (i_ipStyle != nullptr)
        EXPECT_EQ(datum->put_DatumStyle(i_ipStyle), S_OK);
    CComPtr<IKvDbRefPt> base;
    datum->get_BasePt(&base);
    base->SetCalcPt(Pt(i_dX, i_dY));
    return datum;
}

CComPtr<IKvColor> KvDatumTest::NewColorOf(LONG i_lRgb) const {
    CComPtr<IKvColor> color = m_host.Db<IKvColor>(DoColor);
    if (color != nullptr)
        color->put_Color(i_lRgb);
    return color;
}

CKvDbDimDatum& KvDatumTest::Impl(IKvDbDimDatum* i_ipDatum) {
    return static_cast<CKvDbDimDatum&>(*static_cast<IDispatchImpl<IKvDbDimDatum>*>(i_ipDatum));
}

XYZ KvDatumTest::LocOf(IKvDbDimDatum* i_ipDatum) {
    CComPtr<IXYZ> pt;
    i_ipDatum->get_LocPt(&pt);
    return At(pt);
}

XYZ KvDatumTest::CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    i_ipPt->GetCalcPt(VARIANT_TRUE, &pt);
    return At(pt);
}

XYZ KvDatumTest::BaseOf(IKvDbDimDatum* i_ipDatum) {
    CComPtr<IKvDbRefPt> base;
    i_ipDatum->get_BasePt(&base);
    return CalcOf(base);
}

std::vector<XYZ> KvDatumTest::LeadPtsOf(IKvDbDimDatum* i_ipDatum) const {
    CComPtr<IKvIXYZColl> pts;
    i_ipDatum->get_LeadPts(&pts);
    std::vector<XYZ> out;
    LONG_PTR pos = 0;
    pts->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IXYZ> pt;
        pts->GetNext(&pos, &pt);
        out.push_back(At(pt));
    }
    return out;
}

std::vector<XYZ> KvDatumTest::LoopOf(IUnknown* i_ipSolid) {
    std::vector<XYZ> out;
    CComQIPtr<IKvDbSolid> solid(i_ipSolid);
    CComPtr<IKvGeCurveColl> loops;
    if (solid == nullptr || FAILED(solid->GetLooplist(&loops)) || loops == nullptr)
        return out;
    LONG_PTR pos = 0;
    loops->GetHeadPosition(&pos);
    CComPtr<IGeCurve> curve;
    if (pos == 0 || FAILED(loops->GetNext(&pos, &curve)))
        return out;
    CComQIPtr<IGePolyline> poly(curve);
    LONG n = 0;
    if (poly != nullptr)
        poly->GetVertexCount(&n);
    for (LONG i = 0; i < n; ++i) {
        CComPtr<IXYZ> pt;
        poly->GetVertexAt(i, &pt);
        out.push_back(At(pt));
    }
    return out;
}
