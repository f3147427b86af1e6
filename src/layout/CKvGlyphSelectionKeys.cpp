// The editing keys of CKvGlyphSelection: typing, Backspace, Delete, Enter, the arrows, Home, End and Select
// All, and the insertion of composite glyphs.
#include "src/layout/CKvGlyphSelection.h"

#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The attributes that Delete pins on the glyph after the one it removes, in the order they are set. At a
// paragraph's start the spacing and the table width are pinned too, which otherwise the glyph would lose.
constexpr LONG kPinnedByDelete[] = {GAID_IFDOWNLINE,   GAID_IFMIDLINE,    GAID_IFOVERLINE, GAID_COLOR,
                                    GAID_CHEIGHTRATIO, GAID_EHEIGHTRATIO, GAID_HEIGHT,     GAID_OBLIQUEANG,
                                    GAID_CFONTNAME,    GAID_EFONTNAME,    GAID_IFOBLIQUE,  GAID_IFTHICK,
                                    GAID_CWIDFAC,      GAID_EWIDFAC,      GAID_TABLEWIDE,  GAID_XINTFAC};

CKvGlyphComp* ParentOf(CKvGlyph* glyph) {
    return KvGlyphCast<CKvGlyphComp>(glyph->GetParent());
}

// Unlinks the glyph from its parent and destroys it.
void Destroy(CKvGlyph* glyph) {
    if (CKvGlyphComp* parent = ParentOf(glyph))
        parent->Remove(glyph);
}

// The glyph a move lands on, or null when it goes nowhere.
CKvGlyph* Moved(CKvGlyph* from, CKvGlyph* to) {
    return to != nullptr && to != from ? to : nullptr;
}

// The first glyph after the given one in reading order that is not a paragraph node; null at the text's end.
// An edit keeps the look of this glyph: a paragraph node resolves to its last glyph's attributes, not to what
// the glyphs after it inherit.
CKvGlyph* NextTextGlyph(CKvGlyph* glyph) {
    CKvGlyph* next = Moved(glyph, glyph->Right(true));
    while (next != nullptr && CKvGlyphTools::IsParagraph(next))
        next = Moved(next, next->Right(true));
    return next;
}

// The attributes of the glyph after the caret as the attribute walk reaches it from the caret, through the
// paragraph nodes between them: the caret's attributes, then each node's overrides, the glyph's own last.
// Read so, the walk stays at the caret, where it meets the glyph put in after it without walking the text
// from its start again. False for a paragraph caret, while a composite is open, where the walk has not met
// the caret, or where it has met a glyph on the way (it then knows the glyph after the caret).
bool ReadOnFromCaret(const KvAttributeMemo& i_Memo, CKvGlyph* i_pCaret, const GlyphAtt& i_CaretAtt,
                     CKvGlyph* i_pNext, GlyphAtt& o_Att) {
    if (CKvGlyphTools::IsParagraph(i_pCaret) || i_Memo.IsWalking() || !i_Memo.HasMet(i_pCaret))
        return false;
    o_Att = i_CaretAtt;
    // The steps NextTextGlyph took to the glyph.
    for (CKvGlyph* node = i_pCaret->Right(true);; node = node->Right(true)) {
        if (i_Memo.HasMet(node))
            return false;
        if (const CKvGlyph::AttributeMap* own = node->GetAttributeMap())
            own->ApplyTo(o_Att);
        if (node == i_pNext)
            return true;
    }
}

// The glyphs of one row (from 1) of a paragraph, empty for a row that is gone.
std::vector<CKvGlyph*> RowGlyphs(CKvGlyphCompParagraph* paragraph, LONG row) {
    std::vector<CKvGlyph*> items;
    if (row >= 1)
        paragraph->GetRowItem(static_cast<int>(row), items);
    return items;
}

} // namespace

bool CKvGlyphSelection::HasParagraph() const {
    const auto& children = m_pChapter->GetChildList();
    return std::any_of(children.begin(), children.end(),
                       [](const CKvGlyph* child) { return CKvGlyphTools::IsParagraph(child); });
}

void CKvGlyphSelection::EnsureParagraph(bool layout) {
    if (HasParagraph())
        return;
    CKvGlyphCompParagraph* paragraph = m_pChapter->CreateParagraph();
    m_pChapter->Insert(nullptr, paragraph);
    if (layout)
        paragraph->Update();
    paragraph->Select(CARETPOS_AUTO);
}

CKvGlyph* CKvGlyphSelection::InsertionCaret() const {
    if (m_pStart != nullptr && !CKvGlyphTools::IsChapter(m_pStart))
        return m_pStart;
    // A caret on the chapter of a text that has paragraphs stands at the start of the first one.
    for (CKvGlyph* child : m_pChapter->GetChildList()) {
        if (CKvGlyphTools::IsParagraph(child))
            return child;
    }
    return nullptr;
}

bool CKvGlyphSelection::GetInheritedAttrib(CKvGlyph* caret, GlyphAtt& att) const {
    att = GlyphAtt();
    if (!CKvGlyphTools::IsParagraph(caret)) {
        caret->GetAllAttribute(att);
        return true;
    }
    // Back over the empty paragraphs before this one to the glyph before them: the text reaches the
    // paragraph's start with that glyph's attributes and the paragraph nodes' own overrides.
    std::vector<const CKvGlyph*> nodes{caret};
    CKvGlyph* before = m_pChapter->GetLeftBrother(caret);
    while (before != nullptr && before != nodes.back() && CKvGlyphTools::IsParagraph(before)) {
        nodes.push_back(before);
        before = m_pChapter->GetLeftBrother(before);
    }
    if (before != nullptr && before != nodes.back())
        before->GetAllAttribute(att);
    else
        m_pChapter->GetAllAttribute(att);
    bool plain = true;
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (const CKvGlyph::AttributeMap* own = (*node)->GetAttributeMap()) {
            own->ApplyTo(att);
            plain = false;
        }
    }
    return plain;
}

bool CKvGlyphSelection::InsertAtCaret(CKvGlyph* caret, const GlyphAtt& caretAtt, CKvGlyph* glyph,
                                      GlyphAttExt& flags) {
    CKvGlyphComp* parent =
        CKvGlyphTools::IsParagraph(caret) ? KvGlyphCast<CKvGlyphComp>(caret) : ParentOf(caret);
    // The glyph after the caret: the paragraph's first glyph for a caret at a paragraph's start.
    CKvGlyph* neighbour = NextTextGlyph(caret);
    GlyphAtt neighbourAtt;
    if (neighbour != nullptr &&
        !ReadOnFromCaret(m_pChapter->AttributeMemo(), caret, caretAtt, neighbour, neighbourAtt))
        neighbour->GetAllAttribute(neighbourAtt);
    ChangeAttribute(flags, m_CurAttExt, glyph);
    if (neighbour != nullptr)
        ChangeAttribute(flags, neighbourAtt, neighbour);
    parent->Insert(parent == caret ? nullptr : caret, glyph);
    return neighbour == nullptr;
}

void CKvGlyphSelection::KeyInsert(unsigned int code, int heightFlag) {
    m_pAnchor = nullptr;
    if (m_pChapter == nullptr)
        return;
    EnsureParagraph(m_pChapter->GetEditState());
    if (m_lSelType == SELTYPE_IP) {
        ProcessInsertIP(code, heightFlag);
    } else if (m_lSelType == SELTYPE_EXT) {
        m_lSelType = SELTYPE_IP;
        ProcessInsertExt(code, heightFlag);
    }
}

bool CKvGlyphSelection::ProcessInsertIP(unsigned int const& code, int heightFlag) {
    if (m_pChapter == nullptr)
        return false;
    CKvGlyph* caret = InsertionCaret();
    if (IsTypingTail(caret))
        return AppendToTail(code, heightFlag);
    if (caret == nullptr || (!CKvGlyphTools::IsParagraph(caret) && ParentOf(caret) == nullptr))
        return false;
    GlyphAttExt flags = m_CurAttExt;
    GlyphAtt inherited;
    const bool plain = GetInheritedAttrib(caret, inherited);
    SetChangeFlags(flags, inherited);
    CKvGlyph* glyph = m_pChapter->CreateGlyph(code, m_CurAttExt, heightFlag);
    if (glyph == nullptr)
        return false;
    const bool atEnd = InsertAtCaret(caret, inherited, glyph, flags);
    AfterInsertIP(glyph);
    RememberTail(glyph, atEnd, inherited, plain);
    return true;
}

void CKvGlyphSelection::AfterInsertIP(CKvGlyph* glyph) {
    if (m_pChapter->GetEditState()) {
        glyph->Update();
        glyph->Select(CARETPOS_AUTO);
    } else {
        SetStart(glyph);
        SetEnd(glyph);
    }
    IntCurAttExtState();
}

bool CKvGlyphSelection::IsTypingTail(const CKvGlyph* caret) const {
    if (!m_bTypingBatch || m_pTail == nullptr || caret == nullptr || caret != m_pTail->pGlyph)
        return false;
    const KvAttributeMemo& memo = m_pChapter->AttributeMemo();
    // The glyphs answer the chapter's attributes while nothing was changed outside the edit state, and walk
    // through the parts of an open composite: the tail's record holds only while neither is so.
    return memo.GetChangeCount() == m_pTail->uChanges && !memo.IsWalking() &&
           (m_pChapter->GetEditState() || m_iAttChange != 0);
}

bool CKvGlyphSelection::CanFollow(const CKvGlyph* glyph) {
    if (!glyph->IsGlyphKind(GLYPHKIND_COMP))
        return true;
    const CKvCompChar* comp = KvGlyphCast<CKvCompChar>(glyph);
    return comp != nullptr && comp->GetOpenFlag() == 0;
}

std::uint32_t CKvGlyphSelection::TailDiffer() {
    if (!m_pTail->bDifferKnown || m_pTail->uDifferEdits != m_uCurAttEdits) {
        m_pTail->uDiffer = GlyphAttExt::DifferFlags(m_CurAttExt, m_pTail->att, 0.0);
        m_pTail->bDifferKnown = true;
        m_pTail->uDifferEdits = m_uCurAttEdits;
    }
    return m_pTail->uDiffer;
}

void CKvGlyphSelection::LinkAtTail(CKvGlyph* glyph) {
    // What InsertAtCaret does after a caret with no glyph after it: the flags against the attributes the
    // caret hands on, the changed ones set on the new glyph.
    const bool known = m_pTail->bDifferKnown && m_pTail->uDifferEdits == m_uCurAttEdits;
    if (const std::uint32_t differ = known ? m_pTail->uDiffer : TailDiffer(); differ != 0)
        SetOverrides(differ, m_CurAttExt, glyph);
    CKvGlyph* caret = m_pTail->pGlyph;
    KvAttributeMemo& memo = m_pChapter->AttributeMemo();
    m_pTail->pParent->Insert(caret, glyph, memo);
    // A memo that walked up to the caret takes the step onto the new glyph; one that has not started stays
    // so, and the glyphs resolve through it once something asks.
    memo.MeetAfterFrontier(caret, glyph);
    if (const CKvGlyph::AttributeMap* own = glyph->GetAttributeMap()) {
        own->ApplyTo(m_pTail->att);
        // Only the fields the glyph overrides changed at the tail: the others compare as they did.
        for (std::uint32_t mask = own->GetMask(); mask != 0; mask &= mask - 1) {
            const auto id = static_cast<LONG>(__builtin_ctz(mask));
            const int flag = GlyphAttExt::FlagOfId(id);
            if (flag < 0)
                continue;
            const std::uint32_t bit = 1u << flag;
            m_pTail->uDiffer = m_CurAttExt.IsFieldDiffer(m_pTail->att, id, 0.0) ? m_pTail->uDiffer | bit
                                                                                : m_pTail->uDiffer & ~bit;
        }
    }
    m_pTail->pGlyph = glyph;
    m_pTail->uChanges = memo.GetChangeCount();
}

bool CKvGlyphSelection::AppendToTail(unsigned int code, int heightFlag) {
    CKvGlyph* glyph = m_pChapter->CreateGlyph(code, m_CurAttExt, heightFlag);
    if (glyph == nullptr)
        return false;
    LinkAtTail(glyph);
    AfterInsertIP(glyph);
    return true;
}

void CKvGlyphSelection::KeyInsertRun(std::u16string_view units, int heightFlag) {
    std::size_t index = 0;
    while (index < units.size()) {
        if (const std::size_t typed = AppendRunToTail(units.substr(index), heightFlag); typed != 0) {
            index += typed;
            continue;
        }
        // The key's way finds the tail for the units that follow.
        KeyInsert(units[index++], heightFlag);
    }
}

std::size_t CKvGlyphSelection::AppendRunToTail(std::u16string_view units, int heightFlag) {
    // KeyInsert's steps for an insertion point with a paragraph, each unit then typed after the one before;
    // the selection, the caret and the flags of the current attribute end as the last key leaves them.
    if (m_pChapter == nullptr || m_lSelType != SELTYPE_IP || !IsTypingTail(InsertionCaret()))
        return 0;
    m_pAnchor = nullptr;
    const KvAttributeMemo& memo = m_pChapter->AttributeMemo();
    CKvGlyph* last = nullptr;
    std::size_t typed = 0;
    for (const WCHAR unit : units) {
        // Only what a glyph's maker does could have changed the tree since the last step.
        if (memo.GetChangeCount() != m_pTail->uChanges)
            break;
        ++typed;
        if (CKvGlyph* glyph = m_pChapter->CreateGlyph(unit, m_CurAttExt, heightFlag)) {
            LinkAtTail(glyph);
            last = glyph;
        }
    }
    if (last != nullptr)
        AfterInsertIP(last);
    return typed;
}

void CKvGlyphSelection::PinCurAttribute(CKvGlyph* glyph, LONG id) {
    if (glyph == nullptr)
        return;
    const bool tail = IsTypingTail(glyph);
    glyph->SetAttributeFrom(id, m_CurAttExt);
    const CKvGlyph::AttributeMap* own = glyph->GetAttributeMap();
    if (!tail || own == nullptr)
        return;
    // The tail's attributes are its own overrides over those before it: the new one replaces its value.
    own->ApplyTo(m_pTail->att, id);
    m_pTail->uChanges = m_pChapter->AttributeMemo().GetChangeCount();
    m_pTail->bDifferKnown = false;
}

void CKvGlyphSelection::RememberTail(CKvGlyph* glyph, bool atEnd, const GlyphAtt& inherited, bool plain) {
    if (m_pTail != nullptr)
        m_pTail->pGlyph = nullptr;
    if (!m_bTypingBatch || m_pTail == nullptr || !atEnd || !plain || !CanFollow(glyph))
        return;
    CKvGlyphComp* parent = ParentOf(glyph);
    if (parent == nullptr || !CKvGlyphTools::IsParagraph(parent) || m_pChapter->AttributeMemo().IsWalking() ||
        (!m_pChapter->GetEditState() && m_iAttChange == 0))
        return;
    // The walk meets the glyph right after the caret it was typed at: the caret's attributes with the
    // glyph's own overrides.
    m_pTail->att = inherited;
    if (const CKvGlyph::AttributeMap* own = glyph->GetAttributeMap())
        own->ApplyTo(m_pTail->att);
    m_pTail->bDifferKnown = false;
    m_pTail->pGlyph = glyph;
    m_pTail->pParent = parent;
    m_pTail->uChanges = m_pChapter->AttributeMemo().GetChangeCount();
}

bool CKvGlyphSelection::ProcessInsertExt(unsigned int const& code, int heightFlag) {
    if (m_pChapter == nullptr)
        return false;
    GlyphAttExt current = m_CurAttExt;
    CKvGlyph* glyph = m_pChapter->CreateGlyph(code, current, heightFlag);
    if (glyph == nullptr)
        return false;
    if (m_pStart != nullptr && m_pStart->GetAttributeMap() != nullptr) {
        for (const auto& [id, value] : *m_pStart->GetAttributeMap())
            glyph->SetAttribute(id, value);
    }
    ChangeAttribute(current, current, glyph);
    ReplaceRange(glyph);
    return true;
}

void CKvGlyphSelection::ReplaceRange(CKvGlyph* glyph) {
    ClearRange();
    if (HasParagraph() && m_pStart != nullptr && !CKvGlyphTools::IsChapter(m_pStart)) {
        // The glyph goes where the range began, into the start glyph's own paragraph.
        CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(m_pStart);
        if (CKvGlyph* next = NextTextGlyph(m_pStart);
            next != nullptr && glyph->GetAttributeMap() != nullptr) {
            GlyphAtt nextAtt;
            next->GetAllAttribute(nextAtt);
            for (const auto& [id, value] : *glyph->GetAttributeMap()) {
                if (GlyphAtt::TypeOfId(id) != VT_EMPTY && !nextAtt.IsValueEqual(id, value)) {
                    CComVariant own;
                    nextAtt.GetValue(id, &own);
                    next->SetAttribute(id, own);
                }
            }
        }
        paragraph->Insert(m_pStart, glyph);
    } else {
        SelectGlyph(m_pChapter);
        CKvGlyphCompParagraph* paragraph = m_pChapter->CreateParagraph();
        m_pChapter->Insert(nullptr, paragraph);
        paragraph->Insert(nullptr, glyph);
    }
    glyph->Update();
    glyph->Select(CARETPOS_AUTO);
}

void CKvGlyphSelection::ClearRange() {
    m_pAnchor = nullptr;
    CKvGlyphRange::ClearRange();
}

void CKvGlyphSelection::KeyBackSpace() {
    m_pAnchor = nullptr;
    if (m_pChapter == nullptr)
        return;
    if (m_lSelType == SELTYPE_IP) {
        ProcessBackSpaceIP();
    } else if (m_lSelType == SELTYPE_EXT) {
        m_lSelType = SELTYPE_IP;
        ClearRange();
        m_pChapter->Update();
        if (m_pStart != nullptr)
            m_pStart->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    }
}

bool CKvGlyphSelection::ProcessBackSpaceIP() {
    CKvGlyph* caret = m_pStart;
    if (m_pChapter == nullptr || caret == nullptr || CKvGlyphTools::IsChapter(caret))
        return false;
    const auto& paragraphs = m_pChapter->GetChildList();
    if (!paragraphs.empty() && caret == paragraphs.front())
        return false;
    CKvGlyph* left = caret->Left(false);
    CKvGlyph* right = caret->Right(false);
    // The glyph after the deleted one takes over the overrides that its look depended on.
    if (right != caret && caret->GetAttributeMap() != nullptr) {
        for (const auto& [id, value] : *caret->GetAttributeMap()) {
            if (id == GAID_RATIO || id < 0 || id >= kGlyphAttIdCount)
                continue;
            if (right->GetAttributeInMap(id, nullptr) != 0)
                right->SetAttribute(id, value);
        }
    }
    if (CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(caret)) {
        // A paragraph break: the paragraph's glyphs follow the glyph before the caret.
        CKvGlyphComp* target = CKvGlyphTools::GetParagraph(left);
        if (target == nullptr || target == paragraph)
            return false;
        if (!paragraph->GetChildList().empty())
            target->TakeChildren(paragraph, paragraph->GetChildList().front(), left);
        m_pChapter->Remove(paragraph);
        left->Update();
        left->Select(CARETPOS_AUTO);
        return true;
    }
    if (left == caret)
        return true;
    Destroy(caret);
    left->Update();
    left->Select(CARETPOS_AUTO);
    CKvGlyph* next = CKvGlyphTools::IsParagraph(left) ? Moved(left, left->Right(true)) : nullptr;
    if (next != nullptr) {
        PatchCurAttExt(left, next);
    } else {
        GlyphAttExt att;
        left->GetAllAttribute(att);
        SetCurAttExt(att);
    }
    return true;
}

void CKvGlyphSelection::KeyDelete() {
    m_pAnchor = nullptr;
    if (m_pChapter == nullptr)
        return;
    if (m_lSelType == SELTYPE_IP) {
        ProcessDeleteIP();
    } else if (m_lSelType == SELTYPE_EXT) {
        m_lSelType = SELTYPE_IP;
        ClearRange();
        m_pChapter->Update();
        CKvGlyph* caret = m_pStart;
        if (caret == nullptr || CKvGlyphTools::IsChapter(caret))
            caret = HasParagraph() ? m_pChapter->Right(true) : m_pChapter;
        caret->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    }
}

void CKvGlyphSelection::PinAttributes(CKvGlyph* glyph, const LONG* ids, std::size_t count) {
    GlyphAtt att;
    glyph->GetAllAttribute(att);
    for (std::size_t i = 0; i < count; ++i) {
        CComVariant value;
        att.GetValue(ids[i], &value);
        glyph->SetAttribute(ids[i], value);
    }
}

bool CKvGlyphSelection::ProcessDeleteIP() {
    CKvGlyph* caret = m_pStart;
    if (m_pChapter == nullptr || caret == nullptr || CKvGlyphTools::IsChapter(caret))
        return false;
    CKvGlyph* next = caret->Right(false);
    if (next == caret)
        return false;
    CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(caret);
    if (paragraph == nullptr)
        return false;
    const auto& paragraphs = m_pChapter->GetChildList();
    const bool lastParagraph = paragraphs.back() == paragraph;
    bool join = false;
    if (caret == paragraph) {
        // A laid-out paragraph has rows exactly when it has glyphs; the glyphs are asked, as the row vectors
        // are stale until the next layout. The glyph after the deleted one keeps its look, in a text of one
        // paragraph as in a longer one.
        if (!paragraph->GetChildList().empty()) {
            CKvGlyph* first = paragraph->GetChildList().front();
            CKvGlyph* following = paragraph->GetRightBrother(first);
            if (following != nullptr)
                PinAttributes(following, kPinnedByDelete, std::size(kPinnedByDelete));
            paragraph->Remove(first);
            if (following != nullptr)
                following->Update();
            if (paragraphs.size() > 1)
                paragraph->Update();
            paragraph->Select(CARETPOS_AUTO);
            return true;
        }
        if (lastParagraph)
            return false;
        join = true;
    } else if (caret != paragraph->GetChildList().back() || lastParagraph) {
        if (CKvGlyph* after = NextTextGlyph(next))
            PinAttributes(after, kPinnedByDelete, std::size(kPinnedByDelete));
        Destroy(next);
        m_pChapter->Update();
        caret->Select(CARETPOS_AUTO);
        return true;
    } else {
        join = true;
    }
    if (!join)
        return false;
    auto it = m_pChapter->FindChild(paragraph);
    CKvGlyphComp* following = it != paragraphs.end() && std::next(it) != paragraphs.end()
                                  ? KvGlyphCast<CKvGlyphComp>(*std::next(it))
                                  : nullptr;
    if (following == nullptr)
        return false;
    AppendChildren(following, paragraph);
    // The emptied paragraph is taken out of the text and destroyed; the caret is selected again, as after
    // every other deletion, so that no end of the selection stays on the destroyed paragraph.
    m_pChapter->Remove(following);
    m_pChapter->Update();
    caret->Select(CARETPOS_AUTO);
    return true;
}

void CKvGlyphSelection::KeyEnter() {
    m_pAnchor = nullptr;
    if (m_pChapter == nullptr)
        return;
    if (!HasParagraph()) {
        EnsureParagraph(false);
        ProcessEnterIP();
    } else if (m_lSelType == SELTYPE_IP) {
        ProcessEnterIP();
    } else if (m_lSelType == SELTYPE_EXT) {
        m_lSelType = SELTYPE_IP;
        ProcessEnterExt();
    }
}

bool CKvGlyphSelection::ProcessEnterIP() {
    if (m_pChapter == nullptr)
        return false;
    CKvGlyph* caret = InsertionCaret();
    CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(caret);
    if (paragraph == nullptr)
        return false;
    const bool tail = IsTypingTail(caret);
    // The new paragraph asks for the caret's attributes, which the tail holds.
    CKvGlyphCompParagraph* created = m_pChapter->CreateParagraph();
    if (m_pTail != nullptr)
        m_pTail->pGlyph = nullptr;
    // The glyphs after the caret, all of them for a caret at the paragraph's start.
    const auto& glyphs = paragraph->GetChildList();
    auto from = glyphs.begin();
    if (caret != paragraph) {
        from = paragraph->FindChild(caret);
        if (from != glyphs.end())
            ++from;
    }
    if (from != glyphs.end())
        created->TakeChildren(paragraph, *from, nullptr);
    if (!created->GetChildList().empty()) {
        // The new paragraph's first glyph carries what the glyph before the caret shows apart from the text,
        // but for the attributes it overrides itself: those it keeps.
        CKvGlyph* first = created->GetChildList().front();
        GlyphAttExt flags;
        m_pChapter->GetAllAttribute(flags);
        SetAttributeChangeFlag(flags);
        if (const CKvGlyph::AttributeMap* own = first->GetAttributeMap()) {
            for (const auto& entry : *own) {
                if (const int flag = GlyphAttExt::FlagOfId(entry.first); flag >= 0)
                    flags.bChangeFlag[flag] = 1;
            }
        }
        GlyphAtt caretAtt;
        caret->GetAllAttribute(caretAtt);
        ChangeAttribute(flags, caretAtt, first);
    }
    m_pChapter->Insert(paragraph, created);
    m_pChapter->Update();
    created->Select(CARETPOS_AUTO);
    if (tail && created->GetChildList().empty() && created->GetAttributeMap() == nullptr) {
        // A break at the tail: the walk passes the new paragraph, which overrides nothing, and typing goes
        // on at its start with the attributes the tail handed on.
        m_pTail->pGlyph = created;
        m_pTail->pParent = created;
        m_pTail->uChanges = m_pChapter->AttributeMemo().GetChangeCount();
    }
    return true;
}

bool CKvGlyphSelection::ProcessEnterExt() {
    ClearRange();
    m_pChapter->Update();
    CKvGlyph* caret = m_pStart;
    if (caret == nullptr || CKvGlyphTools::IsChapter(caret))
        caret = HasParagraph() ? m_pChapter->Right(true) : m_pChapter;
    caret->Select(CARETPOS_AUTO);
    m_lSelType = SELTYPE_IP;
    ChangeCurAttExtSelIP();
    if (!HasParagraph())
        EnsureParagraph(false);
    ProcessEnterIP();
    return true;
}

void CKvGlyphSelection::ExtendRange(Step step, Step collapse, bool startFirst) {
    CKvGlyph* caret = m_Caret.GetGlyph();
    const auto moveStart = [&] {
        m_pStart = (m_pStart->*step)(false);
        SetCaretPosByItem(m_pStart, CARETPOS_BEFORE);
    };
    const auto moveEnd = [&] {
        m_pEnd = (m_pEnd->*step)(false);
        SetCaretPosByItem(m_pEnd, CARETPOS_AFTER);
    };
    if ((startFirst ? m_pStart : m_pEnd) == caret)
        startFirst ? moveStart() : moveEnd();
    else if ((startFirst ? m_pEnd : m_pStart) == caret)
        startFirst ? moveEnd() : moveStart();
    // A range moved past itself collapses onto its end glyph.
    if ((m_pEnd->*collapse)(false) == m_pStart) {
        m_pStart = m_pEnd;
        SetCaretPosByItem(m_pStart, CARETPOS_AFTER);
    }
    ChangeCurAttExtSelExt();
}

void CKvGlyphSelection::StepLeft(LONG const& type) {
    if (m_pStart == nullptr)
        return;
    if (type == SELTYPE_IP && (m_lSelType == SELTYPE_IP || m_lSelType == SELTYPE_EXT)) {
        m_pStart->Left(false)->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    } else if (type == SELTYPE_EXT && m_lSelType == SELTYPE_IP) {
        SetCaretPosByItem(m_pStart, CARETPOS_BEFORE);
        ChangeCurAttExtSelExt();
    } else if (type == SELTYPE_EXT && m_lSelType == SELTYPE_EXT && m_pEnd != nullptr) {
        // A range of one glyph gives up its end when the caret stands after it: it collapses again.
        ExtendRange(&CKvGlyph::Left, &CKvGlyph::Right, m_pStart != m_pEnd || !CaretStandsAfter());
    }
    m_lSelType = type;
}

void CKvGlyphSelection::StepRight(LONG const& type) {
    if (m_pStart == nullptr)
        return;
    if (type == SELTYPE_IP && m_lSelType == SELTYPE_IP) {
        m_pStart->Right(false)->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    } else if (type == SELTYPE_IP && m_lSelType == SELTYPE_EXT && m_pEnd != nullptr) {
        m_pEnd->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    } else if (type == SELTYPE_EXT && m_lSelType == SELTYPE_IP) {
        CKvGlyph* next = m_pStart->Right(false);
        m_pStart = next;
        m_pEnd = next;
        SetCaretPosByItem(next, CARETPOS_AFTER);
        ChangeCurAttExtSelExt();
    } else if (type == SELTYPE_EXT && m_lSelType == SELTYPE_EXT && m_pEnd != nullptr) {
        // A range of one glyph gives up its start when the caret stands before it: it collapses again.
        ExtendRange(&CKvGlyph::Right, &CKvGlyph::Right, m_pStart == m_pEnd && !CaretStandsAfter());
    }
    m_lSelType = type;
}

void CKvGlyphSelection::StepUp(LONG const& type) {
    if (m_pStart == nullptr)
        return;
    if (type == SELTYPE_IP && m_lSelType == SELTYPE_IP) {
        m_pStart->Up(false)->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    } else if (type == SELTYPE_IP && m_lSelType == SELTYPE_EXT) {
        m_pStart->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    } else if (type == SELTYPE_EXT && m_lSelType == SELTYPE_IP) {
        m_pStart = m_pStart->Up(false);
        SetCaretPosByItem(m_pStart, CARETPOS_AFTER);
        ChangeCurAttExtSelExt();
    } else if (type == SELTYPE_EXT && m_lSelType == SELTYPE_EXT && m_pEnd != nullptr) {
        ExtendRange(&CKvGlyph::Up, &CKvGlyph::Down, false);
    }
    m_lSelType = type;
}

void CKvGlyphSelection::StepDown(LONG const& type) {
    if (m_pStart == nullptr)
        return;
    if (type == SELTYPE_IP && m_lSelType == SELTYPE_IP) {
        m_pStart->Down(false)->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    } else if (type == SELTYPE_IP && m_lSelType == SELTYPE_EXT && m_pEnd != nullptr) {
        m_pEnd->Select(CARETPOS_AUTO);
        ChangeCurAttExtSelIP();
    } else if (type == SELTYPE_EXT && m_lSelType == SELTYPE_IP && m_pEnd != nullptr) {
        m_pEnd = m_pEnd->Down(false);
        SetCaretPosByItem(m_pEnd, CARETPOS_AFTER);
        ChangeCurAttExtSelExt();
    } else if (type == SELTYPE_EXT && m_lSelType == SELTYPE_EXT && m_pEnd != nullptr) {
        ExtendRange(&CKvGlyph::Down, &CKvGlyph::Down, false);
    }
    m_lSelType = type;
}

CKvGlyph* CKvGlyphSelection::RowEnd(CKvGlyphCompParagraph* paragraph, LONG row) {
    const std::vector<CKvGlyph*> items = RowGlyphs(paragraph, row);
    return items.empty() ? nullptr : items.back();
}

void CKvGlyphSelection::KeyHome(LONG const& type) {
    m_pAnchor = nullptr;
    CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(m_pStart);
    if (paragraph == nullptr)
        return;
    const LONG row = m_pStart == paragraph ? 0 : paragraph->GetRowOrder(m_pStart);
    const std::vector<CKvGlyph*> firstRow = row == 1 ? RowGlyphs(paragraph, 1) : std::vector<CKvGlyph*>();
    if (!firstRow.empty()) {
        CKvGlyph* first = firstRow.front();
        if (type == SELTYPE_IP) {
            first->Left(false)->Select(CARETPOS_AUTO);
        } else if (type == SELTYPE_EXT) {
            m_pStart = first;
            SetCaretPosByItem(first, CARETPOS_BEFORE);
        }
    } else if (CKvGlyph* previous = row > 1 ? RowEnd(paragraph, row - 1) : nullptr) {
        // The caret stands at the start of the row, drawn at the glyph after the previous row's last.
        if (type == SELTYPE_IP)
            previous->Select(CARETPOS_AUTO);
        else if (type == SELTYPE_EXT)
            m_pStart = previous;
        if (type == SELTYPE_IP || type == SELTYPE_EXT)
            SetCaretPosByItem(previous, CARETPOS_NEXT);
    }
    m_lSelType = type;
}

void CKvGlyphSelection::KeyEnd(LONG const& type) {
    m_pAnchor = nullptr;
    CKvGlyph* from = type == SELTYPE_EXT ? m_pEnd : m_pStart;
    CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(from);
    if (paragraph == nullptr)
        return;
    if (from == paragraph && !paragraph->GetChildList().empty())
        from = paragraph->GetChildList().front();
    CKvGlyph* last = RowEnd(paragraph, paragraph->GetRowOrder(from));
    if (last == nullptr)
        return;
    if (type == SELTYPE_EXT)
        m_pEnd = last;
    else
        last->Select(CARETPOS_AUTO);
    SetCaretPosByItem(last, CARETPOS_AFTER);
    m_lSelType = type;
}

void CKvGlyphSelection::SelectAll() {
    if (m_pChapter == nullptr)
        return;
    CKvGlyphCompParagraph* first = nullptr;
    CKvGlyphCompParagraph* last = nullptr;
    for (CKvGlyph* child : m_pChapter->GetChildList()) {
        if (CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child)) {
            first = first != nullptr ? first : paragraph;
            last = paragraph;
        }
    }
    if (first == nullptr)
        return;
    m_pStart = first->GetChildList().empty() ? first : first->GetChildList().front();
    m_pEnd = last->GetChildList().empty() ? last : last->GetChildList().back();
    m_lSelType = SELTYPE_EXT;
}

template <class Make>
void CKvGlyphSelection::InsertBuilt(Make make) {
    m_pAnchor = nullptr;
    if (m_pChapter == nullptr)
        return;
    EnsureParagraph(true);
    if (m_lSelType != SELTYPE_IP && m_lSelType != SELTYPE_EXT)
        return;
    const GlyphAtt att = m_CurAttExt;
    const bool replace = m_lSelType == SELTYPE_EXT;
    m_lSelType = SELTYPE_IP;
    if (CKvGlyph* glyph = make(att)) {
        if (replace)
            ProcessInsertExtSpecific(glyph);
        else
            ProcessInsertIPSpecific(glyph);
    }
}

bool CKvGlyphSelection::ProcessInsertIPSpecific(CKvGlyph* glyph) {
    CKvGlyph* caret = m_pChapter != nullptr ? InsertionCaret() : nullptr;
    if (caret == nullptr || (!CKvGlyphTools::IsParagraph(caret) && ParentOf(caret) == nullptr)) {
        delete glyph;
        return false;
    }
    if (IsTypingTail(caret)) {
        // After the tail no glyph follows and its attributes are at hand: the glyph takes what the current
        // attribute changes from them, as InsertAtCaret would give it.
        LinkAtTail(glyph);
        glyph->Update();
        glyph->Select(CARETPOS_AUTO);
        IntCurAttExtState();
        if (!CanFollow(glyph))
            m_pTail->pGlyph = nullptr;
        return true;
    }
    GlyphAttExt flags = m_CurAttExt;
    GlyphAtt inherited;
    const bool plain = GetInheritedAttrib(caret, inherited);
    SetChangeFlags(flags, inherited);
    const bool atEnd = InsertAtCaret(caret, inherited, glyph, flags);
    glyph->Update();
    glyph->Select(CARETPOS_AUTO);
    IntCurAttExtState();
    RememberTail(glyph, atEnd, inherited, plain);
    return true;
}

bool CKvGlyphSelection::ProcessInsertExtSpecific(CKvGlyph* glyph) {
    if (m_pChapter == nullptr) {
        delete glyph;
        return false;
    }
    if (m_pStart != nullptr && m_pStart->GetAttributeMap() != nullptr) {
        for (const auto& [id, value] : *m_pStart->GetAttributeMap())
            glyph->SetAttribute(id, value);
    }
    ReplaceRange(glyph);
    return true;
}

void CKvGlyphSelection::KeyInsertSpecific(CString token) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateSpecificGlyph(token, att); });
}

void CKvGlyphSelection::KeyInsertFraction(CString up, CString down, double ratio, int type) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateFraction(up, down, ratio, type, att); });
}

void CKvGlyphSelection::KeyInsertDeviation(CString up, CString down, double ratio, int type) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateDeviation(up, down, ratio, type, att); });
}

void CKvGlyphSelection::KeyInsertSuper(CString up, CString down, int type) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateSuper(up, down, type, att); });
}

void CKvGlyphSelection::KeyInsertRough(RoughGlyphInfo info) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateRough(info, att); });
}

void CKvGlyphSelection::KeyInsertRough2(RoughGlyphInfo2 info) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateRough2(info, att); });
}

void CKvGlyphSelection::KeyInsertSpecial(SpecialGlyphInfo info) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateSpecial(info, att); });
}

void CKvGlyphSelection::KeyInsertTol(TolGlyphInfo info) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateTol(info, att); });
}

void CKvGlyphSelection::KeyInsertWeld(WeldGlyphInfo info) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateWeld(info, att); });
}

void CKvGlyphSelection::KeyInsertGeoTol(GeoTolGlyphInfo info) {
    InsertBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateGeoTol(info, att); });
}
