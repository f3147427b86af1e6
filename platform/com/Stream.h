// ISequentialStream and IStream with their structures and flags, and CMemoryStream, the growable in-memory
// stream that CreateStreamOnHGlobal hands out.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Types.h"
#include "platform/com/Unknown.h"

#include <memory>
#include <vector>

// Seek origins.
inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

// Kinds of storage element (STATSTG::type).
inline constexpr DWORD STGTY_STORAGE = 1;
inline constexpr DWORD STGTY_STREAM = 2;
inline constexpr DWORD STGTY_LOCKBYTES = 3;
inline constexpr DWORD STGTY_PROPERTY = 4;

// Flags of IStream::Stat.
inline constexpr DWORD STATFLAG_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STATFLAG_NOOPEN = 2;

// Access modes.
inline constexpr DWORD STGM_READ = 0x00000000;
inline constexpr DWORD STGM_WRITE = 0x00000001;
inline constexpr DWORD STGM_READWRITE = 0x00000002;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
inline constexpr DWORD STGM_CREATE = 0x00001000;

// Flags of IStream::Commit.
inline constexpr DWORD STGC_DEFAULT = 0;

// Lock types of IStream::LockRegion.
inline constexpr DWORD LOCK_WRITE = 1;
inline constexpr DWORD LOCK_EXCLUSIVE = 2;
inline constexpr DWORD LOCK_ONLYONCE = 4;

inline constexpr HRESULT STG_E_INVALIDFLAG = MAKE_HRESULT_CODE(0x800300FF);

struct STATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

struct ISequentialStream : IUnknown {
    PRAVEL_UUID(ISequentialStream, "{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");

    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;

protected:
    ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
    PRAVEL_UUID(IStream, "{0000000C-0000-0000-C000-000000000046}");

    virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER libNewSize) = 0;
    virtual HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                           ULARGE_INTEGER* pcbWritten) = 0;
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
    virtual HRESULT Clone(IStream** ppstm) = 0;

protected:
    ~IStream() = default;
};
using LPSTREAM = IStream*;

inline constexpr IID IID_ISequentialStream = ISequentialStream::kUuid;
inline constexpr IID IID_IStream = IStream::kUuid;

// A stream over a growable block of memory, shared with its clones (each clone has its own seek pointer).
//  - Read gives S_OK when every requested byte was read, and S_FALSE with the count read when the end
//    came first.
//  - Write past the end grows the stream, zero-filling any gap; a stream holds at most kMaxSize bytes
//    (STG_E_MEDIUMFULL beyond).
//  - Seek to a negative position or from an unknown origin gives STG_E_INVALIDFUNCTION and leaves the
//    position as it was.
//  - Stat reports STGTY_STREAM, the size and STGM_READWRITE; the stream has no name, so pwcsName is null
//    whatever the flag (nothing for the caller to free).
//  - Commit and Revert do nothing (the stream is not transacted); region locks are not supported
//    (STG_E_INVALIDFUNCTION), as on the original platform's memory streams.
class CMemoryStream final : public IStream {
public:
    static constexpr ULONGLONG kMaxSize = 0x7FFFFFFF;

    // A new stream holding a copy of cbData bytes at pvData (pvData may be null when cbData is 0), positioned
    // at its start, with one reference for the caller. E_POINTER for a null ppstm, E_OUTOFMEMORY beyond
    // kMaxSize.
    static HRESULT Create(const void* pvData, SIZE_T cbData, IStream** ppstm);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    using IUnknown::QueryInterface;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;

    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                   ULARGE_INTEGER* pcbWritten) override;
    HRESULT Commit(DWORD grfCommitFlags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    HRESULT Clone(IStream** ppstm) override;

private:
    CMemoryStream(std::shared_ptr<std::vector<BYTE>> data, ULONGLONG position);
    ~CMemoryStream() = default;

    ULONG m_cRef = 1;
    std::shared_ptr<std::vector<BYTE>> m_data;
    ULONGLONG m_position;
};

// A new empty CMemoryStream. hGlobal must be null (this platform has no global memory handles; E_INVALIDARG
// otherwise); the memory is always freed with the stream, whatever fDeleteOnRelease says.
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, IStream** ppstm);

// The whole content of any stream (from its start to its size), read without moving its seek pointer.
HRESULT GetMemoryStreamBytes(IStream* pstm, std::vector<BYTE>* pBytes);
