// The fixture of the angular and arc-length dimensions' tests: the dimension geometry fixture's host, text
// style and dimension style (decimal degrees with two decimals, text along the arc above it), reference
// points, and readers of what a dimension holds and generated.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "src/idl/IKvDbDimension.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <string>
#include <vector>

class KvAngDimTest : public KvDimGeomTest {
protected:
    void SetUp() override;

    CComPtr<IKvDbRefPt> Ref(double i_dX, double i_dY) const;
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
    // The start and end of the first generated piece of the part number; false when there is none.
    static bool PieceEnds(IUnknown* i_ipDim, LONG i_lCode, XYZ& o_Start, XYZ& o_End);
};
