// The datum symbol's own record, DbDatumData (see CKvDbDimDatum.h), written and read after
// DbEntityCommonData.
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/datum/CKvDbDimDatum.h"

#include <memory>
#include <vector>

namespace {

// A point's record through the filer is three doubles.

// What a record gives the symbol, applied at the commit.
struct DatumRecord {
    CComPtr<IXYZ> locPt;
    LONG lLeadLn = 0;
    std::vector<CComPtr<IXYZ>> points;
    std::u16string sUpCaption, sDownCaption, sDatumName;
    LONG lDatumAim = 0, lDatumMode = 0;
    double dSymbolAng = 0.0;
    double dPaperScale = 1.0;
    CKvSymbolOverrideMap::Entries overrides;
};

} // namespace

HRESULT CKvDbDimDatum::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    return KvSymbolRecordOut(i_ipStream, i_ipDb, IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb))
        .NeedFiler()
        .Member(m_ipStyleRef.p)
        .Point(m_ipLocPt)
        .Long(m_lLeadLn)
        .Points(m_ipLeadPts)
        .Text(m_sUpCaption)
        .Text(m_sDownCaption)
        .Long(m_iDatumAim)
        .Long(m_iDatumMode)
        .Text(m_sDatumName)
        .Double(m_dSymbolAng)
        .Member(m_ipBasePt.p)
        .Member(m_ipStaRefPt.p)
        .Double(m_dPaperScale)
        .Map(m_OverrideMap)
        .Result();
}

HRESULT CKvDbDimDatum::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    auto record = std::make_shared<DatumRecord>();
    const HRESULT hr = KvSymbolRecordIn(i_ipStream, i_ipDb, m_LoadCommit,
                                        IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb))
                           .NeedFiler()
                           .Member(m_ipStyleRef.p)
                           .Point(record->locPt)
                           .Long(record->lLeadLn)
                           .Points(record->points)
                           .Text(record->sUpCaption)
                           .Text(record->sDownCaption)
                           .Long(record->lDatumAim)
                           .Long(record->lDatumMode)
                           .Text(record->sDatumName)
                           .Double(record->dSymbolAng)
                           .Member(m_ipBasePt.p)
                           .Member(m_ipStaRefPt.p)
                           .Double(record->dPaperScale)
                           .Map(m_OverrideMap, record->overrides)
                           .Result();
    if (FAILED(hr))
        return hr;
    // A load replaces what the symbol held; every value as stored, so that saving again gives the same bytes.
    m_LoadCommit.Defer([this, record] {
        m_ipLocPt->PutIXYZ(record->locPt);
        m_lLeadLn = record->lLeadLn;
        KvReplaceLeaderPoints(m_ipLeadPts, record->points);
        m_sUpCaption = record->sUpCaption;
        m_sDownCaption = record->sDownCaption;
        m_iDatumAim = record->lDatumAim;
        m_iDatumMode = record->lDatumMode;
        m_sDatumName = record->sDatumName;
        m_dSymbolAng = record->dSymbolAng;
        m_dPaperScale = record->dPaperScale;
        m_OverrideMap.Replace(std::move(record->overrides));
    });
    return S_OK;
}
