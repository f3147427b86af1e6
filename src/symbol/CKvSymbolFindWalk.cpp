#include "src/symbol/CKvSymbolFindWalk.h"

#include "host/idl/IKvDbEntity.h"
#include "src/dim/base/KvDimFind.h"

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

} // namespace pravel::symbol
