// The roughness symbol's editing: its grip, the property sheet, copying, and find and replace over its six
// texts.
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"
#include "src/idl/IKvDbText.h"
#include "src/symbol/CKvSymbolFindWalk.h"
#include "src/symbol/CKvSymbolPropSheet.h"
#include "src/symbol/KvSymbolGrips.h"
#include "src/symbol/KvSymbolMembers.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/KvSymbolRefPoints.h"
#include "src/symbol/rough/CKvDbDimRough.h"

#include <cmath>
#include <numbers>
#include <vector>

using pravel::symbol::CKvSymbolFindWalk;
using pravel::symbol::KvFindEntry;
using pravel::symbol::KvSymbolPropGroup;

namespace {

constexpr LONG kPropStyle = 89;
constexpr LONG kPropTxtHeight = pravel::symbol::kSymbolPropTxtHeight;
constexpr LONG kPropScale = pravel::symbol::kSymbolPropScale;
constexpr LONG kPropPoint = 65;
constexpr LONG kPropAngle = 90;

// The find codes: no match from the starting place on.

constexpr KvSymbolPropGroup kGroups[] = {
    {42290,
     {{kPropStyle, 42291, DoProperty}, {kPropTxtHeight, 42292, DoProperty}, {kPropScale, 42293, DoProperty}}},
    {42310, {{kPropPoint, 42298, DoPointProperty}, {kPropAngle, 42325, DoProperty}}},
};

} // namespace

bool CKvDbDimRough::IsOwnProp(LONG i_lKey) {
    return i_lKey == kPropStyle || i_lKey == kPropTxtHeight || i_lKey == kPropScale || i_lKey == kPropPoint ||
           i_lKey == kPropAngle;
}

std::span<const KvSymbolPropGroup> CKvDbDimRough::PropGroups() const {
    return kGroups;
}

HRESULT CKvDbDimRough::GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey) {
    if (i_lKey == kPropPoint)
        return pravel::symbol::KvGivePointProp(io_ipProp, m_lHasLeaderLn != 0 ? m_ipStaRefPt : m_ipLocPt);
    return io_ipProp->put_PropValue(CComVariant(m_dAngle * 180.0 / std::numbers::pi));
}

HRESULT CKvDbDimRough::SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey) {
    if (i_lKey == kPropPoint) {
        CComQIPtr<IKvDbPointProperty> point(i_ipProp);
        CComPtr<IXYZ> pt;
        CComPtr<IKvDbRefPt> ref;
        if (point == nullptr || FAILED(point->GetPoint(&pt)) || MakeFreeRefPt(pt, &ref) != kKvFreeRefPtMade)
            return E_INVALIDARG;
        return m_lHasLeaderLn != 0 ? put_StaRefPt(ref) : put_LocPt(ref);
    }
    CComVariant value;
    if (const HRESULT hr = pravel::entity::KvPropValueAs(i_ipProp, VT_R8, value); FAILED(hr))
        return hr;
    if (!std::isfinite(value.dblVal))
        return E_INVALIDARG;
    return put_Angle(value.dblVal * std::numbers::pi / 180.0);
}
HRESULT CKvDbDimRough::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    CComPtr<IKvDbDimRough> source;
    if (const HRESULT hr = CopyCommonFrom(i_ipSource, source); source == nullptr)
        return hr;
    CComPtr<IKvIXYZColl> pts;
    source->get_LeaderPts(&pts);
    put_LeaderPts(pts);
    CComPtr<IKvRoughStyle> style;
    source->get_RoughStyle(&style);
    put_RoughStyle(style);
    CComPtr<IKvDbRefPt> pt;
    if (SUCCEEDED(source->get_StaRefPt(&pt)) && pt != nullptr)
        put_StaRefPt(pt);
    using Get = HRESULT (IKvDbDimRough::*)(BSTR*);
    constexpr Get kGets[kTextCount] = {&IKvDbDimRough::get_UpVal,     &IKvDbDimRough::get_DownVal,
                                       &IKvDbDimRough::get_UpCaption, &IKvDbDimRough::get_DownCaption,
                                       &IKvDbDimRough::get_Excess,    &IKvDbDimRough::get_MinRough};
    for (int i = 0; i < kTextCount; ++i) {
        CComBSTR text;
        if (SUCCEEDED((source.p->*kGets[i])(&text)))
            m_Texts[static_cast<std::size_t>(i)] = KvSymbolText(text);
    }
    source->get_Symbol(&m_sSymbol);
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (SUCCEEDED(source->get_SameReqirement(&flag)))
        put_SameReqirement(flag);
    source->get_Vein(&m_sVein);
    pt.Release();
    if (SUCCEEDED(source->get_LocPt(&pt)) && pt != nullptr)
        put_LocPt(pt);
    flag = VARIANT_FALSE;
    if (SUCCEEDED(source->get_HasLeaderLn(&flag)))
        put_HasLeaderLn(flag);
    source->get_Angle(&m_dAngle);
    INT mirror = 0;
    if (SUCCEEDED(source->GetMirrState(&mirror)))
        SetMirrState(mirror);
    CopySymbolShared(source);
    // Both share the source's blanking solid; a source without one leaves the copy without.
    CComPtr<IKvDbSolid> border;
    source->get_HideBorder(&border);
    m_bBorderPending = false;
    m_ipBorderRefPt.Release();
    m_ipHideBorder = border;
    return S_OK;
}

namespace {

std::vector<KvFindEntry> EntriesOf(const std::array<std::u16string, CKvDbDimRough::kTextCount>& i_Texts) {
    std::vector<KvFindEntry> entries;
    for (const std::u16string& text : i_Texts)
        entries.push_back({CString(std::u16string_view(text))});
    return entries;
}

} // namespace

HRESULT CKvDbDimRough::FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                                int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent,
                                LONG* o_plVal) {
    const CKvLibraryLock lock;
    pravel::symbol::KvSymbolFindText(EntriesOf(m_Texts), i_bsFirst, i_vbMatch, i_vbWholeWord, i_iInxStr,
                                     i_iInxBegin, o_piInxStrNext, o_iInxNext, o_pbsContent, o_plVal);
    return S_OK;
}

HRESULT CKvDbDimRough::ReplaceText(BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch, BOOL i_vbWholeWord,
                                   int i_iInxStr, int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext,
                                   BSTR* o_pbsFindContent, BSTR* o_pbsReplaceContent, LONG* o_plVal) {
    const CKvLibraryLock lock;
    bool changed = false;
    pravel::symbol::KvSymbolReplaceText(
        EntriesOf(m_Texts), i_bsFirst, i_bsReplace, i_vbMatch, i_vbWholeWord, i_iInxStr, i_iInxBegin,
        [this, &changed](int i_iEntry, int, const CString& i_sText) {
            if (i_iEntry < 0 || i_iEntry >= kTextCount)
                return;
            std::u16string& field = m_Texts[static_cast<std::size_t>(i_iEntry)];
            const std::u16string text(i_sText.View());
            changed = changed || field != text;
            field = text;
        },
        o_piInxStrNext, o_iInxNext, o_pbsFindContent, o_pbsReplaceContent, o_plVal);
    // The drawing shows what the replacement left.
    if (changed)
        Generate();
    return S_OK;
}

HRESULT CKvDbDimRough::GetFindText(int i_iInxStr, int, IKvDbObject** o_ppObj) {
    const CKvLibraryLock lock;
    if (o_ppObj == nullptr)
        return E_POINTER;
    if (i_iInxStr < 0 || i_iInxStr >= kTextCount)
        return S_OK;
    return pravel::symbol::KvFindTextPiece(m_ipDispData, m_Texts[static_cast<std::size_t>(i_iInxStr)],
                                           pravel::symbol::eKvUnreadPiece::Fail, o_ppObj);
}
