/*
 * Keeps one extension-data collection per application id, in the order they were added, and finds
 * them by a linear search in FindApp. Save writes the list as a count followed by each
 * application's id, record count and records. Load has LoadEntries build a complete new list aside
 * and puts it in place when all of it was read. Clone goes through the same public creation call
 * as other users and copies the records too.
 */
#include "host/db/CKvExtDataMgr.h"

#include "host/db/CKvExtDataCollection.h"
#include "host/db/CKvExtDataObj.h"
#include "host/db/DbEntityObjects.h"
#include "host/db/KvHostRecord.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/mo/KvMoValues.h"

#include <algorithm>

HRESULT KvCreateExtDataMgr(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvExtDataMgr>(i_ipOuter, o_ppObj);
}

CKvExtDataMgr::Entries::iterator CKvExtDataMgr::FindApp(const GUID& i_AppId) {
    return std::find_if(m_Entries.begin(), m_Entries.end(),
                        [&](const Entry& e) { return e.appId == i_AppId; });
}

// S_OK means a new collection was made, S_FALSE that the application already had one, which is
// handed out just the same. A null o_ppColl is allowed when the caller merely wants the collection
// to exist.
HRESULT CKvExtDataMgr::CreateKvExtDataCollection(GUID i_AppId, IKvExtDataCollection** o_ppColl) {
    if (o_ppColl != nullptr)
        *o_ppColl = nullptr;
    auto it = FindApp(i_AppId);
    HRESULT hr = S_FALSE;
    if (it == m_Entries.end()) {
        // LoadEntries refuses more than kMaxCollections, so the same limit here keeps a saved list
        // loadable.
        if (static_cast<LONG>(m_Entries.size()) >= kMaxCollections)
            return E_OUTOFMEMORY;
        Entry e{i_AppId, nullptr};
        hr = CKvExtDataCollection::Create(i_AppId, &e.coll);
        if (FAILED(hr))
            return hr;
        m_Entries.push_back(std::move(e));
        // push_back may move the entries and invalidates the end iterator, so the position is
        // taken anew.
        it = std::prev(m_Entries.end());
        hr = S_OK;
    }
    if (o_ppColl != nullptr)
        it->coll.CopyTo(o_ppColl);
    return hr;
}

HRESULT CKvExtDataMgr::RemoveKvExtDataCollection(GUID i_AppId) {
    auto it = FindApp(i_AppId);
    if (it == m_Entries.end())
        return S_FALSE;
    // Drops the manager's reference; a caller still holding the collection keeps it. Later entries
    // move down, so what GetAppIDAt gave at index 2 is at index 1 after entry 0 is removed.
    m_Entries.erase(it);
    return S_OK;
}

HRESULT CKvExtDataMgr::GetKvExtDataCollection(GUID i_AppId, IKvExtDataCollection** o_ppColl) {
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    auto it = FindApp(i_AppId);
    // A missing application is a failure here, whereas RemoveKvExtDataCollection answers S_FALSE.
    return it == m_Entries.end() ? E_FAIL : it->coll.CopyTo(o_ppColl);
}

HRESULT CKvExtDataMgr::GetCollectionCount(LONG* o_plCount) {
    if (o_plCount == nullptr)
        return E_POINTER;
    *o_plCount = static_cast<LONG>(m_Entries.size());
    return S_OK;
}

HRESULT CKvExtDataMgr::GetAppIDAt(LONG i_lIndex, GUID* o_pAppId) {
    if (o_pAppId == nullptr)
        return E_POINTER;
    if (i_lIndex < 0 || static_cast<std::size_t>(i_lIndex) >= m_Entries.size())
        return E_INVALIDARG;
    *o_pAppId = m_Entries[static_cast<std::size_t>(i_lIndex)].appId;
    return S_OK;
}

HRESULT CKvExtDataMgr::RemoveAll() {
    m_Entries.clear();
    return S_OK;
}

// A deep copy: the new manager gets its own collections, filled with clones of the records in the
// same order. The caller receives it when every step succeeded; otherwise the result stays null
// and the partial copy is released.
HRESULT CKvExtDataMgr::Clone(IKvExtDataMgr** o_ppMgr) {
    if (o_ppMgr == nullptr)
        return E_POINTER;
    *o_ppMgr = nullptr;
    CComPtr<IKvExtDataMgr> mgr;
    HRESULT hr = KvCreateAs(&KvCreateExtDataMgr, &mgr);
    for (const Entry& e : m_Entries) {
        CComPtr<IKvExtDataCollection> coll;
        if (SUCCEEDED(hr))
            hr = mgr->CreateKvExtDataCollection(e.appId, &coll);
        std::vector<CComPtr<IKvExtDataObj>> items;
        if (SUCCEEDED(hr))
            hr = KvCollItems<IKvExtDataObj>(e.coll, items);
        for (const CComPtr<IKvExtDataObj>& obj : items) {
            CComPtr<IKvExtDataObj> copy;
            if (SUCCEEDED(hr))
                hr = obj->Clone(&copy);
            if (SUCCEEDED(hr))
                hr = coll->AddTail(copy, nullptr);
        }
    }
    if (SUCCEEDED(hr))
        *o_ppMgr = mgr.Detach();
    return hr;
}

HRESULT CKvExtDataMgr::LoadEntries(IStream* i_ipStream, Entries& o_Entries) {
    CKvStreamRecordIn in(i_ipStream);
    HRESULT hr = in.Start();
    LONG count = 0;
    if (SUCCEEDED(hr))
        hr = in.ReadI32(count);
    // Both counts come from the stream, so they are checked before they control a loop; zero is
    // valid.
    if (SUCCEEDED(hr) && (count < 0 || count > kMaxCollections))
        hr = E_FAIL;
    for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
        Entry e{};
        LONG records = 0;
        hr = in.ReadGuid(e.appId);
        if (SUCCEEDED(hr))
            hr = in.ReadI32(records);
        if (SUCCEEDED(hr) && (records < 0 || records > kMaxRecords))
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = CKvExtDataCollection::Create(e.appId, &e.coll);
        for (LONG r = 0; SUCCEEDED(hr) && r < records; ++r) {
            CComPtr<IKvExtDataObj> obj;
            hr = KvCreateAs(&KvCreateExtDataObj, &obj);
            if (SUCCEEDED(hr))
                hr = obj->Load(nullptr, i_ipStream, nullptr);
            if (SUCCEEDED(hr))
                hr = e.coll->AddTail(obj, nullptr);
        }
        // Each collection's records were read straight from the stream: go on counting from where they end.
        if (SUCCEEDED(hr))
            hr = in.Start();
        // An entry joins the list once all its records are in, so o_Entries holds no half-read
        // collection.
        if (SUCCEEDED(hr))
            o_Entries.push_back(std::move(e));
    }
    return hr;
}

HRESULT CKvExtDataMgr::Load(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    // LoadEntries starts its own reader again after each collection, so this one, started once,
    // stands for the beginning of the whole record when the load fails.
    CKvStreamRecordIn whole(i_ipStream);
    HRESULT hr = whole.Start();
    if (FAILED(hr))
        return hr;
    Entries entries;
    hr = LoadEntries(i_ipStream, entries);
    if (FAILED(hr))
        return whole.Fail(E_FAIL);
    // Reached after a complete read; until then the manager keeps its previous collections.
    m_Entries = std::move(entries);
    return S_OK;
}

HRESULT CKvExtDataMgr::Save(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    CKvRecordWriter head;
    head.I32(static_cast<LONG>(m_Entries.size()));
    HRESULT hr = head.WriteTo(i_ipStream);
    // Two applications with one record and none give: 2, first id, 1, the record, second id, 0.
    // The records write themselves to the stream, so each id and count must be written out before
    // them. After a failure the rest of the loop writes nothing.
    for (const Entry& e : m_Entries) {
        std::vector<CComPtr<IKvExtDataObj>> items;
        if (SUCCEEDED(hr))
            hr = KvCollItems<IKvExtDataObj>(e.coll, items);
        CKvRecordWriter w;
        w.Guid(e.appId);
        w.I32(static_cast<LONG>(items.size()));
        if (SUCCEEDED(hr))
            hr = w.WriteTo(i_ipStream);
        for (const CComPtr<IKvExtDataObj>& obj : items)
            if (SUCCEEDED(hr))
                hr = obj->Save(nullptr, i_ipStream, nullptr);
    }
    return hr;
}

HRESULT CKvExtDataMgr::GetClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_KvExtDataMgr;
    return S_OK;
}
