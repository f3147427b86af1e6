// Editing a roughness symbol: its grip and the drag, the property sheet with the style's place, copies, and
// find and replace over its six texts.
#include "host/db/CKvStyleTable.h"
#include "host/db/DbEntityObjects.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComVariant.h"
#include "src/idl/IKvDbDimDatum.h"
#include "tests/symbol/rough/RoughFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The returned string owns its characters, so it stays valid after the BSTR it was read from has
// been freed.
std::u16string Str(BSTR i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

// The helpers make host grips and properties, hand them to the symbol through its entity interface
// and turn the answers into plain values that the tests can compare.
class RoughEditTest : public KvRoughTest {
protected:
    // A grip made by hand plays the part of a dragged one: the ID says which point is meant and
    // the position says where it should go.
    CComPtr<IKvGrip> Grip(LONG i_lId, double i_dX, double i_dY) const {
        CComPtr<IKvGrip> grip = m_host.Db<IKvGrip>(DoGrip);
        grip->put_ID(i_lId);
        grip->put_Position(Pt(i_dX, i_dY));
        return grip;
    }
    // EXPECT is used here because gtest's ASSERT macros return without a value and so need a void
    // function. After a failure the caller still gets whatever the collection holds.
    std::vector<CComPtr<IKvGrip>> Grips(IKvDbDimRough* i_ipRough) const {
        CComPtr<IKvGripColl> coll = m_host.Db<IKvGripColl>(DoGripColl);
        EXPECT_EQ(Ent(i_ipRough)->GetGrips(nullptr, coll), S_OK);
        std::vector<CComPtr<IKvGrip>> grips;
        KvCollItems<IKvGrip>(coll, grips);
        return grips;
    }
    // The number chooses the host class to create. Key 65 needs DoPointProperty, whose object
    // carries a point besides the ordinary key and value.
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, const CComVariant& i_Value, LONG i_lNumber = DoProperty) const {
        CComPtr<IKvDbProperty> p = m_host.Db<IKvDbProperty>(i_lNumber);
        p->put_PropKey(i_lKey);
        p->put_PropValue(i_Value);
        return p;
    }
    // The property goes in with only its key and an empty value, and GetPropVal fills the value
    // in. Callers must read the variant member that fits the key, such as dblVal for 83 or iVal
    // for 89.
    CComVariant Read(IKvDbDimRough* i_ipRough, LONG i_lKey) const {
        CComPtr<IKvDbProperty> p = Prop(i_lKey, CComVariant());
        EXPECT_EQ(Ent(i_ipRough)->GetPropVal(p), S_OK);
        CComVariant v;
        p->get_PropValue(&v);
        return v;
    }
    static std::u16string TextOf(IKvDbDimRough* i_ipRough, HRESULT (IKvDbDimRough::*i_Get)(BSTR*)) {
        CComBSTR text;
        (i_ipRough->*i_Get)(&text);
        return Str(text);
    }
};

TEST_F(RoughEditTest, OneGripAtTheTipOrTheLeadersStart) {
    CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(), 4, 5);
    CComPtr<IKvDbRefPt> start;
    rough->get_StaRefPt(&start);
    // The leader's start is put well away from the tip at (4, 5), so the position of the single
    // grip shows which of the two points it stands for.
    start->SetCalcPt(Pt(-1, -2));
    // The pass without a leader expects ID 1 at the tip, the pass with one expects ID 0 at the
    // start. The loop ends with the leader switched on, and the rest of the test runs in that
    // state.
    for (const bool lead : {false, true}) {
        rough->put_HasLeaderLn(lead ? VARIANT_TRUE : VARIANT_FALSE);
        const std::vector<CComPtr<IKvGrip>> grips = Grips(rough);
        ASSERT_EQ(grips.size(), 1u);
        LONG id = -1;
        CComPtr<IXYZ> at;
        grips[0]->get_ID(&id);
        grips[0]->get_Position(&at);
        EXPECT_EQ(id, lead ? 0 : 1);
        EXPECT_TRUE(lead ? Near(At(at), -1, -2) : Near(At(at), 4, 5));
    }
    EXPECT_EQ(Ent(rough)->GetGrips(nullptr, nullptr), E_INVALIDARG);
    // Dragging moves the grip's point; an unknown grip moves nothing but regenerates.
    BOOL valid = FALSE;
    // The symbol has a leader now, so GetGrips would offer only grip 0, yet grip 1 still moves the
    // tip: the update goes by the grip's ID alone.
    ASSERT_EQ(Ent(rough)->UpdateByGrip(nullptr, Grip(1, 8, 9), &valid), S_OK);
    EXPECT_TRUE(Near(TipOf(rough), 8, 9));
    // The display is emptied first, so the pieces found below can only come from the update with
    // the unknown grip.
    Ent(rough)->ClearDispData();
    ASSERT_EQ(Ent(rough)->UpdateByGrip(nullptr, Grip(2, 50, 50), &valid), S_OK);
    EXPECT_TRUE(Near(TipOf(rough), 8, 9));
    EXPECT_TRUE(Near(CalcOf(start), -1, -2));
    EXPECT_FALSE(DispPieces(rough).empty());
    CComPtr<IKvDbRelation> rel;
    ASSERT_EQ(Ent(rough)->GetReltnByGrip(Grip(0, 0, 0), &rel), S_OK);
    // The two pointers have different interface types, so they are compared by COM identity and
    // not by address.
    EXPECT_TRUE(KvIsSameUnknown(rel, start));
}

TEST_F(RoughEditTest, ThePropertySheet) {
    CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(3.5), 4, 5);
    CComPtr<IUnknown> unk;
    // The collection comes back as a plain IUnknown and has to be queried for its own interface
    // before the symbol can fill it.
    KvCreatePropertyGroupColl(nullptr, &unk);
    CComQIPtr<IKvDbPropertyGroupColl> groups(unk);
    ASSERT_EQ(Ent(rough)->GetPropGroupColl(groups), S_OK);
    std::vector<CComPtr<IKvDbPropertyGroup>> items;
    KvCollItems<IKvDbPropertyGroup>(groups, items);
    ASSERT_EQ(items.size(), 3u) << "the common group and the symbol's two";
    // Counting starts at 1 to pass over the common group; the symbol's first group has three
    // properties and its second has two.
    for (std::size_t i = 1; i < 3; ++i) {
        CComPtr<IKvDbPropertyColl> props;
        items[i]->GetSubProperties(&props);
        ULONG count = 0;
        props->GetCount(&count);
        EXPECT_EQ(count, i == 1 ? 3u : 2u);
    }
    // Nothing has been set on the symbol yet, so the 3.5 is the height its style was made with.
    EXPECT_EQ(Read(rough, 83).dblVal, 3.5);
    EXPECT_EQ(Read(rough, 84).dblVal, 1.0);
    // The sheet shows the angle in degrees while the symbol keeps radians: 45 goes in and pi/4,
    // about 0.785, is stored. Reading converts back, hence the small tolerances for rounding.
    ASSERT_EQ(Ent(rough)->SetPropVal(Prop(90, CComVariant(45.0)), nullptr), S_OK);
    double ang = 0;
    rough->get_Angle(&ang);
    EXPECT_NEAR(ang, kPi / 4, 1e-15);
    EXPECT_NEAR(Read(rough, 90).dblVal, 45.0, 1e-12);
    ASSERT_EQ(Ent(rough)->SetPropVal(Prop(84, CComVariant(2.0)), nullptr), S_OK);
    EXPECT_EQ(Read(rough, 84).dblVal, 2.0);
    EXPECT_TRUE(FAILED(Ent(rough)->SetPropVal(Prop(83, CComVariant(u"tall")), nullptr)));
    EXPECT_EQ(Read(rough, 83).dblVal, 3.5);
    // The point property moves the tip (without a leader) to a free point.
    CComPtr<IKvDbProperty> point = Prop(65, CComVariant(), DoPointProperty);
    // The point is set through the point interface and the variant stays empty, so the symbol has
    // to take the new place from there and not from the property's value.
    CComQIPtr<IKvDbPointProperty>(point)->SetPoint(Pt(7, 7));
    ASSERT_EQ(Ent(rough)->SetPropVal(point, nullptr), S_OK);
    EXPECT_TRUE(Near(TipOf(rough), 7, 7));
    EXPECT_EQ(Ent(rough)->FilterMatchProp(Prop(89, CComVariant())), S_OK);
    // S_FALSE is also a success code, so a SUCCEEDED check could not tell these two answers apart.
    EXPECT_EQ(Ent(rough)->FilterMatchProp(Prop(90, CComVariant())), S_FALSE);
}

TEST_F(RoughEditTest, TheStylePlaceAmongItsOwnersStyles) {
    // No owner: the place -1, and a place chosen is refused.
    CComPtr<IKvRoughStyle> lone = RoughStyle();
    CComPtr<IKvDbDimRough> rough = NewRough(lone);
    // The variant's type is checked before iVal is read, because that member has a meaning only
    // for VT_I2.
    EXPECT_EQ(Read(rough, 89).vt, VT_I2);
    EXPECT_EQ(Read(rough, 89).iVal, -1);
    EXPECT_TRUE(FAILED(Ent(rough)->SetPropVal(Prop(89, CComVariant(SHORT(0))), nullptr)));
    // A symbol with no style at all answers just like one whose style has no owner.
    EXPECT_EQ(Read(NewRough(nullptr), 89).iVal, -1);
    EXPECT_TRUE(FAILED(Ent(NewRough(nullptr))->SetPropVal(Prop(89, CComVariant(SHORT(0))), nullptr)));
    CComPtr<IUnknown> made;
    ASSERT_EQ(KvCreateStyleTable(nullptr, &made), S_OK);
    CComQIPtr<IKvDbObjMgr> table(made);
    CComPtr<IKvRoughStyle> a = RoughStyle(), b = RoughStyle(5);
    a->put_Name(CComBSTR(u"A"));
    b->put_Name(CComBSTR(u"B"));
    // The order of adding sets the places: A gets 0 and B gets 1.
    for (IKvRoughStyle* s : {a.p, b.p}) {
        CComQIPtr<IKvDbObject> o(s);
        table->AddMember(o);
        o->SetStatus(0x40000000);
    }
    rough->put_RoughStyle(a);
    EXPECT_EQ(Read(rough, 89).iVal, 0);
    // The symbol is given only a number; it reaches B through the table that owns its present
    // style A. Place 1 must therefore replace the reference itself, with B's own object and no
    // copy of it.
    ASSERT_EQ(Ent(rough)->SetPropVal(Prop(89, CComVariant(SHORT(1))), nullptr), S_OK);
    CComPtr<IKvRoughStyle> kept;
    rough->get_RoughStyle(&kept);
    EXPECT_EQ(kept.p, b.p);
}

TEST_F(RoughEditTest, Copies) {
    // The values set here differ from those of a new symbol, for instance vein 2 against 7 and
    // paper scale 2.0 against 1.0, so a member left out of the copy shows up.
    CComPtr<IKvDbDimRough> source = NewRough(RoughStyle(), 3, 4);
    source->put_UpVal(CComBSTR(u"Ra 3.2"));
    source->put_MinRough(CComBSTR(u"Rz 25"));
    source->put_Vein(2);
    source->put_Symbol(1);
    source->put_SameReqirement(VARIANT_TRUE);
    source->put_Angle(1.0);
    source->put_PaperScale(2.0);
    source->SetMirrState(2);
    source->SetOverrideProperty(kRoughOvrFontEName, CComVariant(u"simplex.shx"));
    source->put_LeaderPts(Points({{1, 1}}));
    // The source is generated before copying, while the test never generates the copy. The equal
    // piece counts below thus depend on CopyFrom providing the copy's display.
    ASSERT_EQ(Ent(source)->Generate(), S_OK);
    CComPtr<IKvDbDimRough> copy = NewRough(nullptr);
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(source)), S_OK);
    EXPECT_EQ(TextOf(copy, &IKvDbDimRough::get_UpVal), u"Ra 3.2");
    EXPECT_EQ(TextOf(copy, &IKvDbDimRough::get_MinRough), u"Rz 25");
    SHORT s = 0;
    copy->get_Vein(&s);
    EXPECT_EQ(s, 2);
    copy->get_Symbol(&s);
    EXPECT_EQ(s, 1);
    VARIANT_BOOL same = 0;
    copy->get_SameReqirement(&same);
    EXPECT_EQ(same, VARIANT_TRUE);
    double d = 0;
    copy->get_Angle(&d);
    EXPECT_EQ(d, 1.0);
    copy->get_PaperScale(&d);
    EXPECT_EQ(d, 2.0);
    INT mirror = 0;
    copy->GetMirrState(&mirror);
    EXPECT_EQ(mirror, 2);
    EXPECT_TRUE(Near(TipOf(copy), 3, 4));
    EXPECT_TRUE(Impl(copy).OverrideMap().Has(kRoughOvrFontEName));
    EXPECT_EQ(DispPieces(copy).size(), DispPieces(source).size());
    // From itself nothing changes; from a datum symbol only the common data.
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(copy)), S_OK);
    EXPECT_EQ(TextOf(copy, &IKvDbDimRough::get_UpVal), u"Ra 3.2");
    CComPtr<IKvDbDimDatum> datum;
    ASSERT_EQ(datum.CoCreateInstance(CLSID_KvDbDimDatum), S_OK);
    // S_FALSE reports a partial copy: a datum symbol has no roughness texts to give, so the ones
    // already held must survive.
    EXPECT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(datum)), S_FALSE);
    EXPECT_EQ(TextOf(copy, &IKvDbDimRough::get_UpVal), u"Ra 3.2");
}

TEST_F(RoughEditTest, FindAndReplaceOverTheSixTexts) {
    CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle());
    rough->put_UpVal(CComBSTR(u"Ra 3.2"));
    rough->put_DownCaption(CComBSTR(u"lapped"));
    rough->put_MinRough(CComBSTR(u"Ra 25"));
    ASSERT_EQ(Ent(rough)->Generate(), S_OK);
    // The field str is the text to start from and strNext the text reported back. Code -93 means
    // found with more below, -94 found for the last time, -99 not found. "lap" from 0 is found in
    // text 3 and gives -94 and 3; a miss gives the starting index back.
    struct Case {
        const char* name;
        const char16_t* find;
        int str;
        LONG code;
        int strNext; // -5: not written
    } const cases[] = {
        {"the upper value and more below", u"Ra", 0, -93, 0},
        {"the last one", u"Ra", 5, -94, 5},
        {"only the lower caption", u"lap", 0, -94, 3},
        {"nothing from the last text", u"lap", 5, -99, 5},
        {"nowhere", u"Zz", 0, -99, 0},
        {"outside the six texts", u"Ra", 6, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No text has the index -5, so it reveals an output that was never written, as the last
        // case expects.
        int strNext = -5, next = -5;
        LONG code = 0;
        CComBSTR content;
        // The call returns S_OK even for a miss or an index outside the texts; only the code tells
        // the outcome.
        EXPECT_EQ(
            Ent(rough)->FindText(CComBSTR(c.find), FALSE, FALSE, c.str, 0, &strNext, &next, &content, &code),
            S_OK);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(strNext, c.strNext);
    }
    // A replacement changes the text and the drawing at once.
    int strNext = 0, next = 0;
    LONG code = 0;
    CComBSTR before, after;
    ASSERT_EQ(Ent(rough)->ReplaceText(CComBSTR(u"lapped"), CComBSTR(u"ground"), FALSE, FALSE, 0, 0, &strNext,
                                      &next, &before, &after, &code),
              S_OK);
    // The word occurs in the lower caption alone, so no further match remains and the code is -94.
    EXPECT_EQ(code, -94);
    EXPECT_EQ(Str(before), u"lapped");
    EXPECT_EQ(Str(after), u"ground");
    EXPECT_EQ(TextOf(rough, &IKvDbDimRough::get_DownCaption), u"ground");
    // Generate is not called after the replacement, so finding the new word here proves that
    // ReplaceText rebuilt the pieces itself.
    const auto pieces = DispPieces(rough);
    EXPECT_TRUE(
        std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.text == u"ground"; }));
    // The text piece of a text; none for an empty one.
    CComPtr<IKvDbObject> piece;
    // Index 3 is the lower caption, the same numbering as in the searches above.
    ASSERT_EQ(Ent(rough)->GetFindText(3, 0, &piece), S_OK);
    ASSERT_NE(piece, nullptr);
    CComBSTR contents;
    CComQIPtr<IKvDbText>(piece)->GetContents(&contents);
    EXPECT_EQ(Str(contents), u"ground");
    // The reference is dropped before the pointer serves as an output again; otherwise it would be
    // overwritten without a release.
    piece.Release();
    ASSERT_EQ(Ent(rough)->GetFindText(2, 0, &piece), S_OK);
    EXPECT_EQ(piece, nullptr);
}

} // namespace
