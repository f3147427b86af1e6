#include "host/db/CKvHostDbObjectImpl.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/kv/CKvGlobalData.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"

namespace {

constexpr ULONG kHeaderBytes = 25;
constexpr ULONG kLengthBytes = 4;
constexpr BYTE kHeaderFlag = 1;

} // namespace

HRESULT KvSaveHostRecord(IStream* i_ipStream, const CLSID& i_Clsid, const PID& i_Self, const PID* i_pOwner,
                         const CKvRecordWriter& i_Fields) {
    CKvRecordWriter w;
    w.Guid(i_Clsid);
    w.I32(i_Self.m_lID);
    w.I32(i_pOwner != nullptr ? i_pOwner->m_lID : 0);
    w.U8(kHeaderFlag);
    w.I32(static_cast<LONG>(i_Fields.Data().size()));
    w.Bytes(i_Fields.Data());
    return w.WriteTo(i_ipStream);
}

HRESULT KvLoadHostRecord(CKvStreamRecordIn& io_In, const CLSID& i_Clsid, std::vector<BYTE>& o_Data) {
    std::vector<BYTE> head;
    HRESULT hr = io_In.ReadFixed(head, kHeaderBytes + kLengthBytes);
    if (FAILED(hr))
        return hr;
    CKvRecordReader r(head);
    GUID clsid{};
    BYTE flag = 0;
    LONG length = 0;
    r.Guid(clsid);
    r.Skip(8); // the id values are the host's to restore
    r.U8(flag);
    r.I32(length);
    if (clsid != i_Clsid || flag != kHeaderFlag || length < 0 ||
        static_cast<ULONG>(length) > kKvMaxRecordDataBytes)
        return io_In.Fail(E_FAIL);
    o_Data.clear();
    hr = io_In.Read(o_Data, static_cast<ULONG>(length));
    return FAILED(hr) ? io_In.Fail(hr) : S_OK;
}

HRESULT KvCreateDbObjectByClsid(const CLSID& i_Clsid, IKvDbObject** o_ppObj) {
    *o_ppObj = nullptr;
    CComPtr<IUnknown> obj;
    HRESULT hr = E_FAIL;
    if (IKvClassFactoryList* factory = CKvGlobalData::PeekCCFL())
        hr = factory->CreateByClsid(i_Clsid, nullptr, &obj);
    if (!obj)
        hr = CoCreateInstance(i_Clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IUnknown,
                              reinterpret_cast<void**>(&obj));
    if (FAILED(hr))
        return hr;
    return obj->QueryInterface(o_ppObj);
}

bool KvIsSameObject(IUnknown* i_ipA, IUnknown* i_ipB) {
    return KvIsSameUnknown(i_ipA, i_ipB);
}
