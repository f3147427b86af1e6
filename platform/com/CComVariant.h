// CComVariant, a VARIANT that owns its value, in the shape of the ATL class: typed construction and
// assignment, copying, conversion, comparison, and the ATL stream form.
//
// Allocation failures in constructors and assignments leave VT_ERROR with the error code and raise
// CAtlException, as ATL does. The layout is exactly a VARIANT.
#pragma once

#include "platform/com/CComBSTR.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Stream.h"
#include "platform/com/Variant.h"

class CComVariant : public VARIANT {
public:
    CComVariant() noexcept { VariantInit(this); }
    ~CComVariant() { Clear(); }

    CComVariant(const VARIANT& varSrc);
    CComVariant(const CComVariant& varSrc);
    CComVariant(CComVariant&& varSrc) noexcept;
    CComVariant(LPCOLESTR lpszSrc);
    CComVariant(const CComBSTR& bstrSrc);
    CComVariant(bool bSrc) noexcept { Init(VT_BOOL, &VARIANT::boolVal, bSrc ? VARIANT_TRUE : VARIANT_FALSE); }
    // VT_I4, VT_INT or VT_ERROR; any other type gives VT_ERROR with E_INVALIDARG.
    CComVariant(LONG nSrc, VARTYPE vtSrc = VT_I4) noexcept;
    // VT_UI4 or VT_UINT; any other type gives VT_ERROR with E_INVALIDARG.
    CComVariant(ULONG nSrc, VARTYPE vtSrc = VT_UI4) noexcept;
    CComVariant(BYTE nSrc) noexcept { Init(VT_UI1, &VARIANT::bVal, nSrc); }
    CComVariant(CHAR cSrc) noexcept { Init(VT_I1, &VARIANT::cVal, cSrc); }
    CComVariant(SHORT nSrc) noexcept { Init(VT_I2, &VARIANT::iVal, nSrc); }
    CComVariant(USHORT nSrc) noexcept { Init(VT_UI2, &VARIANT::uiVal, nSrc); }
    CComVariant(LONGLONG nSrc) noexcept { Init(VT_I8, &VARIANT::llVal, nSrc); }
    CComVariant(ULONGLONG nSrc) noexcept { Init(VT_UI8, &VARIANT::ullVal, nSrc); }
    CComVariant(float fltSrc) noexcept { Init(VT_R4, &VARIANT::fltVal, fltSrc); }
    // VT_R8 or VT_DATE; any other type gives VT_ERROR with E_INVALIDARG.
    CComVariant(double dblSrc, VARTYPE vtSrc = VT_R8) noexcept;
    CComVariant(CY cySrc) noexcept { Init(VT_CY, &VARIANT::cyVal, cySrc); }
    CComVariant(IDispatch* pSrc) noexcept;
    CComVariant(IUnknown* pSrc) noexcept;
    // VT_ARRAY with the array's element type, holding a copy of the array.
    CComVariant(const SAFEARRAY* pSrc);

    CComVariant& operator=(const CComVariant& varSrc);
    CComVariant& operator=(CComVariant&& varSrc) noexcept;
    CComVariant& operator=(const VARIANT& varSrc);
    CComVariant& operator=(LPCOLESTR lpszSrc);
    CComVariant& operator=(const CComBSTR& bstrSrc);
    CComVariant& operator=(bool bSrc) noexcept {
        return Assign(VT_BOOL, &VARIANT::boolVal, bSrc ? VARIANT_TRUE : VARIANT_FALSE);
    }
    CComVariant& operator=(LONG nSrc) noexcept { return Assign(VT_I4, &VARIANT::lVal, nSrc); }
    CComVariant& operator=(ULONG nSrc) noexcept { return Assign(VT_UI4, &VARIANT::ulVal, nSrc); }
    CComVariant& operator=(BYTE nSrc) noexcept { return Assign(VT_UI1, &VARIANT::bVal, nSrc); }
    CComVariant& operator=(CHAR cSrc) noexcept { return Assign(VT_I1, &VARIANT::cVal, cSrc); }
    CComVariant& operator=(SHORT nSrc) noexcept { return Assign(VT_I2, &VARIANT::iVal, nSrc); }
    CComVariant& operator=(USHORT nSrc) noexcept { return Assign(VT_UI2, &VARIANT::uiVal, nSrc); }
    CComVariant& operator=(LONGLONG nSrc) noexcept { return Assign(VT_I8, &VARIANT::llVal, nSrc); }
    CComVariant& operator=(ULONGLONG nSrc) noexcept { return Assign(VT_UI8, &VARIANT::ullVal, nSrc); }
    CComVariant& operator=(float fltSrc) noexcept { return Assign(VT_R4, &VARIANT::fltVal, fltSrc); }
    CComVariant& operator=(double dblSrc) noexcept { return Assign(VT_R8, &VARIANT::dblVal, dblSrc); }
    CComVariant& operator=(CY cySrc) noexcept { return Assign(VT_CY, &VARIANT::cyVal, cySrc); }
    CComVariant& operator=(IDispatch* pSrc);
    CComVariant& operator=(IUnknown* pSrc);
    CComVariant& operator=(const SAFEARRAY* pSrc);

    // Same type and same value: strings as VarBstrCmp, numbers by value, interfaces, arrays and references by
    // pointer; VT_EMPTY equals VT_EMPTY and VT_NULL equals VT_NULL.
    bool operator==(const VARIANT& varSrc) const noexcept;
    bool operator==(const CComVariant& varSrc) const noexcept {
        return *this == static_cast<const VARIANT&>(varSrc);
    }

    HRESULT Clear() { return VariantClear(this); }
    HRESULT Copy(const VARIANT* pSrc) { return VariantCopy(this, pSrc); }
    // Takes over the value of pSrc, which becomes VT_EMPTY.
    HRESULT Attach(VARIANT* pSrc);
    // Hands the value to pDest (cleared first); this variant becomes VT_EMPTY.
    HRESULT Detach(VARIANT* pDest);
    // Converts pSrc (this variant when null) to vtNew in place, with VariantChangeType.
    HRESULT ChangeType(VARTYPE vtNew, const VARIANT* pSrc = nullptr);

    // The ATL stream form: the type as 2 little-endian bytes, then the value: 1, 2, 4 or 8 little-endian
    // bytes for the fixed-size types (VT_I1 to VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE,
    // VT_BOOL, VT_ERROR), the CComBSTR form for VT_BSTR, nothing for VT_EMPTY and VT_NULL. Interfaces are not
    // persisted here (E_NOTIMPL); other types give DISP_E_BADVARTYPE. Nothing is written when the value
    // cannot be.
    HRESULT WriteToStream(IStream* pStream) const;
    // Clears the variant and reads one value; with vtExpected other than VT_EMPTY a value of another type
    // fails with E_FAIL. A failure leaves the variant VT_EMPTY and the stream where it was.
    HRESULT ReadFromStream(IStream* pStream, VARTYPE vtExpected = VT_EMPTY);

private:
    // Copies a value this variant does not own yet; on failure VT_ERROR with the code, and CAtlException.
    void InternalCopy(const VARIANT* pSrc);
    // Holds the new string, or on an allocation failure VT_ERROR with E_OUTOFMEMORY and CAtlException.
    CComVariant& AssignBstr(BSTR copy, bool failed);
    void SetError(HRESULT hr) noexcept;
    template <class T>
    void Init(VARTYPE tag, T VARIANT::*member, T value) noexcept {
        VariantInit(this);
        vt = tag;
        this->*member = value;
    }
    template <class T>
    CComVariant& Assign(VARTYPE tag, T VARIANT::*member, T value) noexcept {
        Clear();
        vt = tag;
        this->*member = value;
        return *this;
    }
};

static_assert(sizeof(CComVariant) == sizeof(VARIANT));
