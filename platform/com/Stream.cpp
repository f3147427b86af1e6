/*
 * Implements IStream over a growable byte vector in memory, and reads the whole content of a
 * stream back into a vector. The bytes are held through a shared pointer: a clone shares them but
 * has its own position, so a write or resize through one stream shows in the other. The position
 * may lie past the end, where Read yields nothing and Write fills the gap with zeros. Create,
 * Write and SetSize all enforce kMaxSize, and allocation failures are turned into HRESULTs, so
 * that std::bad_alloc does not cross the interface.
 */
#include "platform/com/Stream.h"

#include <algorithm>
#include <cstring>
#include <new>

CMemoryStream::CMemoryStream(std::shared_ptr<std::vector<BYTE>> data, ULONGLONG position)
    : m_data(std::move(data)), m_position(position) {}

// Copies the caller's bytes, so the buffer may be freed afterwards. Null data is accepted only
// with size 0, which gives an empty stream.
HRESULT CMemoryStream::Create(const void* pvData, SIZE_T cbData, IStream** ppstm) {
    if (ppstm == nullptr)
        return E_POINTER;
    *ppstm = nullptr;
    if (cbData > kMaxSize)
        return E_OUTOFMEMORY;
    if (pvData == nullptr && cbData != 0)
        return E_INVALIDARG;
    try {
        const auto* bytes = static_cast<const BYTE*>(pvData);
        auto data = std::make_shared<std::vector<BYTE>>(bytes, bytes + cbData);
        *ppstm = new CMemoryStream(std::move(data), 0);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CMemoryStream::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
        *ppvObject = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CMemoryStream::AddRef() {
    return __atomic_add_fetch(&m_cRef, 1, __ATOMIC_SEQ_CST);
}

// The decision uses the value returned by the atomic operation; reading m_cRef again could let two
// threads both see zero, or touch an object already deleted.
ULONG CMemoryStream::Release() {
    const ULONG count = __atomic_sub_fetch(&m_cRef, 1, __ATOMIC_SEQ_CST);
    if (count == 0)
        delete this;
    return count;
}

HRESULT CMemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    if (pcbRead != nullptr)
        *pcbRead = 0;
    if (pv == nullptr && cb != 0)
        return STG_E_INVALIDPOINTER;
    const std::vector<BYTE>& data = *m_data;
    ULONG count = 0;
    // The position is compared first, as the unsigned subtraction would wrap if it lay past the
    // end. With 10 bytes, position 8 and cb 4, two bytes are read, the position becomes 10 and the
    // result is S_FALSE.
    if (m_position < data.size())
        count = static_cast<ULONG>(std::min<ULONGLONG>(cb, data.size() - m_position));
    if (count != 0)
        std::memcpy(pv, data.data() + m_position, count);
    m_position += count;
    if (pcbRead != nullptr)
        *pcbRead = count;
    return count == cb ? S_OK : S_FALSE;
}

HRESULT CMemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    // An empty write succeeds even with a null buffer, and does not extend the stream when the
    // position is past the end.
    if (cb == 0)
        return S_OK;
    if (pv == nullptr)
        return STG_E_INVALIDPOINTER;
    const ULONGLONG end = m_position + cb;
    if (end > kMaxSize)
        return STG_E_MEDIUMFULL;
    std::vector<BYTE>& data = *m_data;
    const auto* bytes = static_cast<const BYTE*>(pv);
    try {
        if (m_position == data.size()) {
            // Bytes written at the end are appended, not zero-filled first and then overwritten.
            data.insert(data.end(), bytes, bytes + cb);
        } else {
            // Growing zero-fills the gap: with 4 bytes, position 6 and cb 2, the size becomes 8,
            // bytes 4 and 5 are zero and the new data goes to 6 and 7.
            if (end > data.size())
                data.resize(end);
            std::memcpy(data.data() + m_position, bytes, cb);
        }
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    // Moved only after the bytes are stored, so a failed write leaves the position where it was.
    m_position = end;
    if (pcbWritten != nullptr)
        *pcbWritten = cb;
    return S_OK;
}

// The move is signed for every origin: -3 from the end of 10 bytes gives position 7. A result past
// the end is allowed and does not change the size.
HRESULT CMemoryStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
    LONGLONG origin = 0;
    switch (dwOrigin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        origin = static_cast<LONGLONG>(m_position);
        break;
    case STREAM_SEEK_END:
        origin = static_cast<LONGLONG>(m_data->size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    LONGLONG target = 0;
    // Overflow and negative targets are refused before m_position is touched, which also keeps the
    // position within LONGLONG for later casts.
    if (__builtin_add_overflow(origin, dlibMove.QuadPart, &target) || target < 0)
        return STG_E_INVALIDFUNCTION;
    m_position = static_cast<ULONGLONG>(target);
    if (plibNewPosition != nullptr)
        plibNewPosition->QuadPart = m_position;
    return S_OK;
}

// Growth adds zero bytes. The position stays put, so after shrinking it may lie past the end.
// Clones see the new size too.
HRESULT CMemoryStream::SetSize(ULARGE_INTEGER libNewSize) {
    if (libNewSize.QuadPart > kMaxSize)
        return STG_E_MEDIUMFULL;
    try {
        m_data->resize(libNewSize.QuadPart);
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT CMemoryStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                              ULARGE_INTEGER* pcbWritten) {
    if (pstm == nullptr)
        return STG_E_INVALIDPOINTER;
    const std::vector<BYTE>& data = *m_data;
    const ULONGLONG available = m_position < data.size() ? data.size() - m_position : 0;
    // Asking for more than remains copies just the rest; the shorter count shows in pcbRead, not
    // in the result.
    const auto count = static_cast<ULONG>(std::min(cb.QuadPart, available));
    // The bytes are taken out first: the target may share this stream's memory (a clone, or the stream
    // itself).
    std::vector<BYTE> chunk;
    try {
        chunk.assign(data.begin() + std::ptrdiff_t(m_position),
                     data.begin() + std::ptrdiff_t(m_position + count));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Advanced before the write, so a stream copied into itself continues after the bytes it read:
    // 4 bytes copied from position 0 are written at position 4, giving 8. It stays advanced if the
    // write fails.
    m_position += count;
    ULONG written = 0;
    const HRESULT hr = pstm->Write(chunk.data(), count, &written);
    if (pcbRead != nullptr)
        pcbRead->QuadPart = count;
    if (pcbWritten != nullptr)
        pcbWritten->QuadPart = written;
    return hr;
}

// Writes go straight into the shared vector, so there is nothing to flush, and Revert undoes
// nothing.
HRESULT CMemoryStream::Commit(DWORD /*grfCommitFlags*/) {
    return S_OK;
}

HRESULT CMemoryStream::Revert() {
    return S_OK;
}

HRESULT CMemoryStream::LockRegion(ULARGE_INTEGER /*libOffset*/, ULARGE_INTEGER /*cb*/, DWORD /*dwLockType*/) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT CMemoryStream::UnlockRegion(ULARGE_INTEGER /*libOffset*/, ULARGE_INTEGER /*cb*/,
                                    DWORD /*dwLockType*/) {
    return STG_E_INVALIDFUNCTION;
}

// The name stays null whether or not STATFLAG_NONAME is given, so the caller has no string to
// free.
HRESULT CMemoryStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag) {
    if (pstatstg == nullptr)
        return STG_E_INVALIDPOINTER;
    if ((grfStatFlag & ~(STATFLAG_NONAME | STATFLAG_NOOPEN)) != 0)
        return STG_E_INVALIDFLAG;
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    pstatstg->cbSize.QuadPart = m_data->size();
    pstatstg->grfMode = STGM_READWRITE;
    return S_OK;
}

// Only the pointer to the bytes is copied; the clone starts at the current position and then moves
// independently.
HRESULT CMemoryStream::Clone(IStream** ppstm) {
    if (ppstm == nullptr)
        return STG_E_INVALIDPOINTER;
    try {
        *ppstm = new CMemoryStream(m_data, m_position);
    } catch (const std::bad_alloc&) {
        *ppstm = nullptr;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Only a null handle is supported, so the stream manages its own memory and fDeleteOnRelease has
// no effect.
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL /*fDeleteOnRelease*/, IStream** ppstm) {
    if (ppstm == nullptr)
        return E_INVALIDARG;
    *ppstm = nullptr;
    if (hGlobal != nullptr)
        return E_INVALIDARG;
    return CMemoryStream::Create(nullptr, 0, ppstm);
}

// Works through the IStream interface alone. *pBytes is replaced only on success, and the stream's
// position is put back after the read.
HRESULT GetMemoryStreamBytes(IStream* pstm, std::vector<BYTE>* pBytes) {
    if (pstm == nullptr || pBytes == nullptr)
        return E_POINTER;
    STATSTG stat{};
    HRESULT hr = pstm->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    // Checked before allocating, as the size is whatever the stream reports.
    if (stat.cbSize.QuadPart > CMemoryStream::kMaxSize)
        return E_OUTOFMEMORY;
    ULARGE_INTEGER saved{};
    hr = pstm->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &saved);
    if (FAILED(hr))
        return hr;
    std::vector<BYTE> bytes;
    ULONG read = 0;
    try {
        bytes.resize(stat.cbSize.QuadPart);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    hr = pstm->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    if (SUCCEEDED(hr))
        hr = pstm->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    // Restores the position before hr is examined, so a failed read does not leave the stream
    // moved.
    pstm->Seek(LARGE_INTEGER{static_cast<LONGLONG>(saved.QuadPart)}, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr))
        return hr;
    // A short read returns S_FALSE, which counts as success, so the buffer is cut to the bytes
    // actually delivered.
    bytes.resize(read);
    *pBytes = std::move(bytes);
    return S_OK;
}
