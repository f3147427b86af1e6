#include "tests/dim/radial/BigArcDimFixture.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "src/entity/KvHostObjects.h"

CComPtr<IKvDbDimBigArc> KvBigArcDimTest::NewBigArcOn(IKvDbRefPt* i_ipArc, const XYZ& i_Fst, const XYZ& i_Snd,
                                                     IKvDbRefPt* i_ipEnd, const XYZ& i_Centre) {
    CComPtr<IKvDbDimBigArc> dim;
    if (KvCreateByClsid(CLSID_KvDbDimBigArc, &dim) != S_OK || dim == nullptr)
        return nullptr;
    EXPECT_EQ(dim->SetPara(i_ipArc, P(i_Fst), P(i_Snd), i_ipEnd, P(i_Centre), 0.0, nullptr, m_ipDim, nullptr,
                           CComBSTR(u"R"), nullptr, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDimBigArc> KvBigArcDimTest::NewBigArc() {
    return NewBigArcOn(RefPt(0, 100), XYZ(0, 60, 0), XYZ(10, 50, 0), RefPt(10, 20), XYZ(0, 0, 0));
}

CComPtr<IKvDbDimBigArc> KvBigArcDimTest::NewBigArcOnArc(CComPtr<IKvDbObject>& o_Arc) {
    o_Arc = Arc(0, 0, 100, 0.25 * kPi, 0.75 * kPi);
    return NewBigArcOn(BoundPt(0, 100, o_Arc), XYZ(0, 60, 0), XYZ(10, 50, 0), RefPt(10, 20), XYZ(0, 0, 0));
}

CComPtr<IKvDbObject> KvBigArcDimTest::StraightCurve() const {
    CComPtr<IKvDbObject> poly = m_host.Db<IKvDbObject>(DoDbPolyline);
    CPIDManager::SetSelfPID(poly);
    CComQIPtr<IGePolyline> pl(poly);
    pl->SetVertexCount(2);
    pl->SetVertexAt(0, Pt(-100, 100));
    pl->SetVertexAt(1, Pt(100, 100));
    return poly;
}

XYZ KvBigArcDimTest::FstOf(IKvDbDimBigArc* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_MidFstPt(&pt);
    return At(pt);
}

XYZ KvBigArcDimTest::SndOf(IKvDbDimBigArc* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_MidSndPt(&pt);
    return At(pt);
}
