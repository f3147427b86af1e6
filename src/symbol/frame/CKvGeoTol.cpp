/*
 * Implements one symbol number and nine texts as a COM object that can be read, changed, streamed,
 * copied and cloned. The text accessors in the class reach a shared array through GetText and
 * PutText. Save writes the symbol and then the texts in array order, and Load reads them back in
 * that same order, so the two must change together. CopyFrom instead goes through the public
 * interface, so its source need not be this class.
 */
#include "src/symbol/frame/CKvGeoTol.h"

#include "platform/com/CComBSTR.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvLoadCommit.h"
#include "src/symbol/KvSymbolRecord.h"

#include <memory>
#include <utility>

OBJECT_ENTRY_AUTO(CLSID_KvGeoTol, CKvGeoTol)

HRESULT CKvGeoTol::get_Symbol(LONG* o_plSymbol) {
    if (o_plSymbol == nullptr)
        return E_INVALIDARG;
    *o_plSymbol = m_lSymbol;
    return S_OK;
}

HRESULT CKvGeoTol::put_Symbol(LONG i_lSymbol) {
    m_lSymbol = i_lSymbol;
    return S_OK;
}

// The index is used unchecked, so callers must pass an enumerator below kTextCount.
HRESULT CKvGeoTol::GetText(eText i_eText, BSTR* o_pbsValue) const {
    return KvSymbolGiveText(m_Texts[i_eText], o_pbsValue);
}

HRESULT CKvGeoTol::PutText(eText i_eText, BSTR i_bsValue) {
    m_Texts[i_eText] = KvSymbolText(i_bsValue);
    return S_OK;
}

// Only the stream is used. Writing stops at the first failure, which can leave part of the record
// in the stream; any success code is returned as S_OK.
HRESULT CKvGeoTol::Save(IStorage*, IStream* i_pStm, IKvDataBase*) {
    if (i_pStm == nullptr)
        return E_POINTER;
    HRESULT hr = KvWriteLong(i_pStm, m_lSymbol);
    for (std::size_t i = 0; i < kTextCount && SUCCEEDED(hr); ++i)
        hr = KvWriteSymbolString(i_pStm, m_Texts[i]);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvGeoTol::Load(IStorage*, IStream* i_pStm, IKvDataBase*) {
    if (i_pStm == nullptr)
        return E_POINTER;
    // The whole record is read before the row takes any of it.
    auto record = std::make_shared<std::pair<LONG, std::array<std::u16string, kTextCount>>>();
    const HRESULT hr = KvReadWholeRecord(i_pStm, [&] {
        HRESULT read = KvReadLong(i_pStm, record->first);
        for (std::size_t i = 0; i < kTextCount && SUCCEEDED(read); ++i)
            read = KvReadSymbolString(i_pStm, record->second[i]);
        return read;
    });
    if (FAILED(hr))
        return hr;
    CKvLoadCommit commit;
    // The lambda shares ownership of the record and moves the texts out of it, so it must run only
    // once.
    commit.Defer([this, record] {
        m_lSymbol = record->first;
        m_Texts = std::move(record->second);
    });
    commit.Apply();
    return S_OK;
}

HRESULT CKvGeoTol::CopyFrom(IKvGeoTol* i_ipGeoTol) {
    if (i_ipGeoTol == nullptr)
        return E_INVALIDARG;
    // A row copied onto itself already holds the result.
    if (i_ipGeoTol == this)
        return S_OK;
    // Through the source's getters and this row's setters, in the order of the interface.
    using Get = HRESULT (IKvGeoTol::*)(BSTR*);
    using Put = HRESULT (IKvGeoTol::*)(BSTR);
    // Here the datums come before the second tolerance, unlike in eText. Only the pairing of
    // getter and setter within an entry decides where a value lands.
    static constexpr std::pair<Get, Put> kTexts[] = {
        {&IKvGeoTol::get_ToleVal1, &IKvGeoTol::put_ToleVal1},
        {&IKvGeoTol::get_TolePrefix1, &IKvGeoTol::put_TolePrefix1},
        {&IKvGeoTol::get_TolePostfix1, &IKvGeoTol::put_TolePostfix1},
        {&IKvGeoTol::get_Datum1, &IKvGeoTol::put_Datum1},
        {&IKvGeoTol::get_Datum2, &IKvGeoTol::put_Datum2},
        {&IKvGeoTol::get_Datum3, &IKvGeoTol::put_Datum3},
        {&IKvGeoTol::get_ToleVal2, &IKvGeoTol::put_ToleVal2},
        {&IKvGeoTol::get_TolePrefix2, &IKvGeoTol::put_TolePrefix2},
        {&IKvGeoTol::get_TolePostfix2, &IKvGeoTol::put_TolePostfix2},
    };
    // Every value is read before any is set, so that a source that fails leaves this row as it was.
    LONG symbol = kGeoTolNoSymbol;
    HRESULT hr = i_ipGeoTol->get_Symbol(&symbol);
    // Each CComBSTR frees its string on every return, including when a later getter fails.
    std::array<CComBSTR, std::size(kTexts)> texts;
    // Each accessor pair is bound to a name first: GCC's bounds check misreads an array element called
    // through ->* directly.
    for (std::size_t i = 0; i < texts.size() && SUCCEEDED(hr); ++i) {
        const Get get = kTexts[i].first;
        hr = (i_ipGeoTol->*get)(&texts[i]);
    }
    if (FAILED(hr))
        return hr;
    put_Symbol(symbol);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Put put = kTexts[i].second;
        (this->*put)(texts[i]);
    }
    return S_OK;
}

// The lambda tells KvCloneRecord how to make the new object, by asking for a DoGeoTol.
HRESULT CKvGeoTol::Clone(IKvGeoTol** o_ippGeoTol) {
    return KvCloneRecord<IKvGeoTol>(
        this, [](IKvGeoTol** o_pp) { return KvCreateDbObject(DoGeoTol, o_pp); }, o_ippGeoTol);
}
