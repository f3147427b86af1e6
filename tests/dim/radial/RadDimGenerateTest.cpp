// Generation of the radius dimension: the piece tags by where the text stands and how it is aligned (the
// open alignment settled by the location point), the drag state, the three texts about the text point, the
// alternate units apart, and the frame that a tolerance suppresses.
#include "platform/com/CComBSTR.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/dim/radial/KvRadDimLayout.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"
#include "src/tolerance/CKvDbDimDevTol.h"
#include "src/tolerance/CKvDbDimSymTol.h"
#include "tests/dim/radial/RadDimFixture.h"
#include "tests/support/ObjectRecord.h"

#include <algorithm>
#include <cmath>

namespace {

class RadDimGenerateTest : public KvRadDimTest {
protected:
    // The rotation of the first text piece.
    static double RotationOfText(IUnknown* i_ipDim) {
        for (const Piece& p : Pieces(i_ipDim))
            if (CComQIPtr<IKvDbText> text(p.ipUnk); text != nullptr) {
                double r = -1;
                text->GetRotation(&r);
                return r;
            }
        return -1;
    }
};

TEST_F(RadDimGenerateTest, PieceTagsByPlacementAndAlignment) {
    struct Case {
        const char* name;
        SHORT align, vpos;
        double locX, locY;
        std::vector<LONG> codes;
    } cases[] = {
        {"along, above the line", 0, 0, 10, 0, {kRadPieceDimLine}},
        {"along, on the line: broken", 0, 1, 10, 0, {kRadPieceToArc, kRadPieceToEnd}},
        {"along, beyond the arc point", 0, 0, 30, 0, {kRadPieceDimLine}},
        {"along, beyond the centre", 0, 0, -10, 0, {kRadPieceDimLine}},
        {"horizontal, beyond the arc point", 1, 0, 30, 5, {kRadPieceDimLine, kRadPieceShoulder}},
        {"horizontal, beyond the centre", 1, 0, -10, 5, {kRadPieceDimLine, kRadPieceShoulder}},
        {"open, on the line: along", 2, 1, 10, 0, {kRadPieceToArc, kRadPieceToEnd}},
        {"open, off the line: horizontal", 2, 0, 30, 5, {kRadPieceDimLine, kRadPieceShoulder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtAlign(c.align);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, c.locX, c.locY);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(LineCodes(dim), c.codes);
        // The one terminator sits at the arc point; the dimension line ends there or runs past it.
        bool reachesArc = false;
        for (const Piece& p : Pieces(dim))
            if (p.bLine && p.lCode != kRadPieceShoulder)
                reachesArc = reachesArc || XYNear(p.a, 20, 0, 1e-6) || XYNear(p.b, 20, 0, 1e-6) ||
                             (std::min(p.a.x, p.b.x) < 20 && std::max(p.a.x, p.b.x) > 20);
        EXPECT_TRUE(reachesArc);
    }
}

// A horizontal text outside, above the line's end, got a shoulder from the arc point slanted up to the text;
// the line is now led on along itself to the shoulder's height and the shoulder runs level under the text.
TEST_F(RadDimGenerateTest, AShoulderRunsLevelUnderAHorizontalText) {
    m_ipDim->SetTxtAlign(1);
    for (double locX : {30.0, -10.0}) {
        SCOPED_TRACE(locX);
        const double ax = locX > 0 ? 14.142135623730951 : -14.142135623730951;
        CComPtr<IKvDbDimRad> dim = NewRad(0, 0, ax, 14.142135623730951, locX, 30);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Piece> shoulder = LinesTagged(dim, kRadPieceShoulder);
        const std::vector<Piece> line = LinesTagged(dim, kRadPieceDimLine);
        ASSERT_EQ(shoulder.size(), 1u);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NEAR(shoulder[0].a.y, shoulder[0].b.y, 1e-9) << "level";
        EXPECT_TRUE(XYNear(line[0].a, shoulder[0].a.x, shoulder[0].a.y)) << "the line meets the shoulder";
        EXPECT_NEAR(std::fabs(line[0].a.x), line[0].a.y, 1e-9) << "along the radius at 45 degrees";
        const XYZ txt = Get(dim, &IKvDbDimension::get_TxtLocPt);
        EXPECT_LT(shoulder[0].a.y, txt.y) << "under the text";
    }
}

TEST_F(RadDimGenerateTest, AnOpenAlignmentIsSettledByTheLocationPoint) {
    m_ipDim->SetTxtAlign(2);
    // A line at 30 degrees: along it the text is turned by 30 degrees, off it the text is horizontal.
    const double c = std::cos(kPi / 6.0) * 20, s = std::sin(kPi / 6.0) * 20;
    CComPtr<IKvDbDimRad> along = NewRad(0, 0, c, s, c / 2, s / 2);
    ASSERT_EQ(Ent(along)->Generate(), S_OK);
    EXPECT_NEAR(RotationOfText(along), kPi / 6.0, 1e-9);
    CComPtr<IKvDbDimRad> off = NewRad(0, 0, c, s, c / 2, s / 2 + 4);
    ASSERT_EQ(Ent(off)->Generate(), S_OK);
    EXPECT_NEAR(RotationOfText(off), 0.0, 1e-9);
    // The dimension's style is not changed by it.
    SHORT align = 0;
    m_ipDim->GetTxtAlign(&align);
    EXPECT_EQ(align, 2);
}

TEST_F(RadDimGenerateTest, ADraggedTextStaysUntilTheAutomaticPlaceReachesIt) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const XYZ placed = Get(dim, &IKvDbDimension::get_TxtLocPt);
    // Dragged elsewhere: the text stays where it was put.
    dim->put_DragTxtLoc(1);
    dim->put_TxtLocPt(Pt(12, 9));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), 12, 9));
    LONG drag = 0;
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 1);
    // Dragged onto the automatic place: confirmed, and followed from then on.
    dim->put_TxtLocPt(Pt(placed.x, placed.y));
    dim->put_LocPt(Pt(placed.x, 0));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    dim->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 2);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), placed.x, placed.y));
}

// The aligned table: the note or the alternate text across the line from the text, or stacked about a text
// on the line.
TEST_F(RadDimGenerateTest, NoteAndAlternateTextAlongTheLine) {
    const std::u16string note = u"note";
    const double h = 3.5, gap = 1.0;
    const double nH = Measure(note, h).height;
    struct Case {
        SHORT vpos;
        bool note, alt;
    } cases[] = {{0, true, false}, {0, false, true}, {0, true, true},  {1, true, false}, {1, false, true},
                 {1, true, true},  {2, true, false}, {2, false, true}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vpos " << c.vpos << " note " << c.note << " alt " << c.alt);
        m_ipDim->SetTxtVPos(c.vpos);
        m_ipDim->SetDispAltUnit(c.alt ? VARIANT_TRUE : VARIANT_FALSE);
        m_ipDim->SetAltValPlace(1);
        CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
        if (c.note)
            dim->put_NoteText(CComBSTR(note.c_str()));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const XYZ p = Get(dim, &IKvDbDimension::get_TxtLocPt);
        const std::vector<XYZ> at = TextPoints(dim);
        ASSERT_EQ(at.size(), c.note && c.alt ? 3u : 2u);
        // The alternate value across the line stands off it by half its own box.
        const double w = c.note ? nH : Measure(TextMarkups(dim).back(), h).height;
        const double y = c.vpos == 0 ? -(w / 2 + gap) : w / 2 + gap; // across the line from the text
        if (c.vpos == 1) {
            const double y0 = gap + 0.8 * h, z = -(w / 2 + gap);
            EXPECT_TRUE(XYNear(at[0], p.x, y0));
            if (c.note && c.alt) {
                EXPECT_TRUE(XYNear(at[2], p.x, z)) << "the alternate text";
                EXPECT_TRUE(XYNear(at[1], p.x, 2 * z - y0)) << "the note";
            } else {
                EXPECT_TRUE(XYNear(at[1], p.x, z));
            }
        } else if (c.note && c.alt) {
            EXPECT_TRUE(XYNear(at[1], p.x, y)) << "the note";
            if (c.vpos == 0) {
                EXPECT_TRUE(XYNear(at[2], p.x, p.y)) << "the alternate text";
                EXPECT_TRUE(XYNear(at[0], p.x, 2 * p.y - y)) << "the dimension text";
            } else {
                EXPECT_TRUE(XYNear(at[0], p.x, p.y));
                EXPECT_TRUE(XYNear(at[2], p.x, 2 * p.y - y)) << "the alternate text";
            }
        } else {
            EXPECT_TRUE(XYNear(at[0], p.x, p.y));
            EXPECT_TRUE(XYNear(at[1], p.x, y));
        }
    }
}

TEST_F(RadDimGenerateTest, HorizontalRowsAboutATextBesideTheLine) {
    m_ipDim->SetTxtAlign(1);
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 30, 5);
    dim->put_NoteText(CComBSTR(u"note"));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const XYZ p = Get(dim, &IKvDbDimension::get_TxtLocPt);
    ASSERT_GT(p.x, 20.0) << "beside both ends";
    const std::vector<XYZ> at = TextPoints(dim);
    ASSERT_EQ(at.size(), 2u);
    const double f = 1.0 + 0.8 * 3.5, hN = Measure(u"note", 3.5).height / 2 + 1.0;
    EXPECT_TRUE(XYNear(at[0], p.x, p.y));
    EXPECT_TRUE(XYNear(at[1], p.x, p.y - (hN + f)));
}

TEST_F(RadDimGenerateTest, AlternateUnitsApartOnlyWithoutAText) {
    m_ipDim->SetDispAltUnit(VARIANT_TRUE);
    m_ipDim->SetAltScale(0.1);
    m_ipDim->SetAltPrec(1);
    for (SHORT place : {SHORT(0), SHORT(1)}) {
        m_ipDim->SetAltValPlace(place);
        CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        std::vector<std::u16string> texts;
        for (const Piece& p : Pieces(dim))
            if (CComQIPtr<IKvDbText> text(p.ipUnk); text != nullptr) {
                CComBSTR markup;
                text->GetNorvFormatStr(&markup);
                texts.push_back(markup.m_str == nullptr ? u"" : std::u16string(markup.m_str));
            }
        if (place == 1) {
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[1], u"[2.0]");
            dim->put_Text(CComBSTR(u"own"));
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        }
        int count = 0;
        for (const Piece& p : Pieces(dim))
            count += p.bText ? 1 : 0;
        EXPECT_EQ(count, 1) << "place " << place;
    }
}

TEST_F(RadDimGenerateTest, AFrameOnlyWithoutATolerance) {
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
    ExpectFrameOnlyWithoutTolerance(dim);
}

TEST_F(RadDimGenerateTest, ReusedTextsAreLeftAloneUntilUpdate) {
    CComPtr<IKvDbDimRad> dim = NewRad(0, 0, 20, 0, 10, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<Piece> first = Pieces(dim);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<Piece> second = Pieces(dim);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        if (first[i].bText) {
            EXPECT_EQ(first[i].ipUnk.p, second[i].ipUnk.p) << "the same text entity";
        }
    EXPECT_EQ(TextOf(dim), u"R20");
}

} // namespace

namespace {

// A framed value once stood on the line with its frame's near side on it, the frame running past the centre
// and the arc point and crossing the circle: the frame stands off the line by the gap, encloses the value and
// stays inside the circle or, when it cannot, outside beyond the arc point.
TEST_F(RadDimGenerateTest, AFramedValueStandsOffTheLineInsideOrOutsideTheCircle) {
    const struct {
        double radius, loc, deg;
    } cases[] = {{13, 6, 135}, {40, 20, 135}, {13, 30, 135}, {40, 60, 135}, {13, 6, 60}, {40, 20, 60}};
    m_ipDim->SetTxtAlign(0);
    m_ipDim->SetTxtVPos(0);
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    m_ipDim->SetDLExtLen(1.25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        SCOPED_TRACE(c.loc);
        SCOPED_TRACE(c.deg);
        const double a = c.deg * kPi / 180.0;
        const XYZ arc(c.radius * std::cos(a), c.radius * std::sin(a), 0);
        CComPtr<IKvDbDimRad> dim = NewRad(0, 0, arc.x, arc.y, c.loc * std::cos(a), c.loc * std::sin(a));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        ExpectFrameClear(dim, XYZ(0, 0, 0), arc, XYZ(0, 0, 0), c.radius, 1.0);
    }
}

// The values of a small circle once stood across its outline: a stack of value, note and alternate value,
// and a value with its fit code and deviations, placed at the middle of the line or near the arc point
// reached past the circle. Each text stands wholly inside the circle or wholly outside it, beyond the arc
// point, and generated again the dimension keeps its record.
TEST_F(RadDimGenerateTest, TextsAlongTheLineStandClearOfTheOutline) {
    m_ipDim->SetTxtAlign(0);
    m_ipDim->SetTxtVPos(0);
    m_ipDim->SetAltValPlace(1);
    m_ipDim->SetAltScale(1.0 / 25.4);
    m_ipDim->SetAltPrec(2);
    for (const bool fit : {false, true}) {
        SCOPED_TRACE(fit);
        m_ipDim->SetDispAltUnit(fit ? VARIANT_FALSE : VARIANT_TRUE);
        double ext = 0.0;
        m_ipDim->GetDLExtLen(&ext);
        const struct {
            double radius, deg, loc, ext;
        } cases[] = {
            {12.5, 30, 7, ext}, {15, 30, 7, ext}, {40, 30, 7, ext}, {12.5, 40, 6, 1.25}, {15, 30, 7, 1.25}};
        for (const auto& c : cases) {
            const double radius = c.radius;
            SCOPED_TRACE(radius);
            SCOPED_TRACE(c.ext);
            m_ipDim->SetDLExtLen(c.ext);
            const double a = c.deg * kPi / 180.0;
            CComPtr<IKvDbDimRad> dim = NewRad(0, 0, radius * std::cos(a), radius * std::sin(a),
                                              c.loc * std::cos(a), c.loc * std::sin(a));
            if (fit) {
                CComPtr<IKvDbDimSymTol> sym;
                ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimSymTol, &sym), S_OK);
                sym->SetPara(0.0, CComBSTR(u"H7"), 0.0, 0.0, 1);
                dim->put_Tolerance(CComQIPtr<IKvDbDimTol>(sym));
            } else {
                dim->put_NoteText(CComBSTR(u"4 holes"));
            }
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            int texts = 0;
            for (const std::vector<XYZ>& border : TextBorders(dim)) {
                ASSERT_FALSE(border.empty());
                int inside = 0, corners = 0;
                for (const XYZ& q : border) {
                    inside += q.GetDistToPt(XYZ(0, 0, 0)) < radius ? 1 : 0;
                    ++corners;
                }
                EXPECT_TRUE(inside == 0 || inside == corners)
                    << inside << " of " << corners << ", text " << texts;
                ++texts;
            }
            EXPECT_EQ(texts, fit ? 1 : 3);
            const std::vector<BYTE> first = KvSavedRecord(CComQIPtr<IKvDbObject>(dim));
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            EXPECT_EQ(KvSavedRecord(CComQIPtr<IKvDbObject>(dim)), first) << "generated again";
        }
    }
}

// A value dragged 20 above the centre of a circle of 14 once floated there with nothing to its line: a leader
// runs from the dimension line to the value's box; a value dragged along its line needs none.
TEST_F(RadDimGenerateTest, AValueDraggedAwayIsTiedToItsLineByALeader) {
    m_ipDim->SetTxtAlign(0);
    m_ipDim->SetTxtVPos(0);
    const double a = 150.0 * kPi / 180.0;
    const XYZ arc(14 * std::cos(a), 14 * std::sin(a), 0);
    const struct {
        XYZ dragged;
        bool leader;
    } cases[] = {{XYZ(-4, 20, 0), true}, {XYZ(arc.x * 0.5 + 1.3, arc.y * 0.5 + 2.25, 0), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leader);
        CComPtr<IKvDbDimRad> dim = NewRad(0, 0, arc.x, arc.y, arc.x / 2, arc.y / 2);
        dim->put_DragTxtLoc(1);
        dim->put_TxtLocPt(Pt(c.dragged.x, c.dragged.y));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Piece> leader = LinesTagged(dim, kRadPieceShoulder);
        if (!c.leader) {
            EXPECT_TRUE(leader.empty());
            continue;
        }
        ASSERT_EQ(leader.size(), 1u);
        // One end on the line from the centre to the arc point, the other at the value's box.
        const XYZ& onLine = leader[0].a;
        EXPECT_NEAR(arc.x * onLine.y - arc.y * onLine.x, 0.0, 1e-6);
        EXPECT_LE(onLine.GetDistToPt(XYZ(0, 0, 0)), 14.0 + 1e-6);
        // A value outside the circle is led to from the arc point: the leader stays off the outline.
        EXPECT_TRUE(onLine.IsSame(arc, 1e-6));
        double lo = 1e9, hi = -1e9, bottom = 1e9, top = -1e9;
        for (const std::vector<XYZ>& border : TextBorders(dim))
            for (const XYZ& q : border) {
                lo = std::min(lo, q.x);
                hi = std::max(hi, q.x);
                bottom = std::min(bottom, q.y);
                top = std::max(top, q.y);
            }
        const XYZ& atText = leader[0].b;
        EXPECT_GE(atText.x, lo - 0.5);
        EXPECT_LE(atText.x, hi + 0.5);
        EXPECT_GE(atText.y, bottom - 0.5);
        EXPECT_LE(atText.y, top + 0.5);
    }
}

// A text led out of a small circle moved the location point, which the next generation computed back from
// the text by an ulp off; a framed text on a shoulder crept up by the frame's margin at each generation; a
// text led out of the circle from beyond the centre took the location point with it on the next run. A
// text placed beyond an end (led out by the fit, or put there by the location point, along the line or
// horizontal on a shoulder), generated again and again, keeps the dimension's record and pieces.
TEST_F(RadDimGenerateTest, ATextBeyondAnEndGeneratesTheSameRecordAgain) {
    const struct {
        const char* name;
        SHORT align;
        double radius, deg, loc, off;
        bool frame;
    } cases[] = {
        {"along, led out of a small circle", 0, 3, 37, 1.5, 0, false},
        {"along, led out, framed", 0, 3, 37, 1.5, 0, true},
        {"along, beyond the arc point", 0, 12, 37, 20, 0, false},
        {"along, beyond the centre", 0, 12, 37, -6, 0, false},
        {"horizontal, led out of a small circle", 1, 3, 37, 1.5, 0, false},
        {"horizontal, beyond the arc point", 1, 12, 37, 20, 4, false},
        {"horizontal, beyond the arc point, framed", 1, 12, 113, 20, 4, true},
        {"horizontal, beyond the centre", 1, 12, 37, -6, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtAlign(c.align);
        m_ipDim->SetTxtVPos(0);
        m_ipDim->SetDrawTxtFrm(c.frame ? VARIANT_TRUE : VARIANT_FALSE);
        const double a = c.deg * kPi / 180.0;
        CComPtr<IKvDbDimRad> dim =
            NewRad(0, 0, c.radius * std::cos(a), c.radius * std::sin(a),
                   c.loc * std::cos(a) - c.off * std::sin(a), c.loc * std::sin(a) + c.off * std::cos(a));
        ExpectGeneratesAlike(dim);
    }
}

} // namespace
