// The weld symbol's own record, DbWeldData (see CKvDbDimWeld.h), written and read after DbEntityCommonData.
#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvLoadCommit.h"
#include "src/symbol/KvSymbolRecord.h"

#include <memory>
#include <vector>

namespace {

// The smallest records of the counted elements: a point is three doubles; a weld record its six codes, the
// dashed line's code, thirteen string lengths, the frame flag and the side.
constexpr ULONG kWeldRecordBytes = 6 * 4 + 2 + 13 * 4 + 4 + 4;

struct WeldRecord : KvSymbolLoaded {
    std::vector<CComPtr<IXYZ>> points;
    std::vector<CComPtr<IKvWeld>> welds;
};

} // namespace

HRESULT CKvDbDimWeld::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    return SaveSymbolRecord(i_ipStream, i_ipDb, [this](KvSymbolRecordOut& io_Out) {
        io_Out.Points(m_ipLeaderPts)
            .Member(m_ipStaRefPt.p)
            .Member(m_ipStyleRef.p)
            .List<IKvWeld>(m_ipWelds.p)
            .Double(m_dPaperScale)
            .Map(m_OverrideMap);
    });
}

HRESULT CKvDbDimWeld::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    return LoadSymbolRecord<WeldRecord>(
        i_ipStream, i_ipDb,
        [this](KvSymbolRecordIn& io_In, WeldRecord& o_Record) {
            io_In.Points(o_Record.points)
                .Member(m_ipStaRefPt.p)
                .Member(m_ipStyleRef.p)
                .List(
                    kWeldRecordBytes,
                    [](IKvWeld** o_ppWeld) { return KvCreateListObject(McfWeld, o_ppWeld); }, o_Record.welds)
                .Double(o_Record.dPaperScale)
                .Map(m_OverrideMap, o_Record.overrides);
        },
        [this](const WeldRecord& i_Record) {
            KvReplaceLeaderPoints(m_ipLeaderPts, i_Record.points);
            pravel::symbol::KvReplaceObjects(m_ipWelds.p, i_Record.welds);
        });
}
