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
struct GeoTolRecord : KvSymbolLoaded {
    std::vector<CComPtr<IXYZ>> points;
    SHORT sDirection = 0;
    std::u16string sTopNote;
    std::u16string sBottomNote;
    BYTE byAllRound = 0;
    LONG lIsDrawGDir = 0;
    std::vector<CComPtr<IKvGeoTol>> rows;
};

} // namespace

HRESULT CKvDbDimGeoTol::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    return SaveSymbolRecord(i_ipStream, i_ipDb, [this](KvSymbolRecordOut& io_Out) {
        io_Out.Points(m_ipLeaderPts)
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
            .Map(m_OverrideMap);
    });
}

HRESULT CKvDbDimGeoTol::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    m_CellMemo.Forget();
    return LoadSymbolRecord<GeoTolRecord>(
        i_ipStream, i_ipDb,
        [this](KvSymbolRecordIn& io_In, GeoTolRecord& o_Record) {
            io_In.Points(o_Record.points)
                .Short(o_Record.sDirection)
                .Text(o_Record.sTopNote)
                .Text(o_Record.sBottomNote)
                .Byte(o_Record.byAllRound)
                .Member(m_ipStyleRef.p)
                .Member(m_ipStaRefPt.p)
                .Long(o_Record.lIsDrawGDir)
                .Member(m_ipGDirLocPt.p)
                .List(
                    kRowRecordBytes, [](IKvGeoTol** o_ppRow) { return KvCreateDbObject(DoGeoTol, o_ppRow); },
                    o_Record.rows)
                .Double(o_Record.dPaperScale)
                .Map(m_OverrideMap, o_Record.overrides);
        },
        [this](GeoTolRecord& io_Record) {
            KvReplaceLeaderPoints(m_ipLeaderPts, io_Record.points);
            m_sDirection = io_Record.sDirection;
            m_sTopNote = io_Record.sTopNote;
            m_sBottomNote = io_Record.sBottomNote;
            m_byAllRoundSymbol = io_Record.byAllRound;
            m_lIsDrawGDir = io_Record.lIsDrawGDir;
            pravel::symbol::KvReplaceObjects(m_ipGeoTols.p, io_Record.rows);
        });
}
