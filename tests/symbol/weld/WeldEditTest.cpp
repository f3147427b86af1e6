// The weld symbol's record (save, load and save again; damaged records refused with the symbol unchanged),
// its grips, property sheet, copy, and find and replace over its thirteen texts.
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvGrip.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComVariant.h"
#include "src/symbol/weld/CKvDbDimWeld.h"
#include "src/symbol/weld/KvWeldLayout.h"
#include "tests/support/RecordBytes.h"
#include "tests/symbol/weld/WeldFixture.h"

#include <gtest/gtest.h>

using namespace pravel::symbol;

namespace {

// Helpers that reach the symbol through its interfaces alone. Tests build a symbol with Filled or
// NewWeldSymbol, act on it, and judge the result by its saved bytes or by single getters.
class WeldEditTest : public WeldTest {
protected:
    static CComPtr<IKvDbEntity> Ent(IUnknown* i_ipObj) { return CComQIPtr<IKvDbEntity>(i_ipObj); }
    static Bytes Saved(IUnknown* i_ipObj) { return SavedRecord(CComQIPtr<IKvDbObject>(i_ipObj)); }
    // Returns Load's result unchecked, because the damaged-record test expects a failure. The
    // stream is made anew for each call, so the same bytes can be loaded repeatedly.
    static HRESULT LoadInto(IUnknown* i_ipObj, const Bytes& i_Bytes) {
        return CComQIPtr<IKvDbObject>(i_ipObj)->Load(nullptr, HostStreamOf(i_Bytes), nullptr);
    }
    // Two leader points, one record with texts, overrides 0 (2.5), 2 (a colour) and 7 (VT_I4 5).
    CComPtr<IKvDbDimWeld> Filled() const {
        CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
        weld->put_StaRefPt(RefPt(1, 2));
        weld->put_LeaderPts(Points({{10, 12}, {20, 12}}));
        weld->put_WeldStyle(NewWeldStyle());
        CComPtr<IKvWeldColl> welds;
        // The record goes in through the collection the symbol hands out; there is no call that
        // puts the collection back.
        weld->get_Welds(&welds);
        CComPtr<IKvWeld> rec = NewWeld();
        rec->put_UpBasicSymbol(9);
        // 0x14 combines two marks, 0x04 (the circle) and 0x10 (the fork).
        rec->put_SupplementSymbol(0x14);
        rec->put_UpLeftText(CComBSTR(u"a5"));
        rec->put_UpRightText1(CComBSTR(u"3"));
        rec->put_UpRightText2(CComBSTR(u"50"));
        rec->put_Caption(CComBSTR(u"111"));
        welds->AddTail(rec, nullptr);
        weld->SetOverrideProperty(kWeldOvrTxtHeight, CComVariant(2.5));
        // An object-valued override travels in the variant as an IUnknown, so the reader takes it
        // from punkVal and queries for IKvColor.
        CComVariant colour(static_cast<IUnknown*>(NewColor(0x0000FF)));
        weld->SetOverrideProperty(kWeldOvrTxtColor, colour);
        weld->SetOverrideProperty(7, CComVariant(LONG(5)));
        weld->put_PaperScale(2.0);
        return weld;
    }
    // Gives the symbol's own first record, not a copy: a text written through it changes the
    // symbol. Null when the collection leaves the position at 0.
    static CComPtr<IKvWeld> Head(IKvDbDimWeld* i_ipWeld) {
        CComPtr<IKvWeldColl> welds;
        i_ipWeld->get_Welds(&welds);
        CComPtr<IKvWeld> head;
        LONG_PTR pos = 0;
        welds->GetHeadPosition(&pos);
        if (pos != 0)
            welds->GetNext(&pos, &head);
        return head;
    }
    // The index is one of the kWeld constants and goes into kWeldTextFields. The fixture's
    // kWeldTexts is in stream order instead, so indices of the two tables must not be mixed.
    static std::u16string TextOf(IKvWeld* i_ipWeld, int i_iIndex) {
        CComBSTR text;
        (i_ipWeld->*kWeldTextFields[i_iIndex].get)(&text);
        return BstrText(text);
    }
    // The grips describe the symbol at the time of the call; fetch them again after a drag.
    std::vector<CComPtr<IKvGrip>> Grips(IKvDbDimWeld* i_ipWeld) const {
        CComPtr<IKvGripColl> coll = m_host.Db<IKvGripColl>(DoGripColl);
        EXPECT_EQ(Ent(i_ipWeld)->GetGrips(nullptr, coll), S_OK);
        std::vector<CComPtr<IKvGrip>> grips;
        KvCollItems<IKvGrip>(coll, grips);
        return grips;
    }
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, const CComVariant& i_Value) const {
        CComPtr<IKvDbProperty> p = m_host.Db<IKvDbProperty>(DoProperty);
        p->put_PropKey(i_lKey);
        p->put_PropValue(i_Value);
        return p;
    }
};

// Save, load into a new symbol and save again give the same bytes; every value comes back.
TEST_F(WeldEditTest, TheRecordRoundTripsByteForByte) {
    CComPtr<IKvDbDimWeld> weld = Filled();
    // Set on the source only: the flag is not part of the record, so the loaded symbol must still
    // answer 0 further down.
    weld->SetHideFlag(1);
    const Bytes record = Saved(weld);
    CComPtr<IKvDbDimWeld> back = NewWeldSymbol();
    ASSERT_EQ(LoadInto(back, record), S_OK);
    EXPECT_EQ(Saved(back), record);
    const std::vector<XYZ> pts = LeaderOf(back);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(KvNearXy(pts[1], 20, 12));
    EXPECT_EQ(TextOf(Head(back), kWeldUpRight2), u"50");
    CComVariant v;
    ASSERT_EQ(back->GetOverrideProperty(kWeldOvrTxtHeight, &v), S_OK);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_DOUBLE_EQ(v.dblVal, 2.5);
    // Cleared before each reuse, so that the height read earlier cannot pass for the next answer.
    v.Clear();
    ASSERT_EQ(back->GetOverrideProperty(7, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 5);
    v.Clear();
    ASSERT_EQ(back->GetOverrideProperty(kWeldOvrTxtColor, &v), S_OK);
    LONG rgb = -1;
    CComQIPtr<IKvColor>(v.punkVal)->get_Color(&rgb);
    EXPECT_EQ(rgb, 0x0000FF);
    // Starts at a value other than the expected 0, so a getter that writes nothing fails the test.
    BYTE hide = 9;
    back->GetHideFlag(&hide);
    EXPECT_EQ(hide, 0);
    // A load replaces what the symbol held.
    ASSERT_EQ(LoadInto(back, record), S_OK);
    // A load that appended instead of replacing would give four points here and two records below.
    EXPECT_EQ(LeaderOf(back).size(), 2u);
    CComPtr<IKvWeldColl> welds;
    back->get_Welds(&welds);
    ULONG count = 0;
    welds->GetCount(&count);
    EXPECT_EQ(count, 1u);
}

// Every cut of the record fails, and the symbol loaded into keeps what it held.
TEST_F(WeldEditTest, DamagedRecordsAreRefusedWithTheSymbolUnchanged) {
    const Bytes record = Saved(Filled());
    CComPtr<IKvDbDimWeld> other = NewWeldSymbol();
    // One point and no weld record, so any part of the loaded record that got through would show
    // in the saved bytes.
    other->put_LeaderPts(Points({{5, 5}}));
    const Bytes before = Saved(other);
    // Tries the lengths 0, 7, 14 and so on. The bound leaves out the full length, which is a valid
    // record and would load.
    for (std::size_t cut = 0; cut < record.size(); cut += 7) {
        const Bytes part(record.begin(), record.begin() + static_cast<long>(cut));
        EXPECT_TRUE(FAILED(LoadInto(other, part))) << cut;
        // Stops at the first change, since the later comparisons rest on the symbol still holding
        // its first state.
        ASSERT_EQ(Saved(other), before) << cut;
    }
}

// Five leader points give four grips; dragging grip 2 moves points 2 to 5, grip 0 the whole symbol.
TEST_F(WeldEditTest, GripsMoveTheLeaderAndTheSymbol) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    weld->put_StaRefPt(RefPt(0, 0));
    weld->put_LeaderPts(Points({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    std::vector<CComPtr<IKvGrip>> grips = Grips(weld);
    ASSERT_EQ(grips.size(), 4u);
    // A grip's ID equals its place in the collection, which is what lets the test pick grips by
    // index.
    for (LONG i = 0; i < 4; ++i) {
        LONG id = -1;
        grips[static_cast<std::size_t>(i)]->get_ID(&id);
        EXPECT_EQ(id, i);
    }
    // Leader point 2 stands at (2, 2), so this drag is a shift by (10, 0).
    grips[2]->put_Position(Point(12, 2));
    BOOL valid = FALSE;
    ASSERT_EQ(Ent(weld)->UpdateByGrip(nullptr, grips[2], &valid), S_OK);
    std::vector<XYZ> pts = LeaderOf(weld);
    EXPECT_TRUE(KvNearXy(pts[0], 1, 1));
    // Point 2 is pts[1], now (12, 2), and the last, pts[4], goes from (5, 5) to (15, 5). The first
    // point stays.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(KvNearXy(pts[i], 11 + double(i), 1 + double(i)));
    CComPtr<IKvDbRelation> reltn;
    EXPECT_EQ(Ent(weld)->GetReltnByGrip(grips[2], &reltn), S_OK);
    EXPECT_EQ(reltn, nullptr);
    // Taken before the drag and read after it, so the check holds only if the drag moves this same
    // point object and does not put another in its place.
    CComPtr<IKvDbRefPt> start;
    weld->get_StaRefPt(&start);
    grips = Grips(weld);
    // From (0, 0) to (3, -1): every leader point shifts by the same amount, (1, 1) to (4, 0) and
    // (15, 5) to (18, 4).
    grips[0]->put_Position(Point(3, -1));
    ASSERT_EQ(Ent(weld)->UpdateByGrip(nullptr, grips[0], &valid), S_OK);
    EXPECT_TRUE(KvNearXy(CalcOf(start, true), 3, -1));
    pts = LeaderOf(weld);
    EXPECT_TRUE(KvNearXy(pts[0], 4, 0));
    EXPECT_TRUE(KvNearXy(pts[4], 18, 4));
}

// Properties are addressed by number: 83 ends up in the text height override, 84 in the scale
// override, and 91 is the style's place.
TEST_F(WeldEditTest, ThePropertySheet) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    // S_FALSE is a success code too, so the exact results are compared; SUCCEEDED could not tell
    // the two answers apart.
    for (const auto& [key, want] :
         {std::pair<LONG, HRESULT>{92, S_FALSE}, {17, S_OK}, {83, S_OK}, {91, S_OK}, {3, S_FALSE}})
        EXPECT_EQ(Ent(weld)->FilterMatchProp(Prop(key, CComVariant())), want) << key;
    // Without a style: the place -1, and choosing one is refused.
    CComPtr<IKvDbProperty> p = Prop(91, CComVariant());
    ASSERT_EQ(Ent(weld)->GetPropVal(p), S_OK);
    CComVariant v;
    p->get_PropValue(&v);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, -1);
    EXPECT_TRUE(FAILED(Ent(weld)->SetPropVal(Prop(91, CComVariant(SHORT(0))), nullptr)));
    // Text height and scale become overrides.
    ASSERT_EQ(Ent(weld)->SetPropVal(Prop(83, CComVariant(5.0)), nullptr), S_OK);
    ASSERT_EQ(Ent(weld)->SetPropVal(Prop(84, CComVariant(2.0)), nullptr), S_OK);
    v.Clear();
    ASSERT_EQ(weld->GetOverrideProperty(kWeldOvrTxtHeight, &v), S_OK);
    EXPECT_DOUBLE_EQ(v.dblVal, 5.0);
    v.Clear();
    ASSERT_EQ(weld->GetOverrideProperty(kWeldOvrScale, &v), S_OK);
    EXPECT_DOUBLE_EQ(v.dblVal, 2.0);
    // A text that is no number is refused, not read as a scale of zero.
    EXPECT_TRUE(FAILED(Ent(weld)->SetPropVal(Prop(84, CComVariant(u"abc")), nullptr)));
}

// A deep copy: the records are the copy's own; a copy from itself changes nothing.
TEST_F(WeldEditTest, CopiesOwnTheirRecords) {
    CComPtr<IKvDbDimWeld> weld = Filled();
    CComPtr<IKvDbDimWeld> copy = NewWeldSymbol();
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(weld)), S_OK);
    EXPECT_EQ(Saved(copy), Saved(weld));
    // Only the source is edited. If the copy shared the record, its text would read "changed" as
    // well.
    Head(weld)->put_UpLeftText(CComBSTR(u"changed"));
    EXPECT_EQ(TextOf(Head(copy), kWeldUpLeft), u"a5");
    const Bytes before = Saved(weld);
    // Copying from itself must not clear the records before reading them, or the symbol would come
    // out empty.
    ASSERT_EQ(CComQIPtr<IKvDbObject>(weld)->CopyFrom(CComQIPtr<IKvDbObject>(weld)), S_OK);
    EXPECT_EQ(Saved(weld), before);
}

} // namespace
