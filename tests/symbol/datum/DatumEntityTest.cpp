// The datum symbol entity: creation through the class factory, its defaults and setters, bad arguments, the
// style overrides and the style copy, relations and status, and the two reference point helpers that the
// drafting symbols share.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/StyleRef.h"
#include "host/kv/CKvGlobalData.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/qel/QelObject.h"
#include "platform/com/DllExports.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "src/symbol/KvSymbolRefPoints.h"
#include "tests/symbol/datum/DatumFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Checks the datum symbol as a COM object: what a new one contains, what its setters accept or
// refuse, and how it reports its relations and status. The tests work through the interfaces and
// use Impl where the override map or the style copy has to be looked at directly. After a refused
// call they read the symbol again, since an error must leave it as it was. Two tests take the
// host's factory out of the global data and put it back at the end, as the other tests depend on
// it.
class DatumEntityTest : public KvDatumTest {
protected:
    static LONG StatusOf(IUnknown* i_ipObj) {
        LONG status = 0;
        CComQIPtr<IKvDbObject>(i_ipObj)->GetStatus(&status);
        return status;
    }
    // Takes the getter as a pointer to member, so the three text properties can be read by the
    // same code and even in a loop. The result is copied before the CComBSTR frees its string.
    static std::u16string Text(HRESULT (IKvDbDimDatum::*i_Get)(BSTR*), IKvDbDimDatum* i_ipDatum) {
        CComBSTR text;
        EXPECT_EQ((i_ipDatum->*i_Get)(&text), S_OK);
        return std::u16string(pravel::com::BstrView(text));
    }
};

// Created without a style, which is a valid state: the getter for the style succeeds and gives
// null. The variables start with values that differ from the first default read into them, so an
// unwritten output shows.
TEST_F(DatumEntityTest, ANewSymbolsDefaults) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr);
    ASSERT_NE(datum, nullptr);
    BYTE hide = 9;
    EXPECT_EQ(datum->GetHideFlag(&hide), S_OK);
    EXPECT_EQ(hide, 0);
    double d = -1;
    EXPECT_EQ(datum->get_PaperScale(&d), S_OK);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(datum->get_SymbolAng(&d), S_OK);
    EXPECT_EQ(d, 0.0);
    INT i = -1;
    EXPECT_EQ(datum->get_DatumAim(&i), S_OK);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(datum->get_DatumMode(&i), S_OK);
    EXPECT_EQ(i, 0);
    BOOL lead = -1;
    EXPECT_EQ(datum->get_LeadLn(&lead), S_OK);
    EXPECT_EQ(lead, 0);
    EXPECT_TRUE(LeadPtsOf(datum).empty());
    for (auto get :
         {&IKvDbDimDatum::get_DatumName, &IKvDbDimDatum::get_UpCaption, &IKvDbDimDatum::get_DownCaption})
        EXPECT_EQ(Text(get, datum), u"");
    CComPtr<IKvDbSolid> border;
    // There is no border until one has been generated, and the getter reports that as a failure
    // instead of success with null. Blanking is switched on all the same.
    EXPECT_EQ(datum->get_HideBorder(&border), E_FAIL);
    EXPECT_EQ(Impl(datum).BlankingEnabled(), 1);
    CComPtr<IKvDatumStyle> style;
    EXPECT_EQ(datum->get_DatumStyle(&style), S_OK);
    EXPECT_EQ(style, nullptr);
    CLSID clsid{};
    EXPECT_EQ(CComQIPtr<IKvDbObject>(datum)->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_KvDbDimDatum);
    CComBSTR category;
    EXPECT_EQ(Ent(datum)->GetCategoryName(&category), S_OK);
    EXPECT_EQ(std::u16string(pravel::com::BstrView(category)), u"Datum");
    QelObject* wrapper = nullptr;
    EXPECT_EQ(CComQIPtr<IKvQelObject>(datum)->GetQelWrapper(&wrapper), S_OK);
    EXPECT_NE(wrapper, nullptr);
}

// Several setters ignore or normalise a value instead of refusing it, so each value is read back
// after it is put.
TEST_F(DatumEntityTest, SettersAndTheirFlags) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr);
    BOOL lead = 0;
    // Only the automation values -1 and 0 change the leader flag.
    const std::pair<BOOL, BOOL> flags[] = {
        {VARIANT_TRUE, VARIANT_TRUE}, {1, VARIANT_TRUE}, {0, 0}, {1, 0}, {2, 0}};
    for (const auto& [put, want] : flags) {
        EXPECT_EQ(datum->put_LeadLn(put), S_OK);
        datum->get_LeadLn(&lead);
        EXPECT_EQ(lead, want) << put;
    }
    // The paper scale changes only by factors above 0.
    datum->SetScaleChange(-2);
    datum->SetScaleChange(0);
    double d = 0;
    datum->get_PaperScale(&d);
    EXPECT_EQ(d, 1.0);
    datum->SetScaleChange(2);
    datum->get_PaperScale(&d);
    EXPECT_EQ(d, 2.0);
    // Angles are kept in [0, 2pi); one that is no number is refused.
    const std::pair<double, double> angles[] = {{-std::numbers::pi / 2, 1.5 * std::numbers::pi},
                                                {5 * std::numbers::pi, std::numbers::pi},
                                                {0.5, 0.5}};
    for (const auto& [put, want] : angles) {
        EXPECT_EQ(datum->put_SymbolAng(put), S_OK);
        datum->get_SymbolAng(&d);
        EXPECT_NEAR(d, want, 1e-12);
    }
    // A NaN cannot be brought into the range by adding turns, so it is turned down and 0.5 from
    // the last pair remains.
    EXPECT_EQ(datum->put_SymbolAng(std::nan("")), E_INVALIDARG);
    datum->get_SymbolAng(&d);
    EXPECT_EQ(d, 0.5);
    // Texts are copies up to their first null; null is empty.
    datum->put_DatumName(CComBSTR(u"AB"));
    EXPECT_EQ(Text(&IKvDbDimDatum::get_DatumName, datum), u"AB");
    datum->put_DatumName(nullptr);
    EXPECT_EQ(Text(&IKvDbDimDatum::get_DatumName, datum), u"");
    // The location point is copied in and handed out as a new point.
    EXPECT_EQ(datum->put_LocPt(Pt(3, 4)), S_OK);
    CComPtr<IXYZ> a, b;
    datum->get_LocPt(&a);
    datum->get_LocPt(&b);
    // Two reads give two objects, so a caller that changes a point it was given does not move the
    // symbol.
    EXPECT_NE(a.p, b.p);
    EXPECT_TRUE(Near(At(a), 3, 4));
    // HideFlag: any non-zero value is 1.
    datum->SetHideFlag(7);
    BYTE hide = 0;
    datum->GetHideFlag(&hide);
    EXPECT_EQ(hide, 1);
}

// Putting a list in and getting it out differ: the setter copies the points, while the getter
// hands out the list the symbol works with.
TEST_F(DatumEntityTest, LeaderPointsAreCopiesAndTheOwnListChangesNothing) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr);
    CComPtr<IKvIXYZColl> given = Points({{1, 2}, {3, 4}});
    ASSERT_EQ(datum->put_LeadPts(given), S_OK);
    CComPtr<IXYZ> first;
    given->GetHead(&first);
    // Changes the caller's first point after the call. The symbol still has (1, 2), so the points
    // themselves were copied and not just the list that holds them.
    first->PutXYZ(9, 9, 0);
    std::vector<XYZ> pts = LeadPtsOf(datum);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(Near(pts[0], 1, 2));
    // Reading gives the live list; putting it back keeps it; null is refused with S_FALSE.
    CComPtr<IKvIXYZColl> own;
    datum->get_LeadPts(&own);
    // Source and destination are the same list here. A setter that emptied its own list before
    // copying would lose both points.
    EXPECT_EQ(datum->put_LeadPts(own), S_OK);
    EXPECT_EQ(LeadPtsOf(datum).size(), 2u);
    EXPECT_EQ(datum->put_LeadPts(nullptr), S_FALSE);
    EXPECT_EQ(LeadPtsOf(datum).size(), 2u);
    // Appending to the list handed out changes the symbol directly, without another put_LeadPts.
    own->AddTail(Pt(5, 6), nullptr);
    EXPECT_EQ(LeadPtsOf(datum).size(), 3u);
}

// Outputs and points that are null give E_INVALIDARG. Two calls accept null: put_DatumStyle, where
// it means no style, and GetSymbolBlankingRefPoint, whose output may be left out.
TEST_F(DatumEntityTest, NullArgumentsAreRefusedWithTheSymbolUnchanged) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr, 2, 3);
    EXPECT_EQ(datum->get_DatumAim(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_DatumMode(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_LeadLn(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_LeadPts(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_DatumName(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_DatumStyle(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_SymbolAng(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_BasePt(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_StaRefPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->GetOverrideMap(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_PaperScale(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->get_HideBorder(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->GetHideFlag(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->put_BasePt(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->put_StaRefPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(datum->put_DatumStyle(nullptr), S_OK);
    EXPECT_EQ(Impl(datum).BuildSelfDatumStyle(nullptr), E_INVALIDARG);
    EXPECT_EQ(GetSymbolBlankingRefPoint(Ent(datum), nullptr), S_OK);
    EXPECT_TRUE(Near(BaseOf(datum), 2, 3));
    // The own points and map given back change nothing.
    CComPtr<IKvDbRefPt> base;
    datum->get_BasePt(&base);
    EXPECT_EQ(datum->put_BasePt(base), S_OK);
    EXPECT_TRUE(Near(BaseOf(datum), 2, 3));
    datum->SetOverrideProperty(kDatumOvrScale, CComVariant(2.0));
    // The map travels through the interface as an integer holding its address. Giving the symbol
    // its own address back must not empty the map before it is copied from.
    LONG_PTR own = 0;
    datum->GetOverrideMap(&own);
    EXPECT_EQ(datum->SetOverrideMap(own), S_OK);
    EXPECT_TRUE(Impl(datum).OverrideMap().Has(kDatumOvrScale));
    // A copy from itself keeps everything.
    datum->put_DatumName(CComBSTR(u"A"));
    // Copying an object onto itself carries the same danger for each field that is cleared before
    // it is filled; the name and the override stand for the rest.
    EXPECT_EQ(CComQIPtr<IKvDbObject>(datum)->CopyFrom(CComQIPtr<IKvDbObject>(datum)), S_OK);
    EXPECT_EQ(Text(&IKvDbDimDatum::get_DatumName, datum), u"A");
    EXPECT_TRUE(Impl(datum).OverrideMap().Has(kDatumOvrScale));
}

// BuildSelfDatumStyle makes a new style from the referenced one and lays the overrides over it.
// Keys 0 to 5 are set with values that differ from the style, and the getters of the copy show
// that they arrived.
TEST_F(DatumEntityTest, EveryOverrideKeyReachesTheStyleCopy) {
    CComPtr<IKvDatumStyle> style = DatumStyle(3.5, 1);
    CComPtr<IKvDbDimDatum> datum = NewDatum(style);
    // An empty map gives a copy equal to the style, never the style itself.
    CComPtr<IKvDatumStyle> copy;
    ASSERT_EQ(Impl(datum).BuildSelfDatumStyle(&copy), S_OK);
    // It has to be a separate object even without overrides, because a caller may change it and
    // the referenced style can serve other symbols.
    EXPECT_NE(copy.p, style.p);
    double h = 0;
    copy->get_TxtHeight(0, &h);
    EXPECT_EQ(h, 3.5);
    CComPtr<IKvTxtStyle> txt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    CComPtr<IKvColor> colour = NewColorOf(0x123456);
    EXPECT_EQ(datum->SetOverrideProperty(0, CComVariant(5.0)), S_OK);
    // The cast selects the variant's IUnknown constructor, so the value is stored as an object.
    EXPECT_EQ(datum->SetOverrideProperty(1, CComVariant(static_cast<IUnknown*>(txt.p))), S_OK);
    EXPECT_EQ(datum->SetOverrideProperty(2, CComVariant(static_cast<IUnknown*>(colour.p))), S_OK);
    EXPECT_EQ(datum->SetOverrideProperty(3, CComVariant(2.0)), S_OK);
    EXPECT_EQ(datum->SetOverrideProperty(4, CComVariant(3.0)), S_OK);
    EXPECT_EQ(datum->SetOverrideProperty(5, CComVariant(static_cast<LONG>(7))), S_OK);
    // Needed before the second build, so that the new copy is written into an empty pointer and
    // the first one is given up.
    copy.Release();
    ASSERT_EQ(Impl(datum).BuildSelfDatumStyle(&copy), S_OK);
    copy->get_TxtHeight(0, &h);
    EXPECT_EQ(h, 5.0);
    double k = 0;
    copy->get_Scale(&k);
    EXPECT_EQ(k, 2.0);
    SHORT frame = 0;
    // The override went in as the double 3.0 and is kept as a short, which is the type this getter
    // hands out.
    copy->get_SymbolFrmStyle(&frame);
    EXPECT_EQ(frame, 3);
    CComPtr<IKvTxtStyle> gotTxt;
    copy->get_TxtStyle(&gotTxt);
    EXPECT_TRUE(KvIsSameUnknown(gotTxt, txt));
    CComPtr<IKvColor> gotColour;
    copy->get_SymbolColor(&gotColour);
    LONG rgb = 0;
    gotColour->get_Color(&rgb);
    EXPECT_EQ(rgb, 0x123456);
    // The referenced style itself is never changed.
    style->get_TxtHeight(0, &h);
    EXPECT_EQ(h, 3.5);
    // Key 1 holds a style reference to the text style; key 4 a short.
    CComVariant v;
    ASSERT_EQ(datum->GetOverrideProperty(1, &v), S_OK);
    // The text style is wrapped in a reference when it is stored, so a reader of key 1 gets a
    // StyleRef and has to go through it to reach the style. The copy above already hands out the
    // text style itself.
    EXPECT_NE(CComQIPtr<StyleRef>(v.punkVal), nullptr);
    v.Clear();
    ASSERT_EQ(datum->GetOverrideProperty(4, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(datum->GetOverrideProperty(6, &v), E_FAIL);
    // Without a style there is no copy and no default style.
    copy.Release();
    // S_FALSE with a null output, so a plain test for failure is not enough; callers have to check
    // the pointer too.
    EXPECT_EQ(Impl(NewDatum(nullptr)).BuildSelfDatumStyle(&copy), S_FALSE);
    EXPECT_EQ(copy, nullptr);
}

// A value is checked against the kind its key needs before it enters the map, so a refused one
// leaves no entry behind.
TEST_F(DatumEntityTest, OverrideValuesOfTheWrongKindAreRefused) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr);
    CComPtr<IKvColor> colour = NewColorOf(0);
    const CComVariant object(static_cast<IUnknown*>(colour.p));
    // Keys 0, 3, 4 and 5 take numbers and turn down an object, while keys 1 and 2 take objects and
    // turn down a number. For key 4 the number 1e9 is of the right kind but does not fit a short,
    // which ends at 32767. The text x has no numeric value for key 0.
    struct Case {
        LONG key;
        CComVariant value;
    } const cases[] = {
        {0, object},           {3, object},
        {4, object},           {5, object},
        {1, CComVariant(2.0)}, {2, CComVariant(2.0)},
        {4, CComVariant(1e9)}, {0, CComVariant(CComBSTR(u"x").m_str)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(datum->SetOverrideProperty(c.key, c.value), E_INVALIDARG);
        EXPECT_FALSE(Impl(datum).OverrideMap().Has(c.key));
    }
    // A map address that names no live datum map is refused, and so is a frame's map.
    datum->SetOverrideProperty(0, CComVariant(1.0));
    // The number is not the address of any map, so it has to be recognised as unknown without
    // being followed. The frame's map below is a live object but of another kind, and must be told
    // apart as well.
    EXPECT_EQ(datum->SetOverrideMap(0x1234), E_INVALIDARG);
    CComPtr<IKvDbDimGeoTol> frame = m_host.Db<IKvDbDimGeoTol>(DoDbDimGeoTol);
    LONG_PTR frameMap = 0;
    ASSERT_EQ(frame->GetOverrideMap(&frameMap), S_OK);
    EXPECT_EQ(datum->SetOverrideMap(frameMap), E_INVALIDARG);
    EXPECT_TRUE(Impl(datum).OverrideMap().Has(0));
    // Another symbol's map is copied; 0 empties.
    CComPtr<IKvDbDimDatum> other = NewDatum(nullptr);
    other->SetOverrideProperty(3, CComVariant(4.0));
    LONG_PTR address = 0;
    other->GetOverrideMap(&address);
    // The other map replaces the old content and is not merged with it: key 0 disappears and key 3
    // arrives.
    EXPECT_EQ(datum->SetOverrideMap(address), S_OK);
    EXPECT_FALSE(Impl(datum).OverrideMap().Has(0));
    EXPECT_TRUE(Impl(datum).OverrideMap().Has(3));
    EXPECT_EQ(datum->SetOverrideMap(0), S_OK);
    EXPECT_TRUE(Impl(datum).OverrideMap().Items().empty());
}

// The type argument of GetRelations is a mask that selects groups of relations. The first entries
// have a fixed order that callers can index: the style reference leads its group, and the leader's
// start comes before the base point.
TEST_F(DatumEntityTest, RelationsByType) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr);
    CComQIPtr<IKvDbObject> obj(datum);
    CComPtr<IKvDbRefPt> base, start;
    datum->get_BasePt(&base);
    datum->get_StaRefPt(&start);
    auto relations = [&](LONG type) {
        CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
        EXPECT_EQ(obj->GetRelations(type, coll), S_OK);
        std::vector<CComPtr<IKvDbRelation>> out;
        KvCollItems<IKvDbRelation>(coll, out);
        return out;
    };
    const auto styles = relations(0x40000000);
    ASSERT_FALSE(styles.empty());
    EXPECT_NE(CComQIPtr<StyleRef>(styles[0]), nullptr);
    // The constant is above the largest positive LONG, hence the unsigned literal and the cast.
    const auto points = relations(static_cast<LONG>(0x80000000u));
    ASSERT_GE(points.size(), 2u);
    EXPECT_TRUE(KvIsSameUnknown(points[0], start));
    EXPECT_TRUE(KvIsSameUnknown(points[1], base));
    // This type gathers both groups, so it gives at least the style reference and the two points.
    EXPECT_GE(relations(0x40000).size(), 3u);
    // A base point bound to a line relates the symbol to the line.
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0), other = RegisteredLine(0, 5, 10, 5);
    VARIANT none;
    VariantInit(&none);
    ASSERT_EQ(base->SetReltnObj(none, line), S_OK);
    BOOL related = FALSE;
    // The symbol has no link to the line of its own; the answer comes through the binding of its
    // base point. The second line is bound to nothing and serves as the opposite case.
    EXPECT_EQ(obj->IsDirectRelateTo(static_cast<LONG>(0x80000000u), line, &related), S_OK);
    EXPECT_TRUE(related);
    // Set to TRUE beforehand, so the FALSE expected below has to be written by the call.
    related = TRUE;
    obj->IsDirectRelateTo(static_cast<LONG>(0x80000000u), other, &related);
    EXPECT_FALSE(related);
    EXPECT_EQ(obj->AssertValid(), S_OK);
}

// Each round marks a different relation of a new symbol as changed: none in round 0, then the
// style reference, the leader's start, the base point and the text style among the overrides.
// DeduceStatus has to find the mark wherever it is, carry it over to the symbol and clear it at
// its source.
TEST_F(DatumEntityTest, StatusIsDeducedFromTheRelations) {
    for (int modified = 0; modified < 5; ++modified) {
        SCOPED_TRACE(modified);
        CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr);
        CComQIPtr<IKvDbObject> obj(datum);
        CComPtr<IKvTxtStyle> txt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        // Set in each round and not just in the last, so that an override without the mark is
        // shown to have no influence.
        datum->SetOverrideProperty(kDatumOvrTxtStyle, CComVariant(static_cast<IUnknown*>(txt.p)));
        CComPtr<IKvDbRelation> carrier;
        CComPtr<IKvDbRefPt> pt;
        CComVariant ref;
        if (modified == 1) {
            CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
            obj->GetRelations(0x40000000, coll);
            coll->GetHead(&carrier);
        } else if (modified == 2 || modified == 3) {
            (modified == 2 ? datum->get_StaRefPt(&pt) : datum->get_BasePt(&pt));
            carrier = pt;
        } else if (modified == 4) {
            datum->GetOverrideProperty(kDatumOvrTxtStyle, &ref);
            // The override holds a reference object, and the mark goes on that reference and not
            // on the text style behind it.
            carrier = CComQIPtr<IKvDbRelation>(ref.punkVal);
        }
        if (carrier != nullptr)
            carrier->SetStatus(0x10000000);
        ASSERT_EQ(obj->DeduceStatus(0x10000000), S_OK);
        // The mask keeps two bits, and exactly one of them may be set: 0x08000000 when no relation
        // carried the mark and 0x10000000 when one did.
        EXPECT_EQ(StatusOf(obj) & 0x18000000, modified == 0 ? 0x08000000 : 0x10000000);
        if (carrier != nullptr) {
            BOOL has = TRUE;
            carrier->JudgeStatus(0x10000000, &has);
            // Clearing the mark keeps the next DeduceStatus from reporting the same change again.
            EXPECT_FALSE(has);
        }
    }
}

// The class factory is fetched while the host's factory is still in place, so the failure belongs
// to CreateInstance alone.
TEST_F(DatumEntityTest, WithoutTheHostsFactoryNoSymbolIsMade) {
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(CLSID_KvDbDimDatum, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    CKvGlobalData::SetCCFL(nullptr);
    // A non-null start value shows whether the failing call clears its output. It is a raw pointer
    // because it points at no symbol, and a smart pointer would try to release it.
    IKvDbDimDatum* datum = reinterpret_cast<IKvDbDimDatum*>(&factory);
    EXPECT_TRUE(
        FAILED(factory->CreateInstance(nullptr, uuidof<IKvDbDimDatum>(), reinterpret_cast<void**>(&datum))));
    EXPECT_EQ(datum, nullptr);
    // The factory is global, so it has to be put back for the tests that follow. The checks above
    // use EXPECT, which goes on after a failure; an ASSERT could leave the test before this line.
    CKvGlobalData::SetCCFL(m_host.Factory());
}

// Tests two free functions apart from the drawing code: one works out a point from the entity's
// box, the other makes a reference point that is bound to nothing.
TEST_F(DatumEntityTest, TheSharedReferencePoints) {
    // The blanking point: 200 right of the box, at 44.5 % of its height.
    CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr);
    Ent(datum)->SetBoxCoord(0, 0, 10, 20);
    CComPtr<IXYZ> ref;
    ASSERT_EQ(GetSymbolBlankingRefPoint(Ent(datum), &ref), S_OK);
    XYZ p = At(ref);
    // With the box from (0, 0) to (10, 20), x is 10 + 200 = 210 and y is 0.445 * 20 = 8.9.
    EXPECT_DOUBLE_EQ(p.x, 210);
    EXPECT_DOUBLE_EQ(p.y, 8.9);
    EXPECT_DOUBLE_EQ(p.z, 0);
    // Null is refused for the entity, although it is allowed for the output.
    EXPECT_EQ(GetSymbolBlankingRefPoint(nullptr, &ref), E_INVALIDARG);
    // A free reference point at the point.
    CComPtr<IKvDbRefPt> free;
    // The result is a made or failed code and not an HRESULT, so it must be compared with the
    // named values; SUCCEEDED and FAILED do not apply.
    EXPECT_EQ(MakeFreeRefPt(Pt(4, 5), &free), kKvFreeRefPtMade);
    ASSERT_NE(free, nullptr);
    LONG type = -1;
    free->get_type(&type);
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(Near(CalcOf(free), 4, 5));
    CComPtr<IKvDbRefPt> none;
    EXPECT_EQ(MakeFreeRefPt(nullptr, &none), kKvFreeRefPtFailed);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(MakeFreeRefPt(Pt(1, 1), nullptr), kKvFreeRefPtFailed);
    // Made before the factory is taken away, so that the reference point is the one object still
    // to be created without it.
    CComPtr<IXYZ> one = Pt(1, 1);
    CKvGlobalData::SetCCFL(nullptr);
    EXPECT_EQ(MakeFreeRefPt(one, &none), kKvFreeRefPtFailed);
    CKvGlobalData::SetCCFL(m_host.Factory());
    // Checked after the last failure: none of the failed calls may have put anything into the
    // output.
    EXPECT_EQ(none, nullptr);
}

} // namespace
