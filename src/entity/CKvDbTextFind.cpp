// Find and replace over the characters of a text: the host's FindText and ReplaceText, which go on from a
// glyph position where the previous match ended, and the three searches that match only characters of a
// given Western font (FindStringForFontName, DeleteStringForFontName, ReplaceFormattedString).
//
// Positions number the glyphs of all paragraphs from 0; a character made from a two-character special code
// takes two positions. In a pattern, "%c", "%d", "%p", "%x", "%%", "%{" and "%}" match a character made from
// that special code. A match never runs from one paragraph into the next.
//
// Decision: after a failed attempt the search goes on at the glyph after the attempt's first glyph, so that
// every occurrence is found ("ab" in "aab").
#include "src/entity/CKvDbText.h"

#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvFindMemo.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvParagraphsOf.h"
#include "src/layout/CKvGlyphSelection.h"
#include "src/markup/CTxt_Parser.h"
#include "src/markup/KvParagraphMarks.h"
#include "src/markup/KvReaderBreak.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// The result codes of FindText and ReplaceText.
constexpr LONG kFindNone = -99;
constexpr LONG kFindOne = -94;
constexpr LONG kFindMore = -93;

// The special type of the character glyph that "%" followed by the character stands for; 0 for none.
int SpecialOfPattern(char16_t i_c) {
    switch (i_c) {
    case u'c':
        return 8;
    case u'd':
        return 5;
    case u'p':
        return 7;
    case u'x':
        return 6;
    case u'%':
        return 9;
    case u'{':
        return 20;
    case u'}':
        return 21;
    default:
        return 0;
    }
}

enum class eKvFindMode {
    Entity,    // a glyph that is no character ends an attempt
    WholeText, // the one paragraph must be the pattern
    FontName,  // exact case, the Western font must agree, glyphs that are no characters are skipped
};

struct KvFindRule {
    eKvFindMode mode = eKvFindMode::Entity;
    bool exactCase = false;
    std::u16string fontName;
    int begin = 0;
};

// A glyph with its first and last position.
struct KvNumberedGlyph {
    CKvGlyph* glyph;
    int first;
    int last;
};

struct KvFindResult {
    bool found = false;
    // The whole text did not agree with the pattern.
    bool mismatch = false;
    CKvGlyph* first = nullptr;
    CKvGlyph* last = nullptr;
    int firstPos = -1;
    int lastPos = -1;
};

// The glyphs of one paragraph numbered on from the position before its first; that position is left on its
// last.
void NumberParagraph(CKvGlyphCompParagraph* i_pParagraph, int& io_iPos,
                     std::vector<KvNumberedGlyph>& o_Glyphs) {
    for (CKvGlyph* glyph : i_pParagraph->GetChildList()) {
        const int first = ++io_iPos;
        if (const auto* ch = KvGlyphCast<CKvCharGlyph>(glyph);
            ch != nullptr && ch->GetSpecificGlyphType() != 0)
            ++io_iPos;
        o_Glyphs.push_back({glyph, first, io_iPos});
    }
}

std::vector<std::vector<KvNumberedGlyph>> NumberedGlyphs(CKvGlyphCompChapter* i_pRoot, int& o_iLast) {
    std::vector<std::vector<KvNumberedGlyph>> paragraphs;
    int p = -1;
    for (CKvGlyphCompParagraph* paragraph : KvParagraphsOf(i_pRoot))
        NumberParagraph(paragraph, p, paragraphs.emplace_back());
    o_iLast = p;
    return paragraphs;
}

std::u16string FontNameOf(CKvGlyph* i_pGlyph) {
    CComVariant name;
    i_pGlyph->GetAttribute(GAID_EFONTNAME, &name);
    return name.vt == VT_BSTR ? std::u16string(pravel::com::BstrView(name.bstrVal)) : std::u16string();
}

bool SameTextIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

// The pattern characters the character glyph takes at k: 2 for a special-code match, 1 for a character
// match, 0 for a mismatch.
int MatchAt(const CKvCharGlyph& i_Glyph, CKvGlyph* i_pGlyph, const std::u16string& i_sPattern, std::size_t k,
            const KvFindRule& i_Rule) {
    if (i_Rule.mode == eKvFindMode::FontName && !SameTextIgnoringCase(FontNameOf(i_pGlyph), i_Rule.fontName))
        return 0;
    const int special = i_Glyph.GetSpecificGlyphType();
    const int wanted =
        i_sPattern[k] == u'%' && k + 1 < i_sPattern.size() ? SpecialOfPattern(i_sPattern[k + 1]) : 0;
    if (special != 0 && special == wanted)
        return 2;
    WCHAR c = 0;
    i_Glyph.GetChar(c);
    const char16_t p = i_sPattern[k];
    if (i_Rule.exactCase)
        return c == p ? 1 : 0;
    return std::towlower(static_cast<wint_t>(c)) == std::towlower(static_cast<wint_t>(p)) ? 1 : 0;
}

// The index of the glyph that completes the pattern from glyph i; -1 when the attempt fails.
int AttemptAt(const std::vector<KvNumberedGlyph>& i_Glyphs, std::size_t i, const std::u16string& i_sPattern,
              const KvFindRule& i_Rule) {
    std::size_t k = 0;
    for (std::size_t j = i; j < i_Glyphs.size(); ++j) {
        const auto* ch = KvGlyphCast<CKvCharGlyph>(i_Glyphs[j].glyph);
        if (ch == nullptr) {
            if (i_Rule.mode == eKvFindMode::FontName)
                continue;
            return -1;
        }
        const int used = MatchAt(*ch, i_Glyphs[j].glyph, i_sPattern, k, i_Rule);
        if (used == 0)
            return -1;
        k += static_cast<std::size_t>(used);
        if (k >= i_sPattern.size())
            return static_cast<int>(j);
    }
    return -1;
}

// The match from the glyph at i to the glyph at end.
KvFindResult MatchOf(const std::vector<KvNumberedGlyph>& i_Glyphs, std::size_t i, int end) {
    KvFindResult result;
    result.found = true;
    result.first = i_Glyphs[i].glyph;
    result.last = i_Glyphs[static_cast<std::size_t>(end)].glyph;
    result.firstPos = i_Glyphs[i].first;
    result.lastPos = i_Glyphs[static_cast<std::size_t>(end)].last;
    return result;
}

KvFindResult Scan(CKvGlyphCompChapter* i_pRoot, const std::u16string& i_sPattern, const KvFindRule& i_Rule,
                  int& o_iLastPos) {
    KvFindResult result;
    const auto paragraphs = NumberedGlyphs(i_pRoot, o_iLastPos);
    if (i_Rule.mode == eKvFindMode::WholeText && paragraphs.size() != 1) {
        o_iLastPos = -1;
        return result;
    }
    for (const std::vector<KvNumberedGlyph>& glyphs : paragraphs) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i].last < i_Rule.begin)
                continue;
            if (i_Rule.mode == eKvFindMode::FontName && KvGlyphCast<CKvCharGlyph>(glyphs[i].glyph) == nullptr)
                continue;
            const int end = AttemptAt(glyphs, i, i_sPattern, i_Rule);
            if (i_Rule.mode == eKvFindMode::WholeText && end != static_cast<int>(glyphs.size()) - 1) {
                result.mismatch = true;
                return result;
            }
            if (end >= 0)
                return MatchOf(glyphs, i, end);
        }
    }
    return result;
}

// The matches that attempts from the glyphs of one paragraph make, in order.
void AppendMatches(const std::vector<KvNumberedGlyph>& i_Glyphs, const std::u16string& i_sPattern,
                   const KvFindRule& i_Rule, std::vector<KvFindMemoMatch>& io_Matches) {
    for (std::size_t i = 0; i < i_Glyphs.size(); ++i) {
        const int end = AttemptAt(i_Glyphs, i, i_sPattern, i_Rule);
        if (end >= 0)
            io_Matches.push_back(
                {i_Glyphs[i].last, i_Glyphs[i].first, i_Glyphs[static_cast<std::size_t>(end)].last});
    }
}

// Every match of a search that goes on through the text (the host's rule, not the whole text), in the order
// Scan finds them: the first one whose first glyph ends at or after a position is what Scan finds from it.
void ScanAll(CKvGlyphCompChapter* i_pRoot, const std::u16string& i_sPattern, const KvFindRule& i_Rule,
             KvFindMemo& o_Memo) {
    o_Memo.matches.clear();
    o_Memo.paragraphStarts.clear();
    int p = -1;
    std::vector<KvNumberedGlyph> glyphs;
    for (CKvGlyphCompParagraph* paragraph : KvParagraphsOf(i_pRoot)) {
        o_Memo.paragraphStarts.push_back(p + 1);
        glyphs.clear();
        NumberParagraph(paragraph, p, glyphs);
        AppendMatches(glyphs, i_sPattern, i_Rule, o_Memo.matches);
    }
    o_Memo.lastPos = p;
}

// The matches of the text after a replacement that changed only the paragraph at the place: those before it
// as they were, those of the paragraph found again, those after it moved by as many positions as the
// paragraph grew. False when the memo does not describe the paragraphs as they stand.
bool RescanParagraph(CKvGlyphCompChapter* i_pRoot, std::size_t i_uPlace, const std::u16string& i_sPattern,
                     const KvFindRule& i_Rule, const KvFindMemo& i_Before, KvFindMemo& o_After) {
    const auto paragraphs = KvParagraphsOf(i_pRoot);
    const std::vector<int>& starts = i_Before.paragraphStarts;
    if (i_uPlace >= paragraphs.size() || starts.size() != paragraphs.size())
        return false;
    const int start = starts[i_uPlace];
    const int oldEnd = i_uPlace + 1 < starts.size() ? starts[i_uPlace + 1] : i_Before.lastPos + 1;
    int p = start - 1;
    std::vector<KvNumberedGlyph> glyphs;
    NumberParagraph(paragraphs[i_uPlace], p, glyphs);
    const int moved = p + 1 - oldEnd;
    const auto from = [&](int pos) {
        return std::lower_bound(i_Before.matches.begin(), i_Before.matches.end(), pos,
                                [](const KvFindMemoMatch& m, int at) { return m.firstPos < at; });
    };
    o_After.matches.assign(i_Before.matches.begin(), from(start));
    AppendMatches(glyphs, i_sPattern, i_Rule, o_After.matches);
    for (auto it = from(oldEnd); it != i_Before.matches.end(); ++it)
        o_After.matches.push_back({it->startLast + moved, it->firstPos + moved, it->lastPos + moved});
    o_After.paragraphStarts = starts;
    for (std::size_t i = i_uPlace + 1; i < o_After.paragraphStarts.size(); ++i)
        o_After.paragraphStarts[i] += moved;
    o_After.lastPos = i_Before.lastPos + moved;
    return true;
}

// The match the memo knows of first from the position, as the glyphs of its paragraph stand; not found when
// the memo does not describe them, and the text is scanned instead.
KvFindResult MatchFromMemo(CKvGlyphCompChapter* i_pRoot, const KvFindMemo& i_Memo,
                           const std::u16string& i_sPattern, const KvFindRule& i_Rule) {
    KvFindResult result;
    const KvFindMemoMatch* match = i_Memo.FirstFrom(i_Rule.begin);
    const auto paragraphs = KvParagraphsOf(i_pRoot);
    const std::vector<int>& starts = i_Memo.paragraphStarts;
    if (match == nullptr || starts.size() != paragraphs.size() || starts.empty())
        return result;
    const auto after = std::upper_bound(starts.begin(), starts.end(), match->firstPos);
    if (after == starts.begin())
        return result;
    const auto place = static_cast<std::size_t>(after - starts.begin() - 1);
    int p = starts[place] - 1;
    std::vector<KvNumberedGlyph> glyphs;
    NumberParagraph(paragraphs[place], p, glyphs);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].first != match->firstPos)
            continue;
        const int end = AttemptAt(glyphs, i, i_sPattern, i_Rule);
        if (end < 0 || glyphs[i].last != match->startLast ||
            glyphs[static_cast<std::size_t>(end)].last != match->lastPos)
            return result;
        return MatchOf(glyphs, i, end);
    }
    return result;
}

// The text in the old product markup; empty when it cannot be written.
BSTR OldMarkupOf(IKvDbText* i_ipText) {
    BSTR markup = nullptr;
    if (FAILED(i_ipText->GetOyrFormatStr(&markup)) || markup == nullptr) {
        SysFreeString(markup);
        return pravel::com::BstrAlloc(std::u16string());
    }
    return markup;
}

// The rule of the host's searches: case by the low 16 bits of the match flag, whole text or not.
KvFindRule EntityRule(BOOL i_vbMatch, bool i_bWhole, int i_iBegin) {
    KvFindRule rule;
    rule.mode = i_bWhole ? eKvFindMode::WholeText : eKvFindMode::Entity;
    rule.exactCase = (i_vbMatch & 0xFFFF) != 0;
    rule.begin = i_iBegin;
    return rule;
}

// The answer of a search without a match: the position after the text, or the pattern's length when the
// whole text did not agree with it.
void NotFound(const KvFindResult& i_Found, const std::u16string& i_sPattern, int i_iLastPos, int* o_piNext,
              BSTR* o_pbsContent, LONG* o_plVal) {
    *o_piNext = i_Found.mismatch ? static_cast<int>(i_sPattern.size()) : i_iLastPos + 1;
    *o_pbsContent = pravel::com::BstrAlloc(std::u16string());
    *o_plVal = kFindNone;
}

// Makes the attribute the selection's current one, unchanged against the text: the next insertion then sets
// on its glyph what differs from the caret glyph and gives the glyph after it its own look back.
void TakeCurAttribute(CKvGlyphSelection* io_pSelection, const GlyphAtt& i_Att) {
    io_pSelection->IntCurAttExtState();
    GlyphAttExt current;
    io_pSelection->GetCurAttExt(current);
    static_cast<GlyphAtt&>(current) = i_Att;
    io_pSelection->SetCurAttExt(current);
}

// Selects the glyphs from the first to the last as a range.
void SelectRange(CKvGlyphSelection* i_pSelection, CKvGlyph* i_pFirst, CKvGlyph* i_pLast) {
    i_pSelection->SetStart(i_pFirst);
    i_pSelection->SetEnd(i_pLast);
    i_pSelection->SetSelType(SELTYPE_EXT);
}

// The place of a paragraph that is not the only one a replacement changed.
constexpr std::size_t kNotKept = static_cast<std::size_t>(-1);

// The place of the replaced paragraph among the paragraphs, when the replacement neither broke nor joined
// paragraphs: only that paragraph has changed.
std::size_t KeptPlaceOf(CKvGlyphCompChapter* i_pRoot, CKvGlyph* i_pParagraph, std::size_t i_uParagraphs,
                        const std::u16string& i_sReplacement) {
    const auto paragraphs = KvParagraphsOf(i_pRoot);
    const bool breaks =
        std::any_of(i_sReplacement.begin(), i_sReplacement.end(), [](char16_t c) { return c < u' '; });
    if (breaks || paragraphs.size() != i_uParagraphs)
        return kNotKept;
    const auto it = std::find(paragraphs.begin(), paragraphs.end(), i_pParagraph);
    return it != paragraphs.end() ? static_cast<std::size_t>(it - paragraphs.begin()) : kNotKept;
}

// Whether only the paragraph a replacement changed is laid out again (below).
bool LaysOutAlone(CKvGlyphCompChapter* i_pRoot, bool i_bVertical, std::size_t i_uKept) {
    return !i_bVertical && i_pRoot->GetCompositorFlag() != COMPOSITOR_CAPP && i_uKept != kNotKept;
}

// Lays the text out after a replacement in the paragraph. A horizontal paragraph of the library's own rule
// is laid out from its glyphs and the chapter's settings alone: when it is the only one that changed, it is
// laid out again and the chapter places every paragraph, as laying out the whole tree does, which the other
// paragraphs would come out of as they stand. Vertical columns and the process-planning rule share the
// chapter's press between the paragraphs: the whole tree.
void LayOutReplaced(CKvGlyphCompChapter* io_pRoot, bool i_bVertical, CKvGlyph* i_pParagraph,
                    std::size_t i_uKept) {
    if (LaysOutAlone(io_pRoot, i_bVertical, i_uKept))
        i_pParagraph->Update();
    else
        io_pRoot->Update();
}

// Takes the merged glyphs and row entries the last call left out of the text before it is read again.
void TakeMergedGlyphs(CKvGlyphCompChapter* io_pRoot, const KvMergedPieces& i_Pieces, KvMergeKeep& o_Keep) {
    KvDrawList& list = i_Pieces.shapeList == 1 ? io_pRoot->GetShapeList() : io_pRoot->GetTextList();
    o_Keep.glyphs.swap(list);
    o_Keep.rowStarts = io_pRoot->GetRowStartItems();
    o_Keep.rowEnds = io_pRoot->GetRowEndItems();
    o_Keep.before = &i_Pieces;
}

// How many of the first paragraphs of the contents, whose paragraphs the marks describe, are read from the
// same markup as in the contents read before: reading goes from the start, so that a paragraph whose markup
// and everything before it, its break included, are the same comes out the same.
std::size_t SameLeadingParagraphs(std::u16string_view i_sContents, std::u16string_view i_sBefore,
                                  const KvParagraphMarks& i_Marks) {
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(i_sContents.begin(), i_sContents.end(), i_sBefore.begin(), i_sBefore.end()).first -
        i_sContents.begin());
    std::size_t paragraphs = 0;
    while (paragraphs + 1 < i_Marks.ParagraphCount() && i_Marks.Start(paragraphs + 1) <= same)
        ++paragraphs;
    return paragraphs;
}

// Whether the paragraphs after the one at the place come out of this call's reading of the contents as
// they came out of the last call's, which the memo kept: the last call typed into none of them, nor gave a
// glyph after its own paragraph a look back (which the glyphs after that one inherit), the markup from the
// break before them to the end is the same, and both readings met that break in the same state.
bool ReadsOnAsBefore(std::u16string_view i_sContents, const std::vector<KvReaderBreak>& i_Breaks,
                     const KvFindMemo& i_Memo, std::size_t i_uPlace) {
    const std::size_t edited = i_Memo.editedParagraph;
    if (edited == kNotKept || edited > i_uPlace || i_Memo.editedOn)
        return false;
    const auto at = [i_uPlace](const std::vector<KvReaderBreak>& breaks) -> const KvReaderBreak* {
        const auto it = std::find_if(breaks.begin(), breaks.end(), [i_uPlace](const KvReaderBreak& b) {
            return b.paragraphs == i_uPlace + 1;
        });
        return it != breaks.end() ? &*it : nullptr;
    };
    const KvReaderBreak* now = at(i_Breaks);
    const KvReaderBreak* then = at(i_Memo.readerBreaks);
    const std::u16string_view before(i_Memo.readFrom);
    return now != nullptr && then != nullptr && now->offset <= i_sContents.size() &&
           then->offset <= before.size() && i_sContents.substr(now->offset) == before.substr(then->offset) &&
           now->ReadsOnAlike(*then);
}

// The contents and the old markup of a text that a replace-all carries from call to call, each with where
// its paragraphs lie.
struct KvMarkedMarkups {
    std::u16string contents;
    KvParagraphMarks contentsMarks;
    std::u16string content;
    KvParagraphMarks contentMarks;
};

// Writes the paragraph at the place into both markups again; false when the marks do not describe the
// paragraphs as they stand or the rest of either markup would not stand, and both are to be written whole.
bool RewriteBoth(CKvGlyphCompChapter* i_pRoot, std::size_t i_uPlace, KvMarkedMarkups& io_Markups) {
    const auto paragraphs = KvParagraphsOf(i_pRoot);
    return i_uPlace < paragraphs.size() && io_Markups.contentsMarks.ParagraphCount() == paragraphs.size() &&
           io_Markups.contentMarks.ParagraphCount() == paragraphs.size() &&
           CTxt_Parser().RewriteNorvParagraph(i_pRoot, paragraphs[i_uPlace], i_uPlace,
                                              io_Markups.contentsMarks, io_Markups.contents) &&
           CTxt_Parser().RewriteOyrParagraph(i_pRoot, paragraphs[i_uPlace], i_uPlace, io_Markups.contentMarks,
                                             io_Markups.content);
}

// The scan that FindText and ReplaceText share over the unmerged text. False when the search ends there: the
// text cannot be searched or holds no match; the answer is set and the text merged again.
bool ScanForMatch(IKvDbText* io_ipText, CKvGlyphCompChapter* i_pRoot, bool i_bSearchable,
                  const std::u16string& i_sPattern, const KvFindRule& i_Rule, KvFindResult& o_Found,
                  int* o_piInxStrNext, int* o_piInxNext, BSTR* o_pbsContent, LONG* o_plVal) {
    if (!i_bSearchable) {
        *o_plVal = kFindNone;
        io_ipText->UniteGlyph();
        return false;
    }
    int lastPos = -1;
    o_Found = Scan(i_pRoot, i_sPattern, i_Rule, lastPos);
    *o_piInxStrNext = 0;
    if (!o_Found.found) {
        NotFound(o_Found, i_sPattern, lastPos, o_piInxNext, o_pbsContent, o_plVal);
        io_ipText->UniteGlyph();
        return false;
    }
    return true;
}

} // namespace

void CKvDbText::UnmergeForSearch(bool i_bWritten) {
    if (m_byUnited != 1)
        return;
    if (i_bWritten) {
        ReadWrittenContentsUnmerged();
        return;
    }
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    GenFromNorvFormatStr(contents, 0);
}

void CKvDbText::TypeReplacementString(const std::u16string& i_sReplace) {
    CKvGlyphSelection* selection = m_pRoot->GetSelection();
    // The typed characters take the attribute of the replaced text.
    GlyphAtt att;
    selection->GetCurAttrib(att);
    TakeCurAttribute(selection, att);
    for (std::size_t i = 0; i < i_sReplace.size(); ++i) {
        const char16_t c = i_sReplace[i];
        if (c != u'%' || i + 1 >= i_sReplace.size()) {
            selection->KeyInsert(c, -1);
            continue;
        }
        const char16_t next = i_sReplace[++i];
        if (next == u'c' || next == u'd' || next == u'p' || next == u'x' || next == u'%') {
            const char16_t token[] = {u'%', next, 0};
            selection->KeyInsertSpecific(CString(token));
        } else {
            selection->KeyInsert(u'%', -1);
            selection->KeyInsert(next, -1);
        }
    }
}

HRESULT CKvDbText::FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int, int i_iInxBegin,
                            int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent, LONG* o_plVal) {
    const CKvLibraryLock lock;
    if (o_piInxStrNext == nullptr || o_iInxNext == nullptr || o_pbsContent == nullptr || o_plVal == nullptr)
        return E_INVALIDARG;
    const std::u16string pattern(pravel::com::BstrView(i_bsFirst));
    if (pattern.empty())
        return E_INVALIDARG;
    const bool whole = i_vbWholeWord == -1;
    const KvFindRule rule = EntityRule(i_vbMatch, whole, i_iInxBegin);
    if (whole) {
        m_pFindMemo.reset();
        UnmergeForSearch();
        KvFindResult found;
        if (!ScanForMatch(this, m_pRoot, !KvParagraphsOf(m_pRoot).empty(), pattern, rule, found,
                          o_piInxStrNext, o_iInxNext, o_pbsContent, o_plVal))
            return S_OK;
        *o_iInxNext = found.lastPos + 1;
        *o_pbsContent = OldMarkupOf(this);
        *o_plVal = kFindOne;
        UniteGlyph();
        return S_OK;
    }
    // A search that goes on in a text unchanged since the last call answers from what that call found.
    const bool fromContents = m_byUnited == 1;
    if (!fromContents || m_pFindMemo == nullptr ||
        !(m_pFindMemo->state == FindMemoState(pattern, rule.exactCase))) {
        m_pFindMemo.reset();
        UnmergeForSearch();
        if (KvParagraphsOf(m_pRoot).empty()) {
            *o_plVal = kFindNone;
            UniteGlyph();
            return S_OK;
        }
        auto memo = std::make_unique<KvFindMemo>();
        ScanAll(m_pRoot, pattern, rule, *memo);
        if (!memo->matches.empty()) {
            if (m_byUnited == 0) {
                memo->content = WriteOyrOfTree(&memo->contentMarks);
            } else {
                CComBSTR content;
                content.Attach(OldMarkupOf(this));
                memo->content.assign(pravel::com::BstrView(content));
            }
        }
        UniteGlyph();
        // The memo holds only what a rebuild from the contents gives, which the next call would make again.
        if (fromContents && m_byUnited == 1)
            memo->state = FindMemoState(pattern, rule.exactCase);
        m_pFindMemo = std::move(memo);
    }
    const KvFindMemo& memo = *m_pFindMemo;
    *o_piInxStrNext = 0;
    const KvFindMemoMatch* match = memo.FirstFrom(i_iInxBegin);
    if (match == nullptr) {
        *o_iInxNext = memo.lastPos + 1;
        *o_pbsContent = pravel::com::BstrAlloc(std::u16string());
        *o_plVal = kFindNone;
    } else {
        *o_iInxNext = match->lastPos + 1;
        *o_pbsContent = pravel::com::BstrAlloc(memo.content);
        *o_plVal = m_byFindLookAhead == 1 && memo.FirstFrom(*o_iInxNext) != nullptr ? kFindMore : kFindOne;
    }
    // The search has ended: nothing is held for it.
    if (*o_plVal != kFindMore || memo.state.pattern.empty())
        m_pFindMemo.reset();
    return S_OK;
}

KvFindMemoState CKvDbText::FindMemoState(const std::u16string& i_sPattern, bool i_bExactCase) {
    KvFindMemoState state;
    state.pattern = i_sPattern;
    state.exactCase = i_bExactCase;
    state.contents = m_sContents;
    m_pRoot->GetAllAttribute(state.chapter);
    state.textHeight = m_dTextHeight;
    state.areaWidth = m_dAreaWidth;
    state.areaHeight = m_dAreaHeight;
    state.rotation = m_dRotation;
    state.paperScale = m_pRoot->GetPaperScale();
    state.yIntFac = m_dYIntFac;
    state.yIntStyle = m_iYIntStyle;
    state.align = m_iTextAlign;
    GetTextDirection(&state.direction);
    state.compositor = m_pRoot->GetCompositorFlag();
    state.flags = m_byTextFlags;
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    state.style = style.p;
    return state;
}

HRESULT CKvDbText::ReplaceText(BSTR i_bsFirst, BSTR i_bsReplaceStr, BOOL i_vbMatch, BOOL i_vbWholeWord, int,
                               int i_iInxBegin, int* o_piInxStrNext, int* o_piInxNext, BSTR* o_pbsFindContent,
                               BSTR* o_pbsReplaceContent, LONG* o_plVal) {
    const CKvLibraryLock lock;
    if (o_piInxStrNext == nullptr || o_piInxNext == nullptr || o_pbsFindContent == nullptr ||
        o_pbsReplaceContent == nullptr || o_plVal == nullptr)
        return E_INVALIDARG;
    const std::u16string pattern(pravel::com::BstrView(i_bsFirst));
    if (pattern.empty())
        return E_INVALIDARG;
    const std::u16string replacement(pravel::com::BstrView(i_bsReplaceStr));
    const bool whole = i_vbWholeWord == -1;
    const KvFindRule rule = EntityRule(i_vbMatch, whole, i_iInxBegin);
    // A replacement that goes on in a text unchanged since the last call takes the text before it, and
    // whether a match follows at all, from what that call left.
    std::unique_ptr<KvFindMemo> memo = std::move(m_pFindMemo);
    if (whole || m_byUnited != 1 || memo == nullptr || m_pRoot == nullptr ||
        m_pRoot->GetSelection() == nullptr || !(memo->state == FindMemoState(pattern, rule.exactCase)))
        memo.reset();
    if (memo != nullptr && memo->FirstFrom(i_iInxBegin) == nullptr) {
        *o_piInxStrNext = 0;
        *o_piInxNext = memo->lastPos + 1;
        *o_pbsFindContent = pravel::com::BstrAlloc(std::u16string());
        *o_plVal = kFindNone;
        return S_OK;
    }
    // The merged glyphs the last call left are taken out before the text is read again: the merge may keep
    // those of the paragraphs that come out of the reading as they did.
    KvMergeKeep keep;
    std::u16string readFrom;
    std::size_t sameParagraphs = 0;
    if (m_byUnited == 1) {
        readFrom.assign(m_sContents.GetString(), static_cast<std::size_t>(m_sContents.GetLength()));
        // Only the glyphs the last call's merge left, changed by nothing since.
        if (memo != nullptr && memo->merged.IsMarked() && memo->merged.serial == m_uMergeSerial) {
            TakeMergedGlyphs(m_pRoot, memo->merged, keep);
            sameParagraphs = SameLeadingParagraphs(readFrom, memo->readFrom, memo->contentsMarks);
        }
    }
    // The memo's contents are those the writer gave when it was made: they are read, not written again.
    // Reading goes on from the break after the paragraphs the last merge held, read from the same markup
    // before it, and keeps the state at the break before the paragraph the last call typed into, where the
    // next call's reading is to go on.
    auto readerBreak = std::make_unique<KvReaderBreak>();
    std::vector<KvReaderBreak> readerBreaks;
    if (memo != nullptr && m_byUnited == 1) {
        const KvParagraphMarks& marks = memo->contentsMarks;
        const std::size_t edited = memo->editedParagraph;
        const std::size_t saveAt =
            edited != kNotKept && edited > 0 && edited < marks.ParagraphCount() && marks.Start(edited) >= 2
                ? marks.Start(edited) - 2
                : std::u16string::npos;
        const KvReaderBreak* from = memo->readerBreak.get();
        if (keep.before == nullptr || from == nullptr || from->offset > readFrom.size() ||
            from->offset > memo->readFrom.size() ||
            !std::equal(readFrom.begin(), readFrom.begin() + static_cast<std::ptrdiff_t>(from->offset),
                        memo->readFrom.begin()))
            from = nullptr;
        INT direction = 0;
        GetTextDirection(&direction);
        ReadWrittenContentsFrom(memo->heldParagraphs, from, LaysOutAlone(m_pRoot, direction != 0, 0), saveAt,
                                readerBreak.get(), keep.before != nullptr ? &readerBreaks : nullptr);
        memo->heldParagraphs.clear();
    } else {
        UnmergeForSearch(memo != nullptr);
    }
    CComBSTR before;
    KvMarkedMarkups markups;
    bool marked = false;
    if (memo != nullptr) {
        before.Attach(pravel::com::BstrAlloc(memo->content));
        markups.contents.assign(m_sContents.GetString(), static_cast<std::size_t>(m_sContents.GetLength()));
        markups.contentsMarks = std::move(memo->contentsMarks);
        markups.content = std::move(memo->content);
        markups.contentMarks = std::move(memo->contentMarks);
        marked = true;
        // The paragraph the last call typed into comes back from the contents as reading gives it, which may
        // number its glyphs and write its markup otherwise than the typed glyphs did: its matches and its
        // markup are taken from it again.
        if (memo->editedParagraph != kNotKept) {
            KvFindMemo reread;
            if (RescanParagraph(m_pRoot, memo->editedParagraph, pattern, rule, *memo, reread)) {
                memo->matches = std::move(reread.matches);
                memo->paragraphStarts = std::move(reread.paragraphStarts);
                memo->lastPos = reread.lastPos;
            } else {
                memo->paragraphStarts.clear();
            }
            marked = RewriteBoth(m_pRoot, memo->editedParagraph, markups);
        }
    }
    // The match the last call left is looked for in its paragraph alone.
    KvFindResult found;
    if (memo != nullptr)
        found = MatchFromMemo(m_pRoot, *memo, pattern, rule);
    if (found.found)
        *o_piInxStrNext = 0;
    else if (!ScanForMatch(this, m_pRoot,
                           !KvParagraphsOf(m_pRoot).empty() && m_pRoot->GetSelection() != nullptr, pattern,
                           rule, found, o_piInxStrNext, o_piInxNext, o_pbsFindContent, o_plVal))
        return S_OK;
    if (memo == nullptr)
        before.Attach(OldMarkupOf(this));
    CKvGlyphSelection* selection = m_pRoot->GetSelection();
    CKvGlyph* paragraph = found.first->GetParent();
    const auto typedInto = KvParagraphsOf(m_pRoot);
    const std::size_t paragraphs = typedInto.size();
    const auto place = static_cast<std::size_t>(std::find(typedInto.begin(), typedInto.end(), paragraph) -
                                                typedInto.begin());
    // Typing gives the glyph after the replaced ones their own look back, which may stand in the next
    // paragraph: that one then holds overrides its reading does not give.
    CKvGlyph* following = found.last->Right(true);
    const bool editedOn =
        following == nullptr || following == found.last || following->GetParent() != paragraph;
    SelectRange(selection, found.first, found.last);
    if (!replacement.empty())
        TypeReplacementString(replacement);
    else
        selection->KeyDelete();
    const std::size_t kept = KeptPlaceOf(m_pRoot, paragraph, paragraphs, replacement);
    // Typing outside the edit state lays nothing out: the text is laid out once, as reading it does, so that
    // the replaced glyphs stand where the contents put them.
    INT direction = 0;
    GetTextDirection(&direction);
    LayOutReplaced(m_pRoot, direction != 0, paragraph, kept);
    // The paragraphs before the one the last call typed into and the one typed into now are read as the
    // last call's text read them while the markup before them is the same: their merged glyphs are kept
    // where the merge finds them standing where they stood.
    if (keep.before != nullptr && LaysOutAlone(m_pRoot, direction != 0, kept)) {
        keep.keepable = std::min({sameParagraphs, memo->editedParagraph, place});
        if (!editedOn && ReadsOnAsBefore(readFrom, readerBreaks, *memo, kept))
            keep.keepableFrom = kept + 1;
    }
    *o_piInxNext =
        whole ? static_cast<int>(pattern.size())
              : found.lastPos + static_cast<int>(replacement.size()) - static_cast<int>(pattern.size()) + 1;
    // Every match of the text as it now stands, of which the look-ahead asks for the first from the position
    // after the replacement; with the text after it they answer the next call while nothing changes.
    auto after = std::make_unique<KvFindMemo>();
    if (!whole && (memo == nullptr || !RescanParagraph(m_pRoot, kept, pattern, rule, *memo, *after)))
        ScanAll(m_pRoot, pattern, rule, *after);
    const bool more = !whole && m_byFindLookAhead == 1 && after->FirstFrom(*o_piInxNext) != nullptr;
    // A replacement that broke or joined paragraphs leaves a tree that reading its contents would not give
    // glyph for glyph: the next call reads them.
    const bool goesOn = more && kept != kNotKept;
    // A replacement that goes on from the last call writes only the replaced paragraph into the markups
    // that call left, the contents and its old markup after replacing; one that the next call goes on from
    // marks where their paragraphs lie.
    if (!(marked && kept != kNotKept && RewriteBoth(m_pRoot, kept, markups))) {
        markups.contents = WriteNorvOfTree(goesOn ? &markups.contentsMarks : nullptr);
        markups.content = WriteOyrOfTree(goesOn ? &markups.contentMarks : nullptr);
    }
    *o_pbsFindContent = before.Detach();
    *o_pbsReplaceContent = pravel::com::BstrAlloc(markups.content);
    m_sContents = CString(std::u16string_view(markups.contents));
    if (whole) {
        *o_plVal = kFindOne;
        UniteGlyph();
        return S_OK;
    }
    after->content = std::move(markups.content);
    after->contentMarks = std::move(markups.contentMarks);
    after->contentsMarks = std::move(markups.contentsMarks);
    after->editedParagraph = kept;
    *o_plVal = more ? kFindMore : kFindOne;
    UniteKeeping(&keep);
    if (goesOn && m_byUnited == 1) {
        after->state = FindMemoState(pattern, rule.exactCase);
        if (!readFrom.empty() && keep.after.IsMarked()) {
            after->readFrom = std::move(readFrom);
            after->merged = std::move(keep.after);
            // The paragraphs are held only where the next reading can go on after them.
            if (readerBreak->selection != nullptr && readerBreak->paragraphs == keep.held.size()) {
                after->heldParagraphs = std::move(keep.held);
                after->readerBreak = std::move(readerBreak);
            }
            after->readerBreaks = std::move(readerBreaks);
            after->editedOn = editedOn;
        }
        m_pFindMemo = std::move(after);
    }
    return S_OK;
}

namespace {

KvFindRule FontRule(BSTR i_bsEFontName) {
    KvFindRule rule;
    rule.mode = eKvFindMode::FontName;
    rule.exactCase = true;
    rule.fontName = std::u16string(pravel::com::BstrView(i_bsEFontName));
    return rule;
}

} // namespace

template <class Then>
HRESULT CKvDbText::SearchForFontName(BSTR i_bsPattern, BSTR i_bsEFontName, Then&& i_Then) {
    const std::u16string pattern(pravel::com::BstrView(i_bsPattern));
    if (pattern.empty())
        return E_INVALIDARG;
    UnmergeForSearch();
    int lastPos = -1;
    return i_Then(Scan(m_pRoot, pattern, FontRule(i_bsEFontName), lastPos));
}

HRESULT CKvDbText::FindStringForFontName(BSTR i_bsFindStr, BSTR i_bsEFontName, BSTR, INT* o_Index) {
    const CKvLibraryLock lock;
    if (o_Index == nullptr)
        return E_INVALIDARG;
    return SearchForFontName(i_bsFindStr, i_bsEFontName, [&](const KvFindResult& found) {
        *o_Index = found.found ? found.firstPos : -1;
        UniteGlyph();
        return S_OK;
    });
}

HRESULT CKvDbText::DeleteStringForFontName(BSTR i_bsDelStr, BSTR i_bsEFontName, BSTR,
                                           BSTR* o_bsDeleteContent) {
    const CKvLibraryLock lock;
    if (o_bsDeleteContent == nullptr)
        return E_INVALIDARG;
    return SearchForFontName(i_bsDelStr, i_bsEFontName, [&](const KvFindResult& found) {
        if (!found.found || m_pRoot->GetSelection() == nullptr) {
            UniteGlyph();
            return S_OK;
        }
        // The caller stores the returned markup: the text keeps neither its contents nor its merged state.
        SelectRange(m_pRoot->GetSelection(), found.first, found.last);
        m_pRoot->GetSelection()->KeyDelete();
        m_pRoot->Repair();
        return GetNorvFormatStr(o_bsDeleteContent);
    });
}

HRESULT CKvDbText::ReplaceFormattedString(BSTR, IKvTxtStyle*, BSTR i_bsFindStr, BSTR i_bsSourceEFontName,
                                          BSTR, BSTR i_bsReplaceStr, BSTR i_bsReplacedEFontName,
                                          BSTR i_bsReplacedCFontName, BSTR* o_bsReplacedStr) {
    const CKvLibraryLock lock;
    if (o_bsReplacedStr == nullptr)
        return E_INVALIDARG;
    return SearchForFontName(i_bsFindStr, i_bsSourceEFontName, [&](const KvFindResult& found) {
        CKvGlyphSelection* selection = m_pRoot != nullptr ? m_pRoot->GetSelection() : nullptr;
        if (!found.found || selection == nullptr) {
            UniteGlyph();
            return S_OK;
        }
        found.last->Select(CARETPOS_AUTO);
        const CComBSTR eFont(std::u16string(pravel::com::BstrView(i_bsReplacedEFontName)).c_str());
        const CComBSTR cFont(std::u16string(pravel::com::BstrView(i_bsReplacedCFontName)).c_str());
        for (char16_t c : pravel::com::BstrView(i_bsReplaceStr)) {
            GlyphAtt att;
            found.last->GetAllAttribute(att);
            // The replacement's look is the current attribute, so that the text after it keeps its own.
            GlyphAtt replaced = att;
            replaced.sEFontName = CString(eFont.m_str);
            replaced.sCFontName = CString(cFont.m_str);
            TakeCurAttribute(selection, replaced);
            CKvGlyph* glyph = m_pRoot->CreateGlyph(c, att, -1);
            if (glyph == nullptr)
                continue;
            glyph->SetAttribute(GAID_EFONTNAME, CComVariant(eFont));
            glyph->SetAttribute(GAID_CFONTNAME, CComVariant(cFont));
            selection->ProcessInsertIPSpecific(glyph);
        }
        SelectRange(selection, found.first, found.last);
        selection->KeyDelete();
        m_pRoot->Repair();
        return GetNorvFormatStr(o_bsReplacedStr);
    });
}
