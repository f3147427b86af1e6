#include "src/symbol/CKvSymbolFindWalk.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/base/KvDimFind.h"
#include "src/idl/IKvDbText.h"

#include <utility>

namespace pravel::symbol {

CString CKvSymbolFindWalk::Joined(const KvFindEntry& i_Entry) {
    CString text;
    for (const CString& part : i_Entry)
        text += part;
    return text;
}

std::optional<CKvSymbolFindWalk::Hit> CKvSymbolFindWalk::First(const KvSymbolFindArgs& i_Args, int i_iEntry,
                                                               int i_iPos) const {
    for (int e = i_iEntry; e >= 0 && e < static_cast<int>(m_Entries.size()); ++e) {
        const int startPart = e == i_iEntry ? i_iPos / kPartStride : 0;
        for (int p = startPart; p < static_cast<int>(m_Entries[e].size()); ++p) {
            const int begin = e == i_iEntry && p == startPart ? i_iPos % kPartStride : 0;
            int next = 0;
            CString content;
            if (FindTextInMarkup(m_Entries[e][p], i_Args.sFind, i_Args.bMatch, i_Args.bWholeWord, begin,
                                 &next, &content) != kKvFindNone)
                return Hit{e, p, p * kPartStride + next, content};
        }
    }
    return std::nullopt;
}

std::optional<KvSymbolFindResult> CKvSymbolFindWalk::Start(const KvSymbolFindArgs& i_Args) const {
    if (i_Args.iInxStr < 0 || i_Args.iInxStr >= static_cast<int>(m_Entries.size()) || i_Args.iInxBegin < 0)
        return std::nullopt;
    KvSymbolFindResult result;
    result.iInxStrNext = i_Args.iInxStr;
    result.iInxNext = i_Args.iInxBegin;
    return result;
}

std::optional<KvSymbolFindResult> CKvSymbolFindWalk::Find(const KvSymbolFindArgs& i_Args) const {
    std::optional<KvSymbolFindResult> result = Start(i_Args);
    const std::optional<Hit> hit = result ? First(i_Args, i_Args.iInxStr, i_Args.iInxBegin) : std::nullopt;
    if (!hit)
        return result;
    result->iInxStrNext = hit->entry;
    result->iInxNext = hit->next;
    result->sContent = hit->content;
    result->lCode = First(i_Args, hit->entry, hit->next) ? kKvFindMatchMore : kKvFindMatch;
    return result;
}

std::optional<KvSymbolFindResult>
CKvSymbolFindWalk::Replace(const KvSymbolFindArgs& i_Args, const CString& i_sReplace,
                           const std::function<void(int, int, const CString&)>& i_WriteBack) {
    std::optional<KvSymbolFindResult> result = Start(i_Args);
    const std::optional<Hit> hit = result ? First(i_Args, i_Args.iInxStr, i_Args.iInxBegin) : std::nullopt;
    if (!hit)
        return result;
    const int begin = hit->entry == i_Args.iInxStr && hit->part == i_Args.iInxBegin / kPartStride
                          ? i_Args.iInxBegin % kPartStride
                          : 0;
    KvFindEntry& entry = m_Entries[hit->entry];
    CString fresh;
    int next = 0;
    const LONG code = ReplaceTextInMarkup(entry[hit->part], i_Args.sFind, i_sReplace, i_Args.bMatch,
                                          i_Args.bWholeWord, &fresh, begin, &next);
    if (code == kKvFindNone)
        return result;
    result->sBefore = Joined(entry);
    entry[hit->part] = fresh;
    result->sAfter = Joined(entry);
    result->iInxStrNext = hit->entry;
    result->iInxNext = hit->part * kPartStride + next;
    result->lCode = code == kKvFindMatchMore || First(i_Args, hit->entry, result->iInxNext) ? kKvFindMatchMore
                                                                                            : kKvFindMatch;
    if (i_WriteBack)
        i_WriteBack(hit->entry, hit->part, fresh);
    return result;
}

namespace {

void PutBstr(BSTR* o_pbs, const CString& i_s) {
    if (o_pbs == nullptr)
        return;
    SysFreeString(*o_pbs);
    *o_pbs = pravel::com::BstrAlloc(i_s.View());
}

template <class T>
void Put(T* o_p, T i_v) {
    if (o_p != nullptr)
        *o_p = i_v;
}

} // namespace

void KvGiveFindResult(const KvSymbolFindResult& i_Result, LONG* o_plVal, int* o_piInxStrNext, int* o_iInxNext,
                      BSTR* o_pbsContent) {
    Put(o_plVal, i_Result.lCode);
    Put(o_piInxStrNext, i_Result.iInxStrNext);
    Put(o_iInxNext, i_Result.iInxNext);
    if (i_Result.lCode != kKvFindNone)
        PutBstr(o_pbsContent, i_Result.sContent);
}

bool KvGiveReplaceResult(const KvSymbolFindResult& i_Result, LONG* o_plVal, int* o_piInxStrNext,
                         int* o_iInxNext, BSTR* o_pbsFindContent, BSTR* o_pbsReplaceContent) {
    Put(o_plVal, i_Result.lCode);
    Put(o_piInxStrNext, i_Result.iInxStrNext);
    Put(o_iInxNext, i_Result.iInxNext);
    if (i_Result.lCode == kKvFindNone)
        return false;
    PutBstr(o_pbsFindContent, i_Result.sBefore);
    PutBstr(o_pbsReplaceContent, i_Result.sAfter);
    return true;
}

void KvSymbolFindText(std::vector<KvFindEntry> i_Entries, BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord,
                      int i_iInxStr, int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext,
                      BSTR* o_pbsContent, LONG* o_plVal) {
    const CKvSymbolFindWalk walk(std::move(i_Entries));
    const auto result = walk.Find(
        {CString(pravel::com::BstrView(i_bsFirst)), i_vbMatch, i_vbWholeWord, i_iInxStr, i_iInxBegin});
    if (result)
        KvGiveFindResult(*result, o_plVal, o_piInxStrNext, o_iInxNext, o_pbsContent);
}

bool KvSymbolReplaceText(std::vector<KvFindEntry> i_Entries, BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch,
                         BOOL i_vbWholeWord, int i_iInxStr, int i_iInxBegin,
                         const std::function<void(int, int, const CString&)>& i_WriteBack,
                         int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsFindContent,
                         BSTR* o_pbsReplaceContent, LONG* o_plVal) {
    CKvSymbolFindWalk walk(std::move(i_Entries));
    const auto result = walk.Replace(
        {CString(pravel::com::BstrView(i_bsFirst)), i_vbMatch, i_vbWholeWord, i_iInxStr, i_iInxBegin},
        CString(pravel::com::BstrView(i_bsReplace)), i_WriteBack);
    return result && KvGiveReplaceResult(*result, o_plVal, o_piInxStrNext, o_iInxNext, o_pbsFindContent,
                                         o_pbsReplaceContent);
}

HRESULT KvFindTextPiece(IKvDispData* i_ipDispData, std::u16string_view i_sText, eKvUnreadPiece i_eUnread,
                        IKvDbObject** o_ppObj) {
    VARIANT_BOOL empty = VARIANT_TRUE;
    i_ipDispData->IsEmpty(&empty);
    if (empty != VARIANT_FALSE || i_sText.empty())
        return S_OK;
    CComQIPtr<IKvDispDataPieces> pieces(i_ipDispData);
    CComPtr<IKvDbEntColl> coll;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&coll)) || coll == nullptr)
        return S_OK;
    std::vector<CComPtr<IKvDbEntity>> items;
    KvCollItems<IKvDbEntity>(coll, items);
    for (const CComPtr<IKvDbEntity>& item : items) {
        CComQIPtr<IKvDbText> piece(item);
        if (piece == nullptr)
            continue;
        CComBSTR contents;
        if (FAILED(piece->GetContents(&contents))) {
            if (i_eUnread == eKvUnreadPiece::Fail)
                return E_FAIL;
            continue;
        }
        if (contents.m_str != nullptr && pravel::com::BstrView(contents) == i_sText)
            return item->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(o_ppObj));
    }
    return S_OK;
}

} // namespace pravel::symbol
