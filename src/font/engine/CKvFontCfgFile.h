// CKvFontCfgFile: the configuration files of the font engine and the path rules it forms file names with.
//
// - BigFont.ini (in the temporary folder; BigFontDef in the built-in font folder is its factory copy) and
//   FontCharXIntDef (in the built-in font folder): 8-bit text in the ANSI code page, one "name;number" entry
//   per line, read in pieces of at most 255 characters; empty lines, lines starting with '#' and lines
//   without ';' are ignored; names are lower-cased; a name already entered keeps its value.
// - ShxFileInfo (in the temporary folder): the shape fonts the user added, entries with no header, each a
// kind
//   byte (1 C, 2 E), an int32 name length n in UTF-16 units, n UTF-16LE units, an int32 path length m and m
//   UTF-16LE units. On disk every 0x0A byte is preceded by a 0x0D byte; reading turns each 0x0D 0x0A back
//   into 0x0A. The data is binary, so a 0x1A byte is data like any other (it does not end the file), and
//   reading stops at the first entry that is cut short or whose lengths do not fit the rest of the file.
//
// Paths: a full path starts with '/', folders and names join with '/', and '\' counts as a separator wherever
// a path is read (names from configuration files and callbacks included). An empty folder is not set: nothing
// is read from it or written to it.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string_view>
#include <vector>

struct ShxFileInfoEntry {
    BYTE m_byKind = 0; // eFontKind
    CString m_sName;
    CString m_sPath;
};

class CKvFontCfgFile {
public:
    // The length of the pieces the text files are read in.
    static constexpr int kMaxLinePiece = 255;
    // The largest configuration file read; anything beyond is ignored.
    static constexpr std::size_t kMaxCfgFileSize = 16u << 20;

    // BigFont.ini: name;class with class 1 to 4 (the integer part of the number) enters the lower-cased name.
    static void ParseBigFontIni(std::string_view text, std::map<CString, int>& io_Map);
    // FontCharXIntDef: name;factor enters the lower-cased name with the factor (0 when there is no number).
    static void ParseCharXIntDef(std::string_view text, std::map<CString, double>& io_Map);

    // The entries of ShxFileInfo as stored on disk; false when reading stopped at a damaged entry (the
    // entries before it are given out).
    static bool DecodeShxFileInfo(std::span<const BYTE> disk, std::vector<ShxFileInfoEntry>& o_Entries);
    // The bytes one entry takes on disk.
    static std::vector<BYTE> EncodeShxFileInfoEntry(BYTE kind, const CString& name, const CString& path);

    // The decimal number at the start of a text, as the run-time library's conversion reads it: leading white
    // space skipped, the longest valid prefix taken, 0 when there is none; always in the "C" locale.
    static double ParseDecimal(std::u16string_view text);

    // Path rules.
    static bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }
    static bool IsFullPath(const CString& path);
    static bool HasSeparator(const CString& path);
    // folder + '/' + name, without doubling a separator the folder ends in; empty for an empty folder.
    static CString JoinPath(const CString& folder, const CString& name);
    // The folder part of a path (before its last separator); empty when it has none.
    static CString FolderOf(const CString& path);

    // Whole-file helpers: false when the file cannot be opened (the text files are cut at kMaxCfgFileSize).
    static bool ReadFile(const CString& path, std::vector<BYTE>& o_Bytes);
    static bool IsReadable(const CString& path);
    // Opens a file (not a folder) for reading in binary mode; null when it cannot be opened.
    static std::FILE* OpenRead(const CString& path);
    static bool AppendToFile(const CString& path, std::span<const BYTE> bytes);
};
