/*
 * Decides whether a stored search still fits the text, finds the match to go on from, and destroys
 * merged glyphs nobody took over.
 */
#include "src/entity/KvFindMemo.h"

#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/markup/KvReaderBreak.h"

#include <algorithm>

// Doubles are compared exactly and the style by address, so the slightest change makes the states
// differ.
bool KvFindMemoState::operator==(const KvFindMemoState& other) const {
    return pattern == other.pattern && exactCase == other.exactCase && contents == other.contents &&
           chapter.IsSame(other.chapter) && textHeight == other.textHeight && areaWidth == other.areaWidth &&
           areaHeight == other.areaHeight && rotation == other.rotation && paperScale == other.paperScale &&
           yIntFac == other.yIntFac && yIntStyle == other.yIntStyle && align == other.align &&
           direction == other.direction && compositor == other.compositor && flags == other.flags &&
           style == other.style;
}

const KvFindMemoMatch* KvFindMemo::FirstFrom(int i_iBegin) const {
    // The binary search needs matches in ascending order of startLast. With 4, 9 and 15, a begin
    // of 9 gives the second match and 16 gives nullptr. The pointer is valid only while matches
    // stays unchanged.
    const auto it = std::lower_bound(matches.begin(), matches.end(), i_iBegin,
                                     [](const KvFindMemoMatch& m, int begin) { return m.startLast < begin; });
    return it != matches.end() ? &*it : nullptr;
}

KvFindMemo::KvFindMemo() = default;
KvFindMemo::~KvFindMemo() = default;

KvMergeKeep::~KvMergeKeep() {
    // Entries set to null by the merge are harmless to delete.
    for (CKvGlyph* glyph : glyphs)
        delete glyph;
}
