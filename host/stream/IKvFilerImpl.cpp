/*
 * Moves raw bytes and little-endian values between memory and a stream, reporting a partial
 * transfer as an error. The value functions convert and then go through the byte functions, which
 * hold the null and length checks.
 */
#include "host/stream/IKvFilerImpl.h"

#include "platform/com/StreamIo.h"

#include <vector>

HRESULT KvFilerWrite(IStream* i_ipStream, const BYTE* i_pData, ULONG i_cbData) {
    if (i_ipStream == nullptr)
        return E_UNEXPECTED;
    if (i_pData == nullptr && i_cbData != 0)
        return E_POINTER;
    if (i_cbData == 0)
        return S_OK;
    ULONG written = 0;
    const HRESULT hr = i_ipStream->Write(i_pData, i_cbData, &written);
    if (FAILED(hr))
        return hr;
    // A short count is a failure even when Write succeeded; bytes already written stay in the
    // stream.
    return written == i_cbData ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT KvFilerRead(IStream* i_ipStream, BYTE* o_pData, ULONG i_cbData) {
    if (i_ipStream == nullptr)
        return E_UNEXPECTED;
    if (o_pData == nullptr && i_cbData != 0)
        return E_POINTER;
    ULONGLONG position = 0, remaining = 0;
    // With 5 bytes left, an 8-byte read fails here with the 5 still unread; if the position can't
    // be told, ReadExact decides.
    if (SUCCEEDED(pravel::com::StreamPosition(i_ipStream, position, remaining)) && remaining < i_cbData)
        return E_FAIL;
    return pravel::com::ReadExact(i_ipStream, o_pData, i_cbData);
}

HRESULT KvFilerWriteValue(IStream* i_ipStream, ULONGLONG i_ullBits, ULONG i_cbSize) {
    std::vector<BYTE> bytes;
    pravel::com::AppendLittleEndian(bytes, i_ullBits, i_cbSize);
    return KvFilerWrite(i_ipStream, bytes.data(), i_cbSize);
}

HRESULT KvFilerReadValue(IStream* i_ipStream, ULONGLONG& o_ullBits, ULONG i_cbSize) {
    BYTE bytes[sizeof(ULONGLONG)] = {};
    // Keeps the read within the 8-byte local buffer.
    if (i_cbSize > sizeof(bytes))
        return E_INVALIDARG;
    const HRESULT hr = KvFilerRead(i_ipStream, bytes, i_cbSize);
    if (SUCCEEDED(hr))
        o_ullBits = pravel::com::ReadLittleEndian(bytes, i_cbSize);
    return hr;
}
