// The weld symbol drawings: every row of the three shape tables as the pieces it makes at symbol height 1,
// standing above the reference line and reflected below it, at the sheet's origin and away from it; the
// kinds that make nothing; the symbol height; the pieces' colour; and the host geometry the mirror is made
// of.
#include "tests/symbol/weld/WeldFixture.h"

#include "host/idl/GeomCalcService.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/math/CMatrix.h"
#include "src/symbol/weld/CKvDbDimWeld.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);
const double kV = 1.0 / std::sqrt(3.0);
const double kW = std::sqrt(0.55);
const double kU = std::sqrt(0.44);

// A piece as the drawers make it: a line from a to b, an arc about c of radius r counterclockwise from a to
// b, or a circle about c of radius r.
struct Piece {
    char cKind = '?'; // 'L', 'A', 'C'
    XYZ a, b, c;
    double r = 0.0;
    bool bCcw = true;
};

std::string Describe(const Piece& i_P) {
    std::ostringstream out;
    out.precision(6);
    out << i_P.cKind;
    if (i_P.cKind == 'L')
        out << " (" << i_P.a.x << ", " << i_P.a.y << ")-(" << i_P.b.x << ", " << i_P.b.y << ")";
    else
        out << " c(" << i_P.c.x << ", " << i_P.c.y << ") r " << i_P.r;
    if (i_P.cKind == 'A')
        out << " (" << i_P.a.x << ", " << i_P.a.y << ")->(" << i_P.b.x << ", " << i_P.b.y << ")"
            << (i_P.bCcw ? "" : " clockwise");
    return out.str();
}

bool Same(const XYZ& i_A, const XYZ& i_B) {
    return std::fabs(i_A.x - i_B.x) < 1e-9 && std::fabs(i_A.y - i_B.y) < 1e-9 &&
           std::fabs(i_A.z - i_B.z) < 1e-9;
}

bool Same(const Piece& i_A, const Piece& i_B) {
    if (i_A.cKind != i_B.cKind || i_A.bCcw != i_B.bCcw)
        return false;
    if (i_A.cKind == 'L')
        return Same(i_A.a, i_B.a) && Same(i_A.b, i_B.b);
    const bool round = Same(i_A.c, i_B.c) && std::fabs(i_A.r - i_B.r) < 1e-9;
    return i_A.cKind == 'C' ? round : round && Same(i_A.a, i_B.a) && Same(i_A.b, i_B.b);
}

::testing::AssertionResult SamePieces(const std::vector<Piece>& i_Want, const std::vector<Piece>& i_Got) {
    bool same = i_Want.size() == i_Got.size();
    for (std::size_t i = 0; same && i < i_Want.size(); ++i)
        same = Same(i_Want[i], i_Got[i]);
    if (same)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "expected:\n";
    for (const Piece& p : i_Want)
        failure << "  " << Describe(p) << "\n";
    failure << "made:\n";
    for (const Piece& p : i_Got)
        failure << "  " << Describe(p) << "\n";
    return failure;
}

// The pieces as the tables give them, in symbol units.
Piece L(double a1, double b1, double a2, double b2) {
    Piece p;
    p.cKind = 'L';
    p.a = XYZ(a1, b1, 0);
    p.b = XYZ(a2, b2, 0);
    return p;
}
Piece ArcPts(double ca, double cb, double sa, double sb, double ea, double eb) {
    Piece p;
    p.cKind = 'A';
    p.c = XYZ(ca, cb, 0);
    p.a = XYZ(sa, sb, 0);
    p.r = std::hypot(sa - ca, sb - cb);
    // The end point on the circle through the start point, in the end point's direction.
    const double ang = std::atan2(eb - cb, ea - ca);
    p.b = XYZ(ca + p.r * std::cos(ang), cb + p.r * std::sin(ang), 0);
    return p;
}
Piece ArcAng(double ca, double cb, double r, double startPi, double endPi) {
    return ArcPts(ca, cb, ca + r * std::cos(startPi * kPi), cb + r * std::sin(startPi * kPi),
                  ca + r * std::cos(endPi * kPi), cb + r * std::sin(endPi * kPi));
}
Piece C(double ca, double cb, double r) {
    Piece p;
    p.cKind = 'C';
    p.c = XYZ(ca, cb, 0);
    p.r = r;
    return p;
}

enum eDrawer { kBasic, kSpecial, kAux };
struct ShapeRow {
    const char* szName;
    eDrawer eWhich;
    int iKind;
    std::vector<Piece> pieces;
    bool bMirrored = true; // reflected on the lower side
};

const std::vector<ShapeRow>& Rows() {
    static const std::vector<ShapeRow> rows = {
        {"basic 0 raised edges",
         kBasic,
         0,
         {ArcPts(-1, 0.85, -1, 0, -0.15, 0.85), L(-0.15, 1, -0.15, 0.85), ArcPts(1, 0.85, 0.15, 0.85, 1, 0),
          L(0.15, 0.85, 0.15, 1)}},
        {"basic 1 square butt", kBasic, 1, {L(-0.35, 0, -0.35, 1), L(0.35, 0, 0.35, 1)}},
        {"basic 2 single-V", kBasic, 2, {L(-kV, 1, 0, 0), L(kV, 1, 0, 0)}},
        {"basic 3 single-bevel", kBasic, 3, {L(-0.5, 1, -0.5, 0), L(0.5, 1, -0.5, 0)}},
        {"basic 4 Y", kBasic, 4, {L(0, 0, 0, 0.4), L(-0.6 * kV, 1, 0, 0.4), L(0.6 * kV, 1, 0, 0.4)}},
        {"basic 5 bevel with root face", kBasic, 5, {L(-0.5, 0, -0.5, 1), L(-0.5, 0.4, 0.1, 1)}},
        {"basic 6 single-U",
         kBasic,
         6,
         {L(0, 0, 0, 0.3), ArcAng(0, 0.75, 0.45, 1, 2), L(-0.45, 0.75, -0.45, 1), L(0.45, 0.75, 0.45, 1)}},
        {"basic 7 single-J",
         kBasic,
         7,
         {L(-0.225, 0, -0.225, 1), ArcAng(-0.225, 0.75, 0.45, -0.5, 0), L(0.225, 0.75, 0.225, 1)}},
        {"basic 8 backing run", kBasic, 8, {ArcPts(0, -0.3, kW, 0, -kW, 0), L(kW, 0, -kW, 0)}},
        {"basic 9 fillet", kBasic, 9, {L(-0.5, 0, 0.5, 0), L(-0.5, 0, -0.5, 1), L(0.5, 0, -0.5, 1)}},
        {"basic 10 plug", kBasic, 10, {L(-0.6, 0, -0.6, 0.7), L(0.6, 0.7, -0.6, 0.7), L(0.6, 0.7, 0.6, 0)}},
        {"basic 11 spot on the line", kBasic, 11, {C(0, 0, 0.65)}, false},
        {"basic 12 spot", kBasic, 12, {C(0, 0.65, 0.65)}},
        {"basic 13 seam on the line",
         kBasic,
         13,
         {C(0, 0, 0.65), L(-1, 0.5, 1, 0.5), L(-1, -0.5, 1, -0.5)},
         false},
        {"basic 14 seam", kBasic, 14, {C(0, 0.65, 0.65), L(-1, 0.85, 1, 0.85), L(-1, 0.35, 1, 0.35)}},
        {"basic 15 none", kBasic, 15, {}},
        {"special 16 flare-V",
         kSpecial,
         16,
         {ArcPts(-1, 0.15, -0.15, 0.15, -1, 1), L(-0.15, 0.15, -0.15, 0), ArcPts(1, 0.15, 1, 1, 0.15, 0.15),
          L(0.15, 0, 0.15, 0.15)}},
        {"special 17 flare-bevel",
         kSpecial,
         17,
         {L(-0.575, 0, -0.575, 1), L(-0.275, 0, -0.275, 0.15), ArcPts(0.575, 0.15, 0.575, 1, -0.275, 0.15)}},
        {"special 18 surfacing",
         kSpecial,
         18,
         {ArcPts(-0.65, 0.05, 0, 0.05, -1.3, 0.05), L(-1.3, 0, -1.3, 0.05), L(0, 0, 0, 0.05),
          ArcPts(0.65, 0.05, 1.3, 0.05, 0, 0.05), L(1.3, 0.05, 1.3, 0)}},
        {"special 19",
         kSpecial,
         19,
         {L(-0.5, -0.3, -0.5, 1), L(-0.5, -0.3, 0.5, -0.3), L(0.5, -0.8, 0.5, -0.3), L(0.5, -0.8, -0.5, -0.8),
          L(-0.5, 0, 0.5, 1)}},
        {"special 20",
         kSpecial,
         20,
         {L(0, -0.3, 0.65, -0.3 + 1.3 * kV), L(0, -0.3, -0.65, -0.3 + 1.3 * kV), L(0, -0.3, 0.5, -0.3),
          L(0.5, -0.8, 0.5, -0.3), L(0.5, -0.8, 0, -0.8)}},
        {"auxiliary 0 flat", kAux, 0, {L(-0.75, 1.5, 0.75, 1.5)}},
        {"auxiliary 1 flat on the slope", kAux, 1, {L(0.8, 0.3, -0.26, 1.36)}},
        {"auxiliary 2 flat rising", kAux, 2, {L(-0.8, 0.3, 0.26, 1.36)}},
        {"auxiliary 3 concave on the slope", kAux, 3, {ArcAng(0.8, 1.4, 0.75, 1, 1.5)}},
        {"auxiliary 4 concave", kAux, 4, {ArcPts(0, 1.85, -kU, 1.5, kU, 1.5)}},
        {"auxiliary 5 convex on the slope", kAux, 5, {ArcAng(0.05, 0.65, 0.75, 0, 0.5)}},
        {"auxiliary 6 convex", kAux, 6, {ArcPts(0, 1.15, kU, 1.5, -kU, 1.5)}},
    };
    return rows;
}

XYZ Reflect(const XYZ& i_P) {
    return XYZ(i_P.x, -i_P.y, i_P.z);
}

// The mirror image: every point reflected in the line; an arc still runs counterclockwise, now from the image
// of its end to the image of its start.
Piece Mirrored(const Piece& i_P) {
    Piece m = i_P;
    m.c = Reflect(i_P.c);
    m.a = Reflect(i_P.cKind == 'A' ? i_P.b : i_P.a);
    m.b = Reflect(i_P.cKind == 'A' ? i_P.a : i_P.b);
    return m;
}

Piece Placed(const Piece& i_P, double i_dH, const XYZ& i_O) {
    Piece p = i_P;
    for (XYZ* pt : {&p.a, &p.b, &p.c})
        *pt = XYZ(i_O.x + pt->x * i_dH, i_O.y + pt->y * i_dH, i_O.z);
    p.r *= i_dH;
    return p;
}

class WeldDrawTest : public WeldTest {
protected:
    // A weld symbol whose style gives symbol height 1 (text height 1, scales 1) in the given colour; its own
    // colour is another.
    CComPtr<IKvDbDimWeld> UnitWeld(LONG i_lSymbolRgb = 0x00FF00) const {
        CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
        CComPtr<IKvWeldStyle> style = NewWeldStyle();
        style->put_TxtHeight(1.0);
        style->put_SymbolColor(NewColor(i_lSymbolRgb));
        weld->put_WeldStyle(style);
        CComPtr<IKvAttribData> att;
        CComQIPtr<IKvDbEntity>(weld)->GetAttData(&att);
        att->put_Color(NewColor(0x0000FF));
        return weld;
    }
    static void Draw(IKvDbDimWeld* i_ipWeld, eDrawer i_eWhich, int i_iKind, IXYZ* i_ipOrigin, int i_iSide) {
        CKvDbDimWeld& impl = Impl(i_ipWeld);
        if (i_eWhich == kBasic)
            impl.DrawWeldBasicSymbol(i_iKind, i_ipOrigin, i_iSide);
        else if (i_eWhich == kSpecial)
            impl.DrawWeldSpecialSymbol(i_iKind, i_ipOrigin, i_iSide);
        else
            impl.DrawWeldAuxiliarySymbol(i_iKind, i_ipOrigin, i_iSide);
    }
    static std::vector<CComPtr<IKvDbEntity>> Entities(IKvDbDimWeld* i_ipWeld) {
        std::vector<CComPtr<IKvDbEntity>> out;
        IKvDbEntColl* pieces = Impl(i_ipWeld).SymbolPieces();
        LONG_PTR pos = 0;
        pieces->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbEntity> piece;
            pieces->GetNext(&pos, &piece);
            out.push_back(piece);
        }
        return out;
    }
    // The pieces in SymbolPieces, read back through their curve interfaces.
    static std::vector<Piece> PiecesOf(IKvDbDimWeld* i_ipWeld) {
        std::vector<Piece> out;
        for (const CComPtr<IKvDbEntity>& entity : Entities(i_ipWeld)) {
            Piece p;
            CComQIPtr<IGeCurve> curve(entity);
            CComPtr<IXYZ> start, end, centre;
            if (CComQIPtr<IGeCircle> circle{entity}) {
                p.cKind = 'C';
                circle->GetCenter(&centre);
                circle->GetRadius(&p.r);
            } else if (CComQIPtr<IGeArc> arc{entity}) {
                p.cKind = 'A';
                arc->GetCenter(&centre);
                arc->GetRadius(&p.r);
                CComPtr<IVector> normal;
                arc->GetNormal(&normal);
                double x = 0, y = 0, z = 0;
                normal->GetXYZ(&x, &y, &z);
                p.bCcw = z > 0.0;
            } else {
                p.cKind = 'L';
            }
            if (centre != nullptr)
                p.c = Xy(centre);
            if (p.cKind != 'C' && curve != nullptr && SUCCEEDED(curve->GetStartPt(&start)) &&
                SUCCEEDED(curve->GetEndPt(&end))) {
                p.a = Xy(start);
                p.b = Xy(end);
            }
            out.push_back(p);
        }
        return out;
    }
};

// Every row of the three tables, above the line and on the lower side (mirrored unless the row stands on
// the line), at the origin and away from it; every arc runs counterclockwise before and after the mirror.
TEST_F(WeldDrawTest, EveryShapeAboveAndBelowTheLine) {
    for (const ShapeRow& row : Rows()) {
        for (const XYZ origin : {XYZ(0, 0, 0), XYZ(10, -5, 2)}) {
            for (const int side : {0, 1}) {
                SCOPED_TRACE(std::string(row.szName) + (side == 0 ? " above" : " below") + " at (" +
                             std::to_string(origin.x) + ", " + std::to_string(origin.y) + ")");
                CComPtr<IKvDbDimWeld> weld = UnitWeld();
                CComPtr<IXYZ> at = m_host.Math<IXYZ>(MoXYZ);
                at->PutXYZ(origin.x, origin.y, origin.z);
                Draw(weld, row.eWhich, row.iKind, at, side);
                std::vector<Piece> want;
                for (const Piece& p : row.pieces)
                    want.push_back(Placed(side != 0 && row.bMirrored ? Mirrored(p) : p, 1.0, origin));
                EXPECT_TRUE(SamePieces(want, PiecesOf(weld)));
            }
        }
    }
}

// The fillet as the drawing's reference case, literally: above, and reflected below.
TEST_F(WeldDrawTest, TheFilletAboveAndBelow) {
    for (const int side : {0, 1}) {
        CComPtr<IKvDbDimWeld> weld = UnitWeld();
        Impl(weld).DrawWeldBasicSymbol(9, Point(0, 0), side);
        const double up = side == 0 ? 1.0 : -1.0;
        EXPECT_TRUE(
            SamePieces({L(-0.5, 0, 0.5, 0), L(-0.5, 0, -0.5, up), L(0.5, 0, -0.5, up)}, PiecesOf(weld)));
    }
}

// Any side but 0 is the lower side; the pieces of several calls gather in SymbolPieces.
TEST_F(WeldDrawTest, EverySideButZeroIsBelowAndPiecesGather) {
    CComPtr<IKvDbDimWeld> lower = UnitWeld();
    Impl(lower).DrawWeldSpecialSymbol(19, Point(0, 0), 1);
    const std::vector<Piece> below = PiecesOf(lower);
    for (const int side : {2, -1, INT_MIN, 1000}) {
        CComPtr<IKvDbDimWeld> weld = UnitWeld();
        Impl(weld).DrawWeldSpecialSymbol(19, Point(0, 0), side);
        EXPECT_TRUE(SamePieces(below, PiecesOf(weld))) << side;
    }
    CComPtr<IKvDbDimWeld> weld = UnitWeld();
    Impl(weld).DrawWeldBasicSymbol(9, Point(0, 0), 0);
    Impl(weld).DrawWeldAuxiliarySymbol(1, Point(0, 0), 0);
    EXPECT_EQ(PiecesOf(weld).size(), 4u);
}

TEST_F(WeldDrawTest, KindsOutsideTheirRangeAndANullOriginMakeNothing) {
    CComPtr<IKvDbDimWeld> weld = UnitWeld();
    CKvDbDimWeld& impl = Impl(weld);
    for (const int kind : {15, 16, -1, INT_MIN, INT_MAX, 100})
        impl.DrawWeldBasicSymbol(kind, Point(0, 0), 0);
    for (const int kind : {15, 21, -1, 0, INT_MIN, -16})
        impl.DrawWeldSpecialSymbol(kind, Point(0, 0), 1);
    for (const int kind : {-1, 7, 8, INT_MIN, 100})
        impl.DrawWeldAuxiliarySymbol(kind, Point(0, 0), 0);
    impl.DrawWeldBasicSymbol(9, nullptr, 0);
    impl.DrawWeldSpecialSymbol(16, nullptr, 0);
    impl.DrawWeldAuxiliarySymbol(0, nullptr, 0);
    EXPECT_TRUE(PiecesOf(weld).empty());
}

// H = SymbolScale x (Scale x TxtHeight x PaperScale), from the style copy with the overrides.
TEST_F(WeldDrawTest, TheSymbolHeightComesFromTheStyleCopyAndThePaperScale) {
    struct Case {
        double dSymbolScale, dScale, dTxtHeight, dPaper;
        bool bOverride; // the text height and scale given as overrides instead
        double dH;
    } const cases[] = {
        {1.5, 1.0, 2.5, 2.0, false, 7.5}, {1.5, 1.0, 2.5, 2.0, true, 7.5}, {1.0, 2.0, 3.5, 0.5, false, 3.5}};
    for (const Case& c : cases) {
        CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
        CComPtr<IKvWeldStyle> style = NewWeldStyle();
        style->put_SymbolScale(c.dSymbolScale);
        if (c.bOverride) {
            weld->SetOverrideProperty(kWeldOvrTxtHeight, CComVariant(c.dTxtHeight));
            weld->SetOverrideProperty(kWeldOvrScale, CComVariant(c.dScale));
        } else {
            style->put_TxtHeight(c.dTxtHeight);
            style->put_Scale(c.dScale);
        }
        weld->put_WeldStyle(style);
        weld->put_PaperScale(c.dPaper);
        Impl(weld).DrawWeldBasicSymbol(9, Point(1, 1), 0);
        const double h = c.dH;
        EXPECT_TRUE(SamePieces({Placed(L(-0.5, 0, 0.5, 0), h, XYZ(1, 1, 0)),
                                Placed(L(-0.5, 0, -0.5, 1), h, XYZ(1, 1, 0)),
                                Placed(L(0.5, 0, -0.5, 1), h, XYZ(1, 1, 0))},
                               PiecesOf(weld)))
            << h;
    }
}

// At symbol height 0 every piece would have no size: none is made (the host makes no arc of no radius).
TEST_F(WeldDrawTest, ASymbolOfNoHeightMakesNoPiece) {
    CComPtr<IKvDbDimWeld> weld = UnitWeld();
    weld->put_PaperScale(0.0);
    for (const ShapeRow& row : Rows())
        Draw(weld, row.eWhich, row.iKind, Point(1, 1), 1);
    EXPECT_TRUE(PiecesOf(weld).empty());
}

// Every piece of every drawing carries the style's symbol colour, not the entity's.
TEST_F(WeldDrawTest, EveryPieceIsInTheSymbolColour) {
    CComPtr<IKvDbDimWeld> weld = UnitWeld(0x00FF00);
    for (const ShapeRow& row : Rows())
        Draw(weld, row.eWhich, row.iKind, Point(0, 0), 1);
    const std::vector<CComPtr<IKvDbEntity>> pieces = Entities(weld);
    ASSERT_FALSE(pieces.empty());
    for (const CComPtr<IKvDbEntity>& piece : pieces) {
        CComPtr<IKvAttribData> att;
        piece->GetAttData(&att);
        CComPtr<IKvColor> colour;
        att->get_Color(&colour);
        LONG rgb = 0;
        colour->get_Color(&rgb);
        EXPECT_EQ(rgb, 0x00FF00);
    }
}

// The host geometry the mirror is made of: the normal of a line running along +x points up, and an arc
// mirrored in the plane through that normal covers the mirror images of its points (it runs clockwise
// then). A host that got either wrong would draw every lower symbol above the line.
TEST_F(WeldDrawTest, TheHostsLineNormalAndPlaneMirrorReflectAcrossTheLine) {
    CComPtr<IXYZ> origin = Point(2, 3);
    CComPtr<GeomCalcService> calc = m_host.Math<GeomCalcService>(MoGeomCalc);
    CComPtr<IXYZ> polar;
    ASSERT_EQ(calc->PolarPt(origin, 0.0, 10.0, &polar), S_OK);
    EXPECT_TRUE(KvNearXy(Xy(polar), 12, 3));
    CComPtr<IGeLineSeg> line = m_host.Math<IGeLineSeg>(MoGeLine);
    ASSERT_EQ(line->SetEndPts(origin, polar), S_OK);
    CComPtr<IVector> normal;
    ASSERT_EQ(CComQIPtr<IGeCurve>(line)->GetNorm(0.0, &normal), S_OK);
    double x = 0, y = 0, z = 0;
    normal->GetXYZ(&x, &y, &z);
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 1.0, 1e-12);
    CComPtr<IPlane> plane = m_host.Math<IPlane>(MoPlane);
    ASSERT_EQ(plane->Set(origin, normal), S_OK);
    CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
    ASSERT_EQ(mirror->InitToPlnMirrorMat(plane), S_OK);
    // The upper half of a circle about (2, 4) of radius 0.5 becomes the lower half of one about (2, 2).
    CComPtr<IGeArc> arc = m_host.Db<IGeArc>(DoDbArc);
    ASSERT_EQ(arc->SetByCenRadAng(Point(2, 4), 0.5, 0.0, kPi), S_OK);
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(arc)->Trans(mirror), S_OK);
    CComPtr<IXYZ> centre, mid;
    arc->GetCenter(&centre);
    arc->GetMidPt(&mid);
    EXPECT_TRUE(KvNearXy(Xy(centre), 2, 2));
    EXPECT_TRUE(KvNearXy(Xy(mid), 2, 1.5));
}

// The drawers compute the mirror themselves rather than through the host's line, vector and plane objects;
// a mirror off by one unit in the last place in any element would move every lower symbol. Origins with
// signed zeros, a far one whose polar point rounds and ones the host refuses (not finite, or so far that
// the polar point does not move) are compared element by element, bit for bit.
TEST_F(WeldDrawTest, TheMirrorIsTheOneTheHostsObjectsBuild) {
    auto hosts = [&](const XYZ& i_O, CMatrix& o_Mat) {
        CComPtr<IXYZ> origin = m_host.Math<IXYZ>(MoXYZ);
        origin->PutXYZ(i_O.x, i_O.y, i_O.z);
        CComPtr<GeomCalcService> calc = m_host.Math<GeomCalcService>(MoGeomCalc);
        CComPtr<IXYZ> polar;
        CComPtr<IGeLineSeg> line = m_host.Math<IGeLineSeg>(MoGeLine);
        CComPtr<IVector> normal;
        CComPtr<IPlane> plane = m_host.Math<IPlane>(MoPlane);
        CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
        return SUCCEEDED(calc->PolarPt(origin, 0.0, 10.0, &polar)) &&
               SUCCEEDED(line->SetEndPts(origin, polar)) &&
               SUCCEEDED(CComQIPtr<IGeCurve>(line)->GetNorm(0.0, &normal)) &&
               SUCCEEDED(plane->Set(origin, normal)) && SUCCEEDED(mirror->InitToPlnMirrorMat(plane)) &&
               SUCCEEDED(mirror->GetCMatrix(&o_Mat));
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();
    const XYZ origins[] = {XYZ(2, 3, 0),          XYZ(0, 0, 0),      XYZ(-0.0, -0.0, -0.0),
                           XYZ(-7.25, 1e-300, 0), XYZ(0.1, -0.2, 5), XYZ(1e17 + 3, -3.3, 0),
                           XYZ(-1e300, 1e300, 0), XYZ(big, 1, 0),    XYZ(1, 2.5e-7, -1e-9),
                           XYZ(inf, 0, 0),        XYZ(0, nan, 0),    XYZ(0, 0, -inf)};
    for (const XYZ& o : origins) {
        SCOPED_TRACE(testing::Message() << "origin " << o.x << " " << o.y << " " << o.z);
        CMatrix want, got;
        const bool made = hosts(o, want);
        ASSERT_EQ(pravel::symbol::KvWeldMirrorAtOrigin(o, got), made);
        if (!made)
            continue;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const double a = want.GetAt(r, c), b = got.GetAt(r, c);
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "element " << r << c << ": " << a << " " << b;
            }
    }
}

} // namespace
