// CKvExtDataObj: the host's extension-data record DoExtDataObj (IKvExtDataObj with its value
// IKvExtDataValue).
#pragma once

#include "host/idl/IKvExtData.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/Variant.h"

#include <string>

class CKvExtDataObj : public CKvHostObjectRoot,
                      public IDispatchImpl<IKvExtDataObj>,
                      public IDispatchImpl<IKvExtDataValue> {
public:
    BEGIN_COM_MAP(CKvExtDataObj)
    COM_INTERFACE_ENTRY(IKvExtDataObj)
    COM_INTERFACE_ENTRY(IKvExtDataValue)
    COM_INTERFACE_ENTRY2(IDispatch, IKvExtDataObj)
    END_COM_MAP()

    HRESULT get_Name(BSTR* o_pbsName) override;
    HRESULT put_Name(BSTR i_bsName) override;
    HRESULT Clone(IKvExtDataObj** o_ppObj) override;
    HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;

    HRESULT GetValueType(VARTYPE* o_pvt) override;
    HRESULT SetLongValue(LONG i_lValue) override;
    HRESULT GetLongValue(LONG* o_plValue) override;
    HRESULT SetShortValue(SHORT i_sValue) override;
    HRESULT GetShortValue(SHORT* o_psValue) override;
    HRESULT SetBoolValue(VARIANT_BOOL i_vbValue) override;
    HRESULT GetBoolValue(VARIANT_BOOL* o_pvbValue) override;
    HRESULT SetDoubleValue(double i_dValue) override;
    HRESULT GetDoubleValue(double* o_pdValue) override;
    HRESULT SetStringValue(BSTR i_bsValue) override;
    HRESULT GetStringValue(BSTR* o_pbsValue) override;
    HRESULT ClearValue() override;

    // The record's data, copied by Clone.
    struct Data {
        std::u16string name;
        VARTYPE vt = VT_EMPTY;
        LONG lValue = 0; // VT_I4, VT_I2 and VT_BOOL
        double dValue = 0.0;
        std::u16string text;
    };

private:
    HRESULT SetInt(VARTYPE i_vt, LONG i_lValue);
    // The integer value within [i_lMin, i_lMax] (a boolean as -1 or 0); false for other types or values.
    bool GetInt(LONG i_lMin, LONG i_lMax, LONG& o_lValue) const;

    Data m_Data;
};
