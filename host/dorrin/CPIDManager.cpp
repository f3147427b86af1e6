#include "host/dorrin/CPIDManager.h"

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRelation.h"

#include <climits>
#include <memory>
#include <mutex>

namespace {

struct IdTable {
    // Recursive: the table owns the records erased objects leave behind, and a record unregisters itself
    // when it is destroyed, which happens while the table is locked.
    std::recursive_mutex mutex;
    std::unordered_map<LONG, PID*> byId;
    std::unordered_map<const PID*, LONG> byRecord;
    // The records that erased objects left under their ids, owned here.
    std::unordered_map<LONG, std::unique_ptr<PID>> erased;
    LONG nextId = 1;
};

// Never destroyed: records of objects that outlive static destruction still unregister safely.
IdTable& Table() {
    static IdTable* table = new IdTable;
    return *table;
}

// The live record registered under the id, or null; an entry whose record has since changed its id value is
// dropped, which frees the id.
PID* Holder(IdTable& t, LONG id) {
    auto it = t.byId.find(id);
    if (it == t.byId.end())
        return nullptr;
    if (it->second->m_lID == id)
        return it->second;
    t.byRecord.erase(it->second);
    t.byId.erase(it);
    return nullptr;
}

LONG FreshId(IdTable& t) {
    for (;;) {
        LONG id = t.nextId;
        t.nextId = t.nextId == INT_MAX ? 1 : t.nextId + 1;
        if (Holder(t, id) == nullptr)
            return id;
    }
}

void Drop(IdTable& t, const PID* i_pPID) {
    auto it = t.byRecord.find(i_pPID);
    if (it == t.byRecord.end())
        return;
    auto byId = t.byId.find(it->second);
    if (byId != t.byId.end() && byId->second == i_pPID)
        t.byId.erase(byId);
    t.byRecord.erase(it);
}

} // namespace

PID* CPIDManager::GetSelfPID(IKvDbObject* i_ipObj) {
    if (i_ipObj == nullptr)
        return nullptr;
    PID* p = nullptr;
    if (FAILED(i_ipObj->GetPID(&p)))
        return nullptr;
    return p;
}

void CPIDManager::SetObjSelfID(IKvDbObject* i_ipObj, LONG& i_lID) {
    if (PID* p = GetSelfPID(i_ipObj))
        p->m_lID = i_lID;
}

void CPIDManager::SetSelfPID(IKvDbObject* i_ipObj) {
    PID* p = GetSelfPID(i_ipObj);
    if (p == nullptr)
        return;
    IdTable& t = Table();
    const std::lock_guard lock(t.mutex);
    Drop(t, p);
    if (p->m_lID == -1)
        return;
    // An object registered under an erased object's id takes it over.
    if (auto it = t.erased.find(p->m_lID); it != t.erased.end() && Holder(t, p->m_lID) == it->second.get()) {
        t.byId.erase(p->m_lID);
        t.erased.erase(it);
    }
    if (p->m_lID <= 0 || Holder(t, p->m_lID) != nullptr)
        p->m_lID = FreshId(t);
    else if (p->m_lID >= t.nextId)
        t.nextId = p->m_lID == INT_MAX ? 1 : p->m_lID + 1;
    t.byId[p->m_lID] = p;
    t.byRecord[p] = p->m_lID;
}

BOOL CPIDManager::JudgeStatus(IKvDbRelation* i_ipRelation, LONG& i_lStatus) {
    if (i_ipRelation == nullptr)
        return FALSE;
    BOOL has = FALSE;
    if (FAILED(i_ipRelation->JudgeStatus(i_lStatus, &has)))
        return FALSE;
    return has != FALSE;
}

PID* CPIDManager::FindPID(LONG i_lID) {
    IdTable& t = Table();
    const std::lock_guard lock(t.mutex);
    return Holder(t, i_lID);
}

void CPIDManager::EraseObject(IKvDbObject* i_ipObj) {
    PID* p = GetSelfPID(i_ipObj);
    IdTable& t = Table();
    const std::lock_guard lock(t.mutex);
    if (p == nullptr || Holder(t, p->m_lID) != p)
        return;
    const LONG id = p->m_lID;
    Drop(t, p);
    auto left = std::make_unique<PID>(id, p->m_lStatus, nullptr);
    t.byId[id] = left.get();
    t.erased[id] = std::move(left);
}

void CPIDManager::Unregister(const PID* i_pPID) {
    IdTable& t = Table();
    const std::lock_guard lock(t.mutex);
    Drop(t, i_pPID);
}

void CPIDManager::ResetForTests() {
    IdTable& t = Table();
    const std::lock_guard lock(t.mutex);
    t.byId.clear();
    t.byRecord.clear();
    t.erased.clear();
    t.nextId = 1;
}
