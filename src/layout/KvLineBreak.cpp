#include "src/layout/KvLineBreak.h"

#include "platform/com/CComVariant.h"
#include "platform/com/CString.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/GlyphAtt.h"

#include <cstdint>

namespace {

// The wide symbols that the AutoCAD rule treats as Western symbols.
constexpr std::u16string_view kAcadWideSymbols =
    u"\u00B2\u00B3\u0278\u0394\u03A9\u2082\u2104\u2126\u214A\u2220"
    u"\u2248\u2260\u2261\uE100\uE101\uE102\uE200";

// No set of the rules holds a character from CJK Extension A to the Hangul syllables (and surrogates), where
// most wide text lies: such a character is in none without a search.
constexpr char16_t kSetlessFirst = 0x3400;
constexpr char16_t kSetlessLast = 0xDFFF;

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

bool Found(std::u16string_view set, WCHAR code) {
    return set.find(code) != std::u16string_view::npos;
}

// Inline, so that the test that settles most wide text costs no call.
inline bool In(std::u16string_view set, WCHAR code) {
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

constexpr AsciiSet kWesternOpening{kKvWesternOpeningSet};
constexpr AsciiSet kWesternClosing{kKvWesternClosingSet};
constexpr AsciiSet kAcadClosing{kKvAcadClosingSet};
constexpr AsciiSet kAcadOpening{kKvAcadOpeningSet};

// Whether a class is one of the listed ones; a fold the compiler turns into a few compares or a bit test.
template <int... Classes>
constexpr bool InClasses(int value) {
    return ((value == Classes) || ...);
}

// The "C" locale's isdigit and isalpha: only the ASCII digits and letters.
bool IsAsciiDigit(WCHAR code) {
    return code >= u'0' && code <= u'9';
}

bool IsAsciiLetter(WCHAR code) {
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}

int StayWhen(bool stays) {
    return stays ? BREAKFLAG_STAY : BREAKFLAG_BREAK;
}

// The AutoCAD rule's class of each ASCII punctuation character of its two Western sets.
int AcadPunctClass(WCHAR code) {
    struct Entry {
        char16_t code;
        int cls;
    };
    static constexpr Entry kClasses[] = {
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
    for (const Entry& e : kClasses) {
        if (e.code == code)
            return e.cls;
    }
    return BREAKCLASS_OTHER;
}

} // namespace

bool KvManageSpeCharOut(CKvGlyph* glyph, int& code) {
    const CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(glyph);
    if (ch == nullptr)
        return false;
    WCHAR c = 0;
    ch->GetChar(c);
    switch (c) {
    case 0x0078:
    case 0x00B0:
    case 0x00B1:
    case 0x00D7:
    case 0x00D8:
    case 0x00F8:
    case 0x03C6:
    case 0x2205:
        break;
    default:
        return false;
    }
    CComVariant font;
    glyph->GetAttribute(GAID_EFONTNAME, &font);
    const CString fontName = font.vt == VT_BSTR ? CString(pravel::com::BstrView(font.bstrVal)) : CString();
    const bool trueType = CKvGlyphTools::IsTrueFile(fontName);
    int symbol = 0;
    switch (c) {
    case 0x00B0:
        symbol = DRAFTSYMBOL_DEGREE;
        break;
    case 0x00B1:
        symbol = DRAFTSYMBOL_PLUSMINUS;
        break;
    case 0x00D7:
        symbol = trueType ? DRAFTSYMBOL_MULTIPLY : 0;
        break;
    case 0x0078:
        symbol = trueType ? 0 : DRAFTSYMBOL_MULTIPLY;
        break;
    case 0x00D8:
    case 0x03C6:
        symbol = trueType ? DRAFTSYMBOL_DIAMETER : 0;
        break;
    default: // U+00F8 and U+2205
        symbol = trueType ? 0 : DRAFTSYMBOL_DIAMETER;
        break;
    }
    if (symbol == 0)
        return false;
    code = symbol;
    return true;
}

int KvJudgeCharByOYRRule(CKvCharGlyph* glyph, int prev, int prevPrev, int& flag) {
    WCHAR c = 0;
    glyph->GetChar(c);
    if (glyph->GetCharType() == 2) {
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
        int symbol = 0;
        if (KvManageSpeCharOut(glyph, symbol)) {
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

int KvJudgeCharByAcadRule(CKvCharGlyph* glyph, int prev, int& flag) {
    WCHAR c = 0;
    glyph->GetChar(c);
    if (glyph->GetCharType() == 2) {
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
        int symbol = 0;
        if (KvManageSpeCharOut(glyph, symbol)) {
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
