#include "host/qel/QelDbObject.h"

#include "host/idl/IKvDbEntity.h"

HRESULT QelDbObject::GetDbObject(IKvDbObject** o_ppObj) const {
    return QueryQelObject(uuidof<IKvDbObject>(), reinterpret_cast<void**>(o_ppObj));
}

HRESULT QelDbEntity::GetDbEntity(IKvDbEntity** o_ppEnt) const {
    const HRESULT hr = QueryQelObject(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(o_ppEnt));
    return FAILED(hr) ? E_FAIL : hr;
}
