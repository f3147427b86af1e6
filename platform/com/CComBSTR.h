// CComBSTR, the owner of one BSTR, in the shape of the ATL class: construction and assignment that copy,
// appending, comparison, case mapping, and the ATL stream form.
//
// Allocation failures in constructors, assignments and += raise CAtlException(E_OUTOFMEMORY); the methods
// that return an HRESULT report them instead.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Stream.h"
#include "platform/com/Types.h"

class CComBSTR {
public:
    BSTR m_str;

    CComBSTR() noexcept : m_str(nullptr) {}
    CComBSTR(decltype(nullptr)) noexcept : m_str(nullptr) {}
    CComBSTR(LPCOLESTR pSrc);
    // nSize code units from sz (zeroed when sz is null); null for nSize 0, E_INVALIDARG raised when negative.
    CComBSTR(int nSize, LPCOLESTR sz);
    CComBSTR(const CComBSTR& src);
    CComBSTR(CComBSTR&& src) noexcept : m_str(src.m_str) { src.m_str = nullptr; }
    ~CComBSTR() { SysFreeString(m_str); }

    CComBSTR& operator=(const CComBSTR& src);
    CComBSTR& operator=(CComBSTR&& src) noexcept;
    CComBSTR& operator=(LPCOLESTR pSrc);

    UINT Length() const noexcept { return SysStringLen(m_str); }
    UINT ByteLength() const noexcept { return SysStringByteLen(m_str); }
    operator BSTR() const noexcept { return m_str; }
    BSTR* operator&() noexcept { return &m_str; }

    // A new copy with the same byte length (null for null).
    BSTR Copy() const;
    HRESULT CopyTo(BSTR* pbstr) const;
    void Attach(BSTR src) noexcept;
    BSTR Detach() noexcept;
    void Empty() noexcept;

    // Appending a null or empty string changes nothing; embedded NULs of a BSTR are kept.
    HRESULT Append(const CComBSTR& bstrSrc);
    HRESULT Append(LPCOLESTR lpsz);
    HRESULT Append(LPCOLESTR lpsz, int nLen);
    HRESULT Append(OLECHAR ch);
    HRESULT AppendBSTR(BSTR p);
    CComBSTR& operator+=(const CComBSTR& bstrSrc);
    CComBSTR& operator+=(LPCOLESTR pszSrc);

    bool operator!() const noexcept { return m_str == nullptr; }
    // As VarBstrCmp: a null string equals the empty one.
    bool operator==(const CComBSTR& bstrSrc) const noexcept;
    bool operator<(const CComBSTR& bstrSrc) const noexcept;
    // As ATL: up to the first NUL, and a null string equals only a null pointer.
    bool operator==(LPCOLESTR pszSrc) const noexcept;
    bool operator==(decltype(nullptr)) const noexcept { return m_str == nullptr; }

    // In place, with the simple mapping of UpperCaseUnit and LowerCaseUnit.
    HRESULT ToLower() noexcept;
    HRESULT ToUpper() noexcept;

    // The ATL stream form: a 4-byte little-endian byte count including the terminator (0 for a null string),
    // then the code units and the terminator.
    HRESULT WriteToStream(IStream* pStream) const;
    // Empties the string, then reads one string; a truncated or inconsistent record fails (E_FAIL or the
    // stream's error), leaves the string null and the stream where it was.
    HRESULT ReadFromStream(IStream* pStream);
};
