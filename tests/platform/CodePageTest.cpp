// Code-page conversions: exact bytes of CJK text in its code pages, the size protocol, invalid input and
// unmappable characters, the ANSI code page, lead bytes and the UTF-8 helpers.
#include "platform/win/CodePage.h"

#include "platform/win/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string ToWide(UINT cp, std::string_view bytes, DWORD flags = 0) {
    const int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    if (n > 0) {
        EXPECT_EQ(MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n),
                  n);
    }
    return out;
}

std::string ToBytes(UINT cp, std::u16string_view text, const char* defaultChar = nullptr,
                    BOOL* used = nullptr) {
    const int n =
        WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, defaultChar, used);
    std::string out(static_cast<std::size_t>(n), '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                                      defaultChar, used),
                  n);
    }
    return out;
}

TEST(CodePage, RoundTripsTextWithExactBytes) {
    struct Row {
        UINT cp;
        std::u16string text;
        std::string bytes;
    };
    const Row rows[] = {
        {936, u"中文", "\xD6\xD0\xCE\xC4"},
        {936, u"标注A1€",
         "\xB1\xEA\xD7\xA2"
         "A1\x80"},
        {950, u"中文", "\xA4\xA4\xA4\xE5"},
        {950, u"標註", "\xBC\xD0\xB5\xF9"},
        {932, u"日本ｱ", "\x93\xFA\x96\x7B\xB1"},
        {949, u"한국", "\xC7\xD1\xB1\xB9"},
        {1252, u"é€‰ü", "\xE9\x80\x89\xFC"},
        {1252, u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"}, // unassigned bytes pass through
        {CP_UTF8, u"中\U0001F600", "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ToWide(row.cp, row.bytes), row.text) << "code page " << row.cp;
        EXPECT_EQ(ToBytes(row.cp, row.text), row.bytes) << "code page " << row.cp;
    }
}

TEST(CodePage, FollowsTheSizeProtocol) {
    // -1: NUL-terminated, and the terminator is counted.
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0\xCE\xC4", -1, nullptr, 0), 3);
    char16_t wide[8] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0\xCE\xC4", -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"中文\0", 3));
    // An explicit length converts that much, without a terminator.
    wide[2] = u'#';
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0\xCE\xC4", 4, wide, 8), 2);
    EXPECT_EQ(wide[2], u'#');
    // Too small.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0\xCE\xC4", -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    EXPECT_EQ(WideCharToMultiByte(950, 0, u"中文", -1, nullptr, 0, nullptr, nullptr), 5);
    char bytes[8] = {};
    EXPECT_EQ(WideCharToMultiByte(950, 0, u"中文", -1, bytes, 5, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(bytes, 5), std::string("\xA4\xA4\xA4\xE5\0", 5));
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(950, 0, u"中文", -1, bytes, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    // Embedded NULs in counted input are converted like any other character.
    EXPECT_EQ(ToWide(936, std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(CodePage, RefusesBadArguments) {
    char16_t wide[4];
    char bytes[4];
    struct Row {
        int result;
        DWORD error;
    };
    auto call = [](auto f) {
        SetLastError(0);
        const int r = f();
        return Row{r, GetLastError()};
    };
    const Row rows[] = {
        call([&] { return MultiByteToWideChar(936, 0, nullptr, 3, wide, 4); }),
        call([&] { return MultiByteToWideChar(936, 0, "abc", 0, wide, 4); }),
        call([&] { return MultiByteToWideChar(936, 0, "abc", -2, wide, 4); }),
        call([&] { return MultiByteToWideChar(936, 0, "abc", 3, nullptr, 4); }),
        call([&] { return MultiByteToWideChar(936, 0, "abc", 3, wide, -1); }),
        call([&] { return MultiByteToWideChar(12345, 0, "abc", 3, wide, 4); }),
        call([&] { return WideCharToMultiByte(936, 0, nullptr, 3, bytes, 4, nullptr, nullptr); }),
        call([&] { return WideCharToMultiByte(12345, 0, u"abc", 3, bytes, 4, nullptr, nullptr); }),
        call([&] {
            BOOL used = FALSE;
            return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, bytes, 4, nullptr, &used);
        }),
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(rows[i].result, 0) << "row " << i;
        EXPECT_EQ(rows[i].error, DWORD(ERROR_INVALID_PARAMETER)) << "row " << i;
    }
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", 3, wide, 4), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(936, MB_PRECOMPOSED | MB_COMPOSITE, "abc", 3, wide, 4), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
    EXPECT_EQ(MultiByteToWideChar(936, MB_PRECOMPOSED, "abc", 3, wide, 4), 3);
}

TEST(CodePage, ReplacesOrRefusesInvalidMultibyteInput) {
    struct Row {
        UINT cp;
        std::string bytes;
        std::u16string replaced;
    };
    const Row rows[] = {
        {936, "a\xD6", u"a?"},   // lead byte at the end
        {936, "\xD6 b", u"? b"}, // lead byte followed by a byte that cannot trail
        {936,
         "\xFF"
         "a",
         u"?a"}, // a byte that is no character
        {950, "\xA4", u"?"},
        {932, "\x81", u"?"},
        {CP_UTF8, "\xC3(", u"\uFFFD("},
        {CP_UTF8, "a\xE2\x82", u"a\uFFFD"},               // truncated: one replacement for the whole subpart
        {CP_UTF8, "\xF0\x80\x80", u"\uFFFD\uFFFD\uFFFD"}, // overlong: each byte on its own
        {CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ToWide(row.cp, row.bytes), row.replaced) << "code page " << row.cp;
        char16_t wide[8];
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(row.cp, MB_ERR_INVALID_CHARS, row.bytes.data(),
                                      static_cast<int>(row.bytes.size()), wide, 8),
                  0)
            << "code page " << row.cp;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    }
    EXPECT_EQ(ToWide(936, "\xD6\xD0", MB_ERR_INVALID_CHARS), u"中");
}

TEST(CodePage, UsesTheDefaultCharacterForWhatCannotBeEncoded) {
    BOOL used = -1;
    EXPECT_EQ(ToBytes(1252, u"a中b", nullptr, &used), "a?b");
    EXPECT_EQ(used, TRUE);
    EXPECT_EQ(ToBytes(1252, u"ab", nullptr, &used), "ab");
    EXPECT_EQ(used, FALSE);
    EXPECT_EQ(ToBytes(1252, u"a中", "*", &used), "a*");
    EXPECT_EQ(ToBytes(936, u"\U0001F600!", nullptr, &used), "?!");     // a surrogate pair is one character
    EXPECT_EQ(ToBytes(936, u"\u0E01", "\xA1\xF5", &used), "\xA1\xF5"); // a double-byte default character
    EXPECT_EQ(ToBytes(936, std::u16string(1, char16_t(0xD800)), nullptr, &used), "?");

    // UTF-8: unpaired surrogates become U+FFFD, or an error when asked.
    const std::u16string lone = u"a" + std::u16string(1, char16_t(0xDC00));
    EXPECT_EQ(ToBytes(CP_UTF8, lone), "a\xEF\xBF\xBD");
    char bytes[8];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone.data(), 2, bytes, 8, nullptr, nullptr),
              0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePage, TheAnsiCodePageIsAProcessSetting) {
    EXPECT_EQ(GetACP(), 936u);
    EXPECT_EQ(GetOEMCP(), 936u);
    EXPECT_EQ(ToWide(CP_ACP, "\xD6\xD0"), u"中");
    ASSERT_TRUE(SetACP(950));
    EXPECT_EQ(ToWide(CP_ACP, "\xA4\xA4"), u"中");
    EXPECT_EQ(ToBytes(CP_THREAD_ACP, u"文"), "\xA4\xE5");
    EXPECT_EQ(pravel::win::U16ToMultiByte(CP_ACP, u"中"), "\xA4\xA4");
    SetLastError(0);
    EXPECT_FALSE(SetACP(12345));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetACP(), 950u);
    ASSERT_TRUE(SetACP(936));
    EXPECT_EQ(pravel::win::MultiByteToU16(CP_ACP, "\xD6\xD0\xD6"), u"中?");
    EXPECT_TRUE(IsValidCodePage(CP_UTF8));
    EXPECT_FALSE(IsValidCodePage(12345));
}

TEST(CodePage, KnowsTheLeadBytes) {
    struct Row {
        UINT cp;
        BYTE b;
        BOOL lead;
    };
    const Row rows[] = {
        {936, 0x80, FALSE}, {936, 0x81, TRUE},   {936, 0xFE, TRUE},      {936, 0xFF, FALSE},
        {950, 0xA4, TRUE},  {950, 0x7F, FALSE},  {949, 0x81, TRUE},      {932, 0x9F, TRUE},
        {932, 0xA0, FALSE}, {932, 0xDF, FALSE},  {932, 0xE0, TRUE},      {932, 0xFC, TRUE},
        {932, 0xFD, FALSE}, {1252, 0x81, FALSE}, {CP_UTF8, 0xE4, FALSE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsDBCSLeadByteEx(row.cp, row.b), row.lead) << row.cp << " " << int(row.b);
    EXPECT_TRUE(IsDBCSLeadByte(0xD6)); // the ANSI code page, 936
    EXPECT_FALSE(IsDBCSLeadByte('A'));
}

TEST(Utf, ConvertsBothWaysAndReportsReplacements) {
    EXPECT_EQ(pravel::win::Utf8ToUtf16("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), u"aé中\U0001F600");
    EXPECT_EQ(pravel::win::Utf16ToUtf8(u"aé中\U0001F600"), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    std::u16string out;
    EXPECT_FALSE(pravel::win::DecodeUtf8("ab\xFF"
                                         "cd",
                                         out, true));
    EXPECT_EQ(out, u"ab");
    out.clear();
    EXPECT_FALSE(pravel::win::DecodeUtf8("ab\xFF"
                                         "cd",
                                         out));
    EXPECT_EQ(out, u"ab\uFFFDcd");
    std::string bytes;
    EXPECT_TRUE(pravel::win::EncodeUtf8(u"ok", bytes, true));
    EXPECT_EQ(bytes, "ok");
}

} // namespace
