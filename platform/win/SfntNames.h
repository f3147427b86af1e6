// KvSfntNames, the names of a font's 'name' table as the font functions list them: the English name of an id
// (the Windows platform in US English, else any Windows-platform record, else the Macintosh Roman English
// record). The table is read bounded as every name-table reader is (kKvMaxNameSharing), so that a small
// table whose thousands of records share one long string is refused rather than decoded thousands of times;
// only the records of a wanted name are decoded.
#pragma once

#include "platform/com/Types.h"

#include <span>
#include <string>
#include <vector>

class KvSfntNames {
public:
    // Takes the table's bytes; false, with no names, for a table whose records break the bound. A table too
    // short for its header has no names.
    bool Read(std::vector<BYTE> i_Table);
    // The English name of the id; empty when the table has none.
    std::u16string Name(USHORT i_uId) const;

private:
    struct Record {
        std::size_t platform, encoding, language, nameId, length, offset;
    };
    std::size_t BE16(std::size_t i_nAt) const;
    std::u16string Decode(const Record& i_Record) const;

    std::vector<BYTE> m_Table;
    std::vector<Record> m_Records;
};
