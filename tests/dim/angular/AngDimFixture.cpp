#include "tests/dim/angular/AngDimFixture.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"
#include "tests/support/ObjectRecord.h"

void KvAngDimTest::SetUp() {
    KvDimGeomTest::SetUp();
    m_ipDim->SetAngUnit(0);
    m_ipDim->SetAngPrec(2);
    m_ipDim->SetAngTxtAlign(0);
    m_ipDim->SetAngTxtVPos(0);
    m_ipDim->SetDLExtLen(2.0);
    m_ipDim->SetLBLOn(VARIANT_TRUE);
    m_ipDim->SetRBLOn(VARIANT_TRUE);
}

CComPtr<IKvDbRefPt> KvAngDimTest::Ref(double i_dX, double i_dY) const {
    CComPtr<IKvDbRefPt> ref = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    if (ref != nullptr)
        ref->SetCalcPt(Pt(i_dX, i_dY));
    return ref;
}

CComPtr<IKvDbEntity> KvAngDimTest::Ent(IUnknown* i_ipDim) {
    CComPtr<IKvDbEntity> ent;
    i_ipDim->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&ent));
    return ent;
}

CComPtr<IKvDbObject> KvAngDimTest::Obj(IUnknown* i_ipDim) {
    CComPtr<IKvDbObject> obj;
    i_ipDim->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj));
    return obj;
}

double KvAngDimTest::Value(IKvDbDimension* i_ipDim) {
    double v = 0.0;
    i_ipDim->get_Value(&v);
    return v;
}

XYZ KvAngDimTest::Loc(IKvDbDimension* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_LocPt(&pt);
    return At(pt);
}

XYZ KvAngDimTest::TxtLoc(IKvDbDimension* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_TxtLocPt(&pt);
    return At(pt);
}

std::vector<BYTE> KvAngDimTest::Saved(IUnknown* i_ipDim) {
    return KvSavedRecord(Obj(i_ipDim));
}

HRESULT KvAngDimTest::LoadInto(IUnknown* i_ipDim, const std::vector<BYTE>& i_Bytes) {
    return KvLoadRecord(Obj(i_ipDim), i_Bytes);
}

std::vector<std::string> KvAngDimTest::Pieces(IUnknown* i_ipDim) {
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

std::vector<std::string> KvAngDimTest::Coded(IUnknown* i_ipDim) {
    std::vector<std::string> out;
    for (const std::string& p : Pieces(i_ipDim))
        if (p != "-")
            out.push_back(p);
    return out;
}

bool KvAngDimTest::PieceEnds(IUnknown* i_ipDim, LONG i_lCode, XYZ& o_Start, XYZ& o_End) {
    SAFEARRAY* parts = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG index = 0;
    SafeArrayPutElement(parts, &index, &i_lCode);
    CComPtr<IGeCurve> curve;
    const HRESULT hr = Ent(i_ipDim)->GetInnerObj(parts, &curve);
    SafeArrayDestroy(parts);
    CComPtr<IXYZ> start, end;
    if (hr != S_OK || curve == nullptr || FAILED(curve->GetPt(0.0, &start)) ||
        FAILED(curve->GetPt(1.0, &end)))
        return false;
    o_Start = At(start);
    o_End = At(end);
    return true;
}
