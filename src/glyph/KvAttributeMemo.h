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
#include <cstdint>
#include <memory>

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

class KvAttributeMemo {
public:
    using RunPtr = std::shared_ptr<const KvAttributeRun>;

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
