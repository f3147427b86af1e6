/*
 * Converts between UTF-16 and code pages behind the Windows text functions and two string helpers.
 * A call first resolves the symbolic code pages to the current ANSI page, then sends UTF-8 to the
 * routines of Utf.h and other pages to a cached pair of iconv descriptors. Results are built in a
 * string first, and the Windows-style functions then copy them out or report their length, so a
 * failed call leaves the output buffer untouched. The shared state is the current ANSI page, which
 * is atomic, and the table of converters, which is locked.
 */
#include "platform/win/CodePage.h"

#include "platform/win/Utf.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <iconv.h>

namespace {

constexpr UINT kDefaultAnsiCodePage = 936;
std::atomic<UINT> g_uAnsiCodePage{kDefaultAnsiCodePage};

// Naming the byte order makes iconv use native char16_t units without a byte order mark, which
// plain "UTF-16" may add.
constexpr const char* kWideName = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kDbcsReplacement = u'?';

// One step is enough: SetACP refuses the four symbolic values, so the stored page is a concrete
// one.
UINT ResolveCodePage(UINT uCodePage) {
    if (uCodePage == CP_ACP || uCodePage == CP_OEMCP || uCodePage == CP_MACCP || uCodePage == CP_THREAD_ACP)
        return g_uAnsiCodePage.load();
    return uCodePage;
}

// Lead bytes start a two-byte character. 0xB0 is one in 936 but a single-byte character in 932,
// whose range has a gap from 0xA0 to 0xDF. Other pages, UTF-8 included, have none here.
bool IsLeadByte(UINT uCodePage, BYTE b) {
    switch (uCodePage) {
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    case 932:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    default:
        return false;
    }
}

// The five bytes that code page 1252 leaves unassigned; the original platform passes them through as C1
// controls.
bool IsCp1252PassThrough(unsigned c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// One pair of iconv descriptors per code page, opened on first use and kept for the life of the process. A
// descriptor keeps conversion state, so each pair is used by one thread at a time.
class Converter {
public:
    Converter(UINT uCodePage, iconv_t toWide, iconv_t fromWide)
        : m_uCodePage(uCodePage), m_toWide(toWide), m_fromWide(fromWide) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        iconv_close(m_toWide);
        iconv_close(m_fromWide);
    }

    static Converter* Get(UINT uCodePage);

    // Appends the UTF-16 form of in to out. Returns false on invalid input when bStrict (out is then
    // unusable).
    bool Decode(std::string_view in, std::u16string& out, bool bStrict);
    // Appends the code-page form of in to out, writing defaultChar for what cannot be encoded.
    void Encode(std::u16string_view in, std::string& out, std::string_view defaultChar, bool& bUsedDefault);

private:
    UINT m_uCodePage;
    iconv_t m_toWide;
    iconv_t m_fromWide;
    std::mutex m_lock;
};

// Spellings differ between iconv implementations, so Get tries these in order and keeps the first
// that opens in both directions.
std::vector<std::string> IconvNames(UINT uCodePage) {
    switch (uCodePage) {
    case 932:
        return {"CP932", "WINDOWS-31J"};
    case 936:
        return {"CP936", "GBK"};
    case 949:
        return {"CP949", "UHC"};
    case 950:
        return {"CP950", "BIG5"};
    case 1252:
        return {"CP1252", "WINDOWS-1252"};
    default:
        return {"CP" + std::to_string(uCodePage)};
    }
}

// Returns null for a page iconv does not know. Entries are never removed, so the pointer stays
// valid after s_lock is released; the converter's own m_lock then serialises its use.
Converter* Converter::Get(UINT uCodePage) {
    static std::mutex s_lock;
    // Never destroyed: conversions may still run from other static destructors at exit.
    static auto* s_pConverters = new std::map<UINT, std::unique_ptr<Converter>>();
    std::lock_guard guard(s_lock);
    auto it = s_pConverters->find(uCodePage);
    if (it != s_pConverters->end())
        return it->second.get();
    std::unique_ptr<Converter> conv;
    for (const std::string& name : IconvNames(uCodePage)) {
        iconv_t toWide = iconv_open(kWideName, name.c_str());
        if (toWide == reinterpret_cast<iconv_t>(-1))
            continue;
        iconv_t fromWide = iconv_open(name.c_str(), kWideName);
        if (fromWide == reinterpret_cast<iconv_t>(-1)) {
            iconv_close(toWide);
            continue;
        }
        conv = std::make_unique<Converter>(uCodePage, toWide, fromWide);
        break;
    }
    // Unknown code pages are remembered too, so that they are not looked up again on every call.
    Converter* p = conv.get();
    s_pConverters->emplace(uCodePage, std::move(conv));
    return p;
}

// Runs iconv over the input in buffer-sized pieces. When iconv stops at a bad sequence, the loop
// writes a substitute, steps over the bytes and resumes, so cbIn shrinks to zero.
bool Converter::Decode(std::string_view in, std::u16string& out, bool bStrict) {
    std::lock_guard guard(m_lock);
    // An earlier call may have ended midway, for example on a strict failure, so the descriptor is
    // put back to its initial state.
    iconv(m_toWide, nullptr, nullptr, nullptr, nullptr);
    char* pIn = const_cast<char*>(in.data());
    std::size_t cbIn = in.size();
    char buffer[1024];
    while (cbIn > 0) {
        char* pOut = buffer;
        std::size_t cbOut = sizeof(buffer);
        std::size_t r = iconv(m_toWide, &pIn, &cbIn, &pOut, &cbOut);
        // Saved at once, since the string calls below may change errno.
        const int err = errno;
        const std::size_t produced = static_cast<std::size_t>(pOut - buffer) / sizeof(char16_t);
        const std::size_t old = out.size();
        out.resize(old + produced);
        std::memcpy(out.data() + old, buffer, produced * sizeof(char16_t));
        // E2BIG only means that the buffer is full: iconv has moved pIn and cbIn past what it
        // converted, and the next round goes on from there.
        if (r != static_cast<std::size_t>(-1) || err == E2BIG)
            continue;
        // EILSEQ (invalid or unassigned) or EINVAL (incomplete sequence at the end).
        const auto b = static_cast<BYTE>(*pIn);
        std::size_t skip = 1;
        if (m_uCodePage == 1252 && IsCp1252PassThrough(b)) {
            out.push_back(b);
        } else {
            if (bStrict)
                return false;
            // A bad pair is replaced as a whole only if its second byte could be a trail byte. In
            // page 936, 0x81 0x0A gives '?' and keeps the line feed, while 0x81 0xFF gives a
            // single '?'.
            if (IsLeadByte(m_uCodePage, b) && cbIn >= 2 && static_cast<BYTE>(pIn[1]) >= 0x40)
                skip = 2;
            out.push_back(kDbcsReplacement);
        }
        pIn += skip;
        cbIn -= skip;
        iconv(m_toWide, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

// The same loop in the other direction, without a strict mode. defaultChar may hold one or two
// bytes, and bUsedDefault is set but never cleared, so the caller must initialise it.
void Converter::Encode(std::u16string_view in, std::string& out, std::string_view defaultChar,
                       bool& bUsedDefault) {
    std::lock_guard guard(m_lock);
    iconv(m_fromWide, nullptr, nullptr, nullptr, nullptr);
    const char* pStart = reinterpret_cast<const char*>(in.data());
    char* pIn = const_cast<char*>(pStart);
    std::size_t cbIn = in.size() * sizeof(char16_t);
    char buffer[1024];
    while (cbIn > 0) {
        char* pOut = buffer;
        std::size_t cbOut = sizeof(buffer);
        std::size_t r = iconv(m_fromWide, &pIn, &cbIn, &pOut, &cbOut);
        const int err = errno;
        out.append(buffer, static_cast<std::size_t>(pOut - buffer));
        if (r != static_cast<std::size_t>(-1) || err == E2BIG)
            continue;
        // pIn counts bytes; dividing its distance from the start by two gives the unit that
        // failed, so byte offset 6 is in[3].
        const std::size_t index = static_cast<std::size_t>(pIn - pStart) / sizeof(char16_t);
        const char16_t u = in[index];
        std::size_t skip = 1;
        if (m_uCodePage == 1252 && IsCp1252PassThrough(u)) {
            out.push_back(static_cast<char>(u));
        } else {
            // A surrogate pair is one character and gets one default character; a lone surrogate
            // skips one unit.
            if (u >= 0xD800 && u <= 0xDBFF && index + 1 < in.size() && in[index + 1] >= 0xDC00 &&
                in[index + 1] <= 0xDFFF)
                skip = 2;
            out.append(defaultChar);
            bUsedDefault = true;
        }
        pIn += skip * sizeof(char16_t);
        cbIn -= skip * sizeof(char16_t);
        iconv(m_fromWide, nullptr, nullptr, nullptr, nullptr);
    }
}

// Last step of both Windows functions. Zero capacity asks for the length only, and a short buffer
// gets nothing at all: 5 units into room for 4 return 0 with ERROR_INSUFFICIENT_BUFFER. No
// terminator is added; it is there only if the input included it.
template <class Char>
int Deliver(const std::basic_string<Char>& result, Char* pOut, int cchOut) {
    if (result.size() > static_cast<std::size_t>(INT_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int size = static_cast<int>(result.size());
    if (cchOut == 0)
        return size;
    if (size > cchOut) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(pOut, result.data(), result.size() * sizeof(Char));
    return size;
}

int Fail(LONG error) {
    SetLastError(error);
    return 0;
}

} // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (lpWideCharStr == nullptr && cchWideChar != 0) ||
        static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))
        return Fail(ERROR_INVALID_PARAMETER);
    const UINT cp = ResolveCodePage(CodePage);
    const bool bStrict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
    if (cp == CP_UTF8) {
        if ((dwFlags & ~MB_ERR_INVALID_CHARS) != 0)
            return Fail(ERROR_INVALID_FLAGS);
    } else if ((dwFlags & ~(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS)) != 0 ||
               (dwFlags & (MB_PRECOMPOSED | MB_COMPOSITE)) == (MB_PRECOMPOSED | MB_COMPOSITE)) {
        return Fail(ERROR_INVALID_FLAGS);
    }
    // With -1 the terminator is converted and counted too, so "AB" gives 3.
    const std::size_t cb =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    const std::string_view in(lpMultiByteStr, cb);
    std::u16string out;
    out.reserve(cb);
    if (cp == CP_UTF8) {
        if (!pravel::win::DecodeUtf8(in, out, bStrict) && bStrict)
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
    } else {
        Converter* conv = Converter::Get(cp);
        if (conv == nullptr)
            return Fail(ERROR_INVALID_PARAMETER);
        if (!conv->Decode(in, out, bStrict))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    return Deliver(out, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL* lpUsedDefaultChar) {
    if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (lpMultiByteStr == nullptr && cbMultiByte != 0) ||
        static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))
        return Fail(ERROR_INVALID_PARAMETER);
    const UINT cp = ResolveCodePage(CodePage);
    const std::size_t cch = cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                              : static_cast<std::size_t>(cchWideChar);
    const std::u16string_view in(lpWideCharStr, cch);
    std::string out;
    out.reserve(cch);
    if (cp == CP_UTF8) {
        if ((dwFlags & ~WC_ERR_INVALID_CHARS) != 0)
            return Fail(ERROR_INVALID_FLAGS);
        if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr)
            return Fail(ERROR_INVALID_PARAMETER);
        const bool bStrict = (dwFlags & WC_ERR_INVALID_CHARS) != 0;
        if (!pravel::win::EncodeUtf8(in, out, bStrict) && bStrict)
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        return Deliver(out, lpMultiByteStr, cbMultiByte);
    }
    if ((dwFlags &
         ~(WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS)) != 0)
        return Fail(ERROR_INVALID_FLAGS);
    Converter* conv = Converter::Get(cp);
    if (conv == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string_view defaultChar = "?";
    if (lpDefaultChar != nullptr) {
        // Takes just the first character of the caller's string: two bytes if the first is a lead
        // byte of this page and the second is not zero, otherwise one.
        const bool bDouble = IsLeadByte(cp, static_cast<BYTE>(lpDefaultChar[0])) && lpDefaultChar[1] != 0;
        defaultChar = std::string_view(lpDefaultChar, bDouble ? 2 : 1);
    }
    bool bUsedDefault = false;
    conv->Encode(in, out, defaultChar, bUsedDefault);
    // Set before delivery, so a length query or a short buffer reports it as well.
    if (lpUsedDefaultChar != nullptr)
        *lpUsedDefaultChar = bUsedDefault ? TRUE : FALSE;
    return Deliver(out, lpMultiByteStr, cbMultiByte);
}

UINT GetACP() {
    return g_uAnsiCodePage.load();
}

UINT GetOEMCP() {
    return g_uAnsiCodePage.load();
}

// Symbolic values are not valid pages in themselves. For pages other than UTF-8 the check opens
// and caches the converter, so a later conversion finds it ready.
BOOL IsValidCodePage(UINT CodePage) {
    if (CodePage == CP_UTF8)
        return TRUE;
    if (CodePage == CP_ACP || CodePage == CP_OEMCP || CodePage == CP_MACCP || CodePage == CP_THREAD_ACP)
        return FALSE;
    return Converter::Get(CodePage) != nullptr ? TRUE : FALSE;
}

// Changes what CP_ACP and the other symbolic pages mean for later calls in the whole process.
// UTF-8 is allowed.
BOOL SetACP(UINT CodePage) {
    if (!IsValidCodePage(CodePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    g_uAnsiCodePage.store(CodePage);
    return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
    return IsLeadByte(ResolveCodePage(CodePage), TestChar) ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE TestChar) {
    return IsDBCSLeadByteEx(CP_ACP, TestChar);
}

namespace pravel::win {

// Reports no errors: an unknown page gives an empty string. The length comes from the view, so no
// terminator is needed.
std::u16string MultiByteToU16(UINT CodePage, std::string_view s) {
    std::u16string out;
    const UINT cp = ResolveCodePage(CodePage);
    if (cp == CP_UTF8) {
        DecodeUtf8(s, out);
    } else if (Converter* conv = Converter::Get(cp)) {
        conv->Decode(s, out, false);
    }
    return out;
}

// Characters that a legacy page cannot encode become '?' without telling the caller; an unknown
// page gives an empty string.
std::string U16ToMultiByte(UINT CodePage, std::u16string_view s) {
    std::string out;
    const UINT cp = ResolveCodePage(CodePage);
    if (cp == CP_UTF8) {
        EncodeUtf8(s, out);
    } else if (Converter* conv = Converter::Get(cp)) {
        bool bUsedDefault = false;
        conv->Encode(s, out, "?", bUsedDefault);
    }
    return out;
}

} // namespace pravel::win
