// COyrTxtParser, the reader and writer of the old product markup (OyrFormatStr), the text format of the
// product's earlier generation: a plain string in which "%" codes mark special characters, line styles,
// paragraph breaks and composite glyphs. It also writes the plain content of a text (NonFormatGontents):
// what the text says without how it looks.
//
// The markup in short: CR LF (or LF) breaks a paragraph where the text has a frame width, a lone CR is
// dropped; "%%" is "%"; "%c" "%d" "%p" "%x" are the diameter, degree, plus-minus and multiplication signs of
// the current Western font; "%T" digit "%b" a character of the symbol font KVGDTSHP.shx; "%u" "%o" "%m"
// toggle underline, overline and midline; "%&" upper "%/" lower "%b" is a fraction, "%*p" upper "%*p" lower
// "%*b" a super/subscript, "%+" or "%-" values "%b" a deviation, "%@" content "%" type "%b" a special sign;
// "%TOLERANCE", "%#", "%a" "%A" "%E" and "%$" carry a dimension tolerance, a geometric tolerance, a surface
// roughness and a weld symbol with their fields. Any other "%" code is the character "%".
//
// The reader types the string into the chapter's selection as a user would; whatever the old markup does not
// carry comes from the text's own attribute. A code that is cut off or malformed is typed as the characters
// it consists of (its line breaks break paragraphs as elsewhere), and every reader stops at the string's end
// with what it has read; a pair of deviations cut off by the end has its larger value on top, as a closed
// pair has. The writer walks the tree and writes characters, paragraph breaks, special and symbol-font
// characters, line toggles and the composites; every other attribute is dropped, so that writing is lossy and
// the string is meant to be read back into a text whose own attribute supplies the rest.
//
// The plain content keeps characters, the special characters ("%c", "%d", "%p", "%x") and the line styles
// ("%o", "%m", "%u" toggles) as the old markup writes them, paragraph breaks as "\P", and the deviation,
// fraction and super/subscript glyphs in the composite codes of the library markup ("\D", "\V", "\S"); a
// "%" is written "%%". No font, height, colour, slant, weight, width or spacing code and no group is
// written. Composite kinds that this build does not write, and merged string glyphs, write nothing.
//
// Inside the text of a composite the reader changes neither the tree nor the current fonts: there "%T" is a
// code only as "%T" digit "%b", which stands for the symbol's character, so that a composite's text stays
// inside it and the text after it keeps its font. The tolerance code is read only where "%TOLERANCE" stands
// in full; "%T" before anything else stands for itself.
#pragma once

#include "src/glyph/GlyphInfo.h"
#include "src/markup/CTxt_ParserBase.h"

#include <deque>
#include <string>
#include <string_view>

struct IKvDbText;
class CKvGlyphCompParagraph;
class CKvTolGlyph;

class COyrTxtParser : public CTxt_ParserBase {
public:
    // The symbol font of the "%T" codes.
    static constexpr const char16_t* kSymbolFont = u"KVGDTSHP.shx";

    COyrTxtParser() = default;
    ~COyrTxtParser() override;
    // The line toggles, the deviation parts and the base's state back to their initial values; the fonts
    // saved by the last symbol-font code are kept.
    void Reset() override;

    // Reading. Fills the text's tree at its selection; true when the chapter has a paragraph afterwards (it
    // is then updated). The pair (complete, non-empty) goes to o_piResult when given: (0, 1) for a text
    // without chapter, (1, 0) for an empty string, which changes nothing.
    bool ReadFormatStr(const std::u16string& markup, IKvDbText* text, int* o_piResult);

    // Writing. The old markup of the whole tree; a broken tree (a node without paragraph or glyph) leaves
    // the output as it was and reports the complete flag 0.
    void WriteFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult,
                        KvParagraphMarks* o_pMarks = nullptr);
    // Writes the paragraph (the index-th of the chapter, whose whole old markup the marks describe) from the
    // state before it and lets it take the place of its old markup; false, the markup as it was, when the
    // text's attribute changed or the markup after it would not stand.
    bool RewriteParagraph(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* paragraph, std::size_t index,
                          KvParagraphMarks& io_Marks, std::u16string& io_sMarkup);
    // The glyph that WriteGlyph writes, with its resolved attribute.
    void SetCurGlyph(CKvGlyph* glyph, const GlyphAtt& att) {
        m_pCurGlyph = glyph;
        m_CurAtt = att;
    }
    // Appends the current glyph, after the line toggles that bring the previous attribute to its own; a
    // glyph that writes nothing (a kind without a code) writes no toggles.
    void WriteGlyph();
    const std::u16string& GetOutput() const { return m_sMarkup; }

    // The plain content of the tree. A broken tree (a node without paragraph or glyph) leaves the output as
    // it was and reports the complete flag 0.
    void WriteNonFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult);
    // Appends the current glyph, with the line styles it changes, to the output.
    void WriteNonFormatContents();

    // The drafting-symbol codes, appended from their records; field texts are written as they stand.
    void WriteTol(const TolGlyphInfo& info);
    void WriteGeoTol(const GeoTolGlyphInfo& info);
    void WriteRough(const RoughGlyphInfo& info);
    void WriteWeld(const WeldGlyphInfo& info);
    void WriteSpecial(const CString& content, int type);

private:
    // One value of a deviation being read: its sign unit and its text after the sign.
    struct DeviationPart {
        WCHAR sign = u'+';
        CString pieces;
        CString Text() const;
    };
    // How a deviation value ended: at "%b", at "%+" or "%-" (the position on the sign), at the end of the
    // string, or at a LF, CR or a code it does not know (the position on that unit, to be read next).
    enum class PartEnd { Close, Sign, End, Other };
    // What the text of a composite does with a "%" code that is neither its end nor a special code: it ends
    // the text as failed (the position then on that "%"), stays in it as its two units, or is dropped.
    enum class OtherCode { Fail, Keep, Drop };
    // How a composite's text is read: a unit that ends it where it stands (0 for none), the units after a
    // "%" that end it, the other codes, whether "%%" before the end units ends it with a "%", and whether a
    // "%" as the string's last unit is added before the text fails. "%b" is skipped where it is no end;
    // special codes are their characters.
    struct CodeText {
        WCHAR bare;
        std::u16string_view end;
        OtherCode other;
        bool percentEnds;
        bool lastPercentAdded;
    };
    static constexpr CodeText kFractionUpper{0, u"/", OtherCode::Fail, true, true};
    static constexpr CodeText kFractionLower{0, u"b", OtherCode::Fail, true, true};
    static constexpr CodeText kScriptUpper{0, u"*p", OtherCode::Keep, true, true};
    static constexpr CodeText kScriptLower{0, u"*b", OtherCode::Keep, true, true};
    static constexpr CodeText kNoteField{0, u"b", OtherCode::Keep, false, false};
    static constexpr CodeText kFieldToBar{u'|', u"|", OtherCode::Keep, false, true};
    static constexpr CodeText kFieldToSlash{u'/', u"/", OtherCode::Keep, false, true};
    static constexpr CodeText kFieldToClose{0, u"b", OtherCode::Keep, false, true};

    // Reader steps. Each construct is entered with the position on the unit after "%" and leaves it on the
    // next unit to read.
    void ParseLoop();
    void TypeUnit(WCHAR unit);
    void TypeLiteral(std::u16string_view text);
    void TypePlainChar(WCHAR unit, bool& widened);
    bool HasFrameWidth() const;
    void ReadPercentCode();
    // A special code at the position: the character it stands for, the position left on the code's last
    // unit. While collecting a composite's text (collecting true) "%T" changes neither the tree nor the
    // fonts, and "%T" digit "%b" is read to its "b". A lookahead, when given, sets the flag where the units
    // after "%%" equal it.
    bool ExpandSpecialCode(WCHAR& result, bool collecting, std::u16string_view lookahead = {},
                           bool* o_pbLookahead = nullptr);
    bool IsToleranceCode() const;
    WCHAR SpecialOf(WCHAR code) const;
    void RestoreFonts();
    void ToggleLineCode(WCHAR unit);
    void ReadFraction();
    void ReadScript();
    void ReadDeviation();
    PartEnd ReadDeviationPart(WCHAR sign);
    void ReadDeviationPair(WCHAR sign);
    void InsertOneDeviation(const DeviationPart& part, int type);
    void TypePlusMinus();
    void ReadSpecialSign();
    void SkipScriptMarker();

    // The drafting-symbol codes and their field readers (each leaves the position on the unit that ended
    // the field).
    void ReadToleranceCode();
    void ReadGeoTolCode();
    void ReadRoughCode(int kind);
    void ReadRoughFull(RoughGlyphInfo& info, int bar, int close);
    void ReadWeldCode();
    // A composite's text by its rule; true when its end was read (the position on the end's last unit),
    // false at the string's end or at a code that fails it.
    bool ReadCodeText(const CodeText& rule, CString& text);
    bool ReadPercentField(CString& field);
    bool ReadCodeField(CString& field);
    // The first unit at or after from that is the unit; -1 when there is none.
    int FindUnit(WCHAR unit, int from) const;
    int FindClose(int from) const;

    // Writer steps.
    bool WalkTree(CKvGlyphCompChapter* chapter, KvParagraphMarks* o_pMarks);
    bool WriteParagraph(CKvGlyphCompParagraph* paragraph, KvAttributeCursor& attributes);
    void WriteLineToggles();
    void WriteCharGlyph();
    // A composite text: "%" doubled, then the special characters coded for the current Western font.
    CString Prepared(const CString& text);
    void WriteCompositeGlyph();
    void WriteDeviation(const CString& up, const CString& down);
    void Append(const CString& text) { m_sMarkup.append(text.View()); }
    void Append(const char16_t* text) { m_sMarkup.append(text); }
    void AppendInt(LONG value);
    // A composite text field of the plain content, escaped and with its special characters coded.
    CString Field(const CString& text);

    bool At(int index, WCHAR unit) const {
        return index >= 0 && index < m_iLength && m_sMarkup[static_cast<std::size_t>(index)] == unit;
    }
    bool AtText(int index, std::u16string_view text) const;
    WCHAR Unit(int index) const { return m_sMarkup[static_cast<std::size_t>(index)]; }

    IKvDbText* m_pText = nullptr;
    double m_dTextHeight = 0.0;
    CString m_sSavedEFont;
    CString m_sSavedCFont;
    std::deque<DeviationPart> m_Parts;
    int m_iOverLine = 0;
    int m_iMidLine = 0;
    int m_iUnderLine = 0;
};
