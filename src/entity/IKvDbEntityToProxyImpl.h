// IKvDbEntityToProxyImpl<T>, the entity base of the sixteen proxy-capable classes: object type 3, header flag
// byte 3 with the class's own class id (never a wrapper's), and DbProxyRecord after the data block, a
// class-independent copy of the entity's relations, attribute data and display data under the fixed proxy
// class id, for hosts that do not know the class:
//
//   proxy class id     16 bytes   ProxyClassId {0FBB54E7-FC10-4B09-9499-924097C3BF94} as stored
//   relation count     int32      the entity's relations of type 0x40000
//   relations          repeated   each: its class id (16 bytes), its own record
//   fixed fields       int16, int32, int32   as stored (0, 1, 0xF000FE00 for a new entity)
//   attribute data     record     the attribute data's own record (it also stands in DbEntityCommonData)
//   display flag       byte       1 when display data follows, else 0
//   display class id   16 bytes   after flag 1: the display data's class id
//   display data       record     after flag 1: its own record
//   trailer            byte       0 as written here; 1: a matrix record (the host matrix's own, through the
//                                 host filer) follows, by which the entity is transformed when read
//
// Reading checks every field. The stored relations and display data are read through new objects of their
// stored class ids and then dropped (the entity keeps its own); a class id that can be made neither through
// the host factory nor through COM leaves the rest of the record unreadable, and the load fails with that
// error. At most kMaxProxyRelations relations are read.
#pragma once

#include "host/idl/IMatrix.h"
#include "src/entity/IKvDbEntityImpl.h"

inline constexpr CLSID ProxyClassId = pravel::com::GuidLiteral("{0FBB54E7-FC10-4B09-9499-924097C3BF94}");

namespace pravel::entity {

inline constexpr LONG kMaxProxyRelations = 1 << 16;

HRESULT SaveProxyRelationsOf(IKvDbObject* i_ipSelf, IStream* i_ipStream, IKvDataBase* i_ipDb);
HRESULT LoadProxyRelationsFrom(IStream* i_ipStream, IKvDataBase* i_ipDb);
HRESULT SaveProxyDispDataOf(IKvDbEntity* i_ipSelf, IStream* i_ipStream, IKvDataBase* i_ipDb);
HRESULT LoadProxyDispDataFrom(IStream* i_ipStream, IKvDataBase* i_ipDb);
// The trailer's transform, read into o_ppMat (null when the trailer carries none); the caller applies it.
HRESULT LoadProxyTrailerFrom(IStream* i_ipStream, IMatrix** o_ppMat);

} // namespace pravel::entity

template <class T>
class IKvDbEntityToProxyImpl : public IKvDbEntityImpl<T> {
public:
    HRESULT GetObjectType(BYTE* o_pbyType) override { return this->Out(o_pbyType, BYTE(3)); }

    HRESULT WriteHeader(IStream* i_ipStream) override {
        return KvWriteDbObjectHeader(i_ipStream, this->HeaderOfSelf(KVDB_HEADER_PROXY));
    }
    HRESULT SaveProxyData(IStorage*, IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        HRESULT hr = KvWriteGuid(i_ipStream, m_ProxyClassId);
        if (SUCCEEDED(hr))
            hr = SaveProxyRelations(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvWriteShort(i_ipStream, m_sProxyField1);
        if (SUCCEEDED(hr))
            hr = KvWriteLong(i_ipStream, m_lProxyField2);
        if (SUCCEEDED(hr))
            hr = KvWriteLong(i_ipStream, static_cast<LONG>(m_ulProxyField3));
        if (SUCCEEDED(hr))
            hr = SaveProxyAttData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = SaveProxyDispData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = SaveProxyTrailer(i_ipStream, i_ipDb);
        return hr;
    }
    // The proxy members take the stored values only when the whole record was read.
    HRESULT LoadProxyData(IStorage*, IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        GUID clsid{};
        SHORT field1 = 0;
        LONG field2 = 0, field3 = 0;
        HRESULT hr = KvReadGuid(i_ipStream, clsid);
        if (SUCCEEDED(hr))
            hr = LoadProxyRelations(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvReadShort(i_ipStream, field1);
        if (SUCCEEDED(hr))
            hr = KvReadLong(i_ipStream, field2);
        if (SUCCEEDED(hr))
            hr = KvReadLong(i_ipStream, field3);
        if (SUCCEEDED(hr))
            hr = LoadProxyAttData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = LoadProxyDispData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = LoadProxyTrailer(i_ipStream, i_ipDb);
        if (FAILED(hr))
            return hr;
        this->m_LoadCommit.Defer([this, clsid, field1, field2, field3] {
            m_ProxyClassId = clsid;
            m_sProxyField1 = field1;
            m_lProxyField2 = field2;
            m_ulProxyField3 = static_cast<ULONG>(field3);
        });
        return S_OK;
    }

    // The eight operations the proxy base adds, in the order of the original's virtual table.
    virtual HRESULT SaveProxyRelations(IStream* i_ipStream, IKvDataBase* i_ipDb) {
        return pravel::entity::SaveProxyRelationsOf(this->Self(), i_ipStream, i_ipDb);
    }
    virtual HRESULT LoadProxyRelations(IStream* i_ipStream, IKvDataBase* i_ipDb) {
        return pravel::entity::LoadProxyRelationsFrom(i_ipStream, i_ipDb);
    }
    virtual HRESULT SaveProxyAttData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
        return this->m_ipAttData == nullptr ? E_UNEXPECTED
                                            : this->m_ipAttData->Save(nullptr, i_ipStream, i_ipDb);
    }
    virtual HRESULT LoadProxyAttData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
        return KvLoadSubObject<IKvAttribData>(this->m_ipAttData, i_ipStream, i_ipDb, this->m_LoadCommit);
    }
    virtual HRESULT SaveProxyDispData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
        return pravel::entity::SaveProxyDispDataOf(this->Entity(), i_ipStream, i_ipDb);
    }
    virtual HRESULT LoadProxyDispData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
        return pravel::entity::LoadProxyDispDataFrom(i_ipStream, i_ipDb);
    }
    virtual HRESULT SaveProxyTrailer(IStream* i_ipStream, IKvDataBase*) { return KvWriteByte(i_ipStream, 0); }
    virtual HRESULT LoadProxyTrailer(IStream* i_ipStream, IKvDataBase*) {
        CComPtr<IMatrix> mat;
        const HRESULT hr = pravel::entity::LoadProxyTrailerFrom(i_ipStream, &mat);
        if (SUCCEEDED(hr) && mat != nullptr)
            this->m_LoadCommit.Defer([this, mat] { this->Entity()->Trans(mat); });
        return hr;
    }

protected:
    CLSID m_ProxyClassId = ProxyClassId;
    SHORT m_sProxyField1 = 0;
    LONG m_lProxyField2 = 1;
    ULONG m_ulProxyField3 = 0xF000FE00;
};
