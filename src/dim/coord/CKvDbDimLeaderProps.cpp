// The leader's property sheet: after the entity's common group, a style group (dimension style, text height,
// scale) and a text group (text style, text, text point); the note (key 64) is served though no group lists
// it. Every other key is the entity's.
#include "src/dim/coord/CKvDbDimLeader.h"

#include "host/nls/KvMirrolResource.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimProps.h"
#include "src/entity/KvPropGroups.h"

namespace {

enum eKvLeaderPropKey : LONG {
    kLeaderPropText = 63,
    kLeaderPropNote = 64,
    kLeaderPropLocPt = 65,
    kLeaderPropStyle = 71,
    kLeaderPropTxtHeight = 83,
    kLeaderPropScale = 84,
    kLeaderPropTxtStyle = 120,
};

constexpr UINT kStyleGroupName = 42290;
constexpr UINT kTextGroupName = 42294;
// The range the sheet advertises for the text height and the scale.
constexpr double kMaxStyleNumber = 10000.0;

struct KvLeaderProp {
    LONG key;
    UINT caption;
};
constexpr KvLeaderProp kStyleProps[] = {
    {kLeaderPropStyle, 42291}, {kLeaderPropTxtHeight, 42292}, {kLeaderPropScale, 42293}};
constexpr KvLeaderProp kTextProps[] = {
    {kLeaderPropTxtStyle, 42291}, {kLeaderPropText, 42670}, {kLeaderPropLocPt, 42298}};

bool IsOwnKey(LONG i_lKey) {
    for (LONG key : {kLeaderPropText, kLeaderPropNote, kLeaderPropLocPt, kLeaderPropStyle,
                     kLeaderPropTxtHeight, kLeaderPropScale, kLeaderPropTxtStyle})
        if (key == i_lKey)
            return true;
    return false;
}

void AppendGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nName, std::span<const KvLeaderProp> i_Props) {
    CComPtr<IKvDbPropertyColl> props = pravel::entity::KvAppendPropGroup(io_ipColl, i_nName);
    if (props == nullptr)
        return;
    for (const KvLeaderProp& p : i_Props) {
        CComPtr<IKvDbProperty> prop = pravel::entity::KvMakeProp(
            p.key == kLeaderPropLocPt ? DoPointProperty : DoProperty, p.key, p.caption);
        if (prop == nullptr)
            continue;
        if (p.key == kLeaderPropTxtHeight || p.key == kLeaderPropScale)
            prop->SetDoubleRange(0.0, kMaxStyleNumber, FALSE, FALSE);
        props->AddTail(prop, nullptr);
    }
}

// Whether the edited value of an own key converts to the key's type and lies in the key's range.
bool IsAcceptable(LONG i_lKey, IKvDbProperty* i_ipProp) {
    if (i_lKey == kLeaderPropLocPt)
        return true;
    const VARTYPE vt = i_lKey == kLeaderPropStyle || i_lKey == kLeaderPropTxtStyle    ? VT_I2
                       : i_lKey == kLeaderPropTxtHeight || i_lKey == kLeaderPropScale ? VT_R8
                                                                                      : VT_BSTR;
    CComVariant value;
    if (FAILED(pravel::entity::KvPropValueAs(i_ipProp, vt, value)))
        return false;
    return vt != VT_R8 || (value.dblVal > 0.0 && value.dblVal <= kMaxStyleNumber);
}

} // namespace

HRESULT CKvDbDimLeader::GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    IKvDbEntityImpl<IKvDbEntity>::GetPropGroupColl(io_ipColl);
    const CKvMirrolResourceScope mirrol;
    AppendGroup(io_ipColl, kStyleGroupName, kStyleProps);
    AppendGroup(io_ipColl, kTextGroupName, kTextProps);
    return S_OK;
}

HRESULT CKvDbDimLeader::GetPropVal(IKvDbProperty* io_ipProp) {
    const CKvLibraryLock lock;
    if (io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key))
        return IKvDbEntityImpl<IKvDbEntity>::GetPropVal(io_ipProp);
    return pravel::dim::GetDimPropVal(this, io_ipProp);
}

HRESULT CKvDbDimLeader::SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) {
    const CKvLibraryLock lock;
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key))
        return IKvDbEntityImpl<IKvDbEntity>::SetPropVal(i_ipProp, io_ipInfluenced);
    if (!IsAcceptable(key, i_ipProp))
        return E_INVALIDARG;
    if (key != kLeaderPropText)
        return pravel::dim::SetDimPropVal(this, this, i_ipProp, io_ipInfluenced);
    // The leader's text stands alone: setting it keeps the base value.
    CComVariant value;
    pravel::entity::KvPropValueAs(i_ipProp, VT_BSTR, value);
    put_Text(value.bstrVal);
    Generate();
    return S_OK;
}
