// CKvBlockInsert: a block insertion of the host (InsertedObject, IKvScaledObject), a database object through
// CKvHostDbObjectImpl that places a block's contents in the drawing by its matrix. The scale it reports is
// the matrix's (IMatrix::GetScale). A new insertion has the identity matrix.
//
// Its fields in the record: the 16 elements of the matrix, row by row (binary64 each); a matrix that is not
// finite or cannot be inverted marks the record damaged.
#pragma once

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/idl/InsertedObject.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/CMatrix.h"

class CKvBlockInsert : public CKvHostObjectRoot,
                       public IDispatchImpl<InsertedObject>,
                       public IDispatchImpl<IKvScaledObject>,
                       public CKvHostDbObjectImpl<CKvBlockInsert> {
public:
    BEGIN_COM_MAP(CKvBlockInsert)
    COM_INTERFACE_ENTRY(InsertedObject)
    COM_INTERFACE_ENTRY(IKvScaledObject)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(InsertedObject)
    END_COM_MAP()

    struct HostFields {
        CMatrix mat;
    };
    HostFields m_Fields;

    static const CLSID& HostClassID();
    static void WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer);
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields);

    HRESULT GetMatrix(IMatrix** o_ppMat) override;
    HRESULT GetInsertPt(IXYZ** o_ppPt) override;
    HRESULT SetMatrix(IMatrix* i_ipMat) override;
    HRESULT GetScale(double* o_pdScale) override;
};
