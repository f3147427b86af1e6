// Records written out by hand, field by field, for the tests that pin a dimension record's layout: integers
// and doubles little-endian, strings in the stream form of the string class (a byte count that includes the
// terminator, then the UTF-16 units and the terminator), points as the host writes them (three doubles),
// free reference points and style references in the host's own record forms; and the data block of a saved
// object record.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Types.h"
#include "src/entity/KvEntityRecord.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

class KvRecordBytes {
public:
    KvRecordBytes& I32(LONG i_lValue) { return Put(i_lValue); }
    KvRecordBytes& U32(ULONG i_ulValue) { return Put(i_ulValue); }
    KvRecordBytes& U16(USHORT i_usValue) { return Put(i_usValue); }
    KvRecordBytes& F64(double i_dValue) { return Put(i_dValue); }
    // In memory order: the first three groups little-endian, then the eight bytes of the last.
    KvRecordBytes& Guid(const GUID& i_Guid) {
        U32(i_Guid.Data1).U16(i_Guid.Data2).U16(i_Guid.Data3);
        m_Bytes.insert(m_Bytes.end(), std::begin(i_Guid.Data4), std::end(i_Guid.Data4));
        return *this;
    }
    // Bytes that a sub-object wrote in its own record form.
    KvRecordBytes& Raw(const std::vector<BYTE>& i_Bytes) {
        m_Bytes.insert(m_Bytes.end(), i_Bytes.begin(), i_Bytes.end());
        return *this;
    }
    KvRecordBytes& Str(std::u16string_view i_s) {
        I32(static_cast<LONG>((i_s.size() + 1) * 2));
        for (char16_t unit : i_s)
            Put(unit);
        return Put(char16_t{0});
    }
    KvRecordBytes& Pt(double i_dX, double i_dY, double i_dZ = 0.0) { return F64(i_dX).F64(i_dY).F64(i_dZ); }
    // A reference point that is bound to nothing (relation type 0x80000000, status 0, type 0, snap 0, the
    // parameter 0), standing at (x, y): its calculated point, no object, an empty path and no tags.
    KvRecordBytes& FreeRefPt(double i_dX, double i_dY) {
        I32(static_cast<LONG>(0x80000000u)).I32(0).I32(0).I32(0).F64(0.0).Pt(i_dX, i_dY);
        return I32(0).I32(0).I32(0);
    }
    // A style reference (relation type 0x40000000) to the object of the id.
    KvRecordBytes& StyleRef(LONG i_lID) { return I32(0x40000000).I32(i_lID); }

    const std::vector<BYTE>& Bytes() const { return m_Bytes; }

private:
    template <class V>
    KvRecordBytes& Put(V i_Value) {
        BYTE b[sizeof(V)];
        std::memcpy(b, &i_Value, sizeof(V));
        m_Bytes.insert(m_Bytes.end(), b, b + sizeof(V));
        return *this;
    }
    std::vector<BYTE> m_Bytes;
};

// The last n bytes (all of them when there are fewer).
inline std::vector<BYTE> KvRecordTail(const std::vector<BYTE>& i_Bytes, std::size_t i_n) {
    const std::size_t n = i_n < i_Bytes.size() ? i_n : i_Bytes.size();
    return std::vector<BYTE>(i_Bytes.end() - static_cast<std::ptrdiff_t>(n), i_Bytes.end());
}

// The data block of a whole object record (after the header, the extension flag and the block length);
// empty when the record is too short for the length it gives.
inline std::vector<BYTE> KvRecordDataBlock(const std::vector<BYTE>& i_Record) {
    const std::size_t at = kKvDbObjectHeaderSize + 1;
    if (i_Record.size() < at + 4)
        return {};
    LONG length = 0;
    std::memcpy(&length, &i_Record[at], 4);
    if (length < 0 || i_Record.size() < at + 4 + static_cast<std::size_t>(length))
        return {};
    return std::vector<BYTE>(i_Record.begin() + at + 4, i_Record.begin() + at + 4 + length);
}
