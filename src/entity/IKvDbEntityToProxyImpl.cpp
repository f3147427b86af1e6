#include "src/entity/IKvDbEntityToProxyImpl.h"

#include "host/idl/IKvDbRelation.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvFiler.h"
#include "host/idl/IMatrix.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/StreamIo.h"

namespace {

// Each relation record holds at least its class id.
constexpr ULONGLONG kMinRelationRecord = 16;

} // namespace

namespace pravel::entity {

HRESULT SaveProxyRelationsOf(IKvDbObject* i_ipSelf, IStream* i_ipStream, IKvDataBase* i_ipDb) {
    CComPtr<IKvDbReltnColl> relations;
    ULONG count = 0;
    if (SUCCEEDED(KvCreateDbObject(DoReltnColl, &relations))) {
        i_ipSelf->GetRelations(KVDB_RELATION_TYPE, relations);
        relations->GetCount(&count);
    }
    if (count > static_cast<ULONG>(kMaxProxyRelations))
        return E_FAIL;
    HRESULT hr = KvWriteLong(i_ipStream, static_cast<LONG>(count));
    LONG_PTR pos = 0;
    if (SUCCEEDED(hr) && count > 0)
        relations->GetHeadPosition(&pos);
    for (ULONG written = 0; SUCCEEDED(hr) && written < count; ++written) {
        CComPtr<IKvDbRelation> relation;
        CLSID clsid{};
        hr = pos != 0 ? relations->GetNext(&pos, &relation) : E_FAIL;
        if (SUCCEEDED(hr))
            hr = relation != nullptr ? relation->GetClassID(&clsid) : E_FAIL;
        if (SUCCEEDED(hr))
            hr = KvWriteGuid(i_ipStream, clsid);
        if (SUCCEEDED(hr))
            hr = relation->Save(nullptr, i_ipStream, i_ipDb);
    }
    return hr;
}

HRESULT LoadProxyRelationsFrom(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    LONG count = 0;
    HRESULT hr = KvReadLong(i_ipStream, count);
    if (FAILED(hr) || count <= 0)
        return hr;
    ULONGLONG at = 0, remaining = 0;
    hr = pravel::com::StreamPosition(i_ipStream, at, remaining);
    if (FAILED(hr))
        return hr;
    if (count > kMaxProxyRelations || static_cast<ULONGLONG>(count) * kMinRelationRecord > remaining)
        return E_FAIL;
    for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
        CLSID clsid{};
        CComPtr<IKvDbRelation> relation;
        hr = KvReadGuid(i_ipStream, clsid);
        if (SUCCEEDED(hr))
            hr = KvCreateByClsid(clsid, &relation);
        if (SUCCEEDED(hr))
            hr = relation->Load(nullptr, i_ipStream, i_ipDb);
    }
    return hr;
}

HRESULT SaveProxyDispDataOf(IKvDbEntity* i_ipSelf, IStream* i_ipStream, IKvDataBase* i_ipDb) {
    CComPtr<IKvDispData> disp;
    i_ipSelf->GetDispData(&disp);
    if (disp == nullptr)
        return KvWriteByte(i_ipStream, 0);
    CLSID clsid{};
    HRESULT hr = disp->GetClassID(&clsid);
    if (SUCCEEDED(hr))
        hr = KvWriteByte(i_ipStream, 1);
    if (SUCCEEDED(hr))
        hr = KvWriteGuid(i_ipStream, clsid);
    return FAILED(hr) ? hr : disp->Save(nullptr, i_ipStream, i_ipDb);
}

HRESULT LoadProxyDispDataFrom(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    BYTE flag = 0;
    HRESULT hr = KvReadByte(i_ipStream, flag);
    if (FAILED(hr) || flag != 1)
        return hr;
    CLSID clsid{};
    CComPtr<IKvDispData> disp;
    hr = KvReadGuid(i_ipStream, clsid);
    if (SUCCEEDED(hr))
        hr = KvCreateByClsid(clsid, &disp);
    return FAILED(hr) ? hr : disp->Load(nullptr, i_ipStream, i_ipDb);
}

HRESULT LoadProxyTrailerFrom(IStream* i_ipStream, IMatrix** o_ppMat) {
    *o_ppMat = nullptr;
    BYTE trailer = 0;
    HRESULT hr = KvReadByte(i_ipStream, trailer);
    if (FAILED(hr) || trailer != 1)
        return hr;
    CComPtr<IKvFiler> filer;
    if (FAILED(i_ipStream->QueryInterface(uuidof<IKvFiler>(), reinterpret_cast<void**>(&filer)))) {
        CComPtr<IUnknown> made;
        if (CKvGlobalData::GenIStreamFiler(i_ipStream, &made))
            made.QueryInterface(&filer);
    }
    if (filer == nullptr)
        return E_NOINTERFACE;
    CComPtr<IMatrix> mat;
    hr = KvCreateMathObject(MoMatrix, &mat);
    if (SUCCEEDED(hr))
        hr = mat->Load(filer);
    if (SUCCEEDED(hr))
        *o_ppMat = mat.Detach();
    return hr;
}

} // namespace pravel::entity
