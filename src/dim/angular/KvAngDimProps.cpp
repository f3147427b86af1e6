#include "src/dim/angular/KvAngDimProps.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDimStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "host/nls/KvMirrolResource.h"
#include "src/entity/KvPropGroups.h"

#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Choice {
    LONG key;
    UINT caption;
    std::initializer_list<UINT> items; // empty: a plain property
};

const Choice kProps[] = {
    {kKvAngPropPrec, 42785, {}},
    {kKvAngPropTxtAlign, 42350, {42351, 42352, 42800}},
    {kKvAngPropTxtFrame, 42306, {42307, 42308}},
    {kKvAngPropArrowReverse, 42316, {42317, 42318}},
    {kKvAngPropUnit, 42319, {42320, 42321}},
};

HRESULT PutShort(IKvDbProperty* io_ipProp, SHORT i_sValue) {
    return io_ipProp->put_PropValue(CComVariant(i_sValue));
}

SHORT StyleShortOf(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(SHORT*)) {
    SHORT v = 0;
    if (i_ipStyle != nullptr)
        (i_ipStyle->*i_fn)(&v);
    return v;
}

} // namespace

HRESULT KvAngDimAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName) {
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbPropertyColl> props = pravel::entity::KvAppendPropGroup(io_ipColl, i_nGroupName);
    if (props == nullptr)
        return E_FAIL;
    for (const Choice& c : kProps) {
        CComPtr<IKvDbProperty> prop =
            pravel::entity::KvMakeProp(c.items.size() == 0 ? DoProperty : DoEnumProperty, c.key, c.caption);
        if (prop == nullptr)
            continue;
        if (CComQIPtr<IKvDbEnumProperty> choices(prop); choices != nullptr) {
            LONG index = 0;
            for (UINT item : c.items) {
                CComBSTR caption;
                caption.Attach(KvLoadMirrolString(item));
                choices->AddItem(index++, caption);
            }
        }
        props->AddTail(prop, nullptr);
    }
    return S_OK;
}

HRESULT KvAngDimGetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp) {
    if (i_ipDim == nullptr || io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    CComPtr<IKvDimStyle> style;
    switch (key) {
    case kKvAngPropValue: {
        double value = 0.0;
        i_ipDim->get_Value(&value);
        return io_ipProp->put_PropValue(CComVariant(value * 180.0 / kPi));
    }
    case kKvAngPropArrowReverse: {
        VARIANT_BOOL reverse = VARIANT_FALSE;
        i_ipDim->get_IsArrowReverse(&reverse);
        return PutShort(io_ipProp, reverse != VARIANT_FALSE ? 1 : 0);
    }
    case kKvAngPropTxtAlign:
    case kKvAngPropTxtFrame:
    case kKvAngPropUnit:
    case kKvAngPropPrec:
        i_ipDim->get_SelfDimStyle(&style);
        break;
    default:
        return S_FALSE;
    }
    if (key == kKvAngPropTxtFrame) {
        VARIANT_BOOL frame = VARIANT_FALSE;
        if (style != nullptr)
            style->IsDrawTxtFrm(&frame);
        return PutShort(io_ipProp, frame != VARIANT_FALSE ? 1 : 0);
    }
    return PutShort(io_ipProp, StyleShortOf(style, key == kKvAngPropTxtAlign ? &IKvDimStyle::GetAngTxtAlign
                                                   : key == kKvAngPropUnit   ? &IKvDimStyle::GetAngUnit
                                                                             : &IKvDimStyle::GetAngPrec));
}

HRESULT KvAngDimSetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* i_ipProp) {
    if (i_ipDim == nullptr || i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (key != kKvAngPropTxtAlign && key != kKvAngPropTxtFrame && key != kKvAngPropArrowReverse &&
        key != kKvAngPropUnit && key != kKvAngPropPrec)
        return S_FALSE;
    CComVariant value;
    i_ipProp->get_PropValue(&value);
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
    case kKvAngPropTxtFrame:
        return i_ipDim->SetOverrideProperty(kDimOvrDrawTxtFrm, CComVariant(SHORT(v != 0 ? -1 : 0)));
    default:
        return i_ipDim->put_IsArrowReverse(v != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

bool KvAngDimIsMatchKey(LONG i_lKey) {
    return i_lKey == kKvAngPropTxtFrame || i_lKey == kKvAngPropArrowReverse || i_lKey == kKvAngPropUnit;
}
