#include "tests/dim/radial/RadDimFixture.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/SafeArray.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/entity/KvHostObjects.h"

CComPtr<IKvDbDimRad> KvRadDimTest::NewRad(double i_dCx, double i_dCy, double i_dAx, double i_dAy,
                                          double i_dLocX, double i_dLocY) {
    return NewRadOn(RefPt(i_dAx, i_dAy), RefPt(i_dCx, i_dCy), i_dCx, i_dCy, i_dLocX, i_dLocY);
}

CComPtr<IKvDbDimRad> KvRadDimTest::NewRadOn(IKvDbRefPt* i_ipArc, IKvDbRefPt* i_ipR, double i_dCx,
                                            double i_dCy, double i_dLocX, double i_dLocY) {
    CComPtr<IKvDbDimRad> dim;
    if (KvCreateByClsid(CLSID_KvDbDimRad, &dim) != S_OK || dim == nullptr)
        return nullptr;
    EXPECT_EQ(dim->SetPara(i_ipArc, i_ipR, Pt(i_dLocX, i_dLocY), Pt(i_dCx, i_dCy), 0, 0.0, nullptr, m_ipDim,
                           nullptr, CComBSTR(u"R"), nullptr, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbObject> KvRadDimTest::Circle(double i_dCx, double i_dCy, double i_dRadius) const {
    CComPtr<IKvDbObject> circle = m_host.Db<IKvDbObject>(DoDbCircle);
    CPIDManager::SetSelfPID(circle);
    CComQIPtr<IGeCircle>(circle)->SetCenRad(Pt(i_dCx, i_dCy), i_dRadius);
    return circle;
}

CComPtr<IKvDbObject> KvRadDimTest::Arc(double i_dCx, double i_dCy, double i_dRadius, double i_dStart,
                                       double i_dEnd) const {
    CComPtr<IKvDbObject> arc = m_host.Db<IKvDbObject>(DoDbArc);
    CPIDManager::SetSelfPID(arc);
    CComQIPtr<IGeArc>(arc)->SetByCenRadAng(Pt(i_dCx, i_dCy), i_dRadius, i_dStart, i_dEnd);
    return arc;
}

CComPtr<IKvDbRefPt> KvRadDimTest::BoundPt(double i_dX, double i_dY, IKvDbObject* i_ipObj) const {
    CComPtr<IKvDbRefPt> pt = RefPt(i_dX, i_dY);
    Bind(pt, i_ipObj);
    return pt;
}

XYZ KvRadDimTest::CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    i_ipPt->GetCalcPt(VARIANT_TRUE, &pt);
    return At(pt);
}

XYZ KvRadDimTest::ArcPtOf(IKvDbDimRadBase* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    i_ipDim->get_DimLPt(&pt);
    return CalcOf(pt);
}

XYZ KvRadDimTest::RPtOf(IKvDbDimRadBase* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    i_ipDim->get_DimRPt(&pt);
    return CalcOf(pt);
}

XYZ KvRadDimTest::CentreOf(IKvDbDimRadBase* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_CenPt(&pt);
    return At(pt);
}

std::u16string KvRadDimTest::TextOf(IKvDbDimension* i_ipDim) {
    CComBSTR text;
    i_ipDim->RegenText(&text);
    return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str);
}

std::vector<KvLinearDimTest::Piece> KvRadDimTest::LinesTagged(IUnknown* i_ipDim, LONG i_lCode) {
    std::vector<Piece> out;
    for (const Piece& p : Pieces(i_ipDim))
        if (p.bLine && p.lCode == i_lCode)
            out.push_back(p);
    return out;
}

std::vector<LONG> KvRadDimTest::TagsOf(IKvDbRefPt* i_ipPt) {
    SAFEARRAY* tags = nullptr;
    double para = 0;
    i_ipPt->GetPara(&tags, &para);
    std::vector<LONG> out;
    if (tags != nullptr) {
        LONG lo = 0, hi = -1;
        SafeArrayGetLBound(tags, 1, &lo);
        SafeArrayGetUBound(tags, 1, &hi);
        for (LONG i = lo; i <= hi; ++i) {
            LONG v = 0;
            SafeArrayGetElement(tags, &i, &v);
            out.push_back(v);
        }
        SafeArrayDestroy(tags);
    }
    return out;
}

void KvRadDimTest::SetTags(IKvDbRefPt* i_ipPt, std::initializer_list<LONG> i_Tags) {
    SAFEARRAY* tags = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(i_Tags.size()));
    LONG at = 0;
    for (LONG t : i_Tags) {
        SafeArrayPutElement(tags, &at, &t);
        ++at;
    }
    double para = 0;
    i_ipPt->GetPara(nullptr, &para);
    i_ipPt->SetPara(tags, para);
    SafeArrayDestroy(tags);
}
