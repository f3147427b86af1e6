// The character sets of the GDI layer: the table that ties code-page bits, character sets and code pages
// together, and TranslateCharsetInfo over it.
#include "platform/win/GdiState.h"

#include <algorithm>

namespace pravel::win::gdi {

// Keeps one constant table whose rows join a code-page bit, a character set, a code page and a
// script name, and searches it by different keys. FindCharsetRow goes from a character set to its
// row, while TranslateCharsetInfo takes whichever key dwFlags selects and writes the row out as a
// CHARSETINFO. Both take the first match, so row order counts. The table is built on first use and
// never changes, so pointers to its rows stay valid.
const std::vector<CharsetRow>& CharsetTable() {
    static const std::vector<CharsetRow> s_Table = {
        {0, ANSI_CHARSET, 1252, u"Western"},          {1, EASTEUROPE_CHARSET, 1250, u"Central European"},
        {2, RUSSIAN_CHARSET, 1251, u"Cyrillic"},      {3, GREEK_CHARSET, 1253, u"Greek"},
        {4, TURKISH_CHARSET, 1254, u"Turkish"},       {5, HEBREW_CHARSET, 1255, u"Hebrew"},
        {6, ARABIC_CHARSET, 1256, u"Arabic"},         {7, BALTIC_CHARSET, 1257, u"Baltic"},
        {8, VIETNAMESE_CHARSET, 1258, u"Vietnamese"}, {16, THAI_CHARSET, 874, u"Thai"},
        {17, SHIFTJIS_CHARSET, 932, u"Japanese"},     {18, GB2312_CHARSET, 936, u"CHINESE_GB2312"},
        {19, HANGUL_CHARSET, 949, u"Hangul"},         {20, CHINESEBIG5_CHARSET, 950, u"CHINESE_BIG5"},
        {21, JOHAB_CHARSET, 1361, u"Hangul(Johab)"},  {31, SYMBOL_CHARSET, CP_SYMBOL, u"Symbol"},
    };
    return s_Table;
}

// Gives null for a set without a row, such as DEFAULT_CHARSET. AddStyle dereferences the result,
// so each set in a face's m_CharSets needs a row.
const CharsetRow* FindCharsetRow(BYTE i_byCharSet) {
    const auto& table = CharsetTable();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const CharsetRow& row) { return row.m_byCharSet == i_byCharSet; });
    return it != table.end() ? &*it : nullptr;
}

bool IsCjkCharset(BYTE i_byCharSet) {
    return i_byCharSet == SHIFTJIS_CHARSET || i_byCharSet == HANGUL_CHARSET || i_byCharSet == JOHAB_CHARSET ||
           i_byCharSet == GB2312_CHARSET || i_byCharSet == CHINESEBIG5_CHARSET;
}

} // namespace pravel::win::gdi

using namespace pravel::win::gdi;

BOOL TranslateCharsetInfo(DWORD* lpSrc, LPCHARSETINFO lpCs, DWORD dwFlags) {
    if (lpCs == nullptr)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    // The value modes carry the value in the pointer itself.
    const auto value = reinterpret_cast<UINT_PTR>(lpSrc);
    const auto& table = CharsetTable();
    const CharsetRow* row = nullptr;
    // Rows rise by bit number, so a signature with several bits yields its lowest: 0x00020001 has
    // bits 0 and 17 and gives ANSI_CHARSET.
    for (const CharsetRow& r : table) {
        // lpSrc is dereferenced for TCI_SRCFONTSIG alone; a dwFlags outside these three matches
        // nothing and fails below.
        const bool match =
            (dwFlags == TCI_SRCCHARSET && value == r.m_byCharSet) ||
            (dwFlags == TCI_SRCCODEPAGE && value == r.m_uCodePage) ||
            (dwFlags == TCI_SRCFONTSIG && lpSrc != nullptr && (lpSrc[0] & (1u << r.m_iBit)) != 0);
        if (match) {
            row = &r;
            break;
        }
    }
    if (row == nullptr)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    *lpCs = CHARSETINFO{};
    lpCs->ciCharset = row->m_byCharSet;
    lpCs->ciACP = row->m_uCodePage;
    lpCs->fs.fsCsb[0] = 1u << row->m_iBit;
    return TRUE;
}
