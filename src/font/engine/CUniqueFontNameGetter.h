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

    // The bound of the platform's font functions (platform/win/Gdi.h).
    static constexpr std::size_t kMaxNameSharing = kKvMaxNameSharing;
    // Distinct candidates verified for one face; each costs a font creation, and a real font has a few.
    static constexpr std::size_t kMaxNameCandidates = 64;

    // One record of a 'name' table; text is filled only where it was decoded.
    struct NameRecord {
        int platform = 0;
        int encoding = 0;
        int language = 0;
        int nameId = 0;
        std::size_t offset = 0; // of the string, from the table's start
        std::size_t length = 0;
        CString text;
    };
    // The record headers of a 'name' table in table order, no text decoded; records whose string lies
    // outside the table are left out. False, with no records, for a table whose records reference more
    // than kMaxNameSharing times its size.
    static bool ReadNameRecords(std::span<const BYTE> table, std::vector<NameRecord>& o_Records);
    // The text of one record: platform 3 strings are UTF-16 big-endian, other platforms' strings bytes of
    // the ANSI code page.
    static CString DecodeName(std::span<const BYTE> table, const NameRecord& record);
    // Every record with its text decoded (ReadNameRecords, then DecodeName of each).
    static std::vector<NameRecord> ParseNameTable(std::span<const BYTE> table);

private:
    HFONT CreateFace(const CString& face) const;
    bool ReadNameTable(const CString& face, std::vector<BYTE>& o_Table);
    bool Verify(const NameRecord& candidate);

    HDC m_hDC = nullptr;
    BYTE m_byCharSet = GB2312_CHARSET;
};
