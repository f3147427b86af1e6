// Inside the GDI font layer (not for use outside platform/win): the process-wide state behind Gdi.h
// (FreeType, fontconfig, the list of installed faces with the table values the metrics need, the open
// FreeType faces, the live DCs and fonts) and the helpers the Gdi*.cpp files share.
#pragma once

#include "platform/win/Gdi.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pravel::win::gdi {

// One row of the character-set table (Gdi.h): the ulCodePageRange1 bit, the character set, its code page
// and the script name the enumeration gives.
struct CharsetRow {
    int m_iBit;
    BYTE m_byCharSet;
    UINT m_uCodePage;
    std::u16string_view m_Script;
};
const std::vector<CharsetRow>& CharsetTable();
const CharsetRow* FindCharsetRow(BYTE i_byCharSet);
bool IsCjkCharset(BYTE i_byCharSet);

// The table values of one face that the metrics are made from, in font units.
struct FaceTables {
    int m_iUnitsPerEm = 0;
    int m_iWinAscent = 0, m_iWinDescent = 0;
    int m_iHheaAscender = 0, m_iHheaDescender = 0, m_iHheaLineGap = 0, m_iMaxAdvance = 0;
    int m_iCaretSlopeRise = 0, m_iCaretSlopeRun = 0;
    int m_iAvgCharWidth = 0;
    int m_iWeightClass = FW_NORMAL;
    int m_iOs2Version = -1; // -1: no OS/2 table
    UINT m_fsType = 0, m_fsSelection = 0;
    int m_iSubXSize = 0, m_iSubYSize = 0, m_iSubXOffset = 0, m_iSubYOffset = 0;
    int m_iSupXSize = 0, m_iSupYSize = 0, m_iSupXOffset = 0, m_iSupYOffset = 0;
    int m_iStrikeoutSize = 0, m_iStrikeoutPosition = 0;
    int m_iTypoAscender = 0, m_iTypoDescender = 0, m_iTypoLineGap = 0;
    int m_iXHeight = 0, m_iCapHeight = 0;
    WCHAR m_FirstChar = 0, m_LastChar = 0, m_DefaultChar = 0, m_BreakChar = 0x20;
    std::array<BYTE, 10> m_Panose{};
    FONTSIGNATURE m_Signature{};
    int m_iXMin = 0, m_iYMin = 0, m_iXMax = 0, m_iYMax = 0, m_iLowestRecPpem = 0;
    double m_dItalicAngle = 0.0; // degrees
    int m_iUnderlinePosition = 0, m_iUnderlineThickness = 0;
};

// One installed face (a font file and the face's index in it).
struct FaceRecord {
    std::string m_File;
    int m_iIndex = 0;
    std::u16string m_Face;   // name id 1, English, at most LF_FACESIZE - 1 units
    std::u16string m_Lower;  // m_Face lower-cased, for lookups
    std::u16string m_Style;  // name id 2
    std::u16string m_Full;   // name id 4
    std::u16string m_Unique; // name id 3, else the full name
    LONG m_lWeight = FW_NORMAL;
    bool m_bItalic = false;
    BYTE m_byPitchAndFamily = 0; // LOGFONT form: pitch | family
    bool m_bFixedPitch = false;
    std::vector<BYTE> m_CharSets; // in the order of the character-set table
    bool m_bHasVertical = false;  // has a CJK character set: also known as "@" + face
    FaceTables m_Tables;
};

// What a logical font became: the face, the character set and the scale in device units per font unit.
struct RealFont {
    const FaceRecord* m_pRecord = nullptr;
    FT_Face m_Face = nullptr; // owned by the face cache, open for the process
    bool m_bVertical = false;
    BYTE m_byCharSet = ANSI_CHARSET;
    double m_dScale = 1.0;
    LOGFONTW m_LogFont{};
    std::u16string FaceName() const; // with "@" for a vertical face
};

struct FontObject {
    LOGFONTW m_LogFont{};
    std::shared_ptr<const RealFont> m_pReal; // null: no installed font to measure with
    bool m_bStock = false;
};

struct DcObject {
    std::shared_ptr<const FontObject> m_pFont;
    std::uintptr_t m_hFont = 0;
};

class GdiState {
public:
    std::mutex m_Lock;

    // Everything below is used with m_Lock held.
    const std::vector<FaceRecord>& Faces();
    FT_Library Library() const { return m_Library; }
    // The open FreeType face of a record (opened once and kept); null when it cannot be opened.
    FT_Face OpenFace(const FaceRecord& i_Record);
    std::shared_ptr<const RealFont> Realize(const LOGFONTW& i_LogFont);
    // The style of the face (lower-cased name) closest to the weight and slant; null when there is no such
    // face.
    const FaceRecord* BestStyle(std::u16string_view i_Lower, LONG i_lWeight, bool i_bItalic) const;

    std::uintptr_t NewHandle() { return m_NextHandle += kHandleStep; }
    std::unordered_map<std::uintptr_t, DcObject> m_Dcs;
    std::unordered_map<std::uintptr_t, std::shared_ptr<const FontObject>> m_Fonts;
    std::uintptr_t StockFont();

    // The font selected into a DC, or null (with the last error set) for a bad DC or a font that cannot be
    // measured.
    const RealFont* SelectedFont(HDC i_hDC);

private:
    friend GdiState& State();
    GdiState();

    static constexpr std::uintptr_t kHandleStep = 16;

    void LoadFaces();
    const FaceRecord* MatchByFontconfig(const std::u16string& i_Face, LONG i_lWeight, bool i_bItalic,
                                        BYTE i_byCharSet) const;

    FT_Library m_Library = nullptr;
    void* m_pConfig = nullptr; // FcConfig
    bool m_bFacesLoaded = false;
    std::vector<FaceRecord> m_Faces;
    std::multimap<std::u16string, std::size_t, std::less<>> m_ByFace; // lower-cased face -> index
    std::map<std::pair<std::string, int>, FT_Face> m_OpenFaces;
    std::uintptr_t m_NextHandle = 0x10000;
    std::uintptr_t m_hStockFont = 0;
};

// The one state of the process (never destroyed, like the faces it keeps open).
GdiState& State();

std::u16string LowerCase(std::u16string_view i_Text);
// The face name of a LOGFONT: up to its terminator, at most LF_FACESIZE - 1 units.
std::u16string FaceNameOf(const LOGFONTW& i_LogFont);
void CopyName(std::u16string_view i_Name, WCHAR* o_pDest, std::size_t i_nCapacity);

// A value in device units rounded to the nearest whole unit, saturated to the LONG range.
LONG RoundUnits(double i_dValue);

// The glyph of a character: through the Unicode character map, or the symbol map (also at 0xF000 + code for
// codes below 256); 0 when the font lacks it.
FT_UInt GlyphOfChar(FT_Face i_Face, UINT i_uChar);

void FillTextMetrics(const RealFont& i_Font, TEXTMETRICW& o_Metrics);
void FillNewTextMetrics(const RealFont& i_Font, NEWTEXTMETRICEXW& o_Metrics);

// Runs i_Body(font) with the lock held and the font selected into the DC; i_Failure for a bad DC or a font
// that cannot be measured.
template <class T, class F>
T WithSelectedFont(HDC i_hDC, T i_Failure, F i_Body) {
    GdiState& state = State();
    std::lock_guard lock(state.m_Lock);
    const RealFont* font = state.SelectedFont(i_hDC);
    return font != nullptr ? i_Body(*font) : i_Failure;
}

template <class T>
T Fail(T i_Value, LONG i_lError) {
    SetLastError(static_cast<DWORD>(i_lError));
    return i_Value;
}

} // namespace pravel::win::gdi
