// The find and replace walk of the drafting symbols over their list of texts. Each entry of the list is a
// text the host addresses by its index; an entry may be made of parts (a tolerance's prefix, value and
// postfix), which are searched and replaced as texts of their own, so that no match runs across two parts
// and a replacement never moves text from one part into another. A position within an entry is the part's
// number times kPartStride plus the position within the part; for an entry of one part it is the plain
// position.
//
// Codes: -93 a match and a further one follows (in the entry or a later one), -94 a match and the last one,
// -99 no match from the starting place on.
#pragma once

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDispData.h"
#include "platform/com/Bstr.h"
#include "platform/com/CString.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace pravel::symbol {

inline constexpr int kPartStride = 1 << 20;

using KvFindEntry = std::vector<CString>;

struct KvSymbolFindArgs {
    CString sFind;
    BOOL bMatch = FALSE;
    BOOL bWholeWord = FALSE;
    int iInxStr = 0;
    int iInxBegin = 0;
};

struct KvSymbolFindResult {
    LONG lCode = -99;
    // The entry of the match (the starting entry when there is none) and the position after the match.
    int iInxStrNext = 0;
    int iInxNext = 0;
    // Find: the searched part's contents; replace: the entry before and after the replacement.
    CString sContent;
    CString sBefore, sAfter;
};

// A find's answer into the caller's out-values (null ones passed over): the code and the next place, and the
// searched part's contents when there was a match.
void KvGiveFindResult(const KvSymbolFindResult& i_Result, LONG* o_plVal, int* o_piInxStrNext, int* o_iInxNext,
                      BSTR* o_pbsContent);
// A replacement's answer likewise, with the entry before and after it when there was a match; whether
// there was one.
bool KvGiveReplaceResult(const KvSymbolFindResult& i_Result, LONG* o_plVal, int* o_piInxStrNext,
                         int* o_iInxNext, BSTR* o_pbsFindContent, BSTR* o_pbsReplaceContent);

// A find over the kind's texts from the host's arguments, answered as KvGiveFindResult does; nothing for an
// index outside the list.
void KvSymbolFindText(std::vector<KvFindEntry> i_Entries, BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord,
                      int i_iInxStr, int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext,
                      BSTR* o_pbsContent, LONG* o_plVal);
// A replacement likewise (the part's new text handed to the write-back as CKvSymbolFindWalk::Replace does),
// answered as KvGiveReplaceResult does: whether a match was replaced.
bool KvSymbolReplaceText(std::vector<KvFindEntry> i_Entries, BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch,
                         BOOL i_vbWholeWord, int i_iInxStr, int i_iInxBegin,
                         const std::function<void(int, int, const CString&)>& i_WriteBack,
                         int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsFindContent,
                         BSTR* o_pbsReplaceContent, LONG* o_plVal);

// How a piece whose contents cannot be read counts when a found text is looked for among the pieces.
enum class eKvUnreadPiece { Skip, Fail };
// The first text piece of the display data whose contents are the text, as IKvDbObject with a new
// reference; nothing (S_OK) for empty display data, an empty text or no such piece. A piece that cannot be
// read is passed over, or fails the look-up with E_FAIL.
HRESULT KvFindTextPiece(IKvDispData* i_ipDispData, std::u16string_view i_sText, eKvUnreadPiece i_eUnread,
                        IKvDbObject** o_ppObj);

// The object the kind keeps for the entry of its find list at the index, as IKvDbObject with a new
// reference; nothing (S_OK) where it keeps none. E_POINTER for a null out-pointer. i_Given runs before an
// object is handed out.
template <class Objects, class Given>
HRESULT KvGiveFindObject(const Objects& i_Objects, int i_iInxStr, IKvDbObject** o_ppObj, Given i_Given) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    const auto it = i_Objects.find(i_iInxStr);
    if (it != i_Objects.end() && it->second != nullptr) {
        i_Given();
        it->second->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(o_ppObj));
    }
    return S_OK;
}

class CKvSymbolFindWalk {
public:
    explicit CKvSymbolFindWalk(std::vector<KvFindEntry> i_Entries) : m_Entries(std::move(i_Entries)) {}

    // Nothing for an index outside the list.
    std::optional<KvSymbolFindResult> Find(const KvSymbolFindArgs& i_Args) const;
    // The first match from the starting place is replaced; the part's new text is handed to the write-back
    // (entry, part, text) and kept in the walk's list.
    std::optional<KvSymbolFindResult>
    Replace(const KvSymbolFindArgs& i_Args, const CString& i_sReplace,
            const std::function<void(int, int, const CString&)>& i_WriteBack);

    const std::vector<KvFindEntry>& Entries() const { return m_Entries; }
    static CString Joined(const KvFindEntry& i_Entry);

private:
    struct Hit {
        int entry, part, next;
        CString content;
    };
    // The result of no match for an index inside the list; nothing for one outside it.
    std::optional<KvSymbolFindResult> Start(const KvSymbolFindArgs& i_Args) const;
    // The first match at or after the position of the entry, then in the later entries from their start.
    std::optional<Hit> First(const KvSymbolFindArgs& i_Args, int i_iEntry, int i_iPos) const;

    std::vector<KvFindEntry> m_Entries;
};

} // namespace pravel::symbol
