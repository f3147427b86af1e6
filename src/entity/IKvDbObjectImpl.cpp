#include "src/entity/IKvDbObjectImpl.h"

#include "host/idl/IKvDbRelation.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/nls/KvMirrolResource.h"

namespace pravel::entity {

HRESULT GetDataBaseOf(IKvDbObject* i_ipObj, IKvDataBase** o_ppDb) {
    if (o_ppDb == nullptr)
        return E_POINTER;
    *o_ppDb = nullptr;
    CComPtr<IKvDbObject> current = i_ipObj;
    for (int i = 0; i < kMaxOwnerChain && current != nullptr; ++i) {
        CComPtr<IKvDbObject> owner;
        if (FAILED(current->GetOwner(&owner)) || owner == nullptr)
            return S_FALSE;
        if (owner.IsEqualObject(current))
            return SUCCEEDED(owner.QueryInterface(o_ppDb)) ? S_OK : S_FALSE;
        current = owner;
    }
    return S_FALSE;
}

HRESULT CloneObject(IKvDbObject* i_ipSource, const PID& i_Self, const PID* i_pOwner,
                    IKvDbObject** o_ppClone) {
    if (o_ppClone == nullptr)
        return E_POINTER;
    *o_ppClone = nullptr;
    CLSID clsid{};
    HRESULT hr = i_ipSource->GetClassID(&clsid);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvDbObject> clone;
    hr = KvCreateByClsid(clsid, &clone);
    if (FAILED(hr))
        return hr;
    return CloneInto(i_ipSource, i_Self, i_pOwner, clone, o_ppClone);
}

HRESULT CloneInto(IKvDbObject* i_ipSource, const PID& i_Self, const PID* i_pOwner, IKvDbObject* i_ipNew,
                  IKvDbObject** o_ppClone) {
    if (o_ppClone == nullptr)
        return E_POINTER;
    *o_ppClone = nullptr;
    if (i_ipNew == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbObject> clone(i_ipNew);
    LONG id = i_Self.m_lID;
    CPIDManager::SetObjSelfID(clone, id);
    clone->CopyFrom(i_ipSource);
    clone->SetOwner(i_pOwner != nullptr && i_pOwner->m_lID != 0 ? i_pOwner->m_pObject : nullptr);
    CPIDManager::SetSelfPID(clone);
    *o_ppClone = clone.Detach();
    return S_OK;
}

HRESULT DeduceStatusFromRelationsOf(IKvDbObject* i_ipObj, PID& io_Self) {
    CComPtr<IKvDbReltnColl> relations;
    if (SUCCEEDED(KvCreateDbObject(DoReltnColl, &relations)) &&
        SUCCEEDED(i_ipObj->GetRelations(KVDB_RELATION_TYPE, relations))) {
        LONG_PTR pos = 0;
        relations->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbRelation> relation;
            if (FAILED(relations->GetNext(&pos, &relation)) || relation == nullptr)
                break;
            relation->DeduceStatus(KVDB_MODIFIED);
            LONG modified = KVDB_MODIFIED;
            if (CPIDManager::JudgeStatus(relation, modified)) {
                io_Self.SetStatus(modified);
                relation->ClearStatus(KVDB_MODIFIED);
                return S_OK;
            }
        }
    }
    LONG nothing = KVDB_NOTHING_DEDUCED;
    io_Self.SetStatus(nothing);
    return S_OK;
}

HRESULT FindExtDataObj(IKvExtDataCollection* i_ipColl, BSTR i_bsName, IKvExtDataObj** o_ppObj) {
    LONG_PTR pos = 0;
    i_ipColl->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvExtDataObj> obj;
        if (FAILED(i_ipColl->GetNext(&pos, &obj)) || obj == nullptr)
            break;
        BSTR name = nullptr;
        obj->get_Name(&name);
        const bool same = VarBstrCmp(i_bsName, name, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
        SysFreeString(name);
        if (same) {
            *o_ppObj = obj.Detach();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT GetGroupCodeDescription(LONG i_lCode, BSTR* o_pbsDesc) {
    if (o_pbsDesc == nullptr)
        return E_INVALIDARG;
    UINT id = 0;
    switch (i_lCode) {
    case 8:
        id = 42471;
        break;
    case 6:
        id = 42472;
        break;
    case 62:
        id = 42474;
        break;
    default:
        return S_OK;
    }
    *o_pbsDesc = KvLoadMirrolString(id);
    return *o_pbsDesc != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace pravel::entity
