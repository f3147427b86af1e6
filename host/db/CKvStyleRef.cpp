/*
 * Keeps a relation to a style object either as the object itself or, while that cannot be found,
 * as a pending id. Loading passes the stored id through Resolve, and UpdateRelation tries again
 * later, optionally translating the id through a map. Saving, copying and reporting ask RefID,
 * which works in both states, so an unresolved reference keeps its id when written out again.
 * Status bits are held separately and are not part of the record.
 */
#include "host/db/CKvStyleRef.h"

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/db/DbObjects.h"
#include "host/db/KvHostRecord.h"

namespace {

// Two I32 values of four bytes each, as WriteRecord lays them out; a further field must change
// this size too.
constexpr ULONG kRecordBytes = 8;

} // namespace

void CKvStyleRef::Refer(IKvDbObject* i_ipObj, LONG i_lPendingID) {
    m_ipObj = i_ipObj;
    // Clearing the pending id when an object is present leaves the object as the single source of
    // the id.
    m_lPendingID = i_ipObj != nullptr ? 0 : i_lPendingID;
}

LONG CKvStyleRef::RefID() const {
    if (m_ipObj == nullptr)
        return m_lPendingID;
    LONG id = 0;
    m_ipObj->GetID(&id);
    return id;
}

void CKvStyleRef::Resolve(LONG i_lID) {
    // Zero and negative ids are never looked up. An id that finds no object is kept as pending
    // instead of being dropped.
    PID* p = i_lID > 0 ? CPIDManager::FindPID(i_lID) : nullptr;
    Refer(p != nullptr ? p->m_pObject : nullptr, i_lID);
}

HRESULT CKvStyleRef::ReadRecord(IStream* i_ipStream, LONG& o_lType, LONG& o_lID) {
    std::vector<BYTE> bytes;
    const HRESULT hr = CKvStreamRecordIn(i_ipStream).ReadFixed(bytes, kRecordBytes);
    CKvRecordReader r(bytes);
    // Zeroed first so that a failed stream read still leaves both outputs defined.
    o_lType = 0;
    o_lID = 0;
    // A record of its full length holds both values.
    return FAILED(hr) || (r.I32(o_lType) && r.I32(o_lID)) ? hr : E_FAIL;
}

HRESULT CKvStyleRef::WriteRecord(IStream* i_ipStream, LONG i_lType, LONG i_lID) {
    CKvRecordWriter w;
    w.I32(i_lType);
    w.I32(i_lID);
    return w.WriteTo(i_ipStream);
}

void CKvStyleRef::GetRecord(LONG& o_lType, LONG& o_lID) const {
    o_lType = m_lRelnType;
    o_lID = RefID();
}

void CKvStyleRef::TakeRecord(LONG i_lType, LONG i_lID) {
    m_lRelnType = i_lType;
    Resolve(i_lID);
}

void CKvStyleRef::RenewAsRecord(LONG i_lType, LONG i_lID) {
    TakeRecord(i_lType, i_lID);
    // Unlike Load, which leaves the status bits alone, this also clears them.
    m_lStatus = 0;
}

HRESULT CKvStyleRef::SetRefObj(IKvDbObject* i_ipObj) {
    Refer(i_ipObj, 0);
    return S_OK;
}

HRESULT CKvStyleRef::GetRefObj(IKvDbObject** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    m_ipObj.CopyTo(o_ppObj);
    return m_ipObj != nullptr ? S_OK : S_FALSE;
}

HRESULT CKvStyleRef::GetRefID(LONG* o_plID) {
    if (o_plID == nullptr)
        return E_POINTER;
    *o_plID = RefID();
    return S_OK;
}

HRESULT CKvStyleRef::CopyFrom(IKvDbRelation* i_ipSource) {
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    // A relation of another kind gives S_FALSE and leaves this one untouched.
    CComQIPtr<StyleRef> source(i_ipSource);
    if (!source)
        return S_FALSE;
    CComPtr<IKvDbObject> obj;
    LONG id = 0, type = 0;
    if (FAILED(source->GetRefObj(&obj)) || FAILED(source->GetRefID(&id)) ||
        FAILED(source->get_RelnType(&type)))
        return E_FAIL;
    // All three values were fetched before this point, so a failure changes nothing. The id
    // matters only when the source holds no object; status bits are not copied.
    Refer(obj, id);
    m_lRelnType = type;
    return S_OK;
}

HRESULT CKvStyleRef::Clone(IKvDbRelation** o_ppClone) {
    if (o_ppClone == nullptr)
        return E_POINTER;
    *o_ppClone = nullptr;
    CComPtr<IUnknown> unk;
    HRESULT hr = KvCreateStyleRef(nullptr, &unk);
    if (FAILED(hr))
        return hr;
    CComQIPtr<IKvDbRelation> clone(unk);
    hr = clone->CopyFrom(this);
    if (FAILED(hr))
        return hr;
    *o_ppClone = clone.Detach();
    return S_OK;
}

HRESULT CKvStyleRef::Load(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    LONG type = 0, id = 0;
    const HRESULT hr = ReadRecord(i_ipStream, type, id);
    // Members change only after a complete read, so a failed load keeps the earlier reference.
    if (SUCCEEDED(hr))
        TakeRecord(type, id);
    return hr;
}

HRESULT CKvStyleRef::Save(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    return WriteRecord(i_ipStream, m_lRelnType, RefID());
}

HRESULT CKvStyleRef::GetClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_KvStyleRef;
    return S_OK;
}

HRESULT CKvStyleRef::SetStatus(LONG i_lStatus) {
    m_lStatus |= i_lStatus;
    return S_OK;
}

HRESULT CKvStyleRef::ClearStatus(LONG i_lStatus) {
    m_lStatus &= ~i_lStatus;
    return S_OK;
}

HRESULT CKvStyleRef::DeduceStatus(LONG i_lStatus) {
    if (m_ipObj == nullptr)
        return S_OK;
    // The object works out its own status first, then its answer is added here. Bits are only ever
    // set by this call, not cleared.
    m_ipObj->DeduceStatus(i_lStatus);
    BOOL has = FALSE;
    if (SUCCEEDED(m_ipObj->JudgeStatus(i_lStatus, &has)) && has)
        m_lStatus |= i_lStatus;
    return S_OK;
}

// All requested bits must be set: with status 5, asking for 4 gives TRUE but asking for 6 gives
// FALSE. A request of 0 gives FALSE.
HRESULT CKvStyleRef::JudgeStatus(LONG i_lStatus, BOOL* o_pbHas) {
    if (o_pbHas == nullptr)
        return E_POINTER;
    *o_pbHas = i_lStatus != 0 && (m_lStatus & i_lStatus) == i_lStatus ? TRUE : FALSE;
    return S_OK;
}

HRESULT CKvStyleRef::DiffuseStatus(LONG i_lStatus) {
    return SetStatus(i_lStatus);
}

HRESULT CKvStyleRef::IsDirectRelateTo(IKvDbObject* i_ipObj, BOOL* o_pbRelate) {
    if (o_pbRelate == nullptr)
        return E_POINTER;
    *o_pbRelate = KvIsSameObject(m_ipObj, i_ipObj) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvStyleRef::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase*) {
    const LONG old = RefID();
    LONG id = old;
    // The map is optional, and an id it does not list stays as it is. With 7 mapped to 12, a
    // reference to 7 is resolved as 12.
    if (const auto* map = reinterpret_cast<const KvIdMap*>(i_lpIdMap)) {
        auto it = map->find(old);
        if (it != map->end())
            id = it->second;
    }
    // An unchanged id is still resolved when no object is held, since the target may have been
    // registered in the meantime. If the new id finds nothing, the old object is let go and the id
    // becomes pending.
    if (id != old || m_ipObj == nullptr)
        Resolve(id);
    return S_OK;
}

HRESULT CKvStyleRef::get_RelnType(LONG* o_plType) {
    if (o_plType == nullptr)
        return E_POINTER;
    *o_plType = m_lRelnType;
    return S_OK;
}

HRESULT CKvStyleRef::put_RelnType(LONG i_lType) {
    m_lRelnType = i_lType;
    return S_OK;
}

HRESULT KvCreateStyleRef(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvStyleRef>(i_ipOuter, o_ppObj);
}
