// The fixture of the section cut tests: the dimension geometry fixture's host, fonts and text style, cuts
// made through the host's factory on a cuts style of known sizes, and the generated pieces read back with
// what they are drawn with (line ends and attributes, terminator boxes, text places and contents).
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvSymbolStyles.h"
#include "src/idl/IKvDbDimCuts.h"
#include "src/symbol/cuts/CKvDbDimCuts.h"
#include "tests/dim/geom/DimGeomFixture.h"
#include "tests/support/RecordBytes.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class KvCutsTest : public KvDimGeomTest {
public:
    // A generated piece: a line with its attributes, a text, or another piece (a terminator) by its box.
    struct Piece {
        enum { Other, Line, Text } kind = Other;
        XYZ a, b; // a line's ends, a text's insertion point, another piece's box corners
        std::u16string text;
        double dTextHeight = 0.0;
        DWORD dwRgb = 0;
        LONG lColorFlag = 0, lWidthFlag = 0, lTypeFlag = 0;
        float fWidth = 0.0f;
    };

protected:
    // A cuts style: the fixture's text style, text height 5, arrows 4 (kind 1, visible, plain), strokes 6
    // long and 0.7 wide, scale 1, plane line state 0, arrows at the ends, every colour by layer.
    CComPtr<IKvCutsStyle> CutsStyle() const;
    // A new valid cut through the factory (by class id) with the style (none for null) and the points.
    CComPtr<IKvDbDimCuts> Cut(IKvCutsStyle* i_ipStyle, std::initializer_list<std::pair<double, double>> i_Pts,
                              LONG i_lType = 0) const;
    static CKvDbDimCuts& Impl(IKvDbDimCuts* i_ipCut);
    static CComPtr<IKvDbEntity> Ent(IUnknown* i_ipObj);
    static CComPtr<IKvDbObject> Obj(IUnknown* i_ipObj);
    // The colour object of the rgb value.
    CComPtr<IKvColor> Colour(DWORD i_dwRgb) const;
    // A registered block insertion placing its origin at (x, y).
    CComPtr<IKvDbObject> View(double i_dX, double i_dY) const;
    void MoveView(IKvDbObject* i_ipView, double i_dX, double i_dY) const;

    static Piece Read(IKvDbEntity* i_ipEnt);
    static std::vector<Piece> Pieces(IKvDbEntColl* i_ipColl);
    static std::vector<Piece> DispPieces(IUnknown* i_ipCut);
    static std::vector<Piece> OfKind(const std::vector<Piece>& i_Pieces, int i_iKind);
    // The cut's own record: the data block after DbEntityCommonData.
    static Bytes OwnData(IUnknown* i_ipCut);
    static std::vector<XYZ> CutPoints(IKvDbDimCuts* i_ipCut);
};

// The point lies at (x, y, z) within the tolerance.
::testing::AssertionResult Near3(const XYZ& i_Pt, double i_dX, double i_dY, double i_dZ = 0.0,
                                 double i_dTol = 1e-9);
// The box (a, b) holds the point, with the tolerance around it.
bool BoxHolds(const KvCutsTest::Piece& i_Piece, const XYZ& i_Pt, double i_dTol = 1e-6);
// A point's record through the host filer: three doubles.
Bytes XyzRecord(double i_dX, double i_dY, double i_dZ = 0.0);
