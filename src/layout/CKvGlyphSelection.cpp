/*
 * Holds a text's selection and caret: it places the caret from glyph geometry, converts between
 * glyph pointers and character indexes, and carries the state of a reader's typing batch. The
 * start and end glyphs are the shared state. SetStart and SetEnd reset the selection type, so code
 * that wants a range sets the type after them. Outside a batch a selected glyph goes through
 * ResetCaretPos and SetCaretPosByItem at once. Inside one, SelectInBatch only notes the glyph, and
 * PlaceBatchCaret does the work once the text is laid out.
 */
#include "src/layout/CKvGlyphSelection.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/layout/CKvTxtUndo.h"

#include <algorithm>
#include <cstring>

namespace {

// The caret height is kept when the computed one is not above this.
constexpr double kMinCaretHeight = 1e-20;
// A paragraph break counts as two characters of the host's edit control.
constexpr LONG kParagraphBreakLength = 2;

} // namespace

CKvGlyphSelection::CKvGlyphSelection() : CKvGlyphSelection(nullptr) {}

CKvGlyphSelection::CKvGlyphSelection(CKvGlyphCompChapter* chapter) : m_pChapter(chapter) {
    if (m_pChapter != nullptr) {
        double x = 0.0;
        double y = 0.0;
        m_pChapter->GetRootPos(x, y);
        m_Caret.SetLogCaretPos(x, y);
    }
}

// The undo object was given a pointer to this selection, so it goes first, while the other members
// still exist. The clipboard list holds plain pointers to its copies, which need an explicit
// destruction.
CKvGlyphSelection::~CKvGlyphSelection() {
    m_pUndo.reset();
    ClearClipBoard();
}

// Making the object has a lasting effect: Park refuses a selection that has one, so code that only
// wants to look should not call this.
CKvTxtUndo* CKvGlyphSelection::GetUndo() {
    if (m_pUndo == nullptr) {
        m_pUndo = std::make_unique<CKvTxtUndo>();
        m_pUndo->SetSelection(this);
    }
    return m_pUndo.get();
}

// The type falls back to SELTYPE_IP even when the glyph is unchanged, so a caller building a range
// assigns SELTYPE_EXT after both setters.
void CKvGlyphSelection::SetStart(CKvGlyph* glyph) {
    CKvGlyphRange::SetStart(glyph);
    m_lSelType = SELTYPE_IP;
}

void CKvGlyphSelection::SetEnd(CKvGlyph* glyph) {
    CKvGlyphRange::SetEnd(glyph);
    m_lSelType = SELTYPE_IP;
}

POINT CKvGlyphSelection::GetCaretPos() const {
    return POINT{m_Caret.GetScrX(), m_Caret.GetScrY()};
}

void CKvGlyphSelection::SetCaretPos(POINT const& pt) {
    m_Caret.SetScrCaretPos(pt);
}

void CKvGlyphSelection::GetIfGenerateDisplayData(int* o_piFlag) const {
    if (o_piFlag != nullptr)
        *o_piFlag = m_iGenDispData;
}

void CKvGlyphSelection::GetIsAttChange(int* o_piFlag) const {
    if (o_piFlag != nullptr)
        *o_piFlag = m_iAttChange;
}

// Starts from the glyph's root position and shifts it by the type. The glyph and the type are
// remembered along with the point, because later moves ask CaretStandsAfter which side of the
// glyph the caret is on. A null glyph leaves the caret as it was.
void CKvGlyphSelection::SetCaretPosByItem(CKvGlyph* glyph, unsigned int const& type) {
    if (glyph == nullptr)
        return;
    double x = 0.0;
    double y = 0.0;
    glyph->GetRootPos(x, y);
    CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(glyph);
    if (paragraph != nullptr && paragraph->IsColumnLayout()) {
        PlaceInColumn(glyph, paragraph, type, x, y);
    } else if (type == CARETPOS_AFTER) {
        const double advance = glyph->GetAdvance();
        // Without a paragraph the ratio is 0, which cancels the advance and leaves the caret at
        // the glyph's own root position. With an advance of 10, a paragraph ratio of 0.8 and a
        // chapter ratio of 1.5 the caret moves right by 12.
        const double paragraphPress = paragraph != nullptr ? paragraph->GetXPressRatio() : 0.0;
        const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(glyph);
        const double chapterPress = chapter != nullptr ? chapter->GetYPressRatio() : 1.0;
        x += advance * paragraphPress * chapterPress;
    } else if (type == CARETPOS_NEXT && paragraph != nullptr) {
        // A glyph with no right brother keeps its own root position here, which is why
        // ResetCaretPos picks CARETPOS_AFTER for the last glyph of a paragraph.
        CKvGlyph* next = paragraph->GetRightBrother(glyph);
        if (next != nullptr)
            next->GetRootPos(x, y);
    }
    m_Caret.SetGlyph(glyph);
    m_Caret.SetLogCaretPos(x, y);
    m_uCaretPlace = type;
}

// On entry x and y hold the glyph's root position, and a case that does not apply leaves them so.
// The paragraph node is tested first, so its caret point does not depend on the type.
void CKvGlyphSelection::PlaceInColumn(CKvGlyph* glyph, CKvGlyphCompParagraph* paragraph, unsigned int type,
                                      double& x, double& y) {
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(glyph);
    if (glyph == paragraph) {
        // The start of a paragraph is the top of its first column, which lies at the right.
        if (!paragraph->GetChildList().empty())
            paragraph->GetChildList().front()->GetRootPos(x, y);
    } else if (type == CARETPOS_AFTER && chapter != nullptr) {
        // After a glyph of a column is below it, at the foot of its cell, where the cell under it starts: the
        // glyph's band down the column runs from its cell's top over its step.
        double rx = 0.0;
        double ry = 0.0;
        glyph->GetRelativePos(rx, ry);
        // The height is subtracted because y falls going down the column. With y 100, a highlight
        // top of 8, a relative y of 5, a height of 10 and a ratio of 0.5, the caret lands at 100 +
        // 8 - 5 - 5 = 98.
        y += glyph->GetHighlightTop() - ry - glyph->GetHighlightHeight() * chapter->GetYPressRatio();
    } else if (type == CARETPOS_NEXT) {
        if (CKvGlyph* next = paragraph->GetRightBrother(glyph))
            next->GetRootPos(x, y);
    }
}

// The end glyph decides the place; the start glyph stands in for a null end and otherwise matters
// only in the row-start case of CARETPOS_AUTO.
void CKvGlyphSelection::ResetCaretPos(CKvGlyph* start, CKvGlyph* end, eCaretPosType type) {
    CKvGlyph* glyph = end != nullptr ? end : start;
    if (glyph == nullptr)
        return;
    unsigned int chosen = static_cast<unsigned int>(type);
    if (type == CARETPOS_AUTO) {
        const CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(glyph);
        if (CKvGlyphTools::IsChapter(glyph) || CKvGlyphTools::IsParagraph(glyph)) {
            chosen = CARETPOS_BEFORE;
        } else if (paragraph == nullptr) {
            chosen = CARETPOS_AFTER;
        } else if (paragraph->IsRowEndItem(glyph)) {
            // The row end is tested before the row start, so a glyph alone in its row counts as a
            // row end. Inside a paragraph the caret then goes to the following glyph, at the start
            // of the next row, instead of staying behind the last glyph.
            chosen = paragraph->IsParaEndItem(glyph) ? CARETPOS_AFTER : CARETPOS_NEXT;
        } else if (paragraph->IsRowStartItem(glyph)) {
            const CKvGlyphCompParagraph* startParagraph = CKvGlyphTools::GetParagraph(start);
            // A range that begins at the last glyph of a paragraph and ends at the first glyph of
            // a row puts the caret before that end glyph; otherwise it goes after it.
            chosen = startParagraph != nullptr && startParagraph->IsParaEndItem(start) ? CARETPOS_BEFORE
                                                                                       : CARETPOS_AFTER;
        } else {
            chosen = CARETPOS_AFTER;
        }
    }
    SetCaretPosByItem(glyph, chosen);
}

// The chapter node takes the text height without the press ratio, an empty paragraph takes it with
// the ratio, and a filled paragraph uses its first glyph. With a text height of 5, a paper scale
// of 2 and a ratio of 0.8, that is 10 for the chapter and 8 for an empty paragraph.
LONG CKvGlyphSelection::GetCaretHeight() {
    if (m_pStart == nullptr)
        return m_Caret.GetHeight();
    const CKvGlyphCompChapter* chapter =
        m_pChapter != nullptr ? m_pChapter : CKvGlyphTools::GetChapter(m_pStart);
    const double textHeight = chapter != nullptr ? chapter->GetTxtHeight() * chapter->GetPaperScale() : 0.0;
    const double press = chapter != nullptr ? chapter->GetYPressRatio() : 1.0;
    double height = 0.0;
    if (CKvGlyphTools::IsChapter(m_pStart)) {
        height = textHeight;
    } else if (const CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(m_pStart)) {
        height = paragraph->GetChildList().empty() ? textHeight * press
                                                   : paragraph->GetChildList().front()->GetHeight() * press;
    } else {
        height = m_pStart->GetHeight() * press;
    }
    // Without a chapter the text height is 0, and storing that would give a caret of no height, so
    // the last usable height stays.
    if (height > kMinCaretHeight)
        m_Caret.SetCaretHeight(height);
    return m_Caret.GetHeight();
}

int CKvGlyphSelection::GetCaretOnEdgeState(LONG const& edge) {
    if (m_pStart == nullptr)
        return 0;
    if (CKvGlyphTools::IsChapter(m_pStart))
        return 1;
    CKvGlyphComp* parent = KvGlyphCast<CKvGlyphComp>(m_pStart->GetParent());
    // In a vertical text the top and bottom are the ends of the reading order, the left edge the last
    // column and the right edge the first.
    static constexpr LONG kColumnEdge[] = {0, 3, 4, 2, 1};
    // In a vertical text the top edge (1) becomes 3, since moving up goes back along the reading
    // order, and the right edge (4) becomes 1, the row before. The range check also keeps other
    // values from indexing past the table; they reach the default case and give 0.
    const LONG side = IsColumnText() && edge >= 1 && edge <= 4 ? kColumnEdge[edge] : edge;
    switch (side) {
    case 1:
    case 2: {
        CKvGlyph* brother = parent == nullptr ? nullptr
                            : side == 1       ? parent->GetUpBrother(m_pStart)
                                              : parent->GetDownBrother(m_pStart);
        // A brother equal to the glyph itself means there is no other row to go to, the same as a
        // null one.
        return brother == nullptr || brother == m_pStart ? 1 : 0;
    }
    // The left edge mirrors the right one: nothing lies before the caret glyph.
    case 3:
        return m_pStart->Left(false) == m_pStart->LeftDoor(false) ? 1 : 0;
    case 4:
        return m_pStart->Right(false) == m_pStart->RightDoor(false) ? 1 : 0;
    default:
        return 0;
    }
}

// Works only in the range state, so it has to run after the type is set to SELTYPE_EXT, as
// SetHighlightIndex does.
void CKvGlyphSelection::HilightSel(bool on) {
    if (m_lSelType != SELTYPE_EXT || m_pStart == nullptr || m_pEnd == nullptr)
        return;
    KvGlyphList items;
    GetRangeItems(items, false);
    for (CKvGlyph* glyph : items) {
        // An end of the range can itself be a paragraph node, and such a node gets no highlight.
        if (!CKvGlyphTools::IsParagraph(glyph))
            glyph->SetHighlight(on);
    }
}

// For the paragraphs "ab" and "cd" the indexes are a 0, b 1, c 4 and d 5; 2 and 3 belong to the
// break. Paragraph nodes and the chapter are not matched and give -1. The chapter must not be
// null, which the callers check.
LONG CKvGlyphSelection::IndexOf(CKvGlyph* glyph) const {
    LONG index = 0;
    for (const CKvGlyph* child : m_pChapter->GetChildList()) {
        const CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child);
        if (paragraph == nullptr)
            continue;
        for (const CKvGlyph* item : paragraph->GetChildList()) {
            if (item == glyph)
                return index;
            ++index;
        }
        index += kParagraphBreakLength;
    }
    return -1;
}

// The inverse of IndexOf. With "ab" and "cd", index 4 gives c, or the second paragraph's node when
// paraNode is true; index 2 or 3 lies in the break and gives null either way.
CKvGlyph* CKvGlyphSelection::FindByIndex(LONG index, bool paraNode) const {
    LONG current = 0;
    for (CKvGlyph* child : m_pChapter->GetChildList()) {
        CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child);
        if (paragraph == nullptr)
            continue;
        if (paraNode && current == index)
            return paragraph;
        for (CKvGlyph* item : paragraph->GetChildList()) {
            if (!paraNode && current == index)
                return item;
            ++current;
        }
        current += kParagraphBreakLength;
    }
    return nullptr;
}

// An end that is null or a paragraph node has no index and leaves its output untouched, so the
// caller sets both values beforehand.
void CKvGlyphSelection::GetHighlightIndex(LONG* o_plStart, LONG* o_plEnd) {
    if (m_pChapter == nullptr)
        return;
    const LONG start = IndexOf(m_pStart);
    if (start >= 0 && o_plStart != nullptr)
        *o_plStart = start;
    const LONG end = IndexOf(m_pEnd);
    if (end >= 0 && o_plEnd != nullptr)
        *o_plEnd = end;
}

void CKvGlyphSelection::SetHighlightIndex(LONG start, LONG end) {
    if (m_pChapter == nullptr)
        return;
    // The caret belongs just before the range: on the paragraph node when the range starts a
    // paragraph, else on the preceding character. With "ab" and "cd", start 4 gives the second
    // paragraph's node and start 1 gives a.
    CKvGlyph* caret = FindByIndex(start, true);
    if (caret == nullptr)
        caret = FindByIndex(start - 1, false);
    CKvGlyph* first = FindByIndex(start, false);
    CKvGlyph* last = FindByIndex(end, false);
    // Select moves the selection itself onto the caret glyph, so it has to come before the ends
    // are set. An index that matches no character leaves its end null, and HilightSel then does
    // nothing.
    if (caret != nullptr)
        caret->Select(CARETPOS_AUTO);
    SetStart(first);
    SetEnd(last);
    m_lSelType = SELTYPE_EXT;
    HilightSel(true);
}

void CKvGlyphSelection::BeginTypingBatch() {
    m_bTypingBatch = true;
    m_pBatchCaret = nullptr;
    if (m_pTail == nullptr)
        m_pTail = std::make_unique<TypingTail>();
    // A tail object left from before is reused, and a null glyph marks it as holding nothing until
    // a typed glyph becomes the tail.
    m_pTail->pGlyph = nullptr;
}

// Each call overwrites the noted glyph and type, so only the last selection of the batch reaches
// PlaceBatchCaret.
void CKvGlyphSelection::SelectInBatch(CKvGlyph* glyph, eCaretPosType type) {
    SetStart(glyph);
    SetEnd(glyph);
    m_pBatchCaret = glyph;
    m_BatchCaretType = type;
}

// The ends are set first because GetCaretHeight measures the start glyph; it is called for the
// height it stores in the caret, and its result is dropped.
void CKvGlyphSelection::SelectWithCaret(CKvGlyph* glyph, eCaretPosType type) {
    SetStart(glyph);
    SetEnd(glyph);
    ResetCaretPos(GetStart(), glyph, type);
    GetCaretHeight();
}

void CKvGlyphSelection::TypeUnits(std::u16string_view units) {
    for (char16_t unit : units)
        KeyInsert(unit, -1);
}

// Succeeds only when everything but the three recorded values is at its initial state, since
// nothing else could be given back by Unpark. On false the record is left unwritten. The range's
// ends and the caret's position are not recorded.
bool CKvGlyphSelection::Park(KvParkedSelection& o_Parked) const {
    if (m_lSelType != SELTYPE_IP || m_pAnchor != nullptr || !m_ClipBoardGlyphs.empty() || m_bTypingBatch ||
        m_pBatchCaret != nullptr || m_pTail != nullptr || m_pUndo != nullptr ||
        m_eUndoState != SELCHANGE_INITIAL || m_Caret.GetDevice() != nullptr)
        return false;
    o_Parked.att = m_CurAttExt;
    o_Parked.iGenDispData = m_iGenDispData;
    o_Parked.iAttChange = m_iAttChange;
    return true;
}

// Assigns the members directly, because SetCurAttExt would turn the attribute-changed flag to 1
// and lose the parked one.
void CKvGlyphSelection::Unpark(const KvParkedSelection& parked) {
    m_CurAttExt = parked.att;
    m_iGenDispData = parked.iGenDispData;
    m_iAttChange = parked.iAttChange;
}

void CKvGlyphSelection::PlaceBatchCaret() {
    CKvGlyph* glyph = m_pBatchCaret;
    // Cleared before anything else, so a second call does nothing and no pointer to a glyph that
    // has since gone is kept.
    m_pBatchCaret = nullptr;
    if (glyph == nullptr || m_pChapter == nullptr)
        return;
    // The glyph must still stand in the text; it is looked for by address, never touched before. A reader
    // selects last what it typed last, so the search runs from the text's end.
    const auto& children = m_pChapter->GetChildList();
    bool found = glyph == m_pChapter;
    for (auto child = children.rbegin(); !found && child != children.rend(); ++child) {
        found = *child == glyph;
        if (const CKvGlyphComp* comp =
                CKvGlyphTools::IsParagraph(*child) ? static_cast<const CKvGlyphComp*>(*child) : nullptr) {
            // Only the direct children of paragraphs are compared, so a glyph nested inside a
            // composite is not found and the caret stays where it was.
            const auto& glyphs = comp->GetChildList();
            found = found || std::find(glyphs.rbegin(), glyphs.rend(), glyph) != glyphs.rend();
        }
    }
    if (!found)
        return;
    // As Select placed it, with the range then restored to where typing left it.
    CKvGlyph* start = m_pStart;
    CKvGlyph* end = m_pEnd;
    // The ends move to the glyph for the moment because GetCaretHeight reads the start glyph, not
    // an argument.
    SetStart(glyph);
    SetEnd(glyph);
    ResetCaretPos(glyph, glyph, m_BatchCaretType);
    GetCaretHeight();
    SetStart(start);
    SetEnd(end);
}

// Gives null whenever the selection holds something the record has no room for, such as a range, a
// drag anchor or clipboard copies.
std::unique_ptr<CKvGlyphSelection::BatchState> CKvGlyphSelection::SaveBatchState() const {
    if (m_pChapter == nullptr || m_lSelType != SELTYPE_IP || m_pAnchor != nullptr ||
        !m_ClipBoardGlyphs.empty() || m_pTail == nullptr || !IsTypingTail(InsertionCaret()))
        return nullptr;
    auto state = std::make_unique<BatchState>();
    state->pStart = m_pStart;
    state->pEnd = m_pEnd;
    state->lSelType = m_lSelType;
    state->curAttExt = m_CurAttExt;
    state->pBatchCaret = m_pBatchCaret;
    state->batchCaretType = m_BatchCaretType;
    state->iAttChange = m_iAttChange;
    state->uCaretPlace = m_uCaretPlace;
    state->uCurAttEdits = m_uCurAttEdits;
    // Copied by value, since EndTypingBatch destroys the tail object and the saved state has to
    // outlive the batch.
    state->tail = *m_pTail;
    return state;
}

bool CKvGlyphSelection::GoesOnAlike(const BatchState& a, const BatchState& b) {
    // The selection is none or the tail glyph, the same way in both. The caret the batch places at its end
    // is not compared: the break's own typing, which follows, selects the paragraph it makes.
    const auto at = [](const BatchState& s, const CKvGlyph* glyph) {
        // Addresses are compared but not followed. 0 is no glyph, 1 the state's own tail and 2
        // some other glyph; 2 is rejected below because pointers from two batches cannot show that
        // such glyphs correspond.
        return glyph == nullptr ? 0 : (glyph == s.tail.pGlyph ? 1 : 2);
    };
    for (const auto pick : {&BatchState::pStart, &BatchState::pEnd}) {
        const int place = at(a, a.*pick);
        if (place == 2 || place != at(b, b.*pick))
            return false;
    }
    // The difference mask counts only if it was computed at the current attribute's present edit
    // count: a mask taken at edit 7 with the count now 9 is unknown. Two unknown masks match
    // whatever they contain.
    const bool aKnown = a.tail.bDifferKnown && a.tail.uDifferEdits == a.uCurAttEdits;
    const bool bKnown = b.tail.bDifferKnown && b.tail.uDifferEdits == b.uCurAttEdits;
    return a.tail.pGlyph != nullptr && b.tail.pGlyph != nullptr && a.lSelType == b.lSelType &&
           a.curAttExt.IsBitSame(b.curAttExt) &&
           std::memcmp(a.curAttExt.bChangeFlag, b.curAttExt.bChangeFlag, sizeof a.curAttExt.bChangeFlag) ==
               0 &&
           a.batchCaretType == b.batchCaretType && a.iAttChange == b.iAttChange &&
           a.uCaretPlace == b.uCaretPlace && a.tail.att.IsBitSame(b.tail.att) && aKnown == bKnown &&
           (!aKnown || a.tail.uDiffer == b.tail.uDiffer);
}

// The saved pointers go back in unchecked, so their glyphs must still stand in this chapter's
// tree. A batch has to be open already, as the tail object exists only then.
void CKvGlyphSelection::RestoreBatchState(const BatchState& state) {
    if (m_pChapter == nullptr || !m_bTypingBatch || m_pTail == nullptr)
        return;
    SetStart(state.pStart);
    SetEnd(state.pEnd);
    // Comes after SetStart and SetEnd, which have just reset the type.
    m_lSelType = state.lSelType;
    m_pAnchor = nullptr;
    m_CurAttExt = state.curAttExt;
    m_pBatchCaret = state.pBatchCaret;
    m_BatchCaretType = state.batchCaretType;
    m_iAttChange = state.iAttChange;
    m_uCaretPlace = state.uCaretPlace;
    // Restored together with the tail, whose uDifferEdits is measured against this counter; one
    // without the other could make a stale mask look current.
    m_uCurAttEdits = state.uCurAttEdits;
    // The tail held when the state was saved, over the glyphs that stand before it now: it holds for the
    // tree as it stands.
    *m_pTail = state.tail;
    // The saved count belongs to the moment of saving. Left in place, it would differ from the
    // chapter's present count and the tail would be taken as out of date.
    m_pTail->uChanges = m_pChapter->AttributeMemo().GetChangeCount();
}
