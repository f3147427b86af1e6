/*
 * Stores the attributes of a property and tells whether a value lies within its numeric range. The
 * value is copied on the way in and out through VariantCopy. The range and the read-only flag are
 * kept for callers to ask about; put_PropValue consults neither.
 */
#include "host/db/CKvDbPropertyBase.h"

#include "host/db/KvHostRecord.h"

#include <cmath>

// Resolves a by-reference VARIANT first, then admits only the listed types before converting to
// double. Without that list, ChangeType could also turn numeric text into a number. On false,
// o_dValue is left as it was.
bool KvVariantNumber(const VARIANT& i_vValue, double& o_dValue) {
    CComVariant value;
    if (FAILED(VariantCopyInd(&value, &i_vValue)))
        return false;
    switch (value.vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
        break;
    default:
        return false;
    }
    if (FAILED(value.ChangeType(VT_R8)))
        return false;
    o_dValue = value.dblVal;
    return true;
}

HRESULT CKvDbPropertyBase::get_PropName(BSTR* o_pbsName) {
    return KvGetText(m_Name, o_pbsName);
}

HRESULT CKvDbPropertyBase::put_PropName(BSTR i_bsName) {
    return KvPutText(m_Name, i_bsName);
}

HRESULT CKvDbPropertyBase::get_PropDesc(BSTR* o_pbsDesc) {
    return KvGetText(m_Desc, o_pbsDesc);
}

HRESULT CKvDbPropertyBase::put_PropDesc(BSTR i_bsDesc) {
    return KvPutText(m_Desc, i_bsDesc);
}

HRESULT CKvDbPropertyBase::get_PropKey(LONG* o_plKey) {
    if (o_plKey == nullptr)
        return E_POINTER;
    *o_plKey = m_lKey;
    return S_OK;
}

HRESULT CKvDbPropertyBase::put_PropKey(LONG i_lKey) {
    m_lKey = i_lKey;
    return S_OK;
}

HRESULT CKvDbPropertyBase::get_PropValue(VARIANT* o_pvValue) {
    if (o_pvValue == nullptr)
        return E_POINTER;
    // VariantCopy clears its target first, so the caller's possibly uninitialised VARIANT is made
    // empty here. Anything it held before is not released.
    VariantInit(o_pvValue);
    return VariantCopy(o_pvValue, &m_Value);
}

HRESULT CKvDbPropertyBase::put_PropValue(VARIANT i_vValue) {
    // The copy goes to a local first, so a failed one leaves the old value in place.
    CComVariant value;
    const HRESULT hr = VariantCopy(&value, &i_vValue);
    if (FAILED(hr))
        return hr;
    m_Value = std::move(value);
    return S_OK;
}

HRESULT CKvDbPropertyBase::SetReadOnly(BOOL i_bReadOnly) {
    m_bReadOnly = i_bReadOnly != 0;
    return S_OK;
}

// True is reported as -1, so callers should test for non-zero rather than compare with TRUE.
HRESULT CKvDbPropertyBase::GetReadOnly(BOOL* o_pbReadOnly) {
    if (o_pbReadOnly == nullptr)
        return E_POINTER;
    *o_pbReadOnly = m_bReadOnly ? -1 : 0;
    return S_OK;
}

HRESULT CKvDbPropertyBase::SetDoubleRange(double i_dMin, double i_dMax, BOOL i_bExcludeMin,
                                          BOOL i_bExcludeMax) {
    // Equal bounds are accepted. If one end is then excluded no value fits, as v > 5 and v <= 5
    // cannot both hold.
    if (!std::isfinite(i_dMin) || !std::isfinite(i_dMax) || i_dMin > i_dMax)
        return E_INVALIDARG;
    m_bHasRange = true;
    m_dMin = i_dMin;
    m_dMax = i_dMax;
    m_bExcludeMin = i_bExcludeMin != 0;
    m_bExcludeMax = i_bExcludeMax != 0;
    return S_OK;
}

HRESULT CKvDbPropertyBase::GetDoubleRange(double* o_pdMin, double* o_pdMax, BOOL* o_pbExcludeMin,
                                          BOOL* o_pbExcludeMax) {
    // Without a range the outputs are not written, so callers must look for S_FALSE before reading
    // them. Outputs that are not wanted may be null.
    if (!m_bHasRange)
        return S_FALSE;
    if (o_pdMin != nullptr)
        *o_pdMin = m_dMin;
    if (o_pdMax != nullptr)
        *o_pdMax = m_dMax;
    if (o_pbExcludeMin != nullptr)
        *o_pbExcludeMin = m_bExcludeMin ? TRUE : FALSE;
    if (o_pbExcludeMax != nullptr)
        *o_pbExcludeMax = m_bExcludeMax ? TRUE : FALSE;
    return S_OK;
}

HRESULT CKvDbPropertyBase::IsValueInRange(VARIANT i_vValue, VARIANT_BOOL* o_pvbIn) {
    if (o_pvbIn == nullptr)
        return E_POINTER;
    double v = 0.0;
    bool in = true;
    // With no range set, every value passes, text included. With a range of 0 to 10 and the
    // minimum excluded, 0 and text are out, while 0.5 and 10 are in.
    if (m_bHasRange) {
        in = KvVariantNumber(i_vValue, v) && std::isfinite(v);
        in = in && (m_bExcludeMin ? v > m_dMin : v >= m_dMin);
        in = in && (m_bExcludeMax ? v < m_dMax : v <= m_dMax);
    }
    *o_pvbIn = in ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvDbPropertyBase::SetFormatUnit(LONG i_lUnit) {
    m_lFormatUnit = i_lUnit;
    return S_OK;
}

HRESULT CKvDbPropertyBase::GetFormatUnit(LONG* o_plUnit) {
    if (o_plUnit == nullptr)
        return E_POINTER;
    *o_plUnit = m_lFormatUnit;
    return S_OK;
}

HRESULT CKvDbPropertyBase::get_ExtendedData(LONG* o_plData) {
    if (o_plData == nullptr)
        return E_POINTER;
    *o_plData = m_lExtendedData;
    return S_OK;
}

HRESULT CKvDbPropertyBase::put_ExtendedData(LONG i_lData) {
    m_lExtendedData = i_lData;
    return S_OK;
}
