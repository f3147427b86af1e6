/*
 * Carries out Win32-style file calls through std::filesystem's error_code overloads, turning
 * failures into a last-error value and a FALSE or sentinel result. UTF-16 paths first pass through
 * ToNativePath, and a null path is refused before that conversion. A search reads and sorts the
 * whole folder in FindFirstFileW, then FindNextFileW hands out the stored entries until FindClose
 * frees them. The open searches are the shared state here, kept in one locked set that decides
 * whether a handle is valid.
 */
#include "platform/win/FileSystem.h"

#include "platform/win/Utf.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One search: a snapshot of the matches taken when it was opened, so entries created later do not
// show up. next is the index of the entry that FindNextFileW gives out next.
struct FindState {
    std::vector<WIN32_FIND_DATAW> results;
    std::size_t next = 0;
};

// live owns the FindState objects through raw pointers: FindFirstFileW inserts them and FindClose
// deletes them. lock guards the set and also the next counter of each state in it.
struct FindHandles {
    std::mutex lock;
    std::unordered_set<FindState*> live;
};

FindHandles& Finds() {
    static auto* s_pFinds =
        new FindHandles(); // never destroyed: searches may be closed from static destructors
    return *s_pFinds;
}

// Only a to z change, so "É" and "é" stay different names. Folding to upper case also affects
// sorting: '_' (0x5F) comes after 'Z' (0x5A), so "_x" is listed after "zoo".
char16_t FoldAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

std::u16string Fold(std::u16string_view s) {
    std::u16string out(s);
    std::transform(out.begin(), out.end(), out.begin(), FoldAscii);
    return out;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// ERROR_FILE_NOT_FOUND when the folder of p exists, ERROR_PATH_NOT_FOUND when it does not.
DWORD NotFoundError(const fs::path& p) {
    std::error_code ec;
    const fs::path parent = p.parent_path();
    // A bare name such as "a.txt" has an empty parent, which means the current folder, so it
    // counts as existing.
    return (parent.empty() || fs::is_directory(parent, ec)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// p is needed only for a missing entry, where its parent folder decides between the two not-found
// errors. Codes without a case, including a cleared ec, become ERROR_GEN_FAILURE.
DWORD ErrorFromCode(const std::error_code& ec, const fs::path& p) {
    switch (static_cast<std::errc>(ec.value())) {
    case std::errc::no_such_file_or_directory:
        return NotFoundError(p);
    case std::errc::not_a_directory:
        return ERROR_PATH_NOT_FOUND;
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::is_a_directory:
    case std::errc::read_only_file_system:
        return ERROR_ACCESS_DENIED;
    case std::errc::file_exists:
        return ERROR_ALREADY_EXISTS;
    case std::errc::directory_not_empty:
        return ERROR_DIR_NOT_EMPTY;
    case std::errc::no_space_on_device:
        return ERROR_DISK_FULL;
    case std::errc::filename_too_long:
        return ERROR_FILENAME_EXCED_RANGE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

FILETIME ToFileTime(fs::file_time_type t) {
    // FILETIME counts 100 ns ticks from 1601, and this is the tick count at the Unix epoch. One
    // second after that epoch gives 116444736000000000 + 10000000 = 116444736010000000.
    constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000ll;
    const auto sys = std::chrono::file_clock::to_sys(t);
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count() / 100;
    // Times before 1601 are held at 0, since a negative sum would wrap to a huge value in the
    // unsigned cast.
    const auto v = static_cast<std::uint64_t>(std::max<std::int64_t>(0, kUnixEpochAsFileTime + ticks));
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

DWORD AttributesOf(const fs::file_status& st) {
    DWORD attrs = 0;
    if (fs::is_directory(st))
        attrs |= FILE_ATTRIBUTE_DIRECTORY;
    // Looks at the owner's write bit alone, not at whether this process could really write the
    // file.
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none)
        attrs |= FILE_ATTRIBUTE_READONLY;
    return attrs == 0 ? FILE_ATTRIBUTE_NORMAL : attrs;
}

// Requires name to be shorter than MAX_PATH, because the copy into cFileName is not checked here;
// the caller tests it. Returns false when the status cannot be read, which leaves the entry out of
// the listing.
bool FillFindData(const fs::path& p, std::u16string_view name, WIN32_FIND_DATAW& data) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec)
        return false;
    // The zeroing also supplies the terminator of cFileName, which the memcpy below does not
    // write, and leaves the times at 0 if the write time cannot be read.
    std::memset(&data, 0, sizeof(data));
    data.dwFileAttributes = AttributesOf(st);
    const std::uintmax_t size = fs::is_regular_file(st) ? fs::file_size(p, ec) : 0;
    // The size is split into two 32-bit halves: 5368709120 bytes (0x140000000) give high 1 and low
    // 0x40000000. A failed size query is reported as 0 and the entry is kept.
    data.nFileSizeHigh = ec ? 0 : static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = ec ? 0 : static_cast<DWORD>(size);
    const fs::file_time_type written = fs::last_write_time(p, ec);
    if (!ec)
        data.ftCreationTime = data.ftLastAccessTime = data.ftLastWriteTime = ToFileTime(written);
    std::memcpy(data.cFileName, name.data(), name.size() * sizeof(char16_t));
    return true;
}

} // namespace

namespace pravel::win {

std::string ToNativePath(std::u16string_view path) {
    std::string out = Utf16ToUtf8(path);
    // Replacing bytes after the conversion cannot damage a character, because all bytes of a
    // multi-byte UTF-8 sequence are 0x80 or above.
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool MatchWildcard(std::u16string_view pattern, std::u16string_view name) {
    // Without this, "*.*" would demand a dot and miss names such as "README".
    if (pattern == u"*.*")
        pattern = u"*";
    // Greedy matching with one backtrack point: the last '*' seen.
    std::size_t p = 0, n = 0, star = std::u16string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            starName = n;
        } else if (star != std::u16string_view::npos) {
            // Mismatch after a '*': let that star take one more character and retry the rest. With
            // "*ab" and "aab", the star first takes nothing, 'b' fails against the second 'a',
            // then the star takes one 'a' and "ab" matches.
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain in the pattern.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace pravel::win

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string native = pravel::win::ToNativePath(lpFileName);
    const std::size_t slash = native.rfind('/');
    // The slash stays in the folder part so that "/x" searches "/" and not an empty path. For
    // "logs\*.txt" the folder is "logs/" and the pattern "*.txt".
    const fs::path folder =
        slash == std::string::npos ? fs::path(".") : fs::path(native.substr(0, slash + 1));
    const std::u16string pattern =
        pravel::win::Utf8ToUtf16(slash == std::string::npos ? native : native.substr(slash + 1));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto state = std::make_unique<FindState>();
    auto consider = [&](const fs::path& p, const std::u16string& name) {
        WIN32_FIND_DATAW data;
        // A path ending in a separator has an empty pattern and so finds nothing. The length test
        // leaves room for the terminator in cFileName.
        if (!pattern.empty() && name.size() < MAX_PATH && pravel::win::MatchWildcard(pattern, name) &&
            FillFindData(p, name, data))
            state->results.push_back(data);
    };
    // The root folder gets no "." and ".." entries; the directory iterator skips them everywhere,
    // so they are added by hand for other folders.
    if (fs::weakly_canonical(folder, ec) != fs::path("/")) {
        consider(folder / ".", u".");
        consider(folder / "..", u"..");
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        consider(it->path(), pravel::win::Utf8ToUtf16(it->path().filename().string()));
    if (state->results.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Directory iteration has no defined order, so the sort makes results repeatable. Names that
    // differ only in ASCII case keep the order in which they were read.
    std::stable_sort(state->results.begin(), state->results.end(),
                     [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
                         return Fold(a.cFileName) < Fold(b.cFileName);
                     });
    *lpFindFileData = state->results[0];
    // Entry 0 is returned by this call, so FindNextFileW starts at 1.
    state->next = 1;
    FindHandles& finds = Finds();
    std::lock_guard guard(finds.lock);
    // Inserted before release(), so that if the insertion throws, the unique_ptr still frees the
    // state.
    finds.live.insert(state.get());
    return state.release();
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    FindHandles& finds = Finds();
    std::lock_guard guard(finds.lock);
    auto* state = static_cast<FindState*>(hFindFile);
    // The handle is only compared as a pointer value until it is found in the set. The lock is
    // held to the end, so another thread cannot close the search during the copy.
    if (finds.live.count(state) == 0)
        return Fail(ERROR_INVALID_HANDLE);
    if (lpFindFileData == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    // The search stays open after its last entry; further calls fail the same way until FindClose.
    if (state->next >= state->results.size())
        return Fail(ERROR_NO_MORE_FILES);
    *lpFindFileData = state->results[state->next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    FindHandles& finds = Finds();
    std::lock_guard guard(finds.lock);
    auto* state = static_cast<FindState*>(hFindFile);
    // The erase is also the validity check, and delete runs only for a pointer that was in the
    // set.
    if (finds.live.erase(state) == 0)
        return Fail(ERROR_INVALID_HANDLE);
    delete state;
    return TRUE;
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const fs::path from = pravel::win::ToNativePath(lpExistingFileName);
    const fs::path to = pravel::win::ToNativePath(lpNewFileName);
    std::error_code ec;
    const fs::file_status src = fs::status(from, ec);
    if (!fs::exists(src))
        return Fail(NotFoundError(from));
    if (fs::is_directory(src))
        return Fail(ERROR_ACCESS_DENIED);
    const fs::file_status dst = fs::status(to, ec);
    if (fs::exists(dst)) {
        if (bFailIfExists)
            return Fail(ERROR_FILE_EXISTS);
        if (fs::is_directory(dst))
            return Fail(ERROR_ACCESS_DENIED);
        // Two different paths can lead to one file through links, and a file must not be copied
        // onto itself.
        if (fs::equivalent(from, to, ec))
            return Fail(ERROR_SHARING_VIOLATION);
    }
    // The source was checked above, so errors are judged against the target: a missing target
    // folder gives ERROR_PATH_NOT_FOUND.
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec))
        return Fail(ErrorFromCode(ec, to));
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
    if (lpFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const fs::path p = pravel::win::ToNativePath(lpFileName);
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (!fs::exists(st)) {
        SetLastError(ec && ec != std::errc::no_such_file_or_directory ? ErrorFromCode(ec, p)
                                                                      : NotFoundError(p));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st);
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    if (lpPathName == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const fs::path p = pravel::win::ToNativePath(lpPathName);
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as an existing entry.
    if (fs::exists(fs::symlink_status(p, ec)))
        return Fail(ERROR_ALREADY_EXISTS);
    // create_directory returns false without an error when the folder already exists, which can
    // happen if it appears after the check above; hence the ERROR_ALREADY_EXISTS branch.
    if (!fs::create_directory(p, ec))
        return Fail(ec == std::errc::no_such_file_or_directory
                        ? ERROR_PATH_NOT_FOUND
                        : (ec ? ErrorFromCode(ec, p) : ERROR_ALREADY_EXISTS));
    return TRUE;
}

namespace {

// Removes a folder (bDirectory) or a file, with the errors of RemoveDirectory and DeleteFile.
BOOL RemoveEntry(LPCWSTR lpPath, bool bDirectory) {
    if (lpPath == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const fs::path p = pravel::win::ToNativePath(lpPath);
    std::error_code ec;
    // Links are not followed: a link to a folder counts as a file here, so DeleteFileW removes the
    // link itself and RemoveDirectoryW refuses it.
    const fs::file_status st = fs::symlink_status(p, ec);
    if (!fs::exists(st))
        return Fail(NotFoundError(p));
    if (fs::is_directory(st) != bDirectory)
        return Fail(bDirectory ? ERROR_DIRECTORY : ERROR_ACCESS_DENIED);
    if (!fs::remove(p, ec))
        return Fail(ErrorFromCode(ec, p));
    return TRUE;
}

} // namespace

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
    return RemoveEntry(lpPathName, true);
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
    return RemoveEntry(lpFileName, false);
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
    const char* env = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like an unset one, which also keeps folder non-empty for the
    // back() call below.
    std::string folder = (env != nullptr && env[0] != 0) ? env : "/tmp";
    if (folder.back() != '/')
        folder.push_back('/');
    const std::u16string wide = pravel::win::Utf8ToUtf16(folder);
    const auto length = static_cast<DWORD>(wide.size());
    // "/tmp/" has length 5: a buffer of 6 units is filled and 5 returned, while a buffer of 5 is
    // left untouched and 6 returned.
    if (lpBuffer == nullptr || length + 1 > nBufferLength)
        return length + 1;
    std::memcpy(lpBuffer, wide.data(), wide.size() * sizeof(char16_t));
    lpBuffer[wide.size()] = 0;
    return length;
}
