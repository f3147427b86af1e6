// CKvStreamFiler: a host filer bound to any stream (what CKvGlobalData::GenIStreamFiler hands out). It writes
// exactly the bytes the host stream's own IKvFiler writes, at the bound stream's position, so a record
// written through either can be read through the other.
#pragma once

#include "host/kv/CKvHostObjectRoot.h"
#include "host/stream/IKvFilerImpl.h"
#include "platform/com/ComPtr.h"

class CKvStreamFiler : public CKvHostObjectRoot, public IKvFilerImpl<CKvStreamFiler> {
public:
    BEGIN_COM_MAP(CKvStreamFiler)
    COM_INTERFACE_ENTRY(IKvFiler)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    void Bind(IStream* i_ipStream) { m_ipStream = i_ipStream; }
    IStream* FilerStream() { return m_ipStream; }

private:
    CComPtr<IStream> m_ipStream;
};

// A new filer holding a reference to the stream, with one reference for the caller; E_INVALIDARG for a null
// stream, E_POINTER for a null out-pointer.
HRESULT KvGenStreamFiler(IStream* i_ipStream, IKvFiler** o_ppFiler);
