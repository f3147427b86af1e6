// A scripted editing session on a text's selection, one unit a step, as the editor's tests and its fuzz
// target write them:
//   letters, digits and blanks are typed; "<" Backspace, ">" Delete, "|" Enter;
//   "[" "]" "^" "_" move the caret left, right, up and down, "{" "}" extend the range left and right,
//   "H" "E" Home and End, "A" Select All;
//   "C" Copy, "X" Cut, "P" Paste, "B" fills the internal clipboard, "I" inserts its first glyph;
//   "F" a fraction 1/2, "S" a superscript 2, "D" a deviation +1/-1, "T" a tolerance, "R" a roughness symbol
//   inserted; "G" the selected composite edited into the fraction 3/4;
//   "K" the range coloured red, "Z" the range's height set to 10 and its glyphs built anew, "Q" its font set
//   to the text's C font;
//   "@" and "~" a mouse press and a drag at the point the next two units give (each 0 to 63, in half heights
//   right of and below the text's corner);
//   on a text entity (entity true), "Y" the alignment 1, "J" the fit mode 0, "M" records a snapshot, "-"
//   undoes and "+" redoes (each restoring the text); the glyph engine's test text records none of these.
// Other units do nothing.
#pragma once

#include <string_view>

class CKvGlyphSelection;

void KvRunEditSession(CKvGlyphSelection& selection, std::u16string_view script, bool entity);
