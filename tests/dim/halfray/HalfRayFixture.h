// The fixture of the half and ray dimensions' tests: the linear dimension's fixture (its style, readers of
// the display data and editing helpers) with half and ray dimensions made through the host's factory.
#pragma once

#include "src/idl/IKvDbDimHalf.h"
#include "src/idl/IKvDbDimRay.h"
#include "tests/dim/linear/LinearDimFixture.h"

class KvHalfRayTest : public KvLinearDimTest {
protected:
    // A half dimension from SetPara with the fixture's style, not generated.
    CComPtr<IKvDbDimHalf> NewHalf(double i_dX1, double i_dY1, double i_dX2, double i_dY2, double i_dLocX,
                                  double i_dLocY, double i_dExtLen = 0.0, double i_dDimLnAng = 0.0,
                                  double i_dBorderLnAng = kHalfPi);
    // A ray dimension from SetPara with the fixture's style, not generated.
    CComPtr<IKvDbDimRay> NewRay(double i_dX1, double i_dY1, double i_dX2, double i_dY2, double i_dLocX,
                                double i_dLocY);
    // The calculated point of a reference point the dimension hands out.
    static XYZ CalcOf(IKvDbRefPt* i_ipPt);
    // The lines with the part number, in their order.
    static std::vector<Piece> LinesTagged(IUnknown* i_ipDim, LONG i_lCode);
};
