#include "src/symbol/datum/CKvDbDimDatum.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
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

OBJECT_ENTRY_AUTO(CLSID_KvDbDimDatum, CKvDbDimDatum)

using pravel::symbol::KvGiveMember;
using pravel::symbol::KvGiveValue;
using pravel::symbol::KvMadeMember;

namespace {

constexpr KvOverrideKey kDatumKeys[] = {
    {kDatumOvrTxtHeight, eKvOverrideKind::Size},       {kDatumOvrTxtStyle, eKvOverrideKind::TextStyle},
    {kDatumOvrSymbolColor, eKvOverrideKind::Color},    {kDatumOvrScale, eKvOverrideKind::Size},
    {kDatumOvrSymbolFrmStyle, eKvOverrideKind::Short},
};

bool IsFilterKey(LONG i_lKey) {
    return i_lKey == 83 || i_lKey == 84 || i_lKey == 93 || (i_lKey >= 15 && i_lKey <= 19);
}

constexpr pravel::symbol::KvStyleSetter<IKvDatumStyle> kDatumSetters[] = {
    {.lKey = kDatumOvrTxtHeight, .size = &IKvDatumStyle::put_TxtHeight},
    {.lKey = kDatumOvrTxtStyle, .textStyle = &IKvDatumStyle::put_TxtStyle},
    {.lKey = kDatumOvrSymbolColor, .color = &IKvDatumStyle::put_SymbolColor},
    {.lKey = kDatumOvrScale, .size = &IKvDatumStyle::put_Scale},
    {.lKey = kDatumOvrSymbolFrmStyle, .code = &IKvDatumStyle::put_SymbolFrmStyle},
};

} // namespace

double KvDatumNormalAngle(double i_dAng) {
    return pravel::symbol::KvSymbolNormalAngle(i_dAng);
}

std::span<const KvOverrideKey> KvDatumOverrideKeys() {
    return kDatumKeys;
}

CKvDbDimDatum::CKvDbDimDatum() : KvSymbolStandPoints(kDatumKeys) {}

HRESULT CKvDbDimDatum::FinalConstruct() {
    const CKvLibraryLock lock;
    // Every member the symbol works with, or no symbol at all.
    return ConstructSymbol(MakeSymbolMembers()
                               .Db(DoDbRefPt, m_ipBasePt)
                               .Db(DoDbRefPt, m_ipStaRefPt)
                               .Math(MoXYZ, m_ipLocPt)
                               .Math(MoIXYZColl, m_ipLeadPts)
                               .Result());
}

HRESULT CKvDbDimDatum::get_DatumAim(INT* o_piAim) {
    return KvGiveValue(m_iDatumAim, o_piAim);
}

HRESULT CKvDbDimDatum::put_DatumAim(INT i_iAim) {
    m_iDatumAim = i_iAim;
    return S_OK;
}

HRESULT CKvDbDimDatum::get_DatumMode(INT* o_piMode) {
    return KvGiveValue(m_iDatumMode, o_piMode);
}

HRESULT CKvDbDimDatum::put_DatumMode(INT i_iMode) {
    m_iDatumMode = i_iMode;
    return S_OK;
}

HRESULT CKvDbDimDatum::get_LeadLn(BOOL* o_pbLead) {
    return KvGiveValue<BOOL>(m_lLeadLn != 0 ? VARIANT_TRUE : VARIANT_FALSE, o_pbLead);
}

HRESULT CKvDbDimDatum::put_LeadLn(BOOL i_bLead) {
    // The flag is a 16-bit automation value: -1 sets, 0 clears, anything else is no flag value.
    const auto flag = static_cast<SHORT>(i_bLead);
    if (flag == VARIANT_TRUE)
        m_lLeadLn = 1;
    else if (flag == VARIANT_FALSE)
        m_lLeadLn = 0;
    return S_OK;
}

HRESULT CKvDbDimDatum::get_LeadPts(IKvIXYZColl** o_ppPts) {
    return KvGiveMember(m_ipLeadPts, o_ppPts);
}

HRESULT CKvDbDimDatum::put_LeadPts(IKvIXYZColl* i_ipPts) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvPutLeaderPoints(m_ipLeadPts, i_ipPts);
}

HRESULT CKvDbDimDatum::get_DatumName(BSTR* o_pbsName) {
    return KvSymbolGiveText(m_sDatumName, o_pbsName);
}

HRESULT CKvDbDimDatum::put_DatumName(BSTR i_bsName) {
    m_sDatumName = KvSymbolText(i_bsName);
    return S_OK;
}

HRESULT CKvDbDimDatum::get_LocPt(IXYZ** o_ppPt) {
    const CKvLibraryLock lock;
    if (o_ppPt == nullptr)
        return E_INVALIDARG;
    *o_ppPt = nullptr;
    CComPtr<IXYZ> pt;
    HRESULT hr = KvMadeMember(KvCreateMathObject(MoXYZ, &pt), pt);
    if (SUCCEEDED(hr))
        hr = pt->PutIXYZ(m_ipLocPt);
    if (FAILED(hr))
        return hr;
    *o_ppPt = pt.Detach();
    return S_OK;
}

HRESULT CKvDbDimDatum::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    return m_ipLocPt->PutIXYZ(i_ipPt);
}

HRESULT CKvDbDimDatum::get_UpCaption(BSTR* o_pbsText) {
    return KvSymbolGiveText(m_sUpCaption, o_pbsText);
}

HRESULT CKvDbDimDatum::put_UpCaption(BSTR i_bsText) {
    m_sUpCaption = KvSymbolText(i_bsText);
    return S_OK;
}

HRESULT CKvDbDimDatum::get_DownCaption(BSTR* o_pbsText) {
    return KvSymbolGiveText(m_sDownCaption, o_pbsText);
}

HRESULT CKvDbDimDatum::put_DownCaption(BSTR i_bsText) {
    m_sDownCaption = KvSymbolText(i_bsText);
    return S_OK;
}

HRESULT CKvDbDimDatum::get_DatumStyle(IKvDatumStyle** o_ppStyle) {
    return GiveStyle(o_ppStyle);
}

HRESULT CKvDbDimDatum::put_DatumStyle(IKvDatumStyle* i_ipStyle) {
    return ReferStyle(i_ipStyle);
}

HRESULT CKvDbDimDatum::get_SymbolAng(double* o_pdAng) {
    return KvGiveValue(m_dSymbolAng, o_pdAng);
}

HRESULT CKvDbDimDatum::put_SymbolAng(double i_dAng) {
    if (!std::isfinite(i_dAng))
        return E_INVALIDARG;
    m_dSymbolAng = KvDatumNormalAngle(i_dAng);
    return S_OK;
}

HRESULT CKvDbDimDatum::get_BasePt(IKvDbRefPt** o_ppPt) {
    return KvGiveMember(m_ipBasePt, o_ppPt);
}

HRESULT CKvDbDimDatum::put_BasePt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvPutRefPoint(m_ipBasePt, i_ipPt);
}

HRESULT CKvDbDimDatum::get_StaRefPt(IKvDbRefPt** o_ppPt) {
    return KvGiveMember(m_ipStaRefPt, o_ppPt);
}

HRESULT CKvDbDimDatum::put_StaRefPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvPutRefPoint(m_ipStaRefPt, i_ipPt);
}

HRESULT CKvDbDimDatum::BuildSelfDatumStyle(IKvDatumStyle** o_ppStyle) {
    const CKvLibraryLock lock;
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbObject> referenced, clone;
    CComPtr<IKvDatumStyle> copy;
    // No default style is made in place of a missing one: without a style the symbol draws nothing.
    if (FAILED(m_ipStyleRef->GetRefObj(&referenced)) || referenced == nullptr ||
        CComQIPtr<IKvDatumStyle>(referenced) == nullptr)
        return S_FALSE;
    HRESULT hr = referenced->Clone(&clone);
    if (SUCCEEDED(hr) && (clone == nullptr || FAILED(clone->QueryInterface(&copy)) || copy == nullptr))
        hr = E_UNEXPECTED;
    if (SUCCEEDED(hr))
        hr = ApplyDatumOverrideMap(copy);
    if (FAILED(hr))
        return hr;
    *o_ppStyle = copy.Detach();
    return S_OK;
}

HRESULT CKvDbDimDatum::ApplyDatumOverrideMap(IKvDatumStyle* io_ipStyle) const {
    return pravel::symbol::KvApplyStyleOverrides<IKvDatumStyle>(m_OverrideMap, io_ipStyle, kDatumSetters);
}

HRESULT CKvDbDimDatum::FilterMatchProp(IKvDbProperty* i_ipProp) {
    return pravel::entity::FilterPropKey(i_ipProp, IsFilterKey);
}
