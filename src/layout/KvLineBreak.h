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

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

// Whether a row may not start with the character under the rule (the AutoCAD rule, else the product rule):
// a closing mark of the rule's sets.
bool KvIsClosingMark(WCHAR code, bool acad);
// The same for a glyph: a character glyph whose character is a closing mark; never any other glyph.
bool KvIsClosingMark(const CKvGlyph* glyph, bool acad);
// Where the run begins that a closing mark following the row closes: the closing marks at the row's end and
// the glyph before them, which go on to the next row together with the mark, so that the mark does not start
// it. 0 when that run is the whole row: the row then keeps the mark, beyond its edge.
std::size_t KvClosedRunStart(const std::vector<CKvGlyph*>& row, bool acad);

// The product rule for a character glyph: its class, with the flag set as the rule says.
int KvJudgeCharByOYRRule(CKvCharGlyph* glyph, int prevClass, int prevPrevClass, int& flag);
// The AutoCAD rule for a character glyph.
int KvJudgeCharByAcadRule(CKvCharGlyph* glyph, int prevClass, int& flag);

// Recognises the degree, plus-minus, multiplication and diameter symbols in a character glyph, reading its
// code by its effective Western font (a TrueType or a shape font place some of them differently); writes the
// eKvDraftSymbol code and returns true, false for any other glyph.
bool KvManageSpeCharOut(CKvGlyph* glyph, int& code);
// KvManageSpeCharOut's eKvDraftSymbol code, 0 for none.
int KvReadDraftSymbol(CKvGlyph* glyph);
// What both rules learn of KvManageSpeCharOut for a character glyph of the code and kind (GetCharType): the
// eKvDraftSymbol code, or 0. The font is read only for the Western codes that may be a symbol, where both
// rules ask it.
inline int KvDraftSymbolOf(CKvGlyph* glyph, WCHAR code, int type) {
    // Most text lies outside the candidates' range and is settled by one comparison.
    if (type != 2 || static_cast<unsigned>(code - 0x00B0) > 0x2205u - 0x00B0u)
        return 0;
    // The other codes KvManageSpeCharOut knows are ASCII letters, which both rules settle before.
    const bool candidate = code == 0x00B0 || code == 0x00B1 || code == 0x00D7 || code == 0x00D8 ||
                           code == 0x00F8 || code == 0x03C6 || code == 0x2205;
    return candidate ? KvReadDraftSymbol(glyph) : 0;
}

// The two rules by what they read of a character glyph: its code, its kind and its KvDraftSymbolOf, asked of
// symbolOf only where a rule needs it. Always inline, so that a splitter that holds these of every glyph
// classifies them with no call (the compiler would find them too long to inline).
namespace KvLineBreakRules {

// The wide symbols that the AutoCAD rule treats as Western symbols.
inline constexpr std::u16string_view kAcadWideSymbols =
    u"\u00B2\u00B3\u0278\u0394\u03A9\u2082\u2104\u2126\u214A\u2220"
    u"\u2248\u2260\u2261\uE100\uE101\uE102\uE200";

// No set of the rules holds a character from CJK Extension A to the Hangul syllables (and surrogates), where
// most wide text lies: such a character is in none without a search.
inline constexpr char16_t kSetlessFirst = 0x3400;
inline constexpr char16_t kSetlessLast = 0xDFFF;

constexpr bool Setless(std::u16string_view set) {
    for (char16_t c : set) {
        if (c >= kSetlessFirst && c <= kSetlessLast)
            return false;
    }
    return true;
}
static_assert(Setless(kKvClosingSet) && Setless(kKvOpeningSet) && Setless(kKvCjkPunctSet) &&
              Setless(kKvNoLineStartSet) && Setless(kKvCjkSymbolSet) && Setless(kKvWideQuoteSet) &&
              Setless(kKvWideOpeningSet) && Setless(kKvWideClosingSet) && Setless(kKvWesternOpeningSet) &&
              Setless(kKvWesternClosingSet) && Setless(kKvAcadClosingSet) && Setless(kKvAcadOpeningSet) &&
              Setless(kAcadWideSymbols));

constexpr bool Found(std::u16string_view set, WCHAR code) {
    return set.find(code) != std::u16string_view::npos;
}

// Inline, so that the test that settles most wide text costs no call.
constexpr bool In(std::u16string_view set, WCHAR code) {
    return !(code >= kSetlessFirst && code <= kSetlessLast) && Found(set, code);
}

// A set of ASCII characters as a bit mask: the Western sets are asked for every Western character, and a mask
// answers without a search.
class AsciiSet {
public:
    explicit constexpr AsciiSet(std::u16string_view set) {
        for (char16_t c : set)
            m_Bits[c / 64] |= std::uint64_t{1} << (c % 64);
    }
    constexpr bool Has(WCHAR code) const {
        return code < 128 && ((m_Bits[code / 64] >> (code % 64)) & 1u) != 0;
    }

private:
    std::uint64_t m_Bits[2] = {0, 0};
};

constexpr bool IsAscii(std::u16string_view set) {
    for (char16_t c : set) {
        if (c >= 128)
            return false;
    }
    return true;
}
static_assert(IsAscii(kKvWesternOpeningSet) && IsAscii(kKvWesternClosingSet) && IsAscii(kKvAcadClosingSet) &&
              IsAscii(kKvAcadOpeningSet));

inline constexpr AsciiSet kWesternOpening{kKvWesternOpeningSet};
inline constexpr AsciiSet kWesternClosing{kKvWesternClosingSet};
inline constexpr AsciiSet kAcadClosing{kKvAcadClosingSet};
inline constexpr AsciiSet kAcadOpening{kKvAcadOpeningSet};

// Whether a class is one of the listed ones; a fold the compiler turns into a few compares or a bit test.
template <int... Classes>
constexpr bool InClasses(int value) {
    return ((value == Classes) || ...);
}

// The "C" locale's isdigit and isalpha: only the ASCII digits and letters.
constexpr bool IsAsciiDigit(WCHAR code) {
    return code >= u'0' && code <= u'9';
}

constexpr bool IsAsciiLetter(WCHAR code) {
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}

constexpr int StayWhen(bool stays) {
    return stays ? BREAKFLAG_STAY : BREAKFLAG_BREAK;
}

// The AutoCAD rule's class of each ASCII punctuation character of its two Western sets.
struct AcadPunctEntry {
    char16_t code;
    int cls;
};
inline constexpr AcadPunctEntry kAcadPunctClasses[] = {
    {u'%', BREAKCLASS_PERCENT},
    {u'-', BREAKCLASS_MINUS},
    {u'.', BREAKCLASS_POINT},
    {u'|', 24},
    {u'!', 25},
    {u';', 26},
    {u':', 27},
    {u'\\', BREAKCLASS_BACKSLASH},
    {u'?', 29},
    {u',', 31},
    {u'$', BREAKCLASS_DOLLAR},
    {u'/', 33},
    {u'\'', BREAKCLASS_APOSTROPHE},
    {u'"', BREAKCLASS_QUOTE},
    {u'(', BREAKCLASS_LPAREN},
    {u')', 37},
    {u'[', BREAKCLASS_LBRACKET},
    {u']', 39},
    {u'{', BREAKCLASS_LBRACE},
    {u'}', 41},
};

constexpr int AcadPunctClass(WCHAR code) {
    for (const AcadPunctEntry& e : kAcadPunctClasses) {
        if (e.code == code)
            return e.cls;
    }
    return BREAKCLASS_OTHER;
}

} // namespace KvLineBreakRules

// The rules test by test, as they read: the reference that the tables below are made from, and the answer for
// every character the tables leave.
template <class Symbol>
[[gnu::always_inline]] constexpr int KvJudgeCodeByOYRTests(WCHAR c, int type, Symbol symbolOf, int prev,
                                                           int prevPrev, int& flag) {
    using namespace KvLineBreakRules;
    if (type == 2) {
        if (IsAsciiDigit(c)) {
            if (InClasses<2, 5, 6, 7, 8, 10, 11, 20>(prev))
                flag = BREAKFLAG_STAY;
            else if (prev == BREAKCLASS_POINT)
                flag = StayWhen(prevPrev == BREAKCLASS_DIGIT);
            else
                flag = BREAKFLAG_BREAK;
            return BREAKCLASS_DIGIT;
        }
        if (IsAsciiLetter(c)) {
            flag = StayWhen(InClasses<1, 10, 11, 20>(prev));
            return c == u'R' ? BREAKCLASS_RADIUS : BREAKCLASS_LETTER;
        }
        switch (c) {
        case u'%':
            flag = StayWhen(InClasses<2, 11, 20>(prev));
            return BREAKCLASS_PERCENT;
        case u'.':
            flag = BREAKFLAG_STAY;
            return BREAKCLASS_POINT;
        case u'+':
            flag = StayWhen(InClasses<11, 20>(prev));
            return BREAKCLASS_PLUS;
        case u'-':
            flag = StayWhen(InClasses<11, 20>(prev));
            return BREAKCLASS_MINUS;
        case u' ':
        case u'\t':
            flag = StayWhen(prev == BREAKCLASS_START);
            return BREAKCLASS_SPACE;
        default:
            break;
        }
        if (kWesternOpening.Has(c)) {
            flag = StayWhen(prev == BREAKCLASS_START);
            return BREAKCLASS_OPENING;
        }
        if (kWesternClosing.Has(c)) {
            flag = StayWhen(prev != BREAKCLASS_CLOSING);
            return BREAKCLASS_CLOSING;
        }
        if (const int symbol = symbolOf(); symbol != 0) {
            switch (symbol) {
            case DRAFTSYMBOL_DEGREE:
                flag = BREAKFLAG_STAY;
                return BREAKCLASS_DEGREE;
            case DRAFTSYMBOL_DIAMETER:
                flag = StayWhen(InClasses<11, 20>(prev));
                return BREAKCLASS_DIAMETER;
            case DRAFTSYMBOL_PLUSMINUS:
                flag = StayWhen(InClasses<2, 11, 20>(prev));
                return BREAKCLASS_PLUSMINUS;
            default:
                flag = BREAKFLAG_STAY;
                return BREAKCLASS_MULTIPLY;
            }
        }
        flag = BREAKFLAG_BREAK;
        return BREAKCLASS_OTHER;
    }
    if (In(kKvClosingSet, c)) {
        flag = StayWhen(prev != BREAKCLASS_CLOSING);
        return BREAKCLASS_CLOSING;
    }
    if (In(kKvOpeningSet, c)) {
        flag = StayWhen(prev == BREAKCLASS_START);
        return BREAKCLASS_OPENING;
    }
    flag = StayWhen(InClasses<11, 20>(prev));
    return BREAKCLASS_WIDE;
}

template <class Symbol>
[[gnu::always_inline]] constexpr int KvJudgeCodeByAcadTests(WCHAR c, int type, Symbol symbolOf, int prev,
                                                            int& flag) {
    using namespace KvLineBreakRules;
    if (type == 2) {
        const int afterWide = StayWhen(prev != BREAKCLASS_WIDE);
        if (IsAsciiDigit(c)) {
            flag = afterWide;
            return BREAKCLASS_DIGIT;
        }
        if (IsAsciiLetter(c)) {
            flag = StayWhen(prev != BREAKCLASS_WIDE && prev != BREAKCLASS_SPACE);
            return c == u'R' ? BREAKCLASS_RADIUS : BREAKCLASS_LETTER;
        }
        if (c == u'+') {
            flag = afterWide;
            return BREAKCLASS_PLUS;
        }
        if (kAcadClosing.Has(c)) {
            flag = BREAKFLAG_STAY;
            return AcadPunctClass(c);
        }
        if (c == u' ' || c == u'\t') {
            flag = BREAKFLAG_STAY;
            return BREAKCLASS_SPACE;
        }
        if (const int symbol = symbolOf(); symbol != 0) {
            flag = afterWide;
            return symbol;
        }
        if (kAcadOpening.Has(c)) {
            flag = BREAKFLAG_STAY;
            return AcadPunctClass(c);
        }
        flag = afterWide;
        return BREAKCLASS_OTHER;
    }
    if (In(kKvWideQuoteSet, c)) {
        flag = BREAKFLAG_STAY;
        return BREAKCLASS_WIDE_QUOTE;
    }
    if (In(kKvWideOpeningSet, c)) {
        flag = StayWhen(!InClasses<0, 1, 2>(prev));
        return BREAKCLASS_WIDE_OPENING;
    }
    if (In(kKvWideClosingSet, c)) {
        flag = BREAKFLAG_STAY;
        return BREAKCLASS_WIDE_CLOSING;
    }
    if (In(kKvCjkPunctSet, c)) {
        flag = StayWhen(prev != BREAKCLASS_WIDE || In(kKvNoLineStartSet, c));
        return BREAKCLASS_CJK_PUNCT;
    }
    if (InClasses<7, 8, 28, 32, 34, 35, 36, 38, 40, 253, 255>(prev)) {
        flag = BREAKFLAG_STAY;
        return BREAKCLASS_NONE;
    }
    if (In(kAcadWideSymbols, c)) {
        flag = StayWhen(prev != BREAKCLASS_WIDE);
        return BREAKCLASS_OTHER;
    }
    flag = BREAKFLAG_BREAK;
    return BREAKCLASS_WIDE;
}

namespace KvLineBreakRules {

// What a rule makes of one character whatever the classes before it: its class, and whether it stays with
// the glyph before, a bit for each class that glyph may have: bit p + 1 for a class p from -1 to 29, bit 31
// for every other class; once for a class two glyphs before that is a digit, once for any other.
struct BreakEntry {
    int cls = BREAKCLASS_NONE;
    std::uint32_t stays = 0;
    std::uint32_t staysAfterDigit = 0;

    static constexpr unsigned BitOf(int prev) {
        const unsigned at = static_cast<unsigned>(prev + 1);
        return at < 31u ? at : 31u;
    }
    // Without a branch: the classes of mixed text follow no pattern a processor could predict.
    constexpr int Flag(int prev, int prevPrev) const {
        const std::uint32_t mask = prevPrev == BREAKCLASS_DIGIT ? staysAfterDigit : stays;
        return ((mask >> BitOf(prev)) & 1u) != 0 ? BREAKFLAG_STAY : BREAKFLAG_BREAK;
    }
};

// The entry of a character by its rule (the class before, the class two before, the flag: the class).
template <class Rule>
constexpr BreakEntry MakeBreakEntry(Rule rule) {
    BreakEntry e;
    for (int at = 0; at < 32; ++at) {
        int flag = BREAKFLAG_NONE;
        e.cls = rule(at - 1, BREAKCLASS_START, flag);
        e.stays |= flag == BREAKFLAG_STAY ? std::uint32_t{1} << at : 0u;
        flag = BREAKFLAG_NONE;
        rule(at - 1, BREAKCLASS_DIGIT, flag);
        e.staysAfterDigit |= flag == BREAKFLAG_STAY ? std::uint32_t{1} << at : 0u;
    }
    return e;
}

// No ASCII character is a drafting symbol (KvDraftSymbolOf).
inline constexpr auto kNoSymbol = [] { return 0; };

struct AsciiBreakTable {
    BreakEntry entries[128];
};

template <bool acad>
constexpr AsciiBreakTable MakeAsciiBreakTable() {
    AsciiBreakTable table;
    for (char16_t c = 0; c < 128; ++c) {
        table.entries[c] = MakeBreakEntry([c](int prev, int prevPrev, int& flag) {
            if constexpr (acad)
                return KvJudgeCodeByAcadTests(c, 2, kNoSymbol, prev, flag);
            else
                return KvJudgeCodeByOYRTests(c, 2, kNoSymbol, prev, prevPrev, flag);
        });
    }
    return table;
}

// The Western ASCII characters under each rule, and the product rule's wide characters of no set.
inline constexpr AsciiBreakTable kOYRAscii = MakeAsciiBreakTable<false>();
inline constexpr AsciiBreakTable kAcadAscii = MakeAsciiBreakTable<true>();
inline constexpr BreakEntry kOYRSetless = MakeBreakEntry([](int prev, int prevPrev, int& flag) {
    return KvJudgeCodeByOYRTests(kSetlessFirst, 1, kNoSymbol, prev, prevPrev, flag);
});

// The wide sets of the two rules that a character is in, a bit each, so that a wide character is placed in
// its sets by one lookup rather than a search of each. The product rule's two come first: they index its
// entries (kOYRWide).
enum WideSetBit : std::uint8_t {
    kInClosing = 1,
    kInOpening = 2,
    kInCjkPunct = 4,
    kInNoLineStart = 8,
    kInWideQuote = 16,
    kInWideOpening = 32,
    kInWideClosing = 64,
    kInAcadWideSymbols = 128,
};

// The bits by code, a page of 256 codes at a time: the few pages that hold a member of a set have a row of
// their own, every other page the first row, of no set.
class WideSetTable {
public:
    constexpr WideSetTable() {
        Add(kKvClosingSet, kInClosing);
        Add(kKvOpeningSet, kInOpening);
        Add(kKvCjkPunctSet, kInCjkPunct);
        Add(kKvNoLineStartSet, kInNoLineStart);
        Add(kKvWideQuoteSet, kInWideQuote);
        Add(kKvWideOpeningSet, kInWideOpening);
        Add(kKvWideClosingSet, kInWideClosing);
        Add(kAcadWideSymbols, kInAcadWideSymbols);
    }
    constexpr unsigned SetsOf(WCHAR code) const { return m_Bits[m_Page[code >> 8]][code & 0xFF]; }

private:
    // The pages the sets reach into, and one of no set.
    static constexpr std::size_t kPages = 12;
    constexpr void Add(std::u16string_view set, std::uint8_t bit) {
        for (char16_t c : set) {
            std::uint8_t& page = m_Page[c >> 8];
            if (page == 0)
                page = static_cast<std::uint8_t>(++m_uUsed);
            m_Bits[page][c & 0xFF] |= bit;
        }
    }
    std::uint8_t m_Page[256] = {};
    std::uint8_t m_Bits[kPages][256] = {};
    std::size_t m_uUsed = 0;
};
inline constexpr WideSetTable kWideSets;

// The product rule's wide characters by their bits kInClosing and kInOpening: of no set, closing, opening,
// and closing again for both (the closing set is tested first).
inline constexpr BreakEntry kOYRWideClosing = MakeBreakEntry([](int prev, int prevPrev, int& flag) {
    return KvJudgeCodeByOYRTests(kKvClosingSet[0], 1, kNoSymbol, prev, prevPrev, flag);
});
inline constexpr BreakEntry kOYRWide[4] = {
    kOYRSetless,
    kOYRWideClosing,
    MakeBreakEntry([](int prev, int prevPrev, int& flag) {
        return KvJudgeCodeByOYRTests(kKvOpeningSet[0], 1, kNoSymbol, prev, prevPrev, flag);
    }),
    kOYRWideClosing,
};

} // namespace KvLineBreakRules

// The two rules: a table for ASCII text, the wide sets' bits for wide text (with the product rule a table of
// the three kinds of wide character), the tests for every other character.
template <class Symbol>
[[gnu::always_inline]] inline int KvJudgeCodeByOYRRule(WCHAR c, int type, Symbol symbolOf, int prev,
                                                       int prevPrev, int& flag) {
    using namespace KvLineBreakRules;
    if (c < 128 && type == 2) {
        const BreakEntry& e = kOYRAscii.entries[c];
        flag = e.Flag(prev, prevPrev);
        return e.cls;
    }
    if (type != 2) {
        const BreakEntry& e = kOYRWide[kWideSets.SetsOf(c) & (kInClosing | kInOpening)];
        flag = e.Flag(prev, prevPrev);
        return e.cls;
    }
    return KvJudgeCodeByOYRTests(c, type, symbolOf, prev, prevPrev, flag);
}

template <class Symbol>
[[gnu::always_inline]] inline int KvJudgeCodeByAcadRule(WCHAR c, int type, Symbol symbolOf, int prev,
                                                        int& flag) {
    using namespace KvLineBreakRules;
    if (c < 128 && type == 2) {
        const BreakEntry& e = kAcadAscii.entries[c];
        flag = e.Flag(prev, BREAKCLASS_START);
        return e.cls;
    }
    if (type == 2)
        return KvJudgeCodeByAcadTests(c, type, symbolOf, prev, flag);
    // The wide tests of KvJudgeCodeByAcadTests, in their order, by the character's bits.
    const unsigned sets = kWideSets.SetsOf(c);
    if ((sets & (kInWideQuote | kInWideOpening | kInWideClosing | kInCjkPunct)) != 0) {
        if ((sets & kInWideQuote) != 0) {
            flag = BREAKFLAG_STAY;
            return BREAKCLASS_WIDE_QUOTE;
        }
        if ((sets & kInWideOpening) != 0) {
            flag = StayWhen(!InClasses<0, 1, 2>(prev));
            return BREAKCLASS_WIDE_OPENING;
        }
        if ((sets & kInWideClosing) != 0) {
            flag = BREAKFLAG_STAY;
            return BREAKCLASS_WIDE_CLOSING;
        }
        flag = StayWhen(prev != BREAKCLASS_WIDE || (sets & kInNoLineStart) != 0);
        return BREAKCLASS_CJK_PUNCT;
    }
    if (InClasses<7, 8, 28, 32, 34, 35, 36, 38, 40, 253, 255>(prev)) {
        flag = BREAKFLAG_STAY;
        return BREAKCLASS_NONE;
    }
    if ((sets & kInAcadWideSymbols) != 0) {
        flag = StayWhen(prev != BREAKCLASS_WIDE);
        return BREAKCLASS_OTHER;
    }
    flag = BREAKFLAG_BREAK;
    return BREAKCLASS_WIDE;
}
