/*
 * Builds and reads the symbols that the taper and pitch tests work on. NewFree and NewBound both
 * go through NewSymbol, which creates the object, sets it up with the fixture's style and leaves
 * it ungenerated, so a test can still change it before calling Generate. The readers then turn the
 * symbol's interfaces and display data into plain values to compare.
 */
#include "tests/dim/coord/TaperSymbolFixture.h"

#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimPitch.h"
#include "src/dim/coord/CKvDbDimTaper.h"
#include "src/entity/KvHostObjects.h"

CComPtr<IKvDbDimTaper> KvTaperSymbolTest::NewSymbol(bool i_bPitch, IKvDbRefPt* i_ipS, const XYZ& i_E,
                                                    double i_dAng, LONG i_lDir, LONG i_lQuadrant,
                                                    IKvDbRefPt* i_ipB, double i_dVal) {
    CComPtr<IKvDbDimTaper> dim;
    // A pitch symbol is also handed out through the taper interface, so one set of tests can drive
    // both classes.
    if (KvCreateByClsid(i_bPitch ? CLSID_KvDbDimPitch : CLSID_KvDbDimTaper, &dim) != S_OK || dim == nullptr)
        return nullptr;
    CComPtr<IKvDbRefPt> base = i_ipB != nullptr ? CComPtr<IKvDbRefPt>(i_ipB) : RefPt(0, 0);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. Only x and y of the end point are passed on.
    EXPECT_EQ(dim->SetPara(i_ipS, Pt(i_E.x, i_E.y), i_dAng, i_lDir, i_lQuadrant, VARIANT_TRUE, i_dVal,
                           nullptr, m_ipDim, base, CComBSTR(u"1:"), nullptr, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDimTaper> KvTaperSymbolTest::NewFree(bool i_bPitch, double i_dAng) {
    return NewSymbol(i_bPitch, RefPt(0, 0), XYZ(10, 20, 0), i_dAng);
}

CComPtr<IKvDbDimTaper> KvTaperSymbolTest::NewBound(bool i_bPitch, IKvDbObject* i_ipEdge,
                                                   IKvDbObject* i_ipAxis) {
    auto startOf = [](IKvDbObject* i_ipLine) {
        CComPtr<IXYZ> a;
        CComQIPtr<IGeCurve>(i_ipLine)->GetStartPt(&a);
        return At(a);
    };
    // The value goes in as 0, so a ratio read after Generate has to come from the two bound lines.
    const XYZ s = startOf(i_ipEdge), b = startOf(i_ipAxis);
    return NewSymbol(i_bPitch, OnLine(i_ipEdge, s.x, s.y), XYZ(60, 40, 0), 0.0, 0, 1,
                     OnLine(i_ipAxis, b.x, b.y), 0.0);
}

CComPtr<IKvDbRefPt> KvTaperSymbolTest::OnLine(IKvDbObject* i_ipLine, double i_dX, double i_dY) const {
    CComPtr<IKvDbRefPt> pt = RefPt(i_dX, i_dY);
    Bind(pt, i_ipLine);
    return pt;
}

XYZ KvTaperSymbolTest::EOf(IKvDbDimTaper* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_EPt(&pt);
    return At(pt);
}

XYZ KvTaperSymbolTest::CalcOfPt(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    i_ipPt->GetCalcPt(VARIANT_FALSE, &pt);
    return At(pt);
}

LONG KvTaperSymbolTest::QuadrantOf(IKvDbDimTaper* i_ipDim) {
    LONG q = -1;
    i_ipDim->get_Quadrant(&q);
    return q;
}

std::u16string KvTaperSymbolTest::TextOf(IKvDbDimension* i_ipDim) {
    CComBSTR text;
    i_ipDim->RegenText(&text);
    // A null string reads as empty, since std::u16string must not be built from a null pointer.
    return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str);
}

std::vector<KvLinearDimTest::Piece> KvTaperSymbolTest::UntaggedLinesOf(IUnknown* i_ipDim) {
    std::vector<Piece> out;
    for (const Piece& p : Pieces(i_ipDim))
        if (p.bLine && p.lCode == 0)
            out.push_back(p);
    return out;
}
