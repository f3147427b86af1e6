#include "platform/com/StreamIo.h"

#include <limits>
#include <new>

namespace pravel::com {

void AppendLittleEndian(std::vector<BYTE>& out, ULONGLONG value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

ULONGLONG ReadLittleEndian(const BYTE* p, std::size_t bytes) {
    ULONGLONG value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value |= ULONGLONG(p[i]) << (8 * i);
    return value;
}

HRESULT WriteRecord(IStream* pStream, const std::vector<BYTE>& record) {
    if (record.size() > std::numeric_limits<ULONG>::max())
        return STG_E_MEDIUMFULL;
    const auto cb = static_cast<ULONG>(record.size());
    ULONG written = 0;
    const HRESULT hr = pStream->Write(record.data(), cb, &written);
    if (FAILED(hr))
        return hr;
    return written == cb ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadExact(IStream* pStream, void* pv, ULONG cb) {
    ULONG read = 0;
    const HRESULT hr = pStream->Read(pv, cb, &read);
    if (FAILED(hr))
        return hr;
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
    AppendLittleEndian(out, ULONGLONG(byteLen) + sizeof(OLECHAR), sizeof(ULONG));
    // Whole code units; the last byte of an odd byte length is the low byte of its unit, followed by the
    // terminator's two zero bytes.
    const std::size_t start = out.size();
    for (UINT i = 0; i < (byteLen + 1) / 2; ++i)
        AppendLittleEndian(out, bstr[i], sizeof(OLECHAR));
    out.resize(start + byteLen);
    AppendLittleEndian(out, 0, sizeof(OLECHAR));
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
    if (count < sizeof(OLECHAR) || remaining < sizeof head || count > remaining - sizeof head)
        return fail(E_FAIL);
    std::vector<BYTE> bytes;
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        return fail(E_OUTOFMEMORY);
    }
    hr = ReadExact(pStream, bytes.data(), count);
    if (FAILED(hr))
        return fail(hr);
    const UINT byteLen = count - sizeof(OLECHAR);
    BSTR b = SysAllocStringByteLen(nullptr, byteLen);
    if (b == nullptr)
        return fail(E_OUTOFMEMORY);
    for (UINT i = 0; i < byteLen / 2; ++i)
        b[i] = static_cast<OLECHAR>(ReadLittleEndian(&bytes[2 * i], sizeof(OLECHAR)));
    if (byteLen % 2 != 0)
        b[byteLen / 2] = bytes[byteLen - 1];
    *pbstr = b;
    return S_OK;
}

} // namespace pravel::com
