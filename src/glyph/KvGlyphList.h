// KvGlyphList, a composite glyph's list of children: its nodes come from the glyph pool as the glyphs do, so
// that a text of thousands of characters made and destroyed again does not pay the heap twice a glyph.
// KvDrawList, the glyphs a merged text is drawn with, in drawing order: held as long as the text is, one
// pointer a glyph rather than a list node.
#pragma once

#include "src/glyph/KvGlyphPool.h"

#include <list>
#include <vector>

class CKvGlyph;

template <class T>
using KvGlyphPoolAllocator = KvBlockPoolAllocator<T>;

using KvGlyphList = std::list<CKvGlyph*, KvGlyphPoolAllocator<CKvGlyph*>>;

using KvDrawList = std::vector<CKvGlyph*>;
