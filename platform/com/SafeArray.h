// SAFEARRAY, the self-describing array of OLE automation, for one dimension: creation, bounds, element access
// with ownership of strings, interfaces and variants, deep copies, locking and destruction.
//
// Element types: VT_I1 to VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL, VT_ERROR, VT_BSTR,
// VT_VARIANT, VT_UNKNOWN and VT_DISPATCH. Every array created here records its element type
// (FADF_HAVEVARTYPE, the type stored in the four bytes before the descriptor as on the original platform).
#pragma once

#include "platform/com/Types.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};
using LPSAFEARRAYBOUND = SAFEARRAYBOUND*;

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

// Features of an array.
inline constexpr USHORT FADF_AUTO = 0x0001;
inline constexpr USHORT FADF_STATIC = 0x0002;
inline constexpr USHORT FADF_EMBEDDED = 0x0004;
inline constexpr USHORT FADF_FIXEDSIZE = 0x0010;
inline constexpr USHORT FADF_RECORD = 0x0020;
inline constexpr USHORT FADF_HAVEIID = 0x0040;
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;

// The largest data block an array may have; larger requests fail as allocation failures do.
inline constexpr SIZE_T kMaxSafeArrayDataBytes = 0x7FFFFFFF;

// Both return null for an unsupported element type, a dimension count other than 1, bounds whose upper bound
// does not fit a LONG, or a data block that cannot be allocated. The elements start zeroed.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);

// Frees the elements (strings, references, variants), the data and the descriptor; DISP_E_ARRAYISLOCKED, and
// nothing freed, while the array is locked. Arrays marked FADF_AUTO, FADF_STATIC or FADF_EMBEDDED have their
// elements freed but not their memory.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);

// pv receives a copy of the element and is treated as uninitialised storage: a new BSTR, an AddRef'd
// interface pointer, or a VARIANT copied with VariantCopy after VariantInit.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// pv is the value itself for VT_BSTR, VT_UNKNOWN and VT_DISPATCH (a BSTR or an interface pointer) and points
// to the value for every other type; the array stores its own copy and frees the element it replaces.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);

// A deep copy: strings duplicated, interfaces AddRef'd, variants copied. A null psa copies to null.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
