// The frame's own record, DbGeoTolData (see CKvDbDimGeoTol.h), written and read after DbEntityCommonData.
#include "src/symbol/frame/CKvDbDimGeoTol.h"

#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/LibraryLock.h"
#include "src/symbol/KvSymbolRecord.h"

#include <memory>
#include <vector>

namespace {

// The smallest records of the counted elements: a point is three doubles, a row its symbol and nine string
// lengths.
constexpr ULONG kRowRecordBytes = 4 + 9 * 4;

// What a record gives the frame, applied at the commit.
struct GeoTolRecord {
    std::vector<CComPtr<IXYZ>> points;
    SHORT sDirection = 0;
    std::u16string sTopNote;
    std::u16string sBottomNote;
    BYTE byAllRound = 0;
    LONG lIsDrawGDir = 0;
    std::vector<CComPtr<IKvGeoTol>> rows;
    double dPaperScale = 1.0;
    CKvSymbolOverrideMap::Entries overrides;
};

} // namespace

HRESULT CKvDbDimGeoTol::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    hr = KvSaveLeaderPoints(i_ipStream, m_ipLeaderPts);
    if (SUCCEEDED(hr))
        hr = KvWriteShort(i_ipStream, m_sDirection);
    if (SUCCEEDED(hr))
        hr = KvWriteSymbolString(i_ipStream, m_sTopNote);
    if (SUCCEEDED(hr))
        hr = KvWriteSymbolString(i_ipStream, m_sBottomNote);
    if (SUCCEEDED(hr))
        hr = KvWriteByte(i_ipStream, m_byAllRoundSymbol);
    if (SUCCEEDED(hr))
        hr = m_ipStyleRef->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = m_ipStaRefPt->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, m_lIsDrawGDir);
    if (SUCCEEDED(hr))
        hr = m_ipGDirLocPt->Save(nullptr, i_ipStream, i_ipDb);
    std::vector<CComPtr<IKvGeoTol>> rows;
    LONG_PTR pos = 0;
    if (SUCCEEDED(hr))
        hr = m_ipGeoTols->GetHeadPosition(&pos);
    while (SUCCEEDED(hr) && pos != 0) {
        CComPtr<IKvGeoTol> row;
        hr = m_ipGeoTols->GetNext(&pos, &row);
        if (SUCCEEDED(hr) && row != nullptr)
            rows.push_back(row);
    }
    if (SUCCEEDED(hr))
        hr = KvSaveObjectList(i_ipStream, i_ipDb, rows);
    if (SUCCEEDED(hr))
        hr = KvWriteDouble(i_ipStream, m_dPaperScale);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Save(i_ipStream, i_ipDb);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvDbDimGeoTol::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    m_CellMemo.Forget();
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    auto record = std::make_shared<GeoTolRecord>();
    LONG count = 0;
    hr = KvLoadLeaderPoints(i_ipStream, record->points);
    if (SUCCEEDED(hr))
        hr = KvReadShort(i_ipStream, record->sDirection);
    if (SUCCEEDED(hr))
        hr = KvReadSymbolString(i_ipStream, record->sTopNote);
    if (SUCCEEDED(hr))
        hr = KvReadSymbolString(i_ipStream, record->sBottomNote);
    if (SUCCEEDED(hr))
        hr = KvReadByte(i_ipStream, record->byAllRound);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<StyleRef>(m_ipStyleRef, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<IKvDbRefPt>(m_ipStaRefPt, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvReadLong(i_ipStream, record->lIsDrawGDir);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<IKvDbRefPt>(m_ipGDirLocPt, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvReadSymbolCount(i_ipStream, kRowRecordBytes, count);
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        CComPtr<IKvGeoTol> row;
        hr = KvCreateDbObject(DoGeoTol, &row);
        if (SUCCEEDED(hr) && row == nullptr)
            hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr))
            hr = row->Load(nullptr, i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            record->rows.push_back(row);
    }
    if (SUCCEEDED(hr))
        hr = KvReadDouble(i_ipStream, record->dPaperScale);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Read(i_ipStream, i_ipDb, record->overrides);
    if (FAILED(hr))
        return hr;
    // A load replaces what the frame held.
    m_LoadCommit.Defer([this, record] {
        m_ipLeaderPts->RemoveAll();
        for (const CComPtr<IXYZ>& pt : record->points)
            m_ipLeaderPts->AddTail(pt, nullptr);
        m_sDirection = record->sDirection;
        m_sTopNote = record->sTopNote;
        m_sBottomNote = record->sBottomNote;
        m_byAllRoundSymbol = record->byAllRound;
        m_lIsDrawGDir = record->lIsDrawGDir;
        m_ipGeoTols->RemoveAll();
        for (const CComPtr<IKvGeoTol>& row : record->rows)
            m_ipGeoTols->AddTail(row, nullptr);
        m_dPaperScale = record->dPaperScale;
        m_OverrideMap.Replace(std::move(record->overrides));
    });
    return S_OK;
}
