#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvRefPtCheck.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/KvCategoryName.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>
#include <vector>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimWeld, CKvDbDimWeld)

namespace {

constexpr UINT kWeldCategoryString = 42378;
constexpr LONG kStatusInitialStyle = 0x200000;
constexpr LONG kRelnStyle = KVDB_VALID;
constexpr LONG kRelnBoth = KVDB_RELATION_TYPE;
constexpr LONG kRelnPoints = kKvRelnTypePointBinding;
// The scale of a matrix that counts as a scaling.
constexpr double kScaleTolerance = 1e-10;

constexpr KvOverrideKey kWeldKeys[] = {
    {kWeldOvrTxtHeight, eKvOverrideKind::Size}, {kWeldOvrTxtStyle, eKvOverrideKind::TextStyle},
    {kWeldOvrTxtColor, eKvOverrideKind::Color}, {kWeldOvrSymbolColor, eKvOverrideKind::Color},
    {kWeldOvrScale, eKvOverrideKind::Size},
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

} // namespace

std::span<const KvOverrideKey> KvWeldOverrideKeys() {
    return kWeldKeys;
}

CKvDbDimWeld::CKvDbDimWeld() : m_OverrideMap(kWeldKeys) {}

CKvDbDimWeld::~CKvDbDimWeld() {
    m_ipSymbolPieces.Release();
    m_OverrideMap.Clear();
    m_ipWelds.Release();
    m_ipStyleRef.Release();
    m_ipStaRefPt.Release();
    m_ipLeaderPts.Release();
}

HRESULT CKvDbDimWeld::FinalConstruct() {
    const CKvLibraryLock lock;
    // Every member the symbol works with, or no symbol at all.
    HRESULT hr = m_ipAttData == nullptr ? E_OUTOFMEMORY : S_OK;
    if (SUCCEEDED(hr))
        hr = Made(KvCreateDbObject(DoStyleRef, &m_ipStyleRef), m_ipStyleRef);
    if (SUCCEEDED(hr))
        hr = Made(CreateDispData(), m_ipDispData);
    if (SUCCEEDED(hr))
        hr = Made(KvCreateDbObject(DoEntColl, &m_ipSymbolPieces), m_ipSymbolPieces);
    if (SUCCEEDED(hr))
        hr = Made(KvCreateDbObject(DoDbRefPt, &m_ipStaRefPt), m_ipStaRefPt);
    if (SUCCEEDED(hr))
        hr = Made(KvCreateListObject(McfWeldColl, &m_ipWelds), m_ipWelds);
    if (FAILED(hr))
        return hr;
    SetStatus(kStatusInitialStyle);
    hr = Made(KvCreateMathObject(MoIXYZColl, &m_ipLeaderPts), m_ipLeaderPts);
    if (FAILED(hr))
        return hr;
    m_byUnHide = 0;
    return S_OK;
}

HRESULT CKvDbDimWeld::get_LeaderPts(IKvIXYZColl** o_ppPts) {
    return GiveMember(m_ipLeaderPts, o_ppPts);
}

HRESULT CKvDbDimWeld::put_LeaderPts(IKvIXYZColl* i_ipPts) {
    const CKvLibraryLock lock;
    if (i_ipPts == nullptr)
        return S_FALSE;
    if (KvIsSameUnknown(i_ipPts, m_ipLeaderPts))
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
    m_ipLeaderPts->RemoveAll();
    for (const CComPtr<IXYZ>& copy : copies)
        m_ipLeaderPts->AddTail(copy, nullptr);
    return S_OK;
}

HRESULT CKvDbDimWeld::get_StaRefPt(IKvDbRefPt** o_ppPt) {
    return GiveMember(m_ipStaRefPt, o_ppPt);
}

HRESULT CKvDbDimWeld::put_StaRefPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    if (i_ipPt == nullptr)
        return E_INVALIDARG;
    if (KvIsSameUnknown(i_ipPt, m_ipStaRefPt))
        return S_OK;
    const HRESULT hr = m_ipStaRefPt->CopyFrom(i_ipPt);
    return FAILED(hr) ? hr : S_OK;
}

CComPtr<IKvWeldStyle> CKvDbDimWeld::ReferencedStyle() const {
    CComPtr<IKvDbObject> obj;
    CComPtr<IKvWeldStyle> style;
    if (SUCCEEDED(m_ipStyleRef->GetRefObj(&obj)) && obj != nullptr)
        obj->QueryInterface(&style);
    return style;
}

HRESULT CKvDbDimWeld::get_WeldStyle(IKvWeldStyle** o_ppStyle) {
    const CKvLibraryLock lock;
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    *o_ppStyle = ReferencedStyle().Detach();
    return S_OK;
}

HRESULT CKvDbDimWeld::put_WeldStyle(IKvWeldStyle* i_ipStyle) {
    const CKvLibraryLock lock;
    if (i_ipStyle == nullptr)
        return S_OK;
    CComPtr<IKvDbObject> obj;
    if (FAILED(i_ipStyle->QueryInterface(&obj)) || obj == nullptr)
        return E_INVALIDARG;
    return m_ipStyleRef->SetRefObj(obj);
}

HRESULT CKvDbDimWeld::get_Welds(IKvWeldColl** o_ppWelds) {
    return GiveMember(m_ipWelds, o_ppWelds);
}

HRESULT CKvDbDimWeld::put_Welds(IKvWeldColl* i_ipWelds) {
    const CKvLibraryLock lock;
    if (i_ipWelds == nullptr)
        return E_INVALIDARG;
    if (KvIsSameUnknown(i_ipWelds, m_ipWelds))
        return S_OK;
    // The given records are walked before the own ones go, so that a walk that fails changes nothing.
    CComPtr<IKvWeldColl> taken;
    HRESULT hr = Made(KvCreateListObject(McfWeldColl, &taken), taken);
    if (SUCCEEDED(hr))
        hr = taken->AddTailColl(i_ipWelds);
    if (FAILED(hr))
        return hr;
    m_ipWelds->RemoveAll();
    return m_ipWelds->AddHeadColl(taken);
}

HRESULT CKvDbDimWeld::SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) {
    const CKvLibraryLock lock;
    return m_OverrideMap.Set(i_lKey, i_varVal);
}

HRESULT CKvDbDimWeld::GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) {
    const CKvLibraryLock lock;
    return m_OverrideMap.Get(i_lKey, o_pvarVal);
}

HRESULT CKvDbDimWeld::SetOverrideMap(LONG_PTR i_lMapAddress) {
    const CKvLibraryLock lock;
    return m_OverrideMap.CopyFromAddress(i_lMapAddress);
}

HRESULT CKvDbDimWeld::GetOverrideMap(LONG_PTR* o_plMapAddress) {
    if (o_plMapAddress == nullptr)
        return E_INVALIDARG;
    *o_plMapAddress = m_OverrideMap.Address();
    return S_OK;
}

HRESULT CKvDbDimWeld::put_PaperScale(double i_dScale) {
    m_dPaperScale = i_dScale;
    return S_OK;
}

HRESULT CKvDbDimWeld::get_PaperScale(double* o_pdScale) {
    if (o_pdScale == nullptr)
        return E_INVALIDARG;
    *o_pdScale = m_dPaperScale;
    return S_OK;
}

HRESULT CKvDbDimWeld::SetScaleChange(double i_dFactor) {
    if (i_dFactor > 0.0)
        m_dPaperScale *= i_dFactor;
    return S_OK;
}

HRESULT CKvDbDimWeld::GetHideFlag(BYTE* o_pbyHide) {
    if (o_pbyHide == nullptr)
        return E_INVALIDARG;
    *o_pbyHide = m_byUnHide;
    return S_OK;
}

HRESULT CKvDbDimWeld::SetHideFlag(BYTE i_byHide) {
    m_byUnHide = i_byHide != 0 ? 1 : 0;
    return S_OK;
}

HRESULT CKvDbDimWeld::BuildSelfWeldStyle(IKvWeldStyle** o_ppStyle) {
    const CKvLibraryLock lock;
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    *o_ppStyle = nullptr;
    if (m_ipStyleRef == nullptr)
        return S_FALSE;
    CComPtr<IKvWeldStyle> copy;
    CComPtr<IKvDbObject> referenced, clone;
    if (SUCCEEDED(m_ipStyleRef->GetRefObj(&referenced)) && referenced != nullptr &&
        SUCCEEDED(referenced->Clone(&clone)) && clone != nullptr)
        clone->QueryInterface(&copy);
    // A reference to nothing (or to no weld style) gives the host's default weld style.
    if (copy == nullptr) {
        const HRESULT hr = Made(KvCreateListObject(McfWeldStyle, &copy), copy);
        if (FAILED(hr))
            return hr;
    }
    const HRESULT hr = ApplyWeldOverrideMap(copy);
    if (FAILED(hr))
        return hr;
    *o_ppStyle = copy.Detach();
    return S_OK;
}

HRESULT CKvDbDimWeld::ApplyWeldOverrideMap(IKvWeldStyle* io_ipStyle) const {
    if (io_ipStyle == nullptr)
        return E_INVALIDARG;
    for (const auto& [key, value] : m_OverrideMap.Items()) {
        double size = 0.0;
        switch (key) {
        case kWeldOvrTxtHeight:
            if (CKvSymbolOverrideMap::AsSize(value, size))
                io_ipStyle->put_TxtHeight(size);
            break;
        case kWeldOvrTxtStyle:
            if (CComPtr<IKvTxtStyle> style = CKvSymbolOverrideMap::AsTextStyle(value))
                io_ipStyle->put_TxtStyle(style);
            break;
        case kWeldOvrTxtColor:
            if (CComPtr<IKvColor> color = CKvSymbolOverrideMap::AsColor(value))
                io_ipStyle->put_TxtColor(color);
            break;
        case kWeldOvrSymbolColor:
            if (CComPtr<IKvColor> color = CKvSymbolOverrideMap::AsColor(value))
                io_ipStyle->put_SymbolColor(color);
            break;
        case kWeldOvrScale:
            if (CKvSymbolOverrideMap::AsSize(value, size))
                io_ipStyle->put_Scale(size);
            break;
        default:
            break;
        }
    }
    return S_OK;
}

HRESULT CKvDbDimWeld::GetClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_KvDbDimWeld;
    return S_OK;
}

HRESULT CKvDbDimWeld::GetCategoryName(BSTR* o_pbsName) {
    return pravel::entity::KvGiveCategoryName(o_pbsName, kWeldCategoryString, E_POINTER);
}

HRESULT CKvDbDimWeld::CreateQelWrapper(QelObject** o_ppWrapper) {
    if (o_ppWrapper == nullptr)
        return E_POINTER;
    *o_ppWrapper = new QelDbDimWeld(this);
    return S_OK;
}

HRESULT CKvDbDimWeld::GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    if (i_lRelnType == kRelnStyle || i_lRelnType == kRelnBoth)
        io_ipColl->AddTail(m_ipStyleRef, nullptr);
    if (i_lRelnType == kRelnPoints || i_lRelnType == kRelnBoth)
        io_ipColl->AddTail(m_ipStaRefPt, nullptr);
    return IKvDbEntityImpl<IKvDbEntity>::GetRelations(i_lRelnType, io_ipColl);
}

HRESULT CKvDbDimWeld::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    IKvDbEntityImpl<IKvDbEntity>::UpdateRelation(i_lpIdMap, i_ipDb);
    m_ipStyleRef->UpdateRelation(i_lpIdMap, i_ipDb);
    m_ipStaRefPt->UpdateRelation(i_lpIdMap, i_ipDb);
    return S_OK;
}

HRESULT CKvDbDimWeld::IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::IsDirectRelateTo(i_lStatus, i_ipObj, o_pbRelate);
    if (FAILED(hr) || *o_pbRelate)
        return hr;
    if (i_lStatus == kRelnBoth || i_lStatus == kRelnStyle)
        m_ipStyleRef->IsDirectRelateTo(i_ipObj, o_pbRelate);
    if (!*o_pbRelate && (i_lStatus == kRelnBoth || i_lStatus == kRelnPoints))
        m_ipStaRefPt->IsDirectRelateTo(i_ipObj, o_pbRelate);
    return S_OK;
}

HRESULT CKvDbDimWeld::DiffuseStatus(LONG i_lStatus) {
    const CKvLibraryLock lock;
    IKvDbEntityImpl<IKvDbEntity>::DiffuseStatus(i_lStatus);
    m_ipStyleRef->DiffuseStatus(i_lStatus);
    return S_OK;
}

HRESULT CKvDbDimWeld::AssertValid() {
    const CKvLibraryLock lock;
    IKvDbEntityImpl<IKvDbEntity>::AssertValid();
    return SUCCEEDED(AssertRefPtValid(m_ipStaRefPt)) ? S_OK : S_FALSE;
}

HRESULT CKvDbDimWeld::DeduceStatusFromRelations() {
    const CKvLibraryLock lock;
    std::vector<CComPtr<IKvDbRelation>> parts{CComPtr<IKvDbRelation>(m_ipStyleRef),
                                              CComPtr<IKvDbRelation>(m_ipStaRefPt)};
    CComVariant textStyle;
    if (SUCCEEDED(m_OverrideMap.Get(kWeldOvrTxtStyle, &textStyle)) && textStyle.vt == VT_UNKNOWN &&
        textStyle.punkVal != nullptr) {
        CComPtr<StyleRef> ref;
        textStyle.punkVal->QueryInterface(&ref);
        parts.emplace_back(ref);
    }
    for (const CComPtr<IKvDbRelation>& part : parts) {
        if (part == nullptr)
            continue;
        part->DeduceStatus(KVDB_MODIFIED);
        BOOL has = FALSE;
        part->JudgeStatus(KVDB_MODIFIED, &has);
        if (has) {
            SetStatus(KVDB_MODIFIED);
            part->ClearStatus(KVDB_MODIFIED);
            return S_OK;
        }
    }
    SetStatus(KVDB_NOTHING_DEDUCED);
    return S_OK;
}

HRESULT CKvDbDimWeld::Generate() {
    // The symbol's layout along its reference line comes with the weld symbols; until then a weld symbol
    // generates nothing.
    return E_NOTIMPL;
}

HRESULT CKvDbDimWeld::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    std::vector<CComPtr<IXYZ>> points;
    KvCollItems<IXYZ>(m_ipLeaderPts, points);
    for (const CComPtr<IXYZ>& pt : points)
        pt->Trans(i_ipMat);
    m_ipStaRefPt->Trans(i_ipMat);
    double styleScale = 1.0;
    CComPtr<IKvWeldStyle> self;
    if (FAILED(BuildSelfWeldStyle(&self)) || self == nullptr || FAILED(self->get_Scale(&styleScale)))
        styleScale = 1.0;
    double factor = 1.0;
    if (FAILED(i_ipMat->GetScale(&factor)))
        factor = 1.0;
    if (std::fabs(factor - 1.0) > kScaleTolerance)
        m_OverrideMap.Set(kWeldOvrScale, CComVariant(factor * styleScale));
    // The start point's binding status survives the regeneration.
    BOOL bound = FALSE;
    m_ipStaRefPt->JudgeStatus(kKvRefPtStatusBound, &bound);
    m_ipStaRefPt->ClearStatus(kKvRefPtStatusBound);
    Generate();
    if (bound)
        m_ipStaRefPt->SetStatus(kKvRefPtStatusBound);
    return S_OK;
}
