/*
 * Forwards each stream call to one platform memory stream, so the bytes, the size and the position
 * live there and nowhere else. The filer methods inherited through the header end in this object's
 * own Read and Write, so filed values and raw bytes advance the same position. FinalConstruct must
 * succeed before any other method runs, because none of them tests m_ipMemory.
 */
#include "host/stream/CKvHostStream.h"

HRESULT KvCreateHostStream(IStream** o_ppStream) {
    if (o_ppStream == nullptr)
        return E_POINTER;
    *o_ppStream = nullptr;
    CComPtr<IUnknown> unk;
    // The creator's reference stays in unk; QueryInterface below takes the caller's, and unk drops
    // its own on return.
    const HRESULT hr = KvCreateHostObject<CKvHostStream>(nullptr, &unk);
    if (FAILED(hr))
        return hr;
    return unk->QueryInterface(o_ppStream);
}

HRESULT CKvHostStream::FinalConstruct() {
    // Starts with no bytes; CComObject::CreateInstance deletes an object whose FinalConstruct
    // fails.
    return CMemoryStream::Create(nullptr, 0, &m_ipMemory);
}

HRESULT CKvHostStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    return m_ipMemory->Read(pv, cb, pcbRead);
}

HRESULT CKvHostStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    return m_ipMemory->Write(pv, cb, pcbWritten);
}

HRESULT CKvHostStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
    return m_ipMemory->Seek(dlibMove, dwOrigin, plibNewPosition);
}

HRESULT CKvHostStream::SetSize(ULARGE_INTEGER libNewSize) {
    return m_ipMemory->SetSize(libNewSize);
}

HRESULT CKvHostStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                              ULARGE_INTEGER* pcbWritten) {
    return m_ipMemory->CopyTo(pstm, cb, pcbRead, pcbWritten);
}

HRESULT CKvHostStream::Commit(DWORD grfCommitFlags) {
    return m_ipMemory->Commit(grfCommitFlags);
}

HRESULT CKvHostStream::Revert() {
    return m_ipMemory->Revert();
}

HRESULT CKvHostStream::LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) {
    return m_ipMemory->LockRegion(libOffset, cb, dwLockType);
}

HRESULT CKvHostStream::UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) {
    return m_ipMemory->UnlockRegion(libOffset, cb, dwLockType);
}

HRESULT CKvHostStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag) {
    return m_ipMemory->Stat(pstatstg, grfStatFlag);
}

HRESULT CKvHostStream::Clone(IStream** ppstm) {
    return m_ipMemory->Clone(ppstm);
}
