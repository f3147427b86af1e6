// CKvLineType, the host's line type (IKvLineType), a database object through CKvHostDbObjectImpl; its owner
// is the line-type table.
//
// Its fields in the record: Name, Description (each int32 count of UTF-16 code units, then the units), the
// dash count (int32, 0..kMaxDashes) and the dashes (binary64 each, finite).
#pragma once

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/idl/IKvLineType.h"
#include "host/kv/CKvHostObjectRoot.h"

#include <string>
#include <vector>

class CKvLineType : public CKvHostObjectRoot,
                    public IDispatchImpl<IKvLineType>,
                    public CKvHostDbObjectImpl<CKvLineType> {
public:
    BEGIN_COM_MAP(CKvLineType)
    COM_INTERFACE_ENTRY(IKvLineType)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvLineType)
    END_COM_MAP()

    struct HostFields {
        std::u16string name = u"Continuous";
        std::u16string description;
        std::vector<double> dashes;
    };
    HostFields m_Fields;

    static const CLSID& HostClassID();
    static void WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer);
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields);

    HRESULT get_Name(BSTR* o_pbsName) override;
    HRESULT put_Name(BSTR i_bsName) override;
    HRESULT get_Description(BSTR* o_pbsDesc) override;
    HRESULT put_Description(BSTR i_bsDesc) override;
    HRESULT SetDashes(LONG i_lCount, const double* i_pdDashes) override;
    HRESULT GetDashCount(LONG* o_plCount) override;
    HRESULT GetDash(LONG i_lIndex, double* o_pdDash) override;
};
