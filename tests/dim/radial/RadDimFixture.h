// The fixture of the radius dimension's tests: the linear dimension's fixture (its style, readers of the
// display data and editing helpers) with radius dimensions made through the class factory by class id, and
// circles, arcs and block insertions of the database to bind their arc points to.
#pragma once

#include "src/idl/IKvDbDimRad.h"
#include "tests/dim/linear/LinearDimFixture.h"

class KvRadDimTest : public KvLinearDimTest {
protected:
    // A radius dimension from SetPara with the fixture's style, not generated: centre C, arc point A and the
    // location point; DimRPt on the centre, the prefix "R".
    CComPtr<IKvDbDimRad> NewRad(double i_dCx, double i_dCy, double i_dAx, double i_dAy, double i_dLocX,
                                double i_dLocY);
    // The same with the given reference points.
    CComPtr<IKvDbDimRad> NewRadOn(IKvDbRefPt* i_ipArc, IKvDbRefPt* i_ipR, double i_dCx, double i_dCy,
                                  double i_dLocX, double i_dLocY);
    CComPtr<IKvDbObject> Circle(double i_dCx, double i_dCy, double i_dRadius) const;
    CComPtr<IKvDbObject> Arc(double i_dCx, double i_dCy, double i_dRadius, double i_dStart,
                             double i_dEnd) const;
    // A reference point at (x, y) bound to the object.
    CComPtr<IKvDbRefPt> BoundPt(double i_dX, double i_dY, IKvDbObject* i_ipObj) const;

    static XYZ CalcOf(IKvDbRefPt* i_ipPt);
    // The parameter tags of a reference point, and new tags for it (its parameter kept).
    static std::vector<LONG> TagsOf(IKvDbRefPt* i_ipPt);
    static void SetTags(IKvDbRefPt* i_ipPt, std::initializer_list<LONG> i_Tags);
    static XYZ ArcPtOf(IKvDbDimRadBase* i_ipDim);
    static XYZ RPtOf(IKvDbDimRadBase* i_ipDim);
    static XYZ CentreOf(IKvDbDimRadBase* i_ipDim);
    static std::u16string TextOf(IKvDbDimension* i_ipDim);
    // The lines with the part number, in their order.
    static std::vector<Piece> LinesTagged(IUnknown* i_ipDim, LONG i_lCode);
    // The frame a generation drew (its four untagged lines) encloses the first text's box, stands at least
    // the gap off the line through A and B, on one side of it, and lies wholly inside or wholly outside the
    // circle about the centre.
    // Generated, and generated again three times, the dimension keeps its record and draws the same pieces.
    static void ExpectGeneratesAlike(IUnknown* i_ipDim);
    static void ExpectFrameClear(IUnknown* i_ipDim, const XYZ& i_A, const XYZ& i_B, const XYZ& i_Centre,
                                 double i_dRadius, double i_dGap);
};
