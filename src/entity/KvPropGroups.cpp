#include "src/entity/KvPropGroups.h"

#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvMirrol.h"

namespace pravel::entity {

CComPtr<IKvDbProperty> KvMakeProp(LONG i_lNumber, LONG i_lKey, UINT i_nCaption) {
    CComPtr<IKvDbProperty> prop;
    if (FAILED(KvCreateDbObject(i_lNumber, &prop)))
        return prop;
    const CComBSTR caption(KvLoadResString(i_nCaption).c_str());
    prop->put_PropName(caption);
    prop->put_PropDesc(caption);
    prop->put_PropKey(i_lKey);
    return prop;
}

CComPtr<IKvDbPropertyColl> KvAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nName) {
    CComPtr<IKvDbPropertyGroup> group;
    CComPtr<IKvDbPropertyColl> props;
    if (FAILED(KvCreateDbObject(DoPropertyGroup, &group)) || FAILED(group->GetSubProperties(&props)))
        return nullptr;
    group->put_GroupName(CComBSTR(KvLoadResString(i_nName).c_str()));
    io_ipColl->AddTail(group, nullptr);
    return props;
}

} // namespace pravel::entity
