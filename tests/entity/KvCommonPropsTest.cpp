// The common property group of every entity (keys 15 to 19) and the coding of its values against the
// attribute data and the layer and line-type tables.
#include "tests/entity/EntityTestSupport.h"

#include "host/db/DbEntityObjects.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvLayer.h"
#include "host/idl/IKvLineType.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "tests/entity/TextOpsSupport.h"

namespace {

std::u16string NameOf(IUnknown* i_ipObj) {
    CComBSTR name;
    CComPtr<IKvLayer> layer;
    CComPtr<IKvLineType> lineType;
    if (i_ipObj == nullptr)
        return u"<none>";
    if (SUCCEEDED(i_ipObj->QueryInterface(uuidof<IKvLayer>(), reinterpret_cast<void**>(&layer))))
        layer->get_Name(&name);
    else if (SUCCEEDED(i_ipObj->QueryInterface(uuidof<IKvLineType>(), reinterpret_cast<void**>(&lineType))))
        lineType->get_Name(&name);
    return name.m_str ? std::u16string(name.m_str) : std::u16string();
}

std::u16string Mirrol(UINT i_nID) {
    CComBSTR text;
    text.m_str = KvLoadMirrolString(i_nID);
    return text.m_str ? std::u16string(text.m_str) : std::u16string();
}

// An entity whose attribute data is on layer "Doors" with the line type "Dashed", the third of the layers
// "0", "Walls", "Doors" and the second of the line types "Continuous", "Dashed", "Center".
class CommonPropsTest : public EntityTest {
protected:
    CommonPropsTest() {
        m_ipEnt = NewValid(CLSID_TestEntity);
        m_ipEnt->GetAttData(&m_ipAtt);
        m_ipLayers = Made<IKvDbObjMgr>(&KvCreateLayerTable);
        m_ipLineTypes = Made<IKvDbObjMgr>(&KvCreateLineTypeTable);
        for (const char16_t* name : {u"0", u"Walls", u"Doors"}) {
            CComPtr<IKvLayer> layer = Made<IKvLayer>(&KvCreateLayer);
            layer->put_Name(CComBSTR(name));
            Add(m_ipLayers, layer);
            m_Layers.push_back(layer);
        }
        for (const char16_t* name : {u"Continuous", u"Dashed", u"Center"}) {
            CComPtr<IKvLineType> lineType = Made<IKvLineType>(&KvCreateLineType);
            lineType->put_Name(CComBSTR(name));
            Add(m_ipLineTypes, lineType);
            m_LineTypes.push_back(lineType);
        }
        m_ipAtt->put_Layer(m_Layers[2]);
        m_ipAtt->put_LineType(Obj(m_LineTypes[1]));
        m_ipAtt->put_LineTypeFlag(2);
    }
    static CComPtr<IKvDbObject> Obj(IUnknown* i_ipObj) {
        CComPtr<IKvDbObject> obj;
        i_ipObj->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj));
        return obj;
    }
    static void Add(IKvDbObjMgr* i_ipTable, IUnknown* i_ipMember) {
        CComPtr<IKvDbObject> obj = Obj(i_ipMember);
        obj->SetStatus(0x40000000);
        ASSERT_EQ(i_ipTable->AddMember(obj), S_OK);
    }
    CComPtr<IKvDbProperty> Prop(LONG i_lKey) {
        CComPtr<IKvDbProperty> prop;
        EXPECT_EQ(KvCreateDbObject(DoProperty, &prop), S_OK);
        prop->put_PropKey(i_lKey);
        return prop;
    }
    // The value that GetPropVal gives for the key.
    VARIANT Get(LONG i_lKey, HRESULT i_hrExpected = S_OK) {
        CComPtr<IKvDbProperty> prop = Prop(i_lKey);
        EXPECT_EQ(m_ipEnt->GetPropVal(prop), i_hrExpected);
        VARIANT v;
        VariantInit(&v);
        prop->get_PropValue(&v);
        return v;
    }
    HRESULT Set(LONG i_lKey, VARTYPE i_vt, const VARIANT& i_Value) {
        CComPtr<IKvDbProperty> prop = Prop(i_lKey);
        VARIANT v = i_Value;
        v.vt = i_vt;
        prop->put_PropValue(v);
        return m_ipEnt->SetPropVal(prop, nullptr);
    }
    HRESULT SetI2(LONG i_lKey, SHORT i_sValue) {
        VARIANT v;
        VariantInit(&v);
        v.iVal = i_sValue;
        return Set(i_lKey, VT_I2, v);
    }
    HRESULT SetR8(LONG i_lKey, double i_dValue) {
        VARIANT v;
        VariantInit(&v);
        v.dblVal = i_dValue;
        return Set(i_lKey, VT_R8, v);
    }
    HRESULT SetUI4(LONG i_lKey, ULONG i_ulValue) {
        VARIANT v;
        VariantInit(&v);
        v.ulVal = i_ulValue;
        return Set(i_lKey, VT_UI4, v);
    }
    LONG Flag(HRESULT (IKvAttribData::*i_Get)(LONG*)) {
        LONG flag = -1;
        (m_ipAtt.p->*i_Get)(&flag);
        return flag;
    }
    std::u16string CurrentLayer() {
        CComPtr<IKvLayer> layer;
        m_ipAtt->get_Layer(&layer);
        return NameOf(layer);
    }
    std::u16string CurrentLineType() {
        CComPtr<IKvDbObject> lineType;
        m_ipAtt->get_LineType(&lineType);
        return NameOf(lineType);
    }

    CComPtr<IKvDbEntity> m_ipEnt;
    CComPtr<IKvAttribData> m_ipAtt;
    CComPtr<IKvDbObjMgr> m_ipLayers, m_ipLineTypes;
    std::vector<CComPtr<IKvLayer>> m_Layers;
    std::vector<CComPtr<IKvLineType>> m_LineTypes;
};

TEST_F(CommonPropsTest, TheGroupListsTheFiveKeysWithTheirMirrolTexts) {
    CComPtr<IKvDbPropertyGroupColl> groups = Made<IKvDbPropertyGroupColl>(&KvCreatePropertyGroupColl);
    ASSERT_EQ(m_ipEnt->GetPropGroupColl(groups), S_OK);
    ULONG count = 0;
    groups->GetCount(&count);
    ASSERT_EQ(count, 1u);
    CComPtr<IKvDbPropertyGroup> group;
    groups->GetHead(&group);
    CComBSTR name;
    group->get_GroupName(&name);
    EXPECT_EQ(std::u16string(name.m_str), Mirrol(42479));
    EXPECT_FALSE(Mirrol(42479).empty());

    struct Row {
        LONG key;
        UINT caption, desc;
    };
    const Row rows[] = {
        {16, 42471, 42475}, {17, 42472, 42476}, {19, 42774, 42774}, {18, 42473, 42477}, {15, 42474, 42478}};
    CComPtr<IKvDbPropertyColl> props;
    group->GetSubProperties(&props);
    props->GetCount(&count);
    ASSERT_EQ(count, std::size(rows));
    LONG_PTR pos = 0;
    props->GetHeadPosition(&pos);
    for (const Row& row : rows) {
        CComPtr<IKvDbProperty> prop;
        props->GetNext(&pos, &prop);
        LONG key = 0;
        CComBSTR caption, desc;
        prop->get_PropKey(&key);
        prop->get_PropName(&caption);
        prop->get_PropDesc(&desc);
        EXPECT_EQ(key, row.key);
        EXPECT_EQ(std::u16string(caption.m_str), Mirrol(row.caption)) << row.key;
        EXPECT_EQ(std::u16string(desc.m_str), Mirrol(row.desc)) << row.key;
        double lo = -1, hi = -1;
        const HRESULT hr = prop->GetDoubleRange(&lo, &hi, nullptr, nullptr);
        if (row.key == 19) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(lo, 0.0);
            EXPECT_EQ(hi, 1e20);
        } else {
            EXPECT_EQ(hr, S_FALSE);
        }
    }
}

TEST_F(CommonPropsTest, ColourValuesStandForTheFlags) {
    struct Case {
        LONG flag;
        DWORD rgb;
        ULONG value;
    };
    for (const Case& c : {Case{0, 0x123456, 0xFFFFFFFE}, Case{1, 0x123456, 0xFFFFFFFF},
                          Case{7, 0x123456, 0xFFFFFFFC}, Case{2, 0x123456, 0x123456}}) {
        m_ipAtt->put_RGBColor(c.rgb);
        m_ipAtt->put_ColorFlag(c.flag);
        const VARIANT v = Get(15);
        EXPECT_EQ(v.vt, VT_UI4);
        EXPECT_EQ(v.ulVal, c.value) << c.flag;
    }
    // Setting: the flags' values set only the flag; any other value is an RGB value, set before flag 2.
    struct SetCase {
        ULONG value;
        LONG flag;
        DWORD rgb;
    };
    m_ipAtt->put_RGBColor(0x010203);
    for (const SetCase& c : {SetCase{0xFFFFFFFC, 7, 0x010203}, SetCase{0xFFFFFFFE, 0, 0x010203},
                             SetCase{0xFFFFFFFF, 1, 0x010203}, SetCase{0x00FF00, 2, 0x00FF00}}) {
        ASSERT_EQ(SetUI4(15, c.value), S_OK);
        EXPECT_EQ(Flag(&IKvAttribData::get_ColorFlag), c.flag);
        DWORD rgb = 0;
        m_ipAtt->get_RGBColor(&rgb);
        EXPECT_EQ(rgb, c.rgb);
    }
}

TEST_F(CommonPropsTest, LayerValuesArePlacesAmongTheValidLayers) {
    VARIANT v = Get(16);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 2);
    // Only valid members count.
    Obj(m_Layers[1])->ClearStatus(0x40000000);
    EXPECT_EQ(Get(16).iVal, 1);
    ASSERT_EQ(SetI2(16, 0), S_OK);
    EXPECT_EQ(CurrentLayer(), u"0");
    ASSERT_EQ(SetI2(16, 1), S_OK);
    EXPECT_EQ(CurrentLayer(), u"Doors");
    // A layer that is not in its table reads -1; a place the table does not have sets no layer.
    CComPtr<IKvLayer> lone = Made<IKvLayer>(&KvCreateLayer);
    lone->put_Name(CComBSTR(u"Elsewhere"));
    m_ipAtt->put_Layer(lone);
    EXPECT_EQ(Get(16).iVal, -1);
    m_ipAtt->put_Layer(m_Layers[0]);
    ASSERT_EQ(SetI2(16, 9), S_OK);
    EXPECT_EQ(CurrentLayer(), u"<none>");
}

TEST_F(CommonPropsTest, LineTypeValuesKeepFlagsAndTablePlacesApart) {
    struct GetCase {
        LONG flag;
        SHORT value;
    };
    for (const GetCase& c : {GetCase{0, 0}, GetCase{1, 1}, GetCase{2, 3}}) {
        m_ipAtt->put_LineTypeFlag(c.flag);
        const VARIANT v = Get(17);
        EXPECT_EQ(v.vt, VT_I2);
        EXPECT_EQ(v.iVal, c.value) << c.flag;
    }
    struct SetCase {
        SHORT value;
        HRESULT hr;
        LONG flag;
        const char16_t* lineType;
    };
    const SetCase cases[] = {
        {0, S_OK, 0, u"Dashed"}, {1, S_OK, 1, u"Dashed"},    {2, S_OK, 2, u"Continuous"},
        {4, S_OK, 2, u"Center"}, {5, S_FALSE, 2, u"Center"}, {-1, S_FALSE, 2, u"Center"},
        {3, S_OK, 2, u"Dashed"},
    };
    for (const SetCase& c : cases) {
        EXPECT_EQ(SetI2(17, c.value), c.hr) << c.value;
        EXPECT_EQ(Flag(&IKvAttribData::get_LineTypeFlag), c.flag) << c.value;
        EXPECT_EQ(CurrentLineType(), c.lineType) << c.value;
        if (c.hr == S_OK) {
            EXPECT_EQ(Get(17).iVal, c.value); // each value reads back as itself
        }
    }
    // Without a line type there is no table to find a place in.
    m_ipAtt->put_LineType(nullptr);
    EXPECT_EQ(Get(17).iVal, -1);
    EXPECT_EQ(SetI2(17, 2), S_FALSE);
}

TEST_F(CommonPropsTest, LineWidthValuesStandForTheFlagsOrAreTheWidth) {
    struct Case {
        double value;
        LONG flag;
    };
    for (const Case& c : {Case{-0.01, 0}, Case{-0.02, 1}, Case{-0.03, 3}, Case{-0.04, 4}, Case{-0.05, 5},
                          Case{-0.06, 6}, Case{0.25, 2}}) {
        ASSERT_EQ(SetR8(18, c.value), S_OK);
        EXPECT_EQ(Flag(&IKvAttribData::get_LineWidthFlag), c.flag) << c.value;
        const VARIANT v = Get(18);
        EXPECT_EQ(v.vt, VT_R8);
        EXPECT_EQ(v.dblVal, c.flag == 2 ? double(0.25f) : c.value);
    }
}

TEST_F(CommonPropsTest, LineTypeScaleIsTheAttributeDatasScale) {
    EXPECT_EQ(Get(19).dblVal, 1.0);
    ASSERT_EQ(SetR8(19, 2.5), S_OK);
    const VARIANT v = Get(19);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_EQ(v.dblVal, 2.5);
    EXPECT_TRUE(FAILED(SetR8(19, -1.0))); // the attribute data refuses it
    EXPECT_EQ(Get(19).dblVal, 2.5);
}

TEST_F(CommonPropsTest, OtherKeysAreNotTheBases) {
    const VARIANT v = Get(20, S_FALSE);
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(SetR8(20, 1.0), S_FALSE);
    for (LONG key = 14; key <= 20; ++key)
        EXPECT_EQ(m_ipEnt->FilterMatchProp(Prop(key)), key >= 15 && key <= 19 ? S_OK : S_FALSE) << key;
    EXPECT_EQ(m_ipEnt->GetPropVal(nullptr), E_INVALIDARG);
}

// An edited value is converted to the key's type: a value that does not fit is refused, the entity unchanged
// (formerly the low 16 bits of a 32-bit value were read, so 0x10000 chose the first layer).
TEST_F(CommonPropsTest, ValuesAreConvertedToTheKeysType) {
    const std::u16string before = CurrentLayer();
    VARIANT v4;
    VariantInit(&v4);
    v4.lVal = 0x00010000;
    EXPECT_EQ(Set(16, VT_I4, v4), DISP_E_OVERFLOW);
    EXPECT_EQ(CurrentLayer(), before);
    v4.lVal = 0;
    ASSERT_EQ(Set(16, VT_I4, v4), S_OK);
    EXPECT_EQ(CurrentLayer(), u"0");
    VARIANT text;
    VariantInit(&text);
    text.bstrVal = SysAllocString(u"wide");
    EXPECT_EQ(Set(18, VT_BSTR, text), DISP_E_TYPEMISMATCH);
    SysFreeString(text.bstrVal);
    text.bstrVal = SysAllocString(u"0.5");
    EXPECT_EQ(Set(19, VT_BSTR, text), S_OK);
    SysFreeString(text.bstrVal);
    EXPECT_EQ(Get(19).dblVal, 0.5);
}

} // namespace
