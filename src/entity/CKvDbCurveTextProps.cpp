// The text along a curve on the host's property sheet: after the common group, the start, middle and end
// points of the run (keys 189 to 191, on the backup curve) and the text style's place in its table (192).
// The style-table places are the library text's (CKvDbText::FindTxtStyleIndex, GetTxtStyleByIndex), asked
// of a text that carries the same style.
#include "src/entity/CKvDbCurveText.h"

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/CKvDbText.h"
#include "src/entity/KvPropGroups.h"

#include <algorithm>

namespace {

enum eKvCurveTextPropKey : LONG {
    KVPROP_CURVETEXT_START = 189,
    KVPROP_CURVETEXT_MID = 190,
    KVPROP_CURVETEXT_END = 191,
    KVPROP_CURVETEXT_STYLE = 192,
};

constexpr UINT kPointGroupName = 42310;
constexpr UINT kPointCaptions[] = {42311, 42312, 42313};
constexpr UINT kStyleGroupName = 42294;
constexpr UINT kStyleCaption = 42291;

using pravel::entity::KvAppendPropGroup;
using pravel::entity::KvMakeProp;
using pravel::entity::KvStyleProbe;

} // namespace

HRESULT CKvDbCurveText::GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    IKvDbEntityImpl<IKvDbEntity>::GetPropGroupColl(io_ipColl);
    CKvMirrolResourceScope mirrol;
    if (CComPtr<IKvDbPropertyColl> points = KvAppendPropGroup(io_ipColl, kPointGroupName))
        for (LONG i = 0; i < 3; ++i)
            if (CComPtr<IKvDbProperty> prop =
                    KvMakeProp(DoPointProperty, KVPROP_CURVETEXT_START + i, kPointCaptions[i]))
                points->AddTail(prop, nullptr);
    if (CComPtr<IKvDbPropertyColl> style = KvAppendPropGroup(io_ipColl, kStyleGroupName))
        if (CComPtr<IKvDbProperty> prop = KvMakeProp(DoProperty, KVPROP_CURVETEXT_STYLE, kStyleCaption))
            style->AddTail(prop, nullptr);
    return S_OK;
}

HRESULT CKvDbCurveText::GetPropVal(IKvDbProperty* io_ipProp) {
    const CKvLibraryLock lock;
    if (io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    if (key >= KVPROP_CURVETEXT_START && key <= KVPROP_CURVETEXT_END) {
        CComPtr<IGeCurve> curve = BackupCurve();
        if (curve == nullptr)
            return E_FAIL;
        const double para = key == KVPROP_CURVETEXT_START ? m_dStartPara
                            : key == KVPROP_CURVETEXT_MID ? m_dMidPara
                                                          : m_dEndPara;
        CComPtr<IXYZ> pt;
        curve->GetPt(std::clamp(para, 0.0, 1.0), &pt);
        CComQIPtr<IKvDbPointProperty> point(io_ipProp);
        return point != nullptr && pt != nullptr ? point->SetPoint(pt) : S_OK;
    }
    if (key == KVPROP_CURVETEXT_STYLE) {
        CComPtr<IKvTxtStyle> style;
        get_TextStyle(&style);
        CComPtr<IKvDbText> holder;
        CKvDbText* probe = KvStyleProbe(style, holder);
        const LONG place = probe != nullptr ? probe->FindTxtStyleIndex(style) : 0;
        return io_ipProp->put_PropValue(CComVariant(static_cast<SHORT>(place - 1)));
    }
    return IKvDbEntityImpl<IKvDbEntity>::GetPropVal(io_ipProp);
}

HRESULT CKvDbCurveText::SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) {
    const CKvLibraryLock lock;
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (key >= KVPROP_CURVETEXT_START && key <= KVPROP_CURVETEXT_END) {
        CComPtr<IGeCurve> curve = BackupCurve();
        if (curve == nullptr)
            return E_FAIL;
        CComQIPtr<IKvDbPointProperty> point(i_ipProp);
        CComPtr<IXYZ> pt;
        if (point == nullptr || FAILED(point->GetPoint(&pt)) || pt == nullptr)
            return E_INVALIDARG;
        const double para = ParaOfPoint(curve, pt);
        (key == KVPROP_CURVETEXT_START ? m_dStartPara
         : key == KVPROP_CURVETEXT_MID ? m_dMidPara
                                       : m_dEndPara) = para;
        return Update(nullptr);
    }
    if (key == KVPROP_CURVETEXT_STYLE) {
        CComVariant value;
        if (FAILED(i_ipProp->get_PropValue(&value)))
            return E_INVALIDARG;
        const HRESULT hr = value.ChangeType(VT_I2);
        if (FAILED(hr))
            return hr;
        CComPtr<IKvTxtStyle> current;
        get_TextStyle(&current);
        CComPtr<IKvDbText> holder;
        CKvDbText* probe = KvStyleProbe(current, holder);
        CComPtr<IKvTxtStyle> chosen;
        if (probe != nullptr)
            probe->GetTxtStyleByIndex(value.iVal + 1, &chosen);
        if (chosen == nullptr)
            return S_FALSE;
        put_TextStyle(chosen);
        return Update(nullptr);
    }
    return IKvDbEntityImpl<IKvDbEntity>::SetPropVal(i_ipProp, io_ipInfluenced);
}
