#include "tests/dim/angular/Dim2LnsAngFixture.h"

#include "src/entity/KvHostObjects.h"

CComPtr<IKvDbDim2LnsAng> KvDim2LnsAngTest::Make() const {
    CComPtr<IKvDbDim2LnsAng> dim;
    EXPECT_EQ(KvCreateByClsid(CLSID_KvDbDim2LnsAng, &dim), S_OK);
    if (dim != nullptr)
        Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDim2LnsAng> KvDim2LnsAngTest::NewDim(XYZ i_LS, XYZ i_LE, XYZ i_RS, XYZ i_RE, XYZ i_Loc,
                                                  BSTR i_bsText) {
    CComPtr<IKvDbDim2LnsAng> dim = Make();
    if (dim == nullptr)
        return dim;
    EXPECT_EQ(dim->SetPara(RefPt(i_LS.x, i_LS.y), RefPt(i_LE.x, i_LE.y), RefPt(i_RS.x, i_RS.y),
                           RefPt(i_RE.x, i_RE.y), Pt(i_Loc.x, i_Loc.y), 0.0, i_bsText, m_ipDim, nullptr,
                           nullptr, nullptr, nullptr, 0),
              S_OK);
    return dim;
}
