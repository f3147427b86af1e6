/*
 * Offers four properties of a taper or pitch symbol as a group and carries their values between
 * the symbol and a property object. Reading and writing begin with the same key test, so a foreign
 * key leaves with S_FALSE before the symbol or its style is touched. Values cross as 16-bit
 * integers, flags included: a set flag is handed out as 1, and any non-zero number is taken back
 * as set.
 */
#include "src/dim/coord/KvTaperProps.h"

#include "platform/com/CComVariant.h"
#include "src/dim/base/KvDimProps.h"
#include "src/dim/geom/KvDimGeomHost.h"

#include <array>

namespace pravel::dim {

namespace {

enum : LONG {
    kPropKeyFrame = 67,
    kPropKeySymbolDir = 74,
    kPropKeyLeader = 75,
    kPropKeyPrec = 85,
};

constexpr UINT kNo = 42307, kYes = 42308;

bool IsOwnKey(LONG i_lKey) {
    return i_lKey == kPropKeyPrec || i_lKey == kPropKeyFrame || i_lKey == kPropKeySymbolDir ||
           i_lKey == kPropKeyLeader;
}

} // namespace

HRESULT AppendTaperPropGroup(IKvDbPropertyGroupColl* io_ipColl, bool i_bPitch) {
    // The choices stand in the order of the values GetTaperPropVal returns: No at 0, Yes at 1.
    const std::array<KvDimOwnProp, 4> props = {{
        {kPropKeyPrec, 42785, {}},
        {kPropKeyFrame, 42306, {kNo, kYes}},
        {kPropKeySymbolDir, 42782, {42783, 42784}},
        {kPropKeyLeader, 42309, {kNo, kYes}},
    }};
    return AppendOwnPropGroup(io_ipColl, i_bPitch ? kPitchGroupString : kTaperGroupString, props);
}

HRESULT GetTaperPropVal(IKvDbDimTaper* i_ipDim, IKvDbProperty* io_ipProp) {
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key))
        return S_FALSE;
    SHORT value = 0;
    if (key == kPropKeyPrec || key == kPropKeyFrame) {
        CComPtr<IKvDimStyle> style;
        if (i_ipDim->get_SelfDimStyle(&style) != S_OK || style == nullptr)
            return E_FAIL;
        value = key == kPropKeyPrec ? KvDimGeom::StyleShort(style, &IKvDimStyle::GetPrec)
                                    : SHORT(KvDimGeom::StyleFlag(style, &IKvDimStyle::IsDrawTxtFrm) ? 1 : 0);
    } else if (key == kPropKeySymbolDir) {
        LONG dir = 0;
        i_ipDim->get_SymbolDir(&dir);
        value = static_cast<SHORT>(dir & 0xFFFF);
    } else {
        VARIANT_BOOL lead = VARIANT_FALSE;
        i_ipDim->get_HasLeadLine(&lead);
        value = lead == VARIANT_TRUE ? 1 : 0;
    }
    io_ipProp->put_PropValue(CComVariant(value));
    return S_OK;
}

HRESULT SetTaperPropVal(IKvDbDimTaper* i_ipDim, IKvDbProperty* i_ipProp) {
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key))
        return S_FALSE;
    CComVariant given, value;
    // The conversion runs before any setter, so a number such as 40000, which overflows VT_I2, is
    // refused with the symbol unchanged.
    if (FAILED(i_ipProp->get_PropValue(&given)) || FAILED(VariantChangeType(&value, &given, 0, VT_I2)))
        return E_INVALIDARG;
    const SHORT v = value.iVal;
    switch (key) {
    case kPropKeyPrec:
        return i_ipDim->SetOverrideProperty(kDimOvrPrec, CComVariant(v));
    case kPropKeyFrame:
        // The override stores a set flag as -1, so an incoming 1 is written as -1.
        return i_ipDim->SetOverrideProperty(kDimOvrDrawTxtFrm, CComVariant(SHORT(v != 0 ? -1 : 0)));
    case kPropKeySymbolDir:
        if (v != 0 && v != 1)
            return E_INVALIDARG;
        return i_ipDim->put_SymbolDir(v);
    default:
        // IsOwnKey has let four keys through, so the default is the leader; a key added there
        // needs its own case here.
        return i_ipDim->put_HasLeadLine(v != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

bool IsTaperFilterKey(LONG i_lKey) {
    return i_lKey == kPropKeyFrame || i_lKey == kPropKeyLeader;
}

} // namespace pravel::dim
