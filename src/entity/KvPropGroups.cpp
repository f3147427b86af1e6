/*
 * Builds property-sheet entries and reads drawing tables through the host's COM interfaces,
 * reporting failure as a null pointer, an HRESULT or a walk that ends early. A property is
 * returned for the caller to place, while a group is appended here and its inner collection handed
 * back to be filled. KvOwnerTable and KvWalkValidMembers work as a pair: the walk accepts the null
 * table an unowned object gives.
 */
#include "src/entity/KvPropGroups.h"

#include "host/idl/IKvDbObject.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/CKvDbText.h"
#include "src/entity/KvHostObjects.h"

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
    // The inner collection is fetched before the group is named or appended, so a failure adds no
    // half-built group to the sheet.
    if (FAILED(KvCreateDbObject(DoPropertyGroup, &group)) || FAILED(group->GetSubProperties(&props)))
        return nullptr;
    group->put_GroupName(CComBSTR(KvLoadResString(i_nName).c_str()));
    io_ipColl->AddTail(group, nullptr);
    return props;
}

HRESULT KvPropValueAs(IKvDbProperty* i_ipProp, VARTYPE i_vt, CComVariant& o_Value) {
    CComVariant raw;
    HRESULT hr = i_ipProp->get_PropValue(&raw);
    if (FAILED(hr))
        return hr;
    hr = o_Value.ChangeType(i_vt, &raw);
    if (SUCCEEDED(hr) && i_vt == VT_BSTR && o_Value.bstrVal == nullptr)
        o_Value = u"";
    return hr;
}

CKvDbText* KvStyleProbe(IKvTxtStyle* i_ipStyle, CComPtr<IKvDbText>& o_ipHolder) {
    CLSID clsid{};
    if (FAILED(KvCreateDbObject(DoDbText, &o_ipHolder)) || o_ipHolder == nullptr)
        return nullptr;
    CComQIPtr<IKvDbObject> obj(o_ipHolder);
    // The static_cast below checks nothing, so the class ID must first prove that the text is a
    // CKvDbText.
    if (obj == nullptr || FAILED(obj->GetClassID(&clsid)) || clsid != CLSID_CKvDbText)
        return nullptr;
    o_ipHolder->SetTxtStyle(i_ipStyle);
    return static_cast<CKvDbText*>(o_ipHolder.p);
}

CComPtr<IKvDbObjMgr> KvOwnerTable(IUnknown* i_ipObj) {
    CComPtr<IKvDbObjMgr> table;
    CComPtr<IKvDbObject> obj, owner;
    if (i_ipObj != nullptr &&
        SUCCEEDED(i_ipObj->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj))) &&
        SUCCEEDED(obj->GetOwner(&owner)) && owner != nullptr)
        owner.QueryInterface(&table);
    return table;
}

void KvWalkValidMembers(IKvDbObjMgr* i_ipTable, const std::function<bool(IKvDbObject*, LONG)>& i_Visit) {
    constexpr LONG kValidMembers = 0x40000000;
    LONG_PTR pos = 0;
    if (i_ipTable == nullptr || FAILED(i_ipTable->GetHeadStatusPosition(kValidMembers, &pos)))
        return;
    // GetStatusNext advances pos, and zero marks the end; a failed fetch also stops the walk.
    for (LONG place = 1; pos != 0; ++place) {
        CComPtr<IKvDbObject> member;
        if (FAILED(i_ipTable->GetStatusNext(kValidMembers, &pos, &member)) || i_Visit(member, place))
            return;
    }
}

} // namespace pravel::entity
