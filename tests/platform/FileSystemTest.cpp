// File services: wildcard search, copy, attributes, folders, deletion and the temporary folder.
#include "platform/win/FileSystem.h"

#include "platform/win/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pravel::win::Utf8ToUtf16;

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root =
            fs::path(::testing::TempDir()) / ("pravel-fs-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Sub");
        Write("Alpha.SHX", "12");
        Write("beta.shx", "12345");
        Write("gamma.txt", "");
        Write("字体.shx", "x");
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_root / "gamma.txt", fs::perms::owner_all, ec);
        fs::remove_all(m_root, ec);
    }

    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root / name) << text; }
    std::u16string W(const std::string& name) const { return Utf8ToUtf16((m_root / name).string()); }

    // The names a pattern finds, in order, or "error N".
    std::vector<std::string> Find(const std::u16string& pattern) {
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return {"error " + std::to_string(GetLastError())};
        std::vector<std::string> names;
        do
            names.push_back(pravel::win::Utf16ToUtf8(data.cFileName));
        while (FindNextFileW(h, &data));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return names;
    }

    fs::path m_root;
};

using Names = std::vector<std::string>;

TEST_F(FileSystem, FindsByWildcardCaseInsensitively) {
    EXPECT_EQ(Find(W("*.shx")), (Names{"Alpha.SHX", "beta.shx", "字体.shx"}));
    EXPECT_EQ(Find(W("*")), (Names{".", "..", "Alpha.SHX", "beta.shx", "gamma.txt", "Sub", "字体.shx"}));
    EXPECT_EQ(Find(W("*.*")), Find(W("*")));
    EXPECT_EQ(Find(W("?ETA.*")), (Names{"beta.shx"}));
    EXPECT_EQ(Find(W("GAMMA.TXT")), (Names{"gamma.txt"}));
    EXPECT_EQ(Find(W("s*")), (Names{"Sub"}));
    EXPECT_EQ(Find(Utf8ToUtf16(m_root.string()) + u"\\Sub\\*"), (Names{".", ".."})); // '\' separates too
    EXPECT_EQ(Find(W("nothing*")), (Names{"error 2"}));                              // ERROR_FILE_NOT_FOUND
    EXPECT_EQ(Find(W("Sub/")), (Names{"error 2"}));
    EXPECT_EQ(Find(W("missing/*")), (Names{"error 3"})); // ERROR_PATH_NOT_FOUND
}

TEST_F(FileSystem, ReportsAttributesAndSizes) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(W("beta.shx").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_FALSE(FindNextFileW(h, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindNextFileW(h, &data));

    h = FindFirstFileW(W("Sub").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);

    EXPECT_EQ(GetFileAttributesW(W("beta.shx").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(W("Sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    fs::permissions(m_root / "gamma.txt", fs::perms::owner_read);
    EXPECT_EQ(GetFileAttributesW(W("gamma.txt").c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesW(W("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(W("none/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileSystem, MatchesWildcards) {
    struct Row {
        const char16_t* pattern;
        const char16_t* name;
        bool match;
    };
    const Row rows[] = {
        {u"*", u"", true},
        {u"*.*", u"noext", true},
        {u"a*b*c", u"aXbYc", true},
        {u"a*b*c", u"aXbY", false},
        {u"?", u"", false},
        {u"??.shx", u"AB.SHX", true},
        {u"*.shx", u"a.shx.bak", false},
        {u"*shx", u"a.shx", true},
        {u"A*", u"abc", true},
        {u"*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(pravel::win::MatchWildcard(row.pattern, row.name), row.match)
            << pravel::win::Utf16ToUtf8(row.pattern) << " / " << pravel::win::Utf16ToUtf8(row.name);
}

TEST_F(FileSystem, CopiesCreatesAndDeletes) {
    const std::u16string src = W("beta.shx"), dst = W("copy.shx");
    EXPECT_TRUE(CopyFileW(src.c_str(), dst.c_str(), TRUE));
    EXPECT_EQ(fs::file_size(m_root / "copy.shx"), 5u);
    EXPECT_FALSE(CopyFileW(W("Alpha.SHX").c_str(), dst.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_TRUE(CopyFileW(W("Alpha.SHX").c_str(), dst.c_str(), FALSE));
    EXPECT_EQ(fs::file_size(m_root / "copy.shx"), 2u);
    EXPECT_FALSE(CopyFileW(W("none").c_str(), dst.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(CopyFileW(src.c_str(), W("none/copy").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(CopyFileW(W("Sub").c_str(), W("x").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CopyFileW(src.c_str(), src.c_str(), FALSE));
    EXPECT_EQ(fs::file_size(m_root / "beta.shx"), 5u);

    EXPECT_TRUE(CreateDirectoryW(W("New").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(W("New").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(W("a/b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    EXPECT_TRUE(DeleteFileW(dst.c_str()));
    EXPECT_FALSE(DeleteFileW(dst.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(W("Sub").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

    Write("Sub/inner", "");
    EXPECT_FALSE(RemoveDirectoryW(W("Sub").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(RemoveDirectoryW(W("beta.shx").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
    EXPECT_TRUE(RemoveDirectoryW(W("New").c_str()));
}

TEST_F(FileSystem, GivesTheTemporaryFolder) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    setenv("TMPDIR", "/var/tmp-x", 1);
    char16_t buffer[16];
    EXPECT_EQ(GetTempPathW(16, buffer), 11u);
    EXPECT_EQ(std::u16string(buffer), u"/var/tmp-x/");
    EXPECT_EQ(GetTempPathW(11, buffer), 12u); // too small: the size needed with the NUL
    EXPECT_EQ(GetTempPathW(0, nullptr), 12u);
    unsetenv("TMPDIR");
    EXPECT_EQ(GetTempPathW(16, buffer), 5u);
    EXPECT_EQ(std::u16string(buffer), u"/tmp/");
    if (old != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
}

} // namespace
