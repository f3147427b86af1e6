#include "src/symbol/datum/CKvDbDimDatum.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvRefPtCheck.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/KvCategoryName.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolMembers.h"
#include "src/symbol/KvSymbolRecord.h"

#include <cmath>
#include <numbers>
#include <vector>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimDatum, CKvDbDimDatum)

namespace {

constexpr UINT kDatumCategoryString = 42334;
constexpr LONG kStatusInitialStyle = 0x200000;

constexpr KvOverrideKey kDatumKeys[] = {
    {kDatumOvrTxtHeight, eKvOverrideKind::Size},       {kDatumOvrTxtStyle, eKvOverrideKind::TextStyle},
    {kDatumOvrSymbolColor, eKvOverrideKind::Color},    {kDatumOvrScale, eKvOverrideKind::Size},
    {kDatumOvrSymbolFrmStyle, eKvOverrideKind::Short},
};

// A made member that came back empty counts as a failed creation.
template <class Q>
HRESULT Made(HRESULT i_hr, const CComPtr<Q>& i_ip) {
    return FAILED(i_hr) ? i_hr : i_ip == nullptr ? E_OUTOFMEMORY : S_OK;
}

template <class Q>
HRESULT GiveMember(const CComPtr<Q>& i_ip, Q** o_pp) {
    if (o_pp == nullptr)
        return E_INVALIDARG;
    *o_pp = nullptr;
    return i_ip.CopyTo(o_pp);
}

template <class T>
HRESULT GiveValue(T i_Value, T* o_p) {
    if (o_p == nullptr)
        return E_INVALIDARG;
    *o_p = i_Value;
    return S_OK;
}

bool IsFilterKey(LONG i_lKey) {
    return i_lKey == 83 || i_lKey == 84 || i_lKey == 93 || (i_lKey >= 15 && i_lKey <= 19);
}

} // namespace

double KvDatumNormalAngle(double i_dAng) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    double a = std::fmod(i_dAng, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // fmod of a value just below 0 can round up to 2pi itself.
    return a >= kTwoPi ? 0.0 : a;
}

std::span<const KvOverrideKey> KvDatumOverrideKeys() {
    return kDatumKeys;
}

CKvDbDimDatum::CKvDbDimDatum() : m_OverrideMap(kDatumKeys) {}

CKvDbDimDatum::~CKvDbDimDatum() {
    m_ipHideBorder.Release();
    m_OverrideMap.Clear();
    m_ipStaRefPt.Release();
    m_ipBasePt.Release();
    m_ipLeadPts.Release();
    m_ipLocPt.Release();
    m_ipStyleRef.Release();
}

HRESULT CKvDbDimDatum::FinalConstruct() {
    const CKvLibraryLock lock;
    // Every member the symbol works with, or no symbol at all.
    HRESULT hr = m_ipAttData == nullptr ? E_OUTOFMEMORY : S_OK;
    if (SUCCEEDED(hr))
        hr = Made(KvCreateDbObject(DoStyleRef, &m_ipStyleRef), m_ipStyleRef);
    if (SUCCEEDED(hr))
        hr = Made(CreateDispData(), m_ipDispData);
    if (SUCCEEDED(hr))
        hr = Made(KvCreateDbObject(DoDbRefPt, &m_ipBasePt), m_ipBasePt);
    if (SUCCEEDED(hr))
        hr = Made(KvCreateDbObject(DoDbRefPt, &m_ipStaRefPt), m_ipStaRefPt);
    if (SUCCEEDED(hr))
        hr = Made(KvCreateMathObject(MoXYZ, &m_ipLocPt), m_ipLocPt);
    if (FAILED(hr))
        return hr;
    SetStatus(kStatusInitialStyle);
    hr = Made(KvCreateMathObject(MoIXYZColl, &m_ipLeadPts), m_ipLeadPts);
    if (FAILED(hr))
        return hr;
    m_lBlankingEnabled = 1;
    m_byUnHide = 0;
    return S_OK;
}

HRESULT CKvDbDimDatum::get_DatumAim(INT* o_piAim) {
    return GiveValue(m_iDatumAim, o_piAim);
}

HRESULT CKvDbDimDatum::put_DatumAim(INT i_iAim) {
    m_iDatumAim = i_iAim;
    return S_OK;
}

HRESULT CKvDbDimDatum::get_DatumMode(INT* o_piMode) {
    return GiveValue(m_iDatumMode, o_piMode);
}

HRESULT CKvDbDimDatum::put_DatumMode(INT i_iMode) {
    m_iDatumMode = i_iMode;
    return S_OK;
}

HRESULT CKvDbDimDatum::get_LeadLn(BOOL* o_pbLead) {
    return GiveValue<BOOL>(m_lLeadLn != 0 ? VARIANT_TRUE : VARIANT_FALSE, o_pbLead);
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
    return GiveMember(m_ipLeadPts, o_ppPts);
}

HRESULT CKvDbDimDatum::put_LeadPts(IKvIXYZColl* i_ipPts) {
    const CKvLibraryLock lock;
    if (i_ipPts == nullptr)
        return S_FALSE;
    if (KvIsSameUnknown(i_ipPts, m_ipLeadPts))
        return S_OK;
    // Copies of every given point first, so that a failure changes nothing.
    std::vector<CComPtr<IXYZ>> given;
    HRESULT hr = KvCollItems<IXYZ>(i_ipPts, given);
    std::vector<CComPtr<IXYZ>> copies;
    for (const CComPtr<IXYZ>& pt : given) {
        CComPtr<IXYZ> copy;
        if (SUCCEEDED(hr))
            hr = Made(KvCreateMathObject(MoXYZ, &copy), copy);
        if (SUCCEEDED(hr))
            hr = copy->PutIXYZ(pt);
        if (FAILED(hr))
            return hr;
        copies.push_back(copy);
    }
    if (FAILED(hr))
        return hr;
    m_ipLeadPts->RemoveAll();
    for (const CComPtr<IXYZ>& copy : copies)
        m_ipLeadPts->AddTail(copy, nullptr);
    return S_OK;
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
    HRESULT hr = Made(KvCreateMathObject(MoXYZ, &pt), pt);
    if (SUCCEEDED(hr))
        hr = pt->PutIXYZ(m_ipLocPt);
    if (FAILED(hr))
        return hr;
    *o_ppPt = pt.Detach();
    return S_OK;
}

HRESULT CKvDbDimDatum::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (i_ipPt == nullptr)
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

CComPtr<IKvDatumStyle> CKvDbDimDatum::ReferencedStyle() const {
    CComPtr<IKvDbObject> obj;
    CComPtr<IKvDatumStyle> style;
    if (SUCCEEDED(m_ipStyleRef->GetRefObj(&obj)) && obj != nullptr)
        obj->QueryInterface(&style);
    return style;
}

HRESULT CKvDbDimDatum::get_DatumStyle(IKvDatumStyle** o_ppStyle) {
    const CKvLibraryLock lock;
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    if (CComPtr<IKvDatumStyle> style = ReferencedStyle())
        *o_ppStyle = style.Detach();
    return S_OK;
}

HRESULT CKvDbDimDatum::put_DatumStyle(IKvDatumStyle* i_ipStyle) {
    const CKvLibraryLock lock;
    if (i_ipStyle == nullptr)
        return S_OK;
    CComPtr<IKvDbObject> obj;
    if (FAILED(i_ipStyle->QueryInterface(&obj)) || obj == nullptr)
        return E_INVALIDARG;
    return m_ipStyleRef->SetRefObj(obj);
}

HRESULT CKvDbDimDatum::get_SymbolAng(double* o_pdAng) {
    return GiveValue(m_dSymbolAng, o_pdAng);
}

HRESULT CKvDbDimDatum::put_SymbolAng(double i_dAng) {
    if (!std::isfinite(i_dAng))
        return E_INVALIDARG;
    m_dSymbolAng = KvDatumNormalAngle(i_dAng);
    return S_OK;
}

HRESULT CKvDbDimDatum::PutPoint(IKvDbRefPt* i_ipOwn, IKvDbRefPt* i_ipGiven) {
    if (i_ipGiven == nullptr)
        return E_INVALIDARG;
    if (KvIsSameUnknown(i_ipOwn, i_ipGiven))
        return S_OK;
    const HRESULT hr = i_ipOwn->CopyFrom(i_ipGiven);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvDbDimDatum::get_BasePt(IKvDbRefPt** o_ppPt) {
    return GiveMember(m_ipBasePt, o_ppPt);
}

HRESULT CKvDbDimDatum::put_BasePt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    return PutPoint(m_ipBasePt, i_ipPt);
}

HRESULT CKvDbDimDatum::get_StaRefPt(IKvDbRefPt** o_ppPt) {
    return GiveMember(m_ipStaRefPt, o_ppPt);
}

HRESULT CKvDbDimDatum::put_StaRefPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    return PutPoint(m_ipStaRefPt, i_ipPt);
}

HRESULT CKvDbDimDatum::SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) {
    const CKvLibraryLock lock;
    return m_OverrideMap.Set(i_lKey, i_varVal);
}

HRESULT CKvDbDimDatum::GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) {
    const CKvLibraryLock lock;
    return m_OverrideMap.Get(i_lKey, o_pvarVal);
}

HRESULT CKvDbDimDatum::SetOverrideMap(LONG_PTR i_lMapAddress) {
    const CKvLibraryLock lock;
    return m_OverrideMap.CopyFromAddress(i_lMapAddress);
}

HRESULT CKvDbDimDatum::GetOverrideMap(LONG_PTR* o_plMapAddress) {
    return GiveValue(m_OverrideMap.Address(), o_plMapAddress);
}

HRESULT CKvDbDimDatum::put_PaperScale(double i_dScale) {
    m_dPaperScale = i_dScale;
    return S_OK;
}

HRESULT CKvDbDimDatum::get_PaperScale(double* o_pdScale) {
    return GiveValue(m_dPaperScale, o_pdScale);
}

HRESULT CKvDbDimDatum::SetScaleChange(double i_dFactor) {
    if (i_dFactor > 0.0)
        m_dPaperScale *= i_dFactor;
    return S_OK;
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
    if (io_ipStyle == nullptr)
        return E_INVALIDARG;
    for (const auto& [key, value] : m_OverrideMap.Items()) {
        double size = 0.0;
        SHORT code = 0;
        switch (key) {
        case kDatumOvrTxtHeight:
            if (CKvSymbolOverrideMap::AsSize(value, size))
                io_ipStyle->put_TxtHeight(size);
            break;
        case kDatumOvrTxtStyle:
            if (CComPtr<IKvTxtStyle> style = CKvSymbolOverrideMap::AsTextStyle(value))
                io_ipStyle->put_TxtStyle(style);
            break;
        case kDatumOvrSymbolColor:
            if (CComPtr<IKvColor> color = CKvSymbolOverrideMap::AsColor(value))
                io_ipStyle->put_SymbolColor(color);
            break;
        case kDatumOvrScale:
            if (CKvSymbolOverrideMap::AsSize(value, size))
                io_ipStyle->put_Scale(size);
            break;
        case kDatumOvrSymbolFrmStyle:
            if (CKvSymbolOverrideMap::AsShort(value, code))
                io_ipStyle->put_SymbolFrmStyle(code);
            break;
        default:
            break;
        }
    }
    return S_OK;
}

HRESULT CKvDbDimDatum::get_HideBorder(IKvDbSolid** o_ppBorder) {
    if (o_ppBorder == nullptr)
        return E_INVALIDARG;
    *o_ppBorder = nullptr;
    if (m_ipHideBorder == nullptr)
        return E_FAIL;
    return m_ipHideBorder.CopyTo(o_ppBorder);
}

HRESULT CKvDbDimDatum::put_HideBorder(IKvDbSolid* i_ipBorder) {
    if (i_ipBorder == nullptr)
        m_lBlankingEnabled = 0;
    m_ipHideBorder = i_ipBorder;
    return S_OK;
}

HRESULT CKvDbDimDatum::GetHideFlag(BYTE* o_pbyHide) {
    return GiveValue(m_byUnHide, o_pbyHide);
}

HRESULT CKvDbDimDatum::SetHideFlag(BYTE i_byHide) {
    m_byUnHide = i_byHide != 0 ? 1 : 0;
    return S_OK;
}

HRESULT CKvDbDimDatum::GetClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_KvDbDimDatum;
    return S_OK;
}

HRESULT CKvDbDimDatum::GetCategoryName(BSTR* o_pbsName) {
    return pravel::entity::KvGiveCategoryName(o_pbsName, kDatumCategoryString, E_POINTER);
}

HRESULT CKvDbDimDatum::CreateQelWrapper(QelObject** o_ppWrapper) {
    if (o_ppWrapper == nullptr)
        return E_POINTER;
    *o_ppWrapper = new QelDbDimDatum(this);
    return S_OK;
}

HRESULT CKvDbDimDatum::GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    pravel::symbol::KvAddSymbolRelations(i_lRelnType, io_ipColl, m_ipStyleRef, {m_ipStaRefPt, m_ipBasePt});
    return IKvDbEntityImpl<IKvDbEntity>::GetRelations(i_lRelnType, io_ipColl);
}

HRESULT CKvDbDimDatum::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    IKvDbEntityImpl<IKvDbEntity>::UpdateRelation(i_lpIdMap, i_ipDb);
    pravel::symbol::KvUpdateSymbolRelations(i_lpIdMap, i_ipDb, {m_ipStyleRef, m_ipStaRefPt, m_ipBasePt});
    return S_OK;
}

HRESULT CKvDbDimDatum::IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) {
    const CKvLibraryLock lock;
    const HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::IsDirectRelateTo(i_lStatus, i_ipObj, o_pbRelate);
    if (FAILED(hr) || *o_pbRelate)
        return hr;
    pravel::symbol::KvSymbolRelatesTo(i_lStatus, i_ipObj, m_ipStyleRef, {m_ipStaRefPt, m_ipBasePt},
                                      o_pbRelate);
    return S_OK;
}

HRESULT CKvDbDimDatum::AssertValid() {
    const CKvLibraryLock lock;
    const bool base = SUCCEEDED(IKvDbEntityImpl<IKvDbEntity>::AssertValid());
    const bool points = SUCCEEDED(AssertRefPtValid(m_ipBasePt)) && SUCCEEDED(AssertRefPtValid(m_ipStaRefPt));
    return base && points ? S_OK : S_FALSE;
}

HRESULT CKvDbDimDatum::FilterMatchProp(IKvDbProperty* i_ipProp) {
    return pravel::entity::FilterPropKey(i_ipProp, IsFilterKey);
}

HRESULT CKvDbDimDatum::DeduceStatusFromRelations() {
    const CKvLibraryLock lock;
    CComVariant textStyle;
    m_OverrideMap.Get(kDatumOvrTxtStyle, &textStyle);
    const bool modified = pravel::symbol::KvTakeModifiedStatus(
        {m_ipStyleRef, m_ipStaRefPt, m_ipBasePt, pravel::symbol::KvStyleRefOf(textStyle)});
    SetStatus(modified ? KVDB_MODIFIED : KVDB_NOTHING_DEDUCED);
    return S_OK;
}
