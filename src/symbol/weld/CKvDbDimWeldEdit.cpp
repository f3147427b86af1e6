// The weld symbol's editing: grips, the property sheet, copy, and find and replace over the head record's
// thirteen texts.
#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComVariant.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimExplode.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvCommonProps.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"
#include "src/symbol/CKvSymbolFindWalk.h"
#include "src/symbol/CKvSymbolPropSheet.h"
#include "src/symbol/KvSymbolGrips.h"
#include "src/symbol/KvSymbolRecord.h"

#include <cmath>
#include <vector>

using pravel::symbol::CKvSymbolFindWalk;
using pravel::symbol::KvFindEntry;

namespace {

constexpr LONG kPropStyle = 91;
constexpr LONG kPropTxtHeight = pravel::symbol::kSymbolPropTxtHeight;
constexpr LONG kPropScale = pravel::symbol::kSymbolPropScale;
constexpr LONG kPropStartPt = 92;
constexpr LONG kFindNone = -99;

constexpr pravel::symbol::KvSymbolPropGroup kWeldGroups[] = {
    {42290,
     {{kPropStyle, 42291, DoProperty}, {kPropTxtHeight, 42292, DoProperty}, {kPropScale, 42293, DoProperty}}},
    {42310, {{kPropStartPt, 42353, DoPointProperty}}},
};

bool IsFilterKey(LONG i_lKey) {
    return i_lKey == kPropTxtHeight || i_lKey == kPropScale || i_lKey == kPropStyle ||
           (i_lKey >= 15 && i_lKey <= 19);
}

template <class T>
void Put(T* o_p, T i_v) {
    if (o_p != nullptr)
        *o_p = i_v;
}

} // namespace

HRESULT CKvDbDimWeld::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    pravel::symbol::KvAddPointGrip(this, 0, m_ipStaRefPt, io_ipGrips);
    pravel::symbol::KvAddLeaderGrips(this, m_ipLeaderPts, 1, 3, io_ipGrips);
    return S_OK;
}

HRESULT CKvDbDimWeld::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvUpdateGripAt(i_ipCurCoord, i_ipGrip, o_pbValid, {{0, m_ipStaRefPt}});
}

HRESULT CKvDbDimWeld::GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) {
    const CKvLibraryLock lock;
    return KvDimReltnByGrip(i_ipGrip, o_ppReltn, {{0, m_ipStaRefPt.p}});
}

HRESULT CKvDbDimWeld::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvDragSymbolGrip(
        this, i_ipCurCoord, i_ipGrip, o_pbValid, 3, m_ipStaRefPt, [this](LONG i_lId, IXYZ* i_ipPos) {
            std::vector<CComPtr<IXYZ>> pts;
            KvCollItems<IXYZ>(m_ipLeaderPts, pts);
            pravel::symbol::KvDragLeaderFrom(pts, static_cast<std::size_t>(i_lId - 1),
                                             KvDimGeom::PtOf(i_ipPos));
            Generate();
            return S_OK;
        });
}

bool CKvDbDimWeld::IsOwnProp(LONG i_lKey) {
    return i_lKey == kPropStyle || i_lKey == kPropTxtHeight || i_lKey == kPropScale || i_lKey == kPropStartPt;
}

std::span<const pravel::symbol::KvSymbolPropGroup> CKvDbDimWeld::PropGroups() const {
    return kWeldGroups;
}

HRESULT CKvDbDimWeld::GetKindProp(IKvDbProperty* io_ipProp, LONG) {
    return pravel::symbol::KvGivePointProp(io_ipProp, m_ipStaRefPt);
}

HRESULT CKvDbDimWeld::SetKindProp(IKvDbProperty* i_ipProp, LONG) {
    CComPtr<IKvDbRefPt> ref;
    if (const HRESULT hr = pravel::symbol::KvFreeRefPtOfProp(i_ipProp, ref); FAILED(hr))
        return hr;
    return put_StaRefPt(ref);
}
HRESULT CKvDbDimWeld::FilterMatchProp(IKvDbProperty* i_ipProp) {
    return pravel::entity::FilterPropKey(i_ipProp, IsFilterKey);
}

HRESULT CKvDbDimWeld::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    if (this->IsCopyFromSelf(i_ipSource))
        return S_OK;
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbDimWeld> source;
    i_ipSource->QueryInterface(&source);
    // From itself nothing changes (emptying the own records first would lose them).
    if (source != nullptr && source.p == static_cast<IKvDbDimWeld*>(this))
        return S_OK;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::CopyFrom(i_ipSource);
    if (FAILED(hr))
        return hr;
    if (source == nullptr)
        return S_FALSE;
    CComPtr<IKvIXYZColl> pts;
    source->get_LeaderPts(&pts);
    put_LeaderPts(pts);
    CComPtr<IKvWeldStyle> style;
    source->get_WeldStyle(&style);
    put_WeldStyle(style);
    CComPtr<IKvDbRefPt> pt;
    if (SUCCEEDED(source->get_StaRefPt(&pt)) && pt != nullptr)
        put_StaRefPt(pt);
    // The copy owns its records.
    CComPtr<IKvWeldColl> welds;
    source->get_Welds(&welds);
    pravel::symbol::KvTakeClonesOf<IKvWeld>(m_ipWelds.p, welds.p);
    CopySymbolShared(source);
    return S_OK;
}

HRESULT CKvDbDimWeld::FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                               int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent,
                               LONG* o_plVal) {
    const CKvLibraryLock lock;
    if (HeadWeld() == nullptr || i_iInxStr < 0 || i_iInxStr >= pravel::symbol::kWeldTextCount)
        return S_OK;
    const std::vector<CString> texts = FindTexts();
    if (texts.size() != static_cast<std::size_t>(pravel::symbol::kWeldTextCount)) {
        Put(o_plVal, kFindNone);
        return S_OK;
    }
    std::vector<KvFindEntry> entries;
    for (const CString& text : texts)
        entries.push_back({text});
    pravel::symbol::KvSymbolFindText(std::move(entries), i_bsFirst, i_vbMatch, i_vbWholeWord, i_iInxStr,
                                     i_iInxBegin, o_piInxStrNext, o_iInxNext, o_pbsContent, o_plVal);
    return S_OK;
}

HRESULT CKvDbDimWeld::ReplaceText(BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch, BOOL i_vbWholeWord,
                                  int i_iInxStr, int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext,
                                  BSTR* o_pbsFindContent, BSTR* o_pbsReplaceContent, LONG* o_plVal) {
    const CKvLibraryLock lock;
    CComPtr<IKvWeld> head = HeadWeld();
    if (head == nullptr)
        return S_OK;
    // An index outside the texts replaces nothing.
    if (i_iInxStr < 0 || i_iInxStr >= pravel::symbol::kWeldTextCount) {
        Put(o_plVal, kFindNone);
        return S_OK;
    }
    // The record's own texts: a second replace in the same text starts from the first one's result.
    const pravel::symbol::KvWeldValues v = pravel::symbol::KvReadWeldValues(head);
    std::vector<KvFindEntry> entries;
    for (const std::u16string& text : v.texts)
        entries.push_back({CString(std::u16string_view(text))});
    // The text list and the drawing show the replacement at once.
    if (pravel::symbol::KvSymbolReplaceText(
            std::move(entries), i_bsFirst, i_bsReplace, i_vbMatch, i_vbWholeWord, i_iInxStr, i_iInxBegin,
            [&](int i_iEntry, int, const CString& i_sText) { SetWeldText(head, i_iEntry, i_sText.View()); },
            o_piInxStrNext, o_iInxNext, o_pbsFindContent, o_pbsReplaceContent, o_plVal))
        Generate();
    return S_OK;
}

HRESULT CKvDbDimWeld::GetFindText(int i_iInxStr, int, IKvDbObject** o_ppObj) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvGiveFindObject(m_FindTextObjs, i_iInxStr, o_ppObj, [] {});
}

HRESULT CKvDbDimWeld::Explode(IKvDbEntColl** o_ppColl) {
    const CKvLibraryLock lock;
    return pravel::dim::ExplodePieces(m_ipDispData, false, o_ppColl);
}

void CKvDbDimWeld::SetWeldText(IKvWeld* io_ipWeld, int i_iIndex, std::u16string_view i_sText) {
    if (io_ipWeld == nullptr || i_iIndex < 0 || i_iIndex >= pravel::symbol::kWeldTextCount)
        return;
    (io_ipWeld->*pravel::symbol::kWeldTextFields[i_iIndex].put)(
        pravel::symbol::KvBstr(std::u16string(i_sText)));
}
