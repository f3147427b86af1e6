#include "tests/dim/angular/AngDimFixture.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"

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

std::vector<std::string> KvAngDimTest::Pieces(IUnknown* i_ipDim) {
    std::vector<std::string> out;
    for (const DimPiece& p : DispPieces(i_ipDim)) {
        if (CComQIPtr<IKvDbText>(p.ipEnt) != nullptr)
            out.emplace_back("T");
        else if (p.lCode != 0 && CComQIPtr<IGeArc>(p.ipEnt) != nullptr)
            out.push_back("A" + std::to_string(p.lCode));
        else if (p.lCode != 0)
            out.push_back("L" + std::to_string(p.lCode));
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
