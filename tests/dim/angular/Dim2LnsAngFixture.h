// The fixture of the two-line angular dimension's tests: the dimension geometry fixture's host, text style
// and dimension style (decimal degrees with two decimals), and dimensions made through the library's class
// factory from two lines and a location point.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <string>
#include <vector>

class KvDim2LnsAngTest : public KvDimGeomTest {
protected:
    void SetUp() override;

    CComPtr<IKvDbRefPt> Ref(double i_dX, double i_dY) const;
    // A new dimension from the factory, not yet set.
    CComPtr<IKvDbDim2LnsAng> Make() const;
    // A dimension of the lines (ls, le) and (rs, re) at the location, set through SetPara.
    CComPtr<IKvDbDim2LnsAng> NewDim(XYZ i_LS, XYZ i_LE, XYZ i_RS, XYZ i_RE, XYZ i_Loc,
                                    BSTR i_bsText = nullptr);
    static CComPtr<IKvDbEntity> Ent(IUnknown* i_ipDim);
    static CComPtr<IKvDbObject> Obj(IUnknown* i_ipDim);
    static double Value(IKvDbDimension* i_ipDim);
    static XYZ Loc(IKvDbDimension* i_ipDim);
    static XYZ TxtLoc(IKvDbDimension* i_ipDim);
    static std::vector<BYTE> Saved(IUnknown* i_ipDim);
    static HRESULT LoadInto(IUnknown* i_ipDim, const std::vector<BYTE>& i_Bytes);
    // The generated pieces in order: "A<code>" an arc, "L<code>" a line with a part number, "T" the text, "-"
    // any other piece without one (terminators, frame lines).
    static std::vector<std::string> Pieces(IUnknown* i_ipDim);
    // The pieces with a part number and the text, in order.
    static std::vector<std::string> Coded(IUnknown* i_ipDim);
};
