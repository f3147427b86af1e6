#include "src/font/engine/CKvFontCfgFile.h"

#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

constexpr BYTE kCR = 0x0D;
constexpr BYTE kLF = 0x0A;

// Calls f(piece) for each piece of the text as a line-reading loop with a 256-unit buffer sees it: a piece
// ends after a line end or after kMaxLinePiece units. The text is converted from the ANSI code page first, so
// that a piece never splits a double-byte character.
template <class F>
void ForEachPiece(std::string_view bytes, F&& f) {
    const std::u16string text = pravel::win::MultiByteToU16(CP_ACP, bytes);
    const std::size_t maxPiece = CKvFontCfgFile::kMaxLinePiece;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && end - at < maxPiece && text[end] != u'\n')
            ++end;
        if (end < text.size() && text[end] == u'\n' && end - at < maxPiece)
            ++end;
        f(CString(std::u16string_view(text).substr(at, end - at)));
        at = end;
    }
}

// Splits an entry line into its lower-cased name and the text after the first ';'. False for the lines that
// are skipped: empty, a comment, or without ';'.
bool SplitEntry(const CString& line, CString& name, std::u16string_view& value) {
    if (line.IsEmpty() || line[0] == u'\n' || line[0] == u'#')
        return false;
    const int semi = line.Find(u';');
    if (semi < 0)
        return false;
    name = line.Left(semi);
    name.MakeLower();
    value = line.View().substr(static_cast<std::size_t>(semi) + 1);
    return true;
}

void PutLE32(std::vector<BYTE>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void PutUtf16(std::vector<BYTE>& out, const CString& s) {
    for (char16_t c : s.View()) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
}

// Checked reads from the decoded (binary) form of ShxFileInfo.
class EntryReader {
public:
    explicit EntryReader(const std::vector<BYTE>& data) : m_Data(data) {}
    bool AtEnd() const { return m_At >= m_Data.size(); }
    bool Byte(BYTE& v) {
        if (m_Data.size() - m_At < 1)
            return false;
        v = m_Data[m_At++];
        return true;
    }
    bool String(CString& s) {
        if (m_Data.size() - m_At < 4)
            return false;
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= std::uint32_t(m_Data[m_At + static_cast<std::size_t>(i)]) << (8 * i);
        m_At += 4;
        // A negative length, or one reaching past the end, is damage.
        if (static_cast<std::int32_t>(n) < 0 || (m_Data.size() - m_At) / 2 < n)
            return false;
        std::u16string text(n, u'\0');
        for (std::uint32_t i = 0; i < n; ++i)
            text[i] = static_cast<char16_t>(m_Data[m_At + 2 * i] | (m_Data[m_At + 2 * i + 1] << 8));
        m_At += 2ull * n;
        s = CString(std::u16string_view(text));
        return true;
    }

private:
    const std::vector<BYTE>& m_Data;
    std::size_t m_At = 0;
};

} // namespace

double CKvFontCfgFile::ParseDecimal(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r')))
        ++at;
    std::string ascii;
    for (; at < text.size() && text[at] < 0x80 && ascii.size() < 512; ++at)
        ascii.push_back(static_cast<char>(text[at]));
    std::string_view digits(ascii);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    // A second sign is no number.
    if (digits.empty() || digits[0] == '+' || digits[0] == '-')
        return 0.0;
    double value = 0.0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (res.ec == std::errc::result_out_of_range)
        return 0.0;
    if (res.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

void CKvFontCfgFile::ParseBigFontIni(std::string_view text, std::map<CString, int>& io_Map) {
    ForEachPiece(text, [&](const CString& line) {
        CString name;
        std::u16string_view value;
        if (!SplitEntry(line, name, value))
            return;
        const double number = ParseDecimal(value);
        if (number >= 1.0 && number < 5.0)
            io_Map.emplace(name, static_cast<int>(number));
    });
}

void CKvFontCfgFile::ParseCharXIntDef(std::string_view text, std::map<CString, double>& io_Map) {
    ForEachPiece(text, [&](const CString& line) {
        CString name;
        std::u16string_view value;
        if (SplitEntry(line, name, value))
            io_Map.emplace(name, ParseDecimal(value));
    });
}

bool CKvFontCfgFile::DecodeShxFileInfo(std::span<const BYTE> disk, std::vector<ShxFileInfoEntry>& o_Entries) {
    std::vector<BYTE> data;
    data.reserve(disk.size());
    for (std::size_t i = 0; i < disk.size(); ++i) {
        if (disk[i] == kCR && i + 1 < disk.size() && disk[i + 1] == kLF)
            continue;
        data.push_back(disk[i]);
    }
    EntryReader r(data);
    while (!r.AtEnd()) {
        ShxFileInfoEntry e;
        if (!r.Byte(e.m_byKind) || !r.String(e.m_sName) || !r.String(e.m_sPath))
            return false;
        o_Entries.push_back(std::move(e));
    }
    return true;
}

std::vector<BYTE> CKvFontCfgFile::EncodeShxFileInfoEntry(BYTE kind, const CString& name,
                                                         const CString& path) {
    std::vector<BYTE> data;
    data.push_back(kind);
    PutLE32(data, static_cast<std::uint32_t>(name.GetLength()));
    PutUtf16(data, name);
    PutLE32(data, static_cast<std::uint32_t>(path.GetLength()));
    PutUtf16(data, path);
    std::vector<BYTE> disk;
    disk.reserve(data.size() + data.size() / 8);
    for (BYTE b : data) {
        if (b == kLF)
            disk.push_back(kCR);
        disk.push_back(b);
    }
    return disk;
}

bool CKvFontCfgFile::IsFullPath(const CString& path) {
    return !path.IsEmpty() && IsSeparator(path[0]);
}

bool CKvFontCfgFile::HasSeparator(const CString& path) {
    for (char16_t c : path.View())
        if (IsSeparator(c))
            return true;
    return false;
}

CString CKvFontCfgFile::JoinPath(const CString& folder, const CString& name) {
    if (folder.IsEmpty())
        return CString();
    if (IsSeparator(folder[folder.GetLength() - 1]))
        return folder + name;
    return folder + u'/' + name;
}

CString CKvFontCfgFile::FolderOf(const CString& path) {
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return path.Left(i);
    return CString();
}

bool CKvFontCfgFile::ReadFile(const CString& path, std::vector<BYTE>& o_Bytes) {
    o_Bytes.clear();
    std::FILE* file = OpenRead(path);
    if (file == nullptr)
        return false;
    BYTE chunk[4096];
    std::size_t n = 0;
    while (o_Bytes.size() < kMaxCfgFileSize && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        o_Bytes.insert(o_Bytes.end(), chunk, chunk + n);
    std::fclose(file);
    if (o_Bytes.size() > kMaxCfgFileSize)
        o_Bytes.resize(kMaxCfgFileSize);
    return true;
}

bool CKvFontCfgFile::IsReadable(const CString& path) {
    std::FILE* file = OpenRead(path);
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

std::FILE* CKvFontCfgFile::OpenRead(const CString& path) {
    if (path.IsEmpty())
        return nullptr;
    // A folder opens on Linux but is no file.
    const DWORD attributes = GetFileAttributesW(path.GetString());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return nullptr;
    return std::fopen(pravel::win::ToNativePath(path.View()).c_str(), "rb");
}

bool CKvFontCfgFile::AppendToFile(const CString& path, std::span<const BYTE> bytes) {
    if (path.IsEmpty())
        return false;
    std::FILE* file = std::fopen(pravel::win::ToNativePath(path.View()).c_str(), "ab");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}
