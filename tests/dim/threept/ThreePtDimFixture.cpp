#include "tests/dim/threept/ThreePtDimFixture.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"

CComPtr<IKvDbDim3PtsAng> KvThreePtDimTest::MakeAng() const {
    CComPtr<IKvDbDim3PtsAng> dim;
    EXPECT_EQ(KvCreateByClsid(CLSID_KvDbDim3PtsAng, &dim), S_OK);
    if (dim != nullptr)
        Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDim3PtsAng> KvThreePtDimTest::NewAng(XYZ i_Top, XYZ i_S, XYZ i_E, XYZ i_Loc, BSTR i_bsText) {
    CComPtr<IKvDbDim3PtsAng> dim = MakeAng();
    if (dim == nullptr)
        return dim;
    EXPECT_EQ(dim->SetPara(Ref(i_Top.x, i_Top.y), Ref(i_S.x, i_S.y), Ref(i_E.x, i_E.y), Pt(i_Loc.x, i_Loc.y),
                           0.0, i_bsText, m_ipDim, nullptr, nullptr, nullptr, nullptr, 0),
              S_OK);
    return dim;
}

XYZ KvThreePtDimTest::CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    if (i_ipPt != nullptr)
        i_ipPt->GetCalcPt(VARIANT_FALSE, &pt);
    return At(pt);
}

std::u16string KvThreePtDimTest::Text(IKvDbDimension* i_ipDim) {
    CComBSTR text;
    EXPECT_EQ(i_ipDim->RegenText(&text), S_OK);
    return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str, text.Length());
}

CComPtr<IKvDbDimArcLen> KvThreePtDimTest::MakeArc() const {
    CComPtr<IKvDbDimArcLen> dim;
    EXPECT_EQ(KvCreateByClsid(CLSID_KvDbDimArcLen, &dim), S_OK);
    if (dim != nullptr)
        Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDimArcLen> KvThreePtDimTest::NewArc(XYZ i_Top, XYZ i_S, XYZ i_E, XYZ i_Loc, BSTR i_bsText) {
    CComPtr<IKvDbDimArcLen> dim = MakeArc();
    if (dim == nullptr)
        return dim;
    EXPECT_EQ(dim->SetPara(Ref(i_Top.x, i_Top.y), Ref(i_S.x, i_S.y), Ref(i_E.x, i_E.y), Pt(i_Loc.x, i_Loc.y),
                           0.0, i_bsText, m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    return dim;
}

std::size_t KvThreePtDimTest::UntaggedArcs(IUnknown* i_ipDim) {
    std::size_t n = 0;
    CComPtr<IKvDispData> disp;
    Ent(i_ipDim)->GetDispData(&disp);
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbEntColl> coll;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&coll)) || coll == nullptr)
        return n;
    LONG_PTR pos = 0;
    coll->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> piece;
        if (FAILED(coll->GetNext(&pos, &piece)) || piece == nullptr)
            break;
        CComPtr<IKvExtDataObj> record;
        const bool tagged = SUCCEEDED(piece->GetExtDataObj(CKvGlobalData::GetKvAppID(),
                                                           CComBSTR(u"KV_INNERPATH"), &record)) &&
                            record != nullptr;
        if (!tagged && CComQIPtr<IGeArc>(piece) != nullptr)
            ++n;
    }
    return n;
}
