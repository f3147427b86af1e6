#include "src/layout/CKvGlyphRange.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/layout/CKvSelectionMarkup.h"

#include <algorithm>
#include <vector>

namespace {

// One end of a range: its paragraph and its place among the paragraph's glyphs (the end of the list when the
// glyph is the paragraph node or no child of it).
struct RangeEnd {
    CKvGlyphCompParagraph* paragraph = nullptr;
    KvGlyphChildren::const_iterator pos;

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
    first.pos = first.AtNode(start) ? first.Begin() : first.paragraph->FindChild(start);
    last.pos = last.paragraph->FindChild(end);
    return true;
}

// The chapter's paragraphs strictly between two paragraphs, in order; false when the second does not follow
// the first among the chapter's children.
bool ParagraphsBetween(CKvGlyphCompParagraph* from, CKvGlyphCompParagraph* to,
                       std::list<CKvGlyphCompParagraph*>& between) {
    const CKvGlyphComp* chapter = KvGlyphCast<CKvGlyphComp>(from->GetParent());
    if (chapter == nullptr)
        return false;
    const auto& children = chapter->GetChildList();
    auto it = chapter->FindChild(from);
    if (it == children.end())
        return false;
    for (++it; it != children.end(); ++it) {
        if (*it == to)
            return true;
        if (CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(*it))
            between.push_back(paragraph);
    }
    between.clear();
    return false;
}

// The first glyph of the chapter's paragraph whose node is given or of the first paragraph after it that
// holds one; null when none does.
CKvGlyph* FirstGlyphFrom(CKvGlyphCompChapter* chapter, const CKvGlyph* node) {
    const auto& nodes = chapter->GetChildList();
    for (auto it = std::find(nodes.begin(), nodes.end(), node); it != nodes.end(); ++it) {
        const auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(*it);
        if (paragraph == nullptr)
            return nullptr;
        if (!paragraph->GetChildList().empty())
            return paragraph->GetChildList().front();
    }
    return nullptr;
}

} // namespace

void CKvGlyphRange::AddItem(Iter from, Iter to, Iter end, KvGlyphList& items) {
    for (Iter it = from; it != end; ++it) {
        items.push_back(*it);
        if (it == to)
            break;
    }
}

void CKvGlyphRange::GetRangeItems(KvGlyphList& items, bool const& withParagraphs) {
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

void CKvGlyphRange::GetRangeParas(KvGlyphList& partly, KvGlyphList& wholly) {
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
    // A range whose end paragraph does not follow its start paragraph holds no glyphs (GetRangeItems), and no
    // paragraph either.
    std::list<CKvGlyphCompParagraph*> between;
    if (!ParagraphsBetween(first.paragraph, last.paragraph, between))
        return;
    (first.Empty() || first.pos == first.Begin() ? wholly : partly).push_back(first.paragraph);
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
    if (const CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(next);
        paragraph != nullptr && !paragraph->GetChildList().empty())
        next = paragraph->GetChildList().front();
    *o_ppGlyph = next;
}

void CKvGlyphRange::SelectGlyph(CKvGlyph* glyph) {
    glyph->Select(CARETPOS_AUTO);
    m_pStart = glyph;
    m_pEnd = glyph;
}

void CKvGlyphRange::ClearRange() {
    CKvGlyph* anyEnd = m_pStart != nullptr ? m_pStart : m_pEnd;
    CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(anyEnd);
    if (m_pStart == nullptr || m_pEnd == nullptr) {
        if (chapter != nullptr)
            SelectGlyph(chapter);
        return;
    }
    if (m_pStart == m_pEnd && CKvGlyphTools::IsParagraph(m_pStart)) {
        if (CKvGlyphComp* parent = KvGlyphCast<CKvGlyphComp>(m_pStart->GetParent()))
            parent->Remove(m_pStart);
        m_pStart = nullptr;
        m_pEnd = nullptr;
        return;
    }

    KvGlyphList items;
    GetRangeItems(items, false);
    KvGlyphList partly;
    KvGlyphList wholly;
    GetRangeParas(partly, wholly);
    CKvGlyph* after = m_pEnd->Right(false);
    // A glyph the range removes itself (in a paragraph it removes whole, or among its glyphs where the end
    // does not follow the start) goes with it.
    if (after == m_pEnd ||
        std::find(wholly.begin(), wholly.end(), CKvGlyphTools::GetParagraph(after)) != wholly.end() ||
        std::find(items.begin(), items.end(), after) != items.end())
        after = nullptr;
    GlyphAtt afterAtt;
    if (after != nullptr)
        after->GetAllAttribute(afterAtt);
    // A range that ends its paragraph is followed by the next paragraph's node; the glyphs after the node
    // inherit what the range held as well, and the first of them keeps its look as the glyph after a range
    // within a paragraph does.
    CKvGlyph* following = nullptr;
    GlyphAtt followingAtt;
    if (after != nullptr && chapter != nullptr && CKvGlyphTools::IsParagraph(after)) {
        following = FirstGlyphFrom(chapter, after);
        if (following != nullptr && std::find(items.begin(), items.end(), following) == items.end())
            following->GetAllAttribute(followingAtt);
        else
            following = nullptr;
    }

    if (!items.empty()) {
        CKvGlyph* caret = m_pStart->Left(false);
        if (caret == m_pStart && after != nullptr)
            caret = after;
        for (CKvGlyph* glyph : items) {
            if (glyph == m_pStart)
                m_pStart = nullptr;
            if (glyph == m_pEnd)
                m_pEnd = nullptr;
            if (CKvGlyphComp* parent = KvGlyphCast<CKvGlyphComp>(glyph->GetParent()))
                parent->Remove(glyph);
        }
        SelectGlyph(caret);
    }

    for (CKvGlyph* paragraph : wholly) {
        if (chapter == nullptr)
            break;
        if (paragraph == m_pStart) {
            // The paragraph before it, entered from the right; a first paragraph has none, and the caret goes
            // to the chapter below.
            CKvGlyph* before = chapter->GetLeftBrother(paragraph);
            if (before != nullptr && before != paragraph) {
                SelectGlyph(before);
            } else {
                m_pStart = nullptr;
                m_pEnd = nullptr;
            }
        }
        if (paragraph == m_pEnd)
            m_pEnd = m_pStart;
        chapter->Remove(paragraph);
    }

    if (chapter != nullptr) {
        const bool hasParagraph =
            std::any_of(chapter->GetChildList().begin(), chapter->GetChildList().end(),
                        [](const CKvGlyph* g) { return CKvGlyphTools::IsParagraph(g); });
        if (!hasParagraph || (m_pStart == nullptr && m_pEnd == nullptr))
            SelectGlyph(chapter);
    }

    if (partly.size() == 2 && chapter != nullptr) {
        CKvGlyphCompParagraph* first = KvGlyphCast<CKvGlyphCompParagraph>(partly.front());
        CKvGlyphCompParagraph* second = KvGlyphCast<CKvGlyphCompParagraph>(partly.back());
        SelectGlyph(first->GetChildList().empty() ? first : first->GetChildList().back());
        AppendChildren(second, first);
        chapter->Remove(second);
    }

    if (after != nullptr && !CKvGlyphTools::IsParagraph(after) && m_pStart != nullptr) {
        CKvGlyph* reference = CKvGlyphTools::IsParagraph(m_pStart) ? chapter : m_pStart;
        if (reference != nullptr)
            reference->ModifyAttribute(after, afterAtt);
    }
    // The glyph after the node takes as overrides the fields it now shows otherwise (the ratio is no look).
    if (following != nullptr) {
        GlyphAtt now;
        following->GetAllAttribute(now);
        for (LONG id = 0; id < kGlyphAttIdCount; ++id) {
            if (id != GAID_RATIO && now.IsFieldDiffer(followingAtt, id, 0.0))
                following->SetAttributeFrom(id, followingAtt);
        }
    }
}

void CKvGlyphRange::AppendChildren(CKvGlyphComp* from, CKvGlyphComp* to) {
    if (!from->GetChildList().empty())
        to->TakeChildren(from, from->GetChildList().front(),
                         to->GetChildList().empty() ? nullptr : to->GetChildList().back());
}

std::u16string CKvGlyphRange::GetText() {
    KvGlyphList items;
    GetRangeItems(items, true);
    std::u16string text;
    for (CKvGlyph* glyph : items) {
        if (CKvGlyphTools::IsParagraph(glyph)) {
            text += u"\r\n";
        } else if (const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph)) {
            WCHAR code = 0;
            character->GetChar(code);
            text += static_cast<char16_t>(code);
        } else if (CKvGlyphTools::IsCompChar(glyph) && CKvGlyphTools::CompCharType(glyph) != COMPCHAR_DIM) {
            if (const CKvSelectionMarkup* markup = CKvSelectionMarkup::Installed())
                markup->AppendGlyph(glyph, text);
        } else {
            std::u16string own;
            glyph->GetText(own);
            text += own;
        }
    }
    return text;
}
