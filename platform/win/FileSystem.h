// File services of the original platform over std::filesystem: file search, copy, attributes, directories,
// deletion and the temporary folder.
//
// Paths are UTF-16 and become UTF-8 Linux paths. '/' is the separator; '\' is accepted as a separator too (it
// is turned into '/'), so a path written for the original platform works, and a Linux name holding a '\'
// cannot be reached through these functions.
//
// File search: the last component of the pattern may hold the wildcards '*' (any run) and '?' (any one
// character); names match case-insensitively (ASCII), "*.*" matches every name, "." and ".." are listed as on
// the original platform. Results come in upper-cased name order. Attributes: FILE_ATTRIBUTE_DIRECTORY for
// directories, FILE_ATTRIBUTE_READONLY when the owner may not write, FILE_ATTRIBUTE_NORMAL for a file with
// neither. The three times are all the last write time.
#pragma once

#include "platform/win/WinBase.h"

#include <string>
#include <string_view>

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using PWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
using WIN32_FIND_DATA = WIN32_FIND_DATAW;
using LPWIN32_FIND_DATA = WIN32_FIND_DATAW*;

// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when the folder
// is missing. Names longer than MAX_PATH - 1 UTF-16 units are not listed.
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
// FALSE with ERROR_NO_MORE_FILES after the last match.
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

// FALSE with ERROR_FILE_EXISTS when bFailIfExists and the target exists; ERROR_FILE_NOT_FOUND for a missing
// source.
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
DWORD GetFileAttributesW(LPCWSTR lpFileName);
// Creates one folder: ERROR_ALREADY_EXISTS when it exists, ERROR_PATH_NOT_FOUND when its parent is missing.
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// Removes an empty folder (ERROR_DIR_NOT_EMPTY otherwise).
BOOL RemoveDirectoryW(LPCWSTR lpPathName);
// Deletes a file; ERROR_ACCESS_DENIED for a folder.
BOOL DeleteFileW(LPCWSTR lpFileName);
// The temporary folder ($TMPDIR, else /tmp) with a trailing '/'. Returns its length without the NUL, or, when
// the buffer is too small, the size needed with the NUL.
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);

inline HANDLE FindFirstFile(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    return FindFirstFileW(lpFileName, lpFindFileData);
}
inline BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    return FindNextFileW(hFindFile, lpFindFileData);
}
inline BOOL CopyFile(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    return CopyFileW(lpExistingFileName, lpNewFileName, bFailIfExists);
}
inline DWORD GetFileAttributes(LPCWSTR lpFileName) {
    return GetFileAttributesW(lpFileName);
}
inline BOOL CreateDirectory(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    return CreateDirectoryW(lpPathName, lpSecurityAttributes);
}
inline BOOL RemoveDirectory(LPCWSTR lpPathName) {
    return RemoveDirectoryW(lpPathName);
}
inline BOOL DeleteFile(LPCWSTR lpFileName) {
    return DeleteFileW(lpFileName);
}
inline DWORD GetTempPath(DWORD nBufferLength, LPWSTR lpBuffer) {
    return GetTempPathW(nBufferLength, lpBuffer);
}

namespace pravel::win {

// The Linux path of a UTF-16 path of the original platform ('\' becomes '/').
std::string ToNativePath(std::u16string_view path);
// Matches a name against a pattern with '*' and '?', case-insensitively in ASCII ("*.*" matches everything).
bool MatchWildcard(std::u16string_view pattern, std::u16string_view name);

} // namespace pravel::win
