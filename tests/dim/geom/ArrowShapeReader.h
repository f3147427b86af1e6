// The terminator tests' fixture, and a reader of terminator pieces: it reads them back as text in the frame
// of one end (units of L), so that tests compare shapes with the kind table whatever the size, the place and
// the turn of the end.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <string>
#include <vector>

// Origin on the end point, x along (ux, uy), y a quarter turn counter-clockwise; lengths in units of L.
struct ArrowEndFrame {
    XYZ o;
    double ux, uy, L;
    std::string Local(const XYZ& p) const;
    std::string R(double r) const;
};

// "line a b", "arc centre start end", "circle centre r", "pline closed|open v...".
std::string DescribeCurve(const ArrowEndFrame& f, IUnknown* i_ipCurve);
// A solid's boundary: "circle centre r" for a discretised circle, else "poly v..." without a closing vertex.
std::string DescribeLoop(const ArrowEndFrame& f, IGeCurve* i_ipCurve);
// A curve, or a solid as "fill plain|flagged[+flag] [pick p] boundary" (flagged: colour flag 8; +flag: the
// solid flag 0x80000000).
std::string DescribePiece(const ArrowEndFrame& f, IKvDbObject* i_ipObj);
std::vector<CComPtr<IKvDbObject>> PiecesOf(IKvDbObjColl* i_ipColl);
// The pieces of a kind at a straight end, from the kind table; s is +1 for direction flag 1.
std::vector<std::string> ExpectedArrowPieces(int i_iKind, double s, bool i_bStart, bool i_bSolidFlag);

// The dimension geometry fixture with attribute data of colour flag 2 for the pieces.
class KvArrowTest : public KvDimGeomTest {
protected:
    void SetUp() override;
    void TearDown() override;
    CComPtr<IKvAttribData> m_ipAtt;
};
