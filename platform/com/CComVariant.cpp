/*
 * Keeps one VARIANT and the string, interface reference or array it owns through copying, moving,
 * comparing and streaming. Copies go through VariantCopy, or secure the new string, reference or
 * array first and then hand it to Assign; moves take over the raw bits and set the source to
 * VT_EMPTY so that one owner remains. When a copy fails, the variant is left as VT_ERROR holding
 * the HRESULT, and the same code is thrown. The stream form is a type tag followed by any value,
 * and a read that fails partway puts the stream back where it began.
 */
#include "platform/com/CComVariant.h"

#include "platform/com/StreamIo.h"

#include <new>

using pravel::com::DispatchAsUnknown;

CComVariant::CComVariant(const VARIANT& varSrc) {
    // Must come before the copy: VariantCopy clears its destination first, and clearing reads vt.
    VariantInit(this);
    InternalCopy(&varSrc);
}

CComVariant::CComVariant(const CComVariant& varSrc) : VARIANT() {
    VariantInit(this);
    InternalCopy(&varSrc);
}

CComVariant::CComVariant(CComVariant&& varSrc) noexcept : VARIANT(varSrc) {
    // Ends the source's ownership without releasing anything, since the bits now belong to this
    // variant.
    VariantInit(&varSrc);
}

CComVariant::CComVariant(LPCOLESTR lpszSrc) {
    VariantInit(this);
    *this = lpszSrc;
}

CComVariant::CComVariant(const CComBSTR& bstrSrc) {
    VariantInit(this);
    *this = bstrSrc;
}

CComVariant::CComVariant(LONG nSrc, VARTYPE vtSrc) noexcept {
    VariantInit(this);
    // An unsupported type tag throws nothing: the variant becomes VT_ERROR with E_INVALIDARG,
    // which the caller sees only by looking at vt.
    if (vtSrc != VT_I4 && vtSrc != VT_INT && vtSrc != VT_ERROR)
        SetError(E_INVALIDARG);
    else
        pravel::com::SetFixedValueBits(*this, vtSrc, static_cast<ULONG>(nSrc));
}

CComVariant::CComVariant(ULONG nSrc, VARTYPE vtSrc) noexcept {
    VariantInit(this);
    if (vtSrc != VT_UI4 && vtSrc != VT_UINT)
        SetError(E_INVALIDARG);
    else
        pravel::com::SetFixedValueBits(*this, vtSrc, nSrc);
}

CComVariant::CComVariant(double dblSrc, VARTYPE vtSrc) noexcept {
    VariantInit(this);
    if (vtSrc == VT_DATE)
        Init(VT_DATE, &VARIANT::date, dblSrc);
    else if (vtSrc == VT_R8)
        Init(VT_R8, &VARIANT::dblVal, dblSrc);
    else
        SetError(E_INVALIDARG);
}

CComVariant::CComVariant(IDispatch* pSrc) noexcept {
    VariantInit(this);
    *this = pSrc;
}

CComVariant::CComVariant(IUnknown* pSrc) noexcept {
    VariantInit(this);
    *this = pSrc;
}

CComVariant::CComVariant(const SAFEARRAY* pSrc) {
    VariantInit(this);
    *this = pSrc;
}

CComVariant& CComVariant::operator=(const CComVariant& varSrc) {
    if (this != &varSrc)
        InternalCopy(&varSrc);
    return *this;
}

CComVariant& CComVariant::operator=(CComVariant&& varSrc) noexcept {
    if (this != &varSrc) {
        Clear();
        static_cast<VARIANT&>(*this) = varSrc;
        VariantInit(&varSrc);
    }
    return *this;
}

CComVariant& CComVariant::operator=(const VARIANT& varSrc) {
    if (static_cast<const VARIANT*>(this) != &varSrc)
        InternalCopy(&varSrc);
    return *this;
}

CComVariant& CComVariant::operator=(LPCOLESTR lpszSrc) {
    // The copy comes first: lpszSrc may point into the string this variant holds.
    BSTR copy = SysAllocString(lpszSrc);
    return AssignBstr(copy, copy == nullptr && lpszSrc != nullptr);
}

CComVariant& CComVariant::operator=(const CComBSTR& bstrSrc) {
    BSTR copy = bstrSrc.Copy();
    return AssignBstr(copy, copy == nullptr && bstrSrc.m_str != nullptr);
}

CComVariant& CComVariant::operator=(IDispatch* pSrc) {
    // The new reference is taken first: pSrc may be the interface this variant holds.
    if (pSrc != nullptr)
        DispatchAsUnknown(pSrc)->AddRef();
    return Assign(VT_DISPATCH, &VARIANT::pdispVal, pSrc);
}

CComVariant& CComVariant::operator=(IUnknown* pSrc) {
    if (pSrc != nullptr)
        pSrc->AddRef();
    return Assign(VT_UNKNOWN, &VARIANT::punkVal, pSrc);
}

CComVariant& CComVariant::operator=(const SAFEARRAY* pSrc) {
    auto* source = const_cast<SAFEARRAY*>(pSrc);
    VARTYPE elementType = VT_EMPTY;
    SAFEARRAY* copy = nullptr;
    // A null array takes the same path as a failed copy, so the variant's old value is replaced by
    // the error before the throw.
    HRESULT hr = source == nullptr ? E_INVALIDARG : SafeArrayGetVartype(source, &elementType);
    if (SUCCEEDED(hr))
        hr = SafeArrayCopy(source, &copy);
    if (FAILED(hr)) {
        SetError(hr);
        AtlThrow(hr);
    }
    // The tag joins the array flag with the element type: VT_I4 (3) gives 0x2003.
    return Assign(static_cast<VARTYPE>(VT_ARRAY | elementType), &VARIANT::parray, copy);
}

bool CComVariant::operator==(const VARIANT& varSrc) const noexcept {
    if (static_cast<const VARIANT*>(this) == &varSrc)
        return true;
    // Types are not converted, so a VT_I2 1 differs from a VT_I4 1.
    if (vt != varSrc.vt)
        return false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_BSTR:
        return VarBstrCmp(bstrVal, varSrc.bstrVal, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
    // Floating values are compared as numbers, not bits: 0.0 equals -0.0, and a NaN is equal only
    // when both sides are the same object, through the check at the top.
    case VT_R4:
        return fltVal == varSrc.fltVal;
    case VT_R8:
        return dblVal == varSrc.dblVal;
    case VT_DATE:
        return date == varSrc.date;
    default: {
        ULONGLONG a = 0, b = 0;
        if (pravel::com::GetFixedValueBits(*this, a) && pravel::com::GetFixedValueBits(varSrc, b))
            return a == b;
        // For a type without fixed-value bits this compares the stored pointers, not what they
        // point to.
        return byref == varSrc.byref;
    }
    }
}

HRESULT CComVariant::Attach(VARIANT* pSrc) {
    if (pSrc == nullptr)
        return E_INVALIDARG;
    if (pSrc == this)
        return S_OK;
    HRESULT hr = Clear();
    if (FAILED(hr))
        return hr;
    static_cast<VARIANT&>(*this) = *pSrc;
    pSrc->vt = VT_EMPTY;
    return S_OK;
}

HRESULT CComVariant::Detach(VARIANT* pDest) {
    if (pDest == nullptr)
        return E_POINTER;
    if (pDest == this)
        return S_OK;
    // pDest must be an initialised variant, because its old value is released here.
    HRESULT hr = VariantClear(pDest);
    if (FAILED(hr))
        return hr;
    *pDest = *this;
    vt = VT_EMPTY;
    return S_OK;
}

HRESULT CComVariant::ChangeType(VARTYPE vtNew, const VARIANT* pSrc) {
    return VariantChangeType(this, pSrc != nullptr ? pSrc : this, 0, vtNew);
}

HRESULT CComVariant::WriteToStream(IStream* pStream) const {
    if (pStream == nullptr)
        return E_INVALIDARG;
    // Filled completely before the stream is touched, so an unsupported type or a lack of memory
    // writes nothing, not even the tag.
    std::vector<BYTE> record;
    ULONGLONG bits = 0;
    try {
        pravel::com::AppendLittleEndian(record, vt, sizeof(VARTYPE));
        if (vt == VT_BSTR)
            pravel::com::AppendBstrStreamForm(record, bstrVal);
        else if (vt == VT_UNKNOWN || vt == VT_DISPATCH)
            return E_NOTIMPL;
        else if (pravel::com::GetFixedValueBits(*this, bits))
            pravel::com::AppendLittleEndian(record, bits, pravel::com::VariantValueSize(vt));
        else if (vt != VT_EMPTY && vt != VT_NULL)
            return DISP_E_BADVARTYPE;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return pravel::com::WriteRecord(pStream, record);
}

HRESULT CComVariant::ReadFromStream(IStream* pStream, VARTYPE vtExpected) {
    if (pStream == nullptr)
        return E_INVALIDARG;
    HRESULT hr = Clear();
    if (FAILED(hr))
        return hr;
    ULONGLONG start = 0, remaining = 0;
    hr = pravel::com::StreamPosition(pStream, start, remaining);
    if (FAILED(hr))
        return hr;
    // Failures from here on return through this helper, so the caller gets the stream back at its
    // starting position and the variant still empty.
    auto fail = [&](HRESULT error) {
        pravel::com::RestorePosition(pStream, start);
        return error;
    };
    BYTE head[sizeof(VARTYPE)];
    hr = pravel::com::ReadExact(pStream, head, sizeof head);
    if (FAILED(hr))
        return fail(hr);
    const auto vtRead = static_cast<VARTYPE>(pravel::com::ReadLittleEndian(head, sizeof head));
    // VT_EMPTY as vtExpected accepts any type, so it cannot be used to insist on an empty value.
    if (vtExpected != VT_EMPTY && vtRead != vtExpected)
        return fail(E_FAIL);
    if (vtRead == VT_EMPTY || vtRead == VT_NULL) {
        vt = vtRead;
        return S_OK;
    }
    if (vtRead == VT_BSTR) {
        // Read into a local so that vt becomes VT_BSTR only once the read has succeeded.
        BSTR b = nullptr;
        hr = pravel::com::ReadBstrStreamForm(pStream, &b);
        if (FAILED(hr))
            return fail(hr);
        vt = VT_BSTR;
        bstrVal = b;
        return S_OK;
    }
    if (vtRead == VT_UNKNOWN || vtRead == VT_DISPATCH)
        return fail(E_NOTIMPL);
    const SIZE_T size = pravel::com::VariantValueSize(vtRead);
    // The probe tests whether the type can be stored before its value is read, leaving this
    // variant untouched if it cannot.
    VARIANT probe;
    VariantInit(&probe);
    if (size == 0 || !pravel::com::SetFixedValueBits(probe, vtRead, 0))
        return fail(DISP_E_BADVARTYPE);
    BYTE value[sizeof(ULONGLONG)];
    hr = pravel::com::ReadExact(pStream, value, static_cast<ULONG>(size));
    if (FAILED(hr))
        return fail(hr);
    pravel::com::SetFixedValueBits(*this, vtRead, pravel::com::ReadLittleEndian(value, size));
    return S_OK;
}

void CComVariant::InternalCopy(const VARIANT* pSrc) {
    HRESULT hr = VariantCopy(this, pSrc);
    if (FAILED(hr)) {
        SetError(hr);
        AtlThrow(hr);
    }
}

// Takes ownership of copy. The flag is needed because a null copy alone does not tell a null
// source, which is valid, from a failed allocation.
CComVariant& CComVariant::AssignBstr(BSTR copy, bool failed) {
    if (failed) {
        SetError(E_OUTOFMEMORY);
        AtlThrow(E_OUTOFMEMORY);
    }
    return Assign(VT_BSTR, &VARIANT::bstrVal, copy);
}

void CComVariant::SetError(HRESULT hr) noexcept {
    // Releases the old value while vt still describes it; once the tag is VT_ERROR, nothing would
    // free it.
    VariantClear(this);
    vt = VT_ERROR;
    scode = hr;
}
