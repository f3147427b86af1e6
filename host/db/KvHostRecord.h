// Writing and reading the host's own records: little-endian fields built in memory and written in one call,
// and a reader that checks every field against the bytes it was given. CKvStreamRecordIn reads a record's
// bytes from a stream after checking that the stream holds them, and puts the stream back where it was when a
// read fails.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/Stream.h"

#include <string>
#include <string_view>
#include <vector>

// The longest string a host record carries, in UTF-16 code units.
inline constexpr ULONG kKvMaxRecordStringUnits = 0x10000;
// The most data bytes a host object's record block carries.
inline constexpr ULONG kKvMaxRecordDataBytes = 0x100000;

class CKvRecordWriter {
public:
    void U8(BYTE i_Value) { m_Bytes.push_back(i_Value); }
    void I32(LONG i_lValue);
    // IEEE 754 binary64.
    void F64(double i_dValue);
    // GUID memory order: Data1, Data2, Data3 little-endian, then the 8 bytes of Data4.
    void Guid(const GUID& i_Guid);
    // int32 count of code units, then the code units (no terminator).
    void Str(std::u16string_view i_Text);
    void Bytes(const std::vector<BYTE>& i_Bytes) {
        m_Bytes.insert(m_Bytes.end(), i_Bytes.begin(), i_Bytes.end());
    }

    const std::vector<BYTE>& Data() const { return m_Bytes; }
    // Writes everything in one call: the stream's error, or STG_E_MEDIUMFULL when it took fewer bytes.
    HRESULT WriteTo(IStream* i_ipStream) const;

private:
    std::vector<BYTE> m_Bytes;
};

// Each read fails (false, the position unchanged) when the field does not fit in what is left.
class CKvRecordReader {
public:
    CKvRecordReader(const BYTE* i_pData, std::size_t i_nSize) : m_pData(i_pData), m_nSize(i_nSize) {}
    explicit CKvRecordReader(const std::vector<BYTE>& i_Bytes)
        : CKvRecordReader(i_Bytes.data(), i_Bytes.size()) {}

    bool U8(BYTE& o_Value);
    bool I32(LONG& o_lValue);
    bool F64(double& o_dValue);
    bool Guid(GUID& o_Guid);
    // A negative count or one above kKvMaxRecordStringUnits fails as well.
    bool Str(std::u16string& o_Text);
    bool Skip(std::size_t i_nBytes);

    std::size_t Remaining() const { return m_nSize - m_nPos; }
    bool AtEnd() const { return m_nPos == m_nSize; }

private:
    const BYTE* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
};

// Text properties of host objects: GetText hands out a new BSTR (null for the empty text; E_POINTER for a
// null out); PutText takes a BSTR (null is the empty text), E_INVALIDARG for one longer than a record
// carries.
HRESULT KvGetText(std::u16string_view i_Text, BSTR* o_pbsText);
HRESULT KvPutText(std::u16string& o_Text, BSTR i_bsText);

class CKvStreamRecordIn {
public:
    explicit CKvStreamRecordIn(IStream* i_ipStream) : m_ipStream(i_ipStream) {}
    // Notes where the record starts and how many bytes follow; E_POINTER for a null stream.
    HRESULT Start();
    // Appends exactly i_cb bytes to io_Bytes; E_FAIL, before reading, when fewer remain.
    HRESULT Read(std::vector<BYTE>& io_Bytes, ULONG i_cb);
    // Field reads of a record whose length is known only as it is read (after Start); each fails (E_FAIL,
    // before reading) when the stream holds too few bytes, or for a string count outside
    // 0..kKvMaxRecordStringUnits.
    HRESULT ReadU8(BYTE& o_Value);
    HRESULT ReadI32(LONG& o_lValue);
    HRESULT ReadF64(double& o_dValue);
    HRESULT ReadGuid(GUID& o_Guid);
    HRESULT ReadStr(std::u16string& o_Text);
    // Start, then Read of a whole fixed-size record; on failure the stream is back where it was.
    HRESULT ReadFixed(std::vector<BYTE>& o_Bytes, ULONG i_cb);
    // Puts the stream back at the start of the record and returns the error.
    HRESULT Fail(HRESULT i_hr);

private:
    IStream* m_ipStream;
    ULONGLONG m_nStart = 0;
    ULONGLONG m_nRemaining = 0;
};
