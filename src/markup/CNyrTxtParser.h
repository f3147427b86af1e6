// CNyrTxtParser, the reader and writer of the library's own markup (NorvFormatStr), the stored form of every
// text, of the editor's clipboard and undo snapshots, and the writer of the search text (Str4Find).
//
// The markup in short: characters stand for themselves except "\", "{", "}", "%" and CR; "%" escapes those
// and codes the special characters ("%c" diameter, "%d" degree, "%p" plus-minus, "%x" multiplication sign)
// and the special sign ("%@" content "%" type "%b"); "{" and "}" save and restore the current attribute; CR
// LF, "\P" and "\p" break paragraphs; "\" and a letter is an attribute code ("\F" "\f" fonts, "\H" height,
// "\Q" slant, "\W" width factors, "\T" spacing, "\C" "\c" colour, "\O" "\M" "\L" lines on, lower case off) or
// a composite code ("\D" deviation, "\V" fraction, "\S" super/subscript, "\R" roughness, "\$" tolerance, "\~"
// weld, "\#" geometric tolerance) with its fields.
//
// The reader types the markup into the chapter's selection as a user would: characters, paragraph breaks,
// attribute changes and composite insertions. Malformed markup is never an error: what cannot be read is
// dropped or skipped to its ";" and reading goes on; groups nest at most kMaxGroupDepth deep, deeper ones
// restore the attribute of the deepest kept group. A number is read as the run-time library reads decimals
// (leading blanks, sign, digits, fraction, exponent; an empty number is 0), in the "C" locale; one beyond the
// double range reads as 0, and a height whose product is not finite is ignored.
//
// The writer walks the tree and writes each glyph with the attribute codes it needs, one level of groups
// deep. Its output reads back as it was written: "\P" always breaks a paragraph; font names and the text
// fields of every composite escape "%", "^", "{", "}", "\", "|" and ";" (and "$" in the "$"-ended fields of
// "\#", which read their escapes and special codes as the other fields do), and both font codes read "%|";
// "%" in a special sign's content is written "%%"; "\C0;" and "\C256;" stand for the text's colour by block
// and by layer and look up no index; "\c" sets its value as given, but for one with the by-layer or by-block
// bit, which sets nothing; the nominal value of a tolerance and the base value of a geometric tolerance are
// written with "%g" and read as decimals; an oblique angle is written in whole degrees unless it lies farther
// than 0.001 radians from one; a spacing of 0 is written "\T0;" and read back, while other values below
// 0.0001 in magnitude are ignored. A code is written only where what it writes changes what the reader holds.
// The markup does not carry the height ratios and the table width, nor weights but bold and normal, nor the
// weight and slant of shape fonts: a glyph that differs from the text only in them opens no group, and a
// glyph that writes nothing (a string glyph) writes no codes either.
//
// The composite kinds write through WriteDeviation ... WriteSpecial from their fields; a composite glyph
// whose kind this build does not hold, a string glyph and any other glyph write nothing.
#pragma once

#include "src/glyph/GlyphInfo.h"
#include "src/markup/CTxt_ParserBase.h"

#include <string_view>
#include <vector>

struct IKvDbText;
struct IKvRoughStyle;
struct KvReaderBreak;
class CKvGlyphCompParagraph;

class CNyrTxtParser : public CTxt_ParserBase {
public:
    // Open groups beyond this depth are counted, not stored.
    static constexpr std::size_t kMaxGroupDepth = 1024;

    CNyrTxtParser() = default;
    ~CNyrTxtParser() override;
    void Reset() override;

    // Reading. Fills the text's tree from the markup at its selection; true when the chapter has a paragraph
    // afterwards (it is then laid out). The pair (complete, non-empty) goes to o_piResult when given: (0, 1)
    // for a text without chapter, (1, 0) for empty markup, which changes nothing.
    bool ReadFormatStr(const std::u16string& markup, IKvDbText* text, int* o_piResult);
    // While the next reading runs, the state it breaks the paragraph at the offset in goes to the record.
    void SaveBreakAt(std::size_t offset, KvReaderBreak* o_pBreak);
    // Keeps the state at every break the reading meets, in order; null for none.
    void SaveEveryBreak(std::vector<KvReaderBreak>* o_pBreaks);
    // Reads the markup from the break the record was taken at to the end, into the text's chapter, which
    // holds the paragraphs the reader had typed before it, as ReadFormatStr goes on from there; false,
    // nothing read, when the record holds no typing state or the chapter does not hold as many paragraphs.
    // The paragraphs before the break are laid out again with the rest unless they lay out alone.
    bool ResumeFormatStr(const std::u16string& markup, IKvDbText* text, const KvReaderBreak& from,
                         bool laidOutAlone);
    // Gives a parser the markup and chapter that ParseLoop then reads (the editor's paste).
    void SetSource(const std::u16string& markup, CKvGlyphCompChapter* chapter);
    // Reads from the index to the end.
    void ParseLoop();
    // The roughness style every roughness glyph the reader creates gets; null for none.
    void SetRoughStyle(IKvRoughStyle* style) { m_ipRoughStyle = style; }

    // Writing. The markup of the whole tree; a broken tree (a node without paragraph or glyph) leaves the
    // output as it was and reports the complete flag 0.
    void WriteFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult,
                        KvParagraphMarks* o_pMarks = nullptr);
    // Writes the paragraph (the index-th of the chapter, whose whole markup the marks describe) from the
    // state before it and lets it take the place of its old markup; false, the markup as it was, when the
    // text's attribute changed or the markup after it would not stand.
    bool RewriteParagraph(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* paragraph, std::size_t index,
                          KvParagraphMarks& io_Marks, std::u16string& io_sMarkup);
    // The search text: the glyphs without attribute codes, groups or paragraph breaks; deviations, fractions,
    // super/subscripts and roughness symbols wrapped in "{" and "}".
    void WriteStr4Find(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult);
    // The glyph that WriteGlyph writes; its attribute is the current attribute (the defaults unless a walk
    // resolved it).
    void SetCurGlyph(CKvGlyph* glyph) { m_pCurGlyph = glyph; }
    // Appends the current glyph itself to the output.
    void WriteGlyph();
    void WriteGlyph4Find();
    const std::u16string& GetOutput() const { return m_sMarkup; }
    // Equal but for the ratio: colour, bold, italic, lines and font names exactly, the doubles within 0.001.
    static bool IsSameAttribute(const GlyphAtt& a, const GlyphAtt& b);

    // The composite codes, appended from the kinds' fields; text fields are escaped and their special
    // characters coded for the current E font.
    void WriteDeviation(const CString& up, const CString& down, double ratio, int type);
    void WriteFraction(const CString& up, const CString& down, double ratio, int type);
    void WriteSuper(const CString& up, const CString& down);
    void WriteRough(const RoughGlyphInfo& info);
    void WriteTol(const TolGlyphInfo& info);
    void WriteWeld(const WeldGlyphInfo& info);
    void WriteGeoTol(const GeoTolGlyphInfo& info);
    void WriteSpecial(const CString& content, int type);

private:
    // Types the markup from the index as one batch, from the break's state when given; true when the
    // chapter holds a paragraph afterwards.
    bool ReadBatch(CKvGlyphSelection* selection, const KvReaderBreak* from, bool laidOutAlone);
    // The break code at the index is read next: the state goes to the record when it was asked for there,
    // and to the list of every break when one is kept.
    void AtBreak(int codeStart);
    void TakeBreak(std::size_t offset, KvReaderBreak& o_Break) const;
    // Reader steps.
    void ReadChar();
    void ReadSpecialSign();
    void ParseBackslashCode();
    void OpenGroup();
    void CloseGroup();
    void ReadColour(bool rgb);
    void ReadFont(bool trueType);
    void ReadHeight();
    // The value of a "\Q" or "\T" code; false when the code sets nothing.
    bool ReadPlainValue(double& value);
    void ReadWidth();
    void ReadDeviationOrFraction(bool deviation);
    void ReadSuper();
    void ReadRough();
    void ReadTol();
    void ReadWeld();
    void ReadGeoTol();
    bool ReadHeightRatio(double& ratio);
    // At a "%" followed by a unit: the unit when the set lists it, or the special character of "c", "d", "p"
    // and "x", is appended and true returned; false for any other unit. The index is left on that unit.
    bool ReadPercentPair(std::u16string_view escaped, CString& text);
    // One "^"-style field up to its terminator (the index left on it); units of the break set abandon the
    // code.
    bool ReadField(WCHAR terminator, std::u16string_view breakSet, CString& field);
    bool ReadDollarField(WCHAR terminator, CString& field);
    // Reads count fields, each up to its terminator and moving past it.
    bool ReadFields(CString* fields, int count, WCHAR terminator, std::u16string_view breakSet);
    // A ";" must close a composite code: moves past it, or skips the code and fails.
    bool ReadCodeEnd();
    // Advances past the next ";" or up to the next "{", "}" or "\", or to the end.
    void SkipCode();
    bool At(int index, WCHAR unit) const {
        return index >= 0 && index < m_iLength && m_Source[static_cast<std::size_t>(index)] == unit;
    }
    WCHAR Unit(int index) const { return m_Source[static_cast<std::size_t>(index)]; }
    // The markup read: the caller's own while ReadFormatStr runs, else the copy SetSource keeps.
    void ReadFrom(std::u16string_view markup, CKvGlyphCompChapter* chapter);

    // Writer steps. WalkTree writes every glyph of the tree, formatted (attribute codes, groups and
    // paragraph breaks) or as search text; false for a broken tree.
    bool WalkTree(CKvGlyphCompChapter* chapter, bool formatted, KvParagraphMarks* o_pMarks);
    bool WriteParagraph(CKvGlyphCompParagraph* paragraph, KvAttributeCursor& attributes, bool formatted);
    KvWriterState WriterState() const { return {m_PrevAtt, m_iGroupOpen}; }
    void WriteRun();
    void WriteAttributeChange();
    // The codes for the difference between an attribute and the current attribute.
    void AppendAttributeChange(const GlyphAtt& prev);
    // Whether any code carries how the current attribute differs from the text's own. A glyph that differs
    // only in what no code writes (the height ratios, the table width, the weight and slant of shape fonts)
    // opens no group: the group would hold no codes and be gone once read back.
    bool HasCodesFromBase();
    void WriteFontCode(bool chinese, const CString& name, bool withFlags);
    // A composite text field, escaped ("$" too for a "$"-ended field) and with its special characters coded.
    CString Field(const CString& text, bool dollarEnded);
    void AppendRatioCode(const char16_t* code, double ratio);
    // A deviation or fraction: code, ratio, the two texts and the kind ("|a;" ...).
    void WriteStacked(const char16_t* code, const CString& up, const CString& down, double ratio,
                      const char16_t* kind);
    void Append(const CString& text) { m_sMarkup.append(text.View()); }
    void Append(const char16_t* text) { m_sMarkup.append(text); }
    void AppendInt(LONG value);
    // As "%g" writes it.
    void AppendG(double value);

    std::u16string_view m_Source;
    IKvDbText* m_pText = nullptr;
    GlyphInfoRef<IKvRoughStyle> m_ipRoughStyle;
    std::size_t m_uDeepGroups = 0;
    KvReaderBreak* m_pSaveBreak = nullptr;
    std::size_t m_uSaveBreakAt = 0;
    std::vector<KvReaderBreak>* m_pBreaks = nullptr;
    int m_iGroupOpen = 0;
    // The output of the glyph being written, while the codes before it are.
    std::u16string m_sGlyph;
    // Whether the current attribute is the same as the previous one (IsSameAttribute), kept while neither
    // changes; -1 when not known.
    int m_iSameAsPrev = -1;
};
