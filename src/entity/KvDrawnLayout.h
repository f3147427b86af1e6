// Where a merged text draws its characters and fraction bars, in its own drawing coordinates (before the
// insertion point and the rotation): the explodes put each piece back on the point its source drew.
#pragma once

#include "host/math/XYZ.h"
#include "platform/com/Bstr.h"
#include "platform/com/Types.h"

#include <array>
#include <cstddef>
#include <vector>

class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;
struct IKvDbText;

struct KvDrawnLayout {
    // The baseline origin of every character in content order (characters of composites included).
    std::vector<XYZ> chars;
    // The bar of every fraction in content order: start x, y, end x, y.
    std::vector<std::array<double, 4>> bars;
};

// The drawn layout of the chapter's merged glyphs; empty when the chapter is not merged.
KvDrawnLayout KvDrawnLayoutOf(CKvGlyphCompChapter* i_pRoot);

// The number of characters a glyph of the unmerged tree draws (those of a composite's parts included).
std::size_t KvDrawnCharCount(CKvGlyph* i_pGlyph);
// The same for row i (numbered from 1) of a laid-out paragraph.
std::size_t KvDrawnCharCount(CKvGlyphCompParagraph* i_pParagraph, int i_iRow);

// The drawn layout the text would have once generated from the markup, read from a twin (its height, style,
// alignment, frame, fit mode and scale, not turned) that is generated in its place, so that the text itself
// stays as it is.
KvDrawnLayout KvDrawnLayoutOfTwin(IKvDbText* i_ipText, BSTR i_bsMarkup);
