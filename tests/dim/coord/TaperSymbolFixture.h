// The fixture of the taper and pitch symbols' tests: the linear dimension's fixture (its style of text height
// 3.5, gap 1 and precision 0, readers of the display data and editing helpers) with symbols made through the
// class factory by class id, the lengths along their reference line, and a cone's edge and axis drawn as
// lines to bind them to.
#pragma once

#include "src/idl/IKvDbDimPitch.h"
#include "src/idl/IKvDbDimTaper.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <string>

class KvTaperSymbolTest : public KvLinearDimTest {
protected:
    static constexpr double kH = 3.5;

    // The lengths along the reference line: the gap Y (1.8 h framed) and the symbol L (2.5 h, pitch 1.732 h).
    static double Gap(bool i_bFramed) { return i_bFramed ? 1.8 * kH : kH; }
    static double SymbolLen(bool i_bPitch) { return (i_bPitch ? 1.732 : 2.5) * kH; }

    // A taper (or pitch) symbol made by class id, set up with the fixture's style and the prefix "1:": the
    // leader from S to E, the reference line at the angle, the base line point B (a free one at the origin
    // when none is given); not generated.
    CComPtr<IKvDbDimTaper> NewSymbol(bool i_bPitch, IKvDbRefPt* i_ipS, const XYZ& i_E, double i_dAng,
                                     LONG i_lDir = 0, LONG i_lQuadrant = 1, IKvDbRefPt* i_ipB = nullptr,
                                     double i_dVal = 5.0);
    // The same with a free start point at (0, 0) and the end point at (10, 20).
    CComPtr<IKvDbDimTaper> NewFree(bool i_bPitch, double i_dAng = 0.0);
    // A symbol bound to the edge line and the axis line (its points at their first ends), end point (60, 40).
    CComPtr<IKvDbDimTaper> NewBound(bool i_bPitch, IKvDbObject* i_ipEdge, IKvDbObject* i_ipAxis);
    // A reference point at the line's start, bound to it.
    CComPtr<IKvDbRefPt> OnLine(IKvDbObject* i_ipLine, double i_dX, double i_dY) const;

    // The width of the text's box at h in the fixture's text style.
    double W(const std::u16string& i_Text) const { return Measure(i_Text, kH).width; }
    static XYZ EOf(IKvDbDimTaper* i_ipDim);
    static XYZ CalcOfPt(IKvDbRefPt* i_ipPt);
    static LONG QuadrantOf(IKvDbDimTaper* i_ipDim);
    static std::u16string TextOf(IKvDbDimension* i_ipDim);
    // The lines without a part number (the symbol's sides, a frame's) in their order.
    static std::vector<Piece> UntaggedLinesOf(IUnknown* i_ipDim);
};
