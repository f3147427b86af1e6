#include "src/layout/KvLineBreak.h"

#include "platform/com/CComVariant.h"
#include "platform/com/CString.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/GlyphAtt.h"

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
