/*
 * Answers font queries from in-memory maps that a test can change through the public members, so
 * glyph tests need no font files. Lookups turn the BSTR into a CString and search by exact key,
 * with S_FALSE for a name that is not found. The scope class owns one such object and keeps it
 * registered with the global data.
 */
#include "tests/support/lib/KvTestFontLib.h"

#include "host/kv/CKvGlobalData.h"

#include <gtest/gtest.h>

namespace {

CString StringOf(BSTR text) {
    return CString(pravel::com::BstrView(text));
}

} // namespace

HRESULT KvTestFontLib::Unexpected(const char* method) {
    ADD_FAILURE() << "unexpected call of IKvFontLib::" << method;
    return E_NOTIMPL;
}

HRESULT KvTestFontLib::GetFontInfo(BSTR i_sFontName, BYTE i_cType, LONG_PTR* o_ppFontInfo) {
    const auto& listed = Listed(i_cType);
    auto it = listed.find(StringOf(i_sFontName));
    if (it == listed.end())
        return S_FALSE;
    // The result is the address of the ratio stored in the map, not a font description; it stays
    // valid only while that entry exists.
    if (o_ppFontInfo != nullptr)
        *o_ppFontInfo = reinterpret_cast<LONG_PTR>(&it->second);
    return S_OK;
}

HRESULT KvTestFontLib::GetHightRatio(BSTR i_sFontName, BYTE i_cType, double* o_dHighRatio) {
    if (o_dHighRatio == nullptr)
        return E_POINTER;
    *o_dHighRatio = 1.0;
    const auto& listed = Listed(i_cType);
    auto it = listed.find(StringOf(i_sFontName));
    // An unlisted name takes the ratio of its kind's default font: with the initial maps, an
    // unknown FONTKIND_E name gives Arial's 1.2. If the default is unlisted too, the output stays
    // 1.0.
    if (it == listed.end())
        it = listed.find(i_cType == FONTKIND_E ? m_sDefaultE : m_sDefaultC);
    if (it == listed.end())
        return S_FALSE;
    *o_dHighRatio = it->second;
    return S_OK;
}

HRESULT KvTestFontLib::GetOnlyFontBySysFont(BSTR i_sSysFontName, BSTR* o_sOnlyFontName) {
    if (o_sOnlyFontName == nullptr)
        return E_POINTER;
    *o_sOnlyFontName = nullptr;
    const CString name = StringOf(i_sSysFontName);
    if (auto it = m_UniqueNames.find(name); it != m_UniqueNames.end()) {
        *o_sOnlyFontName = it->second.AllocSysString();
        return S_OK;
    }
    // Both kinds are searched, since the call carries no kind.
    if (m_ERatios.count(name) == 0 && m_CRatios.count(name) == 0)
        return S_FALSE;
    *o_sOnlyFontName = name.AllocSysString();
    return S_OK;
}

HRESULT KvTestFontLib::GetDefaultFontName(BSTR* o_sEFontName, BSTR* o_sCFontName) {
    if (o_sEFontName != nullptr)
        *o_sEFontName = m_sDefaultE.AllocSysString();
    if (o_sCFontName != nullptr)
        *o_sCFontName = m_sDefaultC.AllocSysString();
    return S_OK;
}

HRESULT KvTestFontLib::IsNorvShxFont(BSTR i_sFontName) {
    return m_NorvShx.count(StringOf(i_sFontName)) != 0 ? S_OK : S_FALSE;
}

HRESULT KvTestFontLib::GetFontCharXIntFac(BSTR i_bsFontName, double* o_pdCharXIntFac) {
    auto it = m_XIntFacs.find(StringOf(i_bsFontName));
    if (it == m_XIntFacs.end())
        return S_FALSE;
    *o_pdCharXIntFac = it->second;
    return S_OK;
}

KvTestFontLibScope::KvTestFontLibScope() {
    if (SUCCEEDED(CComObject<KvTestFontLib>::CreateInstance(&m_pLib))) {
        // CreateInstance hands back an object with a reference count of zero, so the scope takes
        // its own reference before sharing it.
        m_pLib->AddRef();
        CKvGlobalData::SetFontlib(m_pLib->GetUnknown());
    }
}

KvTestFontLibScope::~KvTestFontLibScope() {
    // Unregister first, so the global data no longer refers to the object when the scope gives up
    // its reference.
    CKvGlobalData::SetFontlib(nullptr);
    if (m_pLib != nullptr)
        m_pLib->Release();
}
