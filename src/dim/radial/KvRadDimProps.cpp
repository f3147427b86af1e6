#include "src/dim/radial/KvRadDimProps.h"

#include "host/idl/IKvDimStyle.h"
#include "platform/com/CComVariant.h"
#include "src/dim/base/KvDimProps.h"
#include "src/dim/geom/KvDimGeomHost.h"

#include <algorithm>
#include <vector>

namespace {

const pravel::dim::KvDimOwnProp kRadialProps[] = {
    {kKvRadPropPrec, 42785, {}},
    {kKvRadPropTxtAlign, 42350, {42351, 42352, 42800}},
    {kKvRadPropTxtFrame, 42306, {42307, 42308}},
    {kKvRadPropArrowReverse, 42316, {42317, 42318}},
};

bool IsOwnKey(LONG i_lKey) {
    return i_lKey == kKvRadPropPrec || KvRadDimIsMatchKey(i_lKey);
}

HRESULT PutShort(IKvDbProperty* io_ipProp, SHORT i_sValue) {
    return io_ipProp->put_PropValue(CComVariant(i_sValue));
}

} // namespace

HRESULT KvRadDimAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName) {
    return pravel::dim::AppendOwnPropGroup(io_ipColl, i_nGroupName, kRadialProps);
}

HRESULT KvRadDimAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName,
                                std::initializer_list<LONG> i_Keys) {
    std::vector<pravel::dim::KvDimOwnProp> props;
    for (const pravel::dim::KvDimOwnProp& prop : kRadialProps)
        if (std::find(i_Keys.begin(), i_Keys.end(), prop.key) != i_Keys.end())
            props.push_back(prop);
    return pravel::dim::AppendOwnPropGroup(io_ipColl, i_nGroupName, props);
}

HRESULT KvRadDimGetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp) {
    if (i_ipDim == nullptr || io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key))
        return S_FALSE;
    if (key == kKvRadPropArrowReverse) {
        VARIANT_BOOL reverse = VARIANT_FALSE;
        i_ipDim->get_IsArrowReverse(&reverse);
        return PutShort(io_ipProp, reverse == VARIANT_TRUE ? 1 : 0);
    }
    CComPtr<IKvDimStyle> style;
    i_ipDim->get_SelfDimStyle(&style);
    using namespace KvDimGeom;
    if (key == kKvRadPropTxtFrame)
        return PutShort(io_ipProp, StyleFlag(style, &IKvDimStyle::IsDrawTxtFrm) ? 1 : 0);
    return PutShort(io_ipProp, StyleShort(style, key == kKvRadPropPrec ? &IKvDimStyle::GetPrec
                                                                       : &IKvDimStyle::GetTxtAlign));
}

HRESULT KvRadDimSetPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* i_ipProp) {
    if (i_ipDim == nullptr || i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key))
        return S_FALSE;
    CComVariant value;
    i_ipProp->get_PropValue(&value);
    if (FAILED(value.ChangeType(VT_I2)))
        return E_INVALIDARG;
    const SHORT v = value.iVal;
    switch (key) {
    case kKvRadPropPrec:
        return i_ipDim->SetOverrideProperty(kDimOvrPrec, CComVariant(v));
    case kKvRadPropTxtAlign:
        if (v < 0 || v > 2)
            return E_INVALIDARG;
        return i_ipDim->SetOverrideProperty(kDimOvrTxtAlign, CComVariant(v));
    case kKvRadPropTxtFrame:
        return i_ipDim->SetOverrideProperty(kDimOvrDrawTxtFrm, CComVariant(SHORT(v != 0 ? -1 : 0)));
    default:
        return i_ipDim->put_IsArrowReverse(v != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

bool KvRadDimIsMatchKey(LONG i_lKey) {
    return i_lKey == kKvRadPropTxtAlign || i_lKey == kKvRadPropTxtFrame || i_lKey == kKvRadPropArrowReverse;
}
