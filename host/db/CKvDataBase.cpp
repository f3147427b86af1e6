/*
 * Implements the drawing database as the root of an ownership chain: it is its own owner, and
 * KvFindDataBase recognises the end of a chain by that self-reference. The layer and line-type
 * tables go through one shared SetTable, which keeps each table's owner in step with the slot
 * holding it.
 */
#include "host/db/CKvDataBase.h"

#include "host/db/DbEntityObjects.h"
#include "host/kv/CKvHostCollectionImpl.h"

HRESULT KvCreateDataBase(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDataBase>(i_ipOuter, o_ppObj);
}

HRESULT KvFindDataBase(IKvDbObject* i_ipObj, IKvDataBase** o_ppDb) {
    if (o_ppDb == nullptr)
        return E_POINTER;
    *o_ppDb = nullptr;
    CComPtr<IKvDbObject> obj = i_ipObj;
    for (int depth = 0; obj && depth < kKvMaxOwnerDepth; ++depth) {
        CComPtr<IKvDbObject> owner;
        if (FAILED(obj->GetOwner(&owner)) || !owner)
            return S_FALSE;
        // An object that owns itself is the root; it counts only if it also offers IKvDataBase. A
        // cycle of two objects never meets this test and ends at the depth limit with S_FALSE.
        if (KvIsSameUnknown(owner, obj))
            return SUCCEEDED(obj->QueryInterface(o_ppDb)) ? S_OK : S_FALSE;
        obj = owner;
    }
    return S_FALSE;
}

HRESULT CKvDataBase::FinalConstruct() {
    return SetOwner(static_cast<IKvDbObject*>(this));
}

void CKvDataBase::FinalRelease() {
    // A table may outlive the database if others still hold it, so its owner is cleared here.
    SetTable(m_ipLayers, nullptr);
    SetTable(m_ipLineTypes, nullptr);
}

const CLSID& CKvDataBase::HostClassID() {
    return CLSID_KvDataBase;
}

void CKvDataBase::WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer) {
    io_Writer.Str(i_Fields.name);
}

bool CKvDataBase::ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
    return io_Reader.Str(o_Fields.name);
}

HRESULT CKvDataBase::GetDataBase(IKvDataBase** o_ppDb) {
    if (o_ppDb == nullptr)
        return E_POINTER;
    *o_ppDb = static_cast<IKvDataBase*>(this);
    (*o_ppDb)->AddRef();
    return S_OK;
}

HRESULT CKvDataBase::get_Name(BSTR* o_pbsName) {
    return KvGetText(m_Fields.name, o_pbsName);
}

HRESULT CKvDataBase::put_Name(BSTR i_bsName) {
    return KvPutText(m_Fields.name, i_bsName);
}

namespace {

HRESULT GetTable(const CComPtr<IKvDbObjMgr>& i_ipTable, IKvDbObjMgr** o_ppTable) {
    const HRESULT hr = i_ipTable.CopyTo(o_ppTable);
    // An empty slot gives S_FALSE, which SUCCEEDED accepts, so callers must check the pointer too.
    return SUCCEEDED(hr) && !i_ipTable ? S_FALSE : hr;
}

void SetTableOwner(IKvDbObjMgr* i_ipTable, IKvDbObject* i_ipOwner) {
    CComQIPtr<IKvDbObject> table(i_ipTable);
    if (table)
        table->SetOwner(i_ipOwner);
}

} // namespace

HRESULT CKvDataBase::SetTable(CComPtr<IKvDbObjMgr>& io_Table, IKvDbObjMgr* i_ipTable) {
    // The old table is disowned before the new one is adopted. When the same table is set again,
    // the reverse order would leave it without an owner.
    if (io_Table)
        SetTableOwner(io_Table, nullptr);
    io_Table = i_ipTable;
    if (io_Table)
        SetTableOwner(io_Table, static_cast<IKvDbObject*>(this));
    return S_OK;
}

HRESULT CKvDataBase::GetLayerTable(IKvDbObjMgr** o_ppTable) {
    return GetTable(m_ipLayers, o_ppTable);
}

HRESULT CKvDataBase::SetLayerTable(IKvDbObjMgr* i_ipTable) {
    return SetTable(m_ipLayers, i_ipTable);
}

HRESULT CKvDataBase::GetLineTypeTable(IKvDbObjMgr** o_ppTable) {
    return GetTable(m_ipLineTypes, o_ppTable);
}

HRESULT CKvDataBase::SetLineTypeTable(IKvDbObjMgr* i_ipTable) {
    return SetTable(m_ipLineTypes, i_ipTable);
}
