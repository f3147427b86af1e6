/*
 * Answers questions about glyphs and fonts, and turns special text tokens into the character codes
 * a font can draw. The tree questions climb the parent links up to the chapter, which is
 * recognised by being its own parent, and leave row questions to the paragraph. A token is first
 * classified by JudgeSpecificGlyphType, then GetSpecialCode picks a code by font type;
 * UpDataSpecificCode picks again when such a code meets another font. Nothing is stored here, but
 * checking a TrueType symbol goes through CKvGlyphDrawMaj::GetCharSet, which changes the font
 * engine's current font.
 */
#include "src/glyph/CKvGlyphTools.h"

#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/font/engine/KvFontFacts.h"
#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphDrawMaj.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvFontAccess.h"

namespace {

// Parent chains longer than this are taken as broken: no tree of a text is nearly so deep.
constexpr int kMaxGlyphDepth = 1024;

// The code a shape font draws for "%T1" ... "%T9": the letters a to k without c and d.
constexpr char16_t kShapeTCodes[] = u"abefghijk";

// The string resources of the seven built-in shape fonts' display names.
constexpr UINT kNorvShxFontNameFirst = 42526;
constexpr UINT kNorvShxFontNameLast = 42532;

// The font kind of a character or string glyph; 0 for another glyph.
int CharKindOf(const CKvGlyph* glyph) {
    if (const CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(glyph))
        return ch->GetCharType();
    if (const CKvStringGlyph* run = KvGlyphCast<CKvStringGlyph>(glyph))
        return run->GetCharType();
    return 0;
}

// Whether a TrueType font can draw the code (asked of the font engine's device).
bool IsAvailable(WCHAR code, const CString& fontName) {
    // GetCharSet makes the name the engine's current E font as a side effect, so a mere
    // availability question can alter what the engine holds as current.
    return KvCanGetGlyphOutline(code, fontName,
                                CKvGlyphDrawMaj::GetCharSet(fontName.GetString(), FONTKIND_E));
}

// Compares without regard to case. Names that load as empty are skipped, so an empty font name
// matches nothing.
bool IsNorvShxDisplayName(const CString& fontName) {
    const CKvMirrolResourceScope mirrol;
    for (UINT id = kNorvShxFontNameFirst; id <= kNorvShxFontNameLast; ++id) {
        const CString name(KvLoadResString(id));
        if (!name.IsEmpty() && name.CompareNoCase(fontName) == 0)
            return true;
    }
    return false;
}

// Picks among four codes for one symbol. A TrueType font gets 216 (Ø), or 966 (φ) when it cannot
// draw that; a shape font gets 248 or 0x2205, depending on whether it is one of the built-in ones.
// The flag chooses how that is decided: by display name or by KvIsNorvShxFont.
WCHAR DiameterCode(const CString& fontName, bool shapeByDisplayName) {
    if (CKvGlyphTools::IsTrueFile(fontName))
        return IsAvailable(216, fontName) ? 216 : 966;
    const bool norv = shapeByDisplayName ? IsNorvShxDisplayName(fontName) : KvIsNorvShxFont(fontName);
    return norv ? 248 : 0x2205;
}

} // namespace

// Returns the chapter itself when given one. A null parent on the way means the glyph hangs in no
// text, and the result is null; the depth limit ends the climb if the links form a loop.
CKvGlyphCompChapter* CKvGlyphTools::GetChapter(const CKvGlyph* glyph) {
    const CKvGlyph* current = glyph;
    for (int depth = 0; current != nullptr && depth < kMaxGlyphDepth; ++depth) {
        const CKvGlyph* parent = current->GetParent();
        if (parent == nullptr)
            return nullptr;
        // The root is its own parent, so this test must come before the step up, which would
        // otherwise stay on the same glyph until the depth limit.
        if (parent == current)
            return KvGlyphCast<CKvGlyphCompChapter>(const_cast<CKvGlyph*>(current));
        current = parent;
    }
    return nullptr;
}

// Gives the nearest paragraph at or above the glyph, so a paragraph with a parent yields itself.
// One without a parent yields null, as does a glyph directly under the chapter.
CKvGlyphCompParagraph* CKvGlyphTools::GetParagraph(const CKvGlyph* glyph) {
    if (glyph == nullptr || glyph->GetParent() == nullptr)
        return nullptr;
    const CKvGlyph* current = glyph;
    for (int depth = 0; current != nullptr && depth < kMaxGlyphDepth; ++depth) {
        if (IsChapter(current))
            return nullptr;
        if (const CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(current))
            return const_cast<CKvGlyphCompParagraph*>(paragraph);
        current = current->GetParent();
    }
    return nullptr;
}

bool CKvGlyphTools::IsChapter(const CKvGlyph* glyph) {
    return glyph != nullptr && glyph->GetParent() == glyph;
}

bool CKvGlyphTools::IsParagraph(const CKvGlyph* glyph) {
    return KvGlyphCast<CKvGlyphCompParagraph>(glyph) != nullptr;
}

bool CKvGlyphTools::IsChar(const CKvGlyph* glyph) {
    return glyph != nullptr && glyph->IsGlyphKind(GLYPHKIND_CHAR | GLYPHKIND_STRING);
}

// The second test keeps shape characters out even where the cast to CKvCharGlyph accepts them;
// CKvGlyphDrawMaj::Draw relies on this to batch only characters the device can write as text.
bool CKvGlyphTools::IsTrueTypeChar(const CKvGlyph* glyph) {
    return KvGlyphCast<CKvCharGlyph>(glyph) != nullptr && !IsShapeChar(glyph);
}

bool CKvGlyphTools::IsShapeChar(const CKvGlyph* glyph) {
    return KvGlyphCast<CKvShapeCharGlyph>(glyph) != nullptr;
}

bool CKvGlyphTools::IsStringGlyph(const CKvGlyph* glyph) {
    return KvGlyphCast<CKvStringGlyph>(glyph) != nullptr;
}

bool CKvGlyphTools::IsCompChar(const CKvGlyph* glyph) {
    return CompCharType(glyph) != COMPCHAR_NONE;
}

int CKvGlyphTools::CompCharType(const CKvGlyph* glyph) {
    const CKvCompChar* comp = KvGlyphCast<CKvCompChar>(glyph);
    return comp != nullptr ? comp->GetCompCharType() : COMPCHAR_NONE;
}

// Both glyphs must be direct children of the paragraph. IsInSameRow is wider here, since it finds
// the paragraph by climbing.
bool CKvGlyphTools::IsInSameParagraph(const CKvGlyph* a, const CKvGlyph* b) {
    return a != nullptr && b != nullptr && a->GetParent() == b->GetParent() && IsParagraph(a->GetParent());
}

// Two glyphs that no row holds both have row order 0 and count as being in one row, so the
// characters of a paragraph without rows are drawn as a single run.
bool CKvGlyphTools::IsInSameRow(CKvGlyph* a, CKvGlyph* b) {
    const CKvGlyphCompParagraph* paragraph = GetParagraph(a);
    return paragraph != nullptr && paragraph == GetParagraph(b) &&
           paragraph->GetRowOrder(a) == paragraph->GetRowOrder(b);
}

bool CKvGlyphTools::IsParBegin(CKvGlyph* glyph) {
    const CKvGlyphCompParagraph* paragraph = GetParagraph(glyph);
    return paragraph != nullptr && paragraph->IsParaStartItem(glyph);
}

// On false the output is left untouched. The kind of the first child decides the search: if it is
// a paragraph, empty paragraphs are passed over until one has a child; otherwise that first child
// is itself the answer.
bool CKvGlyphTools::GetFirstShowGlyph(CKvGlyph* chapter, CKvGlyph** o_ppFirst) {
    const CKvGlyphComp* comp = KvGlyphCast<CKvGlyphComp>(chapter);
    if (!IsChapter(chapter) || comp == nullptr || comp->GetChildList().empty())
        return false;
    CKvGlyph* first = comp->GetChildList().front();
    if (IsParagraph(first)) {
        for (const CKvGlyph* child : comp->GetChildList()) {
            const CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child);
            if (paragraph != nullptr && !paragraph->GetChildList().empty()) {
                if (o_ppFirst != nullptr)
                    *o_ppFirst = paragraph->GetChildList().front();
                return true;
            }
        }
        return false;
    }
    if (o_ppFirst != nullptr)
        *o_ppFirst = first;
    return true;
}

// Steps to the next glyph without skipping a paragraph. Entering an empty paragraph leads to the
// glyph after it, which may already lie inside the next one: with an empty P followed by Q holding
// c, Right gives c and this returns Q, so that Q's own attributes are visited first. The glyph
// must not be null.
CKvGlyph* CKvGlyphTools::NextInAttributeWalk(CKvGlyph* glyph) {
    CKvGlyph* next = glyph->Right(true);
    if (next == nullptr || !IsParagraph(glyph))
        return next;
    CKvGlyph* parent = next->GetParent();
    return parent != glyph && parent != next && IsParagraph(parent) ? parent : next;
}

// Types must match exactly and nothing is converted: an integer 1 and a double 1.0 are unequal.
// Two empty or two null values are equal.
bool CKvGlyphTools::IsEqual(VARIANT& a, VARIANT& b) {
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_BSTR: {
        return pravel::com::BstrView(a.bstrVal) == pravel::com::BstrView(b.bstrVal);
    }
    default:
        return static_cast<const CComVariant&>(static_cast<const VARIANT&>(a)) == b;
    }
}

bool CKvGlyphTools::IsTrueFile(CString fontName) {
    return KvIsTrueFile(fontName);
}

bool CKvGlyphTools::IsHaveTrueType(CString text, CString eFontName, CString cFontName) {
    const bool eTrue = IsTrueFile(eFontName);
    const bool cTrue = IsTrueFile(cFontName);
    // With both fonts of one type the text does not matter, not even when it is empty.
    if (eTrue == cTrue)
        return eTrue;
    for (char16_t code : text.View()) {
        // Only one font is TrueType here, and a character counts when it belongs to that font's
        // kind: an E character if the E font is the TrueType one, any other character if the C
        // font is. Empty text therefore gives false.
        if (eTrue == KvIsERunCode(code))
            return true;
    }
    return false;
}

double CKvGlyphTools::GetHeightRatio(CString fontName, unsigned char kind) {
    double ratio = 1.0;
    KvGetHightRatio(fontName, kind, ratio);
    return ratio;
}

int CKvGlyphTools::GetFontCharXIntFac(CString fontName, double* o_pdXIntFac) {
    CComPtr<IKvFontLib> fontLib = KvGetFontLib();
    if (!fontLib)
        return 0;
    CComBSTR name(fontName.GetLength(), fontName.GetString());
    double factor = 0.0;
    // Only S_OK counts as success; with any other result the caller's factor stays unwritten and 0
    // is returned.
    if (fontLib->GetFontCharXIntFac(name, &factor) != S_OK)
        return 0;
    if (o_pdXIntFac != nullptr)
        *o_pdXIntFac = factor;
    return 1;
}

int CKvGlyphTools::GetACADModifyRatio(CString fontName, double* o_pdHeightRatio, double* o_pdBaseline) {
    return KvGetAcadModifyRatio(fontName, o_pdHeightRatio, o_pdBaseline);
}

void CKvGlyphTools::GetModifyAesAndDes(CKvGlyph* glyph, double* o_pdAscent, double* o_pdDescent) {
    if (glyph == nullptr)
        return;
    const int kind = CharKindOf(glyph);
    // Glyphs that are neither characters nor strings get zero corrections, whereas a null glyph
    // leaves the outputs as they were.
    if (kind == 0) {
        if (o_pdAscent != nullptr)
            *o_pdAscent = 0.0;
        if (o_pdDescent != nullptr)
            *o_pdDescent = 0.0;
        return;
    }
    CComVariant height;
    glyph->GetAttribute(GAID_HEIGHT, &height);
    CComVariant font;
    glyph->GetAttribute(kind == FONTKIND_E ? GAID_EFONTNAME : GAID_CFONTNAME, &font);
    GlyphAtt att;
    // The attribute structure serves only to read the font name out of the variant, so the name
    // goes into the E field whichever kind it came from.
    att.ApplyValue(GAID_EFONTNAME, font);
    GetModifyAesAndDes(glyph->GetHeight(), height.vt == VT_R8 ? height.dblVal : -1.0, glyph->GetBaseRatio(),
                       att.sEFontName, o_pdAscent, o_pdDescent);
}

// Computes how far the font's adjusted ascent and descent differ from the glyph's own. With glyph
// height 10 and base ratio 0.8 the glyph has 8 above and 2 below the baseline; a text height of
// 10, a ratio of 1.2 and a baseline of 0.75 give 9 and 3, so both corrections are 1. Negative
// results are possible. Without a ratio for the font both are 0.
void CKvGlyphTools::GetModifyAesAndDes(double glyphHeight, double textHeight, double baseRatio,
                                       CString fontName, double* o_pdAscent, double* o_pdDescent) {
    const double A = glyphHeight * baseRatio;
    const double D = glyphHeight * (1.0 - baseRatio);
    double ratio = 0.0;
    double baseline = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    if (GetACADModifyRatio(fontName, &ratio, &baseline) == 1) {
        ascent = ratio * textHeight * baseline - A;
        descent = ratio * textHeight * (1.0 - baseline) - D;
    }
    if (o_pdAscent != nullptr)
        *o_pdAscent = ascent;
    if (o_pdDescent != nullptr)
        *o_pdDescent = descent;
}

int CKvGlyphTools::JudgeSpecificGlyphType(CString& token) {
    if (token.IsEmpty())
        return SPECIFIC_EMPTY;
    // Needs exactly three characters, and the sum relies on the nine codes being consecutive:
    // "%T5" gives SPECIFIC_T1 + 4. "%T0" and longer forms fall through and match no prefix.
    if (token.GetLength() == 3 && token[0] == u'%' && token[1] == u'T' && token[2] >= u'1' &&
        token[2] <= u'9')
        return SPECIFIC_T1 + (token[2] - u'1');
    if (token.GetLength() < 2)
        return SPECIFIC_NONE;
    struct Prefix {
        char16_t first;
        char16_t second;
        int code;
    };
    static constexpr Prefix kPrefixes[] = {
        {u'\\', u'V', SPECIFIC_V},        {u'\\', u'S', SPECIFIC_S},       {u'\\', u'D', SPECIFIC_D},
        {u'\\', u'R', SPECIFIC_R},        {u'%', u'd', SPECIFIC_DEGREE},   {u'%', u'x', SPECIFIC_MULTIPLY},
        {u'%', u'p', SPECIFIC_PLUSMINUS}, {u'%', u'c', SPECIFIC_DIAMETER}, {u'%', u'%', SPECIFIC_PERCENT},
        {u'%', u'{', SPECIFIC_LBRACE},    {u'%', u'}', SPECIFIC_RBRACE},
    };
    // Only the first two characters are compared, so a longer token is classified by its start,
    // and case matters: "%c" is the diameter while "%C" is nothing special.
    for (const Prefix& prefix : kPrefixes) {
        if (token[0] == prefix.first && token[1] == prefix.second)
            return prefix.code;
    }
    return SPECIFIC_NONE;
}

// An empty token returns 0 and writes neither output. Any other token reports its kind and starts
// out valid, even one that has no character of its own, such as a brace or a backslash token, for
// which 0 is returned; the token code tells these apart.
WCHAR CKvGlyphTools::GetSpecialCode(CString token, CString fontName, int* o_piValid, int* o_piTokenCode) {
    const int kind = JudgeSpecificGlyphType(token);
    if (kind == SPECIFIC_EMPTY)
        return 0;
    if (o_piTokenCode != nullptr)
        *o_piTokenCode = kind;
    if (o_piValid != nullptr)
        *o_piValid = 1;
    const bool trueType = IsTrueFile(fontName);
    // A TrueType font that lacks the symbol: the flag says so, and the symbol's own character is drawn.
    auto trueTypeSymbol = [&](WCHAR code) {
        if (!IsAvailable(code, fontName) && o_piValid != nullptr)
            *o_piValid = 0;
        return code;
    };
    switch (kind) {
    case SPECIFIC_DEGREE:
        return trueType ? trueTypeSymbol(176) : WCHAR(176);
    case SPECIFIC_MULTIPLY:
        // A shape font gets the letter x (120) in place of the multiplication sign.
        return trueType ? trueTypeSymbol(215) : WCHAR(120);
    case SPECIFIC_PLUSMINUS:
        return trueType ? trueTypeSymbol(177) : WCHAR(177);
    case SPECIFIC_DIAMETER:
        // DiameterCode brings its own substitute for a TrueType font without 216, so the valid
        // flag stays 1 here.
        return DiameterCode(fontName, false);
    case SPECIFIC_PERCENT:
        return 37;
    default:
        // A shape font takes its letter by position, so "%T3" draws e, the third entry; a TrueType
        // font gets the degree sign for all nine.
        if (kind >= SPECIFIC_T1 && kind <= SPECIFIC_T9)
            return trueType ? trueTypeSymbol(176) : WCHAR(kShapeTCodes[kind - SPECIFIC_T1]);
        return 0;
    }
}

// Codes 120 and 215 are treated as one symbol, and so are the four diameter codes, so a code
// chosen for one font can be chosen again for another. Call it only for codes known to come from a
// symbol: an ordinary letter x would become a multiplication sign in a TrueType font. The degree
// and plus-minus signs have the same code in both font types and pass unchanged.
WCHAR CKvGlyphTools::UpDataSpecificCode(WCHAR code, CString fontName) {
    switch (code) {
    case 120:
    case 215:
        return IsTrueFile(fontName) ? WCHAR(215) : WCHAR(120);
    case 216:
    case 966:
    case 248:
    case 0x2205:
        return DiameterCode(fontName, true);
    default:
        return code;
    }
}
