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
    KvSymbolRecordOut out(i_ipStream, i_ipDb, IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb));
    out.Short(m_sSymbol).Byte(m_bySameRequirement).Short(m_sVein);
    for (const std::u16string& text : m_Texts)
        out.Text(text);
    return out.Points(m_ipLeaderPts)
        .Member(m_ipStyleRef.p)
        .Member(m_ipStaRefPt.p)
        .Double(m_dAngle)
        .Member(m_ipLocPt.p)
        .Long(m_lHasLeaderLn)
        .Double(m_dPaperScale)
        .Byte(m_byMirror)
        .Map(m_OverrideMap)
        .Result();
}

HRESULT CKvDbDimRough::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    // The border belongs to the pieces that the load replaces.
    SettleBorder();
    auto record = std::make_shared<RoughRecord>();
    KvSymbolRecordIn in(i_ipStream, i_ipDb, m_LoadCommit,
                        IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb));
    in.Short(record->sSymbol).Byte(record->bySame).Short(record->sVein);
    for (std::u16string& text : record->texts)
        in.Text(text);
    const HRESULT hr = in.Points(record->points)
                           .Member(m_ipStyleRef.p)
                           .Member(m_ipStaRefPt.p)
                           .Double(record->dAngle)
                           .Member(m_ipLocPt.p)
                           .Long(record->lHasLeaderLn)
                           .Double(record->dPaperScale)
                           .Byte(record->byMirror)
                           .Map(m_OverrideMap, record->overrides)
                           .Result();
    if (FAILED(hr))
        return hr;
    // A load replaces what the symbol held; every value as stored, so that saving again gives the same bytes.
    m_LoadCommit.Defer([this, record] {
        m_sSymbol = record->sSymbol;
        m_bySameRequirement = record->bySame;
        m_sVein = record->sVein;
        m_Texts = record->texts;
        KvReplaceLeaderPoints(m_ipLeaderPts, record->points);
        m_dAngle = record->dAngle;
        m_lHasLeaderLn = record->lHasLeaderLn;
        m_dPaperScale = record->dPaperScale;
        m_byMirror = record->byMirror;
        m_OverrideMap.Replace(std::move(record->overrides));
    });
    return S_OK;
}
