// The property sheet of the two-line angular dimension: its angular group, the values in degrees and the
// settings stored as overrides.
#include "host/db/DbEntityObjects.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "platform/com/CComVariant.h"
#include "src/dim/angular/KvAngDimProps.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/angular/Dim2LnsAngFixture.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Turns a polar direction in degrees into a point in the z = 0 plane. The result carries rounding:
// Dir(90, 5) has an x of about 3e-16 rather than 0, so what is built from it is compared with a
// tolerance.
XYZ Dir(double i_dDeg, double i_dLen) {
    return XYZ(i_dLen * std::cos(i_dDeg * kPi / 180.0), i_dLen * std::sin(i_dDeg * kPi / 180.0), 0.0);
}

class Dim2LnsAngPropsTest : public KvDim2LnsAngTest {
protected:
    // Lines along the 0 and 90 degree rays with the location on their bisector, 20 from the
    // origin, so the measured angle is 90 degrees.
    CComPtr<IKvDbDim2LnsAng> Right() {
        return NewDim(Dir(0, 5), Dir(0, 50), Dir(90, 5), Dir(90, 50), Dir(45, 20));
    }
    // Without a value the property carries just its key and an empty variant, which GetPropVal
    // then fills in; with a value it is the input of SetPropVal. If the host cannot make the
    // object, the null pointer is handed on unchecked.
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, CComVariant i_Value = CComVariant()) const {
        CComPtr<IKvDbProperty> prop = m_host.Db<IKvDbProperty>(DoProperty);
        if (prop != nullptr) {
            prop->put_PropKey(i_lKey);
            prop->put_PropValue(i_Value);
        }
        return prop;
    }
    // The result code is dropped and the variant starts out empty, so tests that care about the
    // type check vt as well.
    static CComVariant ValueOf(IKvDbProperty* i_ipProp) {
        CComVariant v;
        i_ipProp->get_PropValue(&v);
        return v;
    }
};

TEST_F(Dim2LnsAngPropsTest, TheAngularGroupComesLast) {
    CComPtr<IKvDbDim2LnsAng> dim = Right();
    // The vectors are compared element by element, so the order of the keys matters as much as the
    // set.
    EXPECT_EQ(LastPropGroup(dim).Keys(), (std::vector<LONG>{86, 66, 67, 68, 72}));
}

TEST_F(Dim2LnsAngPropsTest, ValuesReadInDegreesAndFromTheOwnStyle) {
    CComPtr<IKvDbDim2LnsAng> dim = Right();
    CComPtr<IKvDbProperty> value = Prop(kKvAngPropValue);
    ASSERT_EQ(Ent(dim)->GetPropVal(value), S_OK);
    // Exactly a right angle.
    EXPECT_EQ(ValueOf(value).vt, VT_R8);
    EXPECT_NEAR(ValueOf(value).dblVal, 90.0, 1e-12);
    // The precision changes on m_ipDim after the dimension was built and the dimension itself is
    // not touched, so reading 3 back means the property looks the setting up at read time.
    m_ipDim->SetAngPrec(3);
    CComPtr<IKvDbProperty> prec = Prop(kKvAngPropPrec);
    ASSERT_EQ(Ent(dim)->GetPropVal(prec), S_OK);
    EXPECT_EQ(ValueOf(prec).vt, VT_I2);
    EXPECT_EQ(ValueOf(prec).iVal, 3);
    dim->put_IsArrowReverse(VARIANT_TRUE);
    CComPtr<IKvDbProperty> reverse = Prop(kKvAngPropArrowReverse);
    ASSERT_EQ(Ent(dim)->GetPropVal(reverse), S_OK);
    // The flag was set as VARIANT_TRUE, which is -1, but the property reports it as 1.
    EXPECT_EQ(ValueOf(reverse).iVal, 1);
}

TEST_F(Dim2LnsAngPropsTest, SettingsBecomeOverridesAndRegenerate) {
    CComPtr<IKvDbDim2LnsAng> dim = Right();
    EXPECT_TRUE(Pieces(dim).empty());
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(kKvAngPropTxtFrame, CComVariant(SHORT(1))), nullptr), S_OK);
    CComVariant frame;
    ASSERT_EQ(dim->GetOverrideProperty(kDimOvrDrawTxtFrm, &frame), S_OK);
    EXPECT_EQ(frame.vt, VT_I2);
    // The sheet's 1 is stored as -1, the numeric value of VARIANT_TRUE, while the unit further
    // down keeps its 1 unchanged.
    EXPECT_EQ(frame.iVal, -1);
    // There were no pieces before the first setting and Generate is not called here, so SetPropVal
    // itself must have built them.
    EXPECT_FALSE(Pieces(dim).empty());
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(kKvAngPropUnit, CComVariant(SHORT(1))), nullptr), S_OK);
    CComVariant unit;
    ASSERT_EQ(dim->GetOverrideProperty(kDimOvrAngUnit, &unit), S_OK);
    EXPECT_EQ(unit.iVal, 1);
    CComBSTR text;
    dim->RegenText(&text);
    // The changed unit already shows in the text: 90 degrees are written as degrees and minutes,
    // without decimals.
    EXPECT_EQ(std::u16string(text.m_str, text.Length()), u"90%d0'");
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(kKvAngPropArrowReverse, CComVariant(SHORT(1))), nullptr), S_OK);
    VARIANT_BOOL reverse = VARIANT_FALSE;
    dim->get_IsArrowReverse(&reverse);
    EXPECT_EQ(reverse, VARIANT_TRUE);
}

TEST_F(Dim2LnsAngPropsTest, MatchPropertiesCarriesFrameArrowsAndUnit) {
    CComPtr<IKvDbDim2LnsAng> dim = Right();
    for (LONG key : {67, 68, 72})
        EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(key)), S_OK) << key;
}

} // namespace
