// The fixture of the diameter dimension's tests: the radius fixture (its style, circles, arcs, bound points
// and display readers) with diameter dimensions made through the class factory by class id.
#pragma once

#include "src/idl/IKvDbDimDia.h"
#include "tests/dim/radial/RadDimFixture.h"

class KvDiaDimTest : public KvRadDimTest {
protected:
    // A diameter dimension from SetPara with the fixture's style and the prefix "%c", not generated: the
    // ends L and R and the location point.
    CComPtr<IKvDbDimDia> NewDia(double i_dLx, double i_dLy, double i_dRx, double i_dRy, double i_dLocX,
                                double i_dLocY);
    // The same with the given reference points.
    CComPtr<IKvDbDimDia> NewDiaOn(IKvDbRefPt* i_ipL, IKvDbRefPt* i_ipR, double i_dLocX, double i_dLocY);
    // A circle inside a block insertion turned by the angle about the origin, and a point at (x, y) of the
    // drawing bound to it through the insertion.
    CComPtr<IKvDbObject> CircleInTurnedBlock(double i_dCx, double i_dCy, double i_dRadius, double i_dAng);
    CComPtr<IKvDbRefPt> BoundInBlock(double i_dX, double i_dY, IKvDbObject* i_ipCircle) const;

    static XYZ LOf(IKvDbDimDia* i_ipDim);
    static XYZ ROf(IKvDbDimDia* i_ipDim);

    CComPtr<IKvDbObject> m_ipInsert;
};
