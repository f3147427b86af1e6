/*
 * Makes half and ray dimensions for the tests and reads their results back. Both makers create the
 * object through the host, fill it with SetPara and the fixture's style, then validate it; a null
 * object goes back to the caller as it is. A failed SetPara is only recorded by EXPECT_EQ, so the
 * dimension is still returned.
 */
#include "tests/dim/halfray/HalfRayFixture.h"

CComPtr<IKvDbDimHalf> KvHalfRayTest::NewHalf(double i_dX1, double i_dY1, double i_dX2, double i_dY2,
                                             double i_dLocX, double i_dLocY, double i_dExtLen,
                                             double i_dDimLnAng, double i_dBorderLnAng) {
    CComPtr<IKvDbDimHalf> dim = m_host.Db<IKvDbDimHalf>(DoDbDimHalf);
    if (dim == nullptr)
        return dim;
    // SetPara takes the border angle first, then the dimension line's angle and the extension
    // length, the reverse of NewHalf's own parameter order.
    EXPECT_EQ(dim->SetPara(RefPt(i_dX1, i_dY1), RefPt(i_dX2, i_dY2), Pt(i_dLocX, i_dLocY), i_dBorderLnAng,
                           i_dDimLnAng, i_dExtLen, 0, 0.0, nullptr, m_ipDim, nullptr, nullptr, nullptr,
                           nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDimRay> KvHalfRayTest::NewRay(double i_dX1, double i_dY1, double i_dX2, double i_dY2,
                                           double i_dLocX, double i_dLocY) {
    CComPtr<IKvDbDimRay> dim = m_host.Db<IKvDbDimRay>(DoDbDimRay);
    if (dim == nullptr)
        return dim;
    EXPECT_EQ(dim->SetPara(RefPt(i_dX1, i_dY1), RefPt(i_dX2, i_dY2), Pt(i_dLocX, i_dLocY), 0, 0.0, nullptr,
                           m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

XYZ KvHalfRayTest::CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    i_ipPt->GetCalcPt(VARIANT_TRUE, &pt);
    return At(pt);
}

std::vector<KvLinearDimTest::Piece> KvHalfRayTest::LinesTagged(IUnknown* i_ipDim, LONG i_lCode) {
    std::vector<Piece> out;
    for (const Piece& p : Pieces(i_ipDim))
        if (p.bLine && p.lCode == i_lCode)
            out.push_back(p);
    return out;
}
