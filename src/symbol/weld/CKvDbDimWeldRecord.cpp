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

struct WeldRecord {
    std::vector<CComPtr<IXYZ>> points;
    std::vector<CComPtr<IKvWeld>> welds;
    double dPaperScale = 1.0;
    CKvSymbolOverrideMap::Entries overrides;
};

} // namespace

HRESULT CKvDbDimWeld::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    return KvSymbolRecordOut(i_ipStream, i_ipDb, IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb))
        .Points(m_ipLeaderPts)
        .Member(m_ipStaRefPt.p)
        .Member(m_ipStyleRef.p)
        .List<IKvWeld>(m_ipWelds.p)
        .Double(m_dPaperScale)
        .Map(m_OverrideMap)
        .Result();
}

HRESULT CKvDbDimWeld::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    auto record = std::make_shared<WeldRecord>();
    const HRESULT hr =
        KvSymbolRecordIn(i_ipStream, i_ipDb, m_LoadCommit,
                         IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb))
            .Points(record->points)
            .Member(m_ipStaRefPt.p)
            .Member(m_ipStyleRef.p)
            .List(
                kWeldRecordBytes, [](IKvWeld** o_ppWeld) { return KvCreateListObject(McfWeld, o_ppWeld); },
                record->welds)
            .Double(record->dPaperScale)
            .Map(m_OverrideMap, record->overrides)
            .Result();
    if (FAILED(hr))
        return hr;
    // A load replaces what the symbol held.
    m_LoadCommit.Defer([this, record] {
        KvReplaceLeaderPoints(m_ipLeaderPts, record->points);
        m_ipWelds->RemoveAll();
        for (const CComPtr<IKvWeld>& weld : record->welds)
            m_ipWelds->AddTail(weld, nullptr);
        m_dPaperScale = record->dPaperScale;
        m_OverrideMap.Replace(std::move(record->overrides));
    });
    return S_OK;
}
