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
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    hr = KvSaveLeaderPoints(i_ipStream, m_ipLeaderPts);
    if (SUCCEEDED(hr))
        hr = m_ipStaRefPt->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = m_ipStyleRef->Save(nullptr, i_ipStream, i_ipDb);
    std::vector<CComPtr<IKvWeld>> welds;
    LONG_PTR pos = 0;
    if (SUCCEEDED(hr))
        hr = m_ipWelds->GetHeadPosition(&pos);
    while (SUCCEEDED(hr) && pos != 0) {
        CComPtr<IKvWeld> weld;
        hr = m_ipWelds->GetNext(&pos, &weld);
        if (SUCCEEDED(hr) && weld != nullptr)
            welds.push_back(weld);
    }
    if (SUCCEEDED(hr))
        hr = KvSaveObjectList(i_ipStream, i_ipDb, welds);
    if (SUCCEEDED(hr))
        hr = KvWriteDouble(i_ipStream, m_dPaperScale);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Save(i_ipStream, i_ipDb);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvDbDimWeld::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    auto record = std::make_shared<WeldRecord>();
    LONG count = 0;
    hr = KvLoadLeaderPoints(i_ipStream, record->points);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<IKvDbRefPt>(m_ipStaRefPt, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvLoadSubObject<StyleRef>(m_ipStyleRef, i_ipStream, i_ipDb, m_LoadCommit);
    if (SUCCEEDED(hr))
        hr = KvReadSymbolCount(i_ipStream, kWeldRecordBytes, count);
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        CComPtr<IKvWeld> weld;
        hr = KvCreateListObject(McfWeld, &weld);
        if (SUCCEEDED(hr) && weld == nullptr)
            hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr))
            hr = weld->Load(nullptr, i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            record->welds.push_back(weld);
    }
    if (SUCCEEDED(hr))
        hr = KvReadDouble(i_ipStream, record->dPaperScale);
    if (SUCCEEDED(hr))
        hr = m_OverrideMap.Read(i_ipStream, i_ipDb, record->overrides);
    if (FAILED(hr))
        return hr;
    // A load replaces what the symbol held.
    m_LoadCommit.Defer([this, record] {
        m_ipLeaderPts->RemoveAll();
        for (const CComPtr<IXYZ>& pt : record->points)
            m_ipLeaderPts->AddTail(pt, nullptr);
        m_ipWelds->RemoveAll();
        for (const CComPtr<IKvWeld>& weld : record->welds)
            m_ipWelds->AddTail(weld, nullptr);
        m_dPaperScale = record->dPaperScale;
        m_OverrideMap.Replace(std::move(record->overrides));
    });
    return S_OK;
}
