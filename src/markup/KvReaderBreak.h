// KvReaderBreak, what the library markup's reader carries over a paragraph break: its group stack, the
// flag of a composite typed last and the selection's typing state, taken right before the break code. A
// reading of the same markup into a chapter that holds the paragraphs the reader typed before the break
// goes on from there as the whole reading would.
#pragma once

#include "src/glyph/GlyphAtt.h"
#include "src/layout/CKvGlyphSelection.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

struct KvReaderBreak {
    // Where the break code starts in the markup, and how many paragraphs the chapter held before it.
    std::size_t offset = 0;
    std::size_t paragraphs = 0;
    std::vector<GlyphAtt> attStack;
    std::size_t deepGroups = 0;
    int afterComposite = 0;
    // Null until the reader met the break with its typing tail holding.
    std::unique_ptr<CKvGlyphSelection::BatchState> selection;

    // Whether a reader that met the other break reads the same units after it into the same glyphs as one
    // that met this one: the same place among the paragraphs and the same state, judged by value.
    bool ReadsOnAlike(const KvReaderBreak& other) const {
        return selection != nullptr && other.selection != nullptr && paragraphs == other.paragraphs &&
               deepGroups == other.deepGroups && afterComposite == other.afterComposite &&
               std::equal(attStack.begin(), attStack.end(), other.attStack.begin(), other.attStack.end(),
                          [](const GlyphAtt& a, const GlyphAtt& b) { return a.IsBitSame(b); }) &&
               CKvGlyphSelection::GoesOnAlike(*selection, *other.selection);
    }
};
