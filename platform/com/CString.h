// CString: the ATL string class of the original platform, holding UTF-16 code units, with value semantics.
//
// Differences from the original worth knowing:
// - The length is kept, so embedded NUL units are part of the string (searches and comparisons go by length).
// - Between GetBuffer and ReleaseBuffer the length is that of the buffer, not the old one; call ReleaseBuffer
//   before using the string otherwise, as ATL requires anyway.
// - Case mapping (MakeUpper, MakeLower, CompareNoCase) does not depend on any locale. It covers ASCII,
//   Latin-1, Latin Extended-A, basic Greek (U+0386 to U+03CE), basic Cyrillic (U+0400 to U+045F) and the
//   full-width Latin letters; other characters are left as they are.
// - Format and AppendFormat format as the original platform's wide printf in the "C" locale, whatever the
//   process locale is. Conversions: d i u x X o c C s S p n e E f F g G a A and %%; flags - + space # 0;
//   width and precision as numbers or '*'; length modifiers hh h l ll L w I I32 I64 j z t. As on the original
//   platform "l" is 32 bits, "L" reads a double, %s and %c take wide (char16_t) arguments and %S and %C
//   narrow ones (converted through the ANSI code page), "h" selects narrow and "l" or "w" wide for s and c; a
//   null string prints "(null)"; %p prints 2 * sizeof(void*) upper-case hex digits; %n stores nothing. NaN
//   and infinity print as "nan" and "inf" (upper case for the upper-case conversions), exponents with at
//   least two digits. An unknown conversion is copied to the output as written. Widths and precisions above
//   kMaxFormatWidth are reduced to it.
// - Out-of-range indexes for GetAt, SetAt, operator[], a negative start for Tokenize, a null format, and a
//   negative length or a null pointer with a length throw CAtlException(E_INVALIDARG), as ATL does. Tokenize
//   with an empty token set moves iStart to the end, so that a tokenizing loop ends (ATL leaves it
//   unchanged).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Types.h"

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace pravel::com {

// The locale-independent case mapping of CString (ranges listed above).
char16_t ToUpperUnit(char16_t c) noexcept;
char16_t ToLowerUnit(char16_t c) noexcept;

// Whether two runs of units are the same, their bytes compared at once: the units' own loop is several
// times slower on the font names that a text compares for each of its characters.
inline bool SameUnits(std::u16string_view a, std::u16string_view b) noexcept {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

} // namespace pravel::com

class CString {
public:
    using XCHAR = char16_t;
    using PXSTR = char16_t*;
    using PCXSTR = const char16_t*;
    using YCHAR = char;
    using PCYSTR = const char*;

    static constexpr int kMaxFormatWidth = 1 << 20;

    CString() noexcept = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    ~CString() = default;

    // A null pointer is the empty string.
    CString(PCXSTR psz);
    CString(PCXSTR pch, int nLength);
    explicit CString(XCHAR ch, int nRepeat = 1);
    // Narrow text is converted through the ANSI code page (GetACP).
    CString(PCYSTR psz);
    CString(PCYSTR pch, int nLength);
    CString(std::nullptr_t) noexcept {}
    explicit CString(std::u16string_view s) : m_str(s) {}

    CString& operator=(PCXSTR psz);
    CString& operator=(PCYSTR psz);
    CString& operator=(XCHAR ch);
    CString& operator=(std::nullptr_t) noexcept {
        m_str.clear();
        return *this;
    }

    int GetLength() const noexcept { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const noexcept { return m_str.empty(); }
    void Empty() noexcept { m_str.clear(); }

    XCHAR GetAt(int iChar) const;
    void SetAt(int iChar, XCHAR ch);
    XCHAR operator[](int iChar) const { return GetAt(iChar); }

    PCXSTR GetString() const noexcept { return m_str.c_str(); }
    operator PCXSTR() const noexcept { return m_str.c_str(); }
    // The contents by length (embedded NULs included).
    std::u16string_view View() const noexcept { return m_str; }

    // Buffer access: GetBuffer(n) gives room for at least n units plus a NUL, keeping the contents;
    // ReleaseBuffer(-1) (any negative length) ends the string at its first NUL, ReleaseBuffer(n) at n units.
    PXSTR GetBuffer() { return m_str.data(); }
    PXSTR GetBuffer(int nMinBufferLength);
    PXSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength < 0 ? 0 : nNewLength); }
    void Preallocate(int nLength);
    void FreeExtra() { m_str.shrink_to_fit(); }
    int GetAllocLength() const noexcept { return static_cast<int>(m_str.capacity()); }
    void Truncate(int nNewLength);

    void SetString(PCXSTR psz);
    void SetString(PCXSTR pch, int nLength);
    void Append(PCXSTR psz);
    void Append(PCXSTR pch, int nLength);
    void Append(const CString& str) { m_str += str.m_str; }
    void AppendChar(XCHAR ch) { m_str.push_back(ch); }

    // Extraction, clamped as ATL does: negative counts or starts count as 0, counts beyond the end reach the
    // end.
    CString Left(int nCount) const;
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(PCXSTR pszCharSet) const;
    CString SpanExcluding(PCXSTR pszCharSet) const;
    // The next token after iStart, skipping leading delimiters; iStart moves past the token's delimiter, or
    // becomes -1 (with an empty result) when no token is left.
    CString Tokenize(PCXSTR pszTokens, int& iStart) const;

    // Searches give -1 when nothing is found or the start is out of range (a character search needs 0 <=
    // iStart < length, a string search 0 <= iStart <= length; an empty string is found at iStart).
    int Find(XCHAR ch, int iStart = 0) const noexcept;
    int Find(PCXSTR pszSub, int iStart = 0) const noexcept;
    int ReverseFind(XCHAR ch) const noexcept;
    int FindOneOf(PCXSTR pszCharSet) const noexcept;

    // Counts of replaced or removed occurrences; replacing a character by itself or an empty string replaces
    // nothing and gives 0.
    int Replace(XCHAR chOld, XCHAR chNew);
    int Replace(PCXSTR pszOld, PCXSTR pszNew);
    int Remove(XCHAR chRemove);
    // The new length. An index below 0 inserts at the start, beyond the end appends.
    int Insert(int iIndex, XCHAR ch);
    int Insert(int iIndex, PCXSTR psz);
    int Delete(int iIndex, int nCount = 1);

    // Without an argument these trim white space: space, \t, \r, \n, \v and \f.
    CString& Trim() { return TrimSet(kWhiteSpace, true, true); }
    CString& Trim(XCHAR chTarget) { return TrimSet({&chTarget, 1}, true, true); }
    CString& Trim(PCXSTR pszTargets) { return TrimSet(SetOf(pszTargets), true, true); }
    CString& TrimLeft() { return TrimSet(kWhiteSpace, true, false); }
    CString& TrimLeft(XCHAR chTarget) { return TrimSet({&chTarget, 1}, true, false); }
    CString& TrimLeft(PCXSTR pszTargets) { return TrimSet(SetOf(pszTargets), true, false); }
    CString& TrimRight() { return TrimSet(kWhiteSpace, false, true); }
    CString& TrimRight(XCHAR chTarget) { return TrimSet({&chTarget, 1}, false, true); }
    CString& TrimRight(PCXSTR pszTargets) { return TrimSet(SetOf(pszTargets), false, true); }

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Code-unit order; the result is -1, 0 or 1. A null pointer compares as the empty string.
    int Compare(PCXSTR psz) const noexcept;
    int Compare(const CString& str) const noexcept;
    int CompareNoCase(PCXSTR psz) const noexcept;
    int CompareNoCase(const CString& str) const noexcept;

    void Format(PCXSTR pszFormat, ...);
    void AppendFormat(PCXSTR pszFormat, ...);
    // A CString argument stands for its text, as it does on the original platform, where the object is laid
    // out as its string pointer (through "..." it would otherwise arrive as the address of a copy).
    template <class... Args>
    requires(std::is_same_v<std::remove_cvref_t<Args>, CString> || ...) void Format(PCXSTR pszFormat,
                                                                                    const Args&... args) {
        Format(pszFormat, PassArg(args)...);
    }
    template <class... Args>
    requires(std::is_same_v<std::remove_cvref_t<Args>, CString> ||
             ...) void AppendFormat(PCXSTR pszFormat, const Args&... args) {
        AppendFormat(pszFormat, PassArg(args)...);
    }
    void FormatV(PCXSTR pszFormat, va_list args);
    void AppendFormatV(PCXSTR pszFormat, va_list args);

    // A new BSTR with the contents (embedded NULs kept); throws CAtlException(E_OUTOFMEMORY) on failure.
    BSTR AllocSysString() const;
    // Loads string resource nID of the module's resource instance (of hInstance); FALSE, and the string
    // emptied, when it does not exist.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);
    // Reallocates *pbstr to the contents and returns it; throws CAtlException(E_OUTOFMEMORY) on failure.
    BSTR SetSysString(BSTR* pbstr) const;

    CString& operator+=(const CString& str) {
        m_str += str.m_str;
        return *this;
    }
    CString& operator+=(PCXSTR psz) {
        Append(psz);
        return *this;
    }
    CString& operator+=(XCHAR ch) {
        m_str.push_back(ch);
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, PCXSTR b);
    friend CString operator+(PCXSTR a, const CString& b);
    friend CString operator+(const CString& a, XCHAR b);
    friend CString operator+(XCHAR a, const CString& b);

    friend bool operator==(const CString& a, const CString& b) noexcept {
        return pravel::com::SameUnits(a.m_str, b.m_str);
    }
    friend bool operator==(const CString& a, PCXSTR b) noexcept { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) noexcept {
        return a.Compare(b) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CString& a, PCXSTR b) noexcept {
        return a.Compare(b) <=> 0;
    }

private:
    static constexpr std::u16string_view kWhiteSpace = u" \t\r\n\v\f";
    static std::u16string_view SetOf(PCXSTR psz) noexcept {
        return psz ? std::u16string_view(psz) : std::u16string_view();
    }
    static PCXSTR PassArg(const CString& s) noexcept { return s.GetString(); }
    template <class T>
    static const T& PassArg(const T& v) noexcept {
        return v;
    }
    static CString Concat(std::u16string_view a, std::u16string_view b);
    CString& TrimSet(std::u16string_view set, bool bLeft, bool bRight);

    std::u16string m_str;
};

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept {
        return std::hash<std::u16string_view>()(s.View());
    }
};
