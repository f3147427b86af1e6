// Generation of the diameter dimension: the piece tags by where the text stands and how it is aligned, the
// distance a text is led out beyond an end, the lead line from the centre towards the text, the stacks of
// note and alternate text with the line broken around them, the drag state, the frame and reused texts.
#include "platform/com/CComBSTR.h"
#include "src/dim/radial/CKvDbDimDia.h"
#include "src/dim/radial/KvDiaDimLayout.h"
#include "src/idl/IKvDbText.h"
#include "tests/dim/radial/DiaDimFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using DiaDimGenerateTest = KvDiaDimTest;

TEST_F(DiaDimGenerateTest, PieceTagsByPlacementAndAlignment) {
    struct Case {
        const char* name;
        SHORT align, vpos;
        double locX, locY;
        std::vector<LONG> codes;
    } cases[] = {
        {"along, above the line", 0, 0, 5, 0, {kDiaPieceDimLine}},
        {"along, on the line: broken", 0, 1, 5, 0, {kDiaPieceToL, kDiaPieceToR}},
        {"along, beyond L", 0, 0, -30, 0, {kDiaPieceDimLine}},
        {"along, beyond R", 0, 0, 30, 0, {kDiaPieceDimLine}},
        {"horizontal, beyond L", 1, 0, -30, 5, {kDiaPieceDimLine, kDiaPieceShoulderL}},
        {"horizontal, beyond R", 1, 0, 30, 5, {kDiaPieceDimLine, kDiaPieceShoulderR}},
        {"open, on the line: along", 2, 1, 5, 0, {kDiaPieceToL, kDiaPieceToR}},
        {"open, off the line: horizontal", 2, 0, 30, 5, {kDiaPieceDimLine, kDiaPieceShoulderR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtAlign(c.align);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimDia> dim = NewDia(-20, 0, 20, 0, c.locX, c.locY);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(LineCodes(dim), c.codes);
        // The line reaches both ends of the diameter.
        double lo = 1e9, hi = -1e9;
        for (const Piece& p : Pieces(dim))
            if (p.bLine && p.lCode >= kDiaPieceDimLine && p.lCode <= kDiaPieceToR) {
                lo = std::min({lo, p.a.x, p.b.x});
                hi = std::max({hi, p.a.x, p.b.x});
            }
        EXPECT_LE(lo, -20 + 1e-9);
        EXPECT_GE(hi, 20 - 1e-9);
        EXPECT_EQ(TextOf(dim), u"%c40");
    }
    // Without its dimension line a text beyond L keeps only the piece from its break point to L.
    m_ipDim->SetTxtAlign(0);
    m_ipDim->SetTxtVPos(0);
    m_ipDim->SetDrawDimLn(VARIANT_FALSE);
    CComPtr<IKvDbDimDia> bare = NewDia(-20, 0, 20, 0, -30, 0);
    ASSERT_EQ(Ent(bare)->Generate(), S_OK);
    EXPECT_EQ(LineCodes(bare), std::vector<LONG>{kDiaPieceToL});
}

// A horizontal text beyond an end of an inclined diameter: the shoulder ran slanted from the end of the line
// up to the text. The line is led on along itself to the shoulder's height and the shoulder runs level from
// there under the text, at either end and with a frame.
TEST_F(DiaDimGenerateTest, AShoulderBeyondAnEndRunsLevel) {
    m_ipDim->SetTxtAlign(1);
    m_ipDim->SetTxtVPos(0);
    const double a = 37 * kPi / 180.0, ca = std::cos(a), sa = std::sin(a);
    for (double side : {1.0, -1.0})
        for (bool frame : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "side " << side << ", frame " << frame);
            m_ipDim->SetDrawTxtFrm(frame ? VARIANT_TRUE : VARIANT_FALSE);
            CComPtr<IKvDbDimDia> dim = NewDia(-12 * ca, -12 * sa, 12 * ca, 12 * sa, side * 20 * ca - 4 * sa,
                                              side * 20 * sa + 4 * ca);
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            const std::vector<Piece> shoulder =
                LinesTagged(dim, side > 0 ? kDiaPieceShoulderR : kDiaPieceShoulderL);
            ASSERT_EQ(shoulder.size(), 1u);
            EXPECT_NEAR(shoulder[0].a.y, shoulder[0].b.y, 1e-9) << "level";
            // The dimension line reaches the shoulder's start, along its own direction.
            bool reached = false;
            for (const Piece& p : LinesTagged(dim, kDiaPieceDimLine))
                for (const XYZ& e : {p.a, p.b})
                    reached = reached || XYNear(e, shoulder[0].a.x, shoulder[0].a.y);
            EXPECT_TRUE(reached);
            EXPECT_NEAR(shoulder[0].a.x * sa - shoulder[0].a.y * ca, 0.0, 1e-9) << "on the line's direction";
            EXPECT_GT(std::hypot(shoulder[0].a.x, shoulder[0].a.y), 12.0) << "led on past the end";
        }
}

// A text that does not fit inside is led out beyond an end: LocPt lies 0.4 h + w1 / 2 beyond it, 0.8 h more
// with a frame, and an arrow more with the terminators outside.
TEST_F(DiaDimGenerateTest, ATextLedOutStandsItsDistanceBeyondTheEnd) {
    const double h = 3.5, arrow = 2.5;
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame);
        m_ipDim->SetDrawTxtFrm(frame ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbDimDia> dim = NewDia(-2, 0, 2, 0, 0.5, 0);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const double w1 = Measure(TextOf(dim), h).width;
        const XYZ loc = Get(dim, &IKvDbDimension::get_LocPt);
        ASSERT_GT(std::fabs(loc.x), 2.0) << "led out";
        EXPECT_NEAR(loc.y, 0.0, 1e-9);
        // The terminators stand outside when the line runs on past the far end.
        const double far = loc.x < 0 ? 2.0 : -2.0;
        bool outside = false;
        for (const Piece& p : LinesTagged(dim, kDiaPieceDimLine))
            for (const XYZ& e : {p.a, p.b})
                outside = outside || e.x * far > 4.0 + 1e-9;
        const double d = 0.4 * h + w1 / 2 + (frame ? 0.8 * h : 0.0) + (outside ? arrow : 0.0);
        EXPECT_NEAR(std::fabs(loc.x) - 2.0, d, 1e-9);
    }
}

// The lead line's knee lies on the centre's side of the text whichever side of the centre the text stands,
// and its run from the text point is h + w1 / 2 with h already scaled (not h x scale again).
TEST_F(DiaDimGenerateTest, TheLeadLineRunsFromTheCentreTowardsTheText) {
    m_ipDim->SetTxtAlign(1);
    m_ipDim->SetScale(2.0);
    const double h = 3.5 * 2.0;
    for (double tx : {40.0, -40.0}) {
        SCOPED_TRACE(tx);
        CComPtr<IKvDbDimDia> dim = NewDia(-10, 2, 10, 6, 0, 4);
        dim->put_HasTextLeadLn(VARIANT_TRUE);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        dim->put_DragTxtLoc(1);
        dim->put_TxtLocPt(Pt(tx, 30));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 0, 4)) << "LocPt on the centre";
        const std::vector<Piece> lead = LinesTagged(dim, kDiaPieceLeadLine);
        ASSERT_EQ(lead.size(), 2u);
        EXPECT_TRUE(XYNear(lead[0].a, 0, 4));
        const XYZ knee = lead[0].b;
        EXPECT_TRUE(XYNear(lead[1].a, knee.x, knee.y));
        EXPECT_NEAR(lead[1].b.y, knee.y, 1e-9) << "level under the text";
        const double w1 = Measure(TextOf(dim), h).width;
        EXPECT_NEAR(std::fabs(knee.x - tx), h + w1 / 2, 1e-9);
        EXPECT_LT(std::fabs(knee.x), std::fabs(tx)) << "between the centre and the text";
        EXPECT_GT(std::fabs(lead[1].b.x), std::fabs(knee.x)) << "on towards the text";
        EXPECT_LT(knee.y, 30.0) << "under a text above the line";
    }
}

// Along the line: a text on the line stacked with a note or an alternate text moves above the line, which was
// then still broken where it had stood; the line is broken only where a text stands on it: whole past a text
// above and one below it, around the alternate text alone in a stack of three (not around the long note).
TEST_F(DiaDimGenerateTest, TheLineIsBrokenAroundTheTextOnIt) {
    m_ipDim->SetTxtVPos(1);
    m_ipDim->SetAltValPlace(1);
    auto make = [&](bool i_bNote, bool i_bAlt) {
        m_ipDim->SetDispAltUnit(i_bAlt ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbDimDia> dim = NewDia(-30, 0, 30, 0, 0, 0);
        if (i_bNote)
            dim->put_NoteText(CComBSTR(u"a much longer note"));
        EXPECT_EQ(Ent(dim)->Generate(), S_OK);
        return dim;
    };
    for (bool note : {false, true}) {
        SCOPED_TRACE(note);
        CComPtr<IKvDbDimDia> dim = make(note, !note);
        EXPECT_TRUE(LinesTagged(dim, kDiaPieceToL).empty());
        EXPECT_TRUE(LinesTagged(dim, kDiaPieceToR).empty());
        const std::vector<Piece> whole = LinesTagged(dim, kDiaPieceDimLine);
        ASSERT_EQ(whole.size(), 1u);
        EXPECT_NEAR(std::fabs(whole[0].b.x - whole[0].a.x), 60.0, 1e-9) << "across the circle";
    }
    CComPtr<IKvDbDimDia> dim = make(true, true);
    const std::vector<XYZ> at = TextPoints(dim);
    ASSERT_EQ(at.size(), 3u);
    const XYZ p = Get(dim, &IKvDbDimension::get_TxtLocPt);
    const double t = 1.0 + 0.8 * 3.5;
    EXPECT_TRUE(XYNear(at[0], p.x, p.y + 2 * t)) << "the dimension text";
    EXPECT_TRUE(XYNear(at[1], p.x, p.y - 2 * t)) << "the note";
    EXPECT_TRUE(XYNear(at[2], p.x, p.y)) << "the alternate text";
    const std::vector<Piece> toL = LinesTagged(dim, kDiaPieceToL), toR = LinesTagged(dim, kDiaPieceToR);
    ASSERT_EQ(toL.size(), 1u);
    ASSERT_EQ(toR.size(), 1u);
    const double alt = Measure(TextMarkups(dim)[2], 3.5).width;
    EXPECT_NEAR(toR[0].a.x - toL[0].a.x, alt, 1e-9) << "around the alternate text";
}

// Horizontal, above the line, a note alone beside the ends: the dimension text stays at P and the note lies
// at the x of P, hN below LocPt.
TEST_F(DiaDimGenerateTest, AHorizontalNoteBesideTheEndsHangsBelowTheLocation) {
    m_ipDim->SetTxtAlign(1);
    m_ipDim->SetTxtVPos(0);
    CComPtr<IKvDbDimDia> dim = NewDia(-10, 0, 10, 0, 30, 5);
    dim->put_NoteText(CComBSTR(u"note"));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const XYZ p = Get(dim, &IKvDbDimension::get_TxtLocPt), loc = Get(dim, &IKvDbDimension::get_LocPt);
    ASSERT_GT(p.x, 10.0) << "beside both ends";
    const std::vector<XYZ> at = TextPoints(dim);
    ASSERT_EQ(at.size(), 2u);
    const double hN = Measure(u"note", 3.5).height / 2 + 1.0;
    EXPECT_TRUE(XYNear(at[0], p.x, p.y));
    EXPECT_TRUE(XYNear(at[1], p.x, loc.y - hN));
}

// Horizontal on the line between the ends: a stack of the text and a long note breaks the line around both,
// along the direction from L to R.
TEST_F(DiaDimGenerateTest, AHorizontalStackBreaksTheLineAroundItsBox) {
    m_ipDim->SetTxtAlign(1);
    m_ipDim->SetTxtVPos(1);
    auto gap = [&](const char16_t* i_sNote) {
        CComPtr<IKvDbDimDia> dim = NewDia(-30, 0, 30, 0, 0, 0);
        if (i_sNote != nullptr)
            dim->put_NoteText(CComBSTR(i_sNote));
        EXPECT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Piece> toL = LinesTagged(dim, kDiaPieceToL), toR = LinesTagged(dim, kDiaPieceToR);
        EXPECT_EQ(toL.size(), 1u);
        EXPECT_EQ(toR.size(), 1u);
        return toL.empty() || toR.empty() ? 0.0 : toR[0].a.x - toL[0].a.x;
    };
    const double alone = gap(nullptr);
    const double note = Measure(u"a much longer note", 3.5).width;
    EXPECT_GT(alone, 0.0);
    EXPECT_GE(gap(u"a much longer note"), note - 1e-9);
}

TEST_F(DiaDimGenerateTest, ADraggedTextStaysUntilTheAutomaticPlaceReachesIt) {
    CComPtr<IKvDbDimDia> dim = NewDia(-20, 0, 20, 0, 5, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const XYZ placed = Get(dim, &IKvDbDimension::get_TxtLocPt);
    dim->put_DragTxtLoc(1);
    dim->put_TxtLocPt(Pt(12, 9));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), 12, 9));
    LONG drag = 0;
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 1);
    dim->put_TxtLocPt(Pt(placed.x, placed.y));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 2);
}

TEST_F(DiaDimGenerateTest, AFrameOnlyWithoutATolerance) {
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    CComPtr<IKvDbDimDia> dim = NewDia(-20, 0, 20, 0, 5, 0);
    ExpectFrameOnlyWithoutTolerance(dim);
}

TEST_F(DiaDimGenerateTest, ReusedTextsAreLeftAloneAndTheTextsComeFirst) {
    CComPtr<IKvDbDimDia> dim = NewDia(-20, 0, 20, 0, 5, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<Piece> first = Pieces(dim);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<Piece> second = Pieces(dim);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first[0].bText);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].bText, second[i].bText);
        EXPECT_EQ(first[i].lCode, second[i].lCode);
        if (first[i].bText) {
            EXPECT_EQ(first[i].ipUnk.p, second[i].ipUnk.p) << "the same text entity";
        }
    }
}

} // namespace

namespace {

// A framed value beside the diameter line once had its frame's near side on the line: the frame stands off
// the line by the gap, around the value, inside the circle or, led out beyond an end, outside it.
TEST_F(DiaDimGenerateTest, AFramedValueStandsOffTheLine) {
    m_ipDim->SetTxtAlign(0);
    m_ipDim->SetTxtVPos(0);
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    for (double locX : {0.0, 45.0}) {
        SCOPED_TRACE(locX);
        CComPtr<IKvDbDimDia> dim = NewDia(-30, 0, 30, 0, locX, 0);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        ExpectFrameClear(dim, XYZ(-30, 0, 0), XYZ(30, 0, 0), XYZ(0, 0, 0), 30, 1.0);
    }
}

} // namespace

namespace {

// A value dragged outside the circle and hung on the lead line from the centre once had the dimension line
// led out from the far end straight through it, and no line across the circle: the line spans the circle
// from end to end with both terminators, and only the lead line reaches the value, under it.
TEST_F(DiaDimGenerateTest, AValueOnTheLeadLineIsStruckByNoLine) {
    m_ipDim->SetTxtAlign(1);
    m_ipDim->SetTxtVPos(0);
    const double a = 150.0 * kPi / 180.0;
    const XYZ L(14 * std::cos(a + kPi), 14 * std::sin(a + kPi), 0), R(14 * std::cos(a), 14 * std::sin(a), 0);
    for (const XYZ& at : {XYZ(22, 12, 0), XYZ(-24, 14, 0)}) {
        SCOPED_TRACE(at.x);
        CComPtr<IKvDbDimDia> dim = NewDia(L.x, L.y, R.x, R.y, 0, 0);
        dim->put_HasTextLeadLn(VARIANT_TRUE);
        dim->put_DragTxtLoc(1);
        dim->put_TxtLocPt(Pt(at.x, at.y));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Piece> line = LinesTagged(dim, kDiaPieceDimLine);
        ASSERT_EQ(line.size(), 1u);
        const bool forward = line[0].a.GetDistToPt(L) < line[0].a.GetDistToPt(R);
        EXPECT_TRUE(XYNear(forward ? line[0].a : line[0].b, L.x, L.y, 1.5));
        EXPECT_TRUE(XYNear(forward ? line[0].b : line[0].a, R.x, R.y, 1.5));
        const std::vector<std::vector<XYZ>> borders = TextBorders(dim);
        ASSERT_FALSE(borders.empty());
        double lo = 1e9, hi = -1e9, bottom = 1e9, top = -1e9;
        for (const XYZ& q : borders.front()) {
            lo = std::min(lo, q.x);
            hi = std::max(hi, q.x);
            bottom = std::min(bottom, q.y);
            top = std::max(top, q.y);
        }
        EXPECT_GT(bottom, 0.0) << "the value outside the circle";
        for (const Piece& p : Pieces(dim)) {
            if (!p.bLine || p.lCode == 0)
                continue;
            for (int i = 0; i <= 100; ++i) {
                const XYZ q(p.a.x + (p.b.x - p.a.x) * i / 100.0, p.a.y + (p.b.y - p.a.y) * i / 100.0, 0);
                EXPECT_FALSE(q.x > lo + 1e-6 && q.x < hi - 1e-6 && q.y > bottom + 1e-6 && q.y < top - 1e-6)
                    << "line " << p.lCode << " through the value at " << q.x << ", " << q.y;
            }
        }
        EXPECT_EQ(LinesTagged(dim, kDiaPieceLeadLine).size(), 2u);
    }
}

// A horizontal text on a shoulder beyond an end put the location point on the end, and the next generation
// found it between the ends and moved the text to the middle of the diameter; a text led out along the line
// moved the location point to its own foot, farther out; a framed text on a slanted shoulder crept down the
// line. A text placed beyond an end (put there by the location point, or led out of a small circle along
// the line or on a shoulder), generated again and again, keeps the dimension's record and pieces.
TEST_F(DiaDimGenerateTest, ATextBeyondAnEndGeneratesTheSameRecordAgain) {
    const struct {
        const char* name;
        SHORT align;
        double radius, deg, loc, off;
        bool frame;
    } cases[] = {
        {"along, beyond R", 0, 12, 37, 20, 0, false},
        {"along, beyond L", 0, 12, 217, 20, 0, false},
        {"along, led out of a small circle", 0, 2, 37, 0.5, 0, false},
        {"horizontal, led out of a small circle", 1, 2, 37, 0.5, 0, false},
        {"horizontal, beyond R", 1, 12, 37, 20, 4, false},
        {"horizontal, beyond R, framed", 1, 12, 37, 20, 4, true},
        {"horizontal, beyond R, steep", 1, 12, 113, 20, 4, false},
        {"horizontal, beyond L", 1, 12, 37, -20, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtAlign(c.align);
        m_ipDim->SetTxtVPos(0);
        m_ipDim->SetDrawTxtFrm(c.frame ? VARIANT_TRUE : VARIANT_FALSE);
        const double a = c.deg * kPi / 180.0, ca = std::cos(a), sa = std::sin(a);
        CComPtr<IKvDbDimDia> dim = NewDia(-c.radius * ca, -c.radius * sa, c.radius * ca, c.radius * sa,
                                          c.loc * ca - c.off * sa, c.loc * sa + c.off * ca);
        ExpectGeneratesAlike(dim);
    }
}

} // namespace
