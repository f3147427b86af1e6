// The list leader: its pieces (leader line, shoulder, text, or the plain line of an empty text), the text
// point on the end point, SetPara, the end point setter, the record with the flag's extension-data record,
// copies into another database, transforms, relations and grips.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/ICoord.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCrdList.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/coord/LeaderDimFixture.h"
#include "tests/support/RecordBytes.h"

#include <functional>

namespace {

class CrdListTest : public KvLeaderDimTest {
protected:
    CComPtr<IKvDbDimCrdList> NewList(IKvDbRefPt* i_ipStart, const XYZ& i_End, const XYZ& i_Loc,
                                     const char16_t* i_sText, BOOL i_bLead) {
        CComPtr<IKvDbDimCrdList> dim;
        if (KvCreateByClsid(CLSID_KvDbDimCrdList, &dim) != S_OK || dim == nullptr)
            return nullptr;
        EXPECT_EQ(dim->SetPara(i_ipStart, Pt(i_End.x, i_End.y), Pt(i_Loc.x, i_Loc.y), CComBSTR(i_sText),
                               m_ipDim, i_bLead),
                  S_OK);
        Obj(dim)->Validate(TRUE, nullptr);
        return dim;
    }
    static XYZ EndOf(IKvDbDimCrdList* i_ipDim) {
        CComPtr<IXYZ> pt;
        EXPECT_EQ(i_ipDim->get_EPt(&pt), S_OK);
        return At(pt);
    }
    static BOOL Has(IKvDbDimCrdList* i_ipDim) {
        BOOL has = 7;
        i_ipDim->get_HasLeadLine(&has);
        return has;
    }
    // The flag records the entity's extension data hold, and the 16-bit value of the first.
    static int FlagRecords(IUnknown* i_ipDim, SHORT& o_sFirst) {
        CComPtr<IKvExtDataCollection> coll;
        Obj(i_ipDim)->GetExtDataColl(CKvGlobalData::GetKvAppID(), &coll);
        std::vector<CComPtr<IKvExtDataObj>> items;
        if (coll != nullptr)
            KvCollItems<IKvExtDataObj>(coll, items);
        int n = 0;
        for (const CComPtr<IKvExtDataObj>& item : items) {
            CComBSTR name;
            item->get_Name(&name);
            if (name.m_str == nullptr || std::u16string(name.m_str) != u"KV_LISTLEADER")
                continue;
            if (n++ == 0)
                CComQIPtr<IKvExtDataValue>(item)->GetShortValue(&o_sFirst);
        }
        return n;
    }
};

TEST_F(CrdListTest, PiecesFollowTheFlagAndTheText) {
    const double w = Measure(u"N", 3.5).width;
    struct Case {
        const char* name;
        BOOL lead;
        const char16_t* text;
        const char16_t* base;
        std::vector<LONG> codes;
        const char16_t* row;
    } const cases[] = {
        {"text only", 0, u"N", u"", {}, u"N"},
        {"plain line", 0, u"", u"", {0}, nullptr},
        {"leader, shoulder and text", -1, u"N", u"", {1, 2}, u"N"},
        {"leader and plain line", -1, u"", u"", {1, 0}, nullptr},
        {"the base value when there is no text", 0, u"", u"N", {}, u"N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimCrdList> dim = NewList(RefPt(0, 0), {10, 10}, {20, 10}, c.text, c.lead);
        if (*c.base != u'\0')
            dim->put_BaseValue(CComBSTR(c.base));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Piece> lines = Lines(dim);
        std::vector<LONG> codes;
        for (const Piece& line : lines)
            codes.push_back(line.lCode);
        ASSERT_EQ(codes, c.codes);
        if (c.lead == -1) {
            EXPECT_TRUE(XYNear(lines[0].a, 0, 0));
            EXPECT_TRUE(XYNear(lines[0].b, 10, 10));
        }
        if (!c.codes.empty()) {
            EXPECT_TRUE(XYNear(lines.back().a, 10, 10));
            EXPECT_TRUE(XYNear(lines.back().b, c.codes.back() == 2 ? 20 + w / 2 : 20, 10));
        }
        const std::vector<Row> rows = Rows(dim);
        ASSERT_EQ(rows.size(), c.row == nullptr ? 0u : 1u);
        if (c.row != nullptr)
            EXPECT_EQ(rows[0].text, c.row);
    }
    CComPtr<IKvDbDimCrdList> fresh;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdList, &fresh), S_OK);
    LONG type = 0;
    fresh->GetType(&type);
    EXPECT_EQ(type, 19);
    EXPECT_EQ(Has(fresh), 0);
    EXPECT_EQ(fresh->ReCalVal(), E_NOTIMPL);
}

// A text point on the end point: the text stands beside the run of 10.0 along x away from the start point,
// and the shoulder runs half a text width that way.
TEST_F(CrdListTest, ATextPointOnTheEndPointLooksAwayFromTheStart) {
    const double w = Measure(u"N", 3.5).width;
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        CComPtr<IKvDbDimCrdList> dim = NewList(RefPt(10 - side * 10, 0), {10, 10}, {10, 10}, u"N", -1);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const Piece shoulder = LinesTagged(dim, kCrdListPieceShoulder).at(0);
        EXPECT_TRUE(XYNear(shoulder.b, 10 + side * w / 2, 10));
        // The same text point as beside the real line from the text point to 10.0 along x.
        CComPtr<IKvDbDimCrdList> beside = NewList(RefPt(0, 0), {10 + side * 10, 10}, {10, 10}, u"N", -1);
        ASSERT_EQ(Ent(beside)->Generate(), S_OK);
        const XYZ txt = Get(beside, &IKvDbDimension::get_TxtLocPt);
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), txt.x, txt.y));
    }
}

TEST_F(CrdListTest, SetParaAndTheEndPointSetter) {
    CComPtr<IKvDbDimCrdList> dim = NewList(RefPt(0, 0), {10, 10}, {20, 10}, u"N", 1);
    EXPECT_EQ(Has(dim), 0);
    const std::vector<BYTE> before = Saved(dim);
    CComPtr<IKvDbRefPt> start = RefPt(1, 1);
    CComPtr<IXYZ> p = Pt(3, 4);
    struct Case {
        const char* name;
        IKvDbRefPt* start;
        IXYZ *end, *loc;
        IKvDimStyle* style;
    } const cases[] = {{"start", nullptr, p, p, m_ipDim},
                       {"end", start, nullptr, p, m_ipDim},
                       {"text point", start, p, nullptr, m_ipDim},
                       {"style", start, p, p, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dim->SetPara(c.start, c.end, c.loc, CComBSTR(u"X"), c.style, -1), E_INVALIDARG);
        EXPECT_EQ(Saved(dim), before);
    }
    EXPECT_EQ(dim->get_SPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_SPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_EPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_EPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_HasLeadLine(nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
    ASSERT_EQ(dim->SetPara(start, p, p, CComBSTR(u"X"), m_ipDim, -1), S_OK);
    EXPECT_EQ(Has(dim), -1);
    dim->put_HasLeadLine(5);
    EXPECT_EQ(Has(dim), -1);

    // The end point of a new leader is taken alone; of a generated one it takes the text point to its
    // height.
    CComPtr<IKvDbDimCrdList> list = NewList(RefPt(0, 0), {10, 10}, {20, 10}, u"N", -1);
    ASSERT_EQ(list->put_EPt(Pt(12, 14)), S_OK);
    EXPECT_TRUE(XYNear(Get(list, &IKvDbDimension::get_LocPt), 20, 10));
    ASSERT_EQ(Ent(list)->Generate(), S_OK);
    ASSERT_EQ(list->put_EPt(Pt(11, 18)), S_OK);
    EXPECT_TRUE(XYNear(EndOf(list), 11, 18));
    EXPECT_TRUE(XYNear(Get(list, &IKvDbDimension::get_LocPt), 20, 18));
}

// Which faults it pins: every save attached a new flag record while loading read the first, so a leader
// saved more than once kept the flag of its first save; and an accessor that wrote nothing read as TRUE.
TEST_F(CrdListTest, TheFlagTravelsAsOneExtensionRecord) {
    CComPtr<IKvDbDimCrdList> dim = NewList(RefPt(3, 4), {10, 10}, {20, 10}, u"N", -1);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    std::vector<BYTE> record = Saved(dim);
    SHORT value = 0;
    EXPECT_EQ(FlagRecords(dim, value), 1);
    EXPECT_EQ(value, static_cast<SHORT>(0xFFFF));
    dim->put_HasLeadLine(0);
    Saved(dim);
    record = Saved(dim);
    EXPECT_EQ(FlagRecords(dim, value), 1);
    EXPECT_EQ(value, 0);
    // The record: the start point's and the end point's own records end the data block; the proxy record
    // follows it.
    for (BOOL lead : {0, -1}) {
        SCOPED_TRACE(lead);
        dim->put_HasLeadLine(lead);
        record = Saved(dim);
        CComPtr<IKvDbDimCrdList> back;
        ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdList, &back), S_OK);
        Obj(back)->Validate(TRUE, nullptr);
        ASSERT_EQ(LoadInto(back, record), S_OK);
        EXPECT_EQ(Has(back), lead);
        EXPECT_EQ(Saved(back), record);
        EXPECT_TRUE(XYNear(EndOf(back), 10, 10));
        CComPtr<IKvDbRefPt> start;
        back->get_SPt(&start);
        EXPECT_TRUE(XYNear(CalcOf(start), 3, 4));
    }
    // A record whose extension data lack the flag record loads as FALSE into a new leader.
    CComPtr<IKvExtDataMgr> mgr;
    ASSERT_EQ(Obj(dim)->GetExtDataMgr(&mgr), S_OK);
    CComPtr<IStream> stream = NewHostStream();
    ASSERT_EQ(mgr->Save(nullptr, stream, nullptr), S_OK);
    const std::size_t mgrBytes = StreamBytes(stream).size();
    std::vector<BYTE> bare(record.begin(), record.begin() + kKvDbObjectHeaderSize);
    bare.push_back(0);
    bare.insert(bare.end(),
                record.begin() + kKvDbObjectHeaderSize + 1 + static_cast<std::ptrdiff_t>(mgrBytes),
                record.end());
    CComPtr<IKvDbDimCrdList> plain;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdList, &plain), S_OK);
    Obj(plain)->Validate(TRUE, nullptr);
    ASSERT_EQ(LoadInto(plain, bare), S_OK);
    EXPECT_EQ(Has(plain), 0);

    // Every cut and flipped byte either loads whole or is refused with the target unchanged.
    CComPtr<IKvDbDimCrdList> target;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdList, &target), S_OK);
    Obj(target)->Validate(TRUE, nullptr);
    const std::vector<BYTE> pristine = Saved(target);
    ExpectEveryCutRefused(target, record, pristine, 11, 40);
    ExpectFlipsWholeOrRefused(target, record, 200, 7);
}

// Which fault it pins: the start point took no part in the relations, so a copy into another database kept
// its binding to the first database's entity.
TEST_F(CrdListTest, CopiesFollowTheirEntityIntoAnotherDatabase) {
    CComPtr<IKvDbObject> circle = Circle(0, 0, 10), other = Circle(50, 0, 10);
    CComPtr<IKvDbDimCrdList> dim = NewList(BoundPt(10, 0, circle), {20, 10}, {30, 10}, u"N", -1);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    BOOL related = FALSE;
    EXPECT_EQ(Obj(dim)->IsDirectRelateTo(static_cast<LONG>(0x80000000u), circle, &related), S_OK);
    EXPECT_TRUE(related);
    CComPtr<IKvDbReltnColl> rel = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_EQ(Obj(dim)->GetRelations(0x40000, rel), S_OK);
    std::vector<CComPtr<IKvDbRelation>> items;
    KvCollItems<IKvDbRelation>(rel, items);
    CComPtr<IKvDbRefPt> start;
    dim->get_SPt(&start);
    int found = 0;
    for (const CComPtr<IKvDbRelation>& r : items)
        found += KvIsSameUnknown(r, start) ? 1 : 0;
    EXPECT_EQ(found, 1);

    CComPtr<IKvDbDimCrdList> copy;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCrdList, &copy), S_OK);
    ASSERT_EQ(Obj(copy)->CopyFrom(Obj(dim)), S_OK);
    EXPECT_EQ(Has(copy), -1);
    EXPECT_TRUE(XYNear(EndOf(copy), 20, 10));
    LONG circleId = 0, otherId = 0;
    circle->GetID(&circleId);
    other->GetID(&otherId);
    KvIdMap map{{circleId, otherId}};
    ASSERT_EQ(Obj(copy)->UpdateRelation(reinterpret_cast<LONG_PTR>(&map), nullptr), S_OK);
    CComPtr<IKvDbRefPt> copied;
    copy->get_SPt(&copied);
    CComPtr<IKvDbObject> bound;
    VARIANT path;
    VariantInit(&path);
    copied->GetReltnObj(&path, &bound);
    VariantClear(&path);
    EXPECT_EQ(bound.p, other.p);
    related = FALSE;
    Obj(copy)->IsDirectRelateTo(static_cast<LONG>(0x80000000u), other, &related);
    EXPECT_TRUE(related);
    // A leader is no list leader.
    const std::vector<BYTE> before = Saved(copy);
    EXPECT_EQ(Obj(copy)->CopyFrom(Obj(NewLeader({0, 0, 0}, {{5, 5, 0}}, {9, 5, 0}, u"L"))), S_FALSE);
    EXPECT_EQ(Saved(copy), before);

    // Moved, turned, scaled and mirrored: the end point and the text point follow.
    struct Case {
        const char* name;
        std::function<void(IKvDbEntity*)> op;
        XYZ end, loc;
    } const cases[] = {
        {"moved", [&](IKvDbEntity* e) { e->Move(Pt(0, 0), Pt(1, 2)); }, {21, 12}, {31, 12}},
        {"turned", [&](IKvDbEntity* e) { e->Rotate(Pt(0, 0), kHalfPi); }, {-10, 20}, {-10, 30}},
        {"scaled", [&](IKvDbEntity* e) { e->Scale(Pt(0, 0), 2.0); }, {40, 20}, {60, 20}},
        {"mirrored", [&](IKvDbEntity* e) { e->Mirror(Pt(0, 0), Pt(1, 0), nullptr); }, {20, -10}, {30, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimCrdList> d = NewList(RefPt(10, 0), {20, 10}, {30, 10}, u"N", -1);
        c.op(Ent(d));
        EXPECT_TRUE(XYNear(EndOf(d), c.end.x, c.end.y));
        EXPECT_TRUE(XYNear(Get(d, &IKvDbDimension::get_LocPt), c.loc.x, c.loc.y));
    }
}

TEST_F(CrdListTest, GripsMoveTheStartTheEndAndTheTextPoint) {
    CComPtr<IKvDbDimCrdList> dim = NewList(RefPt(0, 0), {10, 10}, {20, 10}, u"N", -1);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0, 1, 2}));
    ULONG mode = 9;
    for (LONG id : {0, 1, 2}) {
        ASSERT_EQ(dim->GetGripEditAdditionMode(Grip(id, 0, 0), &mode), S_OK);
        EXPECT_EQ(mode, id == 2 ? 1u : 0u);
    }
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, &mode), E_FAIL);
    CComPtr<ICoord> ucs;
    ASSERT_EQ(KvCreateMathObject(MoCoord, &ucs), S_OK);
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(ucs, nullptr, &valid), E_INVALIDARG);
    // The text point onto the end point is ignored, the move not marked invalid.
    const std::vector<BYTE> before = Saved(dim);
    ASSERT_EQ(Ent(dim)->UpdateByGrip(ucs, Grip(2, 10, 10), &valid), S_OK);
    EXPECT_EQ(valid, -1);
    EXPECT_EQ(Saved(dim), before);
    ASSERT_EQ(Ent(dim)->UpdateByGrip(ucs, Grip(2, 25, 3), &valid), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 25, 10));
    ASSERT_EQ(Ent(dim)->UpdateByGrip(ucs, Grip(1, 12, 15), &valid), S_OK);
    EXPECT_TRUE(XYNear(EndOf(dim), 12, 15));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 25, 15));
    ASSERT_EQ(Ent(dim)->UpdateByGrip(ucs, Grip(0, -3, -4), &valid), S_OK);
    CComPtr<IKvDbRefPt> start;
    dim->get_SPt(&start);
    EXPECT_TRUE(XYNear(CalcOf(start), -3, -4));
    EXPECT_TRUE(XYNear(Lines(dim).at(0).a, -3, -4));
    CComPtr<IKvGrip> grip = Grip(2, 0, 0);
    Ent(dim)->UpdateGripPosition(ucs, grip, &valid);
    CComPtr<IXYZ> pos;
    grip->get_Position(&pos);
    EXPECT_TRUE(XYNear(At(pos), 25, 15));
}

} // namespace
