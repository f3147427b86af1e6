/*
 * Packs record fields into little-endian byte arrays and unpacks them again, so the stored form
 * does not depend on byte order or struct padding. Single values go through WriteInteger or
 * ReadInteger, while a header or GUID is built in one local array and handed over whole. The two
 * data block classes frame a class's data with a byte count: Begin notes where the block lies, the
 * data then passes through the same stream, and End works from that note. They keep the stream as
 * a raw pointer without a reference, so the caller must hold it until End.
 */
#include "src/entity/KvEntityRecord.h"

#include "platform/com/StreamIo.h"

#include <bit>
#include <climits>
#include <type_traits>

namespace {

using pravel::com::ReadLittleEndian;

// Records are written field by field; the bytes of a field are put together on the stack where they are
// written.
void PutLittleEndian(BYTE* o_p, ULONGLONG i_Value, std::size_t i_nBytes) {
    // Lowest byte first: 0x1234 in 2 bytes gives 34 12. Bytes above i_nBytes are dropped, and
    // i_nBytes may be at most 8, since a shift by 64 bits or more is undefined.
    for (std::size_t i = 0; i < i_nBytes; ++i)
        o_p[i] = static_cast<BYTE>(i_Value >> (8 * i));
}

constexpr std::size_t kGuidSize = 16;

// Fills exactly kGuidSize bytes, at offsets 0, 4, 6 and 8. Data4 is already a byte array, so it
// keeps its own order.
void PutGuid(BYTE* o_p, const GUID& i_Guid) {
    PutLittleEndian(o_p, i_Guid.Data1, 4);
    PutLittleEndian(o_p + 4, i_Guid.Data2, 2);
    PutLittleEndian(o_p + 6, i_Guid.Data3, 2);
    for (int i = 0; i < 8; ++i)
        o_p[8 + i] = i_Guid.Data4[i];
}

GUID GuidAt(const BYTE* i_p) {
    GUID g{};
    g.Data1 = static_cast<DWORD>(ReadLittleEndian(i_p, 4));
    g.Data2 = static_cast<WORD>(ReadLittleEndian(i_p + 4, 2));
    g.Data3 = static_cast<WORD>(ReadLittleEndian(i_p + 6, 2));
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = i_p[8 + i];
    return g;
}

HRESULT WriteInteger(IStream* i_ipStream, ULONGLONG i_Value, std::size_t i_nBytes) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    // Only the first i_nBytes are filled and written; a width above 8 would overrun the array.
    BYTE bytes[8];
    PutLittleEndian(bytes, i_Value, i_nBytes);
    return pravel::com::WriteRecord(i_ipStream, bytes, i_nBytes);
}

HRESULT ReadInteger(IStream* i_ipStream, ULONGLONG& o_Value, std::size_t i_nBytes) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    BYTE bytes[8];
    const HRESULT hr = pravel::com::ReadExact(i_ipStream, bytes, static_cast<ULONG>(i_nBytes));
    if (SUCCEEDED(hr))
        o_Value = ReadLittleEndian(bytes, i_nBytes);
    return hr;
}

// A little-endian integer of the value's own width; the value is set only when the read succeeded.
template <class T>
HRESULT ReadValue(IStream* i_ipStream, T& o_Value) {
    ULONGLONG v = 0;
    const HRESULT hr = ReadInteger(i_ipStream, v, sizeof(T));
    // The step through the unsigned type cuts the value to T's width before the sign counts: the
    // bytes FE FF give 0xFFFE, which becomes -2 in a SHORT.
    if (SUCCEEDED(hr))
        o_Value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(v));
    return hr;
}

} // namespace

HRESULT KvWriteDbObjectHeader(IStream* i_ipStream, const KvDbObjectHeader& i_Header) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    // The class id lies at offset 0, lID at 16, lOwnerID at 20 and the flag at 24.
    // KvReadDbObjectHeader uses the same offsets, so the two must change together.
    BYTE bytes[kKvDbObjectHeaderSize];
    PutGuid(bytes, i_Header.clsid);
    PutLittleEndian(bytes + kGuidSize, static_cast<DWORD>(i_Header.lID), 4);
    PutLittleEndian(bytes + kGuidSize + 4, static_cast<DWORD>(i_Header.lOwnerID), 4);
    bytes[kGuidSize + 8] = i_Header.byFlag;
    return pravel::com::WriteRecord(i_ipStream, bytes, sizeof bytes);
}

HRESULT KvReadDbObjectHeader(IStream* i_ipStream, KvDbObjectHeader& o_Header) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    BYTE bytes[kKvDbObjectHeaderSize];
    const HRESULT hr = pravel::com::ReadExact(i_ipStream, bytes, kKvDbObjectHeaderSize);
    if (FAILED(hr))
        return hr;
    o_Header.clsid = GuidAt(bytes);
    o_Header.lID = static_cast<LONG>(ReadLittleEndian(bytes + 16, 4));
    o_Header.lOwnerID = static_cast<LONG>(ReadLittleEndian(bytes + 20, 4));
    o_Header.byFlag = bytes[24];
    return S_OK;
}

HRESULT KvWriteByte(IStream* i_ipStream, BYTE i_Value) {
    return WriteInteger(i_ipStream, i_Value, 1);
}

HRESULT KvReadByte(IStream* i_ipStream, BYTE& o_Value) {
    return ReadValue(i_ipStream, o_Value);
}

HRESULT KvWriteShort(IStream* i_ipStream, SHORT i_sValue) {
    return WriteInteger(i_ipStream, static_cast<WORD>(i_sValue), 2);
}

HRESULT KvReadShort(IStream* i_ipStream, SHORT& o_sValue) {
    return ReadValue(i_ipStream, o_sValue);
}

HRESULT KvWriteLong(IStream* i_ipStream, LONG i_lValue) {
    return WriteInteger(i_ipStream, static_cast<DWORD>(i_lValue), 4);
}

HRESULT KvReadLong(IStream* i_ipStream, LONG& o_lValue) {
    return ReadValue(i_ipStream, o_lValue);
}

HRESULT KvWriteDouble(IStream* i_ipStream, double i_dValue) {
    // The bit pattern is stored, not a converted number: 1.0 goes out as 0x3FF0000000000000, and a
    // negative zero keeps its sign.
    return WriteInteger(i_ipStream, std::bit_cast<ULONGLONG>(i_dValue), 8);
}

HRESULT KvReadDouble(IStream* i_ipStream, double& o_dValue) {
    ULONGLONG v = 0;
    const HRESULT hr = ReadInteger(i_ipStream, v, 8);
    if (SUCCEEDED(hr))
        o_dValue = std::bit_cast<double>(v);
    return hr;
}

HRESULT KvWriteGuid(IStream* i_ipStream, const GUID& i_Guid) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    BYTE bytes[kGuidSize];
    PutGuid(bytes, i_Guid);
    return pravel::com::WriteRecord(i_ipStream, bytes, sizeof bytes);
}

HRESULT KvReadGuid(IStream* i_ipStream, GUID& o_Guid) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    BYTE bytes[kGuidSize];
    const HRESULT hr = pravel::com::ReadExact(i_ipStream, bytes, sizeof bytes);
    if (SUCCEEDED(hr))
        o_Guid = GuidAt(bytes);
    return hr;
}

HRESULT KvTell(IStream* i_ipStream, ULONGLONG& o_nPosition) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    ULARGE_INTEGER at{};
    // A move of zero bytes from the current position leaves the stream where it is and reports
    // that place.
    const HRESULT hr = i_ipStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
    if (SUCCEEDED(hr))
        o_nPosition = at.QuadPart;
    return hr;
}

HRESULT KvSeekTo(IStream* i_ipStream, ULONGLONG i_nPosition) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    // Seek takes a signed offset, and a position above LLONG_MAX would turn negative in the cast
    // below.
    if (i_nPosition > static_cast<ULONGLONG>(LLONG_MAX))
        return STG_E_SEEKERROR;
    return i_ipStream->Seek(LARGE_INTEGER{static_cast<LONGLONG>(i_nPosition)}, STREAM_SEEK_SET, nullptr);
}

HRESULT CKvDataBlockWriter::Begin(IStream* i_ipStream) {
    m_ipStream = i_ipStream;
    // The position is taken before the placeholder goes out, so m_nStart is the place of the count
    // itself and the data starts 4 bytes later. A null stream is caught by KvTell.
    const HRESULT hr = KvTell(i_ipStream, m_nStart);
    return FAILED(hr) ? hr : KvWriteLong(i_ipStream, 0);
}

HRESULT CKvDataBlockWriter::End() {
    ULONGLONG end = 0;
    HRESULT hr = KvTell(m_ipStream, end);
    if (FAILED(hr))
        return hr;
    // The first test keeps the unsigned subtraction from wrapping when the stream stands before
    // the placeholder's end; the second keeps the count within a LONG. For a block started at 100
    // with 10 bytes of data, end is 114 and the count is 10.
    if (end < m_nStart + 4 || end - m_nStart - 4 > static_cast<ULONGLONG>(INT32_MAX))
        return STG_E_MEDIUMFULL;
    hr = KvSeekTo(m_ipStream, m_nStart);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(m_ipStream, static_cast<LONG>(end - m_nStart - 4));
    // This seek is tried even when the count could not be written; the earlier error then takes
    // precedence over its result.
    const HRESULT hrBack = KvSeekTo(m_ipStream, end);
    return FAILED(hr) ? hr : hrBack;
}

HRESULT CKvDataBlockReader::Begin(IStream* i_ipStream) {
    m_ipStream = i_ipStream;
    LONG length = 0;
    HRESULT hr = KvReadLong(i_ipStream, length);
    if (FAILED(hr))
        return hr;
    ULONGLONG remaining = 0;
    // Asked for after the count has been read, so m_nDataStart is the first data byte and the
    // count's own 4 bytes are not part of what remains.
    hr = pravel::com::StreamPosition(i_ipStream, m_nDataStart, remaining);
    if (FAILED(hr))
        return hr;
    // The sign is tested first because the cast would turn a negative count into a huge one. A
    // count of zero, or one equal to what remains, is accepted.
    if (length < 0 || static_cast<ULONGLONG>(length) > remaining)
        return E_FAIL;
    m_nLength = static_cast<ULONGLONG>(length);
    return S_OK;
}

HRESULT CKvDataBlockReader::End() {
    ULONGLONG at = 0;
    const HRESULT hr = KvTell(m_ipStream, at);
    if (FAILED(hr))
        return hr;
    // With data starting at 104 and a count of 10, the position may be anywhere from 104 to 114:
    // at 110 the last 4 bytes are skipped, at 115 the load fails.
    if (at < m_nDataStart || at - m_nDataStart > m_nLength)
        return E_FAIL;
    return KvSeekTo(m_ipStream, m_nDataStart + m_nLength);
}
