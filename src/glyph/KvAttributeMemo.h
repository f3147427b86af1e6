// KvAttributeMemo, a chapter's memory of its attribute walk: the overrides that hold at each glyph of the
// text, as the walk from the chapter's first child in reading order (CKvGlyphTools::NextInAttributeWalk)
// meets them, so that resolving a glyph's attributes costs constant time instead of a walk from the text's
// start.
//
// The walk is made lazily and only once per state of the tree: a query for a glyph the walk has not reached
// yet carries it on from where it stopped, so reading every glyph in order walks the text once. Every glyph
// the walk has met keeps the overrides met up to it (shared with the glyph before it when it has none of its
// own) and the epoch of the walk. A change that could alter what the walk met so far starts a new epoch;
// the changes that cannot (an override set on a glyph the walk has not reached, or on the last one it met; a
// glyph inserted right after the last one it met) keep it. Epochs are unique in the process, so a glyph
// moved between chapters never carries a memo that looks current.
//
// While a composite character is open (drawing its parts, when the caret enters it), the walk goes through
// its parts: queries then walk the text from the start, and the memo of the closed tree stays as it was.
#pragma once

#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvAttributeOverrides.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

class CKvGlyph;
class CKvGlyphComp;
class CKvGlyphCompChapter;

// The overrides met along the text: one value per attribute id, and the mask of the ids met.
struct KvAttributeRun {
    std::uint32_t uMask = 0;
    GlyphAtt values;
    // The epoch of the walk that made the run: a glyph holds the run its walk met it with, so that the run
    // tells whether the glyph was met in the current epoch. Not part of the comparison.
    std::uint64_t uEpoch = 0;

    // Applies a glyph's overrides in ascending id order; ids outside 0 to 16 change nothing.
    void Take(const KvAttributeOverrides& overrides) {
        overrides.ApplyTo(values);
        uMask |= overrides.GetMask();
    }
    // Writes the values met over the record.
    void ApplyTo(GlyphAtt& att) const;
    // The same ids met with the same values, bit for bit: applied to one record, both give the same.
    bool operator==(const KvAttributeRun& other) const;
};

// A counted reference to a run that cannot be changed: the count is kept with the run in its block of the
// glyph pool, so that every glyph the walk met holds one pointer, not a pointer and a control block.
class KvAttributeRunPtr {
public:
    KvAttributeRunPtr() noexcept = default;
    KvAttributeRunPtr(std::nullptr_t) noexcept {}
    KvAttributeRunPtr(const KvAttributeRunPtr& other) noexcept : m_pNode(other.m_pNode) { Retain(); }
    KvAttributeRunPtr(KvAttributeRunPtr&& other) noexcept : m_pNode(std::exchange(other.m_pNode, nullptr)) {}
    KvAttributeRunPtr& operator=(KvAttributeRunPtr other) noexcept {
        std::swap(m_pNode, other.m_pNode);
        return *this;
    }
    ~KvAttributeRunPtr() {
        if (m_pNode != nullptr && m_pNode->uRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            Destroy(m_pNode);
    }

    // A new run of the walk's epoch: the run given (none: the empty run) with the overrides over it.
    static KvAttributeRunPtr Make(const KvAttributeRun* base, const KvAttributeOverrides* overrides,
                                  std::uint64_t epoch);

    void reset() noexcept { KvAttributeRunPtr().Swap(*this); }
    const KvAttributeRun* get() const noexcept { return m_pNode != nullptr ? &m_pNode->run : nullptr; }
    const KvAttributeRun& operator*() const noexcept { return m_pNode->run; }
    const KvAttributeRun* operator->() const noexcept { return &m_pNode->run; }
    explicit operator bool() const noexcept { return m_pNode != nullptr; }
    friend bool operator==(const KvAttributeRunPtr& a, const KvAttributeRunPtr& b) noexcept {
        return a.m_pNode == b.m_pNode;
    }
    friend bool operator==(const KvAttributeRunPtr& a, std::nullptr_t) noexcept {
        return a.m_pNode == nullptr;
    }

private:
    struct Node {
        std::atomic<std::uint32_t> uRefs{1};
        KvAttributeRun run;
    };
    void Swap(KvAttributeRunPtr& other) noexcept { std::swap(m_pNode, other.m_pNode); }
    void Retain() const noexcept {
        if (m_pNode != nullptr)
            m_pNode->uRefs.fetch_add(1, std::memory_order_relaxed);
    }
    static void Destroy(Node* node) noexcept;

    Node* m_pNode = nullptr;
};

class KvAttributeMemo {
public:
    using RunPtr = KvAttributeRunPtr;

    // The overrides that hold at the glyph, its own included, as the plain walk from the first child gives
    // them; null when the chapter has no glyph to start from (no children, or only empty paragraphs) or while
    // a composite is open. A glyph the walk never reaches gets what the whole walk met and its own.
    RunPtr RunAt(CKvGlyphCompChapter* chapter, CKvGlyph* glyph);

    // The step of the walk onto a leaf just put right after the last glyph met, a leaf too, in the same
    // composite: the walk would move right onto it, so it is met without asking. False, nothing done, for any
    // other glyph (RunAt then walks).
    bool MeetAfterFrontier(const CKvGlyph* caret, CKvGlyph* glyph);

    // Notifications of the changes of the tree, from the glyph and composite operations.
    void OverridesChanged(CKvGlyph* glyph);
    void Inserted(CKvGlyphComp* parent, const CKvGlyph* position, CKvGlyph* glyph);
    // Anything else that changes the tree: a new epoch.
    void Invalidate();
    void OpenComposite(bool open) {
        m_iOpen = open ? m_iOpen + 1 : std::max(m_iOpen - 1, 0);
        ++m_uChanges;
    }
    bool IsWalking() const { return m_iOpen > 0; }

    // Whether the walk of the current epoch has met the glyph.
    bool HasMet(const CKvGlyph* glyph) const;
    // Counts every change notified, so that a caller can tell that the tree is still as it left it.
    std::uint64_t GetChangeCount() const { return m_uChanges; }

private:
    void Meet(CKvGlyph* glyph);

    std::uint64_t m_uEpoch = NextEpoch();
    bool m_bStarted = false;
    CKvGlyph* m_pFirst = nullptr;
    // The last glyph the walk met, and the overrides before and at it; the run before is m_At itself while
    // the flag is set (the last glyph met has no overrides of its own), else m_Before.
    CKvGlyph* m_pFrontier = nullptr;
    RunPtr m_Before;
    RunPtr m_At;
    bool m_bAtIsBefore = false;
    int m_iOpen = 0;
    std::uint64_t m_uChanges = 0;

    static std::uint64_t NextEpoch();
};
