// The fixture of the three-point angular and arc-length dimensions' tests: the angular fixture, and
// dimensions made through the library's class factory from a centre, two points and a location.
#pragma once

#include "src/dim/angular/CKvDbDim3PtsAng.h"
#include "src/dim/angular/CKvDbDimArcLen.h"
#include "tests/dim/angular/AngDimFixture.h"

#include <cmath>

inline constexpr double kTestPi = 3.14159265358979323846;

// The point at the angle (degrees) and distance from the origin.
inline XYZ Dir(double i_dDeg, double i_dLen) {
    return XYZ(i_dLen * std::cos(i_dDeg * kTestPi / 180.0), i_dLen * std::sin(i_dDeg * kTestPi / 180.0), 0.0);
}

class KvThreePtDimTest : public KvAngDimTest {
protected:
    // A new three-point angular dimension from the factory, not yet set.
    CComPtr<IKvDbDim3PtsAng> MakeAng() const;
    // A three-point angular dimension of the vertex, side points and location, set through SetPara.
    CComPtr<IKvDbDim3PtsAng> NewAng(XYZ i_Top, XYZ i_S, XYZ i_E, XYZ i_Loc, BSTR i_bsText = nullptr);
    // A new arc-length dimension from the factory, not yet set.
    CComPtr<IKvDbDimArcLen> MakeArc() const;
    // An arc-length dimension of the arc about the centre from the start to the end, set through SetPara.
    CComPtr<IKvDbDimArcLen> NewArc(XYZ i_Top, XYZ i_S, XYZ i_E, XYZ i_Loc, BSTR i_bsText = nullptr);
    // Sides (an arc) from 0 degrees to the given angle about the origin, the points at distance 10, the
    // location at the middle of that sweep at the radius.
    CComPtr<IKvDbDim3PtsAng> Angle(double i_dDeg, double i_dRadius);
    CComPtr<IKvDbDimArcLen> Arc(double i_dDeg, double i_dRadius);
    // The direction (degrees, 0..360) of a point from the origin.
    static double DegOf(const XYZ& i_P);
    // Points (10, 0) and (0, 10), the location at 45 degrees and 5 from the origin, the centre moved to
    // (8, 6): the middle of the other arc about the new centre, at the location's distance from it.
    static XYZ OtherMiddleAfterCentreMoved();
    // The generated arcs without a part number (terminators and symbols).
    static std::size_t UntaggedArcs(IUnknown* i_ipDim);
    // The calculated point of a reference point.
    static XYZ CalcOf(IKvDbRefPt* i_ipPt);
    static std::u16string Text(IKvDbDimension* i_ipDim);

private:
    // A new dimension of the class from the factory, validated.
    template <class I>
    static CComPtr<I> MakeBy(REFCLSID i_Clsid);
};
