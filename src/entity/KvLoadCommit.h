// CKvLoadCommit: the changes a record's reader makes to an object, held back until the whole record has been
// read and checked, so that a damaged record leaves the object exactly as it was. Readers read every field
// into temporaries (sub-objects into fresh objects of their class) and hand the step that applies them to
// the commit; the object's Load runs the steps in order once the record is good, or drops them.
#pragma once

#include "host/idl/IKvDataBase.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "src/entity/KvHostObjects.h"

#include <functional>
#include <utility>
#include <vector>

class CKvLoadCommit {
public:
    void Defer(std::function<void()> i_Apply) { m_Steps.push_back(std::move(i_Apply)); }
    void Apply();
    void Discard() { m_Steps.clear(); }
    bool IsEmpty() const { return m_Steps.empty(); }

private:
    std::vector<std::function<void()>> m_Steps;
};

// Copies an object's state into another of its class through its record (Save, then Load of the bytes), so
// that the target ends up as a direct load of the same record would leave it.
template <class I>
HRESULT KvCopyThroughRecord(I* i_pSource, I* i_pTarget) {
    CComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (SUCCEEDED(hr))
        hr = i_pSource->Save(nullptr, stream, nullptr);
    if (SUCCEEDED(hr))
        hr = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    return SUCCEEDED(hr) ? i_pTarget->Load(nullptr, stream, nullptr) : hr;
}

// Reads the record of a sub-object (attribute data, display data, extension data) into a fresh object of the
// live one's class; the live object takes it over when the commit runs.
template <class I>
HRESULT KvLoadSubObject(I* i_pLive, IStream* i_ipStream, IKvDataBase* i_ipDb, CKvLoadCommit& io_Commit) {
    if (i_pLive == nullptr)
        return E_UNEXPECTED;
    CLSID clsid{};
    CComPtr<I> fresh;
    HRESULT hr = i_pLive->GetClassID(&clsid);
    if (SUCCEEDED(hr))
        hr = KvCreateByClsid(clsid, &fresh);
    if (SUCCEEDED(hr))
        hr = fresh->Load(nullptr, i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<I> live(i_pLive);
    io_Commit.Defer([live, fresh] { KvCopyThroughRecord<I>(fresh, live); });
    return S_OK;
}
