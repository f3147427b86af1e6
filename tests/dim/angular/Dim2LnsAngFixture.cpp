#include "tests/dim/angular/Dim2LnsAngFixture.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"
#include "tests/support/ObjectRecord.h"

void KvDim2LnsAngTest::SetUp() {
    KvDimGeomTest::SetUp();
    m_ipDim->SetAngUnit(0);
    m_ipDim->SetAngPrec(2);
    m_ipDim->SetAngTxtAlign(0);
    m_ipDim->SetAngTxtVPos(0);
    m_ipDim->SetDLExtLen(2.0);
    m_ipDim->SetLBLOn(VARIANT_TRUE);
    m_ipDim->SetRBLOn(VARIANT_TRUE);
}

CComPtr<IKvDbRefPt> KvDim2LnsAngTest::Ref(double i_dX, double i_dY) const {
    CComPtr<IKvDbRefPt> ref = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    if (ref != nullptr)
        ref->SetCalcPt(Pt(i_dX, i_dY));
    return ref;
}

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
    EXPECT_EQ(dim->SetPara(Ref(i_LS.x, i_LS.y), Ref(i_LE.x, i_LE.y), Ref(i_RS.x, i_RS.y), Ref(i_RE.x, i_RE.y),
                           Pt(i_Loc.x, i_Loc.y), 0.0, i_bsText, m_ipDim, nullptr, nullptr, nullptr, nullptr,
                           0),
              S_OK);
    return dim;
}

CComPtr<IKvDbEntity> KvDim2LnsAngTest::Ent(IUnknown* i_ipDim) {
    CComPtr<IKvDbEntity> ent;
    i_ipDim->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&ent));
    return ent;
}

CComPtr<IKvDbObject> KvDim2LnsAngTest::Obj(IUnknown* i_ipDim) {
    CComPtr<IKvDbObject> obj;
    i_ipDim->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj));
    return obj;
}

double KvDim2LnsAngTest::Value(IKvDbDimension* i_ipDim) {
    double v = 0.0;
    i_ipDim->get_Value(&v);
    return v;
}

XYZ KvDim2LnsAngTest::Loc(IKvDbDimension* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_LocPt(&pt);
    return At(pt);
}

XYZ KvDim2LnsAngTest::TxtLoc(IKvDbDimension* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_TxtLocPt(&pt);
    return At(pt);
}

std::vector<BYTE> KvDim2LnsAngTest::Saved(IUnknown* i_ipDim) {
    return KvSavedRecord(Obj(i_ipDim));
}

HRESULT KvDim2LnsAngTest::LoadInto(IUnknown* i_ipDim, const std::vector<BYTE>& i_Bytes) {
    return KvLoadRecord(Obj(i_ipDim), i_Bytes);
}

std::vector<std::string> KvDim2LnsAngTest::Pieces(IUnknown* i_ipDim) {
    std::vector<std::string> out;
    CComPtr<IKvDispData> disp;
    Ent(i_ipDim)->GetDispData(&disp);
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbEntColl> coll;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&coll)) || coll == nullptr)
        return out;
    LONG_PTR pos = 0;
    coll->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> piece;
        if (FAILED(coll->GetNext(&pos, &piece)) || piece == nullptr)
            break;
        LONG code = 0;
        CComPtr<IKvExtDataObj> record;
        if (SUCCEEDED(
                piece->GetExtDataObj(CKvGlobalData::GetKvAppID(), CComBSTR(u"KV_INNERPATH"), &record)) &&
            record != nullptr)
            if (CComQIPtr<IKvExtDataValue> value(record); value != nullptr)
                value->GetLongValue(&code);
        if (CComQIPtr<IKvDbText>(piece) != nullptr)
            out.emplace_back("T");
        else if (code != 0 && CComQIPtr<IGeArc>(piece) != nullptr)
            out.push_back("A" + std::to_string(code));
        else if (code != 0)
            out.push_back("L" + std::to_string(code));
        else
            out.emplace_back("-");
    }
    return out;
}

std::vector<std::string> KvDim2LnsAngTest::Coded(IUnknown* i_ipDim) {
    std::vector<std::string> out;
    for (const std::string& p : Pieces(i_ipDim))
        if (p != "-")
            out.push_back(p);
    return out;
}
