// The text on the property sheet: its groups and keys in the sheet's order, the values it reports, the
// edits it takes (converted to the key's type, refused below the tolerance) and the text regenerated after
// them; the style as its place in the style table; IsHaveTrueType.
#include "tests/entity/TextFixture.h"
#include "tests/entity/TextOpsSupport.h"

#include "host/db/CKvStyleTable.h"
#include "host/db/DbEntityObjects.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComVariant.h"

#include <numbers>

namespace {

class TextPropsTest : public KvTextTest {
protected:
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, LONG i_lNumber = DoProperty) {
        CComPtr<IKvDbProperty> prop = m_host.Db<IKvDbProperty>(i_lNumber);
        prop->put_PropKey(i_lKey);
        return prop;
    }
    CComVariant Get(IKvDbText* i_ipText, LONG i_lKey) {
        CComPtr<IKvDbProperty> prop =
            Prop(i_lKey, i_lKey >= 127 && i_lKey <= 131 ? DoEnumProperty : DoProperty);
        EXPECT_EQ(CComQIPtr<IKvDbEntity>(i_ipText)->GetPropVal(prop), S_OK);
        CComVariant v;
        prop->get_PropValue(&v);
        return v;
    }
    HRESULT Set(IKvDbText* i_ipText, LONG i_lKey, const CComVariant& i_Value,
                IKvDbPropKeyArray* i_ipKeys = nullptr, CComVariant* o_pAfter = nullptr) {
        CComPtr<IKvDbProperty> prop = Prop(i_lKey);
        prop->put_PropValue(i_Value);
        const HRESULT hr = CComQIPtr<IKvDbEntity>(i_ipText)->SetPropVal(prop, i_ipKeys);
        if (o_pAfter != nullptr)
            prop->get_PropValue(o_pAfter);
        return hr;
    }
};

TEST_F(TextPropsTest, TheSheetShowsTheCommonGroupThenThePlaceThenTheText) {
    CComPtr<IKvDbText> text = NewText();
    CComPtr<IKvDbPropertyGroupColl> groups = Made<IKvDbPropertyGroupColl>(&KvCreatePropertyGroupColl);
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(text)->GetPropGroupColl(groups), S_OK);
    std::vector<CComPtr<IKvDbPropertyGroup>> list;
    LONG_PTR pos = 0;
    groups->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbPropertyGroup> group;
        groups->GetNext(&pos, &group);
        list.push_back(group);
    }
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(KeysOf(list[0]), (std::vector<LONG>{16, 17, 19, 18, 15}));
    EXPECT_EQ(KeysOf(list[1]), (std::vector<LONG>{121}));
    EXPECT_EQ(KeysOf(list[2]),
              (std::vector<LONG>{120, 122, 123, 124, 125, 126, 127, 128, 129, 130, 132, 131}));
    CComBSTR name;
    list[2]->get_GroupName(&name);
    CComBSTR expected;
    expected.m_str = KvLoadMirrolString(42294);
    EXPECT_EQ(std::u16string(name.m_str ? name.m_str : u""),
              std::u16string(expected.m_str ? expected.m_str : u""));

    CComPtr<IKvDbProperty> align;
    groups->FindByKey(127, &align);
    CComQIPtr<IKvDbEnumProperty> choices(align);
    ASSERT_NE(choices, nullptr);
    std::vector<LONG> values;
    LONG count = 0;
    choices->GetItemCount(&count);
    for (LONG i = 0; i < count; ++i) {
        LONG value = 0;
        choices->GetItem(i, &value, nullptr);
        values.push_back(value);
    }
    EXPECT_EQ(values, (std::vector<LONG>{0, 3, 6, 1, 4, 7, 2, 5, 8}));
    CComPtr<IKvDbProperty> rotation;
    groups->FindByKey(126, &rotation);
    LONG unit = 0;
    rotation->GetFormatUnit(&unit);
    EXPECT_EQ(unit, 1);
}

TEST_F(TextPropsTest, EditsChangeTheTextAndRegenerateIt) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"Ab");
    const double rowHeight = Impl(text).Border()[0].y - Impl(text).Border()[3].y;
    const double rowWidth = Impl(text).Border()[1].x - Impl(text).Border()[0].x;
    ASSERT_EQ(Set(text, 125, CComVariant(5.0)), S_OK);
    EXPECT_EQ(Get(text, 125).dblVal, 5.0);
    EXPECT_NEAR(Impl(text).Border()[0].y - Impl(text).Border()[3].y, 2 * rowHeight, 1e-9);
    // The value is converted to the key's type: a string of digits is a height, a word is refused.
    ASSERT_EQ(Set(text, 125, CComVariant(u"2.5")), S_OK);
    EXPECT_EQ(Get(text, 125).dblVal, 2.5);
    EXPECT_EQ(Set(text, 125, CComVariant(u"tall")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Get(text, 125).dblVal, 2.5);
    // Rotation in degrees, read back in degrees, stored in radians.
    ASSERT_EQ(Set(text, 126, CComVariant(LONG(45))), S_OK);
    EXPECT_NEAR(TextValue<double>(text, &IKvDbText::GetRotation), std::numbers::pi / 4, 1e-15);
    EXPECT_NEAR(Get(text, 126).dblVal, 45.0, 1e-12);
    ASSERT_EQ(Set(text, 126, CComVariant(0.0)), S_OK);
    // Alignment: the choice is the code; the base-line codes read -1 and -1 changes nothing.
    ASSERT_EQ(Set(text, 127, CComVariant(LONG(2))), S_OK);
    EXPECT_NEAR(Impl(text).Border()[1].x, 0.0, 1e-9);
    text->SetTextAlign(10);
    EXPECT_EQ(Get(text, 127).lVal, -1);
    ASSERT_EQ(Set(text, 127, CComVariant(LONG(-1))), S_OK);
    EXPECT_EQ(TextValue<INT>(text, &IKvDbText::GetTextAlign), 10);
    // The width factor of the style follows the style edit.
    CComPtr<IKvTxtStyle> wide = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    wide->put_EFontName(CComBSTR(u"DejaVu Sans"));
    wide->put_EWidFac(2.0);
    // Styles are told apart by name.
    m_ipStyle->put_Name(CComBSTR(u"Standard"));
    wide->put_Name(CComBSTR(u"Wide"));
    CComPtr<IKvDbObjMgr> table = Made<IKvDbObjMgr>(&KvCreateStyleTable);
    table->AddMember(CComQIPtr<IKvDbObject>(m_ipStyle));
    table->AddMember(CComQIPtr<IKvDbObject>(wide));
    text->SetTextAlign(0);
    EXPECT_EQ(Get(text, 120).iVal, 0);
    ASSERT_EQ(Set(text, 120, CComVariant(SHORT(1))), S_OK);
    EXPECT_EQ(Get(text, 120).iVal, 1);
    EXPECT_NEAR(Impl(text).Border()[1].x - Impl(text).Border()[0].x, 2 * rowWidth, 0.1 * rowWidth);
    // Contents are shown, not taken back.
    EXPECT_EQ(std::u16string(Get(text, 124).bstrVal), u"Ab");
    EXPECT_EQ(Set(text, 124, CComVariant(u"Xy")), S_OK);
    EXPECT_EQ(Contents(text), u"Ab");
}

TEST_F(TextPropsTest, FrameSizesBelowTheToleranceAreRefused) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"Ab");
    CComPtr<IKvDbPropKeyArray> keys = Made<IKvDbPropKeyArray>(&KvCreatePropKeyArray);
    CComVariant after;
    // A text without a frame cannot be given one through the sheet.
    ASSERT_EQ(Set(text, 122, CComVariant(20.0), keys, &after), S_OK);
    EXPECT_EQ(after.dblVal, 0.0);
    VARIANT_BOOL has = VARIANT_FALSE;
    keys->HasKey(122, &has);
    EXPECT_EQ(has, VARIANT_TRUE);
    ASSERT_EQ(Set(text, 125, CComVariant(0.0), keys, &after), S_OK);
    EXPECT_EQ(after.dblVal, 2.5);

    CComPtr<IKvDbText> framed = NewText();
    framed->SetAreaWidth(30);
    framed->SetAreaHeight(12);
    framed->SetScaleChange(2.0);
    Fill(framed, u"Ab");
    ASSERT_EQ(Set(framed, 122, CComVariant(20.0)), S_OK);
    EXPECT_EQ(Get(framed, 122).dblVal, 40.0);
}

TEST_F(TextPropsTest, AFramedTextKeepsItsFrameWhenItsAlignmentChanges) {
    CComPtr<IKvDbText> text = NewText(10, 20);
    text->SetAreaWidth(30);
    text->SetAreaHeight(12);
    text->SetRotation(std::numbers::pi / 2);
    Fill(text, u"Framed");
    // From the top-left corner to the bottom-right one: turned by 90 degrees that is (10 + 12, 20 + 30).
    ASSERT_EQ(Set(text, 127, CComVariant(LONG(8))), S_OK);
    EXPECT_EQ(TextValue<INT>(text, &IKvDbText::GetTextAlign), 8);
    EXPECT_TRUE(PtNear(XYZ(22, 50, 0), InsertOf(text), 1e-9));
    ASSERT_EQ(Set(text, 127, CComVariant(LONG(4))), S_OK);
    EXPECT_TRUE(PtNear(XYZ(16, 35, 0), InsertOf(text), 1e-9));
}

TEST_F(TextPropsTest, IsHaveTrueTypeLooksAtTheCharacters) {
    CComPtr<IKvDbText> text = NewText();
    INT have = 7;
    ASSERT_EQ(text->IsHaveTrueType(&have), S_OK);
    EXPECT_EQ(have, 7); // no contents: untouched
    Fill(text, u"Ab");
    ASSERT_EQ(text->IsHaveTrueType(&have), S_OK);
    EXPECT_EQ(have, 1);
}

} // namespace
