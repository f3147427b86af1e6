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
    HRESULT hr = IKvDbEntityToProxyImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_UNEXPECTED;
    const std::vector<CComPtr<IXYZ>> points = CutPoints();
    hr = KvWriteLong(i_ipStream, static_cast<LONG>(points.size()));
    for (const CComPtr<IXYZ>& pt : points)
        if (SUCCEEDED(hr))
            hr = pt->Save(filer);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, static_cast<LONG>(m_CutTexts.size()));
    for (const CutText& text : m_CutTexts) {
        if (SUCCEEDED(hr))
            hr = text.ipLocPt->Save(filer);
        if (SUCCEEDED(hr))
            hr = KvWriteSymbolString(i_ipStream, text.sText);
    }
    if (SUCCEEDED(hr))
        hr = m_ipStaArrowPt->Save(filer);
    if (SUCCEEDED(hr))
        hr = m_ipEndArrowPt->Save(filer);
    filer.Release();
    if (SUCCEEDED(hr))
        hr = KvWriteShort(i_ipStream, m_sArrowDir);
    if (SUCCEEDED(hr))
        hr = m_ipStyleRef->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = m_ipViewRef->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, m_lType);
    if (SUCCEEDED(hr))
        hr = KvWriteDouble(i_ipStream, m_dRotateAngle);
    if (SUCCEEDED(hr))
        hr = KvWriteDouble(i_ipStream, m_dPaperScale);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Save(i_ipStream, i_ipDb);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvDbDimCuts::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityToProxyImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_UNEXPECTED;
    auto record = std::make_shared<CutsRecord>();
    LONG count = 0;
    hr = KvReadSymbolCount(i_ipStream, kKvSymbolPointBytes, count);
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        CComPtr<IXYZ> pt;
        if (SUCCEEDED(hr = KvLoadSymbolPoint(filer, pt)))
            record->points.push_back(pt);
    }
    if (SUCCEEDED(hr))
        hr = KvReadSymbolCount(i_ipStream, kTextRecordBytes, count);
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        CComPtr<IXYZ> pt;
        std::u16string text;
        if (SUCCEEDED(hr = KvLoadSymbolPoint(filer, pt)) &&
            SUCCEEDED(hr = KvReadSymbolString(i_ipStream, text)))
            record->texts.emplace_back(pt, std::move(text));
    }
    CComPtr<IXYZ> sta, end;
    if (SUCCEEDED(hr))
        hr = KvLoadSymbolPoint(filer, sta);
    if (SUCCEEDED(hr))
        hr = KvLoadSymbolPoint(filer, end);
    filer.Release();
    if (FAILED(hr))
        return hr;
    record->staArrowPt = KvDimGeom::PtOf(sta);
    record->endArrowPt = KvDimGeom::PtOf(end);
    hr = KvReadShort(i_ipStream, record->sArrowDir);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<StyleRef>(m_ipStyleRef, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<StyleRef>(m_ipViewRef, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvReadLong(i_ipStream, record->lType);
    if (SUCCEEDED(hr))
        hr = KvReadDouble(i_ipStream, record->dRotateAngle);
    if (SUCCEEDED(hr))
        hr = KvReadDouble(i_ipStream, record->dPaperScale);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Read(i_ipStream, i_ipDb, record->overrides);
    if (FAILED(hr))
        return hr;
    // A load replaces what the cut held; the view's position is taken from the view once it is known.
    m_LoadCommit.Defer([this, record] {
        m_ipCutsPts->RemoveAll();
        for (const CComPtr<IXYZ>& pt : record->points)
            m_ipCutsPts->AddTail(pt, nullptr);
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
