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

    HRESULT SetPieceLineType(IKvDbObject* i_ipLineType) override;
    HRESULT SetDashedLineType(IKvDbObject* i_ipLineType) override;
    HRESULT GetPieceLineType(IKvDbObject** o_ppLineType) override;
    HRESULT GetDashedLineType(IKvDbObject** o_ppLineType) override;

private:
    CComPtr<IKvDbObject> m_ipPiece;
    CComPtr<IKvDbObject> m_ipDashed;
};
