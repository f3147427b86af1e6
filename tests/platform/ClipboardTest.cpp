// The in-process clipboard and global memory handles: text handed over the Windows way, the open/close
// protocol, ownership of handles and the conversion between the two text formats.
#include "platform/win/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override { ClipboardResetForTests(); }
    void TearDown() override { ClipboardResetForTests(); }

    static HGLOBAL Block(const void* data, SIZE_T size) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
        void* p = GlobalLock(h);
        std::memcpy(p, data, size);
        GlobalUnlock(h);
        return h;
    }
    static HGLOBAL Text(std::u16string_view text) {
        const std::u16string copy(text);
        return Block(copy.c_str(), (copy.size() + 1) * sizeof(char16_t));
    }
    // Puts the block on the clipboard as the text editor does.
    static void Put(UINT format, HGLOBAL h) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_EQ(SetClipboardData(format, h), h);
        ASSERT_TRUE(CloseClipboard());
    }
    static std::u16string ReadUnicode() {
        EXPECT_TRUE(OpenClipboard(nullptr));
        std::u16string text;
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const char16_t*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        EXPECT_TRUE(CloseClipboard());
        return text;
    }
};

TEST_F(Clipboard, HandsTextOverAndConvertsBetweenTextFormats) {
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    Put(CF_UNICODETEXT, Text(u"中文\r\nab"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_EQ(ReadUnicode(), u"中文\r\nab");

    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_TEXT); // converted through the ANSI code page, 936
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "\xD6\xD0\xCE\xC4\r\nab");
    GlobalUnlock(h);
    EXPECT_EQ(GetClipboardData(CF_TEXT), h); // converted once
    // New text replaces the converted copy too.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, Text(u"x")), nullptr);
    HANDLE h2 = GetClipboardData(CF_TEXT);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h2)), "x");
    GlobalUnlock(h2);
    ASSERT_TRUE(CloseClipboard());

    // Narrow text, unterminated within its block, reads back as Unicode.
    Put(CF_TEXT, Block("\xCE\xC4zz", 3));
    EXPECT_EQ(ReadUnicode(), u"文z");
}

TEST_F(Clipboard, KeepsTheOpenProtocol) {
    auto fails = [](BOOL ok, DWORD error) { return !ok && GetLastError() == error; };
    HGLOBAL h = Text(u"t");
    SetLastError(0);
    EXPECT_TRUE(fails(EmptyClipboard(), ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_TRUE(fails(CloseClipboard(), ERROR_CLIPBOARD_NOT_OPEN));

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(fails(OpenClipboard(nullptr), ERROR_ACCESS_DENIED));
    int local = 0;
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, &local), nullptr); // not a global handle
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, h), h);
    // Replacing the data frees the block the clipboard owned.
    HGLOBAL h2 = Text(u"u");
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, h2), h2);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(h2), 0u);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
}

TEST(GlobalMemory, AllocatesLocksAndFrees) {
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), h); // a movable block's handle is not its memory
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h)); // still locked once
    SetLastError(123);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), NO_ERROR);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(h), nullptr);

    HGLOBAL fixed = GlobalAlloc(GPTR, 4);
    EXPECT_EQ(GlobalLock(fixed), fixed); // a fixed block is its own pointer
    EXPECT_EQ(*static_cast<DWORD*>(fixed), 0u);
    EXPECT_EQ(GlobalFree(fixed), nullptr);
}

} // namespace
