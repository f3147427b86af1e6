// The attribute records of the glyph tree: the attribute ids (eGlyphAttId), the record of one glyph's
// attributes (GlyphAtt), the record with one change flag per attribute that the editor keeps as its current
// attribute (GlyphAttExt), and the equal-across-a-range flags (SAMEATTRIBUTE).
//
// A GlyphAtt value that means "not set" (the chapter's value applies): -1 for the doubles, bold and italic,
// 0xFFFFFFFF for the colour, an empty name for the font names; the three line flags are 0 or 1.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"
#include "platform/com/Variant.h"
#include "src/glyph/KvFontNamePool.h"

#include <cstdint>

// The attribute ids, equal to the field order of GlyphAtt. The comment gives the VARIANT type under which an
// override of the attribute is stored in a glyph's override map.
enum eGlyphAttId : LONG {
    GAID_HEIGHT = 0,       // VT_R8
    GAID_COLOR = 1,        // VT_UI4, an encoded colour
    GAID_EFONTNAME = 2,    // VT_BSTR, the Western and shape font
    GAID_CFONTNAME = 3,    // VT_BSTR, the Chinese (big) font
    GAID_OBLIQUEANG = 4,   // VT_R8, radians
    GAID_IFTHICK = 5,      // VT_I2, bold
    GAID_IFOBLIQUE = 6,    // VT_I2, italic
    GAID_EHEIGHTRATIO = 7, // VT_R8
    GAID_CHEIGHTRATIO = 8, // VT_R8
    GAID_RATIO = 9,        // VT_R8, the compression ratio a compositor stores
    GAID_IFOVERLINE = 10,  // VT_BOOL
    GAID_IFMIDLINE = 11,   // VT_BOOL, strike-through
    GAID_IFDOWNLINE = 12,  // VT_BOOL, underline
    GAID_EWIDFAC = 13,     // VT_R8
    GAID_CWIDFAC = 14,     // VT_R8
    GAID_XINTFAC = 15,     // VT_R8, character spacing
    GAID_TABLEWIDE = 16,   // VT_R8, width of a tab
};

inline constexpr LONG kGlyphAttIdCount = 17;
inline constexpr int kGlyphAttFlagCount = 16;

// The encoded colour of the text engine: bit 31 by layer, bit 30 by block, bit 29 the foreground colour, else
// an RGB value in the low 24 bits in COLORREF order (red in the low byte).
inline constexpr DWORD kGlyphColorByLayer = 0x80000000u;
inline constexpr DWORD kGlyphColorByBlock = 0x40000000u;
inline constexpr DWORD kGlyphColorForeground = 0x20000000u;
inline constexpr DWORD kGlyphColorRGBMask = 0x00FFFFFFu;
inline constexpr DWORD kGlyphColorNotSet = 0xFFFFFFFFu;

struct GlyphAtt {
    double dHeight = -1.0;
    DWORD ulColor = kGlyphColorNotSet;
    KvFontNameField sEFontName;
    KvFontNameField sCFontName;
    double dObliqueAng = -1.0;
    INT iIfThick = -1;
    INT iIfOblique = -1;
    double dEHeightRatio = -1.0;
    double dCHeightRatio = -1.0;
    double dRatio = -1.0;
    INT iIfOverLine = 0;
    INT iIfMidLine = 0;
    INT iIfDownLine = 0;
    double dEWidFac = -1.0;
    double dCWidFac = -1.0;
    double dXIntFac = -1.0;
    double dTableWide = -1.0;

    // The VARIANT type of an id's overrides; VT_EMPTY for an id outside 0 to 16.
    static VARTYPE TypeOfId(LONG id) noexcept;

    // Reads a stored override into the field of its id: doubles from the VT_R8 payload, the colour from the
    // 32-bit payload, bold and italic from the 16-bit payload (sign-extended), the line flags as 1 when the
    // 16-bit payload is not 0, strings from the BSTR (null reads as empty). Ids outside 0 to 16 change
    // nothing.
    void ApplyValue(LONG id, const VARIANT& value);
    // Writes the field of an id into a cleared VARIANT of the id's type (strings as a new BSTR, raising
    // E_OUTOFMEMORY when it cannot be allocated; line flags as VARIANT_TRUE or VARIANT_FALSE). An id outside
    // 0 to 16 leaves VT_EMPTY.
    void GetValue(LONG id, VARIANT* o_pValue) const;
    // Whether a stored override equals the field of its id: doubles when the override is VT_R8 and
    // numerically equal, the colour as VT_UI4, bold and italic as VT_I2, the line flags as VT_BOOL, the font
    // names when the override is a string of the same contents (case-sensitive). False for ids outside 0
    // to 16.
    bool IsValueEqual(LONG id, const VARIANT& value) const;
    // Whether the field of an id differs from the other record's as their VARIANTs (GetValue) would:
    // doubles when farther apart than the tolerance or when one of them only is a NaN, bold and italic in
    // their 16-bit values, the line flags as on or off, the colour and the font names exactly. False for ids
    // outside 0 to 16.
    bool IsFieldDiffer(const GlyphAtt& other, LONG id, double tolerance) const;
    // Copies the field of an id from the other record; ids outside 0 to 16 change nothing.
    void CopyField(LONG id, const GlyphAtt& from);
    // The doubles (the ratio included) within 1e-5, the colour, font names and integer fields exactly.
    bool IsNearlyEqual(GlyphAtt const& other) const;
    // Every field exactly (a NaN equals nothing).
    bool IsSame(GlyphAtt const& other) const;
    // Every double bit for bit (a -0.0 or a NaN is kept as it was), every other field exactly: a record
    // made again from the other holds the same values.
    bool IsBitSame(GlyphAtt const& other) const;
};

// A GlyphAtt followed by 16 change flags, one per attribute id but the ratio (id 9): flag n stands for id n
// for n up to 8 and for id n + 1 above. A flag of 1 means unchanged (the attribute follows the text), 0
// changed.
struct GlyphAttExt : GlyphAtt {
    BYTE bChangeFlag[kGlyphAttFlagCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    // The flag index of an attribute id (-1 for the ratio and ids outside 0 to 16) and back.
    static int FlagOfId(LONG id) noexcept;
    static LONG IdOfFlag(int flag) noexcept;
    // Bit n set where the field of flag n differs between the records as IsFieldDiffer judges it, field by
    // field without going through the ids.
    static std::uint32_t DifferFlags(const GlyphAtt& a, const GlyphAtt& b, double tolerance) noexcept;
    // Every flag set to 1 (unchanged) but those whose bit is set in the mask (0, changed).
    void SetFlagsFromDiffer(std::uint32_t differ) noexcept {
        for (int flag = 0; flag < kGlyphAttFlagCount; ++flag)
            bChangeFlag[flag] = (differ >> flag & 1u) != 0 ? 0 : 1;
    }
};

// Which attributes are equal across the glyphs examined so far; true while equal.
struct SAMEATTRIBUTE {
    bool bEFontName = true;
    bool bCFontName = true;
    bool bHeight = true;
    bool bColor = true;
    bool bObliqueAng = true;
    bool bXIntFac = true;
    bool bWidFac = true;

    bool IsAllDifferent() const noexcept {
        return !bEFontName && !bCFontName && !bHeight && !bColor && !bObliqueAng && !bXIntFac && !bWidFac;
    }
};
