// VARIANT, the tagged value of OLE automation: type codes, the structure and its accessor macros, the
// argument structures of IDispatch::Invoke, and VariantInit, VariantClear, VariantCopy, VariantCopyInd and
// VariantChangeType(Ex).
//
// Conversions follow the original platform's rules, always in the "C" locale whatever the process locale is:
//  - doubles and currency round to integers half to even; a value outside the target's range (NaN included)
//    gives DISP_E_OVERFLOW; DATE values stay within the years 100 to 9999;
//  - VARIANT_TRUE is -1: all bits set in an unsigned target, "True" as a string; any non-zero number is true;
//  - strings parse as [+|-]digits[.digits][e[+|-]digits] with blanks around them, exactly (the decimal
//    value decides rounding, not a double); "True", "False", "#TRUE#" and "#FALSE#" in any case are booleans;
//  - doubles format as %G with 15 significant digits ("0.1", "1E+20", "100"), floats with 7, currency with up
//    to four decimals; VT_EMPTY is 0, false or the empty string;
//  - VT_NULL converts only to VT_NULL and VT_EMPTY; any value but an array converts to VT_EMPTY;
//  - interfaces convert only to their own type, and VT_DISPATCH to VT_UNKNOWN through QueryInterface.
// Not converted here (DISP_E_TYPEMISMATCH): VT_DECIMAL, VT_ERROR to or from other types, dates to or from
// strings, and an IDispatch's value property. The destination is left untouched when a conversion fails, and
// it may be the source.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Types.h"
#include "platform/com/Unknown.h"

struct IDispatch;
struct SAFEARRAY;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_RESERVED = 0x8000,
    VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
using LPVARIANTARG = VARIANT*;

#define V_VT(X) ((X)->vt)
#define V_ISBYREF(X) (V_VT(X) & VT_BYREF)
#define V_ISARRAY(X) (V_VT(X) & VT_ARRAY)
#define V_I1(X) ((X)->cVal)
#define V_UI1(X) ((X)->bVal)
#define V_I2(X) ((X)->iVal)
#define V_UI2(X) ((X)->uiVal)
#define V_I4(X) ((X)->lVal)
#define V_UI4(X) ((X)->ulVal)
#define V_I8(X) ((X)->llVal)
#define V_UI8(X) ((X)->ullVal)
#define V_INT(X) ((X)->intVal)
#define V_UINT(X) ((X)->uintVal)
#define V_R4(X) ((X)->fltVal)
#define V_R8(X) ((X)->dblVal)
#define V_CY(X) ((X)->cyVal)
#define V_DATE(X) ((X)->date)
#define V_BSTR(X) ((X)->bstrVal)
#define V_BOOL(X) ((X)->boolVal)
#define V_ERROR(X) ((X)->scode)
#define V_UNKNOWN(X) ((X)->punkVal)
#define V_DISPATCH(X) ((X)->pdispVal)
#define V_ARRAY(X) ((X)->parray)
#define V_BYREF(X) ((X)->byref)
#define V_I4REF(X) ((X)->plVal)
#define V_R8REF(X) ((X)->pdblVal)
#define V_BSTRREF(X) ((X)->pbstrVal)
#define V_VARIANTREF(X) ((X)->pvarVal)

// Arguments of IDispatch::Invoke.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// Error information filled in by IDispatch::Invoke when it returns DISP_E_EXCEPTION.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// Flags of VariantChangeType; accepted and not needed by the conversions of this layer.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;
inline constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;
inline constexpr USHORT VARIANT_LOCALBOOL = 0x10;

// The range of DATE values (days since 30 December 1899): the years 100 to 9999.
inline constexpr DATE kMinDate = -657434.0;
inline constexpr DATE kMaxDate = 2958465.0;

void VariantInit(VARIANTARG* pvarg);
HRESULT VariantClear(VARIANTARG* pvarg);
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags,
                            VARTYPE vt);

namespace pravel::com {

// Every interface begins with the IUnknown methods at the same address (single inheritance from IUnknown), so
// an IDispatch pointer is usable as its IUnknown even where IDispatch is only declared.
inline IUnknown* DispatchAsUnknown(IDispatch* p) {
    return reinterpret_cast<IUnknown*>(p);
}

// Whether vt may stand in a VARIANT: the types above except VT_VOID and VT_HRESULT, VT_VARIANT only by
// reference or in an array, and neither VT_EMPTY nor VT_NULL by reference or in an array.
bool IsVariantType(VARTYPE vt);

// Bytes of the value a VARIANT of the base type vt holds in its union (1, 2, 4, 8 or a pointer's size);
// 0 for the types that hold no value of their own (VT_EMPTY, VT_NULL, VT_VARIANT, VT_DECIMAL) and for
// unknown types.
SIZE_T VariantValueSize(VARTYPE vt);

// The value of a fixed-size type (VT_I1 to VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL,
// VT_ERROR) as its VariantValueSize low-order bits, and back. False for every other type.
bool GetFixedValueBits(const VARIANT& v, ULONGLONG& bits);
bool SetFixedValueBits(VARIANT& v, VARTYPE vt, ULONGLONG bits);

} // namespace pravel::com
