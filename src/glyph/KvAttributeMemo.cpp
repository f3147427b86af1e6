#include "src/glyph/KvAttributeMemo.h"

#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphComp.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/GlyphAttFields.h"
#include "src/glyph/KvGlyphList.h"

#include <atomic>
#include <bit>
#include <iterator>
#include <new>

void KvAttributeRun::ApplyTo(GlyphAtt& att) const {
    for (std::uint32_t mask = uMask; mask != 0; mask &= mask - 1)
        att.CopyField(static_cast<LONG>(__builtin_ctz(mask)), values);
}

bool KvAttributeRun::operator==(const KvAttributeRun& other) const {
    if (uMask != other.uMask)
        return false;
    for (std::uint32_t mask = uMask; mask != 0; mask &= mask - 1) {
        const auto id = static_cast<LONG>(__builtin_ctz(mask));
        if (const double* d = pravel::glyph::DoubleField(values, id)) {
            if (std::bit_cast<std::uint64_t>(*d) !=
                std::bit_cast<std::uint64_t>(*pravel::glyph::DoubleField(other.values, id)))
                return false;
        } else if (const INT* i = pravel::glyph::IntField(values, id)) {
            if (*i != *pravel::glyph::IntField(other.values, id))
                return false;
        } else if (const KvFontNameField* s = pravel::glyph::StringField(values, id)) {
            if (*s != *pravel::glyph::StringField(other.values, id))
                return false;
        } else if (id == GAID_COLOR && values.ulColor != other.values.ulColor) {
            return false;
        }
    }
    return true;
}

std::uint64_t KvAttributeMemo::NextEpoch() {
    static std::atomic<std::uint64_t> s_uEpoch{0};
    return ++s_uEpoch;
}

void KvAttributeMemo::Invalidate() {
    ++m_uChanges;
    m_uEpoch = NextEpoch();
    m_bStarted = false;
    m_pFirst = nullptr;
    m_pFrontier = nullptr;
    m_Before.reset();
    m_At.reset();
}

bool KvAttributeMemo::HasMet(const CKvGlyph* glyph) const {
    return m_bStarted && glyph != nullptr && glyph->m_pMemo != nullptr && glyph->m_pMemo->uEpoch == m_uEpoch;
}

// A run of the walk, with its count, in one block of the glyph pool: the walk makes one at every glyph with
// overrides of its own, and they go with the glyphs.
KvAttributeRunPtr KvAttributeRunPtr::Make(const KvAttributeRun* base, const KvAttributeOverrides* overrides,
                                          std::uint64_t epoch) {
    KvAttributeRunPtr made;
    made.m_pNode = base != nullptr ? new (KvGlyphPool::Allocate(sizeof(Node))) Node{{1}, *base}
                                   : new (KvGlyphPool::Allocate(sizeof(Node))) Node{};
    if (overrides != nullptr)
        made.m_pNode->run.Take(*overrides);
    made.m_pNode->run.uEpoch = epoch;
    return made;
}

void KvAttributeRunPtr::Destroy(Node* node) noexcept {
    node->~Node();
    KvGlyphPool::Release(node, sizeof(Node));
}

void KvAttributeMemo::Meet(CKvGlyph* glyph) {
    const CKvGlyph::AttributeMap* own = glyph->GetAttributeMap();
    if (own != nullptr && !own->empty()) {
        KvAttributeRunPtr run = KvAttributeRunPtr::Make(m_At.get(), own, m_uEpoch);
        m_Before = std::move(m_At);
        m_At = std::move(run);
        m_bAtIsBefore = false;
    } else {
        // A glyph without overrides of its own shares the run before it: the pointer is not copied again.
        if (m_At == nullptr)
            m_At = KvAttributeRunPtr::Make(nullptr, nullptr, m_uEpoch);
        if (m_Before != nullptr)
            m_Before.reset();
        m_bAtIsBefore = true;
    }
    glyph->m_pMemo = m_At;
    m_pFrontier = glyph;
}

KvAttributeMemo::RunPtr KvAttributeMemo::RunAt(CKvGlyphCompChapter* chapter, CKvGlyph* glyph) {
    if (IsWalking() || chapter == nullptr || glyph == nullptr)
        return nullptr;
    if (HasMet(glyph))
        return glyph->m_pMemo;
    if (!m_bStarted) {
        const KvGlyphChildren& children = chapter->GetChildList();
        if (children.empty())
            return nullptr;
        // From the first child: the first paragraph node, whose overrides hold from the text's start, when
        // the text has paragraphs (and a glyph in one of them).
        CKvGlyph* first = children.front();
        if (CKvGlyphTools::IsParagraph(first)) {
            CKvGlyph* shown = nullptr;
            if (!CKvGlyphTools::GetFirstShowGlyph(chapter, &shown) || shown == nullptr)
                return nullptr;
        }
        if (first == nullptr)
            return nullptr;
        m_bStarted = true;
        m_pFirst = first;
        m_At.reset();
        Meet(first);
        if (first == glyph)
            return m_At;
    }
    // On from the last glyph met. The walk ends where moving right stays, comes round to the first glyph or
    // to one it met already (from there it would go round for ever).
    for (;;) {
        CKvGlyph* next = CKvGlyphTools::NextInAttributeWalk(m_pFrontier);
        if (next == nullptr || next == m_pFrontier || next == m_pFirst || HasMet(next))
            break;
        Meet(next);
        if (next == glyph)
            return m_At;
    }
    // A glyph the walk does not reach: everything the walk met, then its own overrides.
    const CKvGlyph::AttributeMap* own = glyph->GetAttributeMap();
    if (own == nullptr || own->empty())
        return m_At;
    return KvAttributeRunPtr::Make(m_At.get(), own, m_At->uEpoch);
}

bool KvAttributeMemo::MeetAfterFrontier(const CKvGlyph* caret, CKvGlyph* glyph) {
    // A leaf moves right to the next child of its parent, which a leaf enters as its own door.
    if (!m_bStarted || IsWalking() || caret == nullptr || caret != m_pFrontier || glyph == nullptr ||
        glyph == m_pFirst || HasMet(glyph))
        return false;
    const CKvGlyphComp* owner = caret->m_pOwner;
    if (owner == nullptr || owner != caret->m_pParent || glyph->m_pOwner != owner ||
        caret->m_pNextSibling != glyph || caret->IsGlyphKind(GLYPHKIND_COMP) ||
        glyph->IsGlyphKind(GLYPHKIND_COMP))
        return false;
    Meet(glyph);
    return true;
}

void KvAttributeMemo::OverridesChanged(CKvGlyph* glyph) {
    ++m_uChanges;
    if (!HasMet(glyph))
        return;
    if (glyph != m_pFrontier) {
        Invalidate();
        return;
    }
    // The last glyph met: only its own memo changes.
    if (!m_bAtIsBefore)
        m_At = m_Before;
    m_pFrontier = nullptr;
    Meet(glyph);
}

void KvAttributeMemo::Inserted(CKvGlyphComp* parent, const CKvGlyph* position, CKvGlyph* glyph) {
    ++m_uChanges;
    if (!m_bStarted)
        return;
    // The one glyph met so far whose move to the right the insertion changes: the composite itself for a
    // glyph put first in it, else the glyph the walk leaves the position by.
    const CKvGlyph* changed = nullptr;
    if (IsWalking() || HasMet(glyph)) {
        changed = nullptr;
    } else if (position == nullptr || position == parent) {
        changed = CKvGlyphTools::IsChapter(parent) ? nullptr : parent;
    } else if (parent->FindChild(position) == parent->GetChildList().end()) {
        changed = nullptr;
    } else if (const auto* comp = KvGlyphCast<CKvGlyphComp>(position);
               comp == nullptr || KvGlyphCast<CKvCompChar>(position) != nullptr) {
        changed = position;
    } else if (comp->GetChildList().empty()) {
        changed = position;
    } else if (const CKvGlyph* last = comp->GetChildList().back();
               KvGlyphCast<CKvGlyphComp>(last) == nullptr || KvGlyphCast<CKvCompChar>(last) != nullptr) {
        changed = last;
    }
    // Harmless when it is the last glyph met, or the next one the walk would meet (a paragraph the text's
    // last glyph leads to): what the walk met before stays as it was.
    if (changed == nullptr)
        Invalidate();
    else if (changed != m_pFrontier &&
             (HasMet(changed) || CKvGlyphTools::NextInAttributeWalk(m_pFrontier) != changed))
        Invalidate();
}
