// CTxt_ParserBase, the base of the markup parsers: the state that readers and writers share (the markup,
// the read position, the chapter, the attribute copies and the group stack, the result flags), the table of
// special characters and their codes by font kind, the escaping of reserved characters, the escape reader of
// the library markup and the step that follows every glyph a reader types.
//
// A parser object lives for one conversion: construct, run one entry, reset, destroy. Readers build glyphs
// only by typing into the chapter's selection; writers read the glyph tree and never change it.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvAttributeCursor.h"
#include "src/markup/KvParagraphMarks.h"

#include <string>
#include <vector>

class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphSelection;

class CTxt_ParserBase {
public:
    CTxt_ParserBase() = default;
    CTxt_ParserBase(const CTxt_ParserBase&) = delete;
    CTxt_ParserBase& operator=(const CTxt_ParserBase&) = delete;
    virtual ~CTxt_ParserBase();

    // Current glyph, markup, attributes, stack, index, length and chapter back to their initial values;
    // both result flags 1, the after-composite flag 0.
    virtual void Reset();
    // Replaces in place every special character of the font's kind (TrueType or shape font) by its code.
    virtual void EncodeSpecialChars(CString& text, CString fontName);
    // The code ("%c", "%d", "%p", "%x") of a special character for the font's kind; false, code unchanged,
    // for any other character.
    virtual bool GetSpecialCharCode(WCHAR ch, CString& code, CString fontName);
    // Whether the character is a special character of either font kind: one that is not, has no code.
    static bool IsSpecialInAnyFont(WCHAR ch);
    // output = input with every occurrence of each listed character, list by list in order over the result
    // of the previous step, preceded by the escape character "%".
    virtual void EscapeChars(const CString& input, CString& output, const std::vector<WCHAR>& chars);
    // The same with the dialect's own escape character.
    static void EscapeCharsWith(WCHAR escape, const CString& input, CString& output,
                                const std::vector<WCHAR>& chars);

    // The step after each typed glyph (1 after a composite): after a composite, the next typed glyph gets the
    // current height as an explicit override.
    void AfterTyped(int composite);
    // The unit at the index, read as the unit after a "%": "%", "\", "{" and "}" stand for themselves, "c",
    // "d", "p" and "x" for the special character that the current E font draws; false for any other unit.
    // The index does not move.
    bool ReadEscape(WCHAR& result);

protected:
    // The step both writers take to write one paragraph again into a markup the marks describe: from the
    // text's attribute (which must be the one the marks were written against) and the attribute before the
    // paragraph, the write runs with an attribute walk of its own; the parser is reset afterwards.
    template <class Write>
    bool RewriteMarked(CKvGlyphCompChapter* chapter, std::size_t index, const KvParagraphMarks& marks,
                       Write&& write) {
        bool replaced = false;
        if (StartRewrite(chapter, index, marks)) {
            KvAttributeCursor attributes(chapter);
            replaced = write(attributes);
        }
        Reset();
        return replaced;
    }
    // The chapter, the text's and the previous attribute of a write of the paragraph at the index, and an
    // empty output; false when the marks do not let it be written so.
    bool StartRewrite(CKvGlyphCompChapter* chapter, std::size_t index, const KvParagraphMarks& marks);

    // ReadEscape of a unit given.
    bool ReadEscapeOf(WCHAR unit, WCHAR& result);

protected:
    // Hands the result pair (complete flag, non-empty flag) to a caller's two ints when given.
    void WriteResult(int* o_piResult) const;
    // After a reader's batch of typing has ended: the chapter laid out once when it holds a paragraph (but
    // for the paragraphs before the index, which stand laid out alone, when one is given), then the caret
    // placed; whether it holds one.
    bool LayOutTyped(CKvGlyphSelection* selection, std::size_t laidOutBefore = 0);
    CKvGlyphSelection* Selection() const;

    CKvGlyph* m_pCurGlyph = nullptr;
    std::u16string m_sMarkup;
    int m_iIndex = 0;
    int m_iLength = 0;
    CKvGlyphCompChapter* m_pChapter = nullptr;
    GlyphAtt m_BaseAtt;
    GlyphAtt m_PrevAtt;
    GlyphAtt m_CurAtt;
    // Used as a stack only; most markup opens no group, and an empty vector holds no memory.
    std::vector<GlyphAtt> m_AttStack;
    int m_iComplete = 1;
    int m_iNotEmpty = 1;
    int m_iAfterComposite = 0;
};
