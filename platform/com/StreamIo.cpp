/*
 * Turns integers and strings into little-endian bytes and moves them through an IStream, failing
 * where a transfer is cut short. On the way out, the Append functions build a record in a byte
 * vector and WriteRecord hands it over in a single Write. On the way in, ReadExact fetches raw
 * bytes and ReadLittleEndian assembles them. ReadBstrStreamForm notes the position through
 * StreamPosition before it consumes anything, so that a later failure can rewind with
 * RestorePosition.
 */
#include "platform/com/StreamIo.h"

#include <limits>
#include <new>

namespace pravel::com {

// Shifting makes the result independent of the host's byte order: 0x0102 with bytes 2 appends 02,
// then 01. At most 8 bytes may be asked for, as a shift by 64 is undefined.
void AppendLittleEndian(std::vector<BYTE>& out, ULONGLONG value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

ULONGLONG ReadLittleEndian(const BYTE* p, std::size_t bytes) {
    ULONGLONG value = 0;
    // Each byte is widened to 64 bits before the shift; as a plain int the upper four would be
    // lost.
    for (std::size_t i = 0; i < bytes; ++i)
        value |= ULONGLONG(p[i]) << (8 * i);
    return value;
}

HRESULT WriteRecord(IStream* pStream, const BYTE* record, std::size_t size) {
    if (size > std::numeric_limits<ULONG>::max())
        return STG_E_MEDIUMFULL;
    const auto cb = static_cast<ULONG>(size);
    ULONG written = 0;
    const HRESULT hr = pStream->Write(record, cb, &written);
    if (FAILED(hr))
        return hr;
    // A stream may take fewer bytes and still report success, so the count decides.
    return written == cb ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT WriteRecord(IStream* pStream, const std::vector<BYTE>& record) {
    return WriteRecord(pStream, record.data(), record.size());
}

HRESULT ReadExact(IStream* pStream, void* pv, ULONG cb) {
    ULONG read = 0;
    const HRESULT hr = pStream->Read(pv, cb, &read);
    if (FAILED(hr))
        return hr;
    // Running into the end gives S_FALSE, which passes FAILED; only the count shows the shortfall.
    return read == cb ? S_OK : E_FAIL;
}

HRESULT StreamPosition(IStream* pStream, ULONGLONG& position, ULONGLONG& remaining) {
    ULARGE_INTEGER at{};
    HRESULT hr = pStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
    if (FAILED(hr))
        return hr;
    STATSTG stat{};
    hr = pStream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    position = at.QuadPart;
    // A seek pointer may stand past the end, where the unsigned subtraction would wrap.
    remaining = stat.cbSize.QuadPart > position ? stat.cbSize.QuadPart - position : 0;
    return S_OK;
}

void RestorePosition(IStream* pStream, ULONGLONG position) {
    pStream->Seek(LARGE_INTEGER{static_cast<LONGLONG>(position)}, STREAM_SEEK_SET, nullptr);
}

void AppendBstrStreamForm(std::vector<BYTE>& out, BSTR bstr) {
    if (bstr == nullptr) {
        AppendLittleEndian(out, 0, sizeof(ULONG));
        return;
    }
    const UINT byteLen = SysStringByteLen(bstr);
    // The count covers the terminator, so an empty string stores 2 and stays distinct from a null
    // one, which stores 0.
    AppendLittleEndian(out, ULONGLONG(byteLen) + sizeof(OLECHAR), sizeof(ULONG));
    // Whole code units; the last byte of an odd byte length is the low byte of its unit. The two zero bytes
    // of the terminator follow.
    const std::size_t start = out.size();
    out.resize(start + byteLen + sizeof(OLECHAR));
    BYTE* p = out.data() + start;
    for (UINT i = 0; i < byteLen; ++i)
        p[i] = static_cast<BYTE>(bstr[i / 2] >> (8 * (i % 2)));
}

HRESULT ReadBstrStreamForm(IStream* pStream, BSTR* pbstr) {
    *pbstr = nullptr;
    ULONGLONG start = 0, remaining = 0;
    HRESULT hr = StreamPosition(pStream, start, remaining);
    if (FAILED(hr))
        return hr;
    auto fail = [&](HRESULT error) {
        RestorePosition(pStream, start);
        return error;
    };
    BYTE head[sizeof(ULONG)];
    hr = ReadExact(pStream, head, sizeof head);
    if (FAILED(hr))
        return fail(hr);
    const auto count = static_cast<ULONG>(ReadLittleEndian(head, sizeof head));
    if (count == 0)
        return S_OK;
    // remaining was measured before the head was read, hence the subtraction, which the middle
    // test keeps from wrapping: a count of 6 needs 10 bytes remaining.
    if (count < sizeof(OLECHAR) || remaining < sizeof head || count > remaining - sizeof head)
        return fail(E_FAIL);
    const UINT byteLen = count - sizeof(OLECHAR);
    BSTR b = SysAllocStringByteLen(nullptr, byteLen);
    if (b == nullptr)
        return fail(E_OUTOFMEMORY);
    // The bytes are read straight into the string (zeroed beyond them) and put into code units in place.
    auto* raw = reinterpret_cast<BYTE*>(b);
    BYTE terminator[sizeof(OLECHAR)];
    hr = ReadExact(pStream, raw, byteLen);
    if (SUCCEEDED(hr))
        hr = ReadExact(pStream, terminator, sizeof terminator);
    if (FAILED(hr)) {
        SysFreeString(b);
        return fail(hr);
    }
    // An odd length rounds up, so 3 bytes fill two units, the second with a zero high byte.
    for (UINT i = 0; i < (byteLen + 1) / 2; ++i)
        b[i] = static_cast<OLECHAR>(raw[2 * i] | (raw[2 * i + 1] << 8));
    *pbstr = b;
    return S_OK;
}

} // namespace pravel::com
