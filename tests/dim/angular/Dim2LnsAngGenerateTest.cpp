// Generation, text, drawing and update of the two-line angular dimension: which pieces come out for the text
// inside, outside and at the middle of the arc, the extension lines, the leader, the angle text, the edit
// marks, and following the lines.
#include "host/dorrin/CPIDManager.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/CKvDbText.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"
#include "src/tolerance/CKvDbDimAngTol.h"
#include "tests/dim/angular/Dim2LnsAngFixture.h"
#include "tests/support/DeviceTrace.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;

XYZ Dir(double i_dDeg, double i_dLen) {
    return XYZ(i_dLen * std::cos(i_dDeg * kPi / 180.0), i_dLen * std::sin(i_dDeg * kPi / 180.0), 0.0);
}

using Strings = std::vector<std::string>;

class Dim2LnsAngGenTest : public KvDim2LnsAngTest {
protected:
    // Lines along 0 and 60 degrees from the origin, segments from a to b, the location at 30 degrees.
    CComPtr<IKvDbDim2LnsAng> Sector(double i_dRadius, double i_dA = 0.0, double i_dB = 50.0) {
        return NewDim(Dir(0, i_dA), Dir(0, i_dB), Dir(60, i_dA), Dir(60, i_dB), Dir(30, i_dRadius));
    }
    static std::u16string Text(IKvDbDimension* i_ipDim) {
        CComBSTR text;
        EXPECT_EQ(i_ipDim->RegenText(&text), S_OK);
        return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str, text.Length());
    }
    static std::size_t Unnumbered(IUnknown* i_ipDim) {
        std::size_t n = 0;
        for (const std::string& p : Pieces(i_ipDim))
            n += p == "-" ? 1 : 0;
        return n;
    }
};

TEST_F(Dim2LnsAngGenTest, ArcPiecesByWhereTheTextGoes) {
    struct Case {
        const char* name;
        double radius;
        bool reverse;
        SHORT vpos; // 1: the text on the arc, at its middle
        bool drag;  // the text dragged to dragAt
        XYZ dragAt;
        Strings coded;
        bool arrows;
    };
    const Case cases[] = {
        {"fits", 30, false, 0, false, {}, {"A2", "A3", "T"}, true},
        {"fits, reversed", 30, true, 0, false, {}, {"A2", "A3", "T"}, true},
        {"too wide at the middle", 3, false, 1, false, {}, {"A2", "A3", "T"}, true},
        // Terminators inside an arc too short for them are left out.
        {"too wide, reversed", 3, true, 1, false, {}, {"A2", "A3", "T"}, false},
        {"too wide off the middle", 3, false, 1, true, Dir(10, 3), {"A1", "T"}, true},
        {"outside the sector", 30, false, 0, true, Dir(135, 30), {"A1", "T"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetAngTxtVPos(c.vpos);
        CComPtr<IKvDbDim2LnsAng> dim = Sector(c.radius);
        dim->put_IsArrowReverse(c.reverse ? VARIANT_TRUE : VARIANT_FALSE);
        if (c.drag) {
            dim->put_DragTxtLoc(1);
            dim->put_TxtLocPt(Pt(c.dragAt.x, c.dragAt.y));
        }
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(Coded(dim), c.coded);
        EXPECT_EQ(Unnumbered(dim) > 0, c.arrows);
    }
}

// The nearest and the farthest distance of a convex outline from the origin.
std::pair<double, double> DistanceRange(const KvTextBorder& i_Corners) {
    double nearest = 1e300, farthest = 0.0;
    const XYZ& c0 = i_Corners[0];
    const XYZ& c1 = i_Corners[1];
    const XYZ& c2 = i_Corners[2];
    const double turn = (c1.x - c0.x) * (c2.y - c1.y) - (c1.y - c0.y) * (c2.x - c1.x);
    bool inside = true;
    for (std::size_t i = 0; i < i_Corners.size(); ++i) {
        const XYZ& a = i_Corners[i];
        const XYZ& b = i_Corners[(i + 1) % i_Corners.size()];
        farthest = std::max(farthest, std::hypot(a.x, a.y));
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0.0 ? std::clamp(-(a.x * dx + a.y * dy) / len2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(a.x + t * dx, a.y + t * dy));
        // The origin lies on the inner side of every edge when it is inside the outline.
        inside = inside && (a.x * dy - a.y * dx) * turn > 0.0;
    }
    return {inside ? 0.0 : nearest, farthest};
}

// A text that stands off the arc (above or below it by the style) clears it along its whole box, in the
// upper sectors and in the lower ones where it is turned to read and stands on the centre side; so the arc is
// drawn whole, in one or two pieces that meet under the text. A text too wide for the inside of a small arc
// stands outside it.
TEST_F(Dim2LnsAngGenTest, ATextBesideTheArcLeavesItWhole) {
    const double gap = 1.0;
    struct Case {
        const char* name;
        double a, b; // the two lines' directions in degrees
        SHORT vpos;
    };
    const Case cases[] = {
        {"lower, above", 200, 340, 0},
        {"lower, below", 200, 340, 2},
        {"upper, above", 20, 160, 0},
        {"upper, below", 20, 160, 2},
    };
    for (double r : {12.0, 30.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " r " << r);
            m_ipDim->SetAngTxtVPos(c.vpos);
            const double mid = (c.a + c.b) / 2.0;
            CComPtr<IKvDbDim2LnsAng> dim =
                NewDim(Dir(c.a, 0), Dir(c.a, 60), Dir(c.b, 0), Dir(c.b, 60), Dir(mid, r));
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            double sweep = 0.0;
            bool text = false;
            for (const DimPiece& p : DispPieces(dim)) {
                if (CComQIPtr<IKvDbText> entity(p.ipEnt); entity != nullptr) {
                    LONG_PTR border = 0;
                    entity->GetBorder(&border);
                    ASSERT_NE(border, 0);
                    // Wholly inside or wholly outside the arc's circle, about the gap off it (the drawn rows
                    // are a little wider than the measured box the placement uses).
                    const auto [nearest, farthest] =
                        DistanceRange(*reinterpret_cast<const KvTextBorder*>(border));
                    EXPECT_TRUE(farthest < r - 0.9 * gap || nearest > r + 0.9 * gap)
                        << nearest << " " << farthest;
                    text = true;
                } else if (CComQIPtr<IGeArc> arc(p.ipEnt); arc != nullptr && p.lCode != 0) {
                    double along = 0.0;
                    arc->GetSweepAng(&along);
                    sweep += along;
                }
            }
            EXPECT_TRUE(text);
            // The pieces add up to the whole arc: nothing of it is cut away.
            EXPECT_GE(sweep, (c.b - c.a) * kPi / 180.0 - 1e-6);
        }
    }
}

TEST_F(Dim2LnsAngGenTest, OmittedArrowsOutsideAndHalvesThatAreOff) {
    m_ipDim->SetAngTxtVPos(1);
    m_ipDim->SetOmitArrow(VARIANT_TRUE);
    CComPtr<IKvDbDim2LnsAng> dim = Sector(3);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(Pieces(dim), (Strings{"A2", "A3", "T"}));
    m_ipDim->SetOmitArrow(VARIANT_FALSE);
    m_ipDim->SetAngTxtVPos(0);
    m_ipDim->SetRDLOn(VARIANT_FALSE);
    CComPtr<IKvDbDim2LnsAng> half = Sector(30);
    ASSERT_EQ(Ent(half)->Generate(), S_OK);
    EXPECT_EQ(Coded(half), (Strings{"A2", "T"}));
    const std::size_t oneArrow = Unnumbered(half);
    m_ipDim->SetRDLOn(VARIANT_TRUE);
    CComPtr<IKvDbDim2LnsAng> both = Sector(30);
    ASSERT_EQ(Ent(both)->Generate(), S_OK);
    EXPECT_EQ(Unnumbered(both), 2 * oneArrow);
}

TEST_F(Dim2LnsAngGenTest, ExtensionLinesWhereTheArcEndsOffTheSegments) {
    struct Case {
        const char* name;
        double a, b;
        bool leftOn;
        Strings coded;
    };
    const Case cases[] = {
        {"segments reach the arc", 0, 50, true, {"A2", "A3", "T"}},
        {"segments end before the arc", 5, 10, true, {"A2", "A3", "L4", "L5", "T"}},
        {"segments beyond the arc", 40, 50, true, {"A2", "A3", "L4", "L5", "T"}},
        {"first extension off", 5, 10, false, {"A2", "A3", "L5", "T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetLBLOn(c.leftOn ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbDim2LnsAng> dim = Sector(30, c.a, c.b);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(Coded(dim), c.coded);
    }
    // The extension line runs from the segment's near end to the arc and past it by the overshoot: outwards
    // from segments inside the arc, towards the centre from segments beyond it.
    m_ipDim->SetLBLOn(VARIANT_TRUE);
    m_ipDim->SetBLOutLen(2.0);
    struct Reach {
        double a, b, from, to;
    } const reaches[] = {{5, 10, 10, 32}, {40, 50, 40, 28}};
    for (const Reach& r : reaches) {
        CComPtr<IKvDbDim2LnsAng> dim = Sector(30, r.a, r.b);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        XYZ start, end;
        ASSERT_TRUE(PieceEnds(dim, kKv2LnsAngExtAtE1, start, end));
        EXPECT_NEAR(start.x, r.from, 1e-9);
        EXPECT_NEAR(end.x, r.to, 1e-9);
        EXPECT_NEAR(end.y, 0.0, 1e-9);
    }
}

TEST_F(Dim2LnsAngGenTest, TextPlaceByAlignmentAndSide) {
    const double h = 3.5;
    const Box box = Measure(u"60.00%d", h);
    // Along the arc above it: the text centre half its height and the gap beyond the arc, turned along it.
    CComPtr<IKvDbDim2LnsAng> along = Sector(30);
    ASSERT_EQ(Ent(along)->Generate(), S_OK);
    const XYZ t = TxtLoc(along);
    EXPECT_NEAR(std::hypot(t.x, t.y), 30 + box.height / 2 + 1.0, 1e-6);
    // Horizontal above the arc at 30 degrees: up by half the height and right by half the width.
    m_ipDim->SetAngTxtAlign(1);
    CComPtr<IKvDbDim2LnsAng> flat = Sector(30);
    ASSERT_EQ(Ent(flat)->Generate(), S_OK);
    const XYZ base = Dir(30, 31);
    EXPECT_NEAR(TxtLoc(flat).x, base.x + box.width / 2, 1e-6);
    EXPECT_NEAR(TxtLoc(flat).y, base.y + box.height / 2, 1e-6);
    // Automatic alignment resolves per generation and leaves the dimension's style as it was.
    m_ipDim->SetAngTxtAlign(2);
    CComPtr<IKvDbDim2LnsAng> automatic = Sector(30);
    ASSERT_EQ(Ent(automatic)->Generate(), S_OK);
    EXPECT_NEAR(TxtLoc(automatic).x, t.x, 1e-6);
    SHORT align = 0;
    m_ipDim->GetAngTxtAlign(&align);
    EXPECT_EQ(align, 2);
}

TEST_F(Dim2LnsAngGenTest, ALeaderEndsAtTheArcMiddle) {
    CComPtr<IKvDbDim2LnsAng> dim = Sector(30);
    dim->put_HasTextLeadLn(VARIANT_TRUE);
    dim->put_TxtLocPt(Pt(-30, 40));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const Strings coded = Coded(dim);
    EXPECT_EQ(coded, (Strings{"A1", "L6", "L7", "T"}));
    EXPECT_NEAR(Loc(dim).x, Dir(30, 30).x, 1e-9);
    EXPECT_NEAR(Loc(dim).y, Dir(30, 30).y, 1e-9);
}

TEST_F(Dim2LnsAngGenTest, AnEmptyTextStillGivesTheBox) {
    CComPtr<IKvDbDim2LnsAng> dim = Sector(30);
    // A locked angle beyond what degrees, minutes and seconds write shows nothing; one that is not
    // finite is refused.
    EXPECT_EQ(dim->put_Value(std::nan("")), E_INVALIDARG);
    m_ipDim->SetAngUnit(kKvAngDegMinSec);
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(1e10);
    EXPECT_EQ(Text(dim), u"");
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(Pieces(dim).size(), Coded(dim).size() + 2);
    EXPECT_EQ(Coded(dim), (Strings{"A2", "A3"}));
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    Ent(dim)->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    // The arc with its terminators.
    EXPECT_NEAR(maxX, 30, 0.5);
    EXPECT_NEAR(maxY, Dir(60, 30).y, 0.5);
    EXPECT_LT(minX, maxX);
}

TEST_F(Dim2LnsAngGenTest, AToleranceDrawsNoFrame) {
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    CComPtr<IKvDbDim2LnsAng> framed = Sector(30);
    ASSERT_EQ(Ent(framed)->Generate(), S_OK);
    m_ipDim->SetDrawTxtFrm(VARIANT_FALSE);
    CComPtr<IKvDbDim2LnsAng> plain = Sector(30);
    ASSERT_EQ(Ent(plain)->Generate(), S_OK);
    EXPECT_EQ(Unnumbered(framed), Unnumbered(plain) + 4);
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    CComPtr<IKvDbDimAngTol> tol;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimAngTol, &tol), S_OK);
    tol->SetPara(0, 30, 0, 0, -15, 0);
    CComPtr<IKvDbDim2LnsAng> tolerated = Sector(30);
    tolerated->put_Tolerance(tol);
    ASSERT_EQ(Ent(tolerated)->Generate(), S_OK);
    EXPECT_EQ(Unnumbered(tolerated), Unnumbered(plain));
}

TEST_F(Dim2LnsAngGenTest, TheAngleText) {
    CComPtr<IKvDbDim2LnsAng> dim = Sector(30);
    EXPECT_EQ(Text(dim), u"60.00%d");
    dim->put_Prefix(CComBSTR(u"<"));
    dim->put_Postfix(CComBSTR(u">"));
    EXPECT_EQ(Text(dim), u"<60.00%d>");
    // Degrees, minutes and seconds.
    m_ipDim->SetAngUnit(1);
    CComPtr<IKvDbDim2LnsAng> dms = NewDim(Dir(0, 5), Dir(0, 50), Dir(30.5, 5), Dir(30.5, 50), Dir(15, 20));
    EXPECT_EQ(Text(dms), u"30%d30'");
    // An angle tolerance after the angle, as the tolerance writes it.
    CComPtr<IKvDbDimAngTol> tol;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimAngTol, &tol), S_OK);
    tol->SetPara(0, 30, 0, 0, -15, 0);
    dms->put_Tolerance(tol);
    CComBSTR expect(u"30%d30'");
    tol->AddAngTolText(m_ipDim, &expect, VARIANT_FALSE);
    EXPECT_EQ(Text(dms), std::u16string(expect.m_str, expect.Length()));
    EXPECT_NE(Text(dms), u"30%d30'");
    // The alternate value in brackets behind.
    m_ipDim->SetAngUnit(0);
    m_ipDim->SetDispAltUnit(VARIANT_TRUE);
    m_ipDim->SetAltValPlace(0);
    CComPtr<IKvDbDim2LnsAng> alt = Sector(30);
    const std::u16string withAlt = Text(alt);
    EXPECT_EQ(withAlt.substr(0, 8), u"60.00%d[");
    EXPECT_EQ(withAlt.back(), u']');
    // A typed text comes back as it is.
    alt->put_Text(CComBSTR(u"typed"));
    EXPECT_EQ(Text(alt), u"typed");
}

TEST_F(Dim2LnsAngGenTest, DrawingLeavesTheEntityAlone) {
    CComPtr<IKvDbDim2LnsAng> dim = Sector(30);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    KvTestDevice<CKvRecordingDevice> plainDev;
    plainDev->SetShowMarkFlag(TRUE);
    EXPECT_EQ(Ent(dim)->Draw(plainDev.Itf()), S_OK);
    const std::size_t plain = plainDev.Obj().GetTrace().size();
    // A locked value that differs from the measured one: marks are drawn, the value is kept.
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(2.0);
    const std::vector<BYTE> before = Saved(dim);
    KvTestDevice<CKvRecordingDevice> marked;
    marked->SetShowMarkFlag(TRUE);
    EXPECT_EQ(Ent(dim)->Draw(marked.Itf()), S_OK);
    EXPECT_GT(marked.Obj().GetTrace().size(), plain);
    EXPECT_NEAR(Value(dim), 2.0, 1e-12);
    EXPECT_EQ(Saved(dim), before);
    // No marks without the device's flag.
    KvTestDevice<CKvRecordingDevice> quiet;
    quiet->SetShowMarkFlag(FALSE);
    EXPECT_EQ(Ent(dim)->Draw(quiet.Itf()), S_OK);
    EXPECT_EQ(quiet.Obj().GetTrace().size(), plain);
}

TEST_F(Dim2LnsAngGenTest, UpdateFollowsTheLines) {
    for (SHORT hpos : {0, 1}) {
        SCOPED_TRACE(hpos);
        m_ipDim->SetTxtHPos(hpos);
        CComPtr<IKvDbDim2LnsAng> dim = Sector(30);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        // The second line turns to 90 degrees.
        CComPtr<IKvDbRefPt> rs, re;
        dim->get_RSPt(&rs);
        dim->get_REPt(&re);
        rs->SetCalcPt(Pt(0, 5));
        re->SetCalcPt(Pt(0, 50));
        LONG state = 0;
        EXPECT_EQ(Obj(dim)->Update(&state), S_OK);
        EXPECT_EQ(state, 1);
        EXPECT_NEAR(Value(dim), kPi / 2, 1e-9);
        EXPECT_NEAR(Loc(dim).x, Dir(45, 30).x, 1e-6);
        EXPECT_NEAR(Loc(dim).y, Dir(45, 30).y, 1e-6);
    }
}

TEST_F(Dim2LnsAngGenTest, UpdateKeepsADraggedTextsOffsetFromItsEnd) {
    // Two line entities along 0 and 60 degrees, the dimension's points bound to their ends.
    auto lineOf = [&](XYZ a, XYZ b) {
        CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
        CPIDManager::SetSelfPID(line);
        CComQIPtr<IGeLineSeg>(line)->SetCoords(a.x, a.y, 0, b.x, b.y, 0);
        return line;
    };
    auto bound = [&](IKvDbObject* line, XYZ at) {
        CComPtr<IKvDbRefPt> ref = RefPt(at.x, at.y);
        VARIANT none;
        VariantInit(&none);
        EXPECT_EQ(ref->SetReltnObj(none, line), S_OK);
        return ref;
    };
    CComPtr<IKvDbObject> first = lineOf(Dir(0, 5), Dir(0, 50)), second = lineOf(Dir(60, 5), Dir(60, 50));
    CComPtr<IKvDbDim2LnsAng> dim = Make();
    ASSERT_EQ(dim->SetPara(bound(first, Dir(0, 5)), bound(first, Dir(0, 50)), bound(second, Dir(60, 5)),
                           bound(second, Dir(60, 50)), Pt(Dir(30, 30).x, Dir(30, 30).y), 0, nullptr, m_ipDim,
                           nullptr, nullptr, nullptr, nullptr, 1),
              S_OK);
    dim->put_TxtLocPt(Pt(Dir(10, 40).x, Dir(10, 40).y));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // Both lines turn by 20 degrees about the origin.
    CComQIPtr<IGeLineSeg>(first)->SetCoords(Dir(20, 5).x, Dir(20, 5).y, 0, Dir(20, 50).x, Dir(20, 50).y, 0);
    CComQIPtr<IGeLineSeg>(second)->SetCoords(Dir(80, 5).x, Dir(80, 5).y, 0, Dir(80, 50).x, Dir(80, 50).y, 0);
    LONG state = 0;
    EXPECT_EQ(Obj(dim)->Update(&state), S_OK);
    EXPECT_NEAR(TxtLoc(dim).x, Dir(30, 40).x, 1e-6);
    EXPECT_NEAR(TxtLoc(dim).y, Dir(30, 40).y, 1e-6);
    EXPECT_NEAR(Loc(dim).x, Dir(50, 30).x, 1e-6);
    EXPECT_NEAR(Loc(dim).y, Dir(50, 30).y, 1e-6);
    EXPECT_NEAR(Value(dim), kPi / 3, 1e-9);
}

TEST_F(Dim2LnsAngGenTest, UpdateOnParallelLinesKeepsThePoints) {
    CComPtr<IKvDbDim2LnsAng> dim = Sector(30);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const XYZ loc = Loc(dim);
    CComPtr<IKvDbRefPt> rs, re;
    dim->get_RSPt(&rs);
    dim->get_REPt(&re);
    rs->SetCalcPt(Pt(0, 5));
    re->SetCalcPt(Pt(10, 5));
    LONG state = 1;
    EXPECT_EQ(Obj(dim)->Update(&state), S_FALSE);
    EXPECT_EQ(state, 0);
    EXPECT_NEAR(Loc(dim).x, loc.x, 1e-12);
    EXPECT_TRUE(Pieces(dim).empty());
}

} // namespace

namespace {

// Unchanged lines in every orientation: the arc end on the first line is recognised also where its angle to
// the line comes out a hair below a full turn, so the location stays where it was.
TEST_F(Dim2LnsAngGenTest, UpdateWithUnchangedLinesKeepsTheLocationInEveryOrientation) {
    for (int step = 0; step < 360; step += 3) {
        const double a = step + 0.37;
        SCOPED_TRACE(a);
        CComPtr<IKvDbDim2LnsAng> dim =
            NewDim(Dir(a, 5), Dir(a, 50), Dir(a + 60, 5), Dir(a + 60, 50), Dir(a + 30, 30));
        const XYZ loc = Loc(dim);
        LONG state = 0;
        ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
        ASSERT_NEAR(Loc(dim).x, loc.x, 1e-6);
        ASSERT_NEAR(Loc(dim).y, loc.y, 1e-6);
    }
}

} // namespace
