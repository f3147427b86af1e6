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
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvHostDbData)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbObjMgr)
    END_COM_MAP()

    struct HostFields {};
    HostFields m_Fields;

    static const CLSID& HostClassID();
    static void WriteHostFields(const HostFields&, CKvRecordWriter&) {}
    static bool ReadHostFields(CKvRecordReader&, HostFields&) { return true; }
};
