#include "src/symbol/KvSymbolRecord.h"

#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/StreamIo.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"

#include <vector>

std::u16string KvSymbolText(BSTR i_bsText) {
    const std::u16string_view text = pravel::com::BstrView(i_bsText);
    return std::u16string(text.substr(0, text.find(u'\0')));
}

HRESULT KvSymbolGiveText(const std::u16string& i_sText, BSTR* o_pbsText) {
    if (o_pbsText == nullptr)
        return E_INVALIDARG;
    *o_pbsText = pravel::com::BstrAlloc(i_sText);
    return *o_pbsText == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT KvWriteSymbolString(IStream* i_ipStream, std::u16string_view i_sText) {
    const std::u16string_view text = i_sText.substr(0, i_sText.find(u'\0'));
    std::vector<BYTE> bytes;
    bytes.reserve(4 + 2 * (text.size() + 1));
    pravel::com::AppendLittleEndian(bytes, (text.size() + 1) * sizeof(char16_t), 4);
    for (const char16_t unit : text)
        pravel::com::AppendLittleEndian(bytes, unit, 2);
    pravel::com::AppendLittleEndian(bytes, 0, 2);
    return pravel::com::WriteRecord(i_ipStream, bytes);
}

ULONGLONG KvStreamBytesLeft(IStream* i_ipStream) {
    ULONGLONG position = 0, remaining = 0;
    return SUCCEEDED(pravel::com::StreamPosition(i_ipStream, position, remaining)) ? remaining : 0;
}

HRESULT KvReadSymbolString(IStream* i_ipStream, std::u16string& o_sText) {
    LONG length = 0;
    HRESULT hr = KvReadLong(i_ipStream, length);
    if (FAILED(hr))
        return hr;
    o_sText.clear();
    if (length == 0)
        return S_OK;
    const auto bytes = static_cast<ULONG>(length);
    if (length < 0 || bytes % 2 != 0 || bytes > KvStreamBytesLeft(i_ipStream))
        return E_FAIL;
    std::vector<BYTE> raw(bytes);
    hr = pravel::com::ReadExact(i_ipStream, raw.data(), bytes);
    if (FAILED(hr))
        return hr;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        const auto unit = static_cast<char16_t>(pravel::com::ReadLittleEndian(&raw[i], 2));
        if (unit == u'\0')
            break;
        o_sText.push_back(unit);
    }
    return S_OK;
}

HRESULT KvReadSymbolCount(IStream* i_ipStream, ULONG i_ulMinBytes, LONG& o_lCount) {
    const HRESULT hr = KvReadLong(i_ipStream, o_lCount);
    if (FAILED(hr))
        return hr;
    if (o_lCount < 0 || static_cast<ULONGLONG>(o_lCount) * i_ulMinBytes > KvStreamBytesLeft(i_ipStream))
        return E_FAIL;
    return S_OK;
}

HRESULT KvLoadSymbolPoint(IKvFiler* i_ipFiler, CComPtr<IXYZ>& o_Pt) {
    HRESULT hr = KvCreateMathObject(MoXYZ, &o_Pt);
    if (SUCCEEDED(hr) && o_Pt == nullptr)
        hr = E_OUTOFMEMORY;
    return SUCCEEDED(hr) ? o_Pt->Load(i_ipFiler) : hr;
}

HRESULT KvSaveLeaderPoints(IStream* i_ipStream, IKvIXYZColl* i_ipPts) {
    std::vector<CComPtr<IXYZ>> points;
    HRESULT hr = KvCollItems<IXYZ>(i_ipPts, points);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, static_cast<LONG>(points.size()));
    if (FAILED(hr) || points.empty())
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_UNEXPECTED;
    for (const CComPtr<IXYZ>& pt : points)
        if (SUCCEEDED(hr))
            hr = pt->Save(filer);
    return hr;
}

HRESULT KvLoadLeaderPoints(IStream* i_ipStream, std::vector<CComPtr<IXYZ>>& o_Pts) {
    LONG count = 0;
    HRESULT hr = KvReadSymbolCount(i_ipStream, kKvSymbolPointBytes, count);
    if (FAILED(hr) || count <= 0)
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_UNEXPECTED;
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        CComPtr<IXYZ> pt;
        hr = KvLoadSymbolPoint(filer, pt);
        if (SUCCEEDED(hr))
            o_Pts.push_back(pt);
    }
    return hr;
}

void KvReplaceLeaderPoints(IKvIXYZColl* io_ipOwn, const std::vector<CComPtr<IXYZ>>& i_Pts) {
    io_ipOwn->RemoveAll();
    for (const CComPtr<IXYZ>& pt : i_Pts)
        io_ipOwn->AddTail(pt, nullptr);
}

KvSymbolRecordOut& KvSymbolRecordOut::NeedFiler() {
    return Then([this] {
        m_ipFiler = KvFilerOf(m_ipStream);
        return m_ipFiler == nullptr ? E_UNEXPECTED : S_OK;
    });
}

KvSymbolRecordOut& KvSymbolRecordOut::Point(IXYZ* i_ipPt) {
    return Then([&] {
        if (m_ipFiler == nullptr)
            m_ipFiler = KvFilerOf(m_ipStream);
        return m_ipFiler == nullptr ? E_UNEXPECTED : i_ipPt->Save(m_ipFiler);
    });
}

KvSymbolRecordIn& KvSymbolRecordIn::NeedFiler() {
    return Then([this] {
        m_ipFiler = KvFilerOf(m_ipStream);
        return m_ipFiler == nullptr ? E_UNEXPECTED : S_OK;
    });
}

KvSymbolRecordIn& KvSymbolRecordIn::Point(CComPtr<IXYZ>& o_Pt) {
    return Then([&] {
        if (m_ipFiler == nullptr)
            m_ipFiler = KvFilerOf(m_ipStream);
        return m_ipFiler == nullptr ? E_UNEXPECTED : KvLoadSymbolPoint(m_ipFiler, o_Pt);
    });
}
