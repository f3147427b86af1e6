// CUniqueFontNameGetter: finds the unique name of a TrueType face, an English family or full name read from
// the font's own 'name' table, so that fonts are listed under names that do not depend on the system's
// language.
//
// Candidates are searched in four passes: Macintosh English family name (platform 1, language 0, name 1),
// Macintosh English full name (1, 0, 4), Windows US-English family name (3, 1033, 1), Windows US-English full
// name (3, 1033, 4). A candidate counts only when a font created with it as face carries the same record text
// (compared ignoring case), so that a name the system would resolve to another font is never used.
#pragma once

#include "platform/com/CString.h"
#include "platform/win/Gdi.h"

#include <cstdint>
#include <span>
#include <vector>

class CUniqueFontNameGetter {
public:
    // The 'name' table tag as GetFontData takes it (the four characters in file order, little-endian packed).
    static constexpr DWORD kNameTableTag = 0x656D616E;

    CUniqueFontNameGetter();
    virtual ~CUniqueFontNameGetter();
    CUniqueFontNameGetter(const CUniqueFontNameGetter&) = delete;
    CUniqueFontNameGetter& operator=(const CUniqueFontNameGetter&) = delete;

    // True with the verified name in o_sName; false with the face itself when no candidate verifies.
    bool GetUniqueFontName(const CString& face, CString& o_sName, BYTE charSet);

    // One record of a 'name' table.
    struct NameRecord {
        int platform = 0;
        int encoding = 0;
        int language = 0;
        int nameId = 0;
        CString text;
    };
    // The records of a 'name' table in table order; records whose string lies outside the table are left out.
    // Platform 3 strings are UTF-16 big-endian, other platforms' strings bytes of the ANSI code page.
    static std::vector<NameRecord> ParseNameTable(std::span<const BYTE> table);

private:
    HFONT CreateFace(const CString& face) const;
    bool ReadNameTable(const CString& face, std::vector<BYTE>& o_Table);
    bool Verify(const NameRecord& candidate);

    HDC m_hDC = nullptr;
    BYTE m_byCharSet = GB2312_CHARSET;
};
