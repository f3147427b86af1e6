/*
 * Lists, reads and stores the properties that angular and arc-length dimensions add to the common
 * ones. The set parameter picks the table shown and the keys answered; IsOwnKey guards both
 * reading and storing, and S_FALSE tells the caller to ask the base class instead. Values are read
 * from the dimension's own style and stored as overrides, except the arrow reversal, which is a
 * flag of the dimension itself.
 */
#include "src/dim/angular/KvAngDimProps.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDimStyle.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"
#include "src/dim/base/KvDimProps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A key added to a table also has to be added to IsOwnKey and to both switches below; otherwise it
// is listed but answered with S_FALSE or by a default branch meant for another key.
const pravel::dim::KvDimOwnProp kAngleProps[] = {
    {kKvAngPropPrec, 42785, {}},
    {kKvAngPropTxtAlign, 42350, {42351, 42352, 42800}},
    {kKvAngPropTxtFrame, 42306, {42307, 42308}},
    {kKvAngPropArrowReverse, 42316, {42317, 42318}},
    {kKvAngPropUnit, 42319, {42320, 42321}},
};
const pravel::dim::KvDimOwnProp kArcLengthProps[] = {
    {kKvArcLenPropPrec, 42785, {}},
    {kKvAngPropTxtFrame, 42306, {42307, 42308}},
    {kKvAngPropArrowReverse, 42316, {42317, 42318}},
};

// The value key is left out on purpose of this test: reading lets it in separately, so it can be
// shown here but setting it goes to the base.
bool IsOwnKey(LONG i_lKey, eKvAngDimProps i_Set) {
    if (i_lKey == kKvAngPropTxtFrame || i_lKey == kKvAngPropArrowReverse)
        return true;
    if (i_Set == eKvAngDimProps::ArcLength)
        return i_lKey == kKvArcLenPropPrec;
    return i_lKey == kKvAngPropTxtAlign || i_lKey == kKvAngPropUnit || i_lKey == kKvAngPropPrec;
}

HRESULT PutShort(IKvDbProperty* io_ipProp, SHORT i_sValue) {
    return io_ipProp->put_PropValue(CComVariant(i_sValue));
}

SHORT StyleShortOf(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(SHORT*)) {
    // Stays 0 without a style, so a property reads as 0 instead of failing.
    SHORT v = 0;
    if (i_ipStyle != nullptr)
        (i_ipStyle->*i_fn)(&v);
    return v;
}

} // namespace

HRESULT KvAngDimAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName, eKvAngDimProps i_Set) {
    if (i_Set == eKvAngDimProps::ArcLength)
        return pravel::dim::AppendOwnPropGroup(io_ipColl, i_nGroupName, kArcLengthProps);
    return pravel::dim::AppendOwnPropGroup(io_ipColl, i_nGroupName, kAngleProps);
}

HRESULT KvAngDimGetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp, eKvAngDimProps i_Set) {
    if (i_ipDim == nullptr || io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    // Only the angle set converts the value to degrees; for an arc length, whose value is no
    // angle, the key goes to the base.
    if (!IsOwnKey(key, i_Set) && !(key == kKvAngPropValue && i_Set == eKvAngDimProps::Angle))
        return S_FALSE;
    CComPtr<IKvDimStyle> style;
    switch (key) {
    case kKvAngPropValue: {
        double value = 0.0;
        i_ipDim->get_Value(&value);
        // The dimension holds radians: pi / 2 is shown as 90.
        return io_ipProp->put_PropValue(CComVariant(value * 180.0 / kPi));
    }
    case kKvAngPropArrowReverse: {
        VARIANT_BOOL reverse = VARIANT_FALSE;
        i_ipDim->get_IsArrowReverse(&reverse);
        return PutShort(io_ipProp, reverse != VARIANT_FALSE ? 1 : 0);
    }
    case kKvAngPropTxtAlign:
    case kKvAngPropTxtFrame:
    default:
        i_ipDim->get_SelfDimStyle(&style);
        break;
    }
    if (key == kKvAngPropTxtFrame) {
        VARIANT_BOOL frame = VARIANT_FALSE;
        if (style != nullptr)
            style->IsDrawTxtFrm(&frame);
        return PutShort(io_ipProp, frame != VARIANT_FALSE ? 1 : 0);
    }
    if (key == kKvArcLenPropPrec)
        return PutShort(io_ipProp, StyleShortOf(style, &IKvDimStyle::GetPrec));
    // Alignment and unit are tested by name; the angle precision is the one key left by now.
    return PutShort(io_ipProp, StyleShortOf(style, key == kKvAngPropTxtAlign ? &IKvDimStyle::GetAngTxtAlign
                                                   : key == kKvAngPropUnit   ? &IKvDimStyle::GetAngUnit
                                                                             : &IKvDimStyle::GetAngPrec));
}

HRESULT KvAngDimSetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* i_ipProp, eKvAngDimProps i_Set) {
    if (i_ipDim == nullptr || i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key, i_Set))
        return S_FALSE;
    CComVariant value;
    i_ipProp->get_PropValue(&value);
    // Converted before anything is stored, so a value that cannot become a short leaves the
    // dimension unchanged.
    if (FAILED(value.ChangeType(VT_I2)))
        return DISP_E_TYPEMISMATCH;
    const SHORT v = value.iVal;
    switch (key) {
    case kKvAngPropTxtAlign:
        return i_ipDim->SetOverrideProperty(kDimOvrAngTxtAlign, CComVariant(v));
    case kKvAngPropUnit:
        return i_ipDim->SetOverrideProperty(kDimOvrAngUnit, CComVariant(v));
    case kKvAngPropPrec:
        return i_ipDim->SetOverrideProperty(kDimOvrAngPrec, CComVariant(v));
    case kKvArcLenPropPrec:
        return i_ipDim->SetOverrideProperty(kDimOvrPrec, CComVariant(v));
    case kKvAngPropTxtFrame:
        // The switch is stored as a short holding -1 or 0, the numeric forms of VARIANT_TRUE and
        // VARIANT_FALSE: a 1 from the property sheet becomes -1, and reading gives 1 again.
        return i_ipDim->SetOverrideProperty(kDimOvrDrawTxtFrm, CComVariant(SHORT(v != 0 ? -1 : 0)));
    // IsOwnKey has let through no other key than the arrow reversal by this point.
    default:
        return i_ipDim->put_IsArrowReverse(v != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

bool KvAngDimIsMatchKey(LONG i_lKey, eKvAngDimProps i_Set) {
    // Precision and text alignment are not carried over; the unit is, but only between angles, as
    // the arc length set has none.
    return i_lKey == kKvAngPropTxtFrame || i_lKey == kKvAngPropArrowReverse ||
           (i_lKey == kKvAngPropUnit && i_Set == eKvAngDimProps::Angle);
}
