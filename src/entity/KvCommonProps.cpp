#include "src/entity/KvCommonProps.h"

#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvLayer.h"
#include "host/idl/IKvLineType.h"
#include "host/idl/MathConstService.h"
#include "host/math/CMT.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"

#include <cmath>
#include <string>

namespace {

struct CommonProp {
    LONG key;
    UINT caption;
    UINT description;
};

// In the order the group lists them.
constexpr CommonProp kCommonProps[] = {
    {KVPROP_LAYER, 42471, 42475},     {KVPROP_LINETYPE, 42472, 42476}, {KVPROP_LINETYPESCALE, 42774, 42774},
    {KVPROP_LINEWIDTH, 42473, 42477}, {KVPROP_COLOR, 42474, 42478},
};
constexpr UINT kGroupCaption = 42479;

// Colour flags and the values that stand for them.
constexpr LONG kColorByLayerValue = -2;
constexpr LONG kColorByBlockValue = -1;
constexpr LONG kColorForegroundValue = -4;

// Line-width flags 0, 1 and 3..6 and the values that stand for them (flag 2 is the width itself).
constexpr struct {
    LONG flag;
    double value;
} kLineWidthCodes[] = {{6, -0.06}, {5, -0.05}, {4, -0.04}, {3, -0.03}, {1, -0.02}, {0, -0.01}};

std::u16string NameOf(IUnknown* i_ipObj) {
    CComBSTR name;
    CComPtr<IKvLayer> layer;
    CComPtr<IKvLineType> lineType;
    if (i_ipObj == nullptr)
        return {};
    if (SUCCEEDED(i_ipObj->QueryInterface(uuidof<IKvLayer>(), reinterpret_cast<void**>(&layer))))
        layer->get_Name(&name);
    else if (SUCCEEDED(i_ipObj->QueryInterface(uuidof<IKvLineType>(), reinterpret_cast<void**>(&lineType))))
        lineType->get_Name(&name);
    return std::u16string(pravel::com::BstrView(name.m_str));
}

// The 1-based place of the object's name among the valid members of its own table; 0 when it is not there.
LONG PlaceInOwnTable(IUnknown* i_ipObj) {
    LONG found = 0;
    if (i_ipObj == nullptr)
        return found;
    const std::u16string name = NameOf(i_ipObj);
    pravel::entity::KvWalkValidMembers(pravel::entity::KvOwnerTable(i_ipObj),
                                       [&](IKvDbObject* i_ipMember, LONG i_lPlace) {
                                           if (NameOf(i_ipMember) != name)
                                               return false;
                                           found = i_lPlace;
                                           return true;
                                       });
    return found;
}

// The valid member at the 1-based place of the table that owns the object, or null.
CComPtr<IKvDbObject> MemberOfOwnTable(IUnknown* i_ipObj, LONG i_lPlace) {
    CComPtr<IKvDbObject> found;
    pravel::entity::KvWalkValidMembers(pravel::entity::KvOwnerTable(i_ipObj),
                                       [&](IKvDbObject* i_ipMember, LONG i_lAt) {
                                           if (i_lAt != i_lPlace)
                                               return false;
                                           found = i_ipMember;
                                           return true;
                                       });
    return found;
}

template <class Field>
HRESULT PutField(IKvDbProperty* io_ipProp, VARTYPE i_vt, Field VARIANT::*i_pField, Field i_Value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = i_vt;
    v.*i_pField = i_Value;
    return io_ipProp->put_PropValue(v);
}

HRESULT GetColor(IKvAttribData* i_ipAtt, IKvDbProperty* io_ipProp) {
    LONG flag = 0;
    DWORD rgb = 0;
    i_ipAtt->get_ColorFlag(&flag);
    i_ipAtt->get_RGBColor(&rgb);
    LONG value = static_cast<LONG>(rgb);
    if (flag == kKvColorFlagByLayer)
        value = kColorByLayerValue;
    else if (flag == kKvColorFlagByBlock)
        value = kColorByBlockValue;
    else if (flag == kKvColorFlagForeground)
        value = kColorForegroundValue;
    return PutField(io_ipProp, VT_UI4, &VARIANT::ulVal, static_cast<ULONG>(value));
}

HRESULT SetColor(IKvAttribData* i_ipAtt, LONG i_lValue) {
    switch (i_lValue) {
    case kColorForegroundValue:
        return i_ipAtt->put_ColorFlag(kKvColorFlagForeground);
    case kColorByLayerValue:
        return i_ipAtt->put_ColorFlag(kKvColorFlagByLayer);
    case kColorByBlockValue:
        return i_ipAtt->put_ColorFlag(kKvColorFlagByBlock);
    default: {
        const HRESULT hr = i_ipAtt->put_RGBColor(static_cast<DWORD>(i_lValue));
        return FAILED(hr) ? hr : i_ipAtt->put_ColorFlag(kKvColorFlagRGB);
    }
    }
}

HRESULT GetLineWidth(IKvAttribData* i_ipAtt, IKvDbProperty* io_ipProp) {
    LONG flag = kKvLineWidthFlagOwn;
    float width = 0.0f;
    i_ipAtt->get_LineWidthFlag(&flag);
    i_ipAtt->get_LineWidth(&width);
    double value = static_cast<double>(width);
    for (const auto& code : kLineWidthCodes)
        if (code.flag == flag)
            value = code.value;
    return PutField(io_ipProp, VT_R8, &VARIANT::dblVal, value);
}

HRESULT SetLineWidth(IKvAttribData* i_ipAtt, double i_dValue) {
    const double v = i_dValue * 100.0;
    const double tol = CMT::GetTol().GetDist();
    for (const auto& code : kLineWidthCodes)
        if (std::fabs(v - code.value * 100.0) < tol)
            return i_ipAtt->put_LineWidthFlag(code.flag);
    const HRESULT hr = i_ipAtt->put_LineWidth(static_cast<float>(i_dValue));
    return FAILED(hr) ? hr : i_ipAtt->put_LineWidthFlag(kKvLineWidthFlagOwn);
}

HRESULT GetLayer(IKvAttribData* i_ipAtt, IKvDbProperty* io_ipProp) {
    CComPtr<IKvLayer> layer;
    i_ipAtt->get_Layer(&layer);
    const LONG place = PlaceInOwnTable(layer);
    return PutField(io_ipProp, VT_I2, &VARIANT::iVal, static_cast<SHORT>(place - 1));
}

HRESULT SetLayer(IKvAttribData* i_ipAtt, SHORT i_sValue) {
    CComPtr<IKvLayer> current, layer;
    i_ipAtt->get_Layer(&current);
    if (CComPtr<IKvDbObject> member = MemberOfOwnTable(current, LONG(i_sValue) + 1))
        member.QueryInterface(&layer);
    return i_ipAtt->put_Layer(layer);
}

} // namespace

namespace pravel::entity {

double KvNumericLimit() {
    double limit = kKvDefaultNumericLimit;
    CComPtr<MathConstService> consts;
    if (SUCCEEDED(KvCreateMathObject(MoMathConst, &consts)))
        consts->GetInfinite(&limit);
    return limit;
}

bool IsCommonPropKey(LONG i_lKey) {
    return i_lKey >= KVPROP_COLOR && i_lKey <= KVPROP_LINETYPESCALE;
}

HRESULT FilterPropKey(IKvDbProperty* i_ipProp, bool (*i_Matches)(LONG i_lKey)) {
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    return i_Matches(key) ? S_OK : S_FALSE;
}

HRESULT AppendCommonPropGroup(IKvDbPropertyGroupColl* io_ipColl) {
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    CKvMirrolResourceScope mirrol;
    CComPtr<IKvDbPropertyGroup> group;
    CComPtr<IKvDbPropertyColl> props;
    if (FAILED(KvCreateDbObject(DoPropertyGroup, &group)) || FAILED(group->GetSubProperties(&props)) ||
        props == nullptr)
        return S_OK;
    group->put_GroupName(CComBSTR(KvLoadResString(kGroupCaption).c_str()));
    const double limit = KvNumericLimit();
    for (const CommonProp& p : kCommonProps) {
        CComPtr<IKvDbProperty> prop;
        if (FAILED(KvCreateDbObject(DoProperty, &prop)))
            continue;
        prop->put_PropName(CComBSTR(KvLoadResString(p.caption).c_str()));
        prop->put_PropDesc(CComBSTR(KvLoadResString(p.description).c_str()));
        prop->put_PropKey(p.key);
        if (p.key == KVPROP_LINETYPESCALE)
            prop->SetDoubleRange(0.0, limit, FALSE, FALSE);
        props->AddTail(prop, nullptr);
    }
    io_ipColl->AddTail(group, nullptr);
    return S_OK;
}

HRESULT GetCommonPropVal(IKvAttribData* i_ipAttData, IKvDbProperty* io_ipProp) {
    if (io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    if (!IsCommonPropKey(key))
        return S_FALSE;
    if (i_ipAttData == nullptr)
        return E_UNEXPECTED;
    switch (key) {
    case KVPROP_COLOR:
        return GetColor(i_ipAttData, io_ipProp);
    case KVPROP_LAYER:
        return GetLayer(i_ipAttData, io_ipProp);
    case KVPROP_LINETYPE: {
        SHORT value = 0;
        const HRESULT hr = GetLineTypePropValue(i_ipAttData, &value);
        return FAILED(hr) ? hr : PutField(io_ipProp, VT_I2, &VARIANT::iVal, value);
    }
    case KVPROP_LINEWIDTH:
        return GetLineWidth(i_ipAttData, io_ipProp);
    default: {
        float scale = 1.0f;
        i_ipAttData->get_LineTypeScale(&scale);
        return PutField(io_ipProp, VT_R8, &VARIANT::dblVal, static_cast<double>(scale));
    }
    }
}

HRESULT SetCommonPropVal(IKvAttribData* i_ipAttData, IKvDbProperty* i_ipProp) {
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (!IsCommonPropKey(key))
        return S_FALSE;
    if (i_ipAttData == nullptr)
        return E_UNEXPECTED;
    // The value is converted to the key's type; one that does not convert is refused, nothing changed. A
    // colour is taken as an unsigned or a signed 32-bit value, since its flag codes are negative.
    CComVariant raw, v;
    HRESULT hr = i_ipProp->get_PropValue(&raw);
    if (FAILED(hr))
        return hr;
    if (key == KVPROP_COLOR && raw.vt == VT_UI4)
        hr = v.Copy(&raw);
    else
        hr = v.ChangeType(key == KVPROP_COLOR                             ? VT_I4
                          : key == KVPROP_LAYER || key == KVPROP_LINETYPE ? VT_I2
                                                                          : VT_R8,
                          &raw);
    if (FAILED(hr))
        return hr;
    switch (key) {
    case KVPROP_COLOR:
        hr = SetColor(i_ipAttData, v.vt == VT_UI4 ? static_cast<LONG>(v.ulVal) : v.lVal);
        break;
    case KVPROP_LAYER:
        hr = SetLayer(i_ipAttData, v.iVal);
        break;
    case KVPROP_LINETYPE:
        hr = SetLineTypePropValue(i_ipAttData, v.iVal);
        break;
    case KVPROP_LINEWIDTH:
        hr = SetLineWidth(i_ipAttData, v.dblVal);
        break;
    default:
        hr = i_ipAttData->put_LineTypeScale(static_cast<float>(v.dblVal));
        break;
    }
    return hr;
}

HRESULT GetLineTypePropValue(IKvAttribData* i_ipAttData, SHORT* o_psValue) {
    if (i_ipAttData == nullptr || o_psValue == nullptr)
        return E_POINTER;
    LONG flag = kKvLineTypeFlagByLayer;
    i_ipAttData->get_LineTypeFlag(&flag);
    if (flag == kKvLineTypeFlagByLayer || flag == kKvLineTypeFlagByBlock) {
        *o_psValue = static_cast<SHORT>(flag);
        return S_OK;
    }
    CComPtr<IKvDbObject> lineType;
    i_ipAttData->get_LineType(&lineType);
    const LONG place = PlaceInOwnTable(lineType);
    *o_psValue = static_cast<SHORT>(place == 0 ? -1 : place + 1);
    return S_OK;
}

HRESULT SetLineTypePropValue(IKvAttribData* i_ipAttData, SHORT i_sValue) {
    if (i_ipAttData == nullptr)
        return E_POINTER;
    if (i_sValue == kKvLineTypeFlagByLayer || i_sValue == kKvLineTypeFlagByBlock)
        return i_ipAttData->put_LineTypeFlag(i_sValue);
    if (i_sValue < 2)
        return S_FALSE;
    CComPtr<IKvDbObject> current;
    i_ipAttData->get_LineType(&current);
    CComPtr<IKvDbObject> member = MemberOfOwnTable(current, LONG(i_sValue) - 1);
    if (member == nullptr)
        return S_FALSE;
    const HRESULT hr = i_ipAttData->put_LineType(member);
    return FAILED(hr) ? hr : i_ipAttData->put_LineTypeFlag(kKvLineTypeFlagOwn);
}

} // namespace pravel::entity
