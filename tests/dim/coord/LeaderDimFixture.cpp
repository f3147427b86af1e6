#include "tests/dim/coord/LeaderDimFixture.h"

#include "host/idl/IKvIXYZColl.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimChamfer.h"
#include "src/dim/coord/CKvDbDimLeader.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"

CComPtr<IKvIXYZColl> KvLeaderDimTest::Coll(const std::vector<XYZ>& i_Pts) const {
    CComPtr<IKvIXYZColl> coll = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    for (const XYZ& p : i_Pts)
        coll->AddTail(Pt(p.x, p.y, p.z), nullptr);
    return coll;
}

CComPtr<IKvDbDimLeader> KvLeaderDimTest::NewLeaderOn(IKvDbRefPt* i_ipStart, const std::vector<XYZ>& i_Pts,
                                                     const XYZ& i_Loc, const char16_t* i_sText) {
    CComPtr<IKvDbDimLeader> dim;
    if (KvCreateByClsid(CLSID_KvDbDimLeader, &dim) != S_OK || dim == nullptr)
        return nullptr;
    EXPECT_EQ(dim->put_PtColl(Coll(i_Pts)), S_OK);
    const XYZ end = i_Pts.empty() ? XYZ() : i_Pts.back();
    EXPECT_EQ(dim->SetPara(i_ipStart, Pt(end.x, end.y), Pt(i_Loc.x, i_Loc.y), CComBSTR(i_sText), m_ipDim,
                           VARIANT_FALSE, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDimLeader> KvLeaderDimTest::NewLeader(const XYZ& i_Start, const std::vector<XYZ>& i_Pts,
                                                   const XYZ& i_Loc, const char16_t* i_sText) {
    return NewLeaderOn(RefPt(i_Start.x, i_Start.y), i_Pts, i_Loc, i_sText);
}

CComPtr<IKvDbDimChamfer> KvLeaderDimTest::NewChamferOn(IKvDbRefPt* i_ipStart, const XYZ& i_End,
                                                       const XYZ& i_Loc, double i_dSize, double i_dAngle,
                                                       const char16_t* i_sText, SHORT i_sMode) {
    CComPtr<IKvDbDimChamfer> dim;
    if (KvCreateByClsid(CLSID_KvDbDimChamfer, &dim) != S_OK || dim == nullptr)
        return nullptr;
    EXPECT_EQ(dim->SetPara(i_ipStart, Pt(i_End.x, i_End.y), Pt(i_Loc.x, i_Loc.y), i_dSize, i_dAngle,
                           CComBSTR(i_sText), m_ipDim, FALSE, i_sMode),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDimChamfer> KvLeaderDimTest::NewChamfer(const XYZ& i_Start, const XYZ& i_End, const XYZ& i_Loc,
                                                     double i_dSize, double i_dAngle, const char16_t* i_sText,
                                                     SHORT i_sMode) {
    return NewChamferOn(RefPt(i_Start.x, i_Start.y), i_End, i_Loc, i_dSize, i_dAngle, i_sText, i_sMode);
}

std::vector<XYZ> KvLeaderDimTest::PointsOf(IKvDbDimLeader* i_ipDim) {
    std::vector<XYZ> out;
    CComPtr<IKvIXYZColl> coll;
    i_ipDim->get_PtColl(&coll);
    LONG_PTR pos = 0;
    if (coll != nullptr)
        coll->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IXYZ> pt;
        if (FAILED(coll->GetNext(&pos, &pt)))
            break;
        out.push_back(At(pt));
    }
    return out;
}

XYZ KvLeaderDimTest::EndOf(IUnknown* i_ipDim) {
    CComPtr<IXYZ> pt;
    if (CComQIPtr<IKvDbDimLeader> leader(i_ipDim); leader != nullptr)
        leader->get_EPt(&pt);
    else if (CComQIPtr<IKvDbDimChamfer> chamfer(i_ipDim); chamfer != nullptr)
        chamfer->get_EPt(&pt);
    return At(pt);
}

XYZ KvLeaderDimTest::StartOf(IUnknown* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    if (CComQIPtr<IKvDbDimLeader> leader(i_ipDim); leader != nullptr)
        leader->get_SPt(&pt);
    else if (CComQIPtr<IKvDbDimChamfer> chamfer(i_ipDim); chamfer != nullptr)
        chamfer->get_SPt(&pt);
    return pt != nullptr ? CalcOf(pt) : XYZ();
}

std::vector<KvLeaderDimTest::Row> KvLeaderDimTest::Rows(IUnknown* i_ipDim) {
    std::vector<Row> rows;
    for (const Piece& p : Pieces(i_ipDim)) {
        CComQIPtr<IKvDbText> text(p.ipUnk);
        if (text == nullptr)
            continue;
        Row row;
        CComPtr<IXYZ> at;
        text->GetInsertPt(&at);
        row.at = At(at);
        CComBSTR contents;
        text->GetContents(&contents);
        row.text = contents.m_str == nullptr ? u"" : std::u16string(contents.m_str, contents.Length());
        text->GetRotation(&row.rotation);
        rows.push_back(row);
    }
    return rows;
}

std::vector<KvLinearDimTest::Piece> KvLeaderDimTest::Lines(IUnknown* i_ipDim) {
    std::vector<Piece> lines;
    for (const Piece& p : Pieces(i_ipDim))
        if (p.bLine)
            lines.push_back(p);
    return lines;
}

void KvLeaderDimTest::ExpectFlipsWholeOrRefused(IUnknown* i_ipTarget, const std::vector<BYTE>& i_Record,
                                                std::size_t i_nFine, std::size_t i_nStep) {
    const std::vector<BYTE> pristine = Saved(i_ipTarget);
    const std::size_t size = i_Record.size();
    int refused = 0;
    for (std::size_t n = 0; n < size; n += size - n <= i_nFine ? 1 : i_nStep) {
        SCOPED_TRACE(n);
        std::vector<BYTE> bytes = i_Record;
        bytes[n] ^= 0xFF;
        if (SUCCEEDED(LoadInto(i_ipTarget, bytes))) {
            ASSERT_EQ(LoadInto(i_ipTarget, pristine), S_OK);
            continue;
        }
        ++refused;
        ASSERT_EQ(Saved(i_ipTarget), pristine);
    }
    EXPECT_GT(refused, 0);
}
