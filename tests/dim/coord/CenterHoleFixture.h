// The fixture of the centre-hole symbol's tests: the linear dimension's fixture with its style at text
// height 2.5 (so h = 2.5), symbols made through the class factory by class id, and the lines, arcs and
// block insertions their start points are bound to.
#pragma once

#include "src/idl/IKvDbDimCenterHole.h"
#include "src/idl/IKvDbText.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <string>
#include <vector>

class KvCenterHoleTest : public KvLinearDimTest {
protected:
    static constexpr double kH = 2.5;

    void SetUp() override;

    // A symbol of the form at the start point (free, or the given reference point), opening at the angle,
    // with the text and the knee; not generated.
    CComPtr<IKvDbDimCenterHole> NewHole(INT i_iManner, double i_dAngle, const std::u16string& i_Text,
                                        IKvDbRefPt* i_ipStart = nullptr, const XYZ& i_Knee = XYZ(10, 10, 0));
    // A registered arc of the drawing about the centre, from the start to the end angle.
    CComPtr<IKvDbObject> Arc(double i_dCx, double i_dCy, double i_dRadius, double i_dStart,
                             double i_dEnd) const;
    // A registered block insertion that turns by the angle about the origin.
    CComPtr<IKvDbObject> TurnedInsertion(double i_dAngle) const;

    static double AngleOf(IKvDbDimCenterHole* i_ipDim);
    // The text pieces in their order.
    static std::vector<CComPtr<IKvDbText>> Texts(IUnknown* i_ipDim);
    static std::u16string ContentsOf(IKvDbText* i_ipText);
    // The lines in their order.
    static std::vector<Piece> LinesOf(IUnknown* i_ipDim);
};

::testing::AssertionResult LineIs(const KvLinearDimTest::Piece& i_Line, double i_dX1, double i_dY1,
                                  double i_dX2, double i_dY2, double i_dTol = 1e-4);
