/*
 * Builds a property group from a name and a collection of properties. FinalConstruct creates the
 * collection and must run before GetSubProperties, which hands out the group's own collection
 * rather than a copy of it.
 */
#include "host/db/CKvDbPropertyGroup.h"

#include "host/db/DbEntityObjects.h"
#include "host/db/KvHostRecord.h"
#include "host/mo/KvMoValues.h"

HRESULT KvCreatePropertyGroup(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbPropertyGroup>(i_ipOuter, o_ppObj);
}

HRESULT CKvDbPropertyGroup::FinalConstruct() {
    return KvCreateAs(&KvCreatePropertyColl, &m_ipProps);
}

HRESULT CKvDbPropertyGroup::get_GroupName(BSTR* o_pbsName) {
    return KvGetText(m_Name, o_pbsName);
}

HRESULT CKvDbPropertyGroup::put_GroupName(BSTR i_bsName) {
    return KvPutText(m_Name, i_bsName);
}

HRESULT CKvDbPropertyGroup::GetSubProperties(IKvDbPropertyColl** o_ppColl) {
    return m_ipProps.CopyTo(o_ppColl);
}
