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
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_UNEXPECTED;
    std::vector<CComPtr<IXYZ>> points;
    hr = m_ipStyleRef->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = m_ipLocPt->Save(filer);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, m_lLeadLn);
    if (SUCCEEDED(hr))
        hr = KvCollItems<IXYZ>(m_ipLeadPts, points);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, static_cast<LONG>(points.size()));
    for (const CComPtr<IXYZ>& pt : points)
        if (SUCCEEDED(hr))
            hr = pt->Save(filer);
    if (SUCCEEDED(hr))
        hr = KvWriteSymbolString(i_ipStream, m_sUpCaption);
    if (SUCCEEDED(hr))
        hr = KvWriteSymbolString(i_ipStream, m_sDownCaption);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, m_iDatumAim);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_ipStream, m_iDatumMode);
    if (SUCCEEDED(hr))
        hr = KvWriteSymbolString(i_ipStream, m_sDatumName);
    if (SUCCEEDED(hr))
        hr = KvWriteDouble(i_ipStream, m_dSymbolAng);
    if (SUCCEEDED(hr))
        hr = m_ipBasePt->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = m_ipStaRefPt->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvWriteDouble(i_ipStream, m_dPaperScale);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Save(i_ipStream, i_ipDb);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvDbDimDatum::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_UNEXPECTED;
    auto record = std::make_shared<DatumRecord>();
    hr = KvLoadSubObject<StyleRef>(m_ipStyleRef, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvLoadSymbolPoint(filer, record->locPt);
    if (SUCCEEDED(hr))
        hr = KvReadLong(i_ipStream, record->lLeadLn);
    LONG count = 0;
    if (SUCCEEDED(hr))
        hr = KvReadSymbolCount(i_ipStream, kKvSymbolPointBytes, count);
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        CComPtr<IXYZ> pt;
        hr = KvLoadSymbolPoint(filer, pt);
        if (SUCCEEDED(hr))
            record->points.push_back(pt);
    }
    if (SUCCEEDED(hr))
        hr = KvReadSymbolString(i_ipStream, record->sUpCaption);
    if (SUCCEEDED(hr))
        hr = KvReadSymbolString(i_ipStream, record->sDownCaption);
    if (SUCCEEDED(hr))
        hr = KvReadLong(i_ipStream, record->lDatumAim);
    if (SUCCEEDED(hr))
        hr = KvReadLong(i_ipStream, record->lDatumMode);
    if (SUCCEEDED(hr))
        hr = KvReadSymbolString(i_ipStream, record->sDatumName);
    if (SUCCEEDED(hr))
        hr = KvReadDouble(i_ipStream, record->dSymbolAng);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<IKvDbRefPt>(m_ipBasePt, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<IKvDbRefPt>(m_ipStaRefPt, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvReadDouble(i_ipStream, record->dPaperScale);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Read(i_ipStream, i_ipDb, record->overrides);
    if (FAILED(hr))
        return hr;
    // A load replaces what the symbol held; every value as stored, so that saving again gives the same bytes.
    m_LoadCommit.Defer([this, record] {
        m_ipLocPt->PutIXYZ(record->locPt);
        m_lLeadLn = record->lLeadLn;
        m_ipLeadPts->RemoveAll();
        for (const CComPtr<IXYZ>& pt : record->points)
            m_ipLeadPts->AddTail(pt, nullptr);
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
