// The fixture of the two-line angular dimension's tests: the angular fixture, and dimensions made through
// the library's class factory from two lines and a location point.
#pragma once

#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "tests/dim/angular/AngDimFixture.h"

class KvDim2LnsAngTest : public KvAngDimTest {
protected:
    // A new dimension from the factory, not yet set.
    CComPtr<IKvDbDim2LnsAng> Make() const;
    // A dimension of the lines (ls, le) and (rs, re) at the location, set through SetPara.
    CComPtr<IKvDbDim2LnsAng> NewDim(XYZ i_LS, XYZ i_LE, XYZ i_RS, XYZ i_RE, XYZ i_Loc,
                                    BSTR i_bsText = nullptr);
};
