// The paragraphs of a text's glyph tree, in order: what the compositors, the merge, the search and the
// explodes walk.
#pragma once

#include <vector>

class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

// The paragraph children of the root; none for a null root.
std::vector<CKvGlyphCompParagraph*> KvParagraphsOf(const CKvGlyphCompChapter* i_pRoot);
