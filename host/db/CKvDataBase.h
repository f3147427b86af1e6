// CKvDataBase: the host's drawing database (IKvDataBase), a database object that is its own owner, so that
// the owner chain of every object in the drawing ends at it (IKvDbObject::GetDataBase). It owns its layer
// and line-type tables (SetLayerTable and SetLineTypeTable make it their owner).
//
// Its fields in the record: Name (int32 count of UTF-16 code units, then the units).
#pragma once

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/idl/IKvDataBase.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

#include <string>

class CKvDataBase : public CKvHostObjectRoot,
                    public IDispatchImpl<IKvDataBase>,
                    public CKvHostDbObjectImpl<CKvDataBase> {
public:
    BEGIN_COM_MAP(CKvDataBase)
    COM_INTERFACE_ENTRY(IKvDataBase)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvDataBase)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    struct HostFields {
        std::u16string name;
    };
    HostFields m_Fields;

    static const CLSID& HostClassID();
    static void WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer);
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields);

    // The database is the end of every owner chain.
    HRESULT GetDataBase(IKvDataBase** o_ppDb) override;

    HRESULT get_Name(BSTR* o_pbsName) override;
    HRESULT put_Name(BSTR i_bsName) override;
    HRESULT GetLayerTable(IKvDbObjMgr** o_ppTable) override;
    HRESULT SetLayerTable(IKvDbObjMgr* i_ipTable) override;
    HRESULT GetLineTypeTable(IKvDbObjMgr** o_ppTable) override;
    HRESULT SetLineTypeTable(IKvDbObjMgr* i_ipTable) override;

private:
    HRESULT SetTable(CComPtr<IKvDbObjMgr>& io_Table, IKvDbObjMgr* i_ipTable);

    CComPtr<IKvDbObjMgr> m_ipLayers;
    CComPtr<IKvDbObjMgr> m_ipLineTypes;
};

// The database at the end of the object's owner chain: S_OK and the database, or S_FALSE (null) when an
// object without owner ends the chain or the chain's root is no database. The walk stops after
// kKvMaxOwnerDepth links, so that a cycle of owners cannot hang it.
inline constexpr int kKvMaxOwnerDepth = 1024;
HRESULT KvFindDataBase(IKvDbObject* i_ipObj, IKvDataBase** o_ppDb);
