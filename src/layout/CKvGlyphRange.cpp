#include "src/layout/CKvGlyphRange.h"

#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"

#include <algorithm>

namespace {

// One end of a range: its paragraph and its place among the paragraph's glyphs (the end of the list when the
// glyph is the paragraph node or no child of it).
struct RangeEnd {
    CKvGlyphCompParagraph* paragraph = nullptr;
    std::list<CKvGlyph*>::const_iterator pos;

    bool AtNode(const CKvGlyph* glyph) const { return glyph == paragraph; }
    bool Empty() const { return paragraph->GetChildList().empty(); }
    auto Begin() const { return paragraph->GetChildList().cbegin(); }
    auto End() const { return paragraph->GetChildList().cend(); }
};

// The ends of a range; false when either end has no paragraph. A start glyph that is its paragraph's node
// stands for the paragraph's first glyph.
bool FindEnds(CKvGlyph* start, CKvGlyph* end, RangeEnd& first, RangeEnd& last) {
    first.paragraph = CKvGlyphTools::GetParagraph(start);
    last.paragraph = CKvGlyphTools::GetParagraph(end);
    if (first.paragraph == nullptr || last.paragraph == nullptr)
        return false;
    first.pos = first.AtNode(start) ? first.Begin() : std::find(first.Begin(), first.End(), start);
    last.pos = std::find(last.Begin(), last.End(), end);
    return true;
}

// The chapter's paragraphs strictly between two paragraphs, in order; false when the second does not follow
// the first among the chapter's children.
bool ParagraphsBetween(CKvGlyphCompParagraph* from, CKvGlyphCompParagraph* to,
                       std::list<CKvGlyphCompParagraph*>& between) {
    const CKvGlyphComp* chapter = dynamic_cast<const CKvGlyphComp*>(from->GetParent());
    if (chapter == nullptr)
        return false;
    const auto& children = chapter->GetChildList();
    auto it = std::find(children.begin(), children.end(), from);
    if (it == children.end())
        return false;
    for (++it; it != children.end(); ++it) {
        if (*it == to)
            return true;
        if (CKvGlyphCompParagraph* paragraph = dynamic_cast<CKvGlyphCompParagraph*>(*it))
            between.push_back(paragraph);
    }
    between.clear();
    return false;
}

} // namespace

void CKvGlyphRange::AddItem(Iter from, Iter to, Iter end, std::list<CKvGlyph*>& items) {
    for (Iter it = from; it != end; ++it) {
        items.push_back(*it);
        if (it == to)
            break;
    }
}

void CKvGlyphRange::GetRangeItems(std::list<CKvGlyph*>& items, bool const& withParagraphs) {
    RangeEnd first;
    RangeEnd last;
    if (!FindEnds(m_pStart, m_pEnd, first, last))
        return;
    if (first.paragraph == last.paragraph) {
        AddItem(first.pos, last.pos, first.End(), items);
        return;
    }
    AddItem(first.pos, first.End(), first.End(), items);
    std::list<CKvGlyphCompParagraph*> between;
    if (!ParagraphsBetween(first.paragraph, last.paragraph, between))
        return;
    for (CKvGlyphCompParagraph* paragraph : between) {
        if (withParagraphs)
            items.push_back(paragraph);
        items.insert(items.end(), paragraph->GetChildList().begin(), paragraph->GetChildList().end());
    }
    if (withParagraphs)
        items.push_back(last.paragraph);
    if (!last.AtNode(m_pEnd))
        AddItem(last.Begin(), last.pos, last.End(), items);
}

void CKvGlyphRange::GetRangeParas(std::list<CKvGlyph*>& partly, std::list<CKvGlyph*>& wholly) {
    RangeEnd first;
    RangeEnd last;
    if (!FindEnds(m_pStart, m_pEnd, first, last))
        return;
    const auto isLastGlyph = [](const RangeEnd& e) {
        return e.pos != e.End() && std::next(e.pos) == e.End();
    };
    if (first.paragraph == last.paragraph) {
        const bool whole = first.Empty() || (first.pos == first.Begin() && isLastGlyph(last));
        (whole ? wholly : partly).push_back(first.paragraph);
        return;
    }
    (first.Empty() || first.pos == first.Begin() ? wholly : partly).push_back(first.paragraph);
    std::list<CKvGlyphCompParagraph*> between;
    ParagraphsBetween(first.paragraph, last.paragraph, between);
    wholly.insert(wholly.end(), between.begin(), between.end());
    (last.Empty() || isLastGlyph(last) ? wholly : partly).push_back(last.paragraph);
}

void CKvGlyphRange::GetRangeLastItem(CKvGlyph** o_ppGlyph) {
    if (o_ppGlyph == nullptr || *o_ppGlyph != nullptr || m_pEnd == nullptr ||
        CKvGlyphTools::GetParagraph(m_pEnd) == nullptr)
        return;
    CKvGlyph* next = m_pEnd->Right(true);
    if (next == m_pEnd)
        return;
    if (const CKvGlyphCompParagraph* paragraph = dynamic_cast<const CKvGlyphCompParagraph*>(next);
        paragraph != nullptr && !paragraph->GetChildList().empty())
        next = paragraph->GetChildList().front();
    *o_ppGlyph = next;
}
