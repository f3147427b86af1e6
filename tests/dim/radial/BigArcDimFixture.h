// The fixture of the jogged radius dimension's tests: the radius dimension's fixture with jogged radius
// dimensions made through the class factory by class id. The standard one dimensions an arc of radius 100
// about the origin at its top: the arc point (0, 100), the first bend (0, 60), the second (10, 50) and the
// end (10, 20).
#pragma once

#include "src/idl/IKvDbDimBigArc.h"
#include "tests/dim/radial/RadDimFixture.h"

class KvBigArcDimTest : public KvRadDimTest {
protected:
    // A jogged radius dimension from SetPara with the fixture's style, not generated.
    CComPtr<IKvDbDimBigArc> NewBigArcOn(IKvDbRefPt* i_ipArc, const XYZ& i_Fst, const XYZ& i_Snd,
                                        IKvDbRefPt* i_ipEnd, const XYZ& i_Centre);
    // The standard one with a free arc point, or bound to the arc it returns in o_Arc.
    CComPtr<IKvDbDimBigArc> NewBigArc();
    CComPtr<IKvDbDimBigArc> NewBigArcOnArc(CComPtr<IKvDbObject>& o_Arc);

    // A straight polyline of the database through the standard arc point, from (-100, 100) to (100, 100).
    CComPtr<IKvDbObject> StraightCurve() const;

    static XYZ FstOf(IKvDbDimBigArc* i_ipDim);
    static XYZ SndOf(IKvDbDimBigArc* i_ipDim);
    CComPtr<IXYZ> P(const XYZ& i_Pt) const { return Pt(i_Pt.x, i_Pt.y); }
};
