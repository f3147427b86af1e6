// CKvTxtStyleTable: the host's text style table (IKvDbObjMgr over text styles), a database object without
// fields of its own (its record holds the header and an empty data block; the styles save themselves). The
// text's property sheet shows a text's style as its place in this table.
#pragma once

#include "host/db/CKvDbObjMgrImpl.h"
#include "host/db/CKvHostDbObjectImpl.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/Guid.h"

inline constexpr CLSID CLSID_KvTxtStyleTable =
    pravel::com::GuidLiteral("{5D0B3C61-8E7A-4F1B-9C55-2A7E9B4D1F08}");

// Hands out a new table as IUnknown with one reference; refuses an outer unknown.
HRESULT KvCreateTxtStyleTable(IUnknown* i_ipOuter, IUnknown** o_ppObj);

class CKvTxtStyleTable : public CKvHostObjectRoot,
                         public CKvHostDbObjectImpl<CKvTxtStyleTable>,
                         public CKvDbObjMgrImpl<CKvTxtStyleTable> {
public:
    BEGIN_COM_MAP(CKvTxtStyleTable)
    COM_INTERFACE_ENTRY(IKvDbObjMgr)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvDbObjMgr)
    END_COM_MAP()

    static const CLSID& HostClassID();
};
