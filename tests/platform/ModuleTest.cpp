// Module handles and file names: the program, a shared library found from an address, truncation.
#include "platform/win/Module.h"

#include "platform/win/Utf.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {

// Checks which module a handle or address resolves to and how its file name is copied out. The
// tests compare the program's own name with the link in /proc/self/exe, then repeat the lookup for
// the C library and for an address in no module. FileName builds its string from the returned
// length, so a failed call that returns 0 gives an empty string.
std::u16string FileName(HMODULE h) {
    char16_t buffer[4096];
    const DWORD n = GetModuleFileNameW(h, buffer, 4096);
    return std::u16string(buffer, n);
}

TEST(Module, NamesTheProgramAndTheLibraryHoldingAnAddress) {
    const std::u16string exe =
        pravel::win::Utf8ToUtf16(std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(FileName(nullptr), exe);

    // A function of this program: its handle is the program's, and so is its name.
    const HMODULE self = pravel::win::ModuleFromAddress(reinterpret_cast<const void*>(&FileName));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self, GetModuleHandleW(nullptr));
    EXPECT_EQ(FileName(self), exe);
    // A plain address inside the module works as a handle too, without being resolved first.
    EXPECT_EQ(FileName(reinterpret_cast<HMODULE>(reinterpret_cast<std::uintptr_t>(&FileName))), exe);

    // A function of the C library.
    void* fn = dlsym(RTLD_DEFAULT, "gnu_get_libc_version");
    ASSERT_NE(fn, nullptr);
    HMODULE libc = nullptr;
    // With this flag the second argument is an address, not a name, hence the cast.
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCWSTR>(fn), &libc));
    EXPECT_NE(libc, self);
    const std::u16string name = FileName(libc);
    EXPECT_NE(name.find(u"libc.so"), std::u16string::npos) << pravel::win::Utf16ToUtf8(name);
    EXPECT_EQ(name[0], u'/');

    // Cleared first, so the code read below must come from the failing call.
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(std::uintptr_t(16)), nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandleW(u"other.dll"), nullptr);
}

TEST(Module, TruncatesLikeTheOriginalPlatform) {
    const std::u16string full = FileName(nullptr);
    // A name of four characters would fit in the five units with its terminator, and nothing would
    // be cut.
    ASSERT_GT(full.size(), 4u);
    char16_t buffer[5] = {u'#', u'#', u'#', u'#', u'#'};
    SetLastError(0);
    // On truncation the result is the buffer size, 5, though four characters and a terminator were
    // written.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 5), 5u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(buffer), full.substr(0, 4));
    const auto exact = static_cast<DWORD>(full.size() + 1);
    std::u16string room(exact, u'#');
    EXPECT_EQ(GetModuleFileNameW(nullptr, room.data(), exact), exact - 1);
    // Comparing through c_str() stops at the terminator, which fills the last unit of room.
    EXPECT_EQ(room.c_str(), full);
}

} // namespace
