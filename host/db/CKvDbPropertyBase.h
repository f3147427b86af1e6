// CKvDbPropertyBase: IKvDbProperty as every property object of the host implements it (plain, point and
// enumerated properties derive from it).
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "platform/com/CComVariant.h"

#include <string>

class CKvDbPropertyBase : public IDispatchImpl<IKvDbProperty> {
public:
    HRESULT get_PropName(BSTR* o_pbsName) override;
    HRESULT put_PropName(BSTR i_bsName) override;
    HRESULT get_PropDesc(BSTR* o_pbsDesc) override;
    HRESULT put_PropDesc(BSTR i_bsDesc) override;
    HRESULT get_PropKey(LONG* o_plKey) override;
    HRESULT put_PropKey(LONG i_lKey) override;
    HRESULT get_PropValue(VARIANT* o_pvValue) override;
    HRESULT put_PropValue(VARIANT i_vValue) override;
    HRESULT SetReadOnly(BOOL i_bReadOnly) override;
    HRESULT GetReadOnly(BOOL* o_pbReadOnly) override;
    HRESULT SetDoubleRange(double i_dMin, double i_dMax, BOOL i_bExcludeMin, BOOL i_bExcludeMax) override;
    HRESULT GetDoubleRange(double* o_pdMin, double* o_pdMax, BOOL* o_pbExcludeMin,
                           BOOL* o_pbExcludeMax) override;
    HRESULT IsValueInRange(VARIANT i_vValue, VARIANT_BOOL* o_pvbIn) override;
    HRESULT SetFormatUnit(LONG i_lUnit) override;
    HRESULT GetFormatUnit(LONG* o_plUnit) override;
    HRESULT get_ExtendedData(LONG* o_plData) override;
    HRESULT put_ExtendedData(LONG i_lData) override;

protected:
    CComVariant m_Value;

private:
    std::u16string m_Name;
    std::u16string m_Desc;
    LONG m_lKey = 0;
    bool m_bReadOnly = false;
    bool m_bHasRange = false;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    bool m_bExcludeMin = false;
    bool m_bExcludeMax = false;
    LONG m_lFormatUnit = 0;
    LONG m_lExtendedData = 0;
};

// The number a VARIANT holds (any integer, floating or boolean type, by reference too); false for others.
bool KvVariantNumber(const VARIANT& i_vValue, double& o_dValue);
