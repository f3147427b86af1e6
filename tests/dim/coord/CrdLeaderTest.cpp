// The coordinate dimension with a bent leader: its record (the coordinate record, the point count and the
// points; the flag in none), SetPara and its refusals, the measurement by the feature point and the bend,
// generation (first run, jog, shoulder, markers, text), the point setters of a generated dimension, grips,
// copies, transforms and relations.
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/ICoord.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IVector.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/mo/CKvCurCoordObj.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCoord.h"
#include "src/dim/coord/CKvDbDimCrdLeader.h"
#include "src/dim/coord/CKvDbDimCrdList.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/coord/CoordDimFixture.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// A bent-leader ordinate set up by SetPara with the fixture's style: feature point F, bend M, end point E,
// text point L, user origin O and angle, direction; the text is the measured one unless given.
class CrdLeaderTest : public KvCoordDimTest {
protected:
    struct Bent {
        XYZ f{2, 3}, m{8, 5}, e{12, 9}, l{20, 11}, o{0, 0};
        double angle = 0;
        LONG direction = 1;
    };
    CComPtr<IKvDbDimCrdLeader> NewBent(const Bent& i_At, IKvDbRefPt* i_ipSta = nullptr) {
        CComPtr<IKvDbDimCrdLeader> dim;
        if (KvCreateByClsid(CLSID_KvDbDimCrdLeader, &dim) != S_OK || dim == nullptr)
            return nullptr;
        CComPtr<IKvDbRefPt> sta =
            i_ipSta != nullptr ? CComPtr<IKvDbRefPt>(i_ipSta) : RefPt(i_At.f.x, i_At.f.y);
        EXPECT_EQ(dim->SetPara(sta, Pt(i_At.m.x, i_At.m.y), Pt(i_At.e.x, i_At.e.y), Pt(i_At.l.x, i_At.l.y),
                               Pt(i_At.o.x, i_At.o.y), i_At.angle, 0, 0.0, nullptr, m_ipDim, nullptr,
                               i_At.direction, 0, nullptr, nullptr, nullptr),
                  S_OK);
        Obj(dim)->Validate(TRUE, nullptr);
        return dim;
    }
    static XYZ MidOf(IKvDbDimCrdLeader* i_ipDim) {
        CComPtr<IXYZ> pt;
        EXPECT_EQ(i_ipDim->get_MidFstPt(&pt), S_OK);
        return At(pt);
    }
    static XYZ EndOf(IKvDbDimCrdLeader* i_ipDim) {
        CComPtr<IXYZ> pt;
        EXPECT_EQ(i_ipDim->get_EPt(&pt), S_OK);
        return At(pt);
    }
    static XYZ OriginOf(IKvDbDimCrdLeader* i_ipDim) {
        CComPtr<IXYZ> pt;
        EXPECT_EQ(i_ipDim->get_UCSOrign(&pt), S_OK);
        return At(pt);
    }
    // The bytes of the three points that end a new dimension's record.
    static constexpr std::size_t kPointsTail = 3 * 24;
};

template <class V>
void PutAt(std::vector<BYTE>& io_Bytes, std::size_t i_nFromEnd, V i_Value) {
    std::memcpy(&io_Bytes[io_Bytes.size() - i_nFromEnd], &i_Value, sizeof(V));
}

TEST_F(CrdLeaderTest, TheRecordHoldsTheCoordinateRecordAndTheLeaderPoints) {
    CComPtr<IKvDbDimCrdLeader> fresh;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdLeader, &fresh), S_OK);
    Obj(fresh)->Validate(TRUE, nullptr);
    LONG type = 0;
    fresh->GetType(&type);
    EXPECT_EQ(type, 18);
    BOOL has = 7;
    fresh->get_HasLeadLine(&has);
    EXPECT_EQ(has, 0);
    // A new dimension: the coordinate fields at their defaults, three points at the origin.
    KvRecordBytes tail;
    tail.F64(0).I32(1).U32(0).U16(0).I32(3);
    for (int i = 0; i < 3; ++i)
        tail.Pt(0, 0);
    EXPECT_EQ(KvRecordTail(KvRecordDataBlock(Saved(fresh)), tail.Bytes().size()), tail.Bytes());

    Bent at;
    at.angle = 0.25;
    at.direction = 2;
    CComPtr<IKvDbDimCrdLeader> dim = NewBent(at);
    // The flag is no part of the record: 5 is ignored, -1 taken, and neither is saved.
    dim->put_HasLeadLine(5);
    dim->get_HasLeadLine(&has);
    EXPECT_EQ(has, 0);
    const std::vector<BYTE> off = Saved(dim);
    dim->put_HasLeadLine(-1);
    dim->get_HasLeadLine(&has);
    EXPECT_EQ(has, -1);
    EXPECT_EQ(Saved(dim), off);
    KvRecordBytes points;
    points.F64(0.25).I32(2).U32(0).U16(0).I32(3).Pt(8, 5).Pt(0, 0).Pt(12, 9);
    EXPECT_EQ(KvRecordTail(KvRecordDataBlock(off), points.Bytes().size()), points.Bytes());

    CComPtr<IKvDbDimCrdLeader> back;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdLeader, &back), S_OK);
    Obj(back)->Validate(TRUE, nullptr);
    ASSERT_EQ(LoadInto(back, off), S_OK);
    EXPECT_EQ(Saved(back), off);
    EXPECT_TRUE(XYNear(MidOf(back), 8, 5));
    EXPECT_TRUE(XYNear(EndOf(back), 12, 9));
    back->get_HasLeadLine(&has);
    EXPECT_EQ(has, 0);

    // Every cut and flipped byte either loads whole or is refused with the target unchanged.
    CComPtr<IKvDbDimCrdLeader> target;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdLeader, &target), S_OK);
    Obj(target)->Validate(TRUE, nullptr);
    const std::vector<BYTE> pristine = Saved(target);
    ExpectEveryCutRefused(target, off, pristine, 11, 40);
    int refused = 0;
    for (std::size_t n = 0; n < off.size(); ++n) {
        std::vector<BYTE> bytes = off;
        bytes[n] ^= 0xFF;
        if (SUCCEEDED(LoadInto(target, bytes))) {
            ASSERT_EQ(LoadInto(target, pristine), S_OK);
            continue;
        }
        ++refused;
        ASSERT_EQ(Saved(target), pristine) << "byte " << n;
    }
    EXPECT_GT(refused, 0);
}

// Which fault it pins: the reader read as many points as a damaged count said, and the accessors and the
// generation then indexed a collection shorter than they expected.
TEST_F(CrdLeaderTest, ACountTheRecordCannotHoldIsRefusedAndShortCollectionsAreSafe) {
    CComPtr<IKvDbDimCrdLeader> dim = NewBent(Bent());
    const std::vector<BYTE> record = Saved(dim);
    CComPtr<IKvDbDimCrdLeader> target;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdLeader, &target), S_OK);
    Obj(target)->Validate(TRUE, nullptr);
    const std::vector<BYTE> pristine = Saved(target);
    // The count stands before the three points that end the record (the native base writes no proxy
    // record).
    const std::size_t countAt = kPointsTail + 4;
    for (ULONG count : {4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        std::vector<BYTE> bytes = record;
        PutAt(bytes, countAt, count);
        EXPECT_TRUE(FAILED(LoadInto(target, bytes)));
        EXPECT_EQ(Saved(target), pristine);
    }
    // Fewer points than written load (the rest of the block is left unread); with one point the bend and
    // the end are the same point and nothing is generated, with none the accessors answer an error.
    struct Case {
        ULONG count;
        bool points;
    } const cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<BYTE> bytes = record;
        PutAt(bytes, countAt, c.count);
        CComPtr<IKvDbDimCrdLeader> shortDim;
        ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdLeader, &shortDim), S_OK);
        Obj(shortDim)->Validate(TRUE, nullptr);
        ASSERT_EQ(LoadInto(shortDim, bytes), S_OK);
        shortDim->put_RefDimStyle(m_ipDim);
        CComPtr<IXYZ> pt;
        EXPECT_EQ(SUCCEEDED(shortDim->get_MidFstPt(&pt)), c.points);
        const std::vector<BYTE> before = Saved(shortDim);
        EXPECT_EQ(SUCCEEDED(shortDim->put_EPt(Pt(1, 1))), c.points);
        if (!c.points)
            EXPECT_EQ(Saved(shortDim), before);
        EXPECT_EQ(Ent(shortDim)->Generate(), S_OK);
        EXPECT_TRUE(Pieces(shortDim).empty());
        CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
        Ent(shortDim)->GetGrips(nullptr, grips);
        CComBSTR text;
        shortDim->RegenText(&text);
    }
}

TEST_F(CrdLeaderTest, SetParaRefusesMissingArgumentsBeforeAnyChange) {
    CComPtr<IKvDbDimCrdLeader> dim = NewBent(Bent());
    dim->put_Text(CComBSTR(u"KEEP"));
    const std::vector<BYTE> before = Saved(dim);
    CComPtr<IKvDbRefPt> sta = RefPt(1, 1);
    CComPtr<IXYZ> p = Pt(1, 2);
    struct Case {
        const char* name;
        IKvDbRefPt* sta;
        IXYZ *mid, *end, *loc, *origin;
        IKvDimStyle* style;
        double angle;
    } const cases[] = {
        {"feature point", nullptr, p, p, p, p, m_ipDim, 0}, {"bend", sta, nullptr, p, p, p, m_ipDim, 0},
        {"end point", sta, p, nullptr, p, p, m_ipDim, 0},   {"text point", sta, p, p, nullptr, p, m_ipDim, 0},
        {"origin", sta, p, p, p, nullptr, m_ipDim, 0},      {"style", sta, p, p, p, p, nullptr, 0},
        {"angle", sta, p, p, p, p, m_ipDim, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dim->SetPara(c.sta, c.mid, c.end, c.loc, c.origin, c.angle, -1, 0.0, nullptr, c.style,
                               nullptr, 1, 0, nullptr, nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(Saved(dim), before);
    }
    EXPECT_EQ(dim->get_MidFstPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_EPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_MidFstPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_EPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
    // The text argument is the base value text; Text stays as it was.
    ASSERT_EQ(dim->SetPara(sta, p, p, p, p, 0.0, -1, 4.0, CComBSTR(u"B"), m_ipDim, nullptr, 1, 0, nullptr,
                           nullptr, nullptr),
              S_OK);
    CComBSTR text, base;
    dim->get_Text(&text);
    dim->get_BaseValue(&base);
    EXPECT_EQ(std::u16string(text.m_str), u"KEEP");
    EXPECT_EQ(std::u16string(base.m_str), u"B");
    BOOL has = 0;
    dim->get_HasLeadLine(&has);
    EXPECT_EQ(has, -1);
}

// The first run from the feature point (less the gap) to the bend put onto the measuring direction, the jog
// to the end point, the shoulder to the text's near or far edge by the vertical position; no piece is 2.
TEST_F(CrdLeaderTest, TheLeaderRunsJogsAndEndsUnderOverOrUpToTheText) {
    const double w = Measure(u"3", 3.5).width;
    struct Case {
        SHORT vpos;
        double shoulderEnd;
    } const cases[] = {{0, 20 + w / 2}, {1, 20 - w / 2}, {2, 20 + w / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vpos);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimCrdLeader> dim = NewBent(Bent());
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        // Generating again changes nothing (read before the pieces are looked into).
        const std::vector<BYTE> once = Saved(dim);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(Saved(dim), once);
        EXPECT_EQ(LineCodes(dim), (std::vector<LONG>{1, 3, 4}));
        EXPECT_TRUE(XYNear(MidOf(dim), 8, 3));
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 20, 9));
        EXPECT_DOUBLE_EQ(Value(dim), 3);
        const Piece first = LineTagged(dim, kCrdLeaderPieceFirstRun),
                    jog = LineTagged(dim, kCrdLeaderPieceJog),
                    shoulder = LineTagged(dim, kCrdLeaderPieceShoulder);
        EXPECT_TRUE(XYNear(first.a, 2.625, 3));
        EXPECT_TRUE(XYNear(first.b, 8, 3));
        EXPECT_TRUE(XYNear(jog.a, 8, 3));
        EXPECT_TRUE(XYNear(jog.b, 12, 9));
        EXPECT_TRUE(XYNear(shoulder.a, 12, 9));
        EXPECT_TRUE(XYNear(shoulder.b, c.shoulderEnd, 9));
        EXPECT_EQ(TextCount(dim), 1);
        EXPECT_EQ(MarkerCount(dim), 0);
    }
    m_ipDim->SetTxtVPos(0);
    // Direction 2 turns the runs upright; which coordinate is measured follows the feature point and the
    // bend (a bend above the feature point measures x), whatever Direction says.
    Bent up;
    up.direction = 2;
    up.m = {2, 12};
    up.e = {6, 16};
    up.l = {7, 25};
    CComPtr<IKvDbDimCrdLeader> dim = NewBent(up);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 6, 25));
    EXPECT_DOUBLE_EQ(Value(dim), 2);
    EXPECT_TRUE(XYNear(LineTagged(dim, kCrdLeaderPieceFirstRun).a, 2, 3.625));
    dim->put_Direction(1);
    ASSERT_EQ(dim->ReCalVal(), S_OK);
    EXPECT_DOUBLE_EQ(Value(dim), 2);
    // The markers: the origin's for DrawOriPt -1 only, the feature dot by the style.
    struct Marks {
        VARIANT_BOOL drawOri;
        SHORT dot;
        int markers;
    } const marks[] = {{0, 0, 0}, {1, 0, 0}, {-1, 0, 1}, {0, 1, 1}, {-1, 1, 2}};
    for (const Marks& m : marks) {
        SCOPED_TRACE(m.drawOri * 10 + m.dot);
        m_ipDim->SetOriDotStyle(m.dot);
        CComPtr<IKvDbDimCrdLeader> d = NewBent(Bent());
        d->put_DrawOriPt(m.drawOri);
        ASSERT_EQ(Ent(d)->Generate(), S_OK);
        EXPECT_EQ(MarkerCount(d), m.markers);
        EXPECT_EQ(LineCodes(d), (std::vector<LONG>{1, 3, 4}));
    }
}

// Which fault it pins: a measurement stored the ordinate line's end point as the bend and moved the stored
// origin by the current coordinate system's matrix, so that the origin drifted at every measurement.
TEST_F(CrdLeaderTest, MeasuringFollowsTheFeaturePointAndChangesNothingStored) {
    CComPtr<IKvDbObject> line = Line(2, 3, 2, 30);
    CComPtr<IKvDbRefPt> sta = RefPt(2, 3);
    Bind(sta, line);
    Bent at;
    at.o = {1, 1};
    CComPtr<IKvDbDimCrdLeader> dim = NewBent(at, sta);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_DOUBLE_EQ(Value(dim), 2);
    CComQIPtr<IKvDbEntity>(line)->Move(Pt(0, 0), Pt(0, 4));
    ASSERT_EQ(dim->ReCalVal(), S_OK);
    EXPECT_DOUBLE_EQ(Value(dim), 6);

    // Under a turned current coordinate system two measurements agree and the points stay.
    CComPtr<ICoord> turned;
    ASSERT_EQ(KvCreateMathObject(MoCoord, &turned), S_OK);
    CComPtr<IVector> axis;
    ASSERT_EQ(KvCreateMathObject(MoVector, &axis), S_OK);
    axis->PutByTwoPt(Pt(0, 0), Pt(0, 1));
    turned->SetOrigin(Pt(5, 5));
    turned->ChangeXAxTo(axis);
    ASSERT_EQ(KvSetCurrentCoord(turned), S_OK);
    const XYZ mid = MidOf(dim), origin = OriginOf(dim);
    double first = 0, second = 0;
    ASSERT_EQ(dim->GetMesurementValue(&first), S_OK);
    CComBSTR text;
    ASSERT_EQ(dim->RegenText(&text), S_OK);
    ASSERT_EQ(dim->GetMesurementValue(&second), S_OK);
    KvSetCurrentCoord(nullptr);
    EXPECT_DOUBLE_EQ(first, second);
    EXPECT_TRUE(XYNear(MidOf(dim), mid.x, mid.y));
    EXPECT_TRUE(XYNear(OriginOf(dim), origin.x, origin.y));
    ASSERT_EQ(dim->ReCalVal(), S_OK);
    EXPECT_DOUBLE_EQ(Value(dim), 6);
}

// The setters of a generated dimension keep its shape; which fault it pins: the end point setter moved the
// text point before it knew that a jog parallel to the shoulder meets no new end point.
TEST_F(CrdLeaderTest, PointSettersOfAGeneratedDimensionKeepItsShape) {
    CComPtr<IKvDbDimCrdLeader> dim = NewBent(Bent());
    // Before the first generation the points are taken as they are.
    ASSERT_EQ(dim->put_MidFstPt(Pt(9, 9)), S_OK);
    EXPECT_TRUE(XYNear(MidOf(dim), 9, 9));
    ASSERT_EQ(dim->put_MidFstPt(Pt(8, 5)), S_OK);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // The bend slides along the first run and carries the jog's end and the text point.
    ASSERT_EQ(dim->put_MidFstPt(Pt(10, 7)), S_OK);
    EXPECT_TRUE(XYNear(MidOf(dim), 10, 3));
    EXPECT_TRUE(XYNear(EndOf(dim), 14, 9));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 22, 9));
    // The end point moves the shoulder parallel to itself, the end on the jog's line.
    ASSERT_EQ(dim->put_EPt(Pt(0, 15)), S_OK);
    EXPECT_TRUE(XYNear(EndOf(dim), 18, 15));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 22, 15));
    // A jog parallel to the shoulder: nothing changes.
    Bent flat;
    flat.e = {12, 3};
    flat.l = {20, 3};
    CComPtr<IKvDbDimCrdLeader> straight = NewBent(flat);
    ASSERT_EQ(Ent(straight)->Generate(), S_OK);
    const std::vector<BYTE> before = Saved(straight);
    EXPECT_EQ(straight->put_EPt(Pt(40, 20)), S_FALSE);
    EXPECT_EQ(Saved(straight), before);
}

TEST_F(CrdLeaderTest, GripsMoveTheBendTheEndTheTextAndTheOrigin) {
    CComPtr<IKvDbDimCrdLeader> dim = NewBent(Bent());
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{1, 3, 5, 6}));
    ULONG mode = 9;
    for (LONG id : {1, 3, 5, 6}) {
        ASSERT_EQ(dim->GetGripEditAdditionMode(Grip(id, 0, 0), &mode), S_OK);
        EXPECT_EQ(mode, id == 5 ? 1u : 0u);
    }
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, &mode), E_FAIL);
    CComPtr<ICoord> ucs;
    ASSERT_EQ(KvCreateMathObject(MoCoord, &ucs), S_OK);
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(ucs, nullptr, &valid), E_INVALIDARG);
    // Moves that would collapse a run are refused and change nothing.
    struct Refused {
        const char* name;
        LONG id;
        double x, y;
    } const refused[] = {{"bend onto the feature point", 1, 2, 3},
                         {"end onto the first run", 3, 5, 3},
                         {"text onto the end point", 5, 12, 9}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        const std::vector<BYTE> before = Saved(dim);
        valid = TRUE;
        ASSERT_EQ(Ent(dim)->UpdateByGrip(ucs, Grip(r.id, r.x, r.y), &valid), S_OK);
        EXPECT_EQ(valid, FALSE);
        EXPECT_EQ(Saved(dim), before);
    }
    struct Move {
        LONG id;
        double x, y;
        std::function<XYZ()> read;
        XYZ expected;
    } const moves[] = {
        {5, 30, 1, [&] { return Get(dim, &IKvDbDimension::get_LocPt); }, {30, 9}},
        {1, 9, 0, [&] { return MidOf(dim); }, {9, 3}},
        {3, 40, 20, [&] { return EndOf(dim); }, {9 + 17.0 * 4 / 6, 20}},
        {6, -1, -2, [&] { return OriginOf(dim); }, {-1, -2}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.id);
        valid = FALSE;
        ASSERT_EQ(Ent(dim)->UpdateByGrip(ucs, Grip(m.id, m.x, m.y), &valid), S_OK);
        EXPECT_EQ(valid, -1);
        EXPECT_TRUE(XYNear(m.read(), m.expected.x, m.expected.y));
        EXPECT_FALSE(Pieces(dim).empty());
    }
    // Grip 6 keeps its position; the others take the points.
    CComPtr<IKvGrip> origin = Grip(6, 50, 50), end = Grip(3, 0, 0);
    Ent(dim)->UpdateGripPosition(ucs, origin, &valid);
    Ent(dim)->UpdateGripPosition(ucs, end, &valid);
    CComPtr<IXYZ> pos;
    origin->get_Position(&pos);
    EXPECT_TRUE(XYNear(At(pos), 50, 50));
    pos.Release();
    end->get_Position(&pos);
    EXPECT_TRUE(XYNear(At(pos), EndOf(dim).x, EndOf(dim).y));
}

TEST_F(CrdLeaderTest, CopiesTransformsAndRelations) {
    CComPtr<IKvDbDimCrdLeader> dim = NewBent(Bent());
    dim->put_HasLeadLine(-1);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<IKvDbDimCrdLeader> copy;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdLeader, &copy), S_OK);
    Obj(copy)->Validate(TRUE, nullptr);
    ASSERT_EQ(Obj(copy)->CopyFrom(Obj(dim)), S_OK);
    EXPECT_TRUE(XYNear(MidOf(copy), 8, 3));
    EXPECT_TRUE(XYNear(EndOf(copy), 12, 9));
    BOOL has = 0;
    copy->get_HasLeadLine(&has);
    EXPECT_EQ(has, -1);
    EXPECT_TRUE(XYNear(FeatureOf(copy), 2, 3));
    // A plain coordinate dimension is no bent-leader one.
    const std::vector<BYTE> before = Saved(copy);
    EXPECT_EQ(Obj(copy)->CopyFrom(Obj(NewCoord(Place()))), S_FALSE);
    EXPECT_EQ(Saved(copy), before);

    // Moved, turned, scaled and mirrored: the bend, the end point and the origin follow, and the value is
    // measured in the turned user axes.
    struct Case {
        const char* name;
        std::function<void(IKvDbEntity*)> op;
        XYZ mid, end;
        double value;
    } const cases[] = {
        {"moved", [&](IKvDbEntity* e) { e->Move(Pt(0, 0), Pt(1, 2)); }, {9, 7}, {13, 11}, 3},
        {"turned", [&](IKvDbEntity* e) { e->Rotate(Pt(0, 0), kHalfPi); }, {-5, 8}, {-9, 12}, 3},
        {"scaled", [&](IKvDbEntity* e) { e->Scale(Pt(0, 0), 2.0); }, {16, 10}, {24, 18}, 6},
        {"mirrored", [&](IKvDbEntity* e) { e->Mirror(Pt(0, 0), Pt(1, 0), nullptr); }, {8, -5}, {12, -9}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimCrdLeader> d = NewBent(Bent());
        c.op(Ent(d));
        EXPECT_TRUE(XYNear(MidOf(d), c.mid.x, c.mid.y));
        EXPECT_TRUE(XYNear(EndOf(d), c.end.x, c.end.y));
        ASSERT_EQ(d->ReCalVal(), S_OK);
        EXPECT_NEAR(Value(d), c.value, 1e-9);
        EXPECT_TRUE(Pieces(d).empty());
    }

    // The feature point is reported once among the relations.
    CComPtr<IKvDbReltnColl> rel = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_EQ(Obj(dim)->GetRelations(0x40000, rel), S_OK);
    std::vector<CComPtr<IKvDbRelation>> items;
    KvCollItems<IKvDbRelation>(rel, items);
    CComPtr<IKvDbRefPt> sta;
    dim->get_StaPt(&sta);
    int found = 0;
    for (const CComPtr<IKvDbRelation>& r : items)
        found += KvIsSameUnknown(r, sta) ? 1 : 0;
    EXPECT_EQ(found, 1);
}

// Both leader annotations draw what they generate (generating on their first Draw) and offer the framework's
// property groups, adding none of their own.
TEST_F(CrdLeaderTest, BothDrawAndShowTheFrameworksProperties) {
    CComPtr<IKvDbDimCrdList> list;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdList, &list), S_OK);
    ASSERT_EQ(list->SetPara(RefPt(0, 0), Pt(10, 10), Pt(20, 10), CComBSTR(u"L"), m_ipDim, -1), S_OK);
    Obj(list)->Validate(TRUE, nullptr);
    CComPtr<IKvDbDimension> dims[] = {CComQIPtr<IKvDbDimension>(NewBent(Bent())),
                                      CComQIPtr<IKvDbDimension>(list)};
    const std::vector<LONG> keys = LastPropGroup(NewCoord(Place())).Keys();
    ASSERT_FALSE(keys.empty());
    for (IKvDbDimension* dim : dims) {
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().SetWorldWindow(-100, -100, 100, 100);
        ASSERT_EQ(CComQIPtr<IKvDisplay>(dim)->Draw(device.Itf()), S_OK);
        int lines = 0;
        for (const std::string& l : device.Obj().GetTrace())
            lines += l.rfind("DrawLine", 0) == 0 ? 1 : 0;
        EXPECT_GE(lines, 2);
        const OwnPropGroup group = LastPropGroup(dim);
        EXPECT_EQ(group.Keys(), keys);
        for (IKvDbProperty* prop : group.props)
            EXPECT_EQ(Ent(dim)->GetPropVal(prop), S_OK);
    }
}

} // namespace
