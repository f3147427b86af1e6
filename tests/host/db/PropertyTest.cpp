// Property objects of the property sheet: values copied in any type, the advisory double range, point and
// enumerated properties, groups owning their collection, finding by key, and key arrays.
#include "host/db/DbEntityObjects.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "tests/host/db/EntityTestSupport.h"
#include "tests/support/HostFixture.h"

#include "platform/com/CComVariant.h"

namespace {

using namespace pravel::test;

class Property : public KvHostTest {};

TEST_F(Property, ValueIsACopyOfAnyTypeAndTheRangeIsAdvisory) {
    CComPtr<IKvDbProperty> prop = m_host.Db<IKvDbProperty>(DoProperty);
    ASSERT_TRUE(prop);
    CComVariant v;
    prop->get_PropValue(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    CComBSTR text(u"abc");
    CComVariant in(text);
    prop->put_PropValue(in);
    // The caller's string is gone before the value is read back, so the text that returns has to
    // be the property's own copy.
    in.Clear();
    v.Clear();
    prop->get_PropValue(&v);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(v.bstrVal), u"abc");

    // The extended data stands beside the value.
    LONG extended = -1;
    ASSERT_EQ(prop->get_ExtendedData(&extended), S_OK);
    // The start value -1 shows that the getter wrote the 0 and did not just leave the variable
    // alone.
    EXPECT_EQ(extended, 0);
    prop->put_ExtendedData(0x00FF00);
    prop->get_ExtendedData(&extended);
    EXPECT_EQ(extended, 0x00FF00);
    EXPECT_EQ(prop->get_ExtendedData(nullptr), E_POINTER);

    // While no range is set the answer is S_FALSE, and in that state the four null out pointers
    // are not refused.
    EXPECT_EQ(prop->GetDoubleRange(nullptr, nullptr, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(prop->SetDoubleRange(2.0, 1.0, FALSE, FALSE), E_INVALIDARG);
    // The flags belong to the two ends: with FALSE for the lower end 0.0 itself is in range, with
    // TRUE for the upper end 10000.0 is not.
    ASSERT_EQ(prop->SetDoubleRange(0.0, 10000.0, FALSE, TRUE), S_OK);
    struct Case {
        CComVariant value;
        VARIANT_BOOL in;
    };
    // A 16-bit 5 counts as the number 5 and is inside, but the text "5" is not read as a number
    // and is outside.
    const Case cases[] = {{CComVariant(0.0), VARIANT_TRUE},
                          {CComVariant(10000.0), VARIANT_FALSE},
                          {CComVariant(SHORT{5}), VARIANT_TRUE},
                          {CComVariant(-1.0), VARIANT_FALSE},
                          {CComVariant(u"5"), VARIANT_FALSE}};
    for (const Case& c : cases) {
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so a call that writes nothing fails the
        // comparison.
        VARIANT_BOOL got = 7;
        prop->IsValueInRange(c.value, &got);
        EXPECT_EQ(got, c.in);
    }
    // Out of range is still stored: the sheet decides.
    EXPECT_EQ(prop->put_PropValue(CComVariant(-5.0)), S_OK);
    BOOL ro = 5;
    prop->SetReadOnly(TRUE);
    prop->GetReadOnly(&ro);
    // TRUE goes in as 1 and comes back as -1, so callers must test the flag for non-zero and not
    // compare it with TRUE.
    EXPECT_EQ(ro, -1);
}

TEST_F(Property, PointAndEnumeratedPropertiesAreProperties) {
    CComPtr<IKvDbPointProperty> point = m_host.Db<IKvDbPointProperty>(DoPointProperty);
    ASSERT_TRUE(point);
    EXPECT_TRUE(CComQIPtr<IKvDbProperty>(point));
    CComPtr<IXYZ> src = Pt(1, 2, 3), got;
    point->SetPoint(src);
    // Moving the source point after the put must not move the property, which still answers 1, 2,
    // 3.
    src->PutXYZ(9, 9, 9);
    point->GetPoint(&got);
    EXPECT_EQ(Coords(got), XYZ(1, 2, 3));
    EXPECT_EQ(point->SetPoint(nullptr), E_INVALIDARG);

    CComPtr<IKvDbEnumProperty> choice = m_host.Db<IKvDbEnumProperty>(DoEnumProperty);
    ASSERT_TRUE(choice);
    CComBSTR no(u"No"), yes(u"Yes");
    choice->AddItem(0, no);
    choice->AddItem(1, yes);
    LONG count = 0, value = -1;
    choice->GetItemCount(&count);
    EXPECT_EQ(count, 2);
    BSTR caption = nullptr;
    choice->GetItem(1, &value, &caption);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(std::u16string(caption, SysStringLen(caption)), u"Yes");
    // The caption is handed over to the caller, who has to free it.
    SysFreeString(caption);
    // Indices start at 0, so with two items 2 is the first one refused.
    EXPECT_EQ(choice->GetItem(2, &value, nullptr), E_INVALIDARG);
    // The current value is the property's value: a 16-bit value put there reads back.
    EXPECT_EQ(choice->GetCurValue(&value), DISP_E_TYPEMISMATCH);
    CComQIPtr<IKvDbProperty>(choice)->put_PropValue(CComVariant(SHORT{1}));
    choice->GetCurValue(&value);
    EXPECT_EQ(value, 1);
    // The put replaces the 16-bit variant by a VT_I4 one, so the type of the stored value depends
    // on which way it was last set.
    choice->SetCurValue(0);
    CComVariant v;
    CComQIPtr<IKvDbProperty>(choice)->get_PropValue(&v);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 0);
}

TEST_F(Property, GroupsOwnTheirPropertiesAndCollectionsFindByKey) {
    CComPtr<IKvDbPropertyGroup> group = m_host.Db<IKvDbPropertyGroup>(DoPropertyGroup);
    CComPtr<IKvDbPropertyColl> props, again;
    group->GetSubProperties(&props);
    group->GetSubProperties(&again);
    // Both calls give the same collection, so what is added through props below is in the group
    // itself.
    EXPECT_EQ(props.p, again.p);
    // The keys are out of order on purpose: index 2 is 19 in the order of adding, but would be 17
    // if the collection sorted them.
    for (LONG key : {16, 17, 19, 18, 15}) {
        CComPtr<IKvDbProperty> p = m_host.Db<IKvDbProperty>(DoProperty);
        p->put_PropKey(key);
        props->AddTail(p, nullptr);
    }
    CComPtr<IKvDbPropertyGroupColl> groups = Make<IKvDbPropertyGroupColl>(KvCreatePropertyGroupColl);
    groups->AddTail(group, nullptr);
    CComPtr<IKvDbProperty> found;
    // The search starts at the collection of groups and reaches into the properties of its group,
    // where 19 was added.
    ASSERT_EQ(groups->FindByKey(19, &found), S_OK);
    LONG key = 0;
    found->get_PropKey(&key);
    EXPECT_EQ(key, 19);
    CComPtr<IKvDbProperty> none;
    EXPECT_EQ(groups->FindByKey(20, &none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    LONG_PTR pos = 0;
    // GetAt takes a position and not an index, so FindIndex has to turn the index into a position
    // first.
    props->FindIndex(2, &pos);
    CComPtr<IKvDbProperty> third;
    props->GetAt(pos, &third);
    third->get_PropKey(&key);
    EXPECT_EQ(key, 19);
}

TEST_F(Property, KeyArrayKeepsEachKeyOnceInOrder) {
    CComPtr<IKvDbPropKeyArray> keys = Make<IKvDbPropKeyArray>(KvCreatePropKeyArray);
    EXPECT_EQ(keys->AddPropKey(83), S_OK);
    EXPECT_EQ(keys->AddPropKey(62), S_OK);
    // A key already there is no error but S_FALSE, and the array stays at 83, 62 with a count of
    // 2.
    EXPECT_EQ(keys->AddPropKey(83), S_FALSE);
    LONG count = 0, key = 0;
    keys->GetCount(&count);
    EXPECT_EQ(count, 2);
    keys->GetAt(1, &key);
    EXPECT_EQ(key, 62);
    EXPECT_EQ(keys->GetAt(2, &key), E_INVALIDARG);
    VARIANT_BOOL has = VARIANT_FALSE;
    keys->HasKey(83, &has);
    EXPECT_EQ(has, VARIANT_TRUE);
}

} // namespace
