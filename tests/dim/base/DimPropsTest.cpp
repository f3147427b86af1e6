// The dimension on the property sheet: the groups by kind, style and tolerance, the values it reports, the
// edits it takes or refuses (and when it regenerates), the style places, and the filter keys.
#include "tests/dim/base/DimFixture.h"

#include "host/db/CKvStyleTable.h"
#include "host/db/DbEntityObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComVariant.h"
#include "src/tolerance/CKvDbDimAngTol.h"
#include "src/tolerance/CKvDbDimAssemTol.h"
#include "src/tolerance/CKvDbDimDevTol.h"
#include "src/tolerance/CKvDbDimSymTol.h"

#include <cmath>
#include <limits>

namespace {

// Talks to the dimension as a property sheet does: a property object carries the key in, and the
// value travels in that same object, written by GetPropVal or read by SetPropVal. The remaining
// helpers turn host collections into plain vectors that can be compared in one step.
class DimPropsTest : public KvDimTest {
protected:
    // The number picks the host's property class. The default carries a variant, while the
    // location point needs DoPointProperty.
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, LONG i_lNumber = DoProperty) {
        CComPtr<IKvDbProperty> prop = m_host.Db<IKvDbProperty>(i_lNumber);
        prop->put_PropKey(i_lKey);
        return prop;
    }
    static CComPtr<IKvDbEntity> Ent(IKvDbDimension* i_ipDim) { return CComQIPtr<IKvDbEntity>(i_ipDim); }
    // The variant stays VT_EMPTY when the dimension writes nothing for the key, which is how tests
    // tell an unanswered key from an empty string.
    CComVariant Get(IKvDbDimension* i_ipDim, LONG i_lKey, HRESULT i_hrExpected = S_OK) {
        CComPtr<IKvDbProperty> prop = Prop(i_lKey);
        EXPECT_EQ(Ent(i_ipDim)->GetPropVal(prop), i_hrExpected);
        CComVariant v;
        prop->get_PropValue(&v);
        return v;
    }
    // Hands the result back unchecked, because callers expect S_OK, S_FALSE or a failure depending
    // on the key and the value. The key array, when given, receives the keys the edit reports.
    HRESULT Set(IKvDbDimension* i_ipDim, LONG i_lKey, const CComVariant& i_Value,
                IKvDbPropKeyArray* i_ipKeys = nullptr) {
        CComPtr<IKvDbProperty> prop = Prop(i_lKey);
        prop->put_PropValue(i_Value);
        return Ent(i_ipDim)->SetPropVal(prop, i_ipKeys);
    }
    static CComPtr<IKvDbPropertyGroupColl> NewGroups() {
        CComPtr<IUnknown> unk;
        KvCreatePropertyGroupColl(nullptr, &unk);
        return CComQIPtr<IKvDbPropertyGroupColl>(unk);
    }
    static CComPtr<IKvDbPropKeyArray> Keys() {
        CComPtr<IUnknown> unk;
        KvCreatePropKeyArray(nullptr, &unk);
        return CComQIPtr<IKvDbPropKeyArray>(unk);
    }
    static std::vector<LONG> KeysIn(IKvDbPropKeyArray* i_ipKeys) {
        LONG n = 0;
        i_ipKeys->GetCount(&n);
        // Sized from the count first, since GetAt writes into existing elements; no keys give an
        // empty vector.
        std::vector<LONG> keys(static_cast<std::size_t>(n));
        for (LONG i = 0; i < n; ++i)
            i_ipKeys->GetAt(i, &keys[static_cast<std::size_t>(i)]);
        return keys;
    }
    // The keys of every group after the common one, group by group.
    std::vector<std::vector<LONG>> Groups(IKvDbDimension* i_ipDim) {
        CComPtr<IKvDbPropertyGroupColl> coll = NewGroups();
        EXPECT_EQ(Ent(i_ipDim)->GetPropGroupColl(coll), S_OK);
        std::vector<std::vector<LONG>> groups;
        // A position of 0 means the end. GetNext moves it on as it hands out an item, so an empty
        // collection skips the loop altogether.
        LONG_PTR pos = 0;
        coll->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbPropertyGroup> group;
            coll->GetNext(&pos, &group);
            CComPtr<IKvDbPropertyColl> props;
            group->GetSubProperties(&props);
            std::vector<LONG> keys;
            LONG_PTR at = 0;
            props->GetHeadPosition(&at);
            while (at != 0) {
                CComPtr<IKvDbProperty> prop;
                props->GetNext(&at, &prop);
                LONG key = 0;
                prop->get_PropKey(&key);
                keys.push_back(key);
            }
            groups.push_back(keys);
        }
        // Drops the common group, so that the cases list only what the dimension adds. The check
        // is needed because erasing from an empty vector is undefined.
        if (!groups.empty())
            groups.erase(groups.begin());
        return groups;
    }
    CComPtr<IKvDbDimTol> NewTol(const CLSID& i_Clsid) {
        CComPtr<IKvDbDimTol> tol;
        EXPECT_EQ(KvCreateByClsid(i_Clsid, &tol), S_OK);
        return tol;
    }
    static CComPtr<IKvDbObjMgr> NewTable() {
        CComPtr<IUnknown> unk;
        KvCreateStyleTable(nullptr, &unk);
        // Registered, as the drawing's tables are, so that copies of its styles keep it as their owner.
        CPIDManager::SetSelfPID(CComQIPtr<IKvDbObject>(unk));
        return CComQIPtr<IKvDbObjMgr>(unk);
    }
    // Accepts either kind of style, finding out by query which name setter applies. The style is
    // named and marked valid before it joins the table, and the order of the calls decides its
    // place: the first entered is 0.
    static void Enter(IKvDbObjMgr* i_ipTable, IUnknown* i_ipStyle, const char16_t* i_pName) {
        CComQIPtr<IKvDbObject> obj(i_ipStyle);
        if (CComQIPtr<IKvDimStyle> dim(i_ipStyle); dim != nullptr)
            dim->put_Name(CComBSTR(i_pName));
        else if (CComQIPtr<IKvTxtStyle> txt(i_ipStyle); txt != nullptr)
            txt->put_Name(CComBSTR(i_pName));
        obj->SetStatus(KVDB_VALID);
        i_ipTable->AddMember(obj);
    }
    // Takes the getter as a member pointer, so that one helper reads whichever string property a
    // test names.
    static std::u16string Text(IKvDbDimension* i_ipDim, HRESULT (IKvDbDimension::*i_Get)(BSTR*)) {
        CComBSTR s;
        (i_ipDim->*i_Get)(&s);
        return Str(s);
    }
};

// Each row gives a kind, a vertical text position and a tolerance, with the keys expected from
// them. The first two rows differ in position and tolerance: at position 1 the note key 64 drops
// out, and without a tolerance the last group does too.
TEST_F(DimPropsTest, TheGroupsFollowTheKindTheStyleAndTheTolerance) {
    const CLSID none{};
    const struct {
        LONG type;
        SHORT vpos;
        const CLSID* tol;
        std::vector<LONG> text;
        std::vector<LONG> tolerance;
    } cases[] = {
        {kDimTypeLinear, 0, &CLSID_KvDbDimDevTol, {120, 62, 111, 63, 87, 88, 64, 65}, {77, 76}},
        {kDimTypeLinear, 1, &none, {120, 62, 111, 63, 87, 88, 65}, {}},
        {kDimTypeHolePos, 0, &CLSID_KvDbDimSymTol, {120, 62, 111, 87, 88, 65}, {78, 77, 76}},
        {kDimTypeChamfer, 0, &none, {120, 62, 63, 65}, {}},
        {kDimTypeCoord, 0, &CLSID_KvDbDimAngTol, {120, 62, 111, 63, 87, 88, 65}, {81, 82}},
        {kDimTypeTaper, 0, &CLSID_KvDbDimAssemTol, {120, 62, 63, 87, 88, 65}, {79, 80}},
        {kDimTypeRad, 0, &none, {120, 62, 111, 63, 87, 88, 64, 65}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The coordinate row is built over the proxy entity base and the others over the native
        // one, so both bases are covered.
        CComPtr<IKvDbDimension> dim = NewDim(c.type == kDimTypeCoord);
        // The test class stays the same whatever the row, so the groups must follow from the type
        // the dimension reports.
        Test(dim)->SetTypeCode(c.type);
        // Set in every pass because the rows share the fixture's style: the third row needs 0
        // again after the second set 1. It also comes after NewDim, so the dimension has to see
        // later changes to its style.
        m_ipStyle->SetTxtVPos(c.vpos);
        if (*c.tol != none)
            dim->put_Tolerance(NewTol(*c.tol));
        // The order of groups and of keys within them counts. A row without tolerance keys expects
        // two groups, not a third that is empty.
        std::vector<std::vector<LONG>> expected{{71, 83, 84}, c.text};
        if (!c.tolerance.empty())
            expected.push_back(c.tolerance);
        EXPECT_EQ(Groups(dim), expected);
    }
    // The size keys advertise their range.
    CComPtr<IKvDbPropertyGroupColl> coll = NewGroups();
    Ent(NewDim())->GetPropGroupColl(coll);
    CComPtr<IKvDbProperty> height;
    ASSERT_EQ(coll->FindByKey(83, &height), S_OK);
    // Starts outside the expected bounds, so a call that writes nothing fails the checks below.
    double lo = -1, hi = -1;
    EXPECT_EQ(height->GetDoubleRange(&lo, &hi, nullptr, nullptr), S_OK);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 10000.0);
}

TEST_F(DimPropsTest, ValuesAreReadThroughTheDimension) {
    CComPtr<IKvDbDimension> dim = NewDim();
    dim->put_Value(12.5);
    dim->put_Prefix(CComBSTR(u"M"));
    dim->put_NoteText(CComBSTR(u"note"));
    m_ipStyle->SetTxtHeight(3.5);
    m_ipStyle->SetScale(2.0);
    // Exact comparison is sound here, as 12.5, 3.5 and 2.0 have exact binary forms.
    EXPECT_EQ(Get(dim, 62).dblVal, 12.5);
    // The variant is a temporary that frees its string at the end of the statement, so the
    // characters are copied within it.
    EXPECT_EQ(std::u16string(Get(dim, 87).bstrVal), u"M");
    EXPECT_EQ(std::u16string(Get(dim, 64).bstrVal), u"note");
    // Height and scale were set on the style, not on the dimension, and show through because no
    // override hides them.
    EXPECT_EQ(Get(dim, 83).dblVal, 3.5);
    EXPECT_EQ(Get(dim, 84).dblVal, 2.0);
    // The base value shows only while it is the user's.
    EXPECT_EQ(std::u16string(Get(dim, 111).bstrVal), u"");
    dim->put_BaseValue(CComBSTR(u"13"));
    EXPECT_EQ(std::u16string(Get(dim, 111).bstrVal), u"13");
    // A note under a text on the dimension line is empty and read-only.
    m_ipStyle->SetTxtVPos(1);
    // Done without Get, since the read-only mark sits on the property object, which Get does not
    // hand out.
    CComPtr<IKvDbProperty> note = Prop(64);
    ASSERT_EQ(Ent(dim)->GetPropVal(note), S_OK);
    CComVariant v;
    note->get_PropValue(&v);
    // The dimension was given a note above, so the emptiness comes from the text position alone.
    EXPECT_EQ(std::u16string(v.bstrVal), u"");
    BOOL ro = FALSE;
    note->GetReadOnly(&ro);
    EXPECT_NE(ro, FALSE);
    // The location point.
    CComPtr<IXYZ> at = m_host.Math<IXYZ>(MoXYZ);
    at->PutXYZ(4, 5, 0);
    dim->put_LocPt(at);
    CComPtr<IKvDbProperty> point = Prop(65, DoPointProperty);
    ASSERT_EQ(Ent(dim)->GetPropVal(point), S_OK);
    CComPtr<IXYZ> shown;
    CComQIPtr<IKvDbPointProperty>(point)->GetPoint(&shown);
    double x = 0, y = 0, z = 0;
    shown->GetXYZ(&x, &y, &z);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y, 5.0);
    // Without a tolerance the tolerance keys write nothing; other keys go to the entity base.
    EXPECT_EQ(Get(dim, 77).vt, VT_EMPTY);
    EXPECT_EQ(Get(dim, 14, S_FALSE).vt, VT_EMPTY);
}

TEST_F(DimPropsTest, ToleranceKeysReadTheirKind) {
    CComPtr<IKvDbDimension> dim = NewDim();
    CComPtr<IKvDbDimTol> tol = NewTol(CLSID_KvDbDimAngTol);
    CComQIPtr<IKvDbDimAngTol> ang(tol);
    ang->put_UpDeg(1);
    ang->put_UpMin(30);
    ang->put_UpSec(0);
    ang->put_DownDeg(0);
    // Minutes and seconds carry their own signs, and the text repeats them part by part: 0, -5 and
    // -10 read as 0%d-5'-10".
    ang->put_DownMin(-5);
    ang->put_DownSec(-10);
    dim->put_Tolerance(tol);
    EXPECT_EQ(std::u16string(Get(dim, 81).bstrVal), u"1%d30'0\"");
    EXPECT_EQ(std::u16string(Get(dim, 82).bstrVal), u"0%d-5'-10\"");
    // Keys of another kind write nothing.
    EXPECT_EQ(Get(dim, 77).vt, VT_EMPTY);
    CComPtr<IKvDbDimTol> dev = NewTol(CLSID_KvDbDimDevTol);
    // The second argument is read back under key 77 and the third under key 76.
    CComQIPtr<IKvDbDimDevTol>(dev)->SetPara(0.0, 0.2, -0.1, 1);
    CComPtr<IKvDbDimension> other = NewDim(true);
    other->put_Tolerance(dev);
    EXPECT_EQ(Get(other, 77).dblVal, 0.2);
    EXPECT_EQ(Get(other, 76).dblVal, -0.1);
    // Read-only keys are not taken back.
    EXPECT_EQ(Set(other, 77, CComVariant(1.0)), S_FALSE);
}

// Follows one dimension through a sequence of edits, so each step relies on the state the previous
// one left, and the Generated counts are running totals.
TEST_F(DimPropsTest, TheTextDecidesOverPrefixSuffixAndBaseValue) {
    CComPtr<IKvDbDimension> dim = NewDim();
    ITestDim* test = Test(dim);
    dim->put_Prefix(CComBSTR(u"M"));
    dim->put_Postfix(CComBSTR(u"x"));
    dim->put_BaseValue(CComBSTR(u"99"));
    CComPtr<IKvDbPropKeyArray> keys = Keys();
    ASSERT_EQ(Set(dim, 63, CComVariant(u"TEXT"), keys), S_OK);
    EXPECT_EQ(Text(dim, &IKvDbDimension::get_Text), u"TEXT");
    EXPECT_EQ(Text(dim, &IKvDbDimension::get_Prefix), u"");
    EXPECT_EQ(Text(dim, &IKvDbDimension::get_Postfix), u"");
    VARIANT_BOOL user = VARIANT_TRUE;
    dim->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE);
    // The comparison is ordered: suffix, prefix, then base value.
    EXPECT_EQ(KeysIn(keys), (std::vector<LONG>{88, 87, 111}));
    // Setting a text that clears other values leaves the regeneration count alone.
    EXPECT_EQ(test->Generated(), 0);
    // While the text stands, prefix, suffix and base value are refused and reported.
    for (LONG key : {87, 88, 111}) {
        CComPtr<IKvDbPropKeyArray> refused = Keys();
        // A refusal is not an error. The call answers S_OK, and only the edit's own key in the
        // array tells the sheet that the value was not taken.
        EXPECT_EQ(Set(dim, key, CComVariant(u"y"), refused), S_OK);
        EXPECT_EQ(KeysIn(refused), std::vector<LONG>{key});
    }
    EXPECT_EQ(Text(dim, &IKvDbDimension::get_Prefix), u"");
    EXPECT_EQ(test->Generated(), 0);
    // An empty text regenerates and reports nothing; then a prefix is taken.
    CComPtr<IKvDbPropKeyArray> none = Keys();
    ASSERT_EQ(Set(dim, 63, CComVariant(u""), none), S_OK);
    EXPECT_TRUE(KeysIn(none).empty());
    EXPECT_EQ(test->Generated(), 1);
    EXPECT_EQ(Set(dim, 87, CComVariant(u"M")), S_OK);
    EXPECT_EQ(Text(dim, &IKvDbDimension::get_Prefix), u"M");
    EXPECT_EQ(test->Generated(), 2);
    // The measured value is read-only; a value of the wrong type is refused.
    EXPECT_EQ(Set(dim, 62, CComVariant(5.0)), S_OK);
    double v = -1;
    dim->get_Value(&v);
    EXPECT_EQ(v, 0.0);
    // An interface pointer cannot be turned into a string, so this edit fails outright instead of
    // reporting its key, and the note stays empty.
    CComVariant unknown(static_cast<IUnknown*>(dim.p));
    EXPECT_TRUE(FAILED(Set(dim, 64, unknown)));
    EXPECT_EQ(Text(dim, &IKvDbDimension::get_NoteText), u"");
}

// The range excludes 0 and includes 10000. A number in a string is converted first, so "4" is
// taken as 4.0.
TEST_F(DimPropsTest, TextHeightAndScaleTakeOnlyValuesInTheirRange) {
    // Every ordered comparison with NaN is false, so a check that only refuses values below or
    // above a bound would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        CComVariant value;
        bool taken;
    } cases[] = {
        {CComVariant(2.5), true},  {CComVariant(10000.0), true}, {CComVariant(u"4"), true},
        {CComVariant(0.0), false}, {CComVariant(-1.0), false},   {CComVariant(10000.5), false},
        {CComVariant(nan), false},
    };
    // Pairs each sheet key with the override it must set. The LONG casts give both pairs one type,
    // which the braced list needs.
    for (const auto& [key, overrideKey] :
         {std::pair{LONG(83), LONG(kDimOvrTxtHeight)}, std::pair{LONG(84), LONG(kDimOvrScale)}})
        for (const auto& c : cases) {
            SCOPED_TRACE(key);
            // A new dimension for each value, so that neither an override nor a Generated count
            // carries over from the case before.
            CComPtr<IKvDbDimension> dim = NewDim();
            CComPtr<IKvDbPropKeyArray> keys = Keys();
            EXPECT_EQ(Set(dim, key, c.value, keys), S_OK);
            CComVariant held;
            // Taken and refused edits both answer S_OK, so the outcome is read from the override:
            // it holds the value, or the query for it fails.
            const HRESULT hr = dim->GetOverrideProperty(overrideKey, &held);
            if (c.taken) {
                CComVariant as;
                // Brings the input to a double before comparing, as the row with "4" is a string
                // while the override holds a number.
                as.ChangeType(VT_R8, &c.value);
                EXPECT_EQ(hr, S_OK);
                EXPECT_EQ(held.dblVal, as.dblVal);
                EXPECT_EQ(Test(dim)->Generated(), 1);
                EXPECT_TRUE(KeysIn(keys).empty());
            } else {
                EXPECT_TRUE(FAILED(hr));
                EXPECT_EQ(Test(dim)->Generated(), 0);
                EXPECT_EQ(KeysIn(keys), std::vector<LONG>{key});
            }
        }
}

TEST_F(DimPropsTest, StylesAreShownAsTheirPlaceInTheirTable) {
    CComPtr<IKvDbObjMgr> dimTable = NewTable(), txtTable = NewTable();
    // A second style whose name differs only in case, entered after the first, so that a lookup
    // ignoring case would pick place 0 instead of 1.
    CComPtr<IKvDimStyle> lower = NewStyle();
    Enter(dimTable, m_ipStyle, u"Standard");
    Enter(dimTable, lower, u"standard");
    CComPtr<IKvTxtStyle> a = m_host.Db<IKvTxtStyle>(DoTxtStyle), b = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    Enter(txtTable, a, u"A");
    Enter(txtTable, b, u"B");
    // Both dimension styles share text style a, so switching between them leaves the text style at
    // place 0 until it is overridden.
    m_ipStyle->SetTxtStyle(a);
    lower->SetTxtStyle(a);
    CComPtr<IKvDbDimension> dim = NewDim();
    EXPECT_EQ(Get(dim, 71).iVal, 0);
    EXPECT_EQ(Get(dim, 120).iVal, 0);
    // The place selects the style; names compare case-sensitively.
    ASSERT_EQ(Set(dim, 71, CComVariant(SHORT(1))), S_OK);
    CComPtr<IKvDimStyle> ref;
    dim->get_RefDimStyle(&ref);
    // Compares pointers: the dimension must refer to the table's own style, not to a copy with
    // equal values.
    EXPECT_EQ(ref.p, lower.p);
    EXPECT_EQ(Get(dim, 71).iVal, 1);
    // A place no style has leaves the style, and still regenerates.
    ASSERT_EQ(Set(dim, 71, CComVariant(SHORT(7))), S_OK);
    // Emptied before reuse, because the getter overwrites the raw pointer and the reference held
    // would leak.
    ref.Release();
    dim->get_RefDimStyle(&ref);
    EXPECT_EQ(ref.p, lower.p);
    // One regeneration for place 1 and one for place 7.
    EXPECT_EQ(Test(dim)->Generated(), 2);
    // The text style becomes an override.
    ASSERT_EQ(Set(dim, 120, CComVariant(SHORT(1))), S_OK);
    EXPECT_EQ(Get(dim, 120).iVal, 1);
    ASSERT_EQ(Set(dim, 120, CComVariant(SHORT(5))), S_OK);
    // The text table has places 0 and 1 only, so 5 matches nothing and the earlier override stays.
    EXPECT_EQ(Get(dim, 120).iVal, 1);
    // A style outside any table reads as -1.
    CComPtr<IKvDbDimension> loose = NewDim();
    // NewStyle does not enter the style in a table, so there is no place to report.
    loose->put_RefDimStyle(NewStyle());
    EXPECT_EQ(Get(loose, 71).iVal, -1);
}

// S_FALSE means the key does not filter, not that the call failed. Being on the sheet is not
// enough: 62 and 87 are shown there and still give S_FALSE.
TEST_F(DimPropsTest, FilterKeys) {
    CComPtr<IKvDbEntity> dim = Ent(NewDim(true));
    for (LONG key : {15, 19, 71, 83, 84, 85, 86, 120})
        EXPECT_EQ(dim->FilterMatchProp(Prop(key)), S_OK) << key;
    for (LONG key : {14, 20, 62, 87})
        EXPECT_EQ(dim->FilterMatchProp(Prop(key)), S_FALSE) << key;
}

} // namespace
