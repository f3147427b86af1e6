// The GDI font functions of the original platform, over FreeType (outlines, metrics, raw font tables) and
// fontconfig (the installed fonts): device contexts, logical fonts, text and outline text metrics, glyph
// outlines in the native TrueType layout, glyph indices and widths, raw font tables, character sets and the
// enumeration of the installed fonts, one callback per face and character set.
//
// Conventions (where the original platform leaves room or this layer differs):
// - Fonts. Every scalable SFNT font (TrueType or OpenType) that fontconfig lists is one face record; variable
//   fonts are seen through their default instance only. A face's name is its English family name from its
//   own `name` table (Windows platform, US English, name id 1; else the Macintosh Roman record, read as
//   Latin-1; else FreeType's family name), cut to LF_FACESIZE - 1 units. Localised family names are not used
//   as face names. Fonts of one face name (Book, Bold, Oblique ...) are its styles. The list of installed
//   fonts is read once per process, at the first use.
// - Vertical faces: a face that has a CJK character set (SHIFTJIS, HANGUL, JOHAB, GB2312, CHINESEBIG5) is
// also
//   known as "@" + its name. Its glyphs are those of the horizontal face (no vertical forms or rotation).
//   Asking for "@Name" of a face without a CJK character set gives the horizontal face.
// - Height: lfHeight > 0 is the cell height (ascent + descent, from the OS/2 usWinAscent and usWinDescent,
//   else hhea) and lfHeight < 0 minus the em height, as on the original platform. A font created with a
//   positive height equal to its em size therefore has a cell height of its em size (tmHeight = lfHeight).
//   lfHeight 0 is a cell height of 16. lfWidth, lfEscapement, lfOrientation, lfQuality and the precisions
//   are kept but have no effect; lfUnderline and lfStrikeOut only show in the text metrics.
// - Font choice (CreateFontIndirectW): the face whose name equals lfFaceName ignoring case (a leading "@"
//   asks for the vertical face), and within it the style closest to lfWeight (0 counts as FW_NORMAL) and
//   lfItalic; nothing is emboldened or slanted. A name that is no face (or an empty one) is matched by
//   fontconfig (family, weight, slant, and the language of a CJK lfCharSet) and falls back as fontconfig
//   does; GetTextFaceW and the outline text metrics give the face really chosen, so callers see the
//   substitution. Without any installed font, creating succeeds but the font cannot be measured.
// - Character set of a font (GetTextCharset, tmCharSet): lfCharSet when the face has it; DEFAULT_CHARSET
//   means the one of the ANSI code page (GetACP); otherwise the face's first character set in the table of
//   TranslateCharsetInfo. The face name wins over the character set: no other face is chosen for it.
// - Character sets of a face come from the OS/2 ulCodePageRange1 bits: 0 ANSI, 1 EASTEUROPE, 2 RUSSIAN,
//   3 GREEK, 4 TURKISH, 5 HEBREW, 6 ARABIC, 7 BALTIC, 8 VIETNAMESE, 16 THAI, 17 SHIFTJIS, 18 GB2312,
//   19 HANGUL, 20 CHINESEBIG5, 21 JOHAB, 31 SYMBOL (the code pages 1252, 1250, 1251, 1253, 1254, 1255, 1256,
//   1257, 1258, 874, 932, 936, 949, 950, 1361, CP_SYMBOL). The Macintosh (29) and OEM (30) bits give none. A
//   font with none of these bits has SYMBOL_CHARSET when its only character map is a symbol map, else
//   ANSI_CHARSET.
// - Metrics are computed from the font's tables at the font's scale without hinting and rounded to whole
//   units: tmAscent = usWinAscent, tmDescent = usWinDescent, tmInternalLeading = tmHeight - em,
//   tmExternalLeading = max(0, hhea lineGap - (winAscent + winDescent - (hhea ascender - descender))),
//   tmAveCharWidth = xAvgCharWidth (else the advance of 'x'), tmMaxCharWidth = hhea advanceWidthMax,
//   tmWeight = usWeightClass, tmDigitizedAspectX/Y = 96, tmDefaultChar and tmBreakChar from OS/2 version 2
//   (else 0 and 0x20). Outline text metrics: otmAscent/otmDescent/otmLineGap the OS/2 typographic values,
//   otmMac* the hhea ones, otmrcFontBox the head box, sub-/superscript and strikeout from OS/2, underscore
//   size and position from post (the position of the line's centre), otmItalicAngle the post angle in tenths
//   of a degree. Its four strings (UTF-16, terminated, after the structure; the otmp* members hold their byte
//   offsets from the structure's start) are the face name (with "@" for a vertical face), the style (name id
//   2), the full name (id 4, with "@" for a vertical face) and the unique name (id 3, else the full name).
// - Glyph outlines (GetGlyphOutlineW): GGO_METRICS and GGO_NATIVE, with GGO_GLYPH_INDEX and GGO_UNHINTED
//   accepted (outlines are never hinted); GGO_BEZIER and the bitmap formats give GDI_ERROR. The native layout
//   per contour: TTPOLYGONHEADER {cb = bytes of the contour with its header, TT_POLYGON_TYPE, start point},
//   then TTPOLYCURVE records {wType, cpfx, cpfx points}: TT_PRIM_LINE for runs of straight segments,
//   TT_PRIM_QSPLINE for runs of quadratic segments (every point but the last is an off-curve point, the
//   on-curve points between two of them are their midpoints and are left out, the last point is on the
//   curve), TT_PRIM_CSPLINE for cubic segments of CFF fonts (control, control, end per segment). A contour is
//   closed by a straight line from its last point to its start; a closing curve is written out and then ends
//   at the start point. Contours of fewer than two points are left out. Coordinates are 16.16 FIXED values,
//   y upward from the character origin, transformed by the MAT2 as x' = x eM11 + y eM21, y' = x eM12 + y
//   eM22. The black box is the exact bounding box of the transformed outline widened to whole units (origin =
//   its left and top); an empty glyph has a 1 x 1 black box at (0, 0). A coordinate that does not fit a FIXED
//   value or a cell increment that does not fit a SHORT gives GDI_ERROR. GGO_METRICS returns 1 on success.
//   A character the font lacks is drawn with the glyph 0 of the font (GetGlyphIndicesW with
//   GGI_MARK_NONEXISTING_GLYPHS tells it apart).
// - GetFontData: dwTable is the tag as the original platform takes it, the four tag characters in memory
//   order (MS_MAKE_TAG('n', 'a', 'm', 'e') = 0x656D616E); 0 reads the whole font file (a whole collection for
//   a face of a collection). With a null buffer or a size of 0 it answers the bytes from dwOffset to the end
//   of the table; otherwise it copies up to cjBuffer of them and answers the count. A missing table or an
//   offset beyond the table gives GDI_ERROR.
// - Objects: handles are checked against the live objects; an unknown or deleted handle gives the failure
//   value (and ERROR_INVALID_HANDLE), never a crash. Handle values are never reused. Fonts are the only GDI
//   objects. A new DC has the stock font (GetStockObject(SYSTEM_FONT) or DEFAULT_GUI_FONT: one logical font
//   of cell height 16 with no face name) selected. Deleting a font that a DC still has selected succeeds: the
//   handle dies at once, the DC keeps using the font until another one is selected. Deleting a stock object
//   does nothing and succeeds. CreateDCW knows only the "DISPLAY" driver; every DC is alike for fonts.
// - EnumFontFamiliesExW: the faces in order of their names (ignoring case), each face followed by its
//   vertical face, one callback per face and character set in the order of the table above (only the asked
//   character set unless lfCharSet is DEFAULT_CHARSET). An empty lfFaceName enumerates each face once (its
//   style closest to FW_NORMAL, upright); a face name enumerates every style of that face. The callback gets
//   an ENUMLOGFONTEXW and a NEWTEXTMETRICEXW (cast them back from the first two arguments) describing the
//   style at lfHeight = its em size, FontType TRUETYPE_FONTTYPE, ntmSizeEM = the em size, ntmCellHeight and
//   ntmAvgWidth in font units, ntmFlags the NTM_REGULAR/NTM_BOLD/NTM_ITALIC bits, the font signature from
//   OS/2, elfScript the script name of the character set. The callback returning 0 stops the enumeration.
//   The result is the last value the callback returned, 1 when it was never called, 0 for bad arguments.
// - TranslateCharsetInfo: TCI_SRCCHARSET and TCI_SRCCODEPAGE take the value itself in place of lpSrc (cast to
//   a pointer, as on the original platform), TCI_SRCFONTSIG a pointer to the two fsCsb words (the lowest bit
//   of the table above that is set counts). The answer's fs has only that fsCsb[0] bit set. Character sets
//   and code pages outside the table (DEFAULT, OEM, MAC) give FALSE.
// - All functions may be called from any thread; they serialise on one lock. The enumeration callback runs
//   outside it and may call these functions.
#pragma once

#include "platform/win/WinBase.h"

#include <cstddef>

struct HDC__;
using HDC = HDC__*;
struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;
using LPARAM = LONG_PTR;
// Accepted by CreateDCW and ignored.
struct DEVMODEW;

inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// The string bytes all records of a font's 'name' table may reference together, as a multiple of the table's
// size, wherever a name table is read (the face list of the font functions, the library's own reader):
// records may share strings, but a table whose records reference more than this is refused, so that the
// work of reading a table is bounded by its size.
inline constexpr std::size_t kKvMaxNameSharing = 16;

// Character sets.
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE MAC_CHARSET = 77;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE HANGEUL_CHARSET = 129;
inline constexpr BYTE JOHAB_CHARSET = 130;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE VIETNAMESE_CHARSET = 163;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;
inline constexpr BYTE OEM_CHARSET = 255;

// The code page of SYMBOL_CHARSET.
inline constexpr UINT CP_SYMBOL = 42;

// Weights.
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_EXTRALIGHT = 200;
inline constexpr LONG FW_ULTRALIGHT = 200;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_REGULAR = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_DEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_EXTRABOLD = 800;
inline constexpr LONG FW_ULTRABOLD = 800;
inline constexpr LONG FW_HEAVY = 900;
inline constexpr LONG FW_BLACK = 900;

// Output precisions, clipping precisions, qualities.
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_STRING_PRECIS = 1;
inline constexpr BYTE OUT_CHARACTER_PRECIS = 2;
inline constexpr BYTE OUT_STROKE_PRECIS = 3;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_DEVICE_PRECIS = 5;
inline constexpr BYTE OUT_RASTER_PRECIS = 6;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE OUT_OUTLINE_PRECIS = 8;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
inline constexpr BYTE CLIP_STROKE_PRECIS = 2;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;

// Pitch and family of LOGFONT (pitch in the low two bits, family in the high nibble).
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font, as on the original platform).
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;
inline constexpr BYTE TMPF_DEVICE = 0x08;

// Font types of the enumeration callback and the style bits of ntmFlags.
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
inline constexpr DWORD NTM_ITALIC = 0x00000001;
inline constexpr DWORD NTM_BOLD = 0x00000020;
inline constexpr DWORD NTM_REGULAR = 0x00000040;

// GetGlyphOutlineW formats and flags, and the native outline's record types.
inline constexpr UINT GGO_METRICS = 0;
inline constexpr UINT GGO_BITMAP = 1;
inline constexpr UINT GGO_NATIVE = 2;
inline constexpr UINT GGO_BEZIER = 3;
inline constexpr UINT GGO_GRAY2_BITMAP = 4;
inline constexpr UINT GGO_GRAY4_BITMAP = 5;
inline constexpr UINT GGO_GRAY8_BITMAP = 6;
inline constexpr UINT GGO_GLYPH_INDEX = 0x0080;
inline constexpr UINT GGO_UNHINTED = 0x0100;
inline constexpr DWORD TT_POLYGON_TYPE = 24;
inline constexpr WORD TT_PRIM_LINE = 1;
inline constexpr WORD TT_PRIM_QSPLINE = 2;
inline constexpr WORD TT_PRIM_CSPLINE = 3;

// GetGlyphIndicesW: mark characters the font lacks with 0xFFFF.
inline constexpr DWORD GGI_MARK_NONEXISTING_GLYPHS = 0x0001;

// TranslateCharsetInfo sources.
inline constexpr DWORD TCI_SRCCHARSET = 1;
inline constexpr DWORD TCI_SRCCODEPAGE = 2;
inline constexpr DWORD TCI_SRCFONTSIG = 3;

// Stock objects (both are the one stock font here).
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

inline constexpr int LF_FACESIZE = 32;
inline constexpr int LF_FULLFACESIZE = 64;

// The table tag of GetFontData from its four characters.
constexpr DWORD MS_MAKE_TAG(BYTE ch0, BYTE ch1, BYTE ch2, BYTE ch3) {
    return static_cast<DWORD>(ch0) | (static_cast<DWORD>(ch1) << 8) | (static_cast<DWORD>(ch2) << 16) |
           (static_cast<DWORD>(ch3) << 24);
}

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTW = LOGFONTW*;

struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
};

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// The text metric of the enumeration: the TEXTMETRICW fields (reached under the same names) and four more.
struct NEWTEXTMETRICW : TEXTMETRICW {
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};

struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXW {
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
};

struct CHARSETINFO {
    UINT ciCharset;
    UINT ciACP;
    FONTSIGNATURE fs;
};
using LPCHARSETINFO = CHARSETINFO*;

struct PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
};

struct OUTLINETEXTMETRICW {
    UINT otmSize;
    TEXTMETRICW otmTextMetrics;
    BYTE otmFiller;
    PANOSE otmPanoseNumber;
    UINT otmfsSelection;
    UINT otmfsType;
    int otmsCharSlopeRise;
    int otmsCharSlopeRun;
    int otmItalicAngle;
    UINT otmEMSquare;
    int otmAscent;
    int otmDescent;
    UINT otmLineGap;
    UINT otmsCapEmHeight;
    UINT otmsXHeight;
    RECT otmrcFontBox;
    int otmMacAscent;
    int otmMacDescent;
    UINT otmMacLineGap;
    UINT otmusMinimumPPEM;
    POINT otmptSubscriptSize;
    POINT otmptSubscriptOffset;
    POINT otmptSuperscriptSize;
    POINT otmptSuperscriptOffset;
    UINT otmsStrikeoutSize;
    int otmsStrikeoutPosition;
    int otmsUnderscoreSize;
    int otmsUnderscorePosition;
    // Byte offsets from the start of the structure to the strings, held in pointer members as on the
    // original platform: (const WCHAR*)((const BYTE*)otm + (UINT_PTR)otm->otmpFamilyName).
    LPSTR otmpFamilyName;
    LPSTR otmpFaceName;
    LPSTR otmpStyleName;
    LPSTR otmpFullName;
};

// 16.16 fixed point: the value is value + fract / 65536.
struct FIXED {
    WORD fract;
    SHORT value;
};

struct POINTFX {
    FIXED x;
    FIXED y;
};

struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

struct TTPOLYGONHEADER {
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
};

struct TTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
};

struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    SHORT gmCellIncX;
    SHORT gmCellIncY;
};
using LPGLYPHMETRICS = GLYPHMETRICS*;

static_assert(sizeof(GLYPHMETRICS) == 20);
static_assert(sizeof(TTPOLYGONHEADER) == 16);
static_assert(sizeof(POINTFX) == 8);

using FONTENUMPROCW = int (*)(const LOGFONTW* lpelfe, const TEXTMETRICW* lpntme, DWORD FontType,
                              LPARAM lParam);

// Device contexts.
HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR pszPort, const DEVMODEW* pdm);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

// Logical fonts and selection.
HFONT CreateFontIndirectW(const LOGFONTW* lplf);
HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                  DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName);
HGDIOBJ GetStockObject(int i);
// The previously selected object; null for a bad DC or object.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
BOOL DeleteObject(HGDIOBJ ho);

// The face of the selected font. With a buffer, copies at most c - 1 units and a terminator; answers the
// units copied with the terminator, or with a null buffer the units the name needs with its terminator; 0 on
// failure.
int GetTextFaceW(HDC hdc, int c, LPWSTR lpName);
int GetTextCharset(HDC hdc);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm);
// With a null buffer: the size the metrics need. Otherwise the size written, or 0 when cjCopy is smaller than
// that size (nothing is written then).
UINT GetOutlineTextMetricsW(HDC hdc, UINT cjCopy, OUTLINETEXTMETRICW* potm);
DWORD GetGlyphOutlineW(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm, DWORD cjBuffer,
                       LPVOID pvBuffer, const MAT2* lpmat2);
// One glyph index per UTF-16 unit; a unit the font lacks gives 0xFFFF with GGI_MARK_NONEXISTING_GLYPHS, else
// 0. Answers c, or GDI_ERROR.
DWORD GetGlyphIndicesW(HDC hdc, LPCWSTR lpstr, int c, WORD* pgi, DWORD fl);
// The unrounded advance widths of the characters iFirst..iLast.
BOOL GetCharWidthFloatW(HDC hdc, UINT iFirst, UINT iLast, FLOAT* lpBuffer);
DWORD GetFontData(HDC hdc, DWORD dwTable, DWORD dwOffset, LPVOID pvBuffer, DWORD cjBuffer);

BOOL TranslateCharsetInfo(DWORD* lpSrc, LPCHARSETINFO lpCs, DWORD dwFlags);
int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD dwFlags);
