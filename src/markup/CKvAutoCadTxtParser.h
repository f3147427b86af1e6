// CKvAutoCadTxtParser, the reader and writer of the AutoCAD-style multi-line text markup (AutoCadFormatStr),
// through which texts are exchanged with AutoCAD-compatible drawings.
//
// The markup as read: characters stand for themselves, a tab for four spaces; "{" and "}" save and restore
// the current attribute; "\" and a letter is a code: "\P" paragraph break, "\~" space, "\\" "\{" "\}" the
// character, "\L" "\l" "\O" "\o" underline and overline on and off, "\H" height (absolute, or relative with
// "x"), "\W" width factor, "\Q" oblique angle in degrees, "\T" tracking (0.75 to 4), "\C" colour index,
// "\c" RGB value, "\F" shape font with its big font, "\f" TrueType font with "|b" bold and "|i" italic,
// "\S" stacked text ("^" super/subscript, "/" and "#" fractions), "\U+" a Unicode character, "\M+" a
// double-byte character, "\A" and "\p" skipped to their ";". "%%d", "%%c" and "%%p" are the degree,
// diameter and plus-minus characters of the current font; a single-line text (area flag 0) also reads
// "%%%" for "%", "%%" with one to three digits for that character code, "%%u" for underline on and "%{" for
// "{". Anything that starts no code is typed as characters.
//
// Reading is bounded: unterminated groups and codes end at the string's end, groups nest at most
// kMaxGroupDepth deep (deeper ones restore the attribute of the deepest kept group), numbers beyond the
// double range and "\c" values holding the by-layer or by-block bit set nothing, and a code that gives the
// character code 0 types nothing, so that no NUL enters the stored markup. "\M+" takes its code page from its
// digit: 1 Japanese (932), 2 traditional Chinese (950), 3 Korean (949), 4 Korean Johab (1361, where the
// platform converts it), 5 simplified Chinese (936); any other digit the ANSI code page. A shape-font name
// is a bare file name: one holding a path separator or a NUL is not looked up in the font folders.
//
// The writer writes characters, paragraph breaks, one level of groups holding the attribute codes "\f",
// "\F", "\H", "\Q", "\W", "\T", "\O", "\o", "\L", "\l", "\C" and "\c", and stacked codes for fractions,
// super/subscripts and deviations; the character set and pitch of a font code are those of the named font.
// Stacked texts escape "\" as well, so that they read back as written. Other composite glyphs and merged
// string glyphs are not written.
#pragma once

#include "src/markup/CTxt_ParserBase.h"

#include <string>

struct IKvDbText;

class CKvAutoCadTxtParser : public CTxt_ParserBase {
public:
    // Open groups beyond this depth are counted, not stored.
    static constexpr std::size_t kMaxGroupDepth = 1024;

    CKvAutoCadTxtParser() = default;
    ~CKvAutoCadTxtParser() override;
    void Reset() override;
    // The AutoCAD codes of the special characters ("%%D", "%%P", "%%C"; the multiplication sign as "x" in a
    // text and "\U+00D7" as one character of a TrueType font).
    void EncodeSpecialChars(CString& text, CString fontName) override;
    bool GetSpecialCharCode(WCHAR ch, CString& code, CString fontName) override;
    // As the base's, with "\" as the escape character.
    void EscapeChars(const CString& input, CString& output, const std::vector<WCHAR>& chars) override;

    // Reading. Fills the text's tree at its selection; true when the chapter has a child afterwards. The
    // area flag is 1 for a text box (then only "%%d", "%%c", "%%p" and the "%\M+" and "%\U+" forms of the
    // percent codes are read).
    bool ReadFormatStr(const std::u16string& markup, int area, IKvDbText* text, int* o_piResult);
    void ParseLoop(int area);
    // Every U+2205 becomes "%%c" and every U+00B1 "%%p", so that they take the current font's characters.
    static void NormalizeSymbols(std::u16string& markup);

    // Writing. A broken tree (a node without paragraph or glyph) leaves the output as it was and reports the
    // complete flag 0.
    void WriteFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult);
    // Equal colours, bold, italic, over- and underline, heights, oblique angles, spacings and Chinese width
    // factors within 0.001, and the fonts of the kind equal without regard to case.
    static bool IsSameAttribute(const GlyphAtt& x, const GlyphAtt& y, int fontKind);

private:
    // Reader steps.
    // One code, the index on its letter; false (the index back on the letter) when the code is not accepted.
    bool ParseBackslashCode();
    void ParsePercentCode(int area);
    // The "%" code at the index: the units it types (one, or "%" and the unit after it) and the number of
    // units it spans; false when it is no code. The index does not move.
    bool DecodePercentCode(std::u16string& result, int& span, int area);
    void OpenGroup();
    void CloseGroup();
    void ReadHeight();
    // The units from the index up to ";", the index past it; false (the index at the end) without ";".
    bool ReadToSemicolon(std::u16string& value);
    void ReadColour(bool rgb);
    void ReadShapeFont();
    void ReadTrueTypeFont();
    void ReadFontOptions(int& bold, int& italic);
    bool ReadOptionNumber(BYTE& value, WCHAR& terminator);
    bool SkipFontOption();
    void SkipToSemicolon();
    // A shape-font name from the markup made a listed font: ".shx" added, "gdt.shx" the library's symbol
    // font, added to the engine's list of the kind when it is missing.
    CString ShapeFontName(CString name, int kind, bool mapSymbolFont);
    bool ReadUnicode(int backslash);
    bool ReadDoubleByte(int backslash);
    int ReadStackUpper(std::u16string& text, WCHAR& separator);
    int ReadStackLower(std::u16string& text);
    // One unit of a stacked text ("\" escapes, "%" codes) appended; the index moved past it.
    void ReadStackUnit(std::u16string& text);
    void InsertStack(WCHAR separator, const std::u16string& upper, const std::u16string& lower);
    // Types the character (nothing for code 0) and takes the step after a typed glyph.
    void Type(WCHAR code);
    void TypeAll(std::u16string_view codes);
    WCHAR Unit(int index) const { return m_sMarkup[static_cast<std::size_t>(index)]; }
    bool At(int index, WCHAR unit) const { return index >= 0 && index < m_iLength && Unit(index) == unit; }

    // Writer steps.
    void WriteRun();
    void WriteAttributeChange();
    void GetFontCharsetPitch(const CString& fontName, int fontKind, BYTE& charset, BYTE& pitch);
    void WriteFont(const CString& fontName, int bold, int italic, BYTE charset, BYTE pitch);
    void WriteGlyph();
    // A stacked text, escaped and with its special characters coded.
    CString StackText(const CString& text);
    void Append(const CString& text) { m_sMarkup.append(text.View()); }
    void Append(const char16_t* text) { m_sMarkup.append(text); }
    void AppendNumber(const char16_t* format, double value);

    int m_iGroupOpen = 0;
    int m_iPrevFontKind = 0;
    int m_iCurFontKind = 0;
    double m_dPrevHeight = 0.0;
    double m_dCurHeight = 0.0;
    std::size_t m_uDeepGroups = 0;
};
