// The record of the text along a curve: SaveData and LoadData of CKvDbCurveText.
#include "src/entity/CKvDbCurveText.h"

#include "platform/com/LibraryLock.h"
#include "src/entity/KvEntityRecord.h"

#include <memory>

namespace {

// A content longer than this is a damaged record rather than a text.
constexpr LONG kMaxContextBytes = 1 << 24;

struct CurveTextRecord {
    CComPtr<IKvDbRefPt> ipRefPt;
    double dOffsetDist = 2.0;
    double dStartPara = 0.0;
    double dMidPara = 0.5;
    double dEndPara = 1.0;
    double dTxtHeight = 3.5;
    double dSpaceFactor = 0.0;
    LONG lReverseChar = 0;
    LONG lAlignMode = 0;
    LONG lConvexDir = 0;
    LONG lTextDir = 0;
    std::u16string sContext;
    CComPtr<StyleRef> ipTxtStyle;
    CComPtr<IKvDbObject> ipBakCurve;
};

// The int16 in the low two bytes of a 4-byte field.
LONG WideShort(SHORT i_sValue) {
    return static_cast<LONG>(static_cast<USHORT>(i_sValue));
}

HRESULT WriteContext(IStream* i_ipStream, const std::u16string& i_sContext) {
    const std::size_t units = i_sContext.size() + 1;
    HRESULT hr = KvWriteLong(i_ipStream, static_cast<LONG>(units * sizeof(char16_t)));
    for (std::size_t i = 0; SUCCEEDED(hr) && i < units; ++i)
        hr = KvWriteShort(i_ipStream, static_cast<SHORT>(i < i_sContext.size() ? i_sContext[i] : 0));
    return hr;
}

HRESULT ReadContext(IStream* i_ipStream, std::u16string& o_sContext) {
    LONG bytes = 0;
    HRESULT hr = KvReadLong(i_ipStream, bytes);
    if (FAILED(hr))
        return hr;
    if (bytes < 2 || bytes % 2 != 0 || bytes > kMaxContextBytes)
        return E_FAIL;
    std::u16string s;
    for (LONG i = 0; i < bytes / 2; ++i) {
        SHORT unit = 0;
        if (FAILED(hr = KvReadShort(i_ipStream, unit)))
            return hr;
        s.push_back(static_cast<char16_t>(unit));
    }
    if (s.back() != u'\0')
        return E_FAIL;
    s.pop_back();
    o_sContext = std::move(s);
    return S_OK;
}

HRESULT ReadShortField(IStream* i_ipStream, LONG& o_lValue) {
    return KvReadLong(i_ipStream, o_lValue);
}

// The backup curve's entity record: a new object of the class its header names, loaded from it.
HRESULT ReadBackupCurve(IStream* i_ipStream, IKvDataBase* i_ipDb, CComPtr<IKvDbObject>& o_ipCurve) {
    ULONGLONG start = 0;
    HRESULT hr = KvTell(i_ipStream, start);
    KvDbObjectHeader header;
    if (SUCCEEDED(hr))
        hr = KvReadDbObjectHeader(i_ipStream, header);
    if (SUCCEEDED(hr))
        hr = KvSeekTo(i_ipStream, start);
    if (SUCCEEDED(hr))
        hr = KvCreateByClsid(header.clsid, &o_ipCurve);
    if (SUCCEEDED(hr) && o_ipCurve == nullptr)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = o_ipCurve->Load(nullptr, i_ipStream, i_ipDb);
    return hr;
}

} // namespace

HRESULT CKvDbCurveText::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    if (m_ipRefPt == nullptr || m_ipTxtStyle == nullptr)
        return E_UNEXPECTED;
    IStream* s = i_ipStream;
    if (FAILED(hr = m_ipRefPt->Save(nullptr, s, i_ipDb)) || FAILED(hr = KvWriteDouble(s, m_dOffsetDist)) ||
        FAILED(hr = KvWriteDouble(s, m_dStartPara)) || FAILED(hr = KvWriteDouble(s, m_dMidPara)) ||
        FAILED(hr = KvWriteDouble(s, m_dEndPara)) || FAILED(hr = KvWriteDouble(s, m_dTxtHeight)) ||
        FAILED(hr = KvWriteDouble(s, m_dSpaceFactor)) ||
        FAILED(hr = KvWriteLong(s, m_bReverseChar != 0 ? 1 : 0)) ||
        FAILED(hr = KvWriteLong(s, WideShort(m_sAlignMode))) ||
        FAILED(hr = KvWriteLong(s, WideShort(m_sConvexDir))) ||
        FAILED(hr = KvWriteLong(s, WideShort(m_sTextDir))) || FAILED(hr = WriteContext(s, m_sContext)) ||
        FAILED(hr = m_ipTxtStyle->Save(nullptr, s, i_ipDb)) ||
        FAILED(hr = KvWriteLong(s, m_ipBakCurve != nullptr ? 1 : 0)))
        return hr;
    if (m_ipBakCurve == nullptr)
        return S_OK;
    m_ipBakCurve->SetStatus(KVDB_VALID);
    return m_ipBakCurve->Save(nullptr, s, i_ipDb);
}

HRESULT CKvDbCurveText::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    auto r = std::make_shared<CurveTextRecord>();
    IStream* s = i_ipStream;
    LONG hasCurve = 0;
    if (FAILED(hr = KvCreateDbObject(DoDbRefPt, &r->ipRefPt)) ||
        FAILED(hr = r->ipRefPt->Load(nullptr, s, i_ipDb)) || FAILED(hr = KvReadDouble(s, r->dOffsetDist)) ||
        FAILED(hr = KvReadDouble(s, r->dStartPara)) || FAILED(hr = KvReadDouble(s, r->dMidPara)) ||
        FAILED(hr = KvReadDouble(s, r->dEndPara)) || FAILED(hr = KvReadDouble(s, r->dTxtHeight)) ||
        FAILED(hr = KvReadDouble(s, r->dSpaceFactor)) || FAILED(hr = KvReadLong(s, r->lReverseChar)) ||
        FAILED(hr = ReadShortField(s, r->lAlignMode)) || FAILED(hr = ReadShortField(s, r->lConvexDir)) ||
        FAILED(hr = ReadShortField(s, r->lTextDir)) || FAILED(hr = ReadContext(s, r->sContext)) ||
        FAILED(hr = KvCreateDbObject(DoStyleRef, &r->ipTxtStyle)) ||
        FAILED(hr = r->ipTxtStyle->Load(nullptr, s, i_ipDb)) || FAILED(hr = KvReadLong(s, hasCurve)))
        return hr;
    if (hasCurve != 0 && hasCurve != 1)
        return E_FAIL;
    if (hasCurve == 1 && FAILED(hr = ReadBackupCurve(s, i_ipDb, r->ipBakCurve)))
        return hr;
    m_LoadCommit.Defer([this, r] {
        if (m_ipRefPt != nullptr)
            m_ipRefPt->CopyFrom(r->ipRefPt);
        else
            m_ipRefPt = r->ipRefPt;
        m_dOffsetDist = r->dOffsetDist;
        m_dStartPara = r->dStartPara;
        m_dMidPara = r->dMidPara;
        m_dEndPara = r->dEndPara;
        m_dTxtHeight = r->dTxtHeight;
        m_dSpaceFactor = r->dSpaceFactor;
        m_bReverseChar = r->lReverseChar != 0 ? 1 : 0;
        m_sAlignMode = static_cast<SHORT>(r->lAlignMode & 0xFFFF);
        m_sConvexDir = static_cast<SHORT>(r->lConvexDir & 0xFFFF);
        m_sTextDir = static_cast<SHORT>(r->lTextDir & 0xFFFF);
        m_sContext = r->sContext;
        m_ipTxtStyle = r->ipTxtStyle;
        m_ipBakCurve = r->ipBakCurve;
    });
    return S_OK;
}
