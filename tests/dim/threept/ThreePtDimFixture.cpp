/*
 * Builds the dimensions the three-point tests work on and reads results back from them. Angular
 * and arc-length dimensions take the same path: create by class id, validate, then SetPara with
 * the fixture's style, so style changes meant for SetPara must precede the call. The remaining
 * helpers turn generated pieces, texts and points into plain values a test can compare.
 */
#include "tests/dim/threept/ThreePtDimFixture.h"

#include "host/idl/IGeArc.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"

template <class I>
CComPtr<I> KvThreePtDimTest::MakeBy(REFCLSID i_Clsid) {
    CComPtr<I> dim;
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function
    // returning a value; callers must therefore test for null.
    EXPECT_EQ(KvCreateByClsid(i_Clsid, &dim), S_OK);
    if (dim != nullptr)
        Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDim3PtsAng> KvThreePtDimTest::MakeAng() const {
    return MakeBy<IKvDbDim3PtsAng>(CLSID_KvDbDim3PtsAng);
}

CComPtr<IKvDbDim3PtsAng> KvThreePtDimTest::NewAng(XYZ i_Top, XYZ i_S, XYZ i_E, XYZ i_Loc, BSTR i_bsText) {
    CComPtr<IKvDbDim3PtsAng> dim = MakeAng();
    if (dim == nullptr)
        return dim;
    EXPECT_EQ(dim->SetPara(RefPt(i_Top.x, i_Top.y), RefPt(i_S.x, i_S.y), RefPt(i_E.x, i_E.y),
                           Pt(i_Loc.x, i_Loc.y), 0.0, i_bsText, m_ipDim, nullptr, nullptr, nullptr, nullptr,
                           0),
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
    // A null BSTR becomes an empty string, since constructing from a null pointer is undefined.
    return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str, text.Length());
}

CComPtr<IKvDbDimArcLen> KvThreePtDimTest::MakeArc() const {
    return MakeBy<IKvDbDimArcLen>(CLSID_KvDbDimArcLen);
}

CComPtr<IKvDbDimArcLen> KvThreePtDimTest::NewArc(XYZ i_Top, XYZ i_S, XYZ i_E, XYZ i_Loc, BSTR i_bsText) {
    CComPtr<IKvDbDimArcLen> dim = MakeArc();
    if (dim == nullptr)
        return dim;
    EXPECT_EQ(dim->SetPara(RefPt(i_Top.x, i_Top.y), RefPt(i_S.x, i_S.y), RefPt(i_E.x, i_E.y),
                           Pt(i_Loc.x, i_Loc.y), 0.0, i_bsText, m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    return dim;
}

CComPtr<IKvDbDim3PtsAng> KvThreePtDimTest::Angle(double i_dDeg, double i_dRadius) {
    return NewAng(XYZ(0, 0, 0), Dir(0, 10), Dir(i_dDeg, 10), Dir(i_dDeg / 2, i_dRadius));
}

CComPtr<IKvDbDimArcLen> KvThreePtDimTest::Arc(double i_dDeg, double i_dRadius) {
    // Halving the angle keeps the location inside the sweep even for a reflex arc: 270 degrees
    // puts it at 135.
    return NewArc(XYZ(0, 0, 0), Dir(0, 10), Dir(i_dDeg, 10), Dir(i_dDeg / 2, i_dRadius));
}

double KvThreePtDimTest::DegOf(const XYZ& i_P) {
    const double d = std::atan2(i_P.y, i_P.x) * 180.0 / kTestPi;
    // atan2 gives negative angles below the x axis; (-1, -1) yields -135 and becomes 225.
    return d < 0 ? d + 360 : d;
}

XYZ KvThreePtDimTest::OtherMiddleAfterCentreMoved() {
    const XYZ top(8, 6, 0);
    const double aS = std::atan2(-6.0, 2.0), aE = std::atan2(4.0, -8.0);
    // Adding two full turns keeps fmod's operand positive. Here the ends lie at about -71.6 and
    // 153.4 degrees, a sweep of 225.
    const double sweep = std::fmod(aE - aS + 4 * kTestPi, 2 * kTestPi);
    // The other arc spans the remaining 135 degrees from the end point, so its middle is near
    // 220.9.
    const double mid = aE + (2 * kTestPi - sweep) / 2.0;
    const double r = top.GetDistToPt(Dir(45, 5));
    return XYZ(top.x + r * std::cos(mid), top.y + r * std::sin(mid), 0.0);
}

std::size_t KvThreePtDimTest::UntaggedArcs(IUnknown* i_ipDim) {
    std::size_t n = 0;
    // Terminators drawn as arcs count too, so compare totals rather than expecting only the
    // symbol.
    for (const DimPiece& p : DispPieces(i_ipDim))
        if (!p.bTagged && CComQIPtr<IGeArc>(p.ipEnt) != nullptr)
            ++n;
    return n;
}
