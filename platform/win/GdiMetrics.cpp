// Font measurements of the GDI layer: text metrics, outline text metrics, glyph indices, advance widths and
// the raw font tables, all from the selected font's tables at its scale.
#include "platform/win/GdiState.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>

using namespace pravel::win::gdi;

namespace {

// Answers metric, glyph index, width and font table queries for the font selected in a device
// context. The exported functions hand a lambda to WithSelectedFont, and the lambda works on the
// RealFont it receives. Metrics come from design units in the face's tables multiplied by
// m_dScale, while glyph lookups, advances and raw tables go through the FreeType face.
// FillTextMetrics is the common base of the plain, outline and enumeration metrics, so a change
// there shows in all three.
constexpr BYTE kFlagSet = 255;
constexpr LONG kDigitizedAspect = 96;

LONG Scaled(const RealFont& i_Font, int i_iUnits) {
    return RoundUnits(i_iUnits * i_Font.m_dScale);
}

// Clamps before the cast, because a negative value would wrap to a huge UINT: -3 would become
// 4294967293.
UINT ScaledUnsigned(const RealFont& i_Font, int i_iUnits) {
    return static_cast<UINT>(std::max<LONG>(0, Scaled(i_Font, i_iUnits)));
}

// The strings of the outline text metrics, in the order of their offsets.
std::vector<std::u16string> OutlineStrings(const RealFont& i_Font) {
    const FaceRecord& r = *i_Font.m_pRecord;
    const std::u16string full = i_Font.m_bVertical ? u"@" + r.m_Full : r.m_Full;
    // The order must match the members array in FillOutlineMetrics, which pairs strings and
    // offsets by index.
    return {i_Font.FaceName(), r.m_Style, full, r.m_Unique};
}

// Counts the structure plus each string with its terminator, so strings of 5, 7, 5 and 9
// characters add 30 two-byte units, or 60 bytes.
UINT OutlineSize(const std::vector<std::u16string>& i_Strings) {
    std::size_t size = sizeof(OUTLINETEXTMETRICW);
    for (const std::u16string& s : i_Strings)
        size += (s.size() + 1) * sizeof(WCHAR);
    return static_cast<UINT>(size);
}

// The name members are typed as pointers but hold byte offsets from the start of the structure, so
// the caller must add the structure's address.
LPSTR OffsetMember(std::size_t i_nOffset) {
    return reinterpret_cast<LPSTR>(i_nOffset);
}

} // namespace

namespace pravel::win::gdi {

// Must not touch m_Face: Describe passes a font with only a record, scale, character set and
// vertical flag filled in.
void FillTextMetrics(const RealFont& i_Font, TEXTMETRICW& o_Metrics) {
    const FaceRecord& r = *i_Font.m_pRecord;
    const FaceTables& t = r.m_Tables;
    TEXTMETRICW& tm = o_Metrics;
    tm = TEXTMETRICW{};
    tm.tmAscent = Scaled(i_Font, t.m_iWinAscent);
    tm.tmDescent = Scaled(i_Font, t.m_iWinDescent);
    // Adding the rounded parts keeps height equal to ascent plus descent. Parts of 14.4 and 3.4
    // rounded to nearest give 17, while rounding their sum, 17.8, would give 18.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = tm.tmHeight - Scaled(i_Font, t.m_iUnitsPerEm);
    const int hheaHeight = t.m_iHheaAscender - t.m_iHheaDescender;
    const int cell = t.m_iWinAscent + t.m_iWinDescent;
    // The line gap counts only as far as the Windows cell has not already used it up. With a gap
    // of 67, ascender 1854 and descender -434, the hhea height is 2288; a cell of 2288 leaves 67
    // units, a cell of 2400 leaves -45, which becomes 0.
    tm.tmExternalLeading = std::max<LONG>(0, Scaled(i_Font, t.m_iHheaLineGap - (cell - hheaHeight)));
    tm.tmAveCharWidth = Scaled(i_Font, t.m_iAvgCharWidth);
    tm.tmMaxCharWidth = Scaled(i_Font, t.m_iMaxAdvance);
    tm.tmWeight = r.m_lWeight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = kDigitizedAspect;
    tm.tmDigitizedAspectY = kDigitizedAspect;
    tm.tmFirstChar = t.m_FirstChar;
    tm.tmLastChar = t.m_LastChar;
    tm.tmDefaultChar = t.m_DefaultChar;
    tm.tmBreakChar = t.m_BreakChar;
    tm.tmItalic = r.m_bItalic ? kFlagSet : 0;
    tm.tmUnderlined = i_Font.m_LogFont.lfUnderline != 0 ? kFlagSet : 0;
    tm.tmStruckOut = i_Font.m_LogFont.lfStrikeOut != 0 ? kFlagSet : 0;
    // Keeps the family in the high four bits and rebuilds the low ones. TMPF_FIXED_PITCH has an
    // inverted meaning in GDI: the bit is set for variable pitch, hence the 0 for a fixed-pitch
    // face.
    tm.tmPitchAndFamily = static_cast<BYTE>((r.m_byPitchAndFamily & 0xF0) | TMPF_VECTOR | TMPF_TRUETYPE |
                                            (r.m_bFixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = i_Font.m_byCharSet;
}

void FillNewTextMetrics(const RealFont& i_Font, NEWTEXTMETRICEXW& o_Metrics) {
    const FaceRecord& r = *i_Font.m_pRecord;
    o_Metrics = NEWTEXTMETRICEXW{};
    FillTextMetrics(i_Font, o_Metrics.ntmTm);
    NEWTEXTMETRICW& ntm = o_Metrics.ntmTm;
    if (r.m_bItalic)
        ntm.ntmFlags |= NTM_ITALIC;
    if (r.m_lWeight >= FW_BOLD)
        ntm.ntmFlags |= NTM_BOLD;
    // Italic and bold can be set together, but regular excludes both; an upright face of weight
    // 600 therefore counts as regular.
    if (!r.m_bItalic && r.m_lWeight < FW_BOLD)
        ntm.ntmFlags |= NTM_REGULAR;
    // These three stay in design units, unlike ntmTm, which is scaled.
    ntm.ntmSizeEM = static_cast<UINT>(r.m_Tables.m_iUnitsPerEm);
    ntm.ntmCellHeight = static_cast<UINT>(r.m_Tables.m_iWinAscent + r.m_Tables.m_iWinDescent);
    ntm.ntmAvgWidth = static_cast<UINT>(std::max(0, r.m_Tables.m_iAvgCharWidth));
    o_Metrics.ntmFontSig = r.m_Tables.m_Signature;
}

} // namespace pravel::win::gdi

namespace {

// GetOutlineTextMetricsW for the selected font.
UINT FillOutlineMetrics(const RealFont& i_Font, UINT i_cjCopy, OUTLINETEXTMETRICW* o_pOtm) {
    const std::vector<std::u16string> strings = OutlineStrings(i_Font);
    const UINT size = OutlineSize(strings);
    // A null buffer is a size query, answered before i_cjCopy is looked at. A real copy needs room
    // for the strings too; a shorter buffer fails with nothing written.
    if (o_pOtm == nullptr)
        return size;
    if (i_cjCopy < size)
        return Fail(0u, ERROR_INSUFFICIENT_BUFFER);

    const FaceRecord& r = *i_Font.m_pRecord;
    const FaceTables& t = r.m_Tables;
    OUTLINETEXTMETRICW otm{};
    otm.otmSize = size;
    FillTextMetrics(i_Font, otm.otmTextMetrics);
    std::memcpy(&otm.otmPanoseNumber, t.m_Panose.data(), sizeof(PANOSE));
    otm.otmfsSelection = t.m_fsSelection;
    otm.otmfsType = t.m_fsType;
    otm.otmsCharSlopeRise = t.m_iCaretSlopeRise;
    otm.otmsCharSlopeRun = t.m_iCaretSlopeRun;
    // The angle is given in tenths of a degree, so -12.0 becomes -120.
    otm.otmItalicAngle = RoundUnits(t.m_dItalicAngle * 10.0);
    otm.otmEMSquare = static_cast<UINT>(t.m_iUnitsPerEm);
    otm.otmAscent = Scaled(i_Font, t.m_iTypoAscender);
    otm.otmDescent = Scaled(i_Font, t.m_iTypoDescender);
    otm.otmLineGap = ScaledUnsigned(i_Font, t.m_iTypoLineGap);
    otm.otmsCapEmHeight = ScaledUnsigned(i_Font, t.m_iCapHeight);
    otm.otmsXHeight = ScaledUnsigned(i_Font, t.m_iXHeight);
    // Font coordinates grow upwards, so the rectangle's top is the largest y and its bottom the
    // smallest.
    otm.otmrcFontBox = RECT{Scaled(i_Font, t.m_iXMin), Scaled(i_Font, t.m_iYMax), Scaled(i_Font, t.m_iXMax),
                            Scaled(i_Font, t.m_iYMin)};
    otm.otmMacAscent = Scaled(i_Font, t.m_iHheaAscender);
    otm.otmMacDescent = Scaled(i_Font, t.m_iHheaDescender);
    otm.otmMacLineGap = ScaledUnsigned(i_Font, t.m_iHheaLineGap);
    otm.otmusMinimumPPEM = static_cast<UINT>(t.m_iLowestRecPpem);
    otm.otmptSubscriptSize = POINT{Scaled(i_Font, t.m_iSubXSize), Scaled(i_Font, t.m_iSubYSize)};
    otm.otmptSubscriptOffset = POINT{Scaled(i_Font, t.m_iSubXOffset), Scaled(i_Font, t.m_iSubYOffset)};
    otm.otmptSuperscriptSize = POINT{Scaled(i_Font, t.m_iSupXSize), Scaled(i_Font, t.m_iSupYSize)};
    otm.otmptSuperscriptOffset = POINT{Scaled(i_Font, t.m_iSupXOffset), Scaled(i_Font, t.m_iSupYOffset)};
    otm.otmsStrikeoutSize = ScaledUnsigned(i_Font, t.m_iStrikeoutSize);
    otm.otmsStrikeoutPosition = Scaled(i_Font, t.m_iStrikeoutPosition);
    otm.otmsUnderscoreSize = Scaled(i_Font, t.m_iUnderlineThickness);
    otm.otmsUnderscorePosition = Scaled(i_Font, t.m_iUnderlinePosition);

    auto* bytes = reinterpret_cast<BYTE*>(o_pOtm);
    // Strings are packed directly behind the structure, in the same sizes OutlineSize added up, so
    // the last one ends exactly at size.
    std::size_t offset = sizeof(OUTLINETEXTMETRICW);
    LPSTR* members[] = {&otm.otmpFamilyName, &otm.otmpStyleName, &otm.otmpFaceName, &otm.otmpFullName};
    for (std::size_t i = 0; i < strings.size(); ++i) {
        *members[i] = OffsetMember(offset);
        const std::u16string& s = strings[i];
        std::memcpy(bytes + offset, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
        offset += (s.size() + 1) * sizeof(WCHAR);
    }
    // Copied after the loop, since the loop fills in the offset members of the local structure.
    std::memcpy(o_pOtm, &otm, sizeof(otm));
    return size;
}

// GetFontData for the selected font.
DWORD ReadFontData(const RealFont& i_Font, DWORD dwTable, DWORD dwOffset, LPVOID pvBuffer, DWORD cjBuffer) {
    // FreeType wants the tag as a big-endian number; the original platform takes the tag's bytes in order.
    const FT_ULong tag =
        ((dwTable & 0xFF) << 24) | ((dwTable & 0xFF00) << 8) | ((dwTable >> 8) & 0xFF00) | (dwTable >> 24);
    FT_ULong length = 0;
    // An offset equal to the length is accepted and means zero bytes remain. The call with a zero
    // length and no buffer only asks FreeType for the table's size.
    if (FT_Load_Sfnt_Table(i_Font.m_Face, tag, 0, nullptr, &length) != 0 || dwOffset > length)
        return Fail(GDI_ERROR, ERROR_INVALID_PARAMETER);
    const FT_ULong available = length - dwOffset;
    // The size query answers with what remains after dwOffset: a table of 1000 bytes at offset 200
    // gives 800.
    if (pvBuffer == nullptr || cjBuffer == 0)
        return static_cast<DWORD>(available);
    FT_ULong count = std::min<FT_ULong>(available, cjBuffer);
    // Must return before the next call, because FreeType takes a zero length as a size query and
    // would put the whole table's length in count.
    if (count == 0)
        return 0;
    if (FT_Load_Sfnt_Table(i_Font.m_Face, tag, static_cast<FT_Long>(dwOffset),
                           static_cast<FT_Byte*>(pvBuffer), &count) != 0)
        return Fail(GDI_ERROR, ERROR_GEN_FAILURE);
    return static_cast<DWORD>(count);
}

} // namespace

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm) {
    if (lptm == nullptr)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    return WithSelectedFont(hdc, FALSE, [&](const RealFont& font) {
        FillTextMetrics(font, *lptm);
        return TRUE;
    });
}

UINT GetOutlineTextMetricsW(HDC hdc, UINT cjCopy, OUTLINETEXTMETRICW* potm) {
    return WithSelectedFont(hdc, 0u,
                            [&](const RealFont& font) { return FillOutlineMetrics(font, cjCopy, potm); });
}

DWORD GetGlyphIndicesW(HDC hdc, LPCWSTR lpstr, int c, WORD* pgi, DWORD fl) {
    // A count of zero is valid even with null pointers and returns 0.
    if (c < 0 || (c > 0 && (lpstr == nullptr || pgi == nullptr)))
        return Fail(GDI_ERROR, ERROR_INVALID_PARAMETER);
    return WithSelectedFont(hdc, GDI_ERROR, [&](const RealFont& font) {
        constexpr WORD kMissing = 0xFFFF;
        for (int i = 0; i < c; ++i) {
            // Each UTF-16 unit is looked up by itself, so output and input indices agree and a
            // surrogate pair takes two entries.
            const FT_UInt glyph = GlyphOfChar(font.m_Face, lpstr[i]);
            // Glyph 0 means the character is not in the font; it is reported as 0xFFFF only when
            // the caller asks for marking.
            pgi[i] =
                glyph != 0 ? static_cast<WORD>(glyph) : ((fl & GGI_MARK_NONEXISTING_GLYPHS) ? kMissing : 0);
        }
        return static_cast<DWORD>(c);
    });
}

BOOL GetCharWidthFloatW(HDC hdc, UINT iFirst, UINT iLast, FLOAT* lpBuffer) {
    if (iLast < iFirst || lpBuffer == nullptr)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    return WithSelectedFont(hdc, FALSE, [&](const RealFont& font) {
        // Both ends are included, so the buffer needs iLast - iFirst + 1 entries. The end test
        // sits after the work, so an iLast of the largest UINT stops the loop instead of wrapping
        // c to 0.
        for (UINT c = iFirst;; ++c) {
            FT_Fixed advance = 0;
            if (FT_Get_Advance(font.m_Face, GlyphOfChar(font.m_Face, c), FT_LOAD_NO_SCALE, &advance) != 0)
                return Fail(FALSE, ERROR_GEN_FAILURE);
            // FT_LOAD_NO_SCALE yields design units, and the product is left unrounded: 1139 units
            // at a scale of 16/2048 give about 8.898.
            lpBuffer[c - iFirst] = static_cast<FLOAT>(static_cast<double>(advance) * font.m_dScale);
            if (c == iLast)
                return TRUE;
        }
    });
}

// A zero dwTable stays zero through the byte swap, and FreeType takes tag 0 as the whole font
// file.
DWORD GetFontData(HDC hdc, DWORD dwTable, DWORD dwOffset, LPVOID pvBuffer, DWORD cjBuffer) {
    return WithSelectedFont(hdc, GDI_ERROR, [&](const RealFont& font) {
        return ReadFontData(font, dwTable, dwOffset, pvBuffer, cjBuffer);
    });
}
