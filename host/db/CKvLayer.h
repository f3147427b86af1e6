// CKvLayer, the host's layer (IKvLayer), a database object through CKvHostDbObjectImpl; its owner is the
// layer table.
//
// Its fields in the record: Name (int32 count of UTF-16 code units, then the units), Lock, On, Plot (one
// byte each, 1 or 0), LayerColor (int32, -1 or an RGB value), the id value of its line type (int32, 0 for
// none), LineWidth (binary64, finite, not negative). Any other flag byte or value marks the record damaged.
//
// The layer refers to its line type by id: put_LineType takes a line type registered in the identity table
// (CPIDManager::SetSelfPID) or null (E_INVALIDARG for an object without a registered id), and get_LineType
// finds the object registered under the id again (null when none is).
#pragma once

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/idl/IKvLayer.h"
#include "host/kv/CKvHostObjectRoot.h"

#include <string>

class CKvLayer : public CKvHostObjectRoot,
                 public IDispatchImpl<IKvLayer>,
                 public CKvHostDbObjectImpl<CKvLayer> {
public:
    BEGIN_COM_MAP(CKvLayer)
    COM_INTERFACE_ENTRY(IKvLayer)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvLayer)
    END_COM_MAP()

    struct HostFields {
        std::u16string name = u"0";
        bool lock = false;
        bool on = true;
        bool plot = true;
        LONG color = -1;
        LONG lineTypeID = 0;
        double lineWidth = 0.0;
    };
    HostFields m_Fields;

    static const CLSID& HostClassID();
    static void WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer);
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields);

    HRESULT get_Name(BSTR* o_pbsName) override;
    HRESULT put_Name(BSTR i_bsName) override;
    HRESULT get_Lock(VARIANT_BOOL* o_pvbLock) override;
    HRESULT put_Lock(VARIANT_BOOL i_vbLock) override;
    HRESULT get_On(VARIANT_BOOL* o_pvbOn) override;
    HRESULT put_On(VARIANT_BOOL i_vbOn) override;
    HRESULT get_Plot(VARIANT_BOOL* o_pvbPlot) override;
    HRESULT put_Plot(VARIANT_BOOL i_vbPlot) override;
    HRESULT get_LayerColor(LONG* o_plColor) override;
    HRESULT put_LayerColor(LONG i_lColor) override;
    HRESULT get_LineType(IKvDbObject** o_ppLineType) override;
    HRESULT put_LineType(IKvDbObject* i_ipLineType) override;
    HRESULT get_LineWidth(double* o_pdWidth) override;
    HRESULT put_LineWidth(double i_dWidth) override;
};

// Flag fields of host records: one byte, 1 or 0.
void KvWriteFlag(CKvRecordWriter& io_Writer, bool i_bFlag);
bool KvReadFlag(CKvRecordReader& io_Reader, bool& o_bFlag);
// The object registered under the id (with a reference), or null; the id of a registered object, or false.
HRESULT KvFindRegistered(LONG i_lID, IKvDbObject** o_ppObj);
bool KvRegisteredID(IKvDbObject* i_ipObj, LONG& o_lID);
