// The section cut's own record (see CKvDbDimCuts.h), written and read after DbEntityCommonData.
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/cuts/CKvDbDimCuts.h"

#include <memory>
#include <vector>

namespace {

// The smallest records of the counted elements: a point is three doubles, a text its point and a string
// length.
constexpr ULONG kTextRecordBytes = kKvSymbolPointBytes + 4;

// What a record gives the cut, applied at the commit.
struct CutsRecord {
    std::vector<CComPtr<IXYZ>> points;
    std::vector<std::pair<CComPtr<IXYZ>, std::u16string>> texts;
    XYZ staArrowPt, endArrowPt;
    SHORT sArrowDir = 0;
    LONG lType = 0;
    double dRotateAngle = 0.0;
    double dPaperScale = 1.0;
    CKvSymbolOverrideMap::Entries overrides;
};

} // namespace

HRESULT CKvDbDimCuts::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    KvSymbolRecordOut out(i_ipStream, i_ipDb,
                          IKvDbEntityToProxyImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb));
    out.NeedFiler().Points(m_ipCutsPts).Long(static_cast<LONG>(m_CutTexts.size()));
    for (const CutText& text : m_CutTexts)
        out.Point(text.ipLocPt).Text(text.sText);
    return out.Point(m_ipStaArrowPt)
        .Point(m_ipEndArrowPt)
        .Short(m_sArrowDir)
        .Member(m_ipStyleRef.p)
        .Member(m_ipViewRef.p)
        .Long(m_lType)
        .Double(m_dRotateAngle)
        .Double(m_dPaperScale)
        .Map(m_OverrideMap)
        .Result();
}

HRESULT CKvDbDimCuts::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    auto record = std::make_shared<CutsRecord>();
    KvSymbolRecordIn in(i_ipStream, i_ipDb, m_LoadCommit,
                        IKvDbEntityToProxyImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb));
    LONG count = 0;
    in.NeedFiler().Points(record->points).Then([&] {
        return KvReadSymbolCount(i_ipStream, kTextRecordBytes, count);
    });
    for (LONG i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
        CComPtr<IXYZ> pt;
        std::u16string text;
        if (SUCCEEDED(in.Point(pt).Text(text).Result()))
            record->texts.emplace_back(pt, std::move(text));
    }
    CComPtr<IXYZ> sta, end;
    const HRESULT hr = in.Point(sta)
                           .Point(end)
                           .Short(record->sArrowDir)
                           .Member(m_ipStyleRef.p)
                           .Member(m_ipViewRef.p)
                           .Long(record->lType)
                           .Double(record->dRotateAngle)
                           .Double(record->dPaperScale)
                           .Map(m_OverrideMap, record->overrides)
                           .Result();
    if (FAILED(hr))
        return hr;
    record->staArrowPt = KvDimGeom::PtOf(sta);
    record->endArrowPt = KvDimGeom::PtOf(end);
    // A load replaces what the cut held; the view's position is taken from the view once it is known.
    m_LoadCommit.Defer([this, record] {
        KvReplaceLeaderPoints(m_ipCutsPts, record->points);
        m_CutTexts.clear();
        for (auto& [pt, text] : record->texts)
            m_CutTexts.push_back({pt, std::move(text)});
        m_ipStaArrowPt->PutXYZ(record->staArrowPt.x, record->staArrowPt.y, record->staArrowPt.z);
        m_ipEndArrowPt->PutXYZ(record->endArrowPt.x, record->endArrowPt.y, record->endArrowPt.z);
        m_sArrowDir = record->sArrowDir;
        m_lType = record->lType;
        m_dRotateAngle = record->dRotateAngle;
        m_dPaperScale = record->dPaperScale;
        m_OverrideMap.Replace(std::move(record->overrides));
        m_bViewPending = true;
        ResolvePendingView();
    });
    return S_OK;
}
