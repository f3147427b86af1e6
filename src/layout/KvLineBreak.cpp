#include "src/layout/KvLineBreak.h"

#include "platform/com/CComVariant.h"
#include "platform/com/CString.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/GlyphAtt.h"

namespace {

// Every class a rule gives, and a few that no rule gives.
constexpr int kEveryClass[] = {-3, -2, -1, 0,  1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  11,  12,  13,  14,
                               15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,  26,  27,  28,  29,  30,  31,  32,
                               33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 252, 253, 254, 255, 256, 257, 1000};

// Whether the table entry of each character from first up to last answers as the tests do after every class.
template <bool acad>
constexpr bool TableAgrees(char16_t first, char16_t last, const KvLineBreakRules::AsciiBreakTable& table) {
    using namespace KvLineBreakRules;
    for (char16_t c = first; c < last; ++c) {
        const BreakEntry& e = table.entries[c];
        for (int prev : kEveryClass) {
            for (int prevPrev : {BREAKCLASS_DIGIT, BREAKCLASS_POINT, BREAKCLASS_START}) {
                int flag = BREAKFLAG_NONE;
                const int cls = acad ? KvJudgeCodeByAcadTests(c, 2, kNoSymbol, prev, flag)
                                     : KvJudgeCodeByOYRTests(c, 2, kNoSymbol, prev, prevPrev, flag);
                if (cls != e.cls || flag != e.Flag(prev, prevPrev))
                    return false;
            }
        }
    }
    return true;
}

// In parts, so that no part takes more steps than a compiler allows one constant.
static_assert(TableAgrees<false>(0, 32, KvLineBreakRules::kOYRAscii));
static_assert(TableAgrees<false>(32, 64, KvLineBreakRules::kOYRAscii));
static_assert(TableAgrees<false>(64, 96, KvLineBreakRules::kOYRAscii));
static_assert(TableAgrees<false>(96, 128, KvLineBreakRules::kOYRAscii));
static_assert(TableAgrees<true>(0, 32, KvLineBreakRules::kAcadAscii));
static_assert(TableAgrees<true>(32, 64, KvLineBreakRules::kAcadAscii));
static_assert(TableAgrees<true>(64, 96, KvLineBreakRules::kAcadAscii));
static_assert(TableAgrees<true>(96, 128, KvLineBreakRules::kAcadAscii));

// The wide characters of no set: at both ends of their range and inside it.
constexpr bool SetlessAgrees() {
    using namespace KvLineBreakRules;
    for (char16_t c : {kSetlessFirst, char16_t{0x4E00}, char16_t{0xAC00}, kSetlessLast}) {
        for (int prev : kEveryClass) {
            for (int prevPrev : {BREAKCLASS_DIGIT, BREAKCLASS_START}) {
                int flag = BREAKFLAG_NONE;
                const int cls = KvJudgeCodeByOYRTests(c, 1, kNoSymbol, prev, prevPrev, flag);
                if (cls != kOYRSetless.cls || flag != kOYRSetless.Flag(prev, prevPrev))
                    return false;
            }
        }
    }
    return true;
}
static_assert(SetlessAgrees());

} // namespace

bool KvIsClosingMark(WCHAR code, bool acad) {
    const auto in = [code](std::u16string_view set) { return set.find(code) != std::u16string_view::npos; };
    if (acad)
        return in(kKvNoLineStartSet) || in(kKvWideClosingSet) || in(kKvAcadClosingSet);
    return in(kKvClosingSet) || in(kKvWesternClosingSet);
}

bool KvIsClosingMark(const CKvGlyph* glyph, bool acad) {
    const CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(glyph);
    if (ch == nullptr)
        return false;
    WCHAR code = 0;
    ch->GetChar(code);
    return KvIsClosingMark(code, acad);
}

std::size_t KvClosedRunStart(const std::vector<CKvGlyph*>& row, bool acad) {
    std::size_t start = row.size();
    while (start > 0 && KvIsClosingMark(row[start - 1], acad))
        --start;
    return start > 0 ? start - 1 : 0;
}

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

int KvReadDraftSymbol(CKvGlyph* glyph) {
    int symbol = 0;
    return KvManageSpeCharOut(glyph, symbol) ? symbol : 0;
}

int KvJudgeCharByOYRRule(CKvCharGlyph* glyph, int prev, int prevPrev, int& flag) {
    WCHAR c = 0;
    glyph->GetChar(c);
    const int type = glyph->GetCharType();
    return KvJudgeCodeByOYRRule(
        c, type, [glyph, c, type] { return KvDraftSymbolOf(glyph, c, type); }, prev, prevPrev, flag);
}

int KvJudgeCharByAcadRule(CKvCharGlyph* glyph, int prev, int& flag) {
    WCHAR c = 0;
    glyph->GetChar(c);
    const int type = glyph->GetCharType();
    return KvJudgeCodeByAcadRule(
        c, type, [glyph, c, type] { return KvDraftSymbolOf(glyph, c, type); }, prev, flag);
}
