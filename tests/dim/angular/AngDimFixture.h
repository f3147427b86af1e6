// The fixture of the angular and arc-length dimensions' tests: the dimension readers over the geometry
// fixture's host, text style and dimension style (decimal degrees with two decimals, text along the arc above
// it), and readers of what a dimension holds and generated.
#pragma once

#include "tests/dim/base/DimEntityFixture.h"

#include <string>
#include <vector>

class KvAngDimTest : public KvDimEntityTest {
protected:
    void SetUp() override;

    static XYZ Loc(IKvDbDimension* i_ipDim);
    static XYZ TxtLoc(IKvDbDimension* i_ipDim);
    // The generated pieces in order: "A<code>" an arc, "L<code>" a line with a part number, "T" the text, "-"
    // any other piece without one (terminators, frame lines).
    static std::vector<std::string> Pieces(IUnknown* i_ipDim);
    // The pieces with a part number and the text, in order.
    static std::vector<std::string> Coded(IUnknown* i_ipDim);
    // The start and end of the first generated piece of the part number; false when there is none.
    static bool PieceEnds(IUnknown* i_ipDim, LONG i_lCode, XYZ& o_Start, XYZ& o_End);
};
