#include "src/entity/KvAttributeProps.h"

#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/entity/CKvDbText.h"
#include "src/entity/KvCommonProps.h"
#include "src/entity/KvPropGroups.h"

#include <numbers>

namespace {

constexpr UINT kCommonGroupName = 42338;
constexpr UINT kPlaceGroupName = 42310;
constexpr UINT kTextGroupName = 42294;
constexpr UINT kInsertPtCaption = 42298;

struct KeyCaption {
    LONG key;
    UINT caption;
};
constexpr KeyCaption kCommonRows[] = {{KVPROP_LAYER, 42339},
                                      {KVPROP_LINETYPE, 42340},
                                      {KVPROP_LINETYPESCALE, 42774},
                                      {KVPROP_LINEWIDTH, 42341},
                                      {KVPROP_COLOR, 42342}};

inline constexpr LONG KVPROP_ATTRIB_TXTSTYLE = 120;
inline constexpr LONG KVPROP_ATTRIB_INSERTPT = 121;
inline constexpr LONG KVPROP_ATTRIB_TEXTHEIGHT = 125;
inline constexpr LONG KVPROP_ATTRIB_ROTATION = 126;
constexpr KeyCaption kTextRows[] = {
    {KVPROP_ATTRIB_TXTSTYLE, 42291}, {KVPROP_ATTRIB_TEXTHEIGHT, 42345}, {KVPROP_ATTRIB_ROTATION, 42325}};

// The attribute's colour codes (a 16-bit value with the RGB value as extended data).
constexpr SHORT kAttribColorByLayer = 251;
constexpr SHORT kAttribColorByBlock = 252;

using pravel::entity::KvAppendPropGroup;
using pravel::entity::KvMakeProp;

HRESULT ValueAs(IKvDbProperty* i_ipProp, VARTYPE i_vt, CComVariant& o_Value) {
    CComVariant raw;
    const HRESULT hr = i_ipProp->get_PropValue(&raw);
    return FAILED(hr) ? hr : o_Value.ChangeType(i_vt, &raw);
}

HRESULT GetOwnColor(IKvAttribData* i_ipAtt, IKvDbProperty* io_ipProp) {
    LONG flag = kKvColorFlagByLayer;
    DWORD rgb = 0;
    i_ipAtt->get_ColorFlag(&flag);
    i_ipAtt->get_RGBColor(&rgb);
    const SHORT code = flag == kKvColorFlagByLayer   ? kAttribColorByLayer
                       : flag == kKvColorFlagByBlock ? kAttribColorByBlock
                                                     : SHORT(0);
    io_ipProp->put_ExtendedData(code == 0 ? static_cast<LONG>(rgb) : 0);
    return io_ipProp->put_PropValue(CComVariant(code));
}

HRESULT SetOwnColor(IKvAttribData* i_ipAtt, IKvDbProperty* i_ipProp) {
    CComVariant value;
    HRESULT hr = ValueAs(i_ipProp, VT_I2, value);
    if (FAILED(hr))
        return hr;
    if (value.iVal == kAttribColorByLayer)
        return i_ipAtt->put_ColorFlag(kKvColorFlagByLayer);
    if (value.iVal == kAttribColorByBlock)
        return i_ipAtt->put_ColorFlag(kKvColorFlagByBlock);
    LONG rgb = 0;
    i_ipProp->get_ExtendedData(&rgb);
    hr = i_ipAtt->put_RGBColor(static_cast<DWORD>(rgb));
    return FAILED(hr) ? hr : i_ipAtt->put_ColorFlag(kKvColorFlagRGB);
}

} // namespace

namespace pravel::entity {

HRESULT AppendAttribPropGroups(IKvDbPropertyGroupColl* io_ipColl, const KvAttribSheet& i_Sheet) {
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    CKvMirrolResourceScope mirrol;
    if (CComPtr<IKvDbPropertyColl> common = KvAppendPropGroup(io_ipColl, kCommonGroupName))
        for (const KeyCaption& row : kCommonRows) {
            if (row.key == KVPROP_LINETYPESCALE && !i_Sheet.bLineTypeScaleRow)
                continue;
            CComPtr<IKvDbProperty> prop = KvMakeProp(DoProperty, row.key, row.caption);
            if (prop == nullptr)
                continue;
            if (row.key == KVPROP_LINETYPESCALE)
                prop->SetDoubleRange(0.0, KvNumericLimit(), FALSE, FALSE);
            common->AddTail(prop, nullptr);
        }
    if (CComPtr<IKvDbPropertyColl> place = KvAppendPropGroup(io_ipColl, kPlaceGroupName))
        if (CComPtr<IKvDbProperty> point =
                KvMakeProp(DoPointProperty, KVPROP_ATTRIB_INSERTPT, kInsertPtCaption))
            place->AddTail(point, nullptr);
    if (CComPtr<IKvDbPropertyColl> text = KvAppendPropGroup(io_ipColl, kTextGroupName)) {
        for (const KvAttribStringProp& row : i_Sheet.strings)
            if (CComPtr<IKvDbProperty> prop = KvMakeProp(DoProperty, row.lKey, row.nCaption)) {
                if (row.bReadOnly)
                    prop->SetReadOnly(TRUE);
                text->AddTail(prop, nullptr);
            }
        for (const KeyCaption& row : kTextRows)
            if (CComPtr<IKvDbProperty> prop = KvMakeProp(DoProperty, row.key, row.caption)) {
                if (row.key == KVPROP_ATTRIB_ROTATION)
                    prop->SetFormatUnit(1);
                text->AddTail(prop, nullptr);
            }
    }
    return S_OK;
}

HRESULT GetAttribPropVal(IKvAttribData* i_ipAttData, IKvDbText* i_ipText, IKvDbProperty* io_ipProp,
                         const KvAttribSheet& i_Sheet) {
    if (io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    if (key == KVPROP_COLOR && i_Sheet.bOwnColorCode)
        return i_ipAttData != nullptr ? GetOwnColor(i_ipAttData, io_ipProp) : E_UNEXPECTED;
    if (IsCommonPropKey(key))
        return GetCommonPropVal(i_ipAttData, io_ipProp);
    if (i_ipText == nullptr)
        return E_UNEXPECTED;
    double d = 0.0;
    switch (key) {
    case KVPROP_ATTRIB_TXTSTYLE: {
        CComPtr<IKvTxtStyle> style;
        i_ipText->GetTxtStyle(&style);
        CComPtr<IKvDbText> holder;
        CKvDbText* probe = KvStyleProbe(style, holder);
        const LONG place = probe != nullptr ? probe->FindTxtStyleIndex(style) : 0;
        return io_ipProp->put_PropValue(CComVariant(static_cast<SHORT>(place - 1)));
    }
    case KVPROP_ATTRIB_INSERTPT: {
        CComQIPtr<IKvDbPointProperty> point(io_ipProp);
        CComPtr<IXYZ> pt;
        i_ipText->GetInsertPt(&pt);
        return point != nullptr && pt != nullptr ? point->SetPoint(pt) : S_OK;
    }
    case KVPROP_ATTRIB_TEXTHEIGHT:
        i_ipText->GetTextHeight(&d);
        return io_ipProp->put_PropValue(CComVariant(d));
    case KVPROP_ATTRIB_ROTATION:
        i_ipText->GetRotation(&d);
        return io_ipProp->put_PropValue(CComVariant(d * 180.0 / std::numbers::pi));
    default:
        return S_FALSE;
    }
}

HRESULT SetAttribPropVal(IKvAttribData* i_ipAttData, IKvDbText* i_ipText, IKvDbProperty* i_ipProp,
                         const KvAttribSheet& i_Sheet, bool& o_bGenerate) {
    o_bGenerate = false;
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (key == KVPROP_COLOR && i_Sheet.bOwnColorCode)
        return i_ipAttData != nullptr ? SetOwnColor(i_ipAttData, i_ipProp) : E_UNEXPECTED;
    if (IsCommonPropKey(key))
        return SetCommonPropVal(i_ipAttData, i_ipProp);
    if (key != KVPROP_ATTRIB_TXTSTYLE && key != KVPROP_ATTRIB_INSERTPT && key != KVPROP_ATTRIB_TEXTHEIGHT &&
        key != KVPROP_ATTRIB_ROTATION)
        return S_FALSE;
    if (i_ipText == nullptr)
        return E_UNEXPECTED;
    if (key == KVPROP_ATTRIB_INSERTPT) {
        CComQIPtr<IKvDbPointProperty> point(i_ipProp);
        CComPtr<IXYZ> pt;
        if (point == nullptr || FAILED(point->GetPoint(&pt)) || pt == nullptr)
            return E_INVALIDARG;
        i_ipText->SetInsertPt(pt);
        o_bGenerate = true;
        return S_OK;
    }
    CComVariant value;
    const HRESULT hr = ValueAs(i_ipProp, key == KVPROP_ATTRIB_TXTSTYLE ? VT_I2 : VT_R8, value);
    if (FAILED(hr))
        return hr;
    switch (key) {
    case KVPROP_ATTRIB_TXTSTYLE: {
        CComPtr<IKvTxtStyle> current, chosen;
        i_ipText->GetTxtStyle(&current);
        CComPtr<IKvDbText> holder;
        if (CKvDbText* probe = KvStyleProbe(current, holder))
            probe->GetTxtStyleByIndex(LONG(value.iVal) + 1, &chosen);
        // A place the table does not have keeps the current style.
        if (chosen == nullptr)
            return S_FALSE;
        i_ipText->SetTxtStyle(chosen);
        break;
    }
    case KVPROP_ATTRIB_TEXTHEIGHT:
        i_ipText->SetTextHeight(value.dblVal);
        break;
    default:
        i_ipText->SetRotation(value.dblVal * std::numbers::pi / 180.0);
        break;
    }
    o_bGenerate = true;
    return S_OK;
}

HRESULT AttribPropString(IKvDbProperty* i_ipProp, CComBSTR& o_bs) {
    CComVariant value;
    const HRESULT hr = ValueAs(i_ipProp, VT_BSTR, value);
    if (FAILED(hr))
        return hr;
    o_bs = CComBSTR(static_cast<int>(SysStringLen(value.bstrVal)), value.bstrVal);
    return S_OK;
}

} // namespace pravel::entity
