/*
 * Looks up a face's English name by selecting a GDI font for the face, copying out its 'name'
 * table and walking the records in the order of kPasses. Each matching record is decoded, then
 * verified by running the same read on a font created from the decoded text. The reads share one
 * memory DC and the character set that GetUniqueFontName stores before its first read, so one
 * object cannot serve two lookups at the same time.
 */
#include "src/font/engine/CUniqueFontNameGetter.h"

#include "platform/win/CodePage.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr std::size_t kNameHeaderSize = 6;
constexpr std::size_t kNameRecordSize = 12;

// Has no bounds check of its own: the caller must know that two bytes exist at the position.
int BE16(std::span<const BYTE> b, std::size_t at) {
    return (b[at] << 8) | b[at + 1];
}

struct Pass {
    int platform;
    int language;
    int nameId;
};
// The order is the preference, since the first candidate that verifies ends the search.
constexpr Pass kPasses[] = {{1, 0, 1}, {1, 0, 4}, {3, 1033, 1}, {3, 1033, 4}};

bool SameRecordKind(const CUniqueFontNameGetter::NameRecord& a, const CUniqueFontNameGetter::NameRecord& b) {
    return a.platform == b.platform && a.encoding == b.encoding && a.language == b.language &&
           a.nameId == b.nameId;
}

} // namespace

CUniqueFontNameGetter::CUniqueFontNameGetter() : m_hDC(CreateCompatibleDC(nullptr)) {}

CUniqueFontNameGetter::~CUniqueFontNameGetter() {
    if (m_hDC != nullptr)
        DeleteDC(m_hDC);
}

bool CUniqueFontNameGetter::ReadNameRecords(std::span<const BYTE> table, std::vector<NameRecord>& o_Records) {
    o_Records.clear();
    if (table.size() < kNameHeaderSize)
        return true;
    const std::size_t count = static_cast<std::size_t>(BE16(table, 2));
    const std::size_t storage = static_cast<std::size_t>(BE16(table, 4));
    // Records may share string bytes, so their lengths can add up to more than the table. This
    // bound keeps the text a small table can ask to have decoded in proportion to its size.
    const std::size_t bound = kMaxNameSharing * table.size();
    std::size_t referenced = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kNameHeaderSize + i * kNameRecordSize;
        // The count comes from the table, so a table that ends early keeps the records that fit:
        // 30 bytes hold the header and two records (6 + 2 * 12), and a third would need 42.
        if (at + kNameRecordSize > table.size())
            break;
        NameRecord r;
        r.platform = BE16(table, at);
        r.encoding = BE16(table, at + 2);
        r.language = BE16(table, at + 4);
        r.nameId = BE16(table, at + 6);
        r.length = static_cast<std::size_t>(BE16(table, at + 8));
        r.offset = storage + static_cast<std::size_t>(BE16(table, at + 10));
        // The offset is tested first because the sizes are unsigned, and the subtraction would
        // wrap for an offset beyond the end.
        if (r.offset > table.size() || r.length > table.size() - r.offset)
            continue;
        referenced += r.length;
        if (referenced > bound) {
            o_Records.clear();
            return false;
        }
        o_Records.push_back(std::move(r));
    }
    return true;
}

CString CUniqueFontNameGetter::DecodeName(std::span<const BYTE> table, const NameRecord& record) {
    if (record.offset > table.size() || record.length > table.size() - record.offset)
        return CString();
    const std::span<const BYTE> bytes = table.subspan(record.offset, record.length);
    if (record.platform == 3) {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        // An odd last byte is dropped: 5 bytes give two code units, the bytes 00 41 giving U+0041.
        for (std::size_t k = 0; k + 1 < bytes.size(); k += 2)
            text.push_back(static_cast<char16_t>((bytes[k] << 8) | bytes[k + 1]));
        return CString(std::u16string_view(text));
    }
    return CString(pravel::win::MultiByteToU16(
        CP_ACP, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

std::vector<CUniqueFontNameGetter::NameRecord>
CUniqueFontNameGetter::ParseNameTable(std::span<const BYTE> table) {
    std::vector<NameRecord> records;
    ReadNameRecords(table, records);
    for (NameRecord& r : records)
        r.text = DecodeName(table, r);
    return records;
}

HFONT CUniqueFontNameGetter::CreateFace(const CString& face) const {
    LOGFONTW lf{};
    lf.lfHeight = 100;
    lf.lfWeight = FW_THIN;
    lf.lfCharSet = m_byCharSet;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    const std::u16string_view name = face.View();
    // LOGFONTW holds 31 characters and the terminating 0, so a longer face is requested by its
    // first 31 characters.
    const std::size_t n = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
    std::copy_n(name.begin(), n, lf.lfFaceName);
    lf.lfFaceName[n] = 0;
    return CreateFontIndirectW(&lf);
}

bool CUniqueFontNameGetter::ReadNameTable(const CString& face, std::vector<BYTE>& o_Table) {
    o_Table.clear();
    if (m_hDC == nullptr)
        return false;
    HFONT font = CreateFace(face);
    if (font == nullptr)
        return false;
    bool ok = false;
    if (HGDIOBJ old = SelectObject(m_hDC, font)) {
        // The call without a buffer only asks for the size; the second must deliver exactly that
        // many bytes, or the read counts as failed.
        const DWORD size = GetFontData(m_hDC, kNameTableTag, 0, nullptr, 0);
        if (size != GDI_ERROR && size > 0) {
            o_Table.resize(size);
            ok = GetFontData(m_hDC, kNameTableTag, 0, o_Table.data(), size) == size;
        }
        // The old font goes back into the DC before the delete, because GDI objects must not be
        // deleted while selected.
        SelectObject(m_hDC, old);
    }
    DeleteObject(font);
    return ok;
}

bool CUniqueFontNameGetter::Verify(const NameRecord& candidate) {
    std::vector<BYTE> table;
    std::vector<NameRecord> records;
    if (candidate.text.IsEmpty() || !ReadNameTable(candidate.text, table) || !ReadNameRecords(table, records))
        return false;
    // The first record of the same platform, encoding, language and name ID decides; later ones of
    // that kind are not looked at.
    for (const NameRecord& r : records)
        if (SameRecordKind(r, candidate))
            return DecodeName(table, r).CompareNoCase(candidate.text) == 0;
    return false;
}

bool CUniqueFontNameGetter::GetUniqueFontName(const CString& face, CString& o_sName, BYTE charSet) {
    m_byCharSet = charSet;
    o_sName = face;
    std::vector<BYTE> table;
    std::vector<NameRecord> records;
    if (!ReadNameTable(face, table) || !ReadNameRecords(table, records))
        return false;
    // Only the records a pass asks for are decoded, and a candidate that failed is not verified again.
    std::set<std::pair<int, CString>> refused;
    for (const Pass& pass : kPasses) {
        for (NameRecord& r : records) {
            if (r.platform != pass.platform || r.language != pass.language || r.nameId != pass.nameId)
                continue;
            r.text = DecodeName(table, r);
            // The pair is entered before it is verified, so a repeat of the same encoding and
            // text, in this pass or a later one, creates no further font.
            if (!refused.emplace(r.encoding, r.text).second)
                continue;
            // Tested after the insertion: with a limit of 64, the 65th distinct candidate ends the
            // search unverified, and o_sName still holds the face.
            if (refused.size() > kMaxNameCandidates)
                return false;
            if (Verify(r)) {
                o_sName = r.text;
                return true;
            }
        }
    }
    return false;
}
