// The weld symbol entity: creation through the factory, its defaults and accessors, the style overrides and
// the style copy, transforms, relations, status and validity.
#include "tests/symbol/weld/WeldFixture.h"

#include "host/dorrin/CPIDManager.h"
#include "host/dorrin/PID.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/StyleRef.h"
#include "host/kv/CKvGlobalData.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/qel/QelObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/symbol/weld/CKvDbDimWeld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exercises the weld symbol entity through its COM interfaces, reading results back through
// getters instead of looking inside, except where a style copy is built through the implementation
// class. Tests make fresh entities through the fixture's host and feed them styles, lines, colours
// and points from the helpers here. Several tests fetch an inner object first, such as the start
// point or the record collection, and then read it after a change, so they also pin that the
// entity updates that object in place. The factory pointer in CKvGlobalData is shared by the whole
// process, and the test that clears it must put it back.
class WeldSymbolTest : public WeldTest {
protected:
    // The interface query takes a reference that the returned pointer owns, so a chained call such
    // as Entity(weld)->Generate() keeps the entity alive until its statement ends.
    static CComPtr<IKvDbEntity> Entity(IKvDbDimWeld* i_ipWeld) { return CComQIPtr<IKvDbEntity>(i_ipWeld); }
    CComPtr<IKvTxtStyle> NewTxtStyle() const { return m_host.Db<IKvTxtStyle>(DoTxtStyle); }
    CComPtr<IKvWeldStyle> StyleOfScale(double i_dScale) const {
        CComPtr<IKvWeldStyle> style = NewWeldStyle();
        style->put_Scale(i_dScale);
        return style;
    }
    // The line gets its own PID here because the relation tests compare and remap object ids, and
    // the bound start point test reaches the line through its PID. Both ends lie at z 0.
    CComPtr<IKvDbObject> Line(double i_dX1, double i_dY1, double i_dX2, double i_dY2) const {
        CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
        CPIDManager::SetSelfPID(line);
        CComQIPtr<IGeLineSeg>(line)->SetCoords(i_dX1, i_dY1, 0, i_dX2, i_dY2, 0);
        return line;
    }
    // The result stays 0 if GetStatus writes nothing, so a test that expects a status bit fails
    // instead of reading a random value.
    static LONG StatusOf(IUnknown* i_ipObj) {
        LONG status = 0;
        CComQIPtr<IKvDbObject>(i_ipObj)->GetStatus(&status);
        return status;
    }
    // A missing colour gives -1, which no expected colour equals, so a null from a getter shows up
    // as a failed comparison and not as a crash.
    static LONG RgbOf(IKvColor* i_ipColour) {
        LONG rgb = -1;
        if (i_ipColour != nullptr)
            i_ipColour->get_Color(&rgb);
        return rgb;
    }
};

TEST_F(WeldSymbolTest, TheFactoryMakesWeldSymbolsByNumberAndByClassId) {
    EXPECT_NE(NewWeldSymbol(), nullptr);
    EXPECT_NE(NewWeldColl(), nullptr);
    for (const CLSID* clsid : {&CLSID_KvWeld, &CLSID_KvWeldColl, &CLSID_KvDbDimWeld}) {
        CComPtr<IUnknown> made;
        EXPECT_EQ(m_host.Factory()->CreateByClsid(*clsid, nullptr, &made), S_OK);
        EXPECT_NE(made, nullptr);
    }
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    // The pointer is declared inside the loop, so the reference taken by one query is released
    // before the next interface is asked for.
    for (const IID* iid :
         {&uuidof<IKvDbDimWeld>(), &uuidof<IKvDbEntity>(), &uuidof<IKvDbObject>(), &uuidof<IKvDisplay>(),
          &uuidof<IKvQelObject>(), &uuidof<IDispatch>(), &IID_IUnknown}) {
        CComPtr<IUnknown> face;
        EXPECT_EQ(weld->QueryInterface(*iid, reinterpret_cast<void**>(&face)), S_OK);
    }
    CComPtr<IUnknown> none;
    EXPECT_EQ(weld->QueryInterface(uuidof<IKvDbDimGeoTol>(), reinterpret_cast<void**>(&none)), E_NOINTERFACE);
    CLSID clsid{};
    CComQIPtr<IKvDbObject>(weld)->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_KvDbDimWeld);
    BYTE type = 0;
    CComQIPtr<IKvDbObject>(weld)->GetObjectType(&type);
    EXPECT_EQ(type, 3); // a proxy-capable entity
    // What it saves (the common record and the proxy record) loads back byte for byte.
    CComPtr<IKvDbDimWeld> back = NewWeldSymbol();
    ASSERT_EQ(LoadInto(back, Saved(weld)), S_OK);
    EXPECT_TRUE(SameBytes(Saved(weld), Saved(back)));
    QelObject* wrapper = nullptr;
    ASSERT_EQ(CComQIPtr<IKvQelObject>(weld)->GetQelWrapper(&wrapper), S_OK);
    EXPECT_NE(wrapper, nullptr);
}

TEST_F(WeldSymbolTest, ANewWeldSymbolsDefaultsAndNullOutputs) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    // Outputs start at a value other than the expected default, here 9 against 0, so a getter that
    // returns S_OK without writing its output fails the check.
    BYTE hide = 9;
    ASSERT_EQ(weld->GetHideFlag(&hide), S_OK);
    EXPECT_EQ(hide, 0);
    double paper = 0.0;
    ASSERT_EQ(weld->get_PaperScale(&paper), S_OK);
    EXPECT_EQ(paper, 1.0);
    // With a null output GetOverrideProperty works as a test for an entry: E_FAIL when the key has
    // none, S_OK when it has one. Later tests rely on this form. Keys outside the table, such as 5
    // and -1, answer in the same way.
    for (LONG key : {0, 1, 2, 3, 4, 5, -1})
        EXPECT_EQ(weld->GetOverrideProperty(key, nullptr), E_FAIL) << key;
    IKvWeldStyle* style = nullptr;
    // A symbol without a style answers S_OK with a null pointer, so a caller has to test the
    // pointer and not the result code.
    EXPECT_EQ(weld->get_WeldStyle(&style), S_OK);
    EXPECT_EQ(style, nullptr);
    CComPtr<IKvWeldColl> welds;
    ASSERT_EQ(weld->get_Welds(&welds), S_OK);
    ULONG count = 9;
    welds->GetCount(&count);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(LeaderOf(weld).empty());
    LONG status = StatusOf(weld);
    // Only this one bit is required of a new entity; the mask leaves the other status bits open.
    EXPECT_EQ(status & 0x200000, 0x200000);
    EXPECT_EQ(weld->get_PaperScale(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->GetOverrideMap(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->GetHideFlag(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->get_LeaderPts(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->get_StaRefPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->get_WeldStyle(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->get_Welds(nullptr), E_INVALIDARG);
    EXPECT_EQ(Impl(weld).BuildSelfWeldStyle(nullptr), E_INVALIDARG);
    // Without points or records a weld symbol generates nothing, and says it did.
    EXPECT_EQ(Entity(weld)->Generate(), S_OK);
    VARIANT_BOOL empty = VARIANT_FALSE;
    CComPtr<IKvDispData> disp;
    Entity(weld)->GetDispData(&disp);
    disp->IsEmpty(&empty);
    EXPECT_EQ(empty, VARIANT_TRUE);
}

TEST_F(WeldSymbolTest, HideFlagsAndScales) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    // Any nonzero byte is stored as 1, so 5 and 255 both read back as 1. The four puts go to one
    // entity, which makes the 0 in second place also show that a set flag can be cleared.
    for (const auto& [put, stored] : {std::pair<BYTE, BYTE>{5, 1}, {0, 0}, {1, 1}, {255, 1}}) {
        weld->SetHideFlag(put);
        BYTE hide = 9;
        weld->GetHideFlag(&hide);
        EXPECT_EQ(hide, stored) << int(put);
    }
    struct Case {
        double dFactor;
        double dPaper;
    };
    weld->put_PaperScale(1.5);
    // The cases form a chain on one entity and cannot be reordered. Factors of zero or less return
    // S_OK and leave 1.5 alone, 2.0 makes it 3.0, and 0.5 then brings it back to 1.5.
    for (const Case& c : {Case{0.0, 1.5}, Case{-2.0, 1.5}, Case{2.0, 3.0}, Case{0.5, 1.5}}) {
        EXPECT_EQ(weld->SetScaleChange(c.dFactor), S_OK);
        double paper = 0.0;
        weld->get_PaperScale(&paper);
        EXPECT_DOUBLE_EQ(paper, c.dPaper) << c.dFactor;
    }
    weld->put_PaperScale(-4.0); // unchecked
    double paper = 0.0;
    weld->get_PaperScale(&paper);
    EXPECT_EQ(paper, -4.0);
}

TEST_F(WeldSymbolTest, LeaderPointsAreCopiedRecordsAreShared) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    CComPtr<IKvIXYZColl> given = Points({{1, 2}, {3, 4}, {5, 6}});
    ASSERT_EQ(weld->put_LeaderPts(given), S_OK);
    CComPtr<IXYZ> first;
    given->GetHead(&first);
    // Changing a point that the caller still holds shows that the entity copied the points
    // themselves. Had it copied only the list of pointers, its first point would now read (100,
    // 100).
    first->PutXYZ(100, 100, 0);
    std::vector<XYZ> leader = LeaderOf(weld);
    ASSERT_EQ(leader.size(), 3u);
    EXPECT_TRUE(KvNearXy(leader[0], 1, 2));
    EXPECT_TRUE(KvNearXy(leader[2], 5, 6));
    // Null is answered with S_FALSE here, while put_Welds and put_StaRefPt answer null with
    // E_INVALIDARG.
    EXPECT_EQ(weld->put_LeaderPts(nullptr), S_FALSE);
    CComPtr<IKvIXYZColl> own;
    weld->get_LeaderPts(&own);
    // Source and target are the same collection in this call. Emptying the target before copying
    // would lose all three points, so the count afterwards is what matters.
    EXPECT_EQ(weld->put_LeaderPts(own), S_OK); // its own collection changes nothing
    EXPECT_EQ(LeaderOf(weld).size(), 3u);

    CComPtr<IKvWeldColl> records = NewWeldColl();
    CComPtr<IKvWeld> a = NewWeld(), b = NewWeld();
    records->AddTail(a, nullptr);
    records->AddTail(b, nullptr);
    ASSERT_EQ(weld->put_Welds(records), S_OK);
    CComPtr<IKvWeldColl> held;
    weld->get_Welds(&held);
    EXPECT_NE(held.p, records.p);
    CComPtr<IKvWeld> head, tail;
    held->GetHead(&head);
    held->GetTail(&tail);
    EXPECT_EQ(head.p, a.p); // the records themselves, shared with the caller
    EXPECT_EQ(tail.p, b.p);
    // The change is made through the caller's pointer and read through the entity's, so editing a
    // record after put_Welds also edits what the symbol holds.
    a->put_UpBasicSymbol(9);
    INT kind = 0;
    head->get_UpBasicSymbol(&kind);
    EXPECT_EQ(kind, 9);
    // The own collection and null change nothing; another collection replaces the records.
    EXPECT_EQ(weld->put_Welds(held), S_OK);
    EXPECT_EQ(weld->put_Welds(nullptr), E_INVALIDARG);
    ULONG count = 0;
    held->GetCount(&count);
    EXPECT_EQ(count, 2u);
    CComPtr<IKvWeldColl> other = NewWeldColl();
    other->AddTail(b, nullptr);
    ASSERT_EQ(weld->put_Welds(other), S_OK);
    // The collection fetched before the replacement now counts one record, so put_Welds refills
    // the entity's own collection and does not swap in another. Pointers handed out by get_Welds
    // keep showing the current records.
    held->GetCount(&count);
    EXPECT_EQ(count, 1u);
}

TEST_F(WeldSymbolTest, TheStartPointIsCopiedAndNeverNull) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    CComPtr<IKvDbRefPt> own;
    weld->get_StaRefPt(&own);
    ASSERT_EQ(weld->put_StaRefPt(RefPt(3, 4)), S_OK);
    // The point was fetched before the put, yet it reads (3, 4): the value is copied into the
    // entity's existing start point, and holders of that point see the change.
    EXPECT_TRUE(KvNearXy(CalcOf(own), 3, 4));
    EXPECT_EQ(weld->put_StaRefPt(nullptr), E_INVALIDARG);
    EXPECT_TRUE(KvNearXy(CalcOf(own), 3, 4));
    EXPECT_EQ(weld->put_StaRefPt(own), S_OK);
    EXPECT_TRUE(KvNearXy(CalcOf(own), 3, 4));
}

// Every key of the table applied to the style copy; the referenced style itself keeps its values; without a
// referenced style the copy is a new default style, handed out with S_OK.
TEST_F(WeldSymbolTest, EveryOverrideKeyReachesTheStyleCopy) {
    for (const bool referenced : {true, false}) {
        SCOPED_TRACE(referenced ? "a referenced style" : "no referenced style");
        CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
        // The style is made in both passes but attached only in the first. The second pass
        // therefore checks that the overrides also reach a copy that has no referenced style
        // behind it.
        CComPtr<IKvWeldStyle> style = StyleOfScale(1.5);
        if (referenced)
            ASSERT_EQ(weld->put_WeldStyle(style), S_OK);
        CComPtr<IKvTxtStyle> txt = NewTxtStyle();
        CComPtr<IKvColor> red = NewColor(0x0000FF), green = NewColor(0x00FF00);
        ASSERT_EQ(weld->SetOverrideProperty(kWeldOvrTxtHeight, CComVariant(5.0)), S_OK);
        // The cast selects the variant's IUnknown constructor, so the value travels as an object
        // whose pointer can be read back from punkVal.
        ASSERT_EQ(weld->SetOverrideProperty(kWeldOvrTxtStyle, CComVariant(static_cast<IUnknown*>(txt.p))),
                  S_OK);
        ASSERT_EQ(weld->SetOverrideProperty(kWeldOvrTxtColor, CComVariant(static_cast<IUnknown*>(red.p))),
                  S_OK);
        ASSERT_EQ(
            weld->SetOverrideProperty(kWeldOvrSymbolColor, CComVariant(static_cast<IUnknown*>(green.p))),
            S_OK);
        // An integer is accepted under a numeric key and converted: LONG 3 comes out of the copy
        // as 3.0 and takes precedence over the style's 1.5.
        ASSERT_EQ(weld->SetOverrideProperty(kWeldOvrScale, CComVariant(LONG(3))), S_OK);
        ASSERT_EQ(weld->SetOverrideProperty(9, CComVariant(LONG(7))), S_OK); // kept, not applied
        CComPtr<IKvWeldStyle> copy;
        ASSERT_EQ(Impl(weld).BuildSelfWeldStyle(&copy), S_OK);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.p, style.p);
        double height = 0.0, scale = 0.0;
        copy->get_TxtHeight(0, &height);
        copy->get_Scale(&scale);
        EXPECT_EQ(height, 5.0);
        EXPECT_EQ(scale, 3.0);
        CComPtr<IKvTxtStyle> gotTxt;
        copy->get_TxtStyle(&gotTxt);
        // COM identity is compared, because pointers to two interfaces of one object may differ.
        // The copy hands out the very text style that was set, not a duplicate.
        EXPECT_TRUE(KvIsSameUnknown(gotTxt, txt));
        CComPtr<IKvColor> gotTxtColour, gotSymbolColour;
        copy->get_TxtColor(&gotTxtColour);
        copy->get_SymbolColor(&gotSymbolColour);
        EXPECT_EQ(RgbOf(gotTxtColour), 0x0000FF);
        EXPECT_EQ(RgbOf(gotSymbolColour), 0x00FF00);
        double kept = 0.0;
        // The override of 3 may change only the copy. A style can be referenced by other entities
        // as well, so writing into it would rescale them too.
        style->get_Scale(&kept);
        EXPECT_EQ(kept, 1.5);
        CComVariant stored;
        ASSERT_EQ(weld->GetOverrideProperty(kWeldOvrTxtStyle, &stored), S_OK);
        EXPECT_NE(CComQIPtr<StyleRef>(stored.punkVal), nullptr); // held through a new style reference
    }
}

// Objects only under the text style and the colours; numbers under the sizes and unknown keys.
TEST_F(WeldSymbolTest, OverrideValuesAreCheckedByTheirKeysKind) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    CComPtr<IKvColor> colour = NewColor(0x123456);
    CComPtr<IKvTxtStyle> txt = NewTxtStyle();
    const CComVariant number(2.5), colourValue(static_cast<IUnknown*>(colour.p)),
        styleValue(static_cast<IUnknown*>(txt.p)), text(u"x");
    struct Case {
        LONG lKey;
        const CComVariant* pValue;
        HRESULT hr;
    } const cases[] = {
        {0, &number, S_OK},
        {0, &colourValue, E_INVALIDARG},
        {0, &text, E_INVALIDARG},
        {1, &styleValue, S_OK},
        {1, &number, E_INVALIDARG},
        {2, &colourValue, S_OK},
        {2, &styleValue, E_INVALIDARG},
        {2, &number, E_INVALIDARG},
        {3, &colourValue, S_OK},
        {3, &number, E_INVALIDARG},
        {4, &number, S_OK},
        {4, &colourValue, E_INVALIDARG},
        {5, &number, S_OK},
        {5, &colourValue, E_INVALIDARG},
        {-3, &text, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lKey);
        // A fresh entity for each case keeps the entry check honest. On a shared one, the number
        // accepted under key 0 would still be there when the colour is refused under key 0, and
        // the lookup would answer S_OK.
        CComPtr<IKvDbDimWeld> fresh = NewWeldSymbol();
        EXPECT_EQ(fresh->SetOverrideProperty(c.lKey, *c.pValue), c.hr);
        // An accepted value must leave an entry and a refused one must leave none, so a refusal
        // has to come before anything is inserted.
        EXPECT_EQ(fresh->GetOverrideProperty(c.lKey, nullptr), c.hr == S_OK ? S_OK : E_FAIL);
    }
    // A refused value leaves the entry as it was.
    ASSERT_EQ(weld->SetOverrideProperty(kWeldOvrScale, CComVariant(2.0)), S_OK);
    EXPECT_EQ(weld->SetOverrideProperty(kWeldOvrScale, colourValue), E_INVALIDARG);
    CComVariant scale;
    weld->GetOverrideProperty(kWeldOvrScale, &scale);
    EXPECT_EQ(scale.vt, VT_R8);
    EXPECT_EQ(scale.dblVal, 2.0);
}

TEST_F(WeldSymbolTest, OverrideMapsAreCopiedOnlyFromLiveWeldMaps) {
    CComPtr<IKvDbDimWeld> source = NewWeldSymbol(), target = NewWeldSymbol();
    CComPtr<IKvColor> colour = NewColor(0x123456);
    source->SetOverrideProperty(kWeldOvrSymbolColor, CComVariant(static_cast<IUnknown*>(colour.p)));
    source->SetOverrideProperty(kWeldOvrScale, CComVariant(2.0));
    LONG_PTR address = 0;
    // The map is passed as a plain integer address, which carries no type and holds no reference.
    // It is usable only while the entity that owns the map exists.
    ASSERT_EQ(source->GetOverrideMap(&address), S_OK);
    ASSERT_EQ(target->SetOverrideMap(address), S_OK);
    CComVariant shared;
    target->GetOverrideProperty(kWeldOvrSymbolColor, &shared);
    // A colour is stored as the object itself and is shared by both maps after the copy, unlike a
    // text style, which is wrapped in a style reference when it is set.
    EXPECT_EQ(shared.punkVal, static_cast<IUnknown*>(colour.p)); // the same colour object
    // The entity's own map changes nothing; a frame's map and dead addresses are refused; 0 empties.
    LONG_PTR own = 0;
    target->GetOverrideMap(&own);
    // Passing the entity's own address must not empty the map before copying from it; the scale
    // entry read next would then be gone.
    EXPECT_EQ(target->SetOverrideMap(own), S_OK);
    EXPECT_EQ(target->GetOverrideProperty(kWeldOvrScale, nullptr), S_OK);
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    LONG_PTR frameMap = 0, dead = 0;
    frame->GetOverrideMap(&frameMap);
    {
        // Leaving this scope releases the entity, so the address kept in dead belongs to a map
        // that no longer exists.
        CComPtr<IKvDbDimWeld> gone = NewWeldSymbol();
        gone->GetOverrideMap(&dead);
    }
    // These addresses must be turned down without being read as weld maps: one is a map of another
    // entity kind, one is stale, and 1 and -1 point at no map. After each refusal the earlier
    // scale override has to be in place still.
    for (LONG_PTR bad : {frameMap, dead, LONG_PTR(1), LONG_PTR(-1)}) {
        EXPECT_EQ(target->SetOverrideMap(bad), E_INVALIDARG) << bad;
        EXPECT_EQ(target->GetOverrideProperty(kWeldOvrScale, nullptr), S_OK);
    }
    EXPECT_EQ(target->SetOverrideMap(0), S_OK);
    EXPECT_EQ(target->GetOverrideProperty(kWeldOvrScale, nullptr), E_FAIL);
}

TEST_F(WeldSymbolTest, TransformsMoveEveryPointAndScaleTheSymbol) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    weld->put_WeldStyle(StyleOfScale(1.5));
    weld->put_LeaderPts(Points({{10, 0}, {20, 10}}));
    weld->put_StaRefPt(RefPt(1, 2));
    CComPtr<IKvDbRefPt> start;
    // Fetched once and read after each transform, so the transforms have to change this point in
    // place.
    weld->get_StaRefPt(&start);
    CComPtr<IKvDbEntity> entity = Entity(weld);
    // The move applies the difference of the two points, (3, -1): the leader's (10, 0) becomes
    // (13, -1) and the start's (1, 2) becomes (4, 1).
    ASSERT_EQ(entity->Move(Point(0, 0), Point(3, -1)), S_OK);
    EXPECT_TRUE(KvNearXy(LeaderOf(weld)[0], 13, -1));
    EXPECT_TRUE(KvNearXy(LeaderOf(weld)[1], 23, 9));
    EXPECT_TRUE(KvNearXy(CalcOf(start), 4, 1));
    EXPECT_EQ(weld->GetOverrideProperty(kWeldOvrScale, nullptr), E_FAIL); // a pure move stores nothing
    // The arc cosine of -1 is pi, so this is a quarter turn that takes (x, y) to (-y, x): (13, -1)
    // goes to (1, 13) and (4, 1) to (-1, 4).
    ASSERT_EQ(entity->Rotate(Point(0, 0), std::acos(-1.0) / 2), S_OK);
    EXPECT_TRUE(KvNearXy(LeaderOf(weld)[0], 1, 13));
    EXPECT_TRUE(KvNearXy(CalcOf(start), -1, 4));
    // Mirroring in the x axis only flips the sign of y. Like the move and the turn it keeps
    // lengths, so no scale override may appear.
    ASSERT_EQ(entity->Mirror(Point(0, 0), Point(1, 0), nullptr), S_OK);
    EXPECT_TRUE(KvNearXy(LeaderOf(weld)[0], 1, -13));
    EXPECT_EQ(weld->GetOverrideProperty(kWeldOvrScale, nullptr), E_FAIL);
    ASSERT_EQ(entity->Scale(Point(0, 0), 2.0), S_OK);
    EXPECT_TRUE(KvNearXy(LeaderOf(weld)[0], 2, -26));
    EXPECT_TRUE(KvNearXy(CalcOf(start), -2, -8));
    CComVariant scale;
    ASSERT_EQ(weld->GetOverrideProperty(kWeldOvrScale, &scale), S_OK);
    EXPECT_EQ(scale.vt, VT_R8);
    EXPECT_DOUBLE_EQ(scale.dblVal, 3.0); // 2 x the style's 1.5
    // The second factor starts from the stored override: 2 x 3.0 gives 6.0. Starting again from
    // the style's 1.5 would give 3.0 a second time.
    entity->Scale(Point(0, 0), 2.0);
    weld->GetOverrideProperty(kWeldOvrScale, &scale);
    EXPECT_DOUBLE_EQ(scale.dblVal, 6.0); // compounds with the override already in the style copy
    EXPECT_EQ(entity->Trans(nullptr), E_INVALIDARG);
}

TEST_F(WeldSymbolTest, RelationsByTypeAndTheirUpdate) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    CComQIPtr<IKvDbObject> obj(weld);
    CComPtr<IKvDbRefPt> start;
    weld->get_StaRefPt(&start);
    // Walks the collection by position until it becomes 0 and keeps the order, since the checks
    // below depend on which relation comes first.
    auto relations = [&](LONG type) {
        CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
        EXPECT_EQ(obj->GetRelations(type, coll), S_OK);
        std::vector<CComPtr<IKvDbRelation>> out;
        LONG_PTR pos = 0;
        coll->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbRelation> r;
            coll->GetNext(&pos, &r);
            out.push_back(r);
        }
        return out;
    };
    const auto styles = relations(0x40000000);
    ASSERT_FALSE(styles.empty());
    EXPECT_NE(CComQIPtr<StyleRef>(styles[0]), nullptr);
    // The constant has the top bit set and does not fit a signed 32-bit value, hence the unsigned
    // literal and the cast.
    const auto points = relations(static_cast<LONG>(0x80000000u));
    ASSERT_FALSE(points.empty());
    EXPECT_TRUE(KvIsSameUnknown(points[0], start));
    // This type asks for both groups at once, with the style reference ahead of the start point.
    // Only a minimum count is checked, so further relations may follow these two.
    const auto both = relations(0x40000);
    ASSERT_GE(both.size(), 2u);
    EXPECT_EQ(both[0].p, styles[0].p);
    EXPECT_TRUE(KvIsSameUnknown(both[1], start));
    EXPECT_EQ(obj->GetRelations(0x40000, nullptr), E_INVALIDARG);

    CComPtr<IKvDbObject> line = Line(0, 0, 10, 0), other = Line(0, 5, 20, 5);
    CComPtr<IKvWeldStyle> style = StyleOfScale(1.0), style2 = StyleOfScale(2.0);
    // Line gives its objects a PID, but StyleOfScale does not. The styles need one here because
    // the id map below names them by id.
    for (IUnknown* o : {static_cast<IUnknown*>(style.p), static_cast<IUnknown*>(style2.p)})
        CPIDManager::SetSelfPID(CComQIPtr<IKvDbObject>(o));
    weld->put_WeldStyle(style);
    VARIANT none;
    VariantInit(&none);
    start->SetCalcPt(Point(10, 0));
    ASSERT_EQ(start->SetReltnObj(none, line), S_OK);
    LONG lineId = 0, otherId = 0, styleId = 0, style2Id = 0;
    line->GetID(&lineId);
    other->GetID(&otherId);
    CComQIPtr<IKvDbObject>(style)->GetID(&styleId);
    CComQIPtr<IKvDbObject>(style2)->GetID(&style2Id);
    struct Case {
        LONG lType;
        IKvDbObject* pObj;
        bool bRelated;
    } const cases[] = {
        {static_cast<LONG>(0x80000000u), line, true},
        {0x40000000, line, false},
        {0x40000, line, true},
        {0x40000000, CComQIPtr<IKvDbObject>(style), true},
        {static_cast<LONG>(0x80000000u), other, false},
        {0x40000, CComQIPtr<IKvDbObject>(style), true},
    };
    for (const Case& c : cases) {
        // The output starts as the opposite of the expected answer, so a call that returns S_OK
        // without writing it fails.
        BOOL related = c.bRelated ? FALSE : TRUE;
        EXPECT_EQ(obj->IsDirectRelateTo(c.lType, c.pObj, &related), S_OK);
        EXPECT_EQ(related != FALSE, c.bRelated) << std::hex << c.lType;
    }
    // A status spread over the entity reaches its style reference.
    ASSERT_EQ(obj->DiffuseStatus(0x02000000), S_OK);
    BOOL has = FALSE;
    styles[0]->JudgeStatus(0x02000000, &has);
    EXPECT_TRUE(has);
    // The map leads from old id to new id and is passed by address, so it has to outlive the call.
    // One update must rebind the start point from line to other and the style reference from style
    // to style2.
    KvIdMap map{{lineId, otherId}, {styleId, style2Id}};
    ASSERT_EQ(obj->UpdateRelation(reinterpret_cast<LONG_PTR>(&map), nullptr), S_OK);
    CComPtr<IKvDbObject> bound;
    VARIANT path;
    VariantInit(&path);
    start->GetReltnObj(&path, &bound);
    VariantClear(&path);
    EXPECT_EQ(bound.p, other.p);
    CComPtr<IKvWeldStyle> referenced;
    weld->get_WeldStyle(&referenced);
    EXPECT_TRUE(KvIsSameUnknown(referenced, style2));
}

// A start point bound beyond a line's end stays on the line's extension and follows the line; its bound
// status survives a transform; once the line is gone, AssertValid fails.
TEST_F(WeldSymbolTest, BoundStartPointsFollowTheirEntityAndAreCheckedForIt) {
    CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
    CComQIPtr<IKvDbObject> obj(weld);
    EXPECT_EQ(obj->AssertValid(), S_OK);
    CComPtr<IKvDbObject> line = Line(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> given = RefPt(15, 0);
    VARIANT none;
    VariantInit(&none);
    ASSERT_EQ(given->SetReltnObj(none, line), S_OK);
    // The point is bound before it is handed over, so the entity's own start point can follow the
    // line only if the binding is copied along with the coordinates.
    ASSERT_EQ(weld->put_StaRefPt(given), S_OK);
    CComPtr<IKvDbRefPt> start;
    weld->get_StaRefPt(&start);
    CComQIPtr<IGeLineSeg>(line)->SetCoords(0, 0, 0, 20, 0, 0);
    // The point at 15 on a line of length 10 lies at 1.5 times its length, and the same ratio on
    // length 20 gives 30. Keeping the distance from the end would give 25, and stopping at the end
    // would give 20.
    EXPECT_TRUE(KvNearXy(CalcOf(start, true), 30, 0));
    EXPECT_EQ(obj->AssertValid(), S_OK);
    BOOL boundBefore = FALSE, boundAfter = TRUE;
    start->JudgeStatus(kKvRefPtStatusBound, &boundBefore);
    EXPECT_TRUE(boundBefore);
    Entity(weld)->Move(Point(0, 0), Point(1, 1));
    start->JudgeStatus(kKvRefPtStatusBound, &boundAfter);
    EXPECT_EQ(boundAfter, boundBefore);
    PID* pid = nullptr;
    line->GetPID(&pid);
    ASSERT_NE(pid, nullptr);
    IKvDbObject* const alive = pid->m_pObject;
    // Clearing the object behind the PID imitates a line that is gone while the line itself stays
    // alive. The pointer is restored below, so nothing in between may leave the test early.
    pid->m_pObject = nullptr;
    // S_FALSE counts as success for the SUCCEEDED macro, so a caller has to compare the result
    // with S_OK to notice the lost entity.
    EXPECT_EQ(obj->AssertValid(), S_FALSE);
    pid->m_pObject = alive;
}

TEST_F(WeldSymbolTest, StatusIsDeducedFromTheRelations) {
    struct Case {
        const char* szWhat;
        int iModified; // which relation carries the modified status: 0 none, 1 style, 2 start, 3 text style
        LONG lExpected;
    } const cases[] = {{"nothing modified", 0, 0x08000000},
                       {"the style", 1, 0x10000000},
                       {"the start point", 2, 0x10000000},
                       {"the overriding text style", 3, 0x10000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CComPtr<IKvDbDimWeld> weld = NewWeldSymbol();
        CComQIPtr<IKvDbObject> obj(weld);
        CComPtr<IKvTxtStyle> txt = NewTxtStyle();
        // The text style override is present in all four cases, so the unmodified case also shows
        // that a mere override does not mark the entity as modified.
        weld->SetOverrideProperty(kWeldOvrTxtStyle, CComVariant(static_cast<IUnknown*>(txt.p)));
        CComPtr<IKvDbRelation> carrier;
        if (c.iModified == 1) {
            CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
            // The style reference is listed even though no style has been attached, so it can
            // carry a status of its own.
            obj->GetRelations(0x40000000, coll);
            coll->GetHead(&carrier);
        } else if (c.iModified == 2) {
            CComPtr<IKvDbRefPt> start;
            weld->get_StaRefPt(&start);
            carrier = start;
        } else if (c.iModified == 3) {
            CComVariant ref;
            // The status goes on the reference stored in the override map, not on the text style
            // that was passed in, because the reference is the relation the entity looks at.
            weld->GetOverrideProperty(kWeldOvrTxtStyle, &ref);
            carrier = CComQIPtr<IKvDbRelation>(ref.punkVal);
        }
        if (carrier != nullptr)
            carrier->SetStatus(0x10000000);
        ASSERT_EQ(obj->DeduceStatus(0x10000000), S_OK);
        // The mask covers both possible results, so exactly the expected bit of the two must be
        // set and the other must be clear.
        EXPECT_EQ(StatusOf(obj) & 0x18000000, c.lExpected);
        if (carrier != nullptr) {
            BOOL has = TRUE;
            carrier->JudgeStatus(0x10000000, &has);
            EXPECT_FALSE(has); // handed to the entity
        }
    }
}

// A weld symbol whose members cannot be made is not made at all.
TEST_F(WeldSymbolTest, WithoutTheHostsFactoryNoWeldSymbolIsMade) {
    CComPtr<IClassFactory> factory;
    // The class factory is fetched while the host's factory is still in place, so the failure
    // checked below comes from creating the entity and not from finding its class.
    ASSERT_EQ(DllGetClassObject(CLSID_KvDbDimWeld, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    CKvGlobalData::SetCCFL(nullptr);
    // The output starts as a non-null address that is not a weld symbol and is not dereferenced,
    // so the null check proves that the failed call cleared it.
    IKvDbDimWeld* weld = reinterpret_cast<IKvDbDimWeld*>(&factory);
    EXPECT_TRUE(
        FAILED(factory->CreateInstance(nullptr, uuidof<IKvDbDimWeld>(), reinterpret_cast<void**>(&weld))));
    EXPECT_EQ(weld, nullptr);
    // Later tests create their objects through this shared pointer. The checks above are EXPECT
    // and not ASSERT, so this line is reached even when they fail.
    CKvGlobalData::SetCCFL(m_host.Factory());
}

} // namespace
