// Generation of the arc-length dimension: the pieces by where the text goes, radial and chord-square
// extension lines, the arc-length symbol, sweeps above a half turn, the automatic alignment, the leader and
// an empty text.
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvDbText.h"
#include "tests/dim/threept/ThreePtDimFixture.h"

#include <cmath>

namespace {

using Strings = std::vector<std::string>;
const XYZ kO(0, 0, 0);

class DimArcLenGenTest : public KvThreePtDimTest {
protected:
    void SetUp() override {
        KvThreePtDimTest::SetUp();
        m_ipDim->SetTxtAlign(0);
        m_ipDim->SetTxtVPos(0);
        m_ipDim->SetArcLenStyle(1);
        m_ipDim->SetArcLenSymStyle(0);
    }
    // The rotation of the generated text, in degrees.
    static double TextDeg(IUnknown* i_ipDim) {
        for (const DimPiece& p : DispPieces(i_ipDim)) {
            double rot = 0;
            if (CComQIPtr<IKvDbText> text(p.ipEnt); text != nullptr && SUCCEEDED(text->GetRotation(&rot)))
                return rot * 180.0 / kTestPi;
        }
        return -1;
    }
};

// With the style's position above the line the value stands beyond the middle of a whole arc, the symbol a
// shallow arc as wide as the text is high, above the value or before it.
TEST_F(DimArcLenGenTest, TheValueStandsAboveTheMiddleOfAWholeArc) {
    for (SHORT symbol : {0, 1}) {
        SCOPED_TRACE(symbol);
        m_ipDim->SetArcLenSymStyle(symbol);
        CComPtr<IKvDbDimArcLen> dim = Arc(90, 30);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        double sweep = 0.0;
        std::vector<CComPtr<IGeArc>> symbols;
        for (const DimPiece& p : DispPieces(dim)) {
            CComQIPtr<IGeArc> arc(p.ipEnt);
            if (arc == nullptr)
                continue;
            if (p.lCode == kKv3PtsArc || p.lCode == kKv3PtsArcAtS || p.lCode == kKv3PtsArcAtE) {
                double along = 0.0;
                arc->GetSweepAng(&along);
                sweep += along;
            } else if (p.lCode == 0) {
                double radius = 0.0;
                arc->GetRadius(&radius);
                if (radius > 1.0) // not a terminator
                    symbols.push_back(arc);
            }
        }
        EXPECT_NEAR(sweep, kTestPi / 2, 1e-9) << "the whole arc, not broken";
        const XYZ txt = TxtLoc(dim);
        EXPECT_GT(std::hypot(txt.x, txt.y), 30.0 + 3.5 / 2);
        if (symbol == 1) {
            EXPECT_NEAR(DegOf(txt), 45.0, 1e-9) << "centred on the arc's middle";
        }
        ASSERT_EQ(symbols.size(), 1U);
        CComPtr<IXYZ> s, e;
        CComQIPtr<IGeCurve>(symbols[0])->GetPt(0.0, &s);
        CComQIPtr<IGeCurve>(symbols[0])->GetPt(1.0, &e);
        EXPECT_NEAR(At(s).GetDistToPt(At(e)), 3.5, 1e-6) << "as wide as the text is high";
    }
}

TEST_F(DimArcLenGenTest, ArcPiecesByWhereTheTextGoes) {
    struct Case {
        const char* name;
        double deg, radius;
        bool reverse;
        bool dragOutside;
        Strings coded;
    };
    const Case cases[] = {
        {"fits", 90, 30, false, false, {"A2", "A3", "L4", "L5", "T"}},
        {"fits, reversed", 90, 30, true, false, {"A2", "A3", "L4", "L5", "T"}},
        {"reflex, fits", 270, 30, false, false, {"A2", "A3", "L4", "L5", "T"}},
        // The text stands above the arc's middle, so the arc and its extensions are drawn whole.
        {"too short, text above the middle", 20, 12, false, false, {"A1", "L4", "L5", "T"}},
        {"location outside the sweep", 90, 30, false, true, {"A1", "L4", "L5", "T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimArcLen> dim = Arc(c.deg, c.radius);
        dim->put_IsArrowReverse(c.reverse ? VARIANT_TRUE : VARIANT_FALSE);
        if (c.dragOutside) {
            const XYZ out = Dir(c.deg + 30, c.radius);
            dim->put_LocPt(Pt(out.x, out.y));
            dim->put_TxtLocPt(Pt(out.x, out.y));
        }
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(Coded(dim), c.coded);
        // The symbol, and terminators at both ends.
        EXPECT_GE(UntaggedArcs(dim), 1u);
    }
}

// Radial extension lines run from the arc's ends along the rays to past the dimension arc; lines square to
// the chord run parallel to the bisector to the circle and past it.
TEST_F(DimArcLenGenTest, RadialAndChordSquareExtensionLines) {
    m_ipDim->SetBLOutLen(2.0);
    struct Case {
        SHORT style;
        XYZ sEnd, eEnd;
    };
    // The quarter arc from (10, 0) to (0, 10) with the dimension arc at radius 30; square to the chord the
    // lines run at 45 degrees, meeting the circle where x - y = 10.
    const double d = std::sqrt(2.0) / 2;
    const double along = (std::sqrt(1800.0 - 100.0) - 10.0) / 2.0; // from (10, 0) to the circle along (d, d)
    const Case cases[] = {
        {1, Dir(0, 32), Dir(90, 32)},
        {0, XYZ(10 + (along / d + 2.0) * d, (along / d + 2.0) * d, 0),
         XYZ((along / d + 2.0) * d, 10 + (along / d + 2.0) * d, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        m_ipDim->SetArcLenStyle(c.style);
        CComPtr<IKvDbDimArcLen> dim = Arc(90, 30);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        XYZ start, end;
        ASSERT_TRUE(PieceEnds(dim, kKv3PtsExtAtS, start, end));
        // The style's offset (0.625) off the measured point, along the line towards its end.
        const double run = std::hypot(c.sEnd.x - 10.0, c.sEnd.y);
        EXPECT_NEAR(start.x, 10 + 0.625 * (c.sEnd.x - 10.0) / run, 1e-9);
        EXPECT_NEAR(start.y, 0.625 * c.sEnd.y / run, 1e-9);
        EXPECT_NEAR(end.x, c.sEnd.x, 1e-6);
        EXPECT_NEAR(end.y, c.sEnd.y, 1e-6);
        ASSERT_TRUE(PieceEnds(dim, kKv3PtsExtAtE, start, end));
        EXPECT_NEAR(end.x, c.eEnd.x, 1e-6);
        EXPECT_NEAR(end.y, c.eEnd.y, 1e-6);
    }
    // Square to the chord of a half circle, a dimension arc inside the measured one is never met.
    m_ipDim->SetArcLenStyle(0);
    CComPtr<IKvDbDimArcLen> small = NewArc(kO, Dir(0, 10), Dir(180, 10), Dir(90, 5));
    EXPECT_EQ(Ent(small)->Generate(), S_FALSE);
    EXPECT_TRUE(Pieces(small).empty());
}

TEST_F(DimArcLenGenTest, TheSymbolStandsBeforeTheTextUnlessItIsBlank) {
    CComPtr<IKvDbDimArcLen> dim = Arc(90, 30);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::size_t withSymbol = UntaggedArcs(dim);
    // The text drawn moves along its direction by half the symbol and its gap; the text location point,
    // which the next generation reads, is not moved by it: generating again leaves it where it was.
    XYZ drawn;
    for (const DimPiece& piece : DispPieces(dim)) {
        if (CComQIPtr<IKvDbText> text(piece.ipEnt); text != nullptr) {
            CComPtr<IXYZ> at;
            text->GetInsertPt(&at);
            drawn = At(at);
        }
    }
    EXPECT_GT(std::hypot(drawn.x - Loc(dim).x, drawn.y - Loc(dim).y), 0.0);
    const XYZ settled = TxtLoc(dim);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_NEAR(std::hypot(TxtLoc(dim).x - settled.x, TxtLoc(dim).y - settled.y), 0.0, 1e-9);
    dim->put_Text(CComBSTR(u"   "));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(UntaggedArcs(dim), withSymbol - 1);
}

// Automatic alignment: along the arc, upright, where the location's direction lies within the measured arc;
// horizontal beside it.
TEST_F(DimArcLenGenTest, AutomaticAlignmentByTheLocationsDirection) {
    m_ipDim->SetTxtAlign(2);
    struct Case {
        double locDeg, textDeg;
    } const cases[] = {{45, 315}, {200, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locDeg);
        CComPtr<IKvDbDimArcLen> dim = Arc(90, 30);
        dim->put_LocPt(Pt(Dir(c.locDeg, 30).x, Dir(c.locDeg, 30).y));
        dim->put_TxtLocPt(Pt(Dir(c.locDeg, 30).x, Dir(c.locDeg, 30).y));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_NEAR(TextDeg(dim), c.textDeg, 1.0);
    }
    // The dimension's style keeps its setting.
    CComPtr<IKvDbDimArcLen> dim = Arc(90, 30);
    CComPtr<IKvDimStyle> own;
    dim->get_RefDimStyle(&own);
    SHORT align = -1;
    own->GetTxtAlign(&align);
    EXPECT_EQ(align, 2);
}

TEST_F(DimArcLenGenTest, ALeaderFromTheArcMiddle) {
    CComPtr<IKvDbDimArcLen> dim = Arc(90, 30);
    dim->put_HasTextLeadLn(VARIANT_TRUE);
    dim->put_LocPt(Pt(0, 30));
    dim->put_TxtLocPt(Pt(50, 40));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const Strings coded = Coded(dim);
    EXPECT_NE(std::find(coded.begin(), coded.end(), "L6"), coded.end());
    EXPECT_NE(std::find(coded.begin(), coded.end(), "L7"), coded.end());
    EXPECT_NEAR(Loc(dim).x, Dir(45, 30).x, 1e-9);
    XYZ start, end;
    ASSERT_TRUE(PieceEnds(dim, kKv3PtsLeader, start, end));
    EXPECT_NEAR(start.x, Dir(45, 30).x, 1e-9);
    // The elbow on the radial line, at the height of the text.
    EXPECT_NEAR(end.y, 40, 1e-6);
}

TEST_F(DimArcLenGenTest, AnEmptyTextStillGivesTheBox) {
    CComPtr<IKvDbDimArcLen> dim = Arc(90, 30);
    // A locked value the style cannot write (its rounding overflows) shows nothing; one that is not
    // finite is refused.
    EXPECT_EQ(dim->put_Value(std::nan("")), E_INVALIDARG);
    m_ipDim->SetRound(1e-300);
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(1e300);
    EXPECT_EQ(Text(dim), u"");
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    Ent(dim)->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    EXPECT_NEAR(maxX, 31.25, 0.5);
    EXPECT_NEAR(maxY, 31.25, 0.5);
}

} // namespace
