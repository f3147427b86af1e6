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
    return KvSymbolRecordOut(i_ipStream, i_ipDb, IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb))
        .Points(m_ipLeaderPts)
        .Short(m_sDirection)
        .Text(m_sTopNote)
        .Text(m_sBottomNote)
        .Byte(m_byAllRoundSymbol)
        .Member(m_ipStyleRef.p)
        .Member(m_ipStaRefPt.p)
        .Long(m_lIsDrawGDir)
        .Member(m_ipGDirLocPt.p)
        .List<IKvGeoTol>(m_ipGeoTols.p)
        .Double(m_dPaperScale)
        .Map(m_OverrideMap)
        .Result();
}

HRESULT CKvDbDimGeoTol::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    m_CellMemo.Forget();
    auto record = std::make_shared<GeoTolRecord>();
    const HRESULT hr =
        KvSymbolRecordIn(i_ipStream, i_ipDb, m_LoadCommit,
                         IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb))
            .Points(record->points)
            .Short(record->sDirection)
            .Text(record->sTopNote)
            .Text(record->sBottomNote)
            .Byte(record->byAllRound)
            .Member(m_ipStyleRef.p)
            .Member(m_ipStaRefPt.p)
            .Long(record->lIsDrawGDir)
            .Member(m_ipGDirLocPt.p)
            .List(
                kRowRecordBytes, [](IKvGeoTol** o_ppRow) { return KvCreateDbObject(DoGeoTol, o_ppRow); },
                record->rows)
            .Double(record->dPaperScale)
            .Map(m_OverrideMap, record->overrides)
            .Result();
    if (FAILED(hr))
        return hr;
    // A load replaces what the frame held.
    m_LoadCommit.Defer([this, record] {
        KvReplaceLeaderPoints(m_ipLeaderPts, record->points);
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
