// Generation and update of the three-point angular dimension: the pieces for the text inside and outside the
// sweep, sweeps above a half turn, the extension lines, the leader, a location on the vertex, and following
// bound points.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/threept/ThreePtDimFixture.h"

namespace {

using Strings = std::vector<std::string>;
const XYZ kO(0, 0, 0);

class Dim3PtsAngGenTest : public KvThreePtDimTest {
protected:
    static std::size_t Unnumbered(IUnknown* i_ipDim) {
        std::size_t n = 0;
        for (const std::string& p : Pieces(i_ipDim))
            n += p == "-" ? 1 : 0;
        return n;
    }
    CComPtr<IKvDbObject> LineOf(XYZ i_A, XYZ i_B) {
        CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
        CPIDManager::SetSelfPID(line);
        CComQIPtr<IGeLineSeg>(line)->SetCoords(i_A.x, i_A.y, 0, i_B.x, i_B.y, 0);
        return line;
    }
    CComPtr<IKvDbRefPt> Bound(IKvDbObject* i_ipLine, XYZ i_At) {
        CComPtr<IKvDbRefPt> ref = RefPt(i_At.x, i_At.y);
        VARIANT none;
        VariantInit(&none);
        EXPECT_EQ(ref->SetReltnObj(none, i_ipLine), S_OK);
        return ref;
    }
    // An angle between two line entities from the origin along 0 and the given angle, bound to them.
    CComPtr<IKvDbDim3PtsAng> BoundAngle(IKvDbObject* i_ipFirst, IKvDbObject* i_ipSecond, double i_dDeg,
                                        double i_dRadius) {
        CComPtr<IKvDbDim3PtsAng> dim = MakeAng();
        const XYZ loc = Dir(i_dDeg / 2, i_dRadius);
        EXPECT_EQ(dim->SetPara(Bound(i_ipFirst, kO), Bound(i_ipFirst, Dir(0, 10)),
                               Bound(i_ipSecond, Dir(i_dDeg, 10)), Pt(loc.x, loc.y), 0, nullptr, m_ipDim,
                               nullptr, nullptr, nullptr, nullptr, 0),
                  S_OK);
        return dim;
    }
};

TEST_F(Dim3PtsAngGenTest, ArcPiecesByWhereTheTextGoes) {
    struct Case {
        const char* name;
        double deg, radius;
        bool reverse;
        SHORT vpos; // 1: the text on the arc, at its middle
        bool dragOutside;
        Strings coded;
        bool arrows;
    };
    const Case cases[] = {
        {"acute, fits", 60, 30, false, 0, false, {"A2", "A3", "L4", "L5", "T"}, true},
        {"obtuse, fits, reversed", 120, 30, true, 0, false, {"A2", "A3", "L4", "L5", "T"}, true},
        {"reflex, fits", 270, 30, false, 0, false, {"A2", "A3", "L4", "L5", "T"}, true},
        {"too wide at the middle", 30, 4, false, 1, false, {"A2", "A3", "L4", "L5", "T"}, true},
        {"too wide, reversed", 30, 4, true, 1, false, {"A2", "A3", "L4", "L5", "T"}, false},
        {"text dragged outside", 60, 30, false, 0, true, {"A1", "L4", "L5", "T"}, true},
        {"reflex, text dragged outside", 300, 30, false, 0, true, {"A1", "L4", "L5", "T"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetAngTxtVPos(c.vpos);
        CComPtr<IKvDbDim3PtsAng> dim = Angle(c.deg, c.radius);
        dim->put_IsArrowReverse(c.reverse ? VARIANT_TRUE : VARIANT_FALSE);
        if (c.dragOutside) {
            dim->put_DragTxtLoc(1);
            dim->put_TxtLocPt(Pt(Dir(c.deg + 20, c.radius).x, Dir(c.deg + 20, c.radius).y));
        }
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(Coded(dim), c.coded);
        // Terminators inside an arc too short for them are left out.
        EXPECT_EQ(Unnumbered(dim) > 0, c.arrows);
    }
}

// Reversed terminators push the ends out by the dimension-line extension, at most the room left to a half
// turn, so that a sweep above a half turn never turns the stubs into a second arc: the angle, then the arc
// length in the style of its own tests.
TEST_F(Dim3PtsAngGenTest, StubsStopShortOfAHalfTurn) {
    m_ipDim->SetDLExtLen(60.0); // 2 radians at radius 30
    struct Case {
        double deg, stubDeg;
    } const cases[] = {{60, 2 * 180 / kTestPi}, {150, 30}, {270, 90}};
    for (const bool arcLength : {false, true}) {
        if (arcLength) {
            m_ipDim->SetTxtAlign(0);
            m_ipDim->SetTxtVPos(0);
            m_ipDim->SetArcLenStyle(1);
            m_ipDim->SetArcLenSymStyle(0);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(arcLength ? "arc length " : "angle ") + std::to_string(c.deg));
            CComPtr<IKvDbDimension> dim = arcLength ? CComPtr<IKvDbDimension>(Arc(c.deg, 30).p)
                                                    : CComPtr<IKvDbDimension>(Angle(c.deg, 30).p);
            dim->put_IsArrowReverse(VARIANT_TRUE);
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            XYZ start, end;
            ASSERT_TRUE(PieceEnds(dim, kKv3PtsArcAtS, start, end));
            EXPECT_NEAR(DegOf(start), 360 - c.stubDeg, 1e-6);
            ASSERT_TRUE(PieceEnds(dim, kKv3PtsArcAtE, start, end));
            EXPECT_NEAR(DegOf(end), c.deg + c.stubDeg, 1e-6);
        }
    }
}

// The extension lines run along the sides from the style's offset off the side points (0.625, as the linear
// dimensions' do) to past the arc by the overshoot.
TEST_F(Dim3PtsAngGenTest, ExtensionLinesRunFromTheSidePointsPastTheArc) {
    m_ipDim->SetBLOutLen(2.0);
    struct Case {
        double sideLen, radius, to;
    } const cases[] = {{10, 30, 32}, {50, 30, 28}};
    for (const Case& c : cases) {
        CComPtr<IKvDbDim3PtsAng> dim = NewAng(kO, Dir(0, c.sideLen), Dir(60, c.sideLen), Dir(30, c.radius));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        XYZ start, end;
        ASSERT_TRUE(PieceEnds(dim, kKv3PtsExtAtS, start, end));
        EXPECT_NEAR(start.x, c.sideLen + (c.to > c.sideLen ? 0.625 : -0.625), 1e-9);
        EXPECT_NEAR(end.x, c.to, 1e-9);
        ASSERT_TRUE(PieceEnds(dim, kKv3PtsExtAtE, start, end));
        EXPECT_NEAR(end.x, Dir(60, c.to).x, 1e-9);
    }
    m_ipDim->SetLBLOn(VARIANT_FALSE);
    CComPtr<IKvDbDim3PtsAng> dim = Angle(60, 30);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(Coded(dim), (Strings{"A2", "A3", "L5", "T"}));
}

TEST_F(Dim3PtsAngGenTest, TextAlongTheArcAboveIt) {
    const Box box = Measure(u"60.00%d", 3.5);
    CComPtr<IKvDbDim3PtsAng> dim = Angle(60, 30);
    EXPECT_EQ(Text(dim), u"60.00%d");
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const XYZ t = TxtLoc(dim);
    EXPECT_NEAR(std::hypot(t.x, t.y), 30 + box.height / 2 + 1.0, 1e-6);
    EXPECT_NEAR(DegOf(t), 30, 1e-6);
}

// The shoulder under the text runs the text height times the width factor plus half the text width past the
// text centre: the height holds the scales once.
TEST_F(Dim3PtsAngGenTest, ALeaderEndsAtTheArcMiddleWithAShoulder) {
    m_ipDim->SetScale(2.0);
    CComPtr<IKvDbDim3PtsAng> dim = Angle(60, 30);
    dim->put_PaperScale(1.5);
    dim->put_HasTextLeadLn(VARIANT_TRUE);
    dim->put_LocPt(Pt(50, 50));
    dim->put_TxtLocPt(Pt(60, 40));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const Strings coded = Coded(dim);
    ASSERT_GE(coded.size(), 5u);
    EXPECT_EQ(Strings(coded.end() - 5, coded.end()), (Strings{"L6", "L7", "L4", "L5", "T"}));
    EXPECT_NEAR(Loc(dim).x, Dir(30, 50 * std::sqrt(2.0)).x, 1e-6);
    const double h = 3.5 * 2.0 * 1.5;
    const Box box = Measure(u"60.00%d", h);
    XYZ start, end;
    ASSERT_TRUE(PieceEnds(dim, kKv3PtsLeader, start, end));
    EXPECT_NEAR(std::fabs(end.x - 60), h + box.width / 2, 1e-6);
}

// A location on the vertex draws a finite dimension.
TEST_F(Dim3PtsAngGenTest, ALocationOnTheVertexStaysFinite) {
    CComPtr<IKvDbDim3PtsAng> dim = Angle(60, 30);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    dim->put_LocPt(Pt(0, 0));
    dim->put_TxtLocPt(Pt(0, 0));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    Ent(dim)->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    for (double v : {minX, minY, maxX, maxY})
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(Dim3PtsAngGenTest, AnEmptyTextStillGivesTheBox) {
    CComPtr<IKvDbDim3PtsAng> dim = Angle(60, 30);
    // A locked angle beyond what degrees, minutes and seconds write shows nothing; one that is not
    // finite is refused.
    EXPECT_EQ(dim->put_Value(std::nan("")), E_INVALIDARG);
    m_ipDim->SetAngUnit(kKvAngDegMinSec);
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(1e10);
    EXPECT_EQ(Text(dim), u"");
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(Coded(dim), (Strings{"A2", "A3", "L4", "L5"}));
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    Ent(dim)->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    // The extension line past the arc.
    EXPECT_NEAR(maxX, 30 + 1.25, 1e-6);
}

TEST_F(Dim3PtsAngGenTest, UpdateFollowsBoundPointsWhateverTheTextPosition) {
    for (SHORT hpos : {0, 1}) {
        SCOPED_TRACE(hpos);
        m_ipDim->SetTxtHPos(hpos);
        CComPtr<IKvDbObject> first = LineOf(kO, Dir(0, 10)), second = LineOf(kO, Dir(60, 10));
        CComPtr<IKvDbDim3PtsAng> dim = BoundAngle(first, second, 60, 40);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        CComQIPtr<IGeLineSeg>(second)->SetCoords(0, 0, 0, Dir(90, 10).x, Dir(90, 10).y, 0);
        LONG state = 0;
        EXPECT_EQ(Obj(dim)->Update(&state), S_OK);
        EXPECT_EQ(state, 1);
        EXPECT_NEAR(Value(dim), kTestPi / 2, 1e-9);
        EXPECT_NEAR(Loc(dim).x, Dir(45, 40).x, 1e-9);
        EXPECT_NEAR(Loc(dim).y, Dir(45, 40).y, 1e-9);
    }
}

// A dragged text keeps its distance from the vertex and its angle to the side it was nearer to.
TEST_F(Dim3PtsAngGenTest, UpdateKeepsADraggedTextsOffsetFromItsSide) {
    CComPtr<IKvDbObject> first = LineOf(kO, Dir(0, 10)), second = LineOf(kO, Dir(60, 10));
    CComPtr<IKvDbDim3PtsAng> dim = BoundAngle(first, second, 60, 20);
    dim->put_DragTxtLoc(1);
    dim->put_TxtLocPt(Pt(Dir(10, 40).x, Dir(10, 40).y));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComQIPtr<IGeLineSeg>(first)->SetCoords(0, 0, 0, Dir(20, 10).x, Dir(20, 10).y, 0);
    CComQIPtr<IGeLineSeg>(second)->SetCoords(0, 0, 0, Dir(80, 10).x, Dir(80, 10).y, 0);
    LONG state = 0;
    EXPECT_EQ(Obj(dim)->Update(&state), S_OK);
    EXPECT_NEAR(TxtLoc(dim).x, Dir(30, 40).x, 1e-6);
    EXPECT_NEAR(TxtLoc(dim).y, Dir(30, 40).y, 1e-6);
    EXPECT_NEAR(Loc(dim).x, Dir(50, 20).x, 1e-6);
}

} // namespace
