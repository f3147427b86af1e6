#include "src/symbol/rough/CKvDbDimRough.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/KvFinite.h"
#include "host/mo/KvMoValues.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvRefPtCheck.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/KvCategoryName.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolMembers.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/KvSymbolStyleOverrides.h"

#include <cmath>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimRough, CKvDbDimRough)

using pravel::symbol::KvGiveMember;
using pravel::symbol::KvGiveValue;

namespace {

constexpr BYTE kMirrored = 0x02;
constexpr BYTE kMirrorKind1 = 0x80;

constexpr KvOverrideKey kRoughKeys[] = {
    {kRoughOvrTxtHeight, eKvOverrideKind::Size}, {kRoughOvrTxtStyle, eKvOverrideKind::TextStyle},
    {kRoughOvrTxtColor, eKvOverrideKind::Color}, {kRoughOvrSymbolColor, eKvOverrideKind::Color},
    {kRoughOvrScale, eKvOverrideKind::Size},     {kRoughOvrFontCName, eKvOverrideKind::Text},
    {kRoughOvrFontEName, eKvOverrideKind::Text}, {kRoughOvrCWidFac, eKvOverrideKind::Size},
    {kRoughOvrEWidFac, eKvOverrideKind::Size},
};

bool IsFilterKey(LONG i_lKey) {
    return i_lKey == 83 || i_lKey == 84 || i_lKey == 89 || (i_lKey >= 15 && i_lKey <= 19);
}

constexpr pravel::symbol::KvStyleSetter<IKvRoughStyle> kRoughSetters[] = {
    {.lKey = kRoughOvrTxtHeight, .size = &IKvRoughStyle::put_TxtHeight},
    {.lKey = kRoughOvrTxtStyle, .textStyle = &IKvRoughStyle::put_TxtStyle},
    {.lKey = kRoughOvrTxtColor, .color = &IKvRoughStyle::put_TxtColor},
    {.lKey = kRoughOvrSymbolColor, .color = &IKvRoughStyle::put_SymbolColor},
    {.lKey = kRoughOvrScale, .size = &IKvRoughStyle::put_Scale},
};

} // namespace

double KvRoughNormalAngle(double i_dAng) {
    return std::isfinite(i_dAng) ? pravel::symbol::KvSymbolNormalAngle(i_dAng) : 0.0;
}

std::span<const KvOverrideKey> KvRoughOverrideKeys() {
    return kRoughKeys;
}

CKvDbDimRough::CKvDbDimRough() : KvSymbolStandPoints(kRoughKeys) {}

HRESULT CKvDbDimRough::FinalConstruct() {
    const CKvLibraryLock lock;
    // Every member the symbol works with, or no symbol at all.
    return ConstructSymbol(MakeSymbolMembers()
                               .Db(DoDbRefPt, m_ipStaRefPt)
                               .Db(DoDbRefPt, m_ipLocPt)
                               .Math(MoIXYZColl, m_ipLeaderPts)
                               .Result());
}

HRESULT CKvDbDimRough::get_Symbol(SHORT* o_psSymbol) {
    return KvGiveValue(m_sSymbol, o_psSymbol);
}

HRESULT CKvDbDimRough::put_Symbol(SHORT i_sSymbol) {
    m_sSymbol = i_sSymbol;
    return S_OK;
}

HRESULT CKvDbDimRough::get_SameReqirement(VARIANT_BOOL* o_pvbSame) {
    return KvGiveValue<VARIANT_BOOL>(m_bySameRequirement == 1 ? VARIANT_TRUE : VARIANT_FALSE, o_pvbSame);
}

HRESULT CKvDbDimRough::put_SameReqirement(VARIANT_BOOL i_vbSame) {
    m_bySameRequirement = i_vbSame == VARIANT_TRUE ? 1 : 0;
    return S_OK;
}

HRESULT CKvDbDimRough::get_Vein(SHORT* o_psVein) {
    return KvGiveValue(m_sVein, o_psVein);
}

HRESULT CKvDbDimRough::put_Vein(SHORT i_sVein) {
    m_sVein = i_sVein;
    return S_OK;
}

HRESULT CKvDbDimRough::GetText(eRoughText i_eText, BSTR* o_pbsText) const {
    return KvSymbolGiveText(m_Texts[i_eText], o_pbsText);
}

HRESULT CKvDbDimRough::PutText(eRoughText i_eText, BSTR i_bsText) {
    m_Texts[i_eText] = KvSymbolText(i_bsText);
    return S_OK;
}

HRESULT CKvDbDimRough::get_LeaderPts(IKvIXYZColl** o_ppPts) {
    return KvGiveMember(m_ipLeaderPts, o_ppPts);
}

HRESULT CKvDbDimRough::put_LeaderPts(IKvIXYZColl* i_ipPts) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvPutLeaderPoints(m_ipLeaderPts, i_ipPts);
}

HRESULT CKvDbDimRough::get_RoughStyle(IKvRoughStyle** o_ppStyle) {
    return GiveStyle(o_ppStyle);
}

HRESULT CKvDbDimRough::put_RoughStyle(IKvRoughStyle* i_ipStyle) {
    return ReferStyle(i_ipStyle);
}

HRESULT CKvDbDimRough::get_StaRefPt(IKvDbRefPt** o_ppPt) {
    return KvGiveMember(m_ipStaRefPt, o_ppPt);
}

HRESULT CKvDbDimRough::put_StaRefPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvPutRefPoint(m_ipStaRefPt, i_ipPt);
}

HRESULT CKvDbDimRough::get_Angle(double* o_pdAngle) {
    return KvGiveValue(m_dAngle, o_pdAngle);
}

HRESULT CKvDbDimRough::put_Angle(double i_dAngle) {
    if (!KvIsFinite(i_dAngle))
        return E_INVALIDARG;
    m_dAngle = i_dAngle;
    return S_OK;
}

HRESULT CKvDbDimRough::get_LocPt(IKvDbRefPt** o_ppPt) {
    return KvGiveMember(m_ipLocPt, o_ppPt);
}

HRESULT CKvDbDimRough::put_LocPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvPutRefPoint(m_ipLocPt, i_ipPt);
}

HRESULT CKvDbDimRough::get_HasLeaderLn(VARIANT_BOOL* o_pvbHas) {
    return KvGiveValue<VARIANT_BOOL>(m_lHasLeaderLn != 0 ? VARIANT_TRUE : VARIANT_FALSE, o_pvbHas);
}

HRESULT CKvDbDimRough::put_HasLeaderLn(VARIANT_BOOL i_vbHas) {
    m_lHasLeaderLn = i_vbHas == VARIANT_TRUE ? 1 : 0;
    return S_OK;
}

HRESULT CKvDbDimRough::SetMirrState(INT i_iMirrState) {
    switch (i_iMirrState) {
    case 0:
        m_byMirror = static_cast<BYTE>(m_byMirror & ~kMirrored);
        return S_OK;
    case 1:
        m_byMirror = static_cast<BYTE>(m_byMirror | kMirrored | kMirrorKind1);
        return S_OK;
    case 2:
        m_byMirror = static_cast<BYTE>((m_byMirror | kMirrored) & ~kMirrorKind1);
        return S_OK;
    default:
        return S_FALSE;
    }
}

HRESULT CKvDbDimRough::GetMirrState(INT* o_piMirrState) {
    const INT state = (m_byMirror & kMirrored) == 0 ? 0 : (m_byMirror & kMirrorKind1) != 0 ? 1 : 2;
    return KvGiveValue(state, o_piMirrState);
}

HRESULT CKvDbDimRough::get_HideBorder(IKvDbSolid** o_ppBorder) {
    if (o_ppBorder == nullptr)
        return E_INVALIDARG;
    *o_ppBorder = nullptr;
    SettleBorder();
    return pravel::symbol::KvGiveHideBorder(m_ipHideBorder, o_ppBorder);
}

HRESULT CKvDbDimRough::put_HideBorder(IKvDbSolid* i_ipBorder) {
    m_bBorderPending = false;
    m_ipBorderRefPt.Release();
    pravel::symbol::KvPutHideBorder(m_ipHideBorder, m_lBlankingEnabled, i_ipBorder);
    return S_OK;
}

HRESULT CKvDbDimRough::BuildSelfRoughStyle(IKvRoughStyle** o_ppStyle) {
    const CKvLibraryLock lock;
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbObject> referenced;
    CComPtr<IKvRoughStyle> copy;
    if (SUCCEEDED(m_ipStyleRef->GetRefObj(&referenced)) && referenced != nullptr) {
        copy = pravel::symbol::KvCloneReferencedStyle<IKvRoughStyle>(m_ipStyleRef);
    } else {
        // A symbol that refers to no style draws with the host's default roughness style.
        CComPtr<IUnknown> made;
        if (SUCCEEDED(KvCreateListObject(McfRoughStyle, &made)) && made != nullptr)
            made->QueryInterface(&copy);
    }
    if (copy == nullptr)
        return E_FAIL;
    const HRESULT hr = ApplyRoughOverrideMap(copy);
    if (FAILED(hr))
        return hr;
    *o_ppStyle = copy.Detach();
    return S_OK;
}

HRESULT CKvDbDimRough::ApplyRoughOverrideMap(IKvRoughStyle* io_ipStyle) const {
    return pravel::symbol::KvApplyStyleOverrides<IKvRoughStyle>(m_OverrideMap, io_ipStyle, kRoughSetters);
}

bool CKvDbDimRough::ApplyRoughTextOverrides(IKvDbText* io_ipText, IKvTxtStyle* i_ipStyle) const {
    if (io_ipText == nullptr)
        return false;
    // A width factor that the text's style already gives is read back to what the text has without it: no
    // command is written for it. A font command always is, since it also sets the weight and the slant.
    const auto styleFactor = [i_ipStyle](HRESULT (IKvTxtStyle::*i_Get)(double*), double i_dFactor) {
        double own = 0.0;
        return i_ipStyle != nullptr && SUCCEEDED((i_ipStyle->*i_Get)(&own)) && own == i_dFactor;
    };
    bool any = false;
    for (const auto& [key, value] : m_OverrideMap.Items()) {
        double factor = 0.0;
        any = any || (key >= kRoughOvrFontCName && key <= kRoughOvrEWidFac);
        switch (key) {
        case kRoughOvrFontCName:
            if (value.vt == VT_BSTR)
                io_ipText->SetCurFontCName(value.bstrVal);
            break;
        case kRoughOvrFontEName:
            if (value.vt == VT_BSTR)
                io_ipText->SetCurFontEName(value.bstrVal);
            break;
        case kRoughOvrCWidFac:
            if (CKvSymbolOverrideMap::AsSize(value, factor) &&
                !styleFactor(&IKvTxtStyle::get_CWidFac, factor))
                io_ipText->SetCurTxtCWidFac(factor);
            break;
        case kRoughOvrEWidFac:
            if (CKvSymbolOverrideMap::AsSize(value, factor) &&
                !styleFactor(&IKvTxtStyle::get_EWidFac, factor))
                io_ipText->SetCurTxtEWidFac(factor);
            break;
        default:
            break;
        }
    }
    return any;
}

HRESULT CKvDbDimRough::FilterMatchProp(IKvDbProperty* i_ipProp) {
    return pravel::entity::FilterPropKey(i_ipProp, IsFilterKey);
}
