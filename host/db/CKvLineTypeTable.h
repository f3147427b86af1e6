// CKvLineTypeTable: the host's line-type table (IKvDbObjMgr over line types, and LineTypeTable with the line
// types it supplies for generated pieces), a database object without fields of its own. The supplied line
// types are held with a reference and are not part of its record.
#pragma once

#include "host/db/CKvDbObjMgrImpl.h"
#include "host/db/CKvHostDbObjectImpl.h"
#include "host/idl/IKvLineType.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvLineTypeTable : public CKvHostObjectRoot,
                         public CKvHostDbObjectImpl<CKvLineTypeTable>,
                         public CKvDbObjMgrImpl<CKvLineTypeTable>,
                         public IDispatchImpl<LineTypeTable> {
public:
    BEGIN_COM_MAP(CKvLineTypeTable)
    COM_INTERFACE_ENTRY(IKvDbObjMgr)
    COM_INTERFACE_ENTRY(LineTypeTable)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvDbObjMgr)
    END_COM_MAP()

    static const CLSID& HostClassID();

    HRESULT SetPieceLineType(IKvDbObject* i_ipLineType) override;
    HRESULT SetDashedLineType(IKvDbObject* i_ipLineType) override;
    HRESULT GetPieceLineType(IKvDbObject** o_ppLineType) override;
    HRESULT GetDashedLineType(IKvDbObject** o_ppLineType) override;

private:
    CComPtr<IKvDbObject> m_ipPiece;
    CComPtr<IKvDbObject> m_ipDashed;
};
