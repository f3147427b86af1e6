// Generation of the jogged radius dimension: the pieces of the jogged line by where the text stands (the
// first leg broken around a text on it), the text beside the first leg at its middle whatever was set by
// hand, the note and alternate texts about it (also for a first leg of no length), and the frame that a
// tolerance suppresses.
#include "platform/com/CComBSTR.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "src/idl/IKvDbText.h"
#include "tests/dim/radial/BigArcDimFixture.h"

#include <cmath>

namespace {

using BigArcDimGenerateTest = KvBigArcDimTest;

TEST_F(BigArcDimGenerateTest, TheJoggedLineByWhereTheTextStands) {
    struct Case {
        const char* name;
        SHORT vpos;
        std::vector<LONG> codes;
        bool beside;
    } cases[] = {
        {"above", 0, {kBigArcPieceFstLeg, kBigArcPieceJog, kBigArcPieceLastLeg}, true},
        {"on the leg: broken",
         1,
         {kBigArcPieceFstLeg, kBigArcPieceFstLegEnd, kBigArcPieceJog, kBigArcPieceLastLeg},
         false},
        {"below", 2, {kBigArcPieceFstLeg, kBigArcPieceJog, kBigArcPieceLastLeg}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimBigArc> dim = NewBigArc();
        dim->put_TxtLocPt(Pt(-40, -40));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(LineCodes(dim), c.codes);
        const std::vector<Piece> first = LinesTagged(dim, kBigArcPieceFstLeg);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_TRUE(XYNear(first[0].a, 0, 100)) << "from the arc point";
        const std::vector<Piece> rest = LinesTagged(dim, kBigArcPieceFstLegEnd);
        EXPECT_TRUE(XYNear((rest.empty() ? first : rest)[0].b, 0, 60)) << "to the first bend";
        const std::vector<Piece> jog = LinesTagged(dim, kBigArcPieceJog),
                                 last = LinesTagged(dim, kBigArcPieceLastLeg);
        ASSERT_EQ(jog.size(), 1u);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_TRUE(XYNear(jog[0].a, 0, 60) && XYNear(jog[0].b, 10, 50));
        EXPECT_TRUE(XYNear(last[0].a, 10, 50) && XYNear(last[0].b, 10, 20));
        // The text stands at the leg's middle, beside it or on it; a hand-set place is replaced.
        const XYZ txt = Get(dim, &IKvDbDimension::get_TxtLocPt);
        EXPECT_NEAR(txt.y, 80, 1e-6);
        EXPECT_EQ(std::fabs(txt.x) > 1.0, c.beside) << txt.x;
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, 80));
        if (!rest.empty()) {
            EXPECT_GT(first[0].b.y, txt.y);
            EXPECT_LT(rest[0].a.y, txt.y);
        }
        // The one terminator at the arc point: its pieces are the only others than lines and texts.
        const std::size_t tagged = LineCodes(dim).size(), texts = TextPoints(dim).size();
        EXPECT_GT(DispPieces(dim).size(), tagged + texts);
    }
}

TEST_F(BigArcDimGenerateTest, AFrameOnlyWithoutATolerance) {
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    for (SHORT vpos : {0, 1}) {
        SCOPED_TRACE(vpos);
        m_ipDim->SetTxtVPos(vpos);
        CComPtr<IKvDbDimBigArc> dim = NewBigArc();
        ExpectFrameOnlyWithoutTolerance(dim);
    }
}

// A framed value beside the first leg once had its frame's near side on the leg: the frame stands off the leg
// by the gap, around the value, inside the arc.
TEST_F(BigArcDimGenerateTest, AFramedValueStandsOffTheFirstLeg) {
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    m_ipDim->SetTxtVPos(0);
    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    ExpectFrameClear(dim, XYZ(0, 100, 0), XYZ(0, 60, 0), XYZ(0, 0, 0), 100, 1.0);
}

// With the first bend on the arc point the note and the alternate text are placed against the line from the
// arc point 200 along the text direction.
TEST_F(BigArcDimGenerateTest, ANoteBesideAFirstLegOfNoLength) {
    const double nH = Measure(u"note", 3.5).height, gap = 1.0;
    m_ipDim->SetTxtVPos(0);
    for (bool noLeg : {false, true}) {
        SCOPED_TRACE(noLeg);
        CComPtr<IKvDbDimBigArc> dim =
            noLeg ? NewBigArcOn(RefPt(0, 100), XYZ(0, 100, 0), XYZ(10, 90, 0), RefPt(10, 20), XYZ(0, 0, 0))
                  : NewBigArc();
        dim->put_NoteText(CComBSTR(u"note"));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const XYZ p = Get(dim, &IKvDbDimension::get_TxtLocPt);
        const std::vector<XYZ> at = TextPoints(dim);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_TRUE(XYNear(at[0], p.x, p.y));
        if (noLeg) {
            // The text direction is level: the note goes across the level line through the arc point.
            EXPECT_NEAR(at[1].x, p.x, 1e-6);
            EXPECT_NEAR(std::fabs(at[1].y - 100), nH / 2 + gap, 1e-6);
            EXPECT_LT((at[1].y - 100) * (p.y - 100), 0.0) << "on the other side";
        } else {
            EXPECT_NEAR(at[1].y, p.y, 1e-6);
            EXPECT_NEAR(std::fabs(at[1].x), nH / 2 + gap, 1e-6);
            EXPECT_LT(at[1].x * p.x, 0.0) << "on the other side of the first leg";
        }
    }
}

TEST_F(BigArcDimGenerateTest, AlternateUnitsApartOnlyWithoutAText) {
    m_ipDim->SetDispAltUnit(VARIANT_TRUE);
    m_ipDim->SetAltScale(0.1);
    m_ipDim->SetAltPrec(1);
    m_ipDim->SetAltValPlace(1);
    CComPtr<IKvDbDimBigArc> dim = NewBigArc();
    dim->put_Value(100.0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(TextPoints(dim).size(), 2u);
    dim->put_Text(CComBSTR(u"R100"));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(TextPoints(dim).size(), 1u);
}

} // namespace
