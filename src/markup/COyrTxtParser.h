// COyrTxtParser, the parser of the old product markup (OyrFormatStr), which also writes the plain content of
// a text (NonFormatGontents): what the text says without how it looks.
//
// The plain content keeps characters, the special characters ("%c", "%d", "%p", "%x") and the line styles
// ("%o", "%m", "%u" toggles) as the old markup writes them, paragraph breaks as "\P", and the deviation,
// fraction and super/subscript glyphs in the composite codes of the library markup ("\D", "\V", "\S"); a
// "%" is written "%%". No font, height, colour, slant, weight, width or spacing code and no group is
// written. Composite kinds that this build does not write, and merged string glyphs, write nothing.
#pragma once

#include "src/markup/CTxt_ParserBase.h"

#include <string>

class COyrTxtParser : public CTxt_ParserBase {
public:
    COyrTxtParser() = default;
    ~COyrTxtParser() override;
    void Reset() override;

    // The plain content of the tree. A broken tree (a node without paragraph or glyph) leaves the output as
    // it was and reports the complete flag 0.
    void WriteNonFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult);
    // Appends the current glyph, with the line styles it changes, to the output.
    void WriteNonFormatContents();

private:
    void Append(const CString& text) { m_sMarkup.append(text.View()); }
    void Append(const char16_t* text) { m_sMarkup.append(text); }
    // A composite text field, escaped and with its special characters coded.
    CString Field(const CString& text);
};
