// CKvGlyphTools, the static toolbox of the text engine: a glyph's chapter and paragraph, glyph kinds,
// attribute value comparison, TrueType versus shape fonts, the first glyph of a text, the special-symbol
// tokens of the markup and the character code the chosen font draws for them, and the corrections that make
// TrueType heights and baselines measure as in AutoCAD.
//
// Where the font library is absent (the host hands out none), the font queries answer with their defaults:
// height ratio 1.0, no character spacing, and no TrueType font counts as having a special symbol.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"
#include "platform/com/Variant.h"

class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

// The kind codes of the composite glyphs.
enum eCompCharType : int {
    COMPCHAR_NONE = 0,
    COMPCHAR_FRACTION = 1,
    COMPCHAR_SUPER = 2,
    COMPCHAR_DEVIATION = 3,
    COMPCHAR_ROUGH = 4,
    COMPCHAR_DIM = 10, // known by type only: this library creates none
    COMPCHAR_SPECIAL = 22,
    COMPCHAR_WELD = 23,
    COMPCHAR_TOL = 24,
    COMPCHAR_GEOTOL = 25,
};

// The special-symbol token codes (JudgeSpecificGlyphType); a character glyph records the code it was made
// from.
enum eSpecificGlyphType : int {
    SPECIFIC_EMPTY = -1,
    SPECIFIC_NONE = 0,
    SPECIFIC_V = 1,         // "\V"
    SPECIFIC_S = 2,         // "\S"
    SPECIFIC_D = 3,         // "\D"
    SPECIFIC_R = 4,         // "\R"
    SPECIFIC_DEGREE = 5,    // "%d"
    SPECIFIC_MULTIPLY = 6,  // "%x"
    SPECIFIC_PLUSMINUS = 7, // "%p"
    SPECIFIC_DIAMETER = 8,  // "%c"
    SPECIFIC_PERCENT = 9,   // "%%"
    SPECIFIC_T1 = 11,       // "%T1" ... "%T9" are 11 ... 19
    SPECIFIC_T9 = 19,
    SPECIFIC_LBRACE = 20, // "%{"
    SPECIFIC_RBRACE = 21, // "%}"
};

class CKvGlyphTools {
public:
    // Tree and kind queries.
    static CKvGlyphCompChapter* GetChapter(const CKvGlyph* glyph);
    // The nearest paragraph among the glyph and its ancestors below the root.
    static CKvGlyphCompParagraph* GetParagraph(const CKvGlyph* glyph);
    static bool IsChapter(const CKvGlyph* glyph);
    static bool IsParagraph(const CKvGlyph* glyph);
    // A character glyph (shape characters included) or a string glyph.
    static bool IsChar(const CKvGlyph* glyph);
    static bool IsTrueTypeChar(const CKvGlyph* glyph);
    static bool IsShapeChar(const CKvGlyph* glyph);
    static bool IsStringGlyph(const CKvGlyph* glyph);
    static bool IsCompChar(const CKvGlyph* glyph);
    static int CompCharType(const CKvGlyph* glyph);
    // Both have the same parent, and it is a paragraph.
    static bool IsInSameParagraph(const CKvGlyph* a, const CKvGlyph* b);
    // Both have the same nearest paragraph and the same row in it.
    static bool IsInSameRow(CKvGlyph* a, CKvGlyph* b);
    // The glyph is the first child of its nearest paragraph.
    static bool IsParBegin(CKvGlyph* glyph);
    // The first glyph of a chapter's text: the first child of the first paragraph that has one, or the first
    // child when it is no paragraph. False for a glyph that is no chapter with children, or when every
    // paragraph is empty.
    static bool GetFirstShowGlyph(CKvGlyph* chapter, CKvGlyph** o_ppFirst);
    // The step of the attribute walk over a chapter's children, which starts at the chapter's first child
    // (the first paragraph node, whose overrides hold from the text's start): Right(true), except that from
    // an empty paragraph it stops on the next paragraph node rather than entering it, so that the walk meets
    // every paragraph node on its way.
    static CKvGlyph* NextInAttributeWalk(CKvGlyph* glyph);
    // Same type and equal contents: strings by length and contents, numbers by value; empty and null values
    // are always equal.
    static bool IsEqual(VARIANT& a, VARIANT& b);

    // Font queries. A name is a shape-font name when its extension (from its last ".") is ".shx" or ".fnt" in
    // any case; every other name, one without "." included, is TrueType.
    static bool IsTrueFile(CString fontName);
    static bool IsTrueType(CString fontName) { return IsTrueFile(fontName); }
    // Whether the text needs a TrueType font of the pair: both TrueType, or the TrueType one of the two draws
    // a code of the text (E: codes up to 256, C: codes above 256).
    static bool IsHaveTrueType(CString text, CString eFontName, CString cFontName);
    // The font library's height ratio of the font (kind eFontKind); 1.0 when it gives none.
    static double GetHeightRatio(CString fontName, unsigned char kind);
    // 1 with the font's character spacing factor when the font library has one, else 0.
    static int GetFontCharXIntFac(CString fontName, double* o_pdXIntFac);
    // 1 with the AutoCAD height ratio and baseline of a TrueType font; 0 for a shape font, nothing written.
    static int GetACADModifyRatio(CString fontName, double* o_pdHeightRatio, double* o_pdBaseline);
    // The ascent and descent corrections that make a character glyph measure as in AutoCAD (0 for other
    // glyphs); each output is written only when its pointer is not null.
    static void GetModifyAesAndDes(CKvGlyph* glyph, double* o_pdAscent, double* o_pdDescent);
    static void GetModifyAesAndDes(double glyphHeight, double textHeight, double baseRatio, CString fontName,
                                   double* o_pdAscent, double* o_pdDescent);

    // Special symbols.
    static int JudgeSpecificGlyphType(CString& token);
    // The character to draw for a special-symbol token in the font, with the token code and a valid flag (1
    // when the font draws the symbol). An empty token gives 0 and leaves both outputs. Where a TrueType font
    // lacks the symbol, the valid flag is 0 and the symbol's Unicode character is returned (not U+FFFF), so
    // that the glyph keeps its token and shows the symbol in the device's fallback.
    static WCHAR GetSpecialCode(CString token, CString fontName, int* o_piValid, int* o_piTokenCode);
    // The code of the same symbol for another font.
    static WCHAR UpDataSpecificCode(WCHAR code, CString fontName);
};
