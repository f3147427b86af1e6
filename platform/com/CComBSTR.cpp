/*
 * Manages one owned BSTR: appending and copy assignment build a complete new string and hand it to
 * Attach, which frees the old one, while case mapping edits the units in place. Because the old
 * string lives until the new one is ready, a source may point into it and a failed allocation
 * leaves it unchanged. Copies of a BSTR go by its stored byte length, whereas a plain pointer
 * without a length ends at its first NUL. Reading from a stream differs: it empties the string
 * before anything is read.
 */
#include "platform/com/CComBSTR.h"

#include "platform/com/StreamIo.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// A null source returns null without an error, so a null from SysAllocString further down can only
// mean that the allocation failed.
BSTR CopyOrThrow(LPCOLESTR pSrc) {
    if (pSrc == nullptr)
        return nullptr;
    BSTR b = SysAllocString(pSrc);
    if (b == nullptr)
        AtlThrow(E_OUTOFMEMORY);
    return b;
}

} // namespace

CComBSTR::CComBSTR(LPCOLESTR pSrc) : m_str(CopyOrThrow(pSrc)) {}

CComBSTR::CComBSTR(int nSize, LPCOLESTR sz) : m_str(nullptr) {
    if (nSize < 0)
        AtlThrow(E_INVALIDARG);
    if (nSize == 0)
        return;
    m_str = SysAllocStringLen(sz, static_cast<UINT>(nSize));
    if (m_str == nullptr)
        AtlThrow(E_OUTOFMEMORY);
}

CComBSTR::CComBSTR(const CComBSTR& src) : m_str(src.Copy()) {
    // Copy gives null both for a null source and for a failed allocation; only a non-null source
    // makes it an error.
    if (m_str == nullptr && src.m_str != nullptr)
        AtlThrow(E_OUTOFMEMORY);
}

CComBSTR& CComBSTR::operator=(const CComBSTR& src) {
    // Compares the string pointers, not the objects, which covers self-assignment and two null
    // strings alike.
    if (m_str != src.m_str) {
        BSTR copy = src.Copy();
        if (copy == nullptr && src.m_str != nullptr)
            AtlThrow(E_OUTOFMEMORY);
        Attach(copy);
    }
    return *this;
}

CComBSTR& CComBSTR::operator=(CComBSTR&& src) noexcept {
    if (this != std::addressof(src)) {
        Attach(src.m_str);
        src.m_str = nullptr;
    }
    return *this;
}

CComBSTR& CComBSTR::operator=(LPCOLESTR pSrc) {
    // The copy comes first: pSrc may point into the string being replaced.
    if (pSrc != m_str)
        Attach(CopyOrThrow(pSrc));
    return *this;
}

BSTR CComBSTR::Copy() const {
    if (m_str == nullptr)
        return nullptr;
    return SysAllocStringByteLen(reinterpret_cast<LPCSTR>(m_str), ByteLength());
}

HRESULT CComBSTR::CopyTo(BSTR* pbstr) const {
    if (pbstr == nullptr)
        return E_POINTER;
    *pbstr = Copy();
    return *pbstr == nullptr && m_str != nullptr ? E_OUTOFMEMORY : S_OK;
}

void CComBSTR::Attach(BSTR src) noexcept {
    // Attaching the string already held must do nothing; otherwise it would be freed and then
    // kept.
    if (m_str != src) {
        SysFreeString(m_str);
        m_str = src;
    }
}

BSTR CComBSTR::Detach() noexcept {
    BSTR s = m_str;
    m_str = nullptr;
    return s;
}

void CComBSTR::Empty() noexcept {
    SysFreeString(m_str);
    m_str = nullptr;
}

HRESULT CComBSTR::Append(const CComBSTR& bstrSrc) {
    return AppendBSTR(bstrSrc.m_str);
}

HRESULT CComBSTR::Append(LPCOLESTR lpsz) {
    if (lpsz == nullptr)
        return S_OK;
    std::size_t n = 0;
    while (lpsz[n] != 0)
        ++n;
    // The limit is 0x7FFFFFFC units, so the cast to int below cannot turn negative.
    if (n > kMaxBstrByteLen / sizeof(OLECHAR))
        return E_OUTOFMEMORY;
    return Append(lpsz, static_cast<int>(n));
}

HRESULT CComBSTR::Append(LPCOLESTR lpsz, int nLen) {
    // A zero length returns early only for a non-null string; a null one goes on and becomes an
    // allocated empty string.
    if (lpsz == nullptr || (m_str != nullptr && nLen == 0))
        return S_OK;
    if (nLen < 0)
        return E_INVALIDARG;
    const UINT n1 = Length();
    if (ULONGLONG(n1) + ULONGLONG(nLen) > kMaxBstrByteLen / sizeof(OLECHAR))
        return E_OUTOFMEMORY;
    BSTR b = SysAllocStringLen(nullptr, n1 + static_cast<UINT>(nLen));
    if (b == nullptr)
        return E_OUTOFMEMORY;
    if (n1 != 0)
        std::memcpy(b, m_str, std::size_t(n1) * sizeof(OLECHAR));
    std::memcpy(b + n1, lpsz, std::size_t(nLen) * sizeof(OLECHAR));
    // Swapped in last because lpsz may point into m_str, as when a string is appended to itself.
    Attach(b);
    return S_OK;
}

HRESULT CComBSTR::Append(OLECHAR ch) {
    return Append(&ch, 1);
}

HRESULT CComBSTR::AppendBSTR(BSTR p) {
    const UINT n = SysStringLen(p);
    if (n == 0)
        return S_OK;
    return Append(p, static_cast<int>(n));
}

CComBSTR& CComBSTR::operator+=(const CComBSTR& bstrSrc) {
    HRESULT hr = AppendBSTR(bstrSrc.m_str);
    if (FAILED(hr))
        AtlThrow(hr);
    return *this;
}

CComBSTR& CComBSTR::operator+=(LPCOLESTR pszSrc) {
    HRESULT hr = Append(pszSrc);
    if (FAILED(hr))
        AtlThrow(hr);
    return *this;
}

bool CComBSTR::operator==(const CComBSTR& bstrSrc) const noexcept {
    return VarBstrCmp(m_str, bstrSrc.m_str, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

bool CComBSTR::operator<(const CComBSTR& bstrSrc) const noexcept {
    return VarBstrCmp(m_str, bstrSrc.m_str, LOCALE_USER_DEFAULT, 0) == VARCMP_LT;
}

bool CComBSTR::operator==(LPCOLESTR pszSrc) const noexcept {
    if (m_str == nullptr || pszSrc == nullptr)
        return m_str == nullptr && pszSrc == nullptr;
    std::size_t i = 0;
    // Stops at the first difference or at the NUL of m_str: "ab" against "abc" stops at index 2,
    // where NUL and c differ, so the result is false.
    while (m_str[i] != 0 && m_str[i] == pszSrc[i])
        ++i;
    return m_str[i] == pszSrc[i];
}

HRESULT CComBSTR::ToLower() noexcept {
    for (UINT i = 0, n = Length(); i < n; ++i)
        m_str[i] = pravel::com::LowerCaseUnit(m_str[i]);
    return S_OK;
}

HRESULT CComBSTR::ToUpper() noexcept {
    for (UINT i = 0, n = Length(); i < n; ++i)
        m_str[i] = pravel::com::UpperCaseUnit(m_str[i]);
    return S_OK;
}

HRESULT CComBSTR::WriteToStream(IStream* pStream) const {
    if (pStream == nullptr)
        return E_INVALIDARG;
    // The record is built in memory first, so running out of memory here leaves the stream
    // untouched.
    std::vector<BYTE> record;
    try {
        pravel::com::AppendBstrStreamForm(record, m_str);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return pravel::com::WriteRecord(pStream, record);
}

HRESULT CComBSTR::ReadFromStream(IStream* pStream) {
    if (pStream == nullptr)
        return E_INVALIDARG;
    Empty();
    return pravel::com::ReadBstrStreamForm(pStream, &m_str);
}
