// CKvExtDataMgr: the host's extension-data manager DoExtDataMgr (IKvExtDataMgr), the collections of one
// object by application id. Limits of its record: kMaxCollections collections of kMaxRecords records.
#pragma once

#include "host/idl/IKvExtData.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

#include <vector>

class CKvExtDataMgr : public CKvHostObjectRoot, public IDispatchImpl<IKvExtDataMgr> {
public:
    BEGIN_COM_MAP(CKvExtDataMgr)
    COM_INTERFACE_ENTRY(IKvExtDataMgr)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    static constexpr LONG kMaxCollections = 1024;
    static constexpr LONG kMaxRecords = 1 << 16;

    HRESULT CreateKvExtDataCollection(GUID i_AppId, IKvExtDataCollection** o_ppColl) override;
    HRESULT RemoveKvExtDataCollection(GUID i_AppId) override;
    HRESULT GetKvExtDataCollection(GUID i_AppId, IKvExtDataCollection** o_ppColl) override;
    HRESULT GetCollectionCount(LONG* o_plCount) override;
    HRESULT GetAppIDAt(LONG i_lIndex, GUID* o_pAppId) override;
    HRESULT RemoveAll() override;
    HRESULT Clone(IKvExtDataMgr** o_ppMgr) override;
    HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;

private:
    struct Entry {
        GUID appId;
        CComPtr<IKvExtDataCollection> coll;
    };
    using Entries = std::vector<Entry>;

    Entries::iterator FindApp(const GUID& i_AppId);
    static HRESULT LoadEntries(IStream* i_ipStream, Entries& o_Entries);

    Entries m_Entries;
};
