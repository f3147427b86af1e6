// CKvLayerTable: the host's layer table (IKvDbObjMgr over layers), a database object without fields of its
// own (its record holds the header and an empty data block; the layers save themselves).
#pragma once

#include "host/db/CKvDbObjMgrImpl.h"
#include "host/db/CKvHostDbObjectImpl.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvLayerTable : public CKvHostObjectRoot,
                      public CKvHostDbObjectImpl<CKvLayerTable>,
                      public CKvDbObjMgrImpl<CKvLayerTable> {
public:
    BEGIN_COM_MAP(CKvLayerTable)
    COM_INTERFACE_ENTRY(IKvDbObjMgr)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvDbObjMgr)
    END_COM_MAP()

    static const CLSID& HostClassID();
};
