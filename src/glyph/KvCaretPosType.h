// eCaretPosType, where a text's caret stands relative to the glyph it is placed by: the model names it when
// it asks the editor to select a glyph, the editor's caret (CCaretPos) places by it.
#pragma once

// Where the caret stands relative to its glyph.
enum eCaretPosType : int {
    CARETPOS_AUTO = 0,   // chosen from the glyph (only as an argument)
    CARETPOS_BEFORE = 1, // at the glyph's root position, its left edge
    CARETPOS_AFTER = 2,  // after the glyph: its root x plus its (pressed) advance or width
    CARETPOS_NEXT = 3,   // at the root position of the glyph that follows it in its paragraph
};
