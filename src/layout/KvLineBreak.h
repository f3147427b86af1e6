// The line-break classification that the paragraph compositors share: the break classes (CharBreakClass) and
// break flags (BreakFlag), the punctuation sets of the two rule sets, the classification of one character
// glyph by the product rule and by the AutoCAD rule, and the recognition of the drafting symbols that fonts
// put at different code points.
//
// A rule looks only at the glyph and at the classes of the one or two glyphs before it; the caller carries
// those classes (both BREAKCLASS_START at the start of a paragraph) and the flag (-1 at the start), which a
// glyph that gets no class leaves as it was. Composite glyphs are classified by each compositor itself, since
// the compositors differ there; for character glyphs they all use these functions.
#pragma once

#include "platform/com/Types.h"

#include <string_view>

class CKvGlyph;
class CKvCharGlyph;

// The class a line-break rule gives a glyph.
enum CharBreakClass : int {
    BREAKCLASS_NONE = -1, // not classified
    BREAKCLASS_WIDE = 0,  // a wide (CJK) character with no punctuation role
    BREAKCLASS_LETTER = 1,
    BREAKCLASS_DIGIT = 2,
    BREAKCLASS_DEGREE = 3,
    BREAKCLASS_PERCENT = 4,
    BREAKCLASS_DIAMETER = 5,
    BREAKCLASS_PLUSMINUS = 6,
    BREAKCLASS_PLUS = 7,
    BREAKCLASS_MINUS = 8,
    BREAKCLASS_POINT = 9,
    BREAKCLASS_RADIUS = 10,  // the letter "R"
    BREAKCLASS_OPENING = 11, // product rule: may not end a row
    BREAKCLASS_CLOSING = 12, // product rule: may not start a row
    BREAKCLASS_SPACE = 14,   // space or tab
    BREAKCLASS_DEVIATION = 15,
    BREAKCLASS_SUPER = 16,
    BREAKCLASS_FRACTION = 17,
    BREAKCLASS_ROUGH = 18,
    BREAKCLASS_OTHER = 19,         // other Western character; AutoCAD rule: also a listed wide symbol
    BREAKCLASS_START = 20,         // input only: there is no previous glyph
    BREAKCLASS_VERTICAL_COMP = 21, // the vertical and process-planning rules' dimension-like composites
    BREAKCLASS_DIM = 22,
    BREAKCLASS_MULTIPLY = 23,
    // AutoCAD rule: classes 24 to 41 are one ASCII punctuation character each (30 is not used); these are
    // the ones after which a wide character is left unclassified.
    BREAKCLASS_BACKSLASH = 28,
    BREAKCLASS_DOLLAR = 32,
    BREAKCLASS_APOSTROPHE = 34,
    BREAKCLASS_QUOTE = 35,
    BREAKCLASS_LPAREN = 36,
    BREAKCLASS_LBRACKET = 38,
    BREAKCLASS_LBRACE = 40,
    BREAKCLASS_WIDE_OPENING = 253, // AutoCAD rule: wide opening bracket
    BREAKCLASS_WIDE_CLOSING = 254, // AutoCAD rule: wide closing bracket
    BREAKCLASS_WIDE_QUOTE = 255,   // AutoCAD rule: wide quotation mark
    BREAKCLASS_CJK_PUNCT = 256,    // AutoCAD rule: CJK punctuation or symbol
};

// Whether a row may end just before a glyph.
enum BreakFlag : int {
    BREAKFLAG_NONE = -1, // no glyph has set the flag yet
    BREAKFLAG_STAY = 1,  // the glyph stays with the glyph before it
    BREAKFLAG_BREAK = 2, // a row may end just before the glyph
};

// The drafting symbols that KvManageSpeCharOut recognises; equal to their break classes.
enum eKvDraftSymbol : int {
    DRAFTSYMBOL_DEGREE = 3,
    DRAFTSYMBOL_DIAMETER = 5,
    DRAFTSYMBOL_PLUSMINUS = 6,
    DRAFTSYMBOL_MULTIPLY = 23,
};

// The punctuation sets; the order of the characters carries no meaning.
// Product rule: wide characters that may not start a row (class 12).
inline constexpr std::u16string_view kKvClosingSet =
    u"\u2019\u201D\u2026\u2236\u3001\u3002\u3003\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017\uFF01\uFF02"
    u"\uFF07\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF40\uFF5D";
// Product rule: wide characters that may not end a row (class 11).
inline constexpr std::u16string_view kKvOpeningSet =
    u"\u00B7\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\uFF08\uFF3B\uFF5B\uFFE1\uFFE5";
// AutoCAD rule: CJK punctuation and symbols (class 256), the union of the next two sets.
inline constexpr std::u16string_view kKvCjkPunctSet =
    u"\u00B7\uFF01\u25CE\uFFE5\uFF05\u2026\u203B\u00D7\u2014\u00F7\u00A7\uFF1B\uFF1A\u3001\uFF1F\u3002\uFF0C";
// AutoCAD rule: the CJK punctuation that always stays with the glyph before it.
inline constexpr std::u16string_view kKvNoLineStartSet =
    u"\uFF01\uFF05\u2026\uFF1B\uFF1A\u3001\uFF1F\u3002\uFF0C";
// AutoCAD rule: the CJK symbols that may start a row after a wide character.
inline constexpr std::u16string_view kKvCjkSymbolSet = u"\u00B7\u25CE\uFFE5\u203B\u00D7\u2014\u00F7\u00A7";
// AutoCAD rule: wide quotation marks (class 255), wide opening (253) and closing (254) brackets.
inline constexpr std::u16string_view kKvWideQuoteSet = u"\u201C\u201D\u2019\u2018";
inline constexpr std::u16string_view kKvWideOpeningSet = u"\uFF08\u300E\u3010\u300A";
inline constexpr std::u16string_view kKvWideClosingSet = u"\uFF09\u300F\u3011\u300B";
// The Western sets: product rule opening and closing characters; AutoCAD rule closing and opening characters.
inline constexpr std::u16string_view kKvWesternOpeningSet = u"([{";
inline constexpr std::u16string_view kKvWesternClosingSet = u"!),.:;?]}";
inline constexpr std::u16string_view kKvAcadClosingSet = u"!%-|;:/?.,)]}\"";
inline constexpr std::u16string_view kKvAcadOpeningSet = u"([{$+'\\";

// The product rule for a character glyph: its class, with the flag set as the rule says.
int KvJudgeCharByOYRRule(CKvCharGlyph* glyph, int prevClass, int prevPrevClass, int& flag);
// The AutoCAD rule for a character glyph.
int KvJudgeCharByAcadRule(CKvCharGlyph* glyph, int prevClass, int& flag);

// Recognises the degree, plus-minus, multiplication and diameter symbols in a character glyph, reading its
// code by its effective Western font (a TrueType or a shape font place some of them differently); writes the
// eKvDraftSymbol code and returns true, false for any other glyph.
bool KvManageSpeCharOut(CKvGlyph* glyph, int& code);
