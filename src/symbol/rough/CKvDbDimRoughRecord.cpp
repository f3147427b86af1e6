// The roughness symbol's own record (see CKvDbDimRough.h), written and read after DbEntityCommonData.
#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/rough/CKvDbDimRough.h"

#include <memory>
#include <vector>

namespace {

// A point's record through the filer is three doubles.

// What a record gives the symbol, applied at the commit.
struct RoughRecord {
    SHORT sSymbol = 0, sVein = 0;
    BYTE bySame = 0, byMirror = 0;
    std::array<std::u16string, CKvDbDimRough::kTextCount> texts;
    std::vector<CComPtr<IXYZ>> points;
    double dAngle = 0.0, dPaperScale = 1.0;
    LONG lHasLeaderLn = 0;
    CKvSymbolOverrideMap::Entries overrides;
};

} // namespace

HRESULT CKvDbDimRough::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvWriteShort(i_ipStream, m_sSymbol);
    if (SUCCEEDED(hr))
        hr = KvWriteByte(i_ipStream, m_bySameRequirement);
    if (SUCCEEDED(hr))
        hr = KvWriteShort(i_ipStream, m_sVein);
    for (const std::u16string& text : m_Texts)
        if (SUCCEEDED(hr))
            hr = KvWriteSymbolString(i_ipStream, text);
    if (SUCCEEDED(hr))
        hr = KvSaveLeaderPoints(i_ipStream, m_ipLeaderPts);
    if (SUCCEEDED(hr))
        hr = m_ipStyleRef->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = m_ipStaRefPt->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvWriteDouble(i_ipStream, m_dAngle);
    if (SUCCEEDED(hr))
        hr = m_ipLocPt->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, m_lHasLeaderLn);
    if (SUCCEEDED(hr))
        hr = KvWriteDouble(i_ipStream, m_dPaperScale);
    if (SUCCEEDED(hr))
        hr = KvWriteByte(i_ipStream, m_byMirror);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Save(i_ipStream, i_ipDb);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvDbDimRough::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    // The border belongs to the pieces that the load replaces.
    SettleBorder();
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    auto record = std::make_shared<RoughRecord>();
    hr = KvReadShort(i_ipStream, record->sSymbol);
    if (SUCCEEDED(hr))
        hr = KvReadByte(i_ipStream, record->bySame);
    if (SUCCEEDED(hr))
        hr = KvReadShort(i_ipStream, record->sVein);
    for (std::u16string& text : record->texts)
        if (SUCCEEDED(hr))
            hr = KvReadSymbolString(i_ipStream, text);
    if (SUCCEEDED(hr))
        hr = KvLoadLeaderPoints(i_ipStream, record->points);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<StyleRef>(m_ipStyleRef, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<IKvDbRefPt>(m_ipStaRefPt, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvReadDouble(i_ipStream, record->dAngle);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<IKvDbRefPt>(m_ipLocPt, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvReadLong(i_ipStream, record->lHasLeaderLn);
    if (SUCCEEDED(hr))
        hr = KvReadDouble(i_ipStream, record->dPaperScale);
    if (SUCCEEDED(hr))
        hr = KvReadByte(i_ipStream, record->byMirror);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Read(i_ipStream, i_ipDb, record->overrides);
    if (FAILED(hr))
        return hr;
    // A load replaces what the symbol held; every value as stored, so that saving again gives the same bytes.
    m_LoadCommit.Defer([this, record] {
        m_sSymbol = record->sSymbol;
        m_bySameRequirement = record->bySame;
        m_sVein = record->sVein;
        m_Texts = record->texts;
        m_ipLeaderPts->RemoveAll();
        for (const CComPtr<IXYZ>& pt : record->points)
            m_ipLeaderPts->AddTail(pt, nullptr);
        m_dAngle = record->dAngle;
        m_lHasLeaderLn = record->lHasLeaderLn;
        m_dPaperScale = record->dPaperScale;
        m_byMirror = record->byMirror;
        m_OverrideMap.Replace(std::move(record->overrides));
    });
    return S_OK;
}
