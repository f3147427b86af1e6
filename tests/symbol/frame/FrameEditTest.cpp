// Editing a frame: the find and replace walk of the symbols, find and replace over the frame's cells and
// notes, grips, the property sheet, the piece of a part number, and copies.
#include "host/db/DbEntityObjects.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvGrip.h"
#include "platform/com/CComVariant.h"
#include "src/symbol/CKvSymbolFindWalk.h"
#include "tests/symbol/SymbolFixture.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace pravel::symbol;
using Piece = KvFrameLayoutTest::Piece;

// Returns a copy, so the text stays valid after the BSTR is freed or filled again.
std::u16string Str(BSTR i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

// Each test builds its own frame and drives it through the entity interface, as an editor would:
// find, replace, drag, put a property, copy. The outcome is then read back from the frame's
// getters, its leader points or its generated pieces, so the tests do not depend on one another's
// order.
class FrameEditTest : public KvFrameLayoutTest {
protected:
    // A generated frame with one row, two datums and both notes. The find test relies on where
    // these texts stand in the walk: the top note is entry 0, tolerance 1 is entry 1, the datums
    // are entries 3 and 4, and the bottom note is entry 16.
    CComPtr<IKvDbDimGeoTol> Filled() {
        CComPtr<IKvGeoTol> row = Row(9, u"0.05", u"A", u"B");
        row->put_TolePrefix1(CComBSTR(u"%%c"));
        row->put_TolePostfix1(CComBSTR(u"M"));
        CComPtr<IKvDbDimGeoTol> frame = Frame(FrameStyle(2), {row}, {{0, 0}, {10, 0}, {20, 0}});
        frame->put_TopNote(CComBSTR(u"TOP A"));
        frame->put_BottomNote(CComBSTR(u"END"));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(Ent(frame)->Generate(), S_OK);
        return frame;
    }
    // Fetches the row from the frame on every call, so a check made after an edit sees the row the
    // frame holds then. The frame must have at least one row, as callers use the result without a
    // check.
    static CComPtr<IKvGeoTol> HeadRow(IKvDbDimGeoTol* i_ipFrame) {
        CComPtr<IKvGeoTolColl> rows;
        i_ipFrame->get_GeoTols(&rows);
        CComPtr<IKvGeoTol> row;
        rows->GetHead(&row);
        return row;
    }
    // Stands for a finished drag: the id tells which part of the frame was taken, and the position
    // is where it was dropped.
    CComPtr<IKvGrip> Grip(LONG i_lId, double i_dX, double i_dY) const {
        CComPtr<IKvGrip> grip = m_host.Db<IKvGrip>(DoGrip);
        grip->put_ID(i_lId);
        grip->put_Position(Pt(i_dX, i_dY));
        return grip;
    }
    // Serves both directions: with a value it is a property to put, with an empty variant it is a
    // holder that GetPropVal fills for the given key.
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, const CComVariant& i_Value, LONG i_lNumber = DoProperty) const {
        CComPtr<IKvDbProperty> p = m_host.Db<IKvDbProperty>(i_lNumber);
        p->put_PropKey(i_lKey);
        p->put_PropValue(i_Value);
        return p;
    }
    static std::vector<XYZ> LeaderOf(IKvDbDimGeoTol* i_ipFrame) { return KvLeaderPointsOf(i_ipFrame); }
};

TEST_F(FrameEditTest, TheFindWalkOverEntriesAndParts) {
    // Every entry is a list of parts. The second one has three, like a tolerance with prefix,
    // value and postfix, and the third has none, so the walk has to step over it.
    const std::vector<KvFindEntry> entries = {
        {CString(u"AB")}, {CString(u"%%c"), CString(u"0.05"), CString(u"M")}, {}, {CString(u"xAx")}};
    const CKvSymbolFindWalk walk(entries);
    // A place inside an entry packs part and offset as part * kPartStride + offset, and the place
    // returned lies just behind the match. "05" is found at offset 2 of part 1, so the next place
    // is kPartStride + 4. The codes are -93 when another match follows, -94 for the last match and
    // -99 for none.
    struct {
        const char16_t* find;
        int str, begin;
        LONG code;
        int strNext, next;
    } const cases[] = {
        {u"A", 0, 0, -93, 0, 1},                // a further match in entry 3
        {u"A", 0, 1, -94, 3, 2},                // the last match
        {u"Z", 1, 0, -99, 1, 0},                // none: the starting place
        {u"05", 1, 0, -94, 1, kPartStride + 4}, // in the value, the second part
        {u"5M", 1, 0, -99, 1, 0},               // no match across two parts
        {u"M", 1, kPartStride + 4, -94, 1, 2 * kPartStride + 1},
    };
    for (const auto& c : cases) {
        const auto r = walk.Find({CString(c.find), FALSE, FALSE, c.str, c.begin});
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->lCode, c.code) << c.str << " " << c.begin;
        EXPECT_EQ(r->iInxStrNext, c.strNext);
        EXPECT_EQ(r->iInxNext, c.next);
    }
    // An entry index out of range, here one past the end and then below zero, gives no result at
    // all, unlike a search without a match, which gives a result with code -99.
    EXPECT_FALSE(walk.Find({CString(u"A"), FALSE, FALSE, 4, 0}).has_value());
    EXPECT_FALSE(walk.Find({CString(u"A"), FALSE, FALSE, -1, 0}).has_value());

    // Replace changes the entries the walk holds, so it gets a walk of its own.
    CKvSymbolFindWalk edit(entries);
    std::vector<std::tuple<int, int, CString>> written;
    // Records what the walk hands back for storing: the entry, the part and the whole new text of
    // that part.
    auto keep = [&](int e, int p, const CString& s) { written.emplace_back(e, p, s); };
    // A replacement in the value leaves the prefix and the postfix as they were.
    auto r = edit.Replace({CString(u"0"), FALSE, FALSE, 1, 0}, CString(u"9"), keep);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->lCode, -93) << "the value holds a second 0";
    // Before and after show the entry with its parts joined, while the callback gets the changed
    // part alone: entry 1, part 1, "9.05".
    EXPECT_EQ(r->sBefore, CString(u"%%c0.05M"));
    EXPECT_EQ(r->sAfter, CString(u"%%c9.05M"));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], std::make_tuple(1, 1, CString(u"9.05")));
    // The next replacement starts from the text the first one left.
    r = edit.Replace({CString(u"0"), FALSE, FALSE, r->iInxStrNext, r->iInxNext}, CString(u"8"), keep);
    ASSERT_TRUE(r.has_value());
    // The value went from "0.05" to "9.05" to "9.85". No 0 is left in any entry, hence the code
    // for the last match.
    EXPECT_EQ(r->sAfter, CString(u"%%c9.85M"));
    EXPECT_EQ(r->lCode, -94);
    r = edit.Replace({CString(u"Q"), FALSE, FALSE, 0, 0}, CString(u"8"), keep);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->lCode, -99);
    // A search that finds nothing must not call back, so the count stays at the two real
    // replacements.
    EXPECT_EQ(written.size(), 2u);
    EXPECT_FALSE(edit.Replace({CString(u"A"), FALSE, FALSE, 9, 0}, CString(u"8"), keep).has_value());
}

TEST_F(FrameEditTest, FindAndReplaceWalkTheCellsAndNotes) {
    CComPtr<IKvDbDimGeoTol> frame = Filled();
    CComPtr<IKvDbEntity> ent = Ent(frame);
    // -7 is neither an entry nor a place, so an output that was not written can be recognised.
    int strNext = -7, next = -7;
    LONG code = 0;
    CComBSTR content;
    // The top note first, then datum 1 (entry 3).
    ASSERT_EQ(ent->FindText(CComBSTR(u"A"), FALSE, FALSE, 0, 0, &strNext, &next, &content, &code), S_OK);
    EXPECT_EQ(strNext, 0);
    EXPECT_EQ(code, -93);
    // The search resumes from the place the first call returned, behind the A of "TOP A". Starting
    // at 0 again would find the same A.
    ASSERT_EQ(ent->FindText(CComBSTR(u"A"), FALSE, FALSE, 0, next, &strNext, &next, &content, &code), S_OK);
    EXPECT_EQ(strNext, 3);
    EXPECT_EQ(code, -94);
    // Starting at entry 4, the walk passes the entries in between without a match and reaches the
    // bottom note.
    ASSERT_EQ(ent->FindText(CComBSTR(u"END"), FALSE, FALSE, 4, 0, &strNext, &next, &content, &code), S_OK);
    EXPECT_EQ(strNext, 16);
    // Indices outside the list: nothing written.
    strNext = -7;
    code = 0;
    // 17 is one past the bottom note's entry. The call still returns S_OK, so a caller has to look
    // at the outputs to learn that nothing was searched.
    for (int index : {-1, 17}) {
        EXPECT_EQ(ent->FindText(CComBSTR(u"A"), FALSE, FALSE, index, 0, &strNext, &next, &content, &code),
                  S_OK);
        EXPECT_EQ(strNext, -7);
        EXPECT_EQ(code, 0);
    }

    // Replacing in datum 2 writes the row and regenerates: the cell shows the new text.
    CComBSTR before, after;
    ASSERT_EQ(ent->ReplaceText(CComBSTR(u"B"), CComBSTR(u"C"), FALSE, FALSE, 4, 0, &strNext, &next, &before,
                               &after, &code),
              S_OK);
    EXPECT_EQ(code, -94);
    EXPECT_EQ(Str(before), u"B");
    EXPECT_EQ(Str(after), u"C");
    CComBSTR datum;
    // The row is fetched from the frame again, which shows that the new text was stored and not
    // just returned.
    HeadRow(frame)->get_Datum2(&datum);
    EXPECT_EQ(Str(datum), u"C");
    CComPtr<IKvDbObject> cell;
    ASSERT_EQ(ent->GetFindText(4, 0, &cell), S_OK);
    ASSERT_NE(cell, nullptr);
    const Piece shown = Read(CComQIPtr<IKvDbEntity>(cell));
    EXPECT_NE(shown.text.find(u"C"), std::u16string::npos);
    // The leader ends at x = 20 and the frame stands to its right. A greater x shows that the text
    // is in sheet coordinates, not in those of the frame block.
    EXPECT_GT(shown.a.x, 20) << "the placed text";
    // A replacement inside the prefix keeps the value and the postfix.
    ASSERT_EQ(ent->ReplaceText(CComBSTR(u"c"), CComBSTR(u"d"), TRUE, FALSE, 1, 0, &strNext, &next, &before,
                               &after, &code),
              S_OK);
    // The three fields are read one by one, since the joined text would not show characters that
    // had slipped from one field into its neighbour.
    CComBSTR prefix, value, postfix;
    CComPtr<IKvGeoTol> row = HeadRow(frame);
    row->get_TolePrefix1(&prefix);
    row->get_ToleVal1(&value);
    row->get_TolePostfix1(&postfix);
    EXPECT_EQ(Str(prefix), u"%%d");
    EXPECT_EQ(Str(value), u"0.05");
    EXPECT_EQ(Str(postfix), u"M");
    // The notes are written back too.
    ASSERT_EQ(ent->ReplaceText(CComBSTR(u"END"), CComBSTR(u"FIN"), FALSE, FALSE, 16, 0, &strNext, &next,
                               &before, &after, &code),
              S_OK);
    CComBSTR note;
    frame->get_BottomNote(&note);
    EXPECT_EQ(Str(note), u"FIN");
}

TEST_F(FrameEditTest, GripsAndTheirDrags) {
    CComPtr<IKvDbDimGeoTol> frame =
        Frame(FrameStyle(2), {Row(9, u"1")}, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
    ASSERT_NE(grips, nullptr);
    EXPECT_EQ(Ent(frame)->GetGrips(nullptr, nullptr), E_INVALIDARG);
    ASSERT_EQ(Ent(frame)->GetGrips(nullptr, grips), S_OK);
    std::vector<LONG> ids;
    // The position doubles as the end mark: GetNext moves it on, and 0 ends the loop.
    LONG_PTR pos = 0;
    grips->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvGrip> g;
        grips->GetNext(&pos, &g);
        LONG id = -1;
        g->get_ID(&id);
        ids.push_back(id);
    }
    // Five leader points give only four grips, and id 1 is not among them. A grip has to be told
    // by its id, not by its place in the list or by the number of points.
    EXPECT_EQ(ids, (std::vector<LONG>{0, 2, 3, 4}));

    CComPtr<IKvDbDimGeoTol> three = Frame(FrameStyle(2), {Row(9, u"1")}, {{0, 0}, {10, 0}, {20, 0}});
    BOOL valid = FALSE;
    ASSERT_EQ(Ent(three)->UpdateByGrip(nullptr, Grip(4, 25, 3), &valid), S_OK);
    // The drop was at (25, 3), but the last point slides along its horizontal segment: x follows
    // the grip and y stays 0.
    EXPECT_TRUE(Near(LeaderOf(three)[2], 25, 0));
    ASSERT_EQ(Ent(three)->UpdateByGrip(nullptr, Grip(3, 12, 2), &valid), S_OK);
    EXPECT_TRUE(Near(LeaderOf(three)[1], 12, 2));
    // Moving the point before the last from (10, 0) to (12, 2) takes the last one along by the
    // same (2, 2), from (25, 0) to (27, 2), so the last segment keeps its length and direction.
    EXPECT_TRUE(Near(LeaderOf(three)[2], 27, 2));
    // Unknown ids are refused and move nothing.
    EXPECT_EQ(Ent(three)->UpdateByGrip(nullptr, Grip(5, 0, 0), &valid), E_INVALIDARG);
    EXPECT_TRUE(Near(LeaderOf(three)[2], 27, 2));
    // The whole frame moves with the arrow tip.
    CComPtr<IKvDbRefPt> g;
    three->get_GDirLocPt(&g);
    // The gravity mark gets a place of its own, away from the leader, to show that it moves with
    // the frame: the tip goes 5 to the right, the last point from 27 to 32 and the mark from 50 to
    // 55.
    g->SetCalcPt(Pt(50, 50));
    ASSERT_EQ(Ent(three)->UpdateByGrip(nullptr, Grip(0, 5, 0), &valid), S_OK);
    EXPECT_TRUE(Near(LeaderOf(three)[0], 5, 0));
    EXPECT_TRUE(Near(LeaderOf(three)[2], 32, 2));
    CComPtr<IXYZ> at;
    g->GetCalcPt(VARIANT_FALSE, &at);
    EXPECT_TRUE(Near(At(at), 55, 50));

    CComPtr<IKvDbDimGeoTol> two = Frame(FrameStyle(2), {Row(9, u"1")}, {{0, 0}, {10, 0}});
    ASSERT_EQ(Ent(two)->UpdateByGrip(nullptr, Grip(4, 25, 3), &valid), S_OK);
    // With two leader points grip 4 is accepted but moves nothing, so S_OK does not mean that the
    // leader has changed.
    EXPECT_TRUE(Near(LeaderOf(two)[1], 10, 0));
}

TEST_F(FrameEditTest, ThePropertySheet) {
    CComPtr<IKvDbDimGeoTol> frame = Filled();
    CComPtr<IKvDbEntity> obj = Ent(frame);
    CComPtr<IUnknown> unk;
    KvCreatePropertyGroupColl(nullptr, &unk);
    CComQIPtr<IKvDbPropertyGroupColl> groups(unk);
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(obj->GetPropGroupColl(groups), S_OK);
    ULONG count = 0;
    groups->GetCount(&count);
    EXPECT_EQ(count, 4u) << "the common group and the frame's three";

    ASSERT_EQ(obj->SetPropVal(Prop(83, CComVariant(5.0)), nullptr), S_OK);
    CComVariant stored;
    // Key 83 is kept as override 0 and stored as a double; reading the same key below gives the
    // value back.
    ASSERT_EQ(frame->GetOverrideProperty(0, &stored), S_OK);
    EXPECT_EQ(stored.vt, VT_R8);
    EXPECT_EQ(stored.dblVal, 5.0);
    CComPtr<IKvDbProperty> read = Prop(83, CComVariant());
    ASSERT_EQ(obj->GetPropVal(read), S_OK);
    CComVariant value;
    read->get_PropValue(&value);
    EXPECT_EQ(value.dblVal, 5.0);
    // Values that do not convert are refused with the frame unchanged.
    EXPECT_TRUE(FAILED(obj->SetPropVal(Prop(84, CComVariant(u"abc")), nullptr)));
    // This one is a number, but a negative one: it is refused for its value, not for its type.
    EXPECT_TRUE(FAILED(obj->SetPropVal(Prop(83, CComVariant(-1.0)), nullptr)));
    // Override 5 is still unset, so the refused puts left nothing behind.
    EXPECT_NE(frame->GetOverrideProperty(5, &stored), S_OK) << "no scale put";
    // The style's place: -1 for a style in no table; a put with no table to walk is refused.
    CComPtr<IKvDbProperty> place = Prop(104, CComVariant());
    ASSERT_EQ(obj->GetPropVal(place), S_OK);
    place->get_PropValue(&value);
    EXPECT_EQ(value.vt, VT_I2);
    EXPECT_EQ(value.iVal, -1);
    EXPECT_TRUE(FAILED(obj->SetPropVal(Prop(104, CComVariant(SHORT(0))), nullptr)));
    // Notes and direction.
    ASSERT_EQ(obj->SetPropVal(Prop(106, CComVariant(u"NEW")), nullptr), S_OK);
    CComBSTR note;
    frame->get_TopNote(&note);
    EXPECT_EQ(Str(note), u"NEW");
    // The value goes in as a long while the frame's getter gives a SHORT, so the put has to
    // convert it.
    ASSERT_EQ(obj->SetPropVal(Prop(108, CComVariant(1L)), nullptr), S_OK);
    SHORT direction = 0;
    frame->get_Direction(&direction);
    EXPECT_EQ(direction, 1);
    // The start point.
    CComPtr<IKvDbProperty> start = m_host.Db<IKvDbProperty>(DoPointProperty);
    start->put_PropKey(105);
    CComQIPtr<IKvDbPointProperty>(start)->SetPoint(Pt(-3, -4));
    ASSERT_EQ(obj->SetPropVal(start, nullptr), S_OK);
    CComPtr<IKvDbRefPt> sta;
    frame->get_StaRefPt(&sta);
    CComPtr<IXYZ> at;
    sta->GetCalcPt(VARIANT_FALSE, &at);
    EXPECT_TRUE(Near(At(at), -3, -4));
}

TEST_F(FrameEditTest, InnerObjectsByPartNumber) {
    CComPtr<IKvDbDimGeoTol> frame = Filled();
    CComPtr<IGeCurve> curve;
    SAFEARRAY* none = SafeArrayCreateVector(VT_I4, 0, 0);
    // An empty path of part numbers is valid input: the call succeeds and gives no curve.
    EXPECT_EQ(Ent(frame)->GetInnerObj(none, &curve), S_OK);
    EXPECT_EQ(curve, nullptr);
    // Nothing owns these arrays, so each is destroyed by hand.
    SafeArrayDestroy(none);
    SAFEARRAY* one = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG index = 0, code = 77;
    SafeArrayPutElement(one, &index, &code);
    // An unknown part number gives S_FALSE, which SUCCEEDED lets through. A caller has to check
    // the curve as well.
    EXPECT_EQ(Ent(frame)->GetInnerObj(one, &curve), S_FALSE);
    EXPECT_EQ(curve, nullptr);
    code = 3;
    // The array holds a copy of the number, so changing the variable is not enough; the element
    // has to be put again.
    SafeArrayPutElement(one, &index, &code);
    EXPECT_EQ(Ent(frame)->GetInnerObj(one, &curve), S_OK);
    EXPECT_NE(curve, nullptr);
    SafeArrayDestroy(one);
}

TEST_F(FrameEditTest, CopiesOwnTheirRowsAndACopyOfItselfChangesNothing) {
    CComPtr<IKvDbDimGeoTol> frame = Filled();
    CComQIPtr<IKvDbObject> obj(frame);
    // A copy that cleared its target before reading the source would lose everything here, since
    // both are the same object. The row and the three leader points must still be there.
    EXPECT_EQ(obj->CopyFrom(obj), S_OK);
    ULONG rows = 0;
    frame->get_Row(&rows);
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(LeaderOf(frame).size(), 3u);

    // The target starts without rows, so the row found after the copy must come from CopyFrom.
    CComPtr<IKvDbDimGeoTol> copy = Frame(FrameStyle(2), {});
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(obj), S_OK);
    CComPtr<IKvGeoTol> mine = HeadRow(copy);
    // Different pointers show that the row was cloned. The edit that follows confirms it from the
    // other side: Z in the copy leaves A in the source.
    EXPECT_NE(mine.p, HeadRow(frame).p);
    mine->put_Datum1(CComBSTR(u"Z"));
    CComBSTR datum;
    HeadRow(frame)->get_Datum1(&datum);
    EXPECT_EQ(Str(datum), u"A");
    // The copy must also be able to generate pieces from its own data, not just hold it.
    ASSERT_EQ(Ent(copy)->Generate(), S_OK);
    EXPECT_FALSE(DispPieces(copy).empty());
}

} // namespace
