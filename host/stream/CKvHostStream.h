// CKvHostStream: the host stream handed to every Save and Load: a growable memory stream (IStream over the
// platform's CMemoryStream) that also answers IKvFiler, the filer writing and reading at the stream's own
// position through the stream's own Write and Read.
#pragma once

#include "host/kv/CKvHostObjectRoot.h"
#include "host/stream/IKvFilerImpl.h"
#include "platform/com/ComPtr.h"

class CKvHostStream : public CKvHostObjectRoot, public IStream, public IKvFilerImpl<CKvHostStream> {
public:
    BEGIN_COM_MAP(CKvHostStream)
    COM_INTERFACE_ENTRY(IStream)
    COM_INTERFACE_ENTRY2(ISequentialStream, IStream)
    COM_INTERFACE_ENTRY(IKvFiler)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT FinalConstruct();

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
    // A second stream on the same bytes with its own position (without the filer: a plain memory stream).
    HRESULT Clone(IStream** ppstm) override;

    IStream* FilerStream() { return this; }

private:
    CComPtr<IStream> m_ipMemory;
};

// A new empty host stream at position 0, as IStream with one reference.
HRESULT KvCreateHostStream(IStream** o_ppStream);
