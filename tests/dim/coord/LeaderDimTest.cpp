// The leader: its interface (points, flag, SetPara, the point collection), its record, copy, transforms and
// relations, its property sheet, its generation (legs, arrowhead, shoulder and text rows) and editing (the
// text point carrying the end point, the grips).
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/ICoord.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvOriginMarker.h"
#include "host/idl/IMatrix.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimChamfer.h"
#include "src/dim/coord/CKvDbDimLeader.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/coord/LeaderDimFixture.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>
#include <cstring>

namespace {

using LeaderDimTest = KvLeaderDimTest;

template <class V>
std::vector<BYTE> Bytes(V i_Value) {
    std::vector<BYTE> b(sizeof(V));
    std::memcpy(b.data(), &i_Value, sizeof(V));
    return b;
}

std::vector<BYTE> Tail(const std::vector<BYTE>& i_Record, std::size_t i_n) {
    return std::vector<BYTE>(i_Record.end() - static_cast<std::ptrdiff_t>(i_n), i_Record.end());
}

LONG ColourOf(IUnknown* i_ipPiece) {
    CComPtr<IKvAttribData> att;
    CComQIPtr<IKvDbEntity>(i_ipPiece)->GetAttData(&att);
    CComPtr<IKvColor> colour;
    if (att != nullptr)
        att->get_Color(&colour);
    LONG rgb = -1;
    if (colour != nullptr)
        colour->get_Color(&rgb);
    return rgb;
}

TEST_F(LeaderDimTest, ANewLeaderHoldsThreePointsTogether) {
    CComPtr<IKvDbDimLeader> dim;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimLeader, &dim), S_OK);
    const std::vector<XYZ> pts = PointsOf(dim);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_TRUE(pts[0] == pts[1] && pts[1] == pts[2]);
    LONG type = 0;
    EXPECT_EQ(dim->GetType(&type), S_OK);
    EXPECT_EQ(type, kDimTypeLeader);
    // The flag takes -1 and 0 only and reads as -1 or 0.
    VARIANT_BOOL vb = 7;
    dim->put_HasLeadLine(1);
    dim->get_HasLeadLine(&vb);
    EXPECT_EQ(vb, VARIANT_FALSE);
    dim->put_HasLeadLine(VARIANT_TRUE);
    dim->get_HasLeadLine(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);
    // The collection getter hands out the leader's own; the setter keeps copies.
    CComPtr<IKvIXYZColl> given = Coll({{1, 1, 0}, {2, 2, 0}});
    ASSERT_EQ(dim->put_PtColl(given), S_OK);
    CComPtr<IXYZ> head;
    given->GetHead(&head);
    head->PutXYZ(9, 9, 0);
    EXPECT_TRUE(XYNear(PointsOf(dim)[0], 1, 1));
    CComPtr<IKvIXYZColl> own;
    ASSERT_EQ(dim->get_PtColl(&own), S_OK);
    CComPtr<IXYZ> ownHead;
    own->GetHead(&ownHead);
    ownHead->PutXYZ(5, 5, 0);
    EXPECT_TRUE(XYNear(PointsOf(dim)[0], 5, 5));
    EXPECT_EQ(dim->put_PtColl(nullptr), S_FALSE);
    for (auto get : {&IKvDbDimLeader::get_MidFstPt, &IKvDbDimLeader::get_EPt})
        EXPECT_EQ((dim.p->*get)(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_PtColl(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_SPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_BaseValue(nullptr), E_INVALIDARG);
}

// Which fault it pins: SetPara stored whatever it was given, one argument after another.
TEST_F(LeaderDimTest, SetParaRefusesMissingArgumentsBeforeAnyChange) {
    CComPtr<IKvDbDimLeader> dim = NewLeader({0, 0, 0}, {{10, 10, 0}, {20, 10, 0}}, {25, 10, 0}, u"A");
    const std::vector<BYTE> before = Saved(dim);
    CComPtr<IKvDbRefPt> s = RefPt(1, 1);
    CComPtr<IXYZ> p = Pt(3, 3);
    EXPECT_EQ(dim->SetPara(nullptr, p, p, CComBSTR(u"B"), m_ipDim, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->SetPara(s, nullptr, p, CComBSTR(u"B"), m_ipDim, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->SetPara(s, p, nullptr, CComBSTR(u"B"), m_ipDim, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->SetPara(s, p, Pt(std::nan(""), 0), CComBSTR(u"B"), m_ipDim, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
    // Only the tail takes the end point; a null text is "".
    ASSERT_EQ(dim->SetPara(s, p, Pt(4, 3), nullptr, m_ipDim, 5, nullptr), S_OK);
    const std::vector<XYZ> pts = PointsOf(dim);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(XYNear(pts[0], 10, 10) && XYNear(pts[1], 3, 3));
    EXPECT_EQ(TextOf(dim), u"");
    VARIANT_BOOL vb = 0;
    dim->get_HasLeadLine(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);
}

TEST_F(LeaderDimTest, PointSettersFollowAGeneratedLeader) {
    CComPtr<IKvDbDimLeader> dim =
        NewLeader({0, 0, 0}, {{10, 10, 0}, {10, 10, 0}, {30, 10, 0}}, {40, 10, 0}, u"");
    // Not generated: the first point moves alone, as given.
    ASSERT_EQ(dim->put_MidFstPt(Pt(20, 0)), S_OK);
    EXPECT_TRUE(XYNear(PointsOf(dim)[0], 20, 0) && XYNear(PointsOf(dim)[1], 10, 10));
    dim->put_MidFstPt(Pt(10, 10));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // Generated: onto the foot on the first leg (the line y = x), and the second point joins it.
    ASSERT_EQ(dim->put_MidFstPt(Pt(4, 0)), S_OK);
    EXPECT_TRUE(XYNear(PointsOf(dim)[0], 2, 2) && XYNear(PointsOf(dim)[1], 2, 2));
    // Coinciding middle points move together once generated.
    ASSERT_EQ(dim->put_MidSndPt(Pt(5, 8)), S_OK);
    EXPECT_TRUE(XYNear(PointsOf(dim)[0], 5, 8) && XYNear(PointsOf(dim)[1], 5, 8));
    // The end point takes every point on it along, and the text point its height.
    dim->put_PtColl(Coll({{5, 8, 0}, {30, 10, 0}, {30, 10, 0}}));
    ASSERT_EQ(dim->put_EPt(Pt(33, 14)), S_OK);
    const std::vector<XYZ> pts = PointsOf(dim);
    EXPECT_TRUE(XYNear(pts[0], 5, 8) && XYNear(pts[1], 33, 14) && XYNear(pts[2], 33, 14));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 40, 14));
    for (auto put : {&IKvDbDimLeader::put_MidFstPt, &IKvDbDimLeader::put_MidSndPt, &IKvDbDimLeader::put_EPt})
        EXPECT_EQ((dim.p->*put)(nullptr), E_INVALIDARG);
    // A leader without points refuses the point accessors and changes nothing.
    dim->put_PtColl(Coll({}));
    const std::vector<BYTE> empty = Saved(dim);
    CComPtr<IXYZ> pt;
    EXPECT_EQ(dim->get_EPt(&pt), E_UNEXPECTED);
    EXPECT_EQ(dim->put_EPt(Pt(1, 1)), E_UNEXPECTED);
    EXPECT_EQ(dim->put_MidFstPt(Pt(1, 1)), E_UNEXPECTED);
    EXPECT_EQ(Saved(dim), empty);
}

TEST_F(LeaderDimTest, TheRecordHoldsTheStartPointThePointsAndTheFlag) {
    CComPtr<IKvDbDimLeader> dim = NewLeader(
        {1, 2, 0}, {{3, 4, 0}, {5, 6, 0}, {7, 8, 0}, {9, 10, 0}, {11, 12, 0}}, {20, 12, 0}, u"A^/B");
    dim->put_HasLeadLine(VARIANT_TRUE);
    const std::vector<BYTE> record = Saved(dim);
    std::vector<BYTE> tail = Bytes(ULONG(5));
    for (const XYZ& p : PointsOf(dim)) {
        for (double v : {p.x, p.y, p.z}) {
            const std::vector<BYTE> b = Bytes(v);
            tail.insert(tail.end(), b.begin(), b.end());
        }
    }
    const std::vector<BYTE> flag = Bytes(LONG(1));
    tail.insert(tail.end(), flag.begin(), flag.end());
    // The native leader writes no proxy record: its data block ends the record.
    EXPECT_EQ(Tail(record, tail.size()), tail);
    CComPtr<IKvDbDimLeader> loaded;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimLeader, &loaded), S_OK);
    Obj(loaded)->Validate(TRUE, nullptr);
    ASSERT_EQ(LoadInto(loaded, record), S_OK);
    EXPECT_EQ(Saved(loaded), record);
    EXPECT_TRUE(XYNear(StartOf(loaded), 1, 2));
    EXPECT_EQ(PointsOf(loaded).size(), 5u);
    EXPECT_TRUE(XYNear(PointsOf(loaded)[4], 11, 12));

    // A count of 0 loads an empty collection, and such a leader generates from its start point alone.
    std::vector<BYTE> none(record.begin(), record.end() - static_cast<std::ptrdiff_t>(tail.size()));
    for (const std::vector<BYTE>& part : {Bytes(ULONG(0)), Bytes(LONG(0))})
        none.insert(none.end(), part.begin(), part.end());
    // The data block's length follows the 25-byte header and the extension flag.
    ULONG length = 0;
    std::memcpy(&length, none.data() + 26, sizeof(length));
    length -= static_cast<ULONG>(record.size() - none.size());
    std::memcpy(none.data() + 26, &length, sizeof(length));
    ASSERT_EQ(LoadInto(loaded, none), S_OK);
    EXPECT_TRUE(PointsOf(loaded).empty());
    EXPECT_EQ(Ent(loaded)->Generate(), S_OK);

    // Every cut and a count the stream cannot hold are refused with the leader unchanged.
    CComPtr<IKvDbDimLeader> target = NewLeader({0, 0, 0}, {{8, 8, 0}}, {9, 8, 0}, u"T");
    const std::vector<BYTE> kept = Saved(target);
    ExpectEveryCutRefused(target, record, kept, 7, 120);
    ExpectFlipsWholeOrRefused(target, record, 140, 11);
    std::vector<BYTE> huge = record;
    const std::vector<BYTE> count = Bytes(ULONG(0x7FFFFFFF));
    std::copy(count.begin(), count.end(), huge.end() - static_cast<std::ptrdiff_t>(tail.size()));
    EXPECT_TRUE(FAILED(LoadInto(target, huge)));
    EXPECT_EQ(Saved(target), kept);
}

TEST_F(LeaderDimTest, CopiesTransformsAndFollowsWhatItIsBoundTo) {
    CComPtr<IKvDbObject> circle = Circle(0, 0, 10);
    CComPtr<IKvDbDimLeader> dim =
        NewLeaderOn(BoundPt(10, 0, circle), {{20, 10, 0}, {30, 10, 0}}, {35, 10, 0}, u"NOTE");
    dim->put_HasLeadLine(VARIANT_TRUE);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // A copy saves as the original but for its identity; a chamfer is no leader.
    CComPtr<IKvDbDimLeader> copy;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimLeader, &copy), S_OK);
    ASSERT_EQ(Obj(copy)->CopyFrom(Obj(dim)), S_OK);
    EXPECT_EQ(PointsOf(copy).size(), 2u);
    EXPECT_TRUE(XYNear(PointsOf(copy)[1], 30, 10));
    EXPECT_EQ(TextOf(copy), u"NOTE");
    VARIANT_BOOL vb = 0;
    copy->get_HasLeadLine(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);
    // Which fault it pins: a copy of a generated leader whose points changed since took the text point
    // through its own setter after the points, and so moved the end point along the last leg.
    CComPtr<IKvDbDimLeader> source = NewLeader({0, 0, 0}, {{10, 10, 0}, {30, 20, 0}}, {40, 20, 0}, u"S");
    ASSERT_EQ(Ent(source)->Generate(), S_OK);
    source->put_PtColl(Coll({{10, 10, 0}, {30, 25, 0}}));
    CComPtr<IKvDbDimLeader> target;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimLeader, &target), S_OK);
    ASSERT_EQ(Obj(target)->CopyFrom(Obj(source)), S_OK);
    EXPECT_TRUE(XYNear(EndOf(target), 30, 25));
    EXPECT_TRUE(XYNear(Get(target, &IKvDbDimension::get_LocPt), 40, 20));
    CComPtr<IKvDbDimChamfer> chamfer = NewChamfer({0, 0, 0}, {5, 5, 0}, {9, 5, 0}, 2, 45);
    const std::vector<BYTE> before = Saved(copy);
    EXPECT_EQ(Obj(copy)->CopyFrom(Obj(chamfer)), S_FALSE);
    EXPECT_EQ(Saved(copy), before);

    // Moved, turned, scaled and mirrored: every point follows.
    struct Case {
        const char* name;
        std::function<void(IKvDbEntity*)> op;
        XYZ end;
    } cases[] = {
        {"moved", [&](IKvDbEntity* e) { e->Move(Pt(0, 0), Pt(1, 2)); }, {31, 12, 0}},
        {"turned", [&](IKvDbEntity* e) { e->Rotate(Pt(0, 0), kHalfPi); }, {-10, 30, 0}},
        {"scaled", [&](IKvDbEntity* e) { e->Scale(Pt(0, 0), 2.0); }, {60, 20, 0}},
        {"mirrored", [&](IKvDbEntity* e) { e->Mirror(Pt(0, 0), Pt(1, 0), nullptr); }, {30, -10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimLeader> d = NewLeader({10, 0, 0}, {{20, 10, 0}, {30, 10, 0}}, {35, 10, 0}, u"N");
        c.op(Ent(d));
        EXPECT_TRUE(XYNear(EndOf(d), c.end.x, c.end.y));
    }

    // The start point follows the circle it is bound to.
    CComQIPtr<IGeCircle>(circle)->SetCenRad(Pt(5, 0), 10);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_TRUE(XYNear(StartOf(dim), 15, 0));
    EXPECT_TRUE(XYNear(Lines(dim)[0].a, 15, 0));
    CComPtr<IKvDbReltnColl> rel = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_EQ(Obj(dim)->GetRelations(0x80000000, rel), S_OK);
    ULONG n = 0;
    rel->GetCount(&n);
    EXPECT_GE(n, 1u);
}

TEST_F(LeaderDimTest, LegsCountOnlyTheLegsMadeAndTheShoulderTakesTheNext) {
    struct Case {
        const char* name;
        std::vector<XYZ> pts;
        std::vector<LONG> codes;
    } cases[] = {
        {"three legs", {{10, 10, 0}, {20, 10, 0}, {30, 20, 0}}, {1, 2, 3, 4}},
        {"a repeated point", {{10, 10, 0}, {10, 10, 0}, {30, 20, 0}}, {1, 2, 3}},
        {"every point on the start", {{0, 0, 0}, {0, 0, 0}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimLeader> dim = NewLeader({0, 0, 0}, c.pts, {40, 20, 0}, u"AB");
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(LineCodes(dim), c.codes);
    }
}

// The first row goes where a text above the shoulder goes; the second row is its mirror image across the
// shoulder, which runs half the wider row beyond the text point.
TEST_F(LeaderDimTest, TextRowsAboveOnAndBelowTheShoulder) {
    const double h = 3.5, gap = 1.0;
    const double w1 = Measure(u"UPPER", h).width, w2 = Measure(u"LOW", h).width;
    const double boxTwo = Measure(u"UPPER^/LOW", h).height, boxOne = Measure(u"UPPER", h).height,
                 boxLow = Measure(u"^/LOW", h).height;
    struct Case {
        const char* name;
        SHORT vpos;
        const char16_t* text;
        double row1Y;
        std::vector<double> row2Y;
        double shoulderEndX;
    } cases[] = {
        {"two rows on the line",
         1,
         u"UPPER^/LOW",
         20 + gap + boxTwo / 2,
         {20 - gap - boxTwo / 2},
         40 + w1 / 2},
        {"one row on the line", 1, u"UPPER", 20, {}, 40 - w1 / 2},
        {"one row above", 0, u"UPPER", 20 + gap + boxOne / 2, {}, 40 + w1 / 2},
        {"one row below", 2, u"UPPER", 20 - gap - boxOne / 2, {}, 40 + w1 / 2},
        {"a second row only, below",
         0,
         u"^/LOW",
         20 + gap + boxLow / 2,
         {20 - gap - boxLow / 2},
         40 + w2 / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimLeader> dim = NewLeader({0, 0, 0}, {{20, 20, 0}, {30, 20, 0}}, {40, 20, 0}, c.text);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Row> rows = Rows(dim);
        std::vector<Piece> shoulder = LinesTagged(dim, 3);
        ASSERT_EQ(shoulder.size(), 1u);
        EXPECT_TRUE(XYNear(shoulder[0].a, 30, 20));
        EXPECT_TRUE(XYNear(shoulder[0].b, c.shoulderEndX, 20));
        ASSERT_EQ(rows.size(), (c.text[0] == u'^' ? 0u : 1u) + c.row2Y.size());
        if (c.text[0] != u'^') {
            EXPECT_TRUE(XYNear(rows[0].at, 40, c.row1Y));
            EXPECT_EQ(rows[0].text, std::u16string(c.text).substr(0, 5));
        }
        if (!c.row2Y.empty()) {
            EXPECT_TRUE(XYNear(rows.back().at, 40, c.row2Y[0]));
            EXPECT_EQ(rows.back().text, u"LOW");
        }
        EXPECT_NEAR(Get(dim, &IKvDbDimension::get_TxtLocPt).y, c.row1Y, 1e-9);
    }
}

TEST_F(LeaderDimTest, WithoutTextALineInTheTextColourEndsAtTheTextPoint) {
    CComPtr<IKvColor> dl = m_host.Db<IKvColor>(DoColor), txt = m_host.Db<IKvColor>(DoColor);
    dl->put_Color(0x0000FF);
    txt->put_Color(0x00FF00);
    m_ipDim->SetDLColor(dl);
    m_ipDim->SetTxtColor(txt);
    m_ipDim->SetOriDotStyle(1);
    CComPtr<IKvDbDimLeader> dim = NewLeader({0, 0, 0}, {{10, 10, 0}, {20, 10, 0}}, {30, 12, 0}, u"");
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<Piece> lines = Lines(dim);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(LineCodes(dim), (std::vector<LONG>{1, 2}));
    const Piece& last = lines.back();
    EXPECT_EQ(last.lCode, 0);
    EXPECT_TRUE(XYNear(last.a, 20, 10) && XYNear(last.b, 30, 12));
    EXPECT_EQ(ColourOf(last.ipUnk), 0x00FF00);
    EXPECT_EQ(ColourOf(lines[0].ipUnk), 0x0000FF);
    EXPECT_TRUE(Rows(dim).empty());
    // The box was computed: it holds every leg.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Ent(dim)->GetBoxCoord(&x0, &y0, &x1, &y1);
    EXPECT_LE(x0, 0.0);
    EXPECT_GE(x1, 30.0);
    EXPECT_GE(y1, 12.0);
    // With a text the dot marks the start point.
    dim->put_Text(CComBSTR(u"T"));
    Ent(dim)->Generate();
    int dots = 0;
    for (const Piece& p : Pieces(dim))
        dots += CComQIPtr<IKvOriginMarker>(p.ipUnk) != nullptr ? 1 : 0;
    EXPECT_EQ(dots, 1);
}

TEST_F(LeaderDimTest, TheTextPointCarriesTheEndPointAlongTheLastLeg) {
    struct Case {
        const char* name;
        std::vector<XYZ> pts;
        XYZ loc;
        XYZ end;
    } cases[] = {
        {"a sloped last leg", {{10, 10, 0}, {20, 20, 0}}, {50, 30, 0}, {30, 30, 0}},
        {"a horizontal last leg stays", {{10, 10, 0}, {20, 10, 0}}, {50, 30, 0}, {20, 10, 0}},
        {"a middle point on the end: from the start", {{20, 20, 0}, {20, 20, 0}}, {50, 10, 0}, {10, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimLeader> dim = NewLeader({0, 0, 0}, c.pts, {40, 20, 0}, u"X");
        // Not generated: only the text point moves.
        ASSERT_EQ(dim->put_LocPt(Pt(c.loc.x, c.loc.y)), S_OK);
        EXPECT_TRUE(XYNear(EndOf(dim), c.pts.back().x, c.pts.back().y));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        ASSERT_EQ(dim->put_LocPt(Pt(c.loc.x, c.loc.y + 0.0)), S_OK);
        EXPECT_TRUE(XYNear(EndOf(dim), c.end.x, c.end.y));
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), c.loc.x, c.loc.y));
    }
    CComPtr<IKvDbDimLeader> dim = NewLeader({0, 0, 0}, {{5, 5, 0}}, {9, 5, 0}, u"X");
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
}

// Which fault it pins: asking for grips set every point onto the end point, and the grips of the points
// after one on the end point moved the wrong point.
TEST_F(LeaderDimTest, GripsChangeNothingAndMoveThePointOfTheirId) {
    CComPtr<IKvDbDimLeader> dim =
        NewLeader({0, 0, 0}, {{10, 10, 0}, {30, 20, 0}, {20, 15, 0}, {30, 20, 0}}, {40, 20, 0}, u"G");
    dim->put_HasLeadLine(VARIANT_TRUE);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> before = Saved(dim);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0, 1, 2, 3, 5}));
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0, 1, 2, 3, 5}));
    EXPECT_EQ(Saved(dim), before);
    BOOL valid = 0x12345678;
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(5, 22, 12), &valid), S_OK);
    // The whole flag is written.
    EXPECT_EQ(valid, -1);
    EXPECT_TRUE(XYNear(PointsOf(dim)[2], 22, 12));
    EXPECT_TRUE(XYNear(PointsOf(dim)[1], 30, 20));
    CComPtr<IKvGrip> where = Grip(5, 0, 0);
    ASSERT_EQ(Ent(dim)->UpdateGripPosition(coord, where, &valid), S_OK);
    CComPtr<IXYZ> pos;
    where->get_Position(&pos);
    EXPECT_TRUE(XYNear(At(pos), 22, 12));
    // The start, end and text grips.
    Ent(dim)->UpdateByGrip(coord, Grip(0, -5, 0), &valid);
    EXPECT_TRUE(XYNear(StartOf(dim), -5, 0));
    Ent(dim)->UpdateByGrip(coord, Grip(1, 32, 24), &valid);
    EXPECT_TRUE(XYNear(EndOf(dim), 32, 24));
    EXPECT_TRUE(XYNear(PointsOf(dim)[1], 32, 24)) << "the point on the end moves with it";
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetGrips(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(LeaderDimTest, ThePropertySheetEditsTheLeader) {
    CComPtr<IKvDbDimLeader> dim = NewLeader({0, 0, 0}, {{10, 10, 0}, {20, 10, 0}}, {30, 10, 0}, u"P");
    OwnPropGroup group = LastPropGroup(dim);
    EXPECT_EQ(group.Keys(), (std::vector<LONG>{120, 63, 65}));
    auto value = [&](LONG i_lKey) {
        CComPtr<IKvDbProperty> p = Prop(i_lKey, CComVariant());
        EXPECT_EQ(Ent(dim)->GetPropVal(p), S_OK);
        CComVariant v;
        p->get_PropValue(&v);
        return v;
    };
    // A style outside any table stands at place 0, shown as -1.
    EXPECT_EQ(value(71).vt, VT_I2);
    EXPECT_EQ(value(71).iVal, -1);
    EXPECT_EQ(value(120).iVal, -1);
    EXPECT_EQ(value(83).dblVal, 3.5);
    EXPECT_EQ(value(84).dblVal, 1.0);
    EXPECT_EQ(std::u16string(value(63).bstrVal), u"P");
    // The note is read-only with the text on the line.
    m_ipDim->SetTxtVPos(1);
    {
        CComPtr<IKvDbProperty> p = Prop(64, CComVariant());
        Ent(dim)->GetPropVal(p);
        BOOL ro = FALSE;
        p->GetReadOnly(&ro);
        EXPECT_NE(ro, FALSE);
    }
    m_ipDim->SetTxtVPos(0);
    // Scale 2.0 becomes override 17 and regenerates.
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(84, CComVariant(2.0)), nullptr), S_OK);
    CComVariant scale;
    ASSERT_EQ(dim->GetOverrideProperty(17, &scale), S_OK);
    EXPECT_EQ(scale.dblVal, 2.0);
    EXPECT_FALSE(Pieces(dim).empty());
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(63, CComVariant(u"NEW")), nullptr), S_OK);
    EXPECT_EQ(TextOf(dim), u"NEW");
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(83, CComVariant(u"5")), nullptr), S_OK);
    EXPECT_EQ(value(83).dblVal, 5.0);
    // Values that do not convert and heights or scales out of range are refused, the leader unchanged.
    const std::vector<BYTE> before = Saved(dim);
    for (const auto& [key, v] : std::vector<std::pair<LONG, CComVariant>>{{83, CComVariant(u"tall")},
                                                                          {84, CComVariant(0.0)},
                                                                          {83, CComVariant(10000.5)},
                                                                          {84, CComVariant(-1.0)},
                                                                          {71, CComVariant(u"first")},
                                                                          {120, CComVariant(u"x")}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Ent(dim)->SetPropVal(Prop(key, v), nullptr), E_INVALIDARG);
        EXPECT_EQ(Saved(dim), before);
    }
}

// Drawing a note that was never generated generates it first; every leg, the shoulder and the text rows
// reach the device.
TEST_F(LeaderDimTest, BothNotesDrawWhatTheyGenerate) {
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    CComPtr<IKvDbDimLeader> leader = NewLeader({0, 0, 0}, {{10, 10, 0}, {20, 10, 0}}, {30, 10, 0}, u"A^/B");
    CComPtr<IKvDbDimChamfer> chamfer = NewChamfer({0, 0, 0}, {10, 10, 0}, {20, 10, 0}, 2, 45);
    for (IUnknown* note : {static_cast<IUnknown*>(leader.p), static_cast<IUnknown*>(chamfer.p)}) {
        device.Obj().Clear();
        ASSERT_EQ(CComQIPtr<IKvDisplay>(note)->Draw(device.Itf()), S_OK);
        EXPECT_FALSE(Pieces(note).empty());
        int lines = 0;
        for (const std::string& l : device.Obj().GetTrace())
            lines += l.rfind("DrawLine", 0) == 0 ? 1 : 0;
        EXPECT_GE(lines, 2);
        EXPECT_FALSE(Rows(note).empty());
    }
}

} // namespace
