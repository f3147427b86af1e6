/*
 * Read turns the record directory of a font's name table into m_Records, and Name later picks one
 * record by id and decodes its text from the bytes kept in m_Table. BE16 and Decode do no bounds
 * checks of their own; they rely on Read having kept only records whose strings lie inside the
 * table. Each Read replaces the names of the one before.
 */
#include "platform/win/SfntNames.h"

#include "platform/win/Gdi.h"

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kRecordSize = 12;
constexpr std::size_t kPlatformMacintosh = 1, kMacRoman = 0, kMacEnglish = 0;
constexpr std::size_t kPlatformWindows = 3, kWindowsSymbol = 0, kWindowsUnicode = 1, kWindowsUcs4 = 10;
constexpr std::size_t kWindowsUsEnglish = 0x0409;

} // namespace

bool KvSfntNames::Read(std::vector<BYTE> i_Table) {
    m_Table = std::move(i_Table);
    m_Records.clear();
    if (m_Table.size() < kHeaderSize)
        return true;
    // Storage is where the string area starts; the offset in each record counts from there, not
    // from the start of the table.
    const std::size_t count = BE16(2), storage = BE16(4);
    std::size_t referenced = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * kRecordSize;
        // A directory cut short ends the loop, and the complete records before the cut stay
        // usable.
        if (at + kRecordSize > m_Table.size())
            break;
        const Record r{BE16(at),     BE16(at + 2), BE16(at + 4),
                       BE16(at + 6), BE16(at + 8), storage + BE16(at + 10)};
        // Drops just this record. In a 100-byte table a string at offset 90 may have length 10,
        // but not 11. Testing the offset first keeps the subtraction from wrapping.
        if (r.offset > m_Table.size() || r.length > m_Table.size() - r.offset)
            continue;
        // A shared string counts once per record: three records on one 40-byte string add 120.
        referenced += r.length;
        if (referenced > kKvMaxNameSharing * m_Table.size()) {
            m_Records.clear();
            return false;
        }
        m_Records.push_back(r);
    }
    return true;
}

std::u16string KvSfntNames::Name(USHORT i_uId) const {
    const Record* windows = nullptr;
    const Record* mac = nullptr;
    for (const Record& r : m_Records) {
        if (r.nameId != i_uId)
            continue;
        if (r.platform == kPlatformWindows &&
            (r.encoding == kWindowsSymbol || r.encoding == kWindowsUnicode || r.encoding == kWindowsUcs4)) {
            // US English ends the search at once. Another Windows language is only remembered,
            // since a US English record may still follow.
            if (r.language == kWindowsUsEnglish)
                return Decode(r);
            if (windows == nullptr)
                windows = &r;
        } else if (r.platform == kPlatformMacintosh && r.encoding == kMacRoman && r.language == kMacEnglish &&
                   mac == nullptr) {
            mac = &r;
        }
    }
    const Record* chosen = windows != nullptr ? windows : mac;
    return chosen != nullptr ? Decode(*chosen) : std::u16string();
}

std::size_t KvSfntNames::BE16(std::size_t i_nAt) const {
    return static_cast<std::size_t>((m_Table[i_nAt] << 8) | m_Table[i_nAt + 1]);
}

// Windows strings are UTF-16 big-endian; Macintosh Roman names are read as Latin-1, exact for the ASCII names
// fonts give in practice.
std::u16string KvSfntNames::Decode(const Record& i_Record) const {
    std::u16string text;
    if (i_Record.platform == kPlatformWindows) {
        // An odd last byte is ignored: length 5 gives two characters.
        for (std::size_t i = 0; i + 1 < i_Record.length; i += 2)
            text.push_back(static_cast<char16_t>(BE16(i_Record.offset + i)));
    } else {
        for (std::size_t i = 0; i < i_Record.length; ++i)
            text.push_back(static_cast<char16_t>(m_Table[i_Record.offset + i]));
    }
    return text;
}
